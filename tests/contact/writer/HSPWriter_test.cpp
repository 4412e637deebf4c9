// ContactToVCard_HSP: one fixed property set, every line but the primary
// phone only when declared, the birthday in the dashed form.
#include <gtest/gtest.h>

#include "WriterTestSupport.h"

using namespace writertest;

namespace {

const Phone kHSP{PHONE_MODEL_HSP};
// Ends with the colon, so whatever follows it is the property value.
const char* const kQP = ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";

std::string QPLine(const char* nameAndParams, const std::string& value) {
    return std::string(nameAndParams) + kQP + value;
}

// No entry gives a size, so the writer's own limits apply, and TEL lists no ENCODING or CHARSET,
// so the phone lines are expected bare. FN, NICKNAME, SOUND and X-KORVEL-MESSENGER are declared
// although no line is expected for them, which shows that declaring a property does not add it to
// the fixed set.
Cap HSPCap() {
    return {
        {"N"},
        {"TEL", {{"FAX"}, {"WORK"}, {"HOME"}, {"CELL"}}},
        {"EMAIL", {{"HOME"}, {"WORK"}}},
        {"URL", {{"WORK"}, {"HOME"}}},
        {"ORG"},
        {"TITLE"},
        {"ADR", {{"WORK"}, {"HOME"}}},
        {"BDAY"},
        {"NOTE"},
        {"FN"},
        {"NICKNAME"},
        {"SOUND"},
        {"X-KORVEL-MESSENGER"},
    };
}

// Every field set; the writer leaves out what it has no line for.
void FullRecord(CContactItem& c) {
    // Phone values are distinct digits, so each expected TEL line can be traced to one field.
    c.m_strLastName = "Doe";
    c.m_strFirstName = "Jane";
    c.m_strFullName = "Jane Doe";
    c.m_strLastNameYomi = "Do";
    c.m_strBusinessFax = "4";
    c.m_strBusinessPhone = "3";
    c.m_strHomePhone = "2";
    // The dash is dropped on output: the expected line holds 0101.
    c.m_strMobilePhone = "010-1";
    c.m_strBusinessMobile = "10";
    c.m_strPrimaryPhone = "5";
    // This pager number and the three after it have no line in the expected text, though HOME,
    // CELL and FAX are declared.
    c.m_strPager = "6";
    c.m_strHomeFax = "7";
    c.m_strHomeMobile = "8";
    c.m_strOtherFax = "9";
    // The first address goes out as HOME and the second as WORK; the third and fourth are left
    // out.
    c.m_strEmail1 = "h@x.y";
    c.m_strEmail2 = "w@x.y";
    c.m_strEmail3 = "three";
    c.m_strEmail4 = "four";
    // The angle brackets are stripped and the colon encoded, while the slashes stay: "http=3A//w".
    c.m_strBusinessUrl = "<http://w>";
    c.m_strHomeUrl = "http://h";
    c.m_strCompany = "Acme";
    // Set to show that ORG carries the company alone.
    c.m_strDepartment = "Sales";
    c.m_strJobTitle = "Boss";
    c.m_strNickname = "JD";
    // One part is enough to make the address line. The other parts stay as empty places between
    // the semicolons, giving ";;;Biz;;;".
    c.m_strBusinessCity = "Biz";
    // Thirty characters against a limit of 20 for the country, so the expected line holds 20.
    c.m_strHomeCountry = Repeat('n', 30).c_str();
    c.m_dtBirthday = DateTimeValue(OleDate(1999, 12, 31));
    c.m_strNote = "Hi";
    c.m_strMessenger = "im";
    c.m_strHobby = "Chess";
    c.m_nSensitivity = 2;
}

// Each part gets its own letter and 150 characters, well above its limit, so the DefaultLimits
// line shows both the order of the parts and where each is cut: 50 for the first four, 20 for
// postal code and country.
void SetBusinessAddress(CContactItem& c) {
    c.m_strBusinessExtended = Repeat('e', 150).c_str();
    c.m_strBusinessStreet = Repeat('s', 150).c_str();
    c.m_strBusinessCity = Repeat('c', 150).c_str();
    c.m_strBusinessRegion = Repeat('r', 150).c_str();
    c.m_strBusinessPostalCode = Repeat('p', 150).c_str();
    c.m_strBusinessCountry = Repeat('n', 150).c_str();
}

// Fixes the phone and the writer, so the rows below vary only in capability, record and expected
// lines.
Case HSPCase(const char* name, Cap cap, std::function<void(CContactItem&)> fill, std::vector<std::string> lines) {
    return Case{name, kHSP, std::move(cap), std::move(fill), std::move(lines), Writer::HSP};
}

}  // namespace

class HSPWriter : public testing::TestWithParam<Case> {};

TEST_P(HSPWriter, WritesExactLines) { ExpectCase(GetParam()); }

// An empty list of lines, as in TitleNeedsCompany, means that no property is written: a job title
// without a company gives nothing, even with TITLE declared.
INSTANTIATE_TEST_SUITE_P(
    ContactWriter, HSPWriter,
    testing::Values(
        HSPCase("EveryLineInOrder", HSPCap(), FullRecord,
                {QPLine("N", "Doe;Jane;;;"), "TEL;FAX:4", "TEL;WORK;VOICE:3", "TEL;HOME;VOICE:2", "TEL;HOME;CELL:0101",
                 "TEL;WORK;CELL:10", "TEL;PREF:5", QPLine("EMAIL;HOME;INTERNET", "h=40x=2Ey"),
                 QPLine("EMAIL;WORK;INTERNET", "w=40x=2Ey"), QPLine("URL;WORK", "http=3A//w"),
                 QPLine("URL;HOME", "http=3A//h"), QPLine("ORG", "Acme"), QPLine("TITLE", "Boss"),
                 QPLine("ADR;WORK", ";;;Biz;;;"), QPLine("ADR;HOME", ";;;;;;" + Repeat('n', 20)), "BDAY:1999-12-31",
                 QPLine("NOTE", "Hi")}),
        // Nothing declared: only the primary phone, which is never asked.
        HSPCase("NothingDeclared", {{"X-NONE"}}, FullRecord, {"TEL;PREF:5"}),
        HSPCase("TitleNeedsCompany", HSPCap(), [](CContactItem& c) { c.m_strJobTitle = "Boss"; }, {}),
        // The primary phone takes the encoding the last check left.
        HSPCase("PrimaryMarkedAsLastCheckLeftIt", {{"TEL", {{"CELL"}, {"ENCODING", {"QUOTED-PRINTABLE"}}}}},
                [](CContactItem& c) {
                    c.m_strMobilePhone = "1";
                    // The bracketed zero goes together with its brackets and the spaces. Dropping
                    // the punctuation alone would give +44020, not the expected +4420.
                    c.m_strPrimaryPhone = "+44 (0) 20";
                },
                {"TEL;HOME;CELL;ENCODING=QUOTED-PRINTABLE:1", "TEL;PREF;ENCODING=QUOTED-PRINTABLE:+4420"}),
        HSPCase("PrimaryAfterRefusedCheck", {{"TEL", {{"ENCODING", {"QUOTED-PRINTABLE"}}, {"CHARSET=UTF-8"}}}},
                [](CContactItem& c) {
                    // HOME is not declared, so this number gets no line, yet the refused check
                    // still leaves its charset and encoding for the primary phone to pick up.
                    c.m_strHomePhone = "2";
                    c.m_strPrimaryPhone = "5";
                },
                {"TEL;PREF;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:5"}),
        HSPCase("DeclaredSizes",
                {{"N", {}, 3},
                 {"TEL", {{"FAX", {}, 2}, {"CELL"}}},
                 {"EMAIL", {{"HOME", {}, 4}}},
                 {"URL", {{"WORK", {}, 6}}},
                 {"ORG", {}, 2},
                 {"NOTE", {}, 1}},
                [](CContactItem& c) {
                    // The declared size of 3 applies to each name part by itself, not to the whole
                    // value: "Doe" and "Jan".
                    c.m_strLastName = "Doeling";
                    c.m_strFirstName = "Jane";
                    c.m_strBusinessFax = "1234";
                    // CELL is declared without a size, so the default of 40 cuts these 45 digits,
                    // while FAX beside it is cut to its declared 2.
                    c.m_strMobilePhone = Repeat('1', 45).c_str();
                    c.m_strEmail1 = "abcdefgh";
                    // The brackets come off before the cut to 6, which leaves "abcdef"; cutting
                    // first would leave "<abcde".
                    c.m_strBusinessUrl = "<abcdefgh>";
                    c.m_strCompany = "Acme";
                    c.m_strNote = "Hi";
                },
                {QPLine("N", "Doe;Jan;;;"), "TEL;FAX:12", "TEL;HOME;CELL:" + Repeat('1', 40),
                 QPLine("EMAIL;HOME;INTERNET", "abcd"), QPLine("URL;WORK", "abcdef"), QPLine("ORG", "Ac"),
                 QPLine("NOTE", "H")}),
        HSPCase("DefaultLimits", HSPCap(),
                [](CContactItem& c) {
                    // Each value is longer than its default limit and made of plain letters that
                    // need no encoding, so the expected lengths are the limits themselves.
                    c.m_strLastName = Repeat('l', 60).c_str();
                    c.m_strEmail2 = Repeat('w', 60).c_str();
                    c.m_strHomeUrl = Repeat('u', 120).c_str();
                    c.m_strCompany = Repeat('c', 60).c_str();
                    // Needs the company set above, or the title line would be missing.
                    c.m_strJobTitle = Repeat('t', 60).c_str();
                    c.m_strNote = Repeat('n', 120).c_str();
                    SetBusinessAddress(c);
                },
                {QPLine("N", Repeat('l', 50) + ";;;;"), QPLine("EMAIL;WORK;INTERNET", Repeat('w', 50)),
                 QPLine("URL;HOME", Repeat('u', 100)), QPLine("ORG", Repeat('c', 50)), QPLine("TITLE", Repeat('t', 50)),
                 QPLine("ADR;WORK", ";" + Repeat('e', 50) + ";" + Repeat('s', 50) + ";" + Repeat('c', 50) + ";" +
                                        Repeat('r', 50) + ";" + Repeat('p', 20) + ";" + Repeat('n', 20)),
                 QPLine("NOTE", Repeat('n', 100))}),
        HSPCase("BirthdayDeclaredMarking", {{"BDAY", {{"CHARSET=UTF-8"}}}},
                [](CContactItem& c) { c.m_dtBirthday = DateTimeValue(OleDate(2008, 2, 29)); },
                {"BDAY;CHARSET=UTF-8:2008-02-29"}),
        HSPCase("BirthdayUndeclared", {{"NOTE"}},
                [](CContactItem& c) {
                    c.m_dtBirthday = DateTimeValue(OleDate(2008, 2, 29));
                    // The note shows that the writer carries on past the birthday it leaves out.
                    c.m_strNote = "x";
                },
                {QPLine("NOTE", "x")})),
    CaseName);
