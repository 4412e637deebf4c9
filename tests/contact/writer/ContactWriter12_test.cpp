/*
 * Runs ContactToVCard12 on a contact record under a JSON device profile and compares the complete
 * card text, so a missing, extra or reordered line fails as surely as a wrong character. A table
 * row supplies the profile, a function that fills an empty record, and the expected card; the
 * parameterised test builds both inputs and hands them to Write, which sets up a parser with a
 * capability and the profile. Two further tests load the example profile, one for a well-filled
 * record and one for the refusal when no capability is set.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "capability/BuiltInCapability.h"
#include "records/ItemRecords.h"
#include "support/ProfileFixture.h"
#include "vobject/VCardParser.h"

namespace {

using profiletest::MakeProfile;

// The text the profile-driven writer makes of a record.
std::string Write(CDeviceProfile& profile, const CContactItem& record) {
    CVCardParser parser;
    parser.SetCapability(CreateBuiltInVCardCapability());
    // The parser gets a plain pointer to the caller's profile, so the profile has to outlive this
    // call; the parser itself ends with the function.
    parser.m_pProfile = &profile;
    // Starting from "old" instead of an empty string lets the callers' exact comparison show that
    // the writer replaces the output and does not append to it.
    CString out("old");
    // The writer takes a non-const pointer, which is why the cast is needed. EXPECT_EQ fits here
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns a string.
    EXPECT_EQ(parser.ContactToVCard12(const_cast<CContactItem*>(&record), out), 0);
    return out.str();
}

// HEAD and TAIL are macros so that the compiler joins them with the neighbouring string literals;
// a row can then give its whole card as one const char*.
#define HEAD "BEGIN:VCARD\r\nVERSION:2.1\r\n"
#define TAIL "END:VCARD\r\n"

struct WriterCase {
    const char* name;
    const char* profile;
    // A plain function pointer accepts a lambda only when it captures nothing, so a row has to
    // build its values inside the lambda's body.
    void (*fill)(CContactItem&);
    const char* expected;
};

class ContactWriter12 : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ContactWriter12, WritesWhatTheProfileDeclares) {
    const WriterCase& c = GetParam();
    auto profile = MakeProfile(c.profile);
    CContactItem record;
    c.fill(record);
    EXPECT_EQ(Write(*profile, record), c.expected);
}

// Two settings act separately. A contactFields entry with a capacity above 0 asks for the line,
// while contactCapacities limits name parts, address parts and telephone numbers. N is the
// exception and appears without a contactFields entry. Notes, emails, job title and nickname are
// cut by the capacity in their contactFields entry. memoLengthLimit is 1 in each row, yet a
// nine-character note comes out whole, so it does not act as a character count here.
const WriterCase kWriterCases[] = {
    {"EmptyRecordWritesTheFrame", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 10}, "birthday": {"capacity": 8}}})",
     [](CContactItem&) {}, HEAD TAIL},
    {"HomeFaxDescriptorOffWritesNoHomeFax", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"homeFax": 20, "fax": 20},
        "contactFields": {"homeFax": {"param1": "HOME", "param2": "FAX", "capacity": 0},
                          "fax": {"param1": "WORK", "param2": "FAX", "capacity": 20}}})",
     [](CContactItem& r) {
         // Both numbers would fit their contactCapacities of 20, but the homeFax descriptor has a
         // capacity of 0, so its line is left out and only the business fax appears.
         r.m_strHomeFax = "111";
         r.m_strBusinessFax = "222";
     },
     HEAD "TEL;WORK;FAX:222\r\n" TAIL},
    {"NameWrittenWithItsDescriptorOff", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10, "givenName": 10}})",
     [](CContactItem& r) { r.m_strLastName = "Doe"; }, HEAD "N:Doe;;;;\r\n" TAIL},
    {"NamePartsClampedToTheirCapacities", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 3, "givenName": 0}})",
     [](CContactItem& r) {
         // A familyName capacity of 3 turns "Doerner" into "Doe". With givenName at 0, "Jo"
         // becomes empty but its place stays: N keeps four semicolons for its five parts.
         r.m_strLastName = "Doerner";
         r.m_strFirstName = "Jo";
     },
     HEAD "N:Doe;;;;\r\n" TAIL},
    // The parts are encoded once; the line only gets the parameter, so "é"
    // is =C3=A9 and not =3DC3=3DA9.
    {"EncodedNamePartsAreNotEncodedTwice", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10, "givenName": 10},
        "contactFields": {"name": {"capacity": 1, "encoding": 1, "charset": 1}}})",
     [](CContactItem& r) {
         // Each part is encoded by itself before the parts are joined, so the semicolons between
         // them stay plain. A second pass would turn A=3DB into A=3D3DB.
         r.m_strLastName = "M\xC3\xA9ry";
         r.m_strFirstName = "A=B";
     },
     HEAD "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=A9ry;A=3DB;;;\r\n" TAIL},
    {"NamePartsWithoutEncodingStayText", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"familyName": 10, "givenName": 10},
        "contactFields": {"name": {"capacity": 1, "charset": 1}}})",
     [](CContactItem& r) { r.m_strLastName = "M\xC3\xA9ry"; }, HEAD "N;CHARSET=UTF-8:M\xC3\xA9ry;;;;\r\n" TAIL},
    {"DecodeModePEscapesTheCompanyBeforeEncoding", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"company": 10, "department": 10},
        "contactFields": {"company": {"capacity": 1, "encoding": 1}}})",
     [](CContactItem& r) { r.m_strCompany = "A;B"; }, HEAD "ORG;ENCODING=QUOTED-PRINTABLE:A\\;B;;;\r\n" TAIL},
    {"DecodeModeCEncodesTheCompanySemicolon", R"({"decodeMode": "C", "memoLengthLimit": 1,
        "contactCapacities": {"company": 10, "department": 10},
        "contactFields": {"company": {"capacity": 1, "encoding": 1}}})",
     [](CContactItem& r) {
         // Decode mode C turns the semicolon inside the company into =3B, whereas the mode P row
         // above keeps it behind a backslash. Either way it differs from the separator before
         // "Sales".
         r.m_strCompany = "A;B";
         r.m_strDepartment = "Sales";
     },
     HEAD "ORG;ENCODING=QUOTED-PRINTABLE:A=3BB;Sales;;\r\n" TAIL},
    {"CompanyDescriptorOffWritesNoOrg", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"company": 10, "department": 10}})",
     [](CContactItem& r) { r.m_strCompany = "Acme"; }, HEAD TAIL},
    {"DepartmentAloneWritesOrg", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"company": 10, "department": 10},
        "contactFields": {"company": {"capacity": 1}}})",
     [](CContactItem& r) { r.m_strDepartment = "Sales"; }, HEAD "ORG:;Sales;;\r\n" TAIL},
    {"WorkAddressWithOnlyAPostalCode", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"workAddress": [10, 10, 10, 10, 10, 10]},
        "contactFields": {"workAddress": {"param1": "WORK", "capacity": 1, "encoding": 1}}})",
     [](CContactItem& r) { r.m_strBusinessPostalCode = "12=45"; },
     HEAD "ADR;WORK;ENCODING=QUOTED-PRINTABLE:;;;;;12=3D45;\r\n" TAIL},
    {"HomeAddressPartsInOrderEachClamped", R"({"decodeMode": "0", "memoLengthLimit": 1,
        "contactCapacities": {"homeAddress": [1, 8, 3, 2, 5, 2]},
        "contactFields": {"homeAddress": {"param1": "HOME", "capacity": 1}}})",
     [](CContactItem& r) {
         // The first of the seven ADR parts stays empty, so the value starts with a semicolon. The
         // six capacities then apply in the order of these assignments: 1 leaves "F" of "Flat 2",
         // 3 leaves "Ber" of "Berlin".
         r.m_strHomeExtended = "Flat 2";
         // Clamping comes before escaping: the first 8 characters are "Main St;", and the
         // backslash is added afterwards. The other way round, the cut would fall between
         // backslash and semicolon, and the stray backslash would escape the separator that
         // follows.
         r.m_strHomeStreet = "Main St; 4";
         r.m_strHomeCity = "Berlin";
         r.m_strHomeRegion = "BE";
         r.m_strHomePostalCode = "10115";
         r.m_strHomeCountry = "DE";
     },
     HEAD "ADR;HOME:;F;Main St\\;;Ber;BE;10115;DE\r\n" TAIL},
    {"TelephoneNumbersFilteredAndClamped", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"mobilePhone": 13, "workPhone": 4},
        "contactFields": {
          "mobilePhone": {"param1": "CELL", "dataType": "tel", "capacity": 20},
          "workPhone": {"param1": "WORK", "param2": "VOICE", "capacity": 20}}})",
     [](CContactItem& r) {
         // The "tel" data type drops spaces and brackets but keeps the plus sign, so these 13
         // characters become "+4402012".
         r.m_strMobilePhone = "+44 (0) 20 12";
         // Without a data type the hyphen survives and counts, so a capacity of 4 gives "12-3".
         // This line is written before the mobile one although the profile lists it second: the
         // writer's order decides.
         r.m_strBusinessPhone = "12-34-56";
     },
     HEAD "TEL;WORK;VOICE:12-3\r\nTEL;CELL:+4402012\r\n" TAIL},
    {"EachFieldClampedToItsOwnCapacity", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"homeFax": 1, "fax": 2, "workPhone": 3, "homePhone": 4, "mobilePhone": 5,
                              "workMobile": 6, "otherPhone": 7, "fullName": 8},
        "contactFields": {
          "homeFax": {"param1": "HOME", "param2": "FAX", "capacity": 20},
          "fullName": {"capacity": 20},
          "fax": {"param1": "WORK", "param2": "FAX", "capacity": 20},
          "workPhone": {"param1": "WORK", "capacity": 20},
          "homePhone": {"param1": "HOME", "capacity": 20},
          "mobilePhone": {"param1": "CELL", "capacity": 20},
          "workMobile": {"param1": "WORK", "param2": "CELL", "capacity": 20},
          "otherPhone": {"param1": "VOICE", "capacity": 20},
          "jobTitle": {"capacity": 9}, "nickname": {"capacity": 10}}})",
     [](CContactItem& r) {
         // Twelve characters are more than the largest capacity, 10, and the fields share the same
         // text, so the length of a written value tells which capacity cut it. The letters pass
         // because no entry has the "tel" data type.
         const char* digits = "123456789abc";
         for (CString* f :
              {&r.m_strHomeFax, &r.m_strFullName, &r.m_strBusinessFax, &r.m_strBusinessPhone, &r.m_strHomePhone,
               &r.m_strMobilePhone, &r.m_strBusinessMobile, &r.m_strPrimaryPhone, &r.m_strJobTitle, &r.m_strNickname})
             *f = digits;
     },
     HEAD "TEL;HOME;FAX:1\r\nFN:12345678\r\nTEL;WORK;FAX:12\r\nTEL;WORK:123\r\nTEL;HOME:1234\r\n"
          "TEL;CELL:12345\r\nTEL;WORK;CELL:123456\r\nTEL;VOICE:1234567\r\nTITLE:123456789\r\n"
          "NICKNAME:123456789a\r\n" TAIL},
    // A 16-bit capacity of 0 empties the value; the descriptor still asks
    // for the line.
    {"ZeroPhoneCapacityWritesAnEmptyLine", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"mobilePhone": {"param1": "CELL", "capacity": 20}}})",
     [](CContactItem& r) { r.m_strMobilePhone = "0123"; }, HEAD "TEL;CELL:\r\n" TAIL},
    {"EscapingByDecodeModeP", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 20}}})",
     [](CContactItem& r) { r.m_strNote = "a:b,c;d\\e"; }, HEAD "NOTE:a\\:b\\,c\\;d\\\\e\r\n" TAIL},
    {"EscapingByDecodeModeA", R"({"decodeMode": "A", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 20}}})",
     [](CContactItem& r) { r.m_strNote = "a:b,c;d\\e"; }, HEAD "NOTE:a:b,c;d\\e\r\n" TAIL},
    {"EscapingByAnyOtherMode", R"({"decodeMode": "M", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 20}}})",
     [](CContactItem& r) { r.m_strNote = "a:b,c;d\\e"; }, HEAD "NOTE:a:b,c\\;d\\e\r\n" TAIL},
    {"NoteEncodedByTheLineBuilder", R"({"decodeMode": "C", "memoLengthLimit": 1,
        "contactFields": {"note": {"capacity": 5, "encoding": 1, "charset": 1}}})",
     [](CContactItem& r) { r.m_strNote = "a.b\xC3\xA9xyz"; },
     HEAD "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=2Eb=C3=A9x\r\n" TAIL},
    {"EmailAndWebAddressesByTheirDescriptors", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {
          "email1": {"param1": "INTERNET", "capacity": 6},
          "email2": {"param1": "INTERNET", "param2": "HOME", "capacity": 40},
          "email3": {"param1": "X", "capacity": 0},
          "workWebPage": {"param1": "WORK", "capacity": 40},
          "homeWebPage": {"param1": "HOME", "capacity": 40}}})",
     [](CContactItem& r) {
         // An address is cut like any other text: a capacity of 6 leaves "ann@ex".
         r.m_strEmail1 = "ann@example.org";
         r.m_strEmail2 = "a@b.c";
         r.m_strEmail3 = "third@b.c";
         // Decode mode P escapes colons in web addresses too, so the card holds http\://w.example.
         r.m_strBusinessUrl = "http://w.example";
         r.m_strHomeUrl = "http://h.example";
     },
     HEAD "EMAIL;INTERNET:ann@ex\r\nEMAIL;INTERNET;HOME:a@b.c\r\nURL;WORK:http\\://w.example\r\n"
          "URL;HOME:http\\://h.example\r\n" TAIL},
    {"BirthdayWithoutDashes", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"birthday": {"capacity": 8}}})",
     [](CContactItem& r) { r.m_dtBirthday.SetDateTime(1999, 12, 31, 0, 0, 0); }, HEAD "BDAY:19991231\r\n" TAIL},
    {"InvalidBirthdayLeftOut", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactFields": {"birthday": {"capacity": 8}}})",
     [](CContactItem& r) { r.m_dtBirthday = DateTimeValue(0.0, DateTimeValue::invalid); }, HEAD TAIL},
    {"FieldsThisWriterNeverWrites", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "contactCapacities": {"pager": 20}})",
     [](CContactItem& r) {
         // The pager has a contactCapacities entry, but that alone brings no line. The other
         // values have no entry in the profile at all.
         r.m_strPager = "1";
         r.m_strHomeMobile = "2";
         r.m_strOtherFax = "3";
         r.m_strEmail4 = "d@e.f";
         r.m_strLastNameYomi = "Y";
         r.m_strMessenger = "m";
         r.m_strHobby = "h";
         r.m_nSensitivity = 2;
     },
     HEAD TAIL},
};

// The row name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ContactWriter12, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field the example profile declares, in the writer's order.
TEST(ContactWriter12Example, FullRecordThroughTheDecodeModePProfile) {
    // The capacities, encodings and parameters behind the expected text come from example-p.json,
    // so an edit of that file can break this test without any change to the writer.
    auto profile = profiletest::LoadExample("example-p.json");
    CContactItem r;
    r.m_strLastName = "M\xC3\xBCller";
    r.m_strFirstName = "Anna";
    // Set, but with no line in the expected card, like the third email below; both show that a
    // filled field is not enough to be written.
    r.m_strHomeFax = "030 111";
    r.m_strFullName = "Anna M\xC3\xBCller";
    r.m_strBusinessFax = "030 222";
    r.m_strBusinessPhone = "030 333";
    r.m_strHomePhone = "030 444";
    r.m_strMobilePhone = "0170 555";
    r.m_strBusinessMobile = "0171 666";
    r.m_strPrimaryPhone = "030 777";
    r.m_strEmail1 = "anna@example.org";
    r.m_strEmail2 = "am@example.net";
    r.m_strEmail3 = "not written";
    r.m_strBusinessUrl = "www.example.org";
    r.m_strHomeUrl = "home.example.org";
    r.m_strCompany = "Acme";
    r.m_strDepartment = "R&D";
    r.m_strJobTitle = "Chemist";
    r.m_strNickname = "Anni";
    r.m_strHomeStreet = "Hauptstr. 1";
    r.m_strHomeCity = "K\xC3\xB6ln";
    r.m_strHomePostalCode = "50667";
    r.m_strBusinessStreet = "Ring 2";
    r.m_strBusinessCity = "Bonn";
    r.m_dtBirthday.SetDateTime(1980, 5, 17, 0, 0, 0);
    // CR and LF become =0D=0A, which keeps the two-line note on one line of the card; a raw line
    // break would end the property early.
    r.m_strNote = "Line 1\r\nLine 2";
    // CHARSET and ENCODING do not depend on the content: "Chemist" is plain ASCII and still
    // carries both, while the email and URL lines have neither.
    EXPECT_EQ(Write(*profile, r), HEAD
              "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Anna;;;\r\n"
              "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Anna M=C3=BCller\r\n"
              "TEL;WORK;FAX:030222\r\n"
              "TEL;WORK;VOICE:030333\r\n"
              "TEL;HOME;VOICE:030444\r\n"
              "TEL;CELL:0170555\r\n"
              "TEL;WORK;CELL:0171666\r\n"
              "TEL;VOICE:030777\r\n"
              "EMAIL;INTERNET:anna@example.org\r\n"
              "EMAIL;INTERNET:am@example.net\r\n"
              "URL;WORK:www.example.org\r\n"
              "URL;HOME:home.example.org\r\n"
              "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Acme;R&D;;\r\n"
              "TITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Chemist\r\n"
              "NICKNAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Anni\r\n"
              "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hauptstr. 1;K=C3=B6ln;;50667;\r\n"
              "ADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Ring 2;Bonn;;;\r\n"
              "BDAY:19800517\r\n"
              "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Line 1=0D=0ALine 2\r\n" TAIL);
}

TEST(ContactWriter12Example, NoCapabilityLeavesTheOutputUntouched) {
    auto profile = profiletest::LoadExample("example-p.json");
    CVCardParser parser;
    // The smart pointer keeps ownership. Being declared before the parser, the profile is also
    // destroyed after it.
    parser.m_pProfile = profile.get();
    CContactItem record;
    record.m_strLastName = "Doe";
    CString out("kept");
    // A profile alone is not enough: without a capability the call returns 1 and does not even
    // clear the output.
    EXPECT_EQ(parser.ContactToVCard12(&record, out), 1);
    EXPECT_EQ(out, "kept");
}

}  // namespace
