#include "platform/ZoneFile.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Time.h"

namespace {

const std::filesystem::path kZones = "/usr/share/zoneinfo";

// TZ set to a zone for the scope, and put back at its end.
class ZoneEnvironment {
public:
    explicit ZoneEnvironment(const std::string& name) {
        const char* env = std::getenv("TZ");
        if (env) m_saved = env;
        m_had = env != nullptr;
        setenv("TZ", name.c_str(), 1);
        tzset();
    }
    ~ZoneEnvironment() {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_had = false;
};

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The zones of tzdata by name, links included.
std::vector<std::string> ZoneNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kZones)) {
        const std::string name = entry.path().lexically_relative(kZones).string();
        if (name.rfind("right", 0) == 0 || name.rfind("posix", 0) == 0 || !entry.is_regular_file()) continue;
        if (Bytes(entry.path()).rfind("TZif", 0) == 0) names.push_back(name);
    }
    return names;
}

// The quantities of a year from the file are the C library's (the
// transitions found to the second); the names of the two times are left
// out, since the C library changes its own as it reads the rule text.
void ExpectSameZone(const std::string& zone, int year) {
    TIME_ZONE_INFORMATION named{}, file{};
    ASSERT_TRUE(platform::ZoneOfName(zone.c_str(), year, named)) << zone;
    ASSERT_TRUE(platform::ZoneOfFile((kZones / zone).c_str(), year, file)) << zone;
    EXPECT_EQ(named.Bias, file.Bias) << zone << " " << year;
    EXPECT_EQ(named.DaylightBias, file.DaylightBias) << zone << " " << year;
    EXPECT_EQ(0, std::memcmp(&named.DaylightDate, &file.DaylightDate, sizeof(SYSTEMTIME))) << zone << " " << year;
    EXPECT_EQ(0, std::memcmp(&named.StandardDate, &file.StandardDate, sizeof(SYSTEMTIME))) << zone << " " << year;
}

}  // namespace

// Every zone of tzdata read without the C library gives the C library's
// offset and daylight flag on a day about every month from 1900 to 2100,
// and its quantities of years of the transitions and of the rule text at
// the file's end.
TEST(SlowZoneFile, EveryZoneIsTheCLibrarys) {
    const std::vector<std::string> names = ZoneNames();
    ASSERT_GT(names.size(), 300u);
    const std::int64_t from = platform::DaysFromCivil(1900, 1, 1) * 86400;
    const std::int64_t to = platform::DaysFromCivil(2100, 12, 31) * 86400;
    for (const std::string& name : names) {
        platform::ZoneFile file;
        ASSERT_TRUE(file.Read((kZones / name).c_str())) << name;
        {
            ZoneEnvironment tz(name);
            for (std::int64_t t = from; t < to; t += 29 * 86400 + 3 * 3600 + 17) {
                std::tm tm{};
                const std::time_t c = t;
                ASSERT_NE(localtime_r(&c, &tm), nullptr);
                int dst = -1;
                ASSERT_EQ(tm.tm_gmtoff, file.OffsetAt(t, &dst)) << name << " at " << t;
                ASSERT_EQ(tm.tm_isdst > 0, dst != 0) << name << " at " << t;
            }
        }
        for (int year : {1980, 2010, 2027, 2050, 2090}) ExpectSameZone(name, year);
    }
}

// Northern and southern zones, half-hour saving, a negative saving, no
// daylight time.
TEST(ZoneFile, ZoneOfFileIsZoneOfName) {
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Australia/Lord_Howe",
                             "Europe/Dublin", "Asia/Tokyo", "America/Sao_Paulo", "UTC"})
        for (int year : {1996, 2027, 2061}) ExpectSameZone(zone, year);
}

// A file that is no zone file, or a cut one, is refused and answers
// nothing; a file without its first block's data (as a slim copy keeps
// it) reads the same.
TEST(ZoneFile, CutOrForeignFilesAreRefused) {
    const std::string berlin = Bytes(kZones / "Europe/Berlin");
    platform::ZoneFile file;
    EXPECT_FALSE(file.Read("/nonexistent/zone"));
    EXPECT_FALSE(file.Parse(""));
    EXPECT_FALSE(file.Parse("TZif2 not a zone"));
    EXPECT_FALSE(file.Parse("<?xml version=\"1.0\"?>"));
    for (size_t cut : {size_t(44), size_t(60), berlin.size() / 2})
        EXPECT_FALSE(file.Parse(berlin.substr(0, cut))) << cut;
    EXPECT_EQ(0, file.OffsetAt(0, nullptr));

    // The 32-bit block emptied: its counts 0, its data gone.
    std::string slim = berlin.substr(0, 20) + std::string(24, '\0');
    std::uint64_t block = 0;
    const auto count = [&](int i) {
        const auto* p = reinterpret_cast<const unsigned char*>(berlin.data()) + 20 + 4 * i;
        return std::uint64_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    block = count(3) * 5 + count(4) * 6 + count(5) + count(2) * 8 + count(1) + count(0);
    slim += berlin.substr(44 + block);
    platform::ZoneFile full;
    ASSERT_TRUE(full.Read((kZones / "Europe/Berlin").c_str()));
    ASSERT_TRUE(file.Parse(slim));
    for (std::int64_t t = -2000000000; t < 4000000000; t += 86400 * 7 + 3601) {
        int a = 0, b = 0;
        ASSERT_EQ(full.OffsetAt(t, &a), file.OffsetAt(t, &b)) << t;
        ASSERT_EQ(a, b) << t;
    }
}
