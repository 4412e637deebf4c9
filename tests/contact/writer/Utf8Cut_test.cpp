// Every length a contact writer cuts a value to counts UTF-16 units, and a
// character that does not fit whole is dropped whole: the text written never
// ends in part of a UTF-8 sequence or half of a surrogate pair. Each row is
// one cut site; each site is tried with a character outside the Basic
// Multilingual Plane across the limit and exactly at it, and with two- and
// three-byte characters at the limit.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

// Joins a property name and its parameters to an encoded value, so it starts with a semicolon and
// ends with the colon. Rows append any component separators after it.
const std::string kQP = ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
// Four UTF-8 bytes but two units against a limit, which makes it the character that can straddle
// one.
const char* const kEmoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units

// One row of the table. Rows are filled by position, so moving or inserting a field shifts the
// meaning of every row that reaches it. Rows may stop after the last field without a default; a
// row that needs a late field has to spell out all those before it.
struct CutSite {
    // Also becomes the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Phone phone;
    Cap cap;
    // A pointer to member, so the same test body can fill whichever contact field the row is
    // about.
    CString CContactItem::*field;
    // Counts UTF-16 units of the tested value alone, without fieldPrefix or fieldSuffix. It must
    // be at least 2, because one variant repeats a letter limit - 2 times; the smallest in the
    // table is 5.
    int limit;
    // Compared literally, so it includes the separators of empty components and any text already
    // in its encoded form, such as "x=40". In the address rows, the semicolons here and in the
    // next field add up to six; in the name rows, to four.
    std::string before;  // the line up to the cut value
    std::string after;   // the line after it
    // False where the value is expected as raw UTF-8 bytes, as in UnencodedUrl100 and
    // SingleStringPostalCode20.
    bool encoded = true;
    // Runs before the tested field is assigned, so it cannot overwrite the value under test.
    // HSPTitle50 uses it to set a company, which adds no line to the expected card.
    std::function<void(CContactItem&)> fill = nullptr;  // other fields the line needs
    // The split mailbox rows put "x@" here, so the value under test is the domain and the limit
    // starts counting after the @ sign.
    std::string fieldPrefix = "";                       // uncut text in front of the value
    // SplitLocalPart49 puts "@d" here. The domain must survive although the part before it was
    // cut, which shows that the two halves are limited separately.
    std::string fieldSuffix = "";
    // The whole card is compared, so lines that a model adds by itself must be listed. Both
    // TypedUrlModels rows need X-CLASS:PUBLIC.
    std::vector<std::string> trailing = {};  // lines written after this one
    // Selects the writer under test. The HSP rows name theirs, and fill in the defaults before it
    // only to reach this position.
    Writer writer = Writer::Model;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name when a test fails,
// instead of dumping the bytes of the struct.
void PrintTo(const CutSite& c, std::ostream* os) { *os << c.name; }

// Gives the expected quoted-printable form for the test texts only. ASCII passes through
// unchanged, including = and @, which is why the rows write =40 themselves. No soft line breaks
// are added, so even a 512-unit value is expected on one line.
std::string Encoded(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be read as unsigned: where plain char is signed, 0xC3 would be negative, fail
    // the comparison below and pass through unencoded.
    for (unsigned char ch : text) {
        if (ch >= 0x80) {
            out += '=';
            // The high half of the byte comes first, then the low half: 0xC3 gives 12 and 3, so
            // "=C3".
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += char(ch);
        }
    }
    return out;
}

// Both functions take the row's limit: text builds the value put in the field, and kept gives the
// part that must survive. Lambdas without captures convert to these plain function pointers, so
// the table needs no other state.
struct Variant {
    const char* name;
    std::string (*text)(int limit);
    std::string (*kept)(int limit);
};

// With a limit of 5, the first text is four letters and the emoji, six units, so only "aaaa" stays
// and the b is not pulled up into the free unit. The second is three letters and the emoji,
// exactly five, and keeps both. The last two keep four letters and one more character: five units
// but six or seven bytes, so a limit counted in bytes would give a different result.
const Variant kVariants[] = {
    {"non-BMP across the limit", [](int l) { return Repeat('a', l - 1) + kEmoji + "b"; },
     [](int l) { return Repeat('a', l - 1); }},
    {"non-BMP ending at the limit", [](int l) { return Repeat('a', l - 2) + kEmoji + "b"; },
     [](int l) { return Repeat('a', l - 2) + kEmoji; }},
    {"two-byte at the limit", [](int l) { return Repeat('a', l - 1) + "\xC3\xA9" + "b"; },
     [](int l) { return Repeat('a', l - 1) + "\xC3\xA9"; }},
    {"three-byte at the limit", [](int l) { return Repeat('a', l - 1) + "\xE2\x82\xAC\xE2\x82\xAC"; },
     [](int l) { return Repeat('a', l - 1) + "\xE2\x82\xAC"; }},
};

}  // namespace

class Utf8Cut : public testing::TestWithParam<CutSite> {};

// Writes one contact per variant and compares the complete card, so an unexpected extra line fails
// as surely as a wrong cut.
TEST_P(Utf8Cut, DropsACharacterThatDoesNotFitWhole) {
    const CutSite& site = GetParam();
    for (const Variant& v : kVariants) {
        // All the variants run inside one test whose name shows only the row, so the trace is what
        // tells which variant failed.
        SCOPED_TRACE(v.name);
        // A new contact for each variant, so nothing from the previous text can reach the next
        // card.
        CContactItem item;
        if (site.fill) site.fill(item);
        item.*site.field = (site.fieldPrefix + v.text(site.limit) + site.fieldSuffix).c_str();
        const Result r = Write(site.phone, site.cap, item, site.writer);
        // A failed write ends the test for this row, since its text would mean nothing; a mismatch
        // in the comparison below still lets the remaining variants run.
        ASSERT_EQ(r.rc, 0);
        const std::string kept = v.kept(site.limit);
        // The expected value is cut first and encoded afterwards, because the limit applies to the
        // characters in the field. An é at the limit counts as one unit although it is written as
        // six characters, =C3=A9.
        std::vector<std::string> lines = {site.before + (site.encoded ? Encoded(kept) : kept) + site.after};
        lines.insert(lines.end(), site.trailing.begin(), site.trailing.end());
        EXPECT_EQ(r.text, Card(lines));
    }
}

namespace {

const Phone kFamily4{PHONE_FAMILY_4};
// The same family as above with the extended card group added; the rows for Title50, Family4Url40
// and the Family4 address fields use it.
const Phone kExtended{PHONE_FAMILY_4, {ModelGroup::ExtendedCardModels}};
const Phone kBasic{PHONE_FAMILY_0};
// Used by the BasicCity60 row, which expects a home address with separate components from this
// family.
const Phone kBasicEarly{PHONE_FAMILY_0, {ModelGroup::EarlyBirthdayModels, ModelGroup::StandardLayoutHomeAddressModels}};
const Phone kGeneral{PHONE_FAMILY_2};
const Phone kHSP{PHONE_MODEL_HSP};
// Declares both kinds of address, so it serves the home rows as well as PostalCode5, which tests
// the business address.
const Cap kAdr = {{"ADR", {{"HOME"}, {"WORK"}}}};
// Only HOME is declared here, yet the HSP writer is expected to label the address HOME;INTERNET.
const Cap kHSPEmail = {{"EMAIL", {{"HOME"}}}};
// Shared by the three split mailbox rows, whose first email address is then expected under the
// WORK label.
const Cap kSplit = {{"EMAIL", {{"WORK"}}}};

using C = CContactItem;

}  // namespace

// The same field appears under several phones because the limit depends on the family, the model
// group and, in DeclaredName8 and DepartmentDeclared6, on the length given in the capability.
// Notes, for example, are cut at 50, 100, 256 or 512 units. A new cut site needs only a new row:
// with limit 20, it is automatically tried with an emoji starting at unit 20 and one ending there.
INSTANTIATE_TEST_SUITE_P(
    ContactWriter, Utf8Cut,
    testing::Values(
        CutSite{"Family4Name20", kFamily4, {}, &C::m_strLastName, 20, "N" + kQP, ";;;;"},
        CutSite{"BasicName40", kBasic, {}, &C::m_strFirstName, 40, "N" + kQP + ";", ";;;"},
        CutSite{"GeneralName50", kGeneral, {{"N"}}, &C::m_strLastName, 50, "N" + kQP, ";;;;"},
        CutSite{"ShortName20",
                {PHONE_FAMILY_3, {ModelGroup::ShortNameModels}},
                {{"N"}},
                &C::m_strLastName,
                20,
                "N" + kQP,
                ";;;;"},
        CutSite{"DeclaredName8", kGeneral, {{"N", {}, 8}}, &C::m_strFirstName, 8, "N" + kQP + ";", ";;;"},
        CutSite{"Sound50",
                {PHONE_FAMILY_2, {ModelGroup::PhoneticNameModels}},
                {},
                &C::m_strLastNameYomi,
                50,
                "SOUND;X-IRMC-N" + kQP,
                ";;;;"},
        CutSite{"FullName50", kGeneral, {{"FN"}}, &C::m_strFullName, 50, "FN" + kQP, ""},
        CutSite{"Company20", kGeneral, {{"ORG"}}, &C::m_strCompany, 20, "ORG" + kQP, ""},
        CutSite{"InternetSlotCompany32",
                {PHONE_FAMILY_2, {ModelGroup::InternetSlotEmailModels}},
                {{"ORG"}},
                &C::m_strCompany,
                32,
                "ORG" + kQP,
                ""},
        CutSite{"DepartmentDeclared6",
                {PHONE_FAMILY_2, {ModelGroup::DepartmentWritingModels}},
                {{"ORG", {}, 6}},
                &C::m_strDepartment,
                6,
                "ORG" + kQP + ";",
                ";;"},
        CutSite{"Title20", kGeneral, {{"TITLE"}}, &C::m_strJobTitle, 20, "TITLE" + kQP, ""},
        CutSite{"Title50", kExtended, {{"TITLE"}}, &C::m_strJobTitle, 50, "TITLE" + kQP, ""},
        CutSite{"Nickname50", kGeneral, {{"NICKNAME"}}, &C::m_strNickname, 50, "NICKNAME" + kQP, ""},
        CutSite{"Family4Note50", kFamily4, {}, &C::m_strNote, 50, "NOTE" + kQP, ""},
        CutSite{"BasicNote50", kBasic, {}, &C::m_strNote, 50, "NOTE" + kQP, ""},
        CutSite{"GeneralNote100", kGeneral, {{"NOTE"}}, &C::m_strNote, 100, "NOTE" + kQP, ""},
        CutSite{"InternetSlotNote256",
                {PHONE_FAMILY_2, {ModelGroup::InternetSlotEmailModels}},
                {{"NOTE"}},
                &C::m_strNote,
                256,
                "NOTE" + kQP,
                ""},
        CutSite{"CellSlotNote512",
                {PHONE_FAMILY_2, {ModelGroup::CellSlotEmailModels}},
                {{"NOTE"}},
                &C::m_strNote,
                512,
                "NOTE" + kQP,
                ""},
        CutSite{"Hobby100",
                {PHONE_FAMILY_2, {ModelGroup::TypedUrlModels}},
                {},
                &C::m_strHobby,
                100,
                "X-HOBBY" + kQP,
                "",
                true,
                nullptr,
                "",
                "",
                {"X-CLASS:PUBLIC"}},
        CutSite{"Family4Email50", kFamily4, {}, &C::m_strEmail1, 50, "EMAIL;PREF;INTERNET" + kQP, ""},
        CutSite{"BasicEmail40", kBasic, {}, &C::m_strEmail2, 40, "EMAIL" + kQP, ""},
        CutSite{"GeneralEmail100", kGeneral, {{"EMAIL", {{"HOME"}}}}, &C::m_strEmail2, 100, "EMAIL;HOME" + kQP, ""},
        CutSite{"SplitLocalPart49",
                {PHONE_FAMILY_2, {ModelGroup::SplitMailboxModels}},
                kSplit,
                &C::m_strEmail1,
                49,
                "EMAIL;WORK" + kQP,
                "=40d",
                true,
                nullptr,
                "",
                "@d"},
        CutSite{"SplitDomain50",
                {PHONE_FAMILY_2, {ModelGroup::SplitMailboxModels}},
                kSplit,
                &C::m_strEmail1,
                50,
                "EMAIL;WORK" + kQP + "x=40",
                "",
                true,
                nullptr,
                "x@"},
        CutSite{"NarrowSplitDomain49",
                {PHONE_FAMILY_2, {ModelGroup::NarrowSplitMailboxModels}},
                kSplit,
                &C::m_strEmail1,
                49,
                "EMAIL;WORK" + kQP + "x=40",
                "",
                true,
                nullptr,
                "x@"},
        CutSite{"Family4Url40", kExtended, {{"URL", {{"HOME"}}}}, &C::m_strHomeUrl, 40, "URL;HOME" + kQP, ""},
        CutSite{"BasicUrl40", kBasic, {{"URL", {{"WORK"}}}}, &C::m_strBusinessUrl, 40, "URL;WORK" + kQP, ""},
        CutSite{"GeneralUrl100", kGeneral, {{"URL", {{"HOME"}}}}, &C::m_strHomeUrl, 100, "URL;HOME" + kQP, ""},
        CutSite{"TypedUrl512",
                {PHONE_FAMILY_2, {ModelGroup::TypedUrlModels}},
                {{"URL", {{"WORK"}}}},
                &C::m_strBusinessUrl,
                512,
                "URL;WORK" + kQP,
                "",
                true,
                nullptr,
                "",
                "",
                {"X-CLASS:PUBLIC"}},
        CutSite{"UnencodedUrl100",
                {PHONE_FAMILY_2, {ModelGroup::HomeSlotEmailModels}},
                {{"URL", {{"WORK"}}}},
                &C::m_strBusinessUrl,
                100,
                "URL;WORK;CHARSET=UTF-8:",
                "",
                false},
        CutSite{"Messenger100",
                {PHONE_FAMILY_0, {ModelGroup::MessengerModels}},
                {{"X-KORVEL-MESSENGER"}},
                &C::m_strMessenger,
                100,
                "X-KORVEL-MESSENGER" + kQP,
                ""},
        CutSite{"Family4Street120", kExtended, kAdr, &C::m_strHomeStreet, 120, "ADR;HOME" + kQP + ";;", ";;;;"},
        CutSite{"Family4PostalCode18", kExtended, kAdr, &C::m_strHomePostalCode, 18, "ADR;HOME" + kQP + ";;;;;", ";"},
        CutSite{"BasicCity60", kBasicEarly, kAdr, &C::m_strHomeCity, 60, "ADR;HOME" + kQP + ";;;", ";;;"},
        CutSite{"GeneralStreet15", kGeneral, kAdr, &C::m_strHomeStreet, 15, "ADR;HOME" + kQP + ";;", ";;;;"},
        CutSite{"PostalCode5",
                {PHONE_FAMILY_2, {ModelGroup::AddressLimitClass1Models}},
                kAdr,
                &C::m_strBusinessPostalCode,
                5,
                "ADR;WORK" + kQP + ";;;;;",
                ";"},
        CutSite{"SingleStringJoined50",
                {PHONE_FAMILY_2, {ModelGroup::SlotEmailModels}},
                kAdr,
                &C::m_strHomeStreet,
                50,
                "ADR;HOME" + kQP + ";",
                ";;;;;"},
        CutSite{"SingleStringPostalCode20",
                {PHONE_FAMILY_2, {ModelGroup::SlotEmailModels}},
                kAdr,
                &C::m_strHomePostalCode,
                20,
                "ADR;HOME" + kQP + ";;;;;",
                ";",
                false},
        CutSite{"HSPName50",
                kHSP,
                {{"N"}},
                &C::m_strLastName,
                50,
                "N" + kQP,
                ";;;;",
                true,
                nullptr,
                "",
                "",
                {},
                Writer::HSP},
        CutSite{"HSPEmail50",
                kHSP,
                kHSPEmail,
                &C::m_strEmail1,
                50,
                "EMAIL;HOME;INTERNET" + kQP,
                "",
                true,
                nullptr,
                "",
                "",
                {},
                Writer::HSP},
        CutSite{"HSPTitle50",
                kHSP,
                {{"TITLE"}},
                &C::m_strJobTitle,
                50,
                "TITLE" + kQP,
                "",
                true,
                [](C& c) { c.m_strCompany = "Acme"; },
                "",
                "",
                {},
                Writer::HSP},
        CutSite{"HSPNote100",
                kHSP,
                {{"NOTE"}},
                &C::m_strNote,
                100,
                "NOTE" + kQP,
                "",
                true,
                nullptr,
                "",
                "",
                {},
                Writer::HSP},
        CutSite{"HSPCountry20",
                kHSP,
                kAdr,
                &C::m_strHomeCountry,
                20,
                "ADR;HOME" + kQP + ";;;;;;",
                "",
                true,
                nullptr,
                "",
                "",
                {},
                Writer::HSP}),
    [](const testing::TestParamInfo<CutSite>& info) { return std::string(info.param.name); });
