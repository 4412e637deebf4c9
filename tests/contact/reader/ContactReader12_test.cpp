/*
 * Parses small vCards through a device profile given as JSON and checks which contact members are
 * filled and that the other text members stay empty. Read wraps a case's lines into a card and
 * runs the parser with the profile attached; ExpectMembers then compares the record with the
 * case's map. Two tables feed the same test body: one covers how descriptors claim a property, the
 * other what happens to values whose first slot is taken. Birthdays have their own suite because
 * they are dates and not text. A last test runs the reader without a profile.
 */
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "contact/reader/ReaderHarness.h"
#include "records/ItemRecords.h"
#include "support/PhoneScope.h"
#include "support/ProfileFixture.h"
#include "vobject/VCardParser.h"

namespace {

using profiletest::MakeProfile;

// Text members the case expects; every other one must stay empty.
using Expected = std::map<std::string, std::string>;

// The loop runs over the harness's list of text members and not over the map, so a value that
// lands in an unexpected member fails as well. A name in the map must be spelt as in that list, or
// it is never looked up.
void ExpectMembers(const CContactItem& record, const Expected& expected) {
    for (const auto& [name, member] : reader_test::ContactTextFields()) {
        const auto it = expected.find(name);
        // The second member of each pair is a pointer to a data member, applied to the record with
        // .* so that one loop reaches every field.
        EXPECT_EQ((record.*member).str(), it == expected.end() ? std::string() : it->second) << name;
    }
}

// Reads a vCard body (the lines between BEGIN and END) through the profile.
void Read(CDeviceProfile& profile, const std::string& lines, CContactItem& record) {
    CVCardParser parser;
    // The parser is given the profile by address, so the profile has to stay alive until the parse
    // below is done.
    parser.m_pProfile = &profile;
    // END:VCARD is appended directly, so the last line of a case must bring its own CRLF.
    const std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n" + lines + "END:VCARD\r\n";
    // A failing ASSERT leaves this helper but not the test that called it, so the caller's
    // comparisons still run and report the record as it was left.
    ASSERT_EQ(parser.ParseToContact12(CString(text), &record), 0);
}

// One profile, one card body and the members they should fill. Both reader tables use this type.
struct ReaderCase {
    // Becomes part of the generated test name, so it must be unique within its table and made of
    // letters, digits or underscores.
    const char* name;
    // A descriptor takes part only if its capacity is above zero; a missing one counts as switched
    // off. A property whose field is off is not lost at once but offered to later descriptors:
    // with mobilePhone at 0, "TEL;CELL:1" ends in PrimaryPhone through otherPhone. The pager,
    // family name, given name and full name have their capacities in contactCapacities, with the
    // same meaning for zero.
    const char* profile;
    // Parameters are matched by value, so "TYPE=CELL" equals "CELL". A TEL without parameters
    // counts as VOICE, and a URL or ADR without them goes to the work field.
    const char* lines;
    // List just the members that are filled. An empty map therefore states that the card left no
    // text at all, as in the case with the descriptors disabled.
    Expected expected;
};

class ContactReader12 : public ::testing::TestWithParam<ReaderCase> {};

// The body of both tables. Its only check beyond the text members is that no birthday was stored.
TEST_P(ContactReader12, FillsTheFieldsTheProfileNames) {
    const ReaderCase& c = GetParam();
    // Decode mode '0' parses by the current model; a family whose
    // tokenizer leaves quoted-printable to the reader.
    testsupport::CurrentModelScope model(PHONE_FAMILY_3, "Profile-Test");
    // The local variable keeps the profile alive for the whole test, which covers the parser's use
    // of it inside Read.
    auto profile = MakeProfile(c.profile);
    CContactItem record;
    Read(*profile, c.lines, record);
    ExpectMembers(record, c.expected);
    // No profile in either table has a birthday descriptor, so even the case that sends a BDAY
    // line must leave the date unset.
    EXPECT_EQ(record.m_dtBirthday.GetValue(), kNoDateValue);
}

// The telephone descriptors of a typical phone.
#define PHONES                                                               \
    R"("fax": {"param1": "WORK", "param2": "FAX", "capacity": 20},)"         \
    R"("workMobile": {"param1": "WORK", "param2": "CELL", "capacity": 20},)" \
    R"("workPhone": {"param1": "WORK", "param2": "VOICE", "capacity": 20},)" \
    R"("homePhone": {"param1": "HOME", "param2": "VOICE", "capacity": 20},)" \
    R"("otherPhone": {"param1": "VOICE", "capacity": 20})"

// Email slots are filled by descriptor and not by order of arrival: if email1 asks for PREF, an
// earlier INTERNET address goes to Email2. Without an email1 descriptor the other two are ignored.
// With email1 and email3 alone, three addresses fill Email1, Email3 and then the spare Email2.
// Just the first part of ORG and the first two of N are kept, and the post office box of an ADR is
// dropped. Quoted-printable is decoded once, by the tokenizer in mode P and by the reader in modes
// C and 0.
const ReaderCase kReaderCases[] = {
    {"MobileByItsDescriptor",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "mobilePhone": {"param1": "CELL", "capacity": 20}, )" PHONES "}}",
     "TEL;CELL:1\r\n",
     {{"MobilePhone", "1"}}},
    {"MobileOffFallsToOtherPhone",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"pager": 10}, "contactFields": {
        "mobilePhone": {"param1": "CELL", "capacity": 0},
        "otherPhone": {"capacity": 20}}})",
     "TEL;CELL:1\r\n",
     {{"PrimaryPhone", "1"}}},
    {"PagerBeforeOtherPhone",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"pager": 10}, "contactFields": {"otherPhone": {"capacity": 20}}})",
     "TEL;PAGER:7\r\nTEL;CELL:8\r\n",
     {{"Pager", "7"}, {"PrimaryPhone", "8"}}},
    {"PagerCapacityZeroSkipsPager",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"otherPhone": {"capacity": 20}}})",
     "TEL;PAGER:7\r\n",
     {{"PrimaryPhone", "7"}}},
    // A TEL without parameters has the default type VOICE.
    {"TelWithoutParametersIsVoice",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"otherPhone": {"param1": "VOICE", "capacity": 20}}})",
     "TEL:5551234\r\n",
     {{"PrimaryPhone", "5551234"}}},
    {"TelephoneTriesInOrder",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "mobilePhone": {"param1": "CELL", "capacity": 20}, )" PHONES "}}",
     "TEL;WORK;FAX:1\r\nTEL;WORK;CELL:2\r\nTEL;WORK:3\r\nTEL;HOME;VOICE:4\r\nTEL;HOME:5\r\nTEL;VOICE:6\r\n",
     {{"BusinessFax", "1"},
      {"BusinessMobile", "2"},
      {"BusinessPhone", "3"},
      {"HomePhone", "4"},
      {"PrimaryPhone", "6"}}},
    {"TypeParametersMatchByTheirValue",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "mobilePhone": {"param1": "CELL", "capacity": 20}}})",
     "TEL;TYPE=CELL:0170\r\n",
     {{"MobilePhone", "0170"}}},
    {"ThreeEmailsFillTwoSlots",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "email1": {"param1": "INTERNET", "capacity": 20},
        "email2": {"param1": "INTERNET", "capacity": 20},
        "email3": {"param1": "INTERNET", "capacity": 20}}})",
     "EMAIL;INTERNET:a@x\r\nEMAIL;INTERNET:b@x\r\nEMAIL;INTERNET:c@x\r\n",
     {{"Email1", "a@x"}, {"Email2", "b@x"}, {"Email3", "c@x"}}},
    {"ThirdSlotOnlyWithoutASecond",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "email1": {"param1": "INTERNET", "capacity": 20},
        "email3": {"param1": "INTERNET", "capacity": 20}}})",
     "EMAIL;INTERNET:a@x\r\nEMAIL;INTERNET:b@x\r\nEMAIL;INTERNET:c@x\r\n",
     {{"Email1", "a@x"}, {"Email3", "b@x"}, {"Email2", "c@x"}}},
    {"EmailSlotsByTheirKeys",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "email1": {"param1": "PREF", "capacity": 20},
        "email2": {"param1": "INTERNET", "capacity": 20}}})",
     "EMAIL;INTERNET:b@x\r\nEMAIL;PREF;INTERNET:a@x\r\n",
     {{"Email1", "a@x"}, {"Email2", "b@x"}}},
    {"NoEmailWithoutTheFirstDescriptor",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "email2": {"capacity": 20}, "email3": {"capacity": 20}}})",
     "EMAIL;INTERNET:a@x\r\n",
     {}},
    {"UrlWithoutParametersGoesToWork",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "workWebPage": {"param1": "WORK", "capacity": 40},
        "homeWebPage": {"param1": "HOME", "capacity": 40}}})",
     "URL:x\r\n",
     {{"BusinessUrl", "x"}}},
    {"UrlByItsFirstParameter",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "workWebPage": {"param1": "WORK", "capacity": 40},
        "homeWebPage": {"param1": "HOME", "capacity": 40}}})",
     "URL;HOME:h\r\nURL;WORK:w\r\n",
     {{"HomeUrl", "h"}, {"BusinessUrl", "w"}}},
    {"NameParts",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10, "givenName": 10}})",
     "N:Doe;John;Q;Dr;Jr\r\n",
     {{"LastName", "Doe"}, {"FirstName", "John"}}},
    {"GivenNameCapacityZero",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10}})",
     "N:Doe;John\r\n",
     {{"LastName", "Doe"}}},
    // With no full-name capacity FN goes on to the descriptors named after it.
    {"FullNameOffFallsThrough",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"nickname": {"name": "FN", "capacity": 10}}})",
     "FN:Jo\r\n",
     {{"Nickname", "Jo"}}},
    {"FullName",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactCapacities": {"fullName": 10},
        "contactFields": {"nickname": {"name": "FN", "capacity": 10}}})",
     "FN:John Doe\r\n",
     {{"FullName", "John Doe"}}},
    {"CompanyTitleNicknameNote",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "company": {"name": "ORG", "capacity": 1}, "jobTitle": {"capacity": 9},
        "nickname": {"name": "X-NICK", "capacity": 9}, "note": {"capacity": 9}}})",
     "ORG:Acme;Sales\r\nTITLE:Boss\r\nX-NICK:Jo\r\nNOTE:Hi\r\nNICKNAME:ignored\r\n",
     {{"Company", "Acme"}, {"JobTitle", "Boss"}, {"Nickname", "Jo"}, {"Note", "Hi"}}},
    {"HomeAddress",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "homeAddress": {"name": "ADR", "param1": "HOME", "capacity": 1}}})",
     "ADR;HOME:PO;Ext;Street;City;Region;12345;Country\r\n",
     {{"HomeExtended", "Ext"},
      {"HomeStreet", "Street"},
      {"HomeCity", "City"},
      {"HomeRegion", "Region"},
      {"HomePostalCode", "12345"},
      {"HomeCountry", "Country"}}},
    // A short address has its missing trailing parts empty.
    {"SixComponentAddressIsRead",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "homeAddress": {"name": "ADR", "param1": "HOME", "capacity": 1},
        "workAddress": {"name": "ADR", "capacity": 1}}})",
     "ADR;HOME:;Ext;Street;City;Region;12345\r\n",
     {{"HomeExtended", "Ext"},
      {"HomeStreet", "Street"},
      {"HomeCity", "City"},
      {"HomeRegion", "Region"},
      {"HomePostalCode", "12345"}}},
    // Both addresses are ADR; the parameters tell them apart.
    {"WorkAddressSharingTheHomeName",
     R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {
        "homeAddress": {"name": "ADR", "param1": "HOME", "capacity": 1},
        "workAddress": {"name": "ADR", "param1": "WORK", "capacity": 1}}})",
     "ADR;WORK:;;Ring 2;Bonn;;;\r\nADR;HOME:;;Hauptstr. 1;Koeln;;;\r\n",
     {{"BusinessStreet", "Ring 2"}, {"BusinessCity", "Bonn"}, {"HomeStreet", "Hauptstr. 1"}, {"HomeCity", "Koeln"}}},
    {"DisabledDescriptorsReadNothing",
     R"({"decodeMode": "P", "memoLengthLimit": 1})",
     "N:Doe;John\r\nFN:John\r\nTEL;CELL:1\r\nEMAIL:a@x\r\nNOTE:n\r\nTITLE:t\r\nORG:o\r\nADR:;;s;c;r;p;k\r\n"
     "BDAY:19800517\r\n",
     {}},
    {"QuotedPrintableDecodedByTheTokenizerInModeP",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 9}}})",
     "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db=0D=0Ac\r\n",
     {{"Note", "a=b\r\nc"}}},
    {"QuotedPrintableDecodedByTheReaderInModeC",
     R"({"decodeMode": "C", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 9}}})",
     "NOTE;ENCODING=QUOTED-PRINTABLE:a=3Db=0D=0Ac\r\n",
     {{"Note", "a=b\r\nc"}}},
    {"QuotedPrintableDecodedByTheReaderInModeZero",
     R"({"decodeMode": "0", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10},
        "contactFields": {"note": {"capacity": 9}}})",
     "N;ENCODING=QUOTED-PRINTABLE:M=C3=BCller\r\nNOTE;QUOTED-PRINTABLE:a=3Db\r\n",
     {{"LastName", "M\xC3\xBCller"}, {"Note", "a=b"}}},
    {"Latin1TurnedIntoUtf8",
     R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 9}}})",
     "NOTE;CHARSET=ISO-8859-1:caf\xE9\r\n",
     {{"Note", "caf\xC3\xA9"}}},
    {"EscapedSemicolonStaysInTheComponent",
     R"({"decodeMode": "C", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10, "givenName": 10}})",
     "N:A\\;B;C\r\n",
     {{"LastName", "A;B"}, {"FirstName", "C"}}},
};

// The lambda names each test after its row, so a failure shows the case and not an index.
INSTANTIATE_TEST_SUITE_P(Table, ContactReader12, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The profile-driven reader keeps what the record has room for, as the
// model-driven readers do.
#define FULL                                                                                                       \
    R"({"decodeMode": "P", "memoLengthLimit": 1, "contactFields": {)"                                              \
    R"("mobilePhone": {"param1": "CELL", "capacity": 20}, "email1": {"param1": "INTERNET", "capacity": 20},)"      \
    R"("email2": {"param1": "INTERNET", "capacity": 20}, "note": {"capacity": 20}, "jobTitle": {"capacity": 20},)" \
    R"("homeAddress": {"name": "ADR", "param1": "HOME", "capacity": 1},)"                                          \
    R"("workAddress": {"name": "ADR", "param1": "WORK", "capacity": 1},)"                                          \
    R"("fax": {"param1": "FAX", "capacity": 20}, "homePhone": {"param1": "HOME", "capacity": 20},)"                \
    R"("otherPhone": {"param1": "VOICE", "capacity": 20}}})"
// Repeated values move on to members that have no descriptor in the profile: a second CELL number
// goes to HomeMobile, a second and third fax to OtherFax and HomeFax, a second URL to HomeUrl.
// Four email members exist here, so the fifth address is dropped. A number that is already stored
// does not take a second slot. Two notes are joined with CRLF, since there is one Note member.
// NOTE and TITLE are not split at semicolons, whether literal or decoded from =3B, so "Head=3B
// Sales;x" reads "Head; Sales;x".
const ReaderCase kKeepCases[] = {
    {"UntypedTelIsVoice", FULL, "TEL:1\r\n", {{"PrimaryPhone", "1"}}},
    {"UntypedAdrIsWork", FULL, "ADR:;;S;C\r\n", {{"BusinessStreet", "S"}, {"BusinessCity", "C"}}},
    {"ThreeComponentAdr", FULL, "ADR;HOME:;;Main St 1\r\n", {{"HomeStreet", "Main St 1"}}},
    {"TwoCell", FULL, "TEL;CELL:1\r\nTEL;CELL:2\r\n", {{"MobilePhone", "1"}, {"HomeMobile", "2"}}},
    {"TwoHome", FULL, "TEL;HOME:1\r\nTEL;HOME:2\r\n", {{"HomePhone", "1"}, {"PrimaryPhone", "2"}}},
    {"ThreeFaxes",
     FULL,
     "TEL;FAX:1\r\nTEL;FAX:2\r\nTEL;FAX:3\r\n",
     {{"BusinessFax", "1"}, {"OtherFax", "2"}, {"HomeFax", "3"}}},
    {"FiveEmailInternet",
     FULL,
     "EMAIL;INTERNET:a\r\nEMAIL;INTERNET:b\r\nEMAIL;INTERNET:c\r\nEMAIL;INTERNET:d\r\nEMAIL;INTERNET:e\r\n",
     {{"Email1", "a"}, {"Email2", "b"}, {"Email3", "c"}, {"Email4", "d"}}},
    {"TwoUrl", FULL, "URL:http://a\r\nURL:http://b\r\n", {{"BusinessUrl", "http://a"}, {"HomeUrl", "http://b"}}},
    {"TwoNote", FULL, "NOTE:one\r\nNOTE:two\r\n", {{"Note", "one\r\ntwo"}}},
    {"SameNumberTwice", FULL, "TEL;CELL:1\r\nTEL;CELL:1\r\n", {{"MobilePhone", "1"}}},
    {"NoteAndTitleKeepSemicolons",
     FULL,
     "NOTE:a;b\r\nTITLE;ENCODING=QUOTED-PRINTABLE:Head=3B Sales;x\r\n",
     {{"Note", "a;b"}, {"JobTitle", "Head; Sales;x"}}},
};
#undef FULL
// A second instantiation of the same suite needs its own prefix; the prefix also keeps its test
// names apart from those of the first table.
INSTANTIATE_TEST_SUITE_P(KeepsEveryValue, ContactReader12, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One BDAY value and the date it should give. The name follows the same rules as in ReaderCase.
struct BirthdayCase {
    const char* name;
    const char* value;
    // A year of 0 makes the test expect an invalid date, and month and day are then not looked at.
    int year, month, day;  // 0: invalid
};

class ContactReader12Birthday : public ::testing::TestWithParam<BirthdayCase> {};

// The date is checked part by part, so a failure shows which of year, month or day was misread.
TEST_P(ContactReader12Birthday, ReadsTheDate) {
    const BirthdayCase& c = GetParam();
    // The birthday descriptor needs a capacity above zero, or BDAY would be skipped and the date
    // would stay unset.
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"birthday": {"capacity": 8}}})");
    CContactItem record;
    // The std::string at the front is needed because two plain character pointers cannot be added.
    Read(*profile, std::string("BDAY:") + c.value + "\r\n", record);
    if (c.year == 0) {
        // An unreadable date does not make the parse fail, since Read still expects 0. It shows up
        // as the invalid status of the member, which differs from a card with no birthday read.
        EXPECT_EQ(record.m_dtBirthday.GetStatus(), DateTimeValue::invalid);
        return;
    }
    // Stops here if the date is not valid, because the parts compared below would then mean
    // nothing.
    ASSERT_TRUE(record.m_dtBirthday.IsValid());
    EXPECT_EQ(record.m_dtBirthday.GetYear(), c.year);
    EXPECT_EQ(record.m_dtBirthday.GetMonth(), c.month);
    EXPECT_EQ(record.m_dtBirthday.GetDay(), c.day);
    // BDAY carries a date without a time, so the hour has to be midnight.
    EXPECT_EQ(record.m_dtBirthday.GetHour(), 0);
}

// Dates are accepted with and without dashes. "1980" alone is refused and not completed with a
// default month and day. "19801317" has the right length and nothing but digits, so it shows that
// the month range is checked as well.
const BirthdayCase kBirthdayCases[] = {
    {"WithDashes", "1980-05-17", 1980, 5, 17},
    {"WithoutDashes", "19991231", 1999, 12, 31},
    {"NotANumber", "abc", 0, 0, 0},
    {"YearOnly", "1980", 0, 0, 0},
    {"MonthThirteen", "19801317", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ContactReader12Birthday, ::testing::ValuesIn(kBirthdayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The post-parse step is called directly on a new parser, with no card parsed and no profile
// assigned.
TEST(ContactReader12Profile, WithoutAProfileTheReaderFails) {
    CVCardParser parser;
    CContactItem record;
    // Success is 0, as in Read, so a value other than 0 tells the caller that the record was not
    // filled.
    EXPECT_NE(parser.PostParseProcess12(&record), 0);
}

}  // namespace
