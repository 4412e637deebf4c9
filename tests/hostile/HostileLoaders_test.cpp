// Hostile configuration, device profile and DevInf texts through the loaders
// of pimconv: each row gives the exact one-line error, or that the text
// loads. None may throw, crash or hang.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostile/HostileHarness.h"
#include "pimconv/ConfigLoader.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/ProfileLoader.h"
#include "platform/DeviceProfile.h"

namespace {

// Picks the pimconv parser a row goes through. The switch in Load has no default, so a new
// enumerator needs its own case there; without one the row would report no error and loaded would
// stay false.
enum class Loader { Config, Profile, DevInf };

struct LoaderRow {
    const char* name;
    Loader loader;
    // A function rather than a string, so that the texts of several hundred thousand bytes are
    // built only while their own test runs.
    std::function<std::string()> text;
    std::string error;  // "" when the text must load
};

void PrintTo(const LoaderRow& row, std::ostream* os) { *os << row.name; }

// Parses the row's text with the chosen loader and returns its error. The short file name passed
// in is only a label, which comes back as the prefix of the message. The parsed object is thrown
// away, and so are the config warnings, so a row that loads may still have warned.
std::string Load(const LoaderRow& row, bool& loaded) {
    std::string error;
    const std::string text = row.text();
    switch (row.loader) {
    case Loader::Config: {
        ModelConfiguration config;
        std::vector<std::string> warnings;
        loaded = pimconv::ParseModelConfigurationJson(text, "c.json", config, warnings, error);
        break;
    }
    case Loader::Profile: {
        CDeviceProfile profile;
        loaded = pimconv::ParseDeviceProfileJson(text, "p.json", profile, error);
        break;
    }
    case Loader::DevInf: {
        pimconv::DevInfCapabilities caps;
        loaded = pimconv::ParseDevInfText(text, "d.xml", caps, error);
        break;
    }
    }
    return error;
}

class HostileLoad : public ::testing::TestWithParam<LoaderRow> {};

TEST_P(HostileLoad, ReportsOrLoads) {
    const LoaderRow& row = GetParam();
    bool loaded = false;
    const std::string error = Load(row, loaded);
    // Both checks are needed: together they fail a loader that refuses a text without a message,
    // or that leaves a message behind on success.
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(loaded, row.error.empty());
}

// The string is captured by value because the lambda is kept in a static table and called long
// after this function has returned.
auto Text(std::string text) {
    return [text] { return text; };
}

using hostile::Repeat;

// The 100000 brackets are well-formed JSON, so that row fails on the type of the root, not on its
// depth. The profile row is an object at the root and fails on depth instead, with a path of 64
// steps.
const LoaderRow kLoaderRows[] = {
    {"config_number_beyond_double", Loader::Config,
     Text(R"({"models": [{"name": "A", "family": "PHONE_FAMILY_2", "orderedEmail": 1e400}]})"),
     "c.json: not valid JSON: number overflow parsing '1e400'"},
    {"config_nested_arrays_100000", Loader::Config, [] { return Repeat("[", 100000) + Repeat("]", 100000); },
     "c.json: /: expected an object"},
    {"config_nul_in_model_name", Loader::Config, Text(R"({"groups": {"SlotEmailModels": ["A\u0000B"]}})"), ""},
    {"profile_number_beyond_double", Loader::Profile, Text(R"({"decodeMode": "0", "memoLengthLimit": -777e777327677})"),
     "p.json: not valid JSON: number overflow parsing '-777e777327677'"},
    {"profile_nested_objects_100000", Loader::Profile,
     [] { return Repeat("{\"a\":", 100000) + "1" + Repeat("}", 100000); },
     "p.json: " + Repeat("/a", 64) + ": nested more than 64 levels deep"},
    {"devinf_unclosed_cdata", Loader::DevInf, Text("<SyncML><Put><Item><Data><![CDATA[<DevInf><CTCap>"),
     "d.xml: not an XML document: Error parsing CDATA section (line 1)"},
    {"devinf_nested_elements_100000", Loader::DevInf,
     [] { return Repeat("<a>", 100000) + "<DevInf/>" + Repeat("</a>", 100000); }, ""},
};
INSTANTIATE_TEST_SUITE_P(Loaders, HostileLoad, ::testing::ValuesIn(kLoaderRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A record JSON string with "\u0000" reaches the record whole, and the
// writer carries the bytes after the zero byte too.
TEST(HostileRecordJson, ZeroByteInAStringIsKept) {
    CMemoItem memo;
    std::string error;
    ASSERT_TRUE(pimconv::RecordFromJson(nlohmann::json::parse(R"({"text": "a\u0000b"})"), "/", memo, error)) << error;
    EXPECT_EQ(memo.m_strText.str(), std::string("a\0b", 3));

    CContactItem contact;
    ASSERT_TRUE(pimconv::RecordFromJson(nlohmann::json::parse(R"({"note": "x\u0000y"})"), "/", contact, error))
        << error;
    hostile::HostilePhone phone(PHONE_FAMILY_2);
    const std::optional<std::string> text =
        hostile::Write<CContactItem>(phone.Manager(), hostile::ItemKind::Contact, pimconv::RecordToJson(contact));
    ASSERT_TRUE(text.has_value());
    // The line breaks on both sides make this match the whole line, so nothing may follow the y.
    // The zero byte is written as =00.
    EXPECT_NE(text->find("\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=00y\r\n"), std::string::npos) << *text;
}

}  // namespace
