// ContactToVCard: the frame, and the name, organisation, title, nickname,
// note, birthday, hobby and class lines of each layout.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "support/TraceCapture.h"

using namespace writertest;

namespace {

// Family 4 appears twice because the ExtendedCardModels group changes its layout. Cases that need
// another variation spell out their Phone in place: the family or model first, then the model
// groups, then the model predicates that should hold.
const Phone kFamily4{PHONE_FAMILY_4};
const Phone kExtendedCard{PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}};
// PHONE_FAMILY_1 takes the basic layout as well, as the long-note cases show, unless a platform
// predicate moves the phone to the general layout.
const Phone kBasic{PHONE_FAMILY_0};
// The general layout also serves families 3 and 5 in the cases below, where a model group switches
// single lines or limits.
const Phone kGeneral{PHONE_FAMILY_2};

// Holds the closing colon, so the value can follow directly. Text lines carry both parameters even
// when the value is plain ASCII; BDAY and X-CLASS lines go without them.
const char* const kQP = ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";

// Encodes nothing itself: the value has to be given as it stands in the card, already escaped and
// encoded, such as "a=3Db;x.y;;;". The name may bring parameters of its own, as in "ADR;HOME",
// which then come ahead of CHARSET.
std::string QPLine(const char* name, const std::string& value) { return std::string(name) + kQP + value; }

// Passes only the date number and no status. The date tests at the end of the file give a status
// explicitly, because that is what they vary.
void SetBirthday(CContactItem& c, int y, int m, int d) { c.m_dtBirthday = DateTimeValue(OleDate(y, m, d)); }

}  // namespace

TEST(ContactWriterFrame, WithoutCapabilityFailsAndKeepsOutput) {
    for (Writer writer : {Writer::Model, Writer::HSP}) {
        // A current phone is in place, which leaves the missing capability as the only reason for
        // the call to fail.
        PhoneScope scope(kGeneral);
        TraceCapture trace;
        CVCardParser parser;
        CContactItem item;
        item.m_strLastName = "Doe";
        CString out = "previous";
        const int rc =
            writer == Writer::HSP ? parser.ContactToVCard_HSP(&item, out) : parser.ContactToVCard(&item, out);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(out.str(), "previous");
        // Exactly one trace line is expected although the call fails, so each writer has to report
        // its entry before it gives up on the missing capability. The line names the writer that
        // was called, which also tells the two apart.
        EXPECT_EQ(trace.Lines(), std::vector<std::string>{writer == Writer::HSP ? "Tessaly : ContactToVCard_HSP"
                                                                                : "Tessaly : ContactToVCard"});
    }
}

TEST(ContactWriterFrame, WithoutCurrentModelFailsAndKeepsOutput) {
    // No phone is made current here, while the parser below gets a full capability, so the missing
    // model is the only cause of the failure.
    testsupport::CurrentModelScope none;
    CVCardParser parser;
    parser.SetCapability(BuildCap(FullCap()));
    CContactItem item;
    item.m_strLastName = "Doe";
    // The same string goes through both calls, so the final comparison fails if either writer
    // clears or extends it.
    CString out = "previous";
    EXPECT_EQ(parser.ContactToVCard(&item, out), 1);
    EXPECT_EQ(parser.ContactToVCard_HSP(&item, out), 1);
    EXPECT_EQ(out.str(), "previous");
}

TEST(ContactWriterFrame, SuccessReplacesOutputAndTracesOnce) {
    PhoneScope scope(kGeneral);
    TraceCapture trace;
    CVCardParser parser;
    // Only N is declared, which the general layout needs before it writes a name.
    parser.SetCapability(BuildCap({{"N"}}));
    CContactItem item;
    item.m_strLastName = "Doe";
    // The old content must be gone afterwards. Together with the two failure tests this fixes the
    // rule that the output changes only when the call returns 0.
    CString out = "previous";
    // Stops the test on failure, since the text would then still be "previous" and the next
    // comparison would only repeat the same error.
    ASSERT_EQ(parser.ContactToVCard(&item, out), 0);
    EXPECT_EQ(out.str(), Card({"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Doe;;;;"}));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Tessaly : ContactToVCard"});
}

// FullCap declares the properties, so an absent line can only come from the empty record and not
// from a missing declaration. The HSP row names its writer as the last member because it goes
// through ContactToVCard_HSP.
class EmptyRecord : public testing::TestWithParam<Case> {};

TEST_P(EmptyRecord, WritesOnlyTheFrame) { ExpectCase(GetParam()); }

// Everything declared, nothing set: only the typed-URL models write a line.
INSTANTIATE_TEST_SUITE_P(
    ContactWriter, EmptyRecord,
    testing::Values(
        Case{"Family4", kFamily4, FullCap(), nullptr, {}}, Case{"ExtendedCard", kExtendedCard, FullCap(), nullptr, {}},
        Case{"Basic", kBasic, FullCap(), nullptr, {}},
        Case{"BasicEarlyBirthday", {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels}}, FullCap(), nullptr, {}},
        Case{"General", kGeneral, FullCap(), nullptr, {}},
        Case{"TypedUrl", {PHONE_FAMILY_3, {ModelGroup::TypedUrlModels}}, FullCap(), nullptr, {"X-CLASS:PUBLIC"}},
        Case{"HSP", {PHONE_MODEL_HSP}, FullCap(), nullptr, {}, Writer::HSP}),
    CaseName);

// Shared by the Family4, Basic and General tables below. The table name becomes the prefix of the
// test name, so a case name has to be unique only within its own table.
class ContactProperties : public testing::TestWithParam<Case> {};

TEST_P(ContactProperties, WritesExactLines) { ExpectCase(GetParam()); }

// N and NOTE need no declaration in this family: two rows pass an empty capability and still
// expect them. ORG, TITLE and NICKNAME in the extended-card rows do depend on it.
INSTANTIATE_TEST_SUITE_P(Family4, ContactProperties,
                         testing::Values(
                             // Outside the extended-card models separators get a backslash, and
                             // the card ends after BDAY whatever the capability declares.
                             Case{"SeparatorsEscapedCardEndsAfterBirthday",
                                  kFamily4,
                                  FullCap(),
                                  [](CContactItem& c) {
                                      c.m_strLastName = "a;b";
                                      // 25 characters come out as 20. The limit holds for each
                                      // name part on its own, so a long first name takes nothing
                                      // from the last name.
                                      c.m_strFirstName = Repeat('g', 25).c_str();
                                      // Colon, comma and backslash each get a backslash, giving
                                      // n\:1\,2\\3. The quoted-printable step then leaves those
                                      // characters alone, since the family encodes only the basic
                                      // set.
                                      c.m_strNote = "n:1,2\\3";
                                      // A leap day, so the date also has to survive the conversion
                                      // to a date number and back.
                                      SetBirthday(c, 2008, 2, 29);
                                      // The company and the four values after it are set and
                                      // declared, yet must leave no trace in the card. An empty
                                      // field would prove nothing here.
                                      c.m_strCompany = "Acme";
                                      c.m_strJobTitle = "Boss";
                                      c.m_strNickname = "Al";
                                      c.m_strHomeUrl = "h.example";
                                      c.m_strHomeStreet = "Main";
                                  },
                                  {QPLine("N", "a\\;b;" + Repeat('g', 20) + ";;;"), QPLine("NOTE", "n\\:1\\,2\\\\3"),
                                   "BDAY:20080229"}},
                             Case{"NoteCutTo50WithoutCapability",
                                  kFamily4,
                                  {},
                                  [](CContactItem& c) { c.m_strNote = Repeat('n', 60).c_str(); },
                                  {QPLine("NOTE", Repeat('n', 50))}},
                             Case{"NameEncodedBasicSet",
                                  kFamily4,
                                  {},
                                  [](CContactItem& c) {
                                      // "=" has to become =3D because it introduces an escape in
                                      // quoted-printable. The dot in the first name stays, unlike
                                      // in the general layout, where "Doe.J" becomes Doe=2EJ.
                                      c.m_strLastName = "a=b";
                                      c.m_strFirstName = "x.y";
                                  },
                                  {QPLine("N", "a=3Db;x.y;;;")}},
                             // The extended-card models escape nothing and go on with ORG,
                             // TITLE, NICKNAME (capability-checked).
                             Case{"ExtendedCardOrgTitleNickname",
                                  kExtendedCard,
                                  {{"ORG", {}, 5}, {"TITLE"}, {"NICKNAME"}},
                                  [](CContactItem& c) {
                                      c.m_strLastName = "a;b";
                                      c.m_strFirstName = "Ann";
                                      SetBirthday(c, 1999, 12, 31);
                                      // The declared size of 5 applies to company and department
                                      // separately: "Acme Corp" becomes "Acme " with its trailing
                                      // space kept, and "Sales Dept" becomes "Sales".
                                      c.m_strCompany = "Acme Corp";
                                      c.m_strDepartment = "Sales Dept";
                                      // TITLE is declared without a size, so the default of 50
                                      // cuts these 55 characters.
                                      c.m_strJobTitle = Repeat('t', 55).c_str();
                                      c.m_strNickname = "Al";
                                  },
                                  {QPLine("N", "a;b;Ann;;;"), "BDAY:19991231", QPLine("ORG", "Acme ;Sales;;"),
                                   QPLine("TITLE", Repeat('t', 50)), QPLine("NICKNAME", "Al")}},
                             Case{"ExtendedCardUndeclaredOrgSkipped",
                                  kExtendedCard,
                                  {{"NICKNAME"}},
                                  [](CContactItem& c) {
                                      // ORG and TITLE are filled but not declared. They are passed
                                      // over one by one, and the declared NICKNAME after them is
                                      // still written.
                                      c.m_strCompany = "Acme";
                                      c.m_strJobTitle = "Boss";
                                      c.m_strNickname = "Al";
                                  },
                                  {QPLine("NICKNAME", "Al")}}),
                         CaseName);

// N and NOTE are written here without a declaration. The note limit is 50, or 100 for the
// long-note models, and a declared size of 10 replaces the 100. The last two rows have basic
// families but a platform predicate that sends them to the general layout, with its own limits and
// its need for declarations.
INSTANTIATE_TEST_SUITE_P(Basic, ContactProperties,
                         testing::Values(Case{"NameEachPartPreparedAndCutTo40",
                                              kBasic,
                                              {},
                                              [](CContactItem& c) {
                                                  c.m_strLastName = "O;Neil";
                                                  // É is two bytes but counts as one character, so 40
                                                  // leaves it and 39 of the 45 letters. The cut comes
                                                  // before encoding; counted afterwards, the six
                                                  // characters of =C3=89 would leave room for only 34
                                                  // letters.
                                                  c.m_strFirstName = ("\xC3\x89" + Repeat('v', 45)).c_str();
                                              },
                                              {QPLine("N", "O\\;Neil;=C3=89" + Repeat('v', 39) + ";;;")}},
                                         Case{"WritesNoFullNameSoundOrgTitleNicknameHobbyClass",
                                              kBasic,
                                              FullCap(),
                                              [](CContactItem& c) {
                                                  // The capability declares these properties, so it is
                                                  // the layout that leaves them out and the card is
                                                  // the bare frame.
                                                  c.m_strFullName = "Jane Doe";
                                                  c.m_strLastNameYomi = "Do";
                                                  c.m_strCompany = "Acme";
                                                  c.m_strDepartment = "Sales";
                                                  c.m_strJobTitle = "Boss";
                                                  c.m_strNickname = "JD";
                                                  c.m_strHobby = "Chess";
                                                  c.m_nSensitivity = 2;
                                                  // The birthday is dropped as well: in this layout a
                                                  // BDAY line appears only for the early-birthday
                                                  // models in a case further down.
                                                  SetBirthday(c, 2000, 1, 2);
                                              },
                                              {}},
                                         Case{"NoteDefault50",
                                              kBasic,
                                              {},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 120).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 50))}},
                                         Case{"LongNoteDefault100",
                                              {PHONE_FAMILY_1, {ModelGroup::LongNoteModels}},
                                              {},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 120).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 100))}},
                                         Case{"NoteDeclaredSizeWithoutCheck",
                                              {PHONE_FAMILY_1, {ModelGroup::LongNoteModels}},
                                              {{"NOTE", {}, 10}},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 120).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 10))}},
                                         Case{"EarlyBirthdayModelsStartWithBirthdayAndAddress",
                                              {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels}},
                                              {{"ADR", {{"HOME"}}}},
                                              [](CContactItem& c) {
                                                  // The name is set first but written last: these
                                                  // models put BDAY and the address ahead of N.
                                                  // Neither BDAY nor N is declared in this case; only
                                                  // the home address is.
                                                  c.m_strLastName = "Doe";
                                                  // The street is the third of the seven ADR parts,
                                                  // which is why two semicolons stand before it and
                                                  // four after it.
                                                  c.m_strHomeStreet = "Main";
                                                  SetBirthday(c, 1999, 12, 31);
                                              },
                                              {"BDAY:19991231", QPLine("ADR;HOME", ";;Main;;;;"),
                                               QPLine("N", "Doe;;;;")}},
                                         // A platform-based 0x50000 model takes the general layout: N needs
                                         // the capability, nothing is escaped, QP uses the extended set.
                                         Case{"PlatformBasedModelIsGeneral",
                                              {PHONE_FAMILY_0, {}, {ModelPredicate::IsTarn3OfQuillBased}},
                                              {{"N"}, {"FN"}},
                                              [](CContactItem& c) {
                                                  // Here the semicolon turns into =3B. The plain basic
                                                  // layout would write it as a backslash and a
                                                  // semicolon, as in the "O;Neil" case, so this value
                                                  // shows which layout was taken.
                                                  c.m_strLastName = "a;b";
                                                  c.m_strFullName = "F.G";
                                              },
                                              {QPLine("N", "a=3Bb;;;;"), QPLine("FN", "F=2EG")}},
                                         Case{"Tarn25ModelIsGeneral",
                                              {PHONE_FAMILY_1, {}, {ModelPredicate::IsTarn25OfQuillBased}},
                                              {{"NOTE"}},
                                              [](CContactItem& c) {
                                                  // The name is set but not declared, and the general
                                                  // layout then leaves N out. The basic layout would
                                                  // have written it.
                                                  c.m_strLastName = "Doe";
                                                  // 120 characters are cut to 100, the general
                                                  // default, although this phone is not in the
                                                  // long-note group.
                                                  c.m_strNote = Repeat('n', 120).c_str();
                                              },
                                              {QPLine("NOTE", Repeat('n', 100))}}),
                         CaseName);

// The rows after the name cases cover limits that depend on the model group. ORG is cut to 20 by
// default, to 50 for mid-length models even when a size of 5 is declared, and to 64 for the
// cell-slot and home-slot models. For a phone in both the internet-slot and mid-length groups, 32
// wins. NOTE is cut to 100 even when 20 is declared, to 256 for internet-slot and to 512 for
// cell-slot models.
INSTANTIATE_TEST_SUITE_P(General, ContactProperties,
                         testing::Values(Case{"NameNeedsCapabilityRestStillWritten",
                                              kGeneral,
                                              {{"NOTE"}},
                                              [](CContactItem& c) {
                                                  // The undeclared name costs only its own line; the
                                                  // writer carries on and the call still succeeds.
                                                  c.m_strLastName = "Doe";
                                                  c.m_strNote = "x";
                                              },
                                              {QPLine("NOTE", "x")}},
                                         Case{"NameDefault50",
                                              kGeneral,
                                              {{"N"}},
                                              [](CContactItem& c) {
                                                  // 60 letters are cut to the default of 50, and the
                                                  // first name after them is untouched.
                                                  c.m_strLastName = Repeat('l', 60).c_str();
                                                  c.m_strFirstName = "f";
                                              },
                                              {QPLine("N", Repeat('l', 50) + ";f;;;")}},
                                         Case{"ShortNameDefault20",
                                              {PHONE_FAMILY_3, {ModelGroup::ShortNameModels}},
                                              {{"N"}},
                                              [](CContactItem& c) {
                                                  // Both parts are too long, which shows that 20 is
                                                  // the limit of each part and not of the whole name.
                                                  c.m_strLastName = Repeat('l', 30).c_str();
                                                  c.m_strFirstName = Repeat('f', 30).c_str();
                                              },
                                              {QPLine("N", Repeat('l', 20) + ";" + Repeat('f', 20) + ";;;")}},
                                         Case{"ShortNameDeclaredSize8",
                                              {PHONE_FAMILY_3, {ModelGroup::ShortNameModels}},
                                              {{"N", {}, 8}},
                                              [](CContactItem& c) {
                                                  // A declared size replaces the default of 20 in both
                                                  // directions of the name: 8 characters leave
                                                  // "Johnsonv" and "Bartholo".
                                                  c.m_strLastName = "Johnsonville";
                                                  c.m_strFirstName = "Bartholomew";
                                              },
                                              {QPLine("N", "Johnsonv;Bartholo;;;")}},
                                         Case{"NameExtendedQuotedPrintable",
                                              kGeneral,
                                              {{"N"}},
                                              [](CContactItem& c) {
                                                  // The extended set also encodes the dot (=2E) and
                                                  // brackets (=28 and =29), which quoted-printable
                                                  // itself would allow as they are.
                                                  c.m_strLastName = "Doe.J";
                                                  c.m_strFirstName = "(A)";
                                              },
                                              {QPLine("N", "Doe=2EJ;=28A=29;;;")}},
                                         Case{"SoundForPhoneticModelsUnasked",
                                              {PHONE_FAMILY_5, {ModelGroup::PhoneticNameModels}},
                                              {{"N"}},
                                              [](CContactItem& c) {
                                                  // Only N is declared, so the SOUND line below it
                                                  // comes from the model group and not from the
                                                  // capability.
                                                  c.m_strLastName = "Yamada";
                                                  c.m_strLastNameYomi = "Yama";
                                                  // SOUND has the same five-part shape as N, last name
                                                  // first, and 55 letters are cut to 50 in this part
                                                  // alone.
                                                  c.m_strFirstNameYomi = Repeat('t', 55).c_str();
                                              },
                                              {QPLine("N", "Yamada;;;;"),
                                               QPLine("SOUND;X-IRMC-N", "Yama;" + Repeat('t', 50) + ";;;")}},
                                         Case{"NoSoundOutsidePhoneticModels",
                                              kGeneral,
                                              FullCap(),
                                              [](CContactItem& c) { c.m_strLastNameYomi = "Yama"; },
                                              {}},
                                         Case{"FullNameChecked",
                                              kGeneral,
                                              {{"FN"}},
                                              [](CContactItem& c) {
                                                  // The limit of 50 counts the whole value: "Jane "
                                                  // takes five characters, so 45 of the 50 letters
                                                  // remain.
                                                  c.m_strFullName = ("Jane " + Repeat('q', 50)).c_str();
                                              },
                                              {QPLine("FN", "Jane " + Repeat('q', 45))}},
                                         Case{"FullNameUndeclared",
                                              kGeneral,
                                              {{"N"}},
                                              [](CContactItem& c) { c.m_strFullName = "Jane"; },
                                              {}},
                                         Case{"NoFullNameForCellSlotModel",
                                              {PHONE_FAMILY_2, {ModelGroup::CellSlotEmailModels}},
                                              {{"FN"}},
                                              [](CContactItem& c) { c.m_strFullName = "Jane"; },
                                              {}},
                                         Case{"NoFullNameForHomeSlotModels",
                                              {PHONE_FAMILY_2, {ModelGroup::HomeSlotEmailModels}},
                                              {{"FN"}},
                                              [](CContactItem& c) { c.m_strFullName = "Jane"; },
                                              {}},
                                         // Company form: ORG, NICKNAME, TITLE; the department is dropped.
                                         Case{"CompanyFormDefaults",
                                              kGeneral,
                                              {{"ORG"}, {"TITLE"}, {"NICKNAME"}},
                                              [](CContactItem& c) {
                                                  // Company and title are cut to 20 here, the nickname
                                                  // to 50. The card order is ORG, NICKNAME, TITLE and
                                                  // not the order in which the capability lists them.
                                                  c.m_strCompany = Repeat('c', 30).c_str();
                                                  // In this form ORG holds the bare company without
                                                  // separators. A department on its own therefore
                                                  // gives no ORG line, as a later case checks.
                                                  c.m_strDepartment = "Sales";
                                                  c.m_strJobTitle = Repeat('t', 30).c_str();
                                                  c.m_strNickname = Repeat('k', 60).c_str();
                                              },
                                              {QPLine("ORG", Repeat('c', 20)), QPLine("NICKNAME", Repeat('k', 50)),
                                               QPLine("TITLE", Repeat('t', 20))}},
                                         Case{"CompanyFormTitleDeclaredSize",
                                              kGeneral,
                                              {{"ORG"}, {"TITLE", {}, 5}},
                                              [](CContactItem& c) { c.m_strJobTitle = Repeat('t', 30).c_str(); },
                                              {QPLine("TITLE", Repeat('t', 5))}},
                                         Case{"CompanyFormDepartmentAloneWritesNoOrg",
                                              kGeneral,
                                              {{"ORG"}},
                                              [](CContactItem& c) { c.m_strDepartment = "Sales"; },
                                              {}},
                                         Case{"MidLengthCompany50",
                                              {PHONE_FAMILY_2, {ModelGroup::MidLengthCompanyModels}},
                                              {{"ORG", {}, 5}},
                                              [](CContactItem& c) { c.m_strCompany = Repeat('c', 70).c_str(); },
                                              {QPLine("ORG", Repeat('c', 50))}},
                                         Case{"InternetSlotCompany32",
                                              {PHONE_FAMILY_2,
                                               {ModelGroup::InternetSlotEmailModels,
                                                ModelGroup::MidLengthCompanyModels}},
                                              {{"ORG"}},
                                              [](CContactItem& c) { c.m_strCompany = Repeat('c', 70).c_str(); },
                                              {QPLine("ORG", Repeat('c', 32))}},
                                         Case{"CellSlotCompany64",
                                              {PHONE_FAMILY_2, {ModelGroup::CellSlotEmailModels}},
                                              {{"ORG"}},
                                              [](CContactItem& c) { c.m_strCompany = Repeat('c', 70).c_str(); },
                                              {QPLine("ORG", Repeat('c', 64))}},
                                         Case{"HomeSlotCompany64",
                                              {PHONE_FAMILY_2, {ModelGroup::HomeSlotEmailModels}},
                                              {{"ORG"}},
                                              [](CContactItem& c) { c.m_strCompany = Repeat('c', 70).c_str(); },
                                              {QPLine("ORG", Repeat('c', 64))}},
                                         // Department form: ORG, TITLE, NICKNAME, ORG cut to its declared size.
                                         Case{"DepartmentForm",
                                              {PHONE_FAMILY_3, {ModelGroup::DepartmentWritingModels}},
                                              {{"ORG", {}, 6}, {"TITLE"}, {"NICKNAME"}},
                                              [](CContactItem& c) {
                                                  // The declared size of 6 leaves "Acme C", and
                                                  // "Sales" fits as it is. Unlike the company form,
                                                  // the value has both parts and two closing
                                                  // semicolons.
                                                  c.m_strCompany = "Acme Corp";
                                                  c.m_strDepartment = "Sales";
                                                  // The title limit is 50 in this form, against 20 in
                                                  // the company form.
                                                  c.m_strJobTitle = Repeat('t', 60).c_str();
                                                  c.m_strNickname = "Al";
                                              },
                                              {QPLine("ORG", "Acme C;Sales;;"),
                                               QPLine("TITLE", Repeat('t', 50)), QPLine("NICKNAME", "Al")}},
                                         Case{"DepartmentFormDepartmentOnly",
                                              {PHONE_FAMILY_3, {ModelGroup::DepartmentWritingModels}},
                                              {{"ORG"}},
                                              [](CContactItem& c) { c.m_strDepartment = "R.D"; },
                                              {QPLine("ORG", ";R=2ED;;")}},
                                         Case{"FixedCompanySizeIgnoresDeclaredSize",
                                              {PHONE_FAMILY_3,
                                               {ModelGroup::DepartmentWritingModels,
                                                ModelGroup::FixedCompanySizeModels}},
                                              {{"ORG", {}, 6}},
                                              [](CContactItem& c) { c.m_strCompany = Repeat('c', 60).c_str(); },
                                              {QPLine("ORG", Repeat('c', 50) + ";;;")}},
                                         Case{
                                             "BirthdayNeedsCapability",
                                             kGeneral,
                                             {{"N"}},
                                             [](CContactItem& c) { SetBirthday(c, 2008, 2, 29); },
                                             {}},
                                         Case{"BirthdayWithDeclaredCharset",
                                              kGeneral,
                                              {{"BDAY", {{"CHARSET=UTF-8"}}}},
                                              [](CContactItem& c) { SetBirthday(c, 2008, 2, 29); },
                                              {"BDAY;CHARSET=UTF-8:20080229"}},
                                         Case{"NoDateWritesNoBirthday",
                                              kGeneral,
                                              {{"BDAY"}},
                                              [](CContactItem& c) { c.m_dtBirthday = DateTimeValue(kNoDateValue); },
                                              {}},
                                         Case{"NoteDefault100",
                                              kGeneral,
                                              {{"NOTE", {}, 20}},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 600).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 100))}},
                                         Case{"InternetSlotNote256",
                                              {PHONE_FAMILY_2, {ModelGroup::InternetSlotEmailModels}},
                                              {{"NOTE"}},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 600).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 256))}},
                                         Case{"CellSlotNote512",
                                              {PHONE_FAMILY_2, {ModelGroup::CellSlotEmailModels}},
                                              {{"NOTE"}},
                                              [](CContactItem& c) { c.m_strNote = Repeat('n', 600).c_str(); },
                                              {QPLine("NOTE", Repeat('n', 512))}},
                                         Case{"NoteLineEndsEncoded",
                                              kGeneral,
                                              {{"NOTE"}},
                                              [](CContactItem& c) { c.m_strNote = "a\r\nb"; },
                                              {QPLine("NOTE", "a=0D=0Ab")}},
                                         Case{"TypedUrlHobbyAndPrivateClass",
                                              {PHONE_FAMILY_3, {ModelGroup::TypedUrlModels}},
                                              {},
                                              [](CContactItem& c) {
                                                  // The capability is empty, so the typed-URL models
                                                  // write both the hobby and the class without asking
                                                  // it. A declared X-HOBBY only changes the length, as
                                                  // the next case shows.
                                                  c.m_strHobby = "Chess";
                                                  // 5 gives PRIVATE. Records that leave the value
                                                  // unset get PUBLIC, so these models end with a class
                                                  // line in either case.
                                                  c.m_nSensitivity = 5;
                                              },
                                              {QPLine("X-HOBBY", "Chess"), "X-CLASS:PRIVATE"}},
                                         Case{"TypedUrlHobbyDeclaredSize",
                                              {PHONE_FAMILY_3, {ModelGroup::TypedUrlModels}},
                                              {{"X-HOBBY", {}, 3}},
                                              [](CContactItem& c) {
                                                  // A declared size of 3 replaces the default of 100,
                                                  // leaving "Che" of 126 characters.
                                                  c.m_strHobby = ("Chess " + Repeat('x', 120)).c_str();
                                              },
                                              {QPLine("X-HOBBY", "Che"), "X-CLASS:PUBLIC"}},
                                         Case{
                                             "TypedUrlHobbyDefault100",
                                             {PHONE_FAMILY_3, {ModelGroup::TypedUrlModels}},
                                             {},
                                             [](CContactItem& c) { c.m_strHobby = Repeat('h', 120).c_str(); },
                                             {QPLine("X-HOBBY", Repeat('h', 100)), "X-CLASS:PUBLIC"}},
                                         Case{"NoHobbyOrClassOutsideTypedUrl",
                                              kGeneral,
                                              FullCap(),
                                              [](CContactItem& c) {
                                                  // Both values are set and declared, so their absence
                                                  // comes from the model alone.
                                                  c.m_strHobby = "Chess";
                                                  c.m_nSensitivity = 2;
                                              },
                                              {}},
                                         // A family value outside the known ones: every prepared value is
                                         // empty; BDAY keeps its date.
                                         Case{"UnknownFamilyWritesEmptyValues",
                                              {PHONE_MODEL_(0x50007)},
                                              {{"N"}, {"BDAY"}, {"NOTE"}},
                                              [](CContactItem& c) {
                                                  // The lines still appear, with their separators,
                                                  // although the values in them are empty. A record
                                                  // with no name or note gets no such lines, so what
                                                  // decides is the value in the record and not the
                                                  // prepared text.
                                                  c.m_strLastName = "Doe";
                                                  c.m_strNote = "x";
                                                  SetBirthday(c, 2008, 2, 29);
                                              },
                                              {QPLine("N", ";;;;"), "BDAY:20080229", QPLine("NOTE", "")}}),
                         CaseName);

// The digits of a birthday at the edges of the years a date holds, in the
// plain form and in the HSP form with dashes.
TEST(ContactWriterBirthday, DigitsAtTheEdgesOfTheYears) {
    // The first and last rows are the limits of an OLE date, 1 January 100 and 31 December 9999.
    // The years 100 and 999 need padding to four digits; without it, 999 would give "9991231",
    // which no longer splits into year, month and day.
    const struct {
        int year, month, day;
        // Both forms are whole lines without a line end; Card puts them into the frame.
        const char* plain;
        const char* dashed;
    } rows[] = {
        {100, 1, 1, "BDAY:01000101", "BDAY:0100-01-01"},
        {999, 12, 31, "BDAY:09991231", "BDAY:0999-12-31"},
        {2008, 2, 29, "BDAY:20080229", "BDAY:2008-02-29"},
        {9999, 12, 31, "BDAY:99991231", "BDAY:9999-12-31"},
    };
    // The record is the same for both writers, so a difference between the two lines comes only
    // from the form each one uses.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plain);
        CContactItem item;
        item.m_dtBirthday = DateTimeValue(OleDate(row.year, row.month, row.day));
        EXPECT_EQ(Write(kFamily4, {{"BDAY"}}, item).text, Card({row.plain}));
        EXPECT_EQ(Write({PHONE_MODEL_HSP}, {{"BDAY"}}, item, Writer::HSP).text, Card({row.dashed}));
    }
}

// A birthday without calendar fields (status not valid, or a value outside
// the dates the platform converts) writes no BDAY line rather than
// "BDAY:-001-1-1"; the rest of the card is still written.
TEST(ContactWriterBirthday, DateWithoutCalendarFieldsWritesNoLine) {
    // The four phones reach BDAY at different points: after the note for family 4, at the start of
    // the card for the early-birthday models, and through a separate writer for HSP. Each path has
    // to leave the date out by itself.
    const struct {
        const char* name;
        Phone phone;
        Writer writer;
    } phones[] = {
        {"Family4", kFamily4, Writer::Model},
        {"BasicEarlyBirthday", {PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels}}, Writer::Model},
        {"General", kGeneral, Writer::Model},
        {"HSP", {PHONE_MODEL_HSP}, Writer::HSP},
    };
    // The first two dates have a usable number but a status that forbids reading it. The third has
    // no status given, but its number lies below -657434, the day number of 1 January 100, where
    // OLE dates begin.
    const DateTimeValue dates[] = {DateTimeValue(OleDate(2000, 1, 1), DateTimeValue::invalid),
                                   DateTimeValue(OleDate(2000, 1, 1), DateTimeValue::null), DateTimeValue(-700000.0)};
    for (const auto& p : phones) {
        for (const DateTimeValue& date : dates) {
            SCOPED_TRACE(p.name);
            CContactItem item;
            item.m_dtBirthday = date;
            // The note proves that the writer goes on past the missing birthday instead of
            // stopping or failing.
            item.m_strNote = "x";
            // BDAY is declared, so a missing line cannot be put down to the capability check.
            const Result r = Write(p.phone, {{"BDAY"}, {"NOTE"}}, item, p.writer);
            EXPECT_EQ(r.rc, 0);
            // The same text is expected for each phone and date, since the note line has the same
            // form in these four layouts.
            EXPECT_EQ(r.text, Card({"NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x"}));
        }
    }
}
