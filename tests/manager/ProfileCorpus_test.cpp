// Real phone texts through the profile-driven path: each is read as a
// contact, an event and a task under every decode mode, as stored and with
// CR LF line ends, and what is read is written back. Nothing may crash,
// hang or trip the sanitizers; a parse that succeeds hands back a record the
// writers take, and one that fails hands back nothing.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/ItemRecords.h"
#include "support/Files.h"
#include "support/PhoneScope.h"
#include "support/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::WithCrLf;

template <class RECORD>
void ParseAndWriteBack(CSMLParseManager12& manager, SYNC_ITEM_TYPE type, const std::string& text) {
    void* record = nullptr;
    if (manager.ParseDataToOutlook(type, CString(text), &record) == 0) {
        EXPECT_EQ(record, nullptr);
        return;
    }
    ASSERT_NE(record, nullptr);
    std::unique_ptr<RECORD> owned(static_cast<RECORD*>(record));
    CPtrArray items;
    items.Add(owned.get());
    CString out;
    EXPECT_EQ(manager.LoadDataFromOutlook(type, items, out), 1);
}

TEST(ProfileCorpus, EveryTextUnderEveryDecodeMode) {
    const auto files = testsupport::CorpusFiles({"vcard21", "vcal10", "other"});
    if (files.empty()) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;

    // Decode mode '0' follows the current model; the family that makes the
    // tokenizer decode quoted-printable and one that does not.
    testsupport::CurrentModelScope model(PHONE_FAMILY_4, "Profile-Test");
    std::vector<std::unique_ptr<CDeviceProfile>> profiles;
    profiles.push_back(profiletest::LoadExample("example-p.json"));
    profiles.push_back(profiletest::LoadExample("example-0.json"));
    for (char mode : {'A', 'C', 'M', 'X'}) {
        profiles.push_back(profiletest::LoadExample("example-p.json"));
        profiles.back()->m_cDecodeMode = mode;
    }

    for (const fs::path& file : files) {
        const std::string stored = ReadFile(file);
        for (const std::string& text : {stored, WithCrLf(stored)}) {
            for (auto& profile : profiles) {
                SCOPED_TRACE(file.filename().string() + " mode " + profile->m_cDecodeMode);
                CSMLParseManager12 manager;
                profiletest::SetUp(manager, profile.get());
                ParseAndWriteBack<CContactItem>(manager, SYNC_ITEM_CONTACT, text);
                ParseAndWriteBack<CCalendarItem>(manager, SYNC_ITEM_CALENDAR, text);
                ParseAndWriteBack<CTaskItem>(manager, SYNC_ITEM_TASK, text);
            }
        }
    }
}

// One card of the corpus read field by field, to show the path reads what
// real phones send.
TEST(ProfileCorpus, QuotedPrintableCardFromAPhone) {
    const fs::path file = fs::path(PIMCONV_CORPUS_DIR) / "vcard21" / "gammu-vcards-quoted-printable-normal.vcf";
    if (!fs::exists(file)) GTEST_SKIP() << "no corpus at " << PIMCONV_CORPUS_DIR;
    const std::string text = ReadFile(file);
    auto profile = profiletest::LoadExample("example-p.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    void* record = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, CString(WithCrLf(text)), &record), 1);
    std::unique_ptr<CContactItem> contact(static_cast<CContactItem*>(record));
    EXPECT_EQ(contact->m_strLastName, "Bc. Zden\xC4\x9Bk \xC5\xBD\xC3\xA1k");
    EXPECT_EQ(contact->m_strFirstName, "");
    EXPECT_EQ(contact->m_strMobilePhone, "444444444");
    EXPECT_EQ(contact->m_strBusinessPhone, "555555555");
    // The example profile's e-mail descriptors ask for INTERNET.
    EXPECT_EQ(contact->m_strEmail1, "");
}

}  // namespace
