// One full contact written for each layout and the model groups that change
// it, compared byte for byte with a stored vCard text in
// tests/fixtures/contact/writer/ (CR LF line ends, as the writer makes them).
// PIMCONV_UPDATE_GOLDEN=1 rewrites the files from the writer instead; review
// the difference before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

// Every field set, with the characters the layouts escape or encode.
void GoldenRecord(CContactItem& c) {
    // The two bytes after "Do" are one UTF-8 letter, so the name tests non-ASCII text, and the
    // semicolon is the character vCard uses to part name components. A hex escape runs on while
    // hex digits follow; here the semicolon ends it, but a letter from a to f in that place would
    // be swallowed.
    c.m_strFirstName = "Jane";
    c.m_strLastName = "Do\xC3\xA9;Jr";
    c.m_strFullName = "Jane Do\xC3\xA9";
    c.m_strMobilePhone = "010-1234-5678";
    c.m_strHomePhone = "+44 (0) 20 7946 0000";
    // The short numbers differ from slot to slot, so a writer that swaps two phones changes the
    // text. Keep them distinct when adding a slot.
    c.m_strBusinessPhone = "0303";
    c.m_strPager = "0404";
    c.m_strHomeFax = "0505";
    c.m_strHomeMobile = "0606";
    c.m_strBusinessFax = "0707";
    c.m_strOtherFax = "0808";
    c.m_strBusinessMobile = "0909";
    c.m_strPrimaryPhone = "0100,22";
    c.m_strEmail1 = "jane.doe@work.example";
    c.m_strEmail2 = "jane@home.example";
    c.m_strEmail3 = "jd@mail.example";
    c.m_strEmail4 = "fourth@mail.example";
    c.m_strCompany = "Acme, Inc.";
    c.m_strDepartment = "R&D: Labs";
    c.m_strJobTitle = "Head of R\\D";
    c.m_strNickname = "JD";
    c.m_strHomeUrl = "http://home.example/~jane";
    c.m_strBusinessUrl = "<http://www.acme.example/>";
    // A line break and an equals sign inside one value: the first would break the line structure
    // if written raw, the second is the escape character of quoted-printable.
    c.m_strNote = "Met at the fair.\r\nCall back = yes";
    c.m_strLastNameYomi = "Do";
    c.m_strFirstNameYomi = "Jein";
    c.m_strHomeStreet = "1 Home St";
    c.m_strHomeExtended = "Flat 2";
    c.m_strHomeCity = "K\xC3\xB6ln";
    c.m_strHomeRegion = "NRW";
    c.m_strHomePostalCode = "50667";
    c.m_strHomeCountry = "Germany";
    c.m_strBusinessStreet = "2 Work Rd";
    c.m_strBusinessExtended = "Floor 3";
    c.m_strBusinessCity = "Springfield";
    c.m_strBusinessRegion = "IL";
    c.m_strBusinessPostalCode = "62701-1234";
    c.m_strBusinessCountry = "USA";
    c.m_dtBirthday = DateTimeValue(OleDate(1980, 5, 17));
    c.m_strMessenger = "jane.im";
    c.m_strHobby = "Chess";
    c.m_nSensitivity = 1;
}

// An aggregate filled by position. A row that stops after the phone gets Writer::Model; only the
// hsp.vcf row names another writer.
struct Golden {
    const char* file;
    Phone phone;
    Writer writer = Writer::Model;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Golden.
// Without it a failing case would show the raw bytes of the struct instead of the file name.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.file; }

std::string FixturePath(const char* file) {
    return std::string(PIMCONV_SOURCE_DIR) + "/tests/fixtures/contact/writer/" + file;
}

}  // namespace

class GoldenCard : public testing::TestWithParam<Golden> {};

TEST_P(GoldenCard, MatchesStoredText) {
    const Golden& g = GetParam();
    CContactItem item;
    GoldenRecord(item);
    const Result r = Write(g.phone, FullCap(), item, g.writer);
    // This check comes before the update branch, so a writer that reports failure cannot overwrite
    // a stored file.
    ASSERT_EQ(r.rc, 0);

    const std::string path = FixturePath(g.file);
    const char* update = std::getenv("PIMCONV_UPDATE_GOLDEN");
    // The null test must come first, because building a std::string from a null pointer is
    // undefined. Any value but exactly "1" leaves the comparison on.
    if (update && std::string(update) == "1") {
        // The temporary stream closes at the end of this statement, which flushes the file. Binary
        // mode keeps CR LF from becoming CR CR LF on Windows.
        std::ofstream(path, std::ios::binary) << r.text;
        // Returns from the test and marks it skipped, so an update run is not counted as a passed
        // comparison.
        GTEST_SKIP() << "rewrote " << path;
    }
    // Binary again: text mode on Windows would drop each CR on reading and the byte comparison
    // would fail.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    std::ostringstream stored;
    stored << in.rdbuf();
    EXPECT_EQ(r.text, stored.str());
}

// The file name serves both as fixture path and as test name, so it must be unique. Some rows
// build on others: the three family4 rows add one model group at a time, so comparing their stored
// files shows what each group changes.
INSTANTIATE_TEST_SUITE_P(
    ContactWriter, GoldenCard,
    testing::Values(Golden{"family4.vcf", {PHONE_FAMILY_4}},
                    Golden{"family4-extended.vcf", {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}}},
                    Golden{"family4-extended-work-url.vcf",
                           {PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels, ModelGroup::WorkUrlFamily4Models}}},
                    Golden{"basic.vcf", {PHONE_FAMILY_0}},
                    Golden{"basic-early-birthday.vcf",
                           {PHONE_FAMILY_1,
                            {ModelGroup::EarlyBirthdayModels, ModelGroup::MessengerModels, ModelGroup::EtcPhoneModels,
                             ModelGroup::StandardLayoutBusinessAddressModels, ModelGroup::LongNoteModels,
                             ModelGroup::MailServiceEmailModels}}},
                    Golden{"general.vcf", {PHONE_FAMILY_2}},
                    Golden{"general-platform-based.vcf", {PHONE_FAMILY_0, {}, {ModelPredicate::IsTarn25OfQuillBased}}},
                    Golden{"general-cell-slot-ordered.vcf",
                           {PHONE_FAMILY_3,
                            {ModelGroup::CellSlotEmailModels, ModelGroup::PhoneticNameModels,
                             ModelGroup::TypedUrlModels, ModelGroup::VideoPhoneModels},
                            {},
                            1}},
                    Golden{"general-slot.vcf",
                           {PHONE_FAMILY_5,
                            {ModelGroup::SlotEmailModels, ModelGroup::PhoneticNameModels,
                             ModelGroup::DepartmentWritingModels, ModelGroup::ShortNameModels}}},
                    Golden{"general-split-mailbox.vcf",
                           {PHONE_FAMILY_2,
                            {ModelGroup::SplitMailboxModels, ModelGroup::AddressLimitClass4Models,
                             ModelGroup::MidLengthCompanyModels}}},
                    Golden{"hsp.vcf", {PHONE_MODEL_HSP}, Writer::HSP}),
    [](const testing::TestParamInfo<Golden>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must not repeat.
        // "family4-extended.vcf" is cut at the first dot and becomes "family4_extended". Two files
        // that differ only after that dot, or only in dash against underscore, would clash.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });
