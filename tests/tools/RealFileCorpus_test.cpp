// Every item of every phone and desktop text of the shared corpus, as
// stored and with CR LF line ends, on every family: each converts, and each
// card with an N line comes back with a last or first name. Skipped when
// the corpus folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "manager/SMLParseManager.h"
#include "pimconv/ItemSplitter.h"
#include "records/ItemRecords.h"
#include "support/Files.h"
#include "support/PhoneScope.h"

using testsupport::Phone;
using testsupport::PhoneScope;

namespace fs = std::filesystem;

namespace {

using testsupport::ReadFile;
using testsupport::WithCrLf;

std::vector<fs::path> Files(const char* extension) {
    return testsupport::CorpusFiles({"vcard21", "vcal10", "other"}, {extension});
}

// Whether the item has a line whose name, after any group prefix, is N and
// whose value holds more than separators (a phone that breaks the line
// right after "N...:" sends an empty N).
bool HasNameLine(std::string_view item) {
    size_t pos = 0;
    while (pos < item.size()) {
        size_t end = item.find('\n', pos);
        if (end == std::string_view::npos) end = item.size();
        std::string_view line = item.substr(pos, end - pos);
        pos = end + 1;
        const size_t stop = line.find_first_of(";:");
        if (stop == std::string_view::npos) continue;
        std::string_view name = line.substr(0, stop);
        if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
        if (name.size() != 1 || std::toupper(static_cast<unsigned char>(name[0])) != 'N') continue;
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && line.find_first_not_of("; \r", colon + 1) != std::string_view::npos)
            return true;
    }
    return false;
}

const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

TEST(RealFileCorpus, EveryCardConvertsWithItsName) {
    const auto files = Files(".vcf");
    if (files.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir();
    int cards = 0;
    for (const auto& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (std::string_view item : pimconv::SplitItems(text, "VCARD")) {
                // Text that is no 8-bit text (a UTF-16 card) is not a card.
                if (item.find('\0') != std::string_view::npos) continue;
                ++cards;
                const bool named = HasNameLine(item);
                for (PHONE_MODEL_ family : kFamilies) {
                    SCOPED_TRACE(file.filename().string() + " family " + std::to_string(family) + ": " +
                                 std::string(item.substr(0, 60)));
                    PhoneScope model(Phone(family, {}, {}, 0, "Corpus-1"));
                    CSMLParseManager manager;
                    void* record = nullptr;
                    const int result =
                        manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, CString(item.data(), int(item.size())), &record);
                    std::unique_ptr<CContactItem> contact(static_cast<CContactItem*>(record));
                    EXPECT_EQ(1, result);
                    ASSERT_TRUE(contact);
                    if (named) {
                        EXPECT_FALSE(contact->m_strLastName.IsEmpty() && contact->m_strFirstName.IsEmpty());
                    }
                }
            }
        }
    }
    EXPECT_GT(cards, 0);
}

TEST(RealFileCorpus, EveryCalendarItemConverts) {
    std::vector<fs::path> files = Files(".vcs");
    for (const auto& extra : Files(".ics")) files.push_back(extra);
    for (const auto& extra : Files(".all")) files.push_back(extra);
    if (files.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir();
    for (const auto& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (std::string_view item : pimconv::SplitItems(text, "VCALENDAR")) {
                for (PHONE_MODEL_ family : kFamilies) {
                    SCOPED_TRACE(file.filename().string() + " family " + std::to_string(family));
                    PhoneScope model(Phone(family, {}, {}, 0, "Corpus-1"));
                    CSMLParseManager manager;
                    void* record = nullptr;
                    const int result =
                        manager.ParseDataToOutlook(SYNC_ITEM_CALENDAR, CString(item.data(), int(item.size())), &record);
                    std::unique_ptr<CCalendarItem> event(static_cast<CCalendarItem*>(record));
                    EXPECT_EQ(1, result);
                    EXPECT_TRUE(event);
                }
            }
        }
    }
}

}  // namespace
