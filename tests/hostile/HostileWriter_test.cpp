// Hostile record values through LoadDataFromOutlook: a value holding CR,
// LF, a zero byte or whole BEGIN / END lines must never come out as a line
// or an item of its own, and ";" and ":" are escaped as each family writes
// them. Each row names the property line the value must give, exactly; the
// text must then hold only its own frame lines and read back as one item.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostile/HostileHarness.h"

using namespace hostile;

namespace {

// The lines of a written text; false when a line does not end with CR LF
// or a bare CR or LF stands inside one.
bool SplitCrlf(const std::string& text, std::vector<std::string>& lines) {
    // Start of the current line. An empty text gives true and no lines.
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        // The rest has no line end. The lines found so far stay in the vector, so the caller must
        // look at the result first.
        if (end == std::string::npos) return false;
        const std::string line = text.substr(from, end - from);
        // The search stopped at the first CR LF, so what can be left in the line is a lone CR or
        // LF: "a", CR, "b", CR LF fails here.
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        lines.push_back(line);
        from = end + 2;
    }
    return true;
}

// Every BEGIN and END line of the text, in order.
std::vector<std::string> FrameLines(const std::vector<std::string>& lines) {
    std::vector<std::string> frames;
    // Searching backwards from position 0 can match only at the start of the line. A property line
    // with BEGIN:VCARD somewhere in its value, as in the row f0_note_card_lines, is therefore no
    // frame.
    for (const std::string& line : lines)
        if (line.rfind("BEGIN:", 0) == 0 || line.rfind("END:", 0) == 0) frames.push_back(line);
    return frames;
}

// The record member that takes the hostile value. A new one needs its assignment in
// WriteRowRecord, and a case in KindOf unless it belongs to a contact, or the value would never
// reach the writer.
enum class Member { Name, Note, Company, MobilePhone, BusinessUrl, Subject, Body, Location, TaskSubject };

// One case of the write test. The last three members have defaults, so a row may end after its
// line; a row that names predicates must also fill in those before them.
struct WriteRow {
    const char* name;
    PHONE_MODEL_ family;
    Member member;
    // A std::string and not a pointer, because a value may hold a zero byte.
    std::string value;
    std::string line;  // the property line written for the value
    // Handed on to HostilePhone. In the rows that set it, events and tasks are expected without
    // CHARSET=UTF-8, while cards keep it.
    bool plainCapability = false;
    // Groups and predicates to which the test adds the model name "Plain" before writing.
    std::vector<ModelGroup> groups = {};
    std::vector<ModelPredicate> predicates = {};
};

void PrintTo(const WriteRow& row, std::ostream* os) { *os << row.name; }

// Ties the member to the item type for three uses that must agree: the record written, the frame
// expected and the kind read back.
ItemKind KindOf(Member m) {
    switch (m) {
    case Member::Subject:
    case Member::Body:
    case Member::Location:
        return ItemKind::Event;
    case Member::TaskSubject:
        return ItemKind::Task;
    default:
        return ItemKind::Contact;
    }
}

// Writes one record as a list of one. CPtrArray holds untyped pointers, so the compiler does not
// check that R is the record class that belongs to type; the caller must pair them.
template <class R>
std::optional<std::string> WriteRecord(CSMLParseManager& manager, SYNC_ITEM_TYPE type, R& record) {
    CPtrArray records;
    // The array gets the address alone, so the record must outlive the call below.
    records.Add(&record);
    CString out;
    // Any result but 1, the count of records handed in, is given back as no text.
    if (manager.LoadDataFromOutlook(type, records, out) != 1) return std::nullopt;
    return out.str();
}

// The record holds the value in its member, byte for byte (zero bytes
// included), next to a given name or a start and end.
std::optional<std::string> WriteRowRecord(CSMLParseManager& manager, const WriteRow& row) {
    // Built with its length, since a CString made from the pointer alone would end at the first
    // zero byte and the zero byte rows would test just "a".
    const CString value(row.value.data(), int(row.value.size()));
    switch (KindOf(row.member)) {
    case ItemKind::Contact: {
        CContactItem r;
        // The given name follows the family name in the N line, so the ";Ann;;;" in the expected
        // lines shows that a ";" in the value did not shift the parts.
        r.m_strFirstName = "Ann";
        if (row.member == Member::Name) r.m_strLastName = value;
        if (row.member == Member::Note) r.m_strNote = value;
        if (row.member == Member::Company) r.m_strCompany = value;
        if (row.member == Member::MobilePhone) r.m_strMobilePhone = value;
        if (row.member == Member::BusinessUrl) r.m_strBusinessUrl = value;
        return WriteRecord(manager, SYNC_ITEM_CONTACT, r);
    }
    case ItemKind::Event: {
        CCalendarItem r;
        r.m_dtStart.SetDateTime(2008, 7, 1, 12, 0, 0);
        r.m_dtEnd.SetDateTime(2008, 7, 1, 13, 0, 0);
        r.m_strCategories = "MEETING";
        if (row.member == Member::Subject) r.m_strSubject = value;
        if (row.member == Member::Body) r.m_strBody = value;
        if (row.member == Member::Location) r.m_strLocation = value;
        return WriteRecord(manager, SYNC_ITEM_CALENDAR, r);
    }
    // Tasks have a single member under test, so the value goes to the subject without a check.
    default: {
        CTaskItem r;
        r.m_dtDue.SetDateTime(2008, 7, 5, 0, 0, 0);
        r.m_strSubject = value;
        return WriteRecord(manager, SYNC_ITEM_TASK, r);
    }
    }
}

// The full list in order. An extra frame, a missing one or a changed order makes the comparison
// fail.
std::vector<std::string> ExpectedFrames(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact:
        return {"BEGIN:VCARD", "END:VCARD"};
    case ItemKind::Event:
        return {"BEGIN:VCALENDAR", "BEGIN:VEVENT", "END:VEVENT", "END:VCALENDAR"};
    default:
        return {"BEGIN:VCALENDAR", "BEGIN:VTODO", "END:VTODO", "END:VCALENDAR"};
    }
}

class HostileWrite : public ::testing::TestWithParam<WriteRow> {};

TEST_P(HostileWrite, StaysOneLineOfOneItem) {
    const WriteRow& row = GetParam();
    HostilePhone phone(row.family, {}, row.plainCapability);
    // A new configuration for each row, empty when the row names no groups or predicates, so that
    // the settings of an earlier row do not carry over.
    auto configuration = std::make_shared<ModelConfiguration>();
    // The enumerators serve as indexes into the configuration's arrays.
    for (ModelGroup g : row.groups) configuration->groups[size_t(g)].insert("Plain");
    for (ModelPredicate p : row.predicates) configuration->predicates[size_t(p)].insert("Plain");
    SetModelConfiguration(configuration);

    const std::optional<std::string> text = WriteRowRecord(phone.Manager(), row);
    // Must stop the test, as the text is dereferenced from here on.
    ASSERT_TRUE(text.has_value());
    if (std::getenv("HOSTILE_PRINT")) std::cout << "ROW " << row.name << "\n" << *text << "\n";
    std::vector<std::string> lines;
    // Checked before the frames, because the lines mean something only when each CR LF is a real
    // line end and none stands alone.
    ASSERT_TRUE(SplitCrlf(*text, lines)) << *text;
    EXPECT_EQ(FrameLines(lines), ExpectedFrames(KindOf(row.member))) << *text;
    bool found = false;
    // The whole line must match, name and parameters included, but it may stand anywhere in the
    // item.
    for (const std::string& line : lines) found = found || line == row.line;
    EXPECT_TRUE(found) << "no line\n" << row.line << "\nin\n" << *text;
    // Checks that the text is converted again, not that the value comes back unchanged; some rows
    // expect a shortened value.
    EXPECT_TRUE(Read(phone.Manager(), KindOf(row.member), *text).has_value()) << *text;
}

std::string RowName(const ::testing::TestParamInfo<WriteRow>& info) { return info.param.name; }

// A complete card in the middle of a value. The "x" and "y" around it show whether text before and
// after the inner lines survives.
const std::string kCardLines = "x\r\nBEGIN:VCARD\r\nN:Evil\r\nEND:VCARD\r\ny";
// Closes the event and opens a second one, which would add two frame lines if a line end came
// through.
const std::string kEventLines = "x\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Evil\r\ny";
// A lone CR, a lone LF and the pair, written as =0D, =0A and =0D=0A in the quoted-printable rows.
const std::string kBreaks = "a\rb\nc\r\nd";
// The length is given because the literal would otherwise end at its zero byte.
const std::string kZero = std::string("a\0b", 3);
// The four characters that the families treat differently; the _marks rows show how.
const std::string kMarks = "a;b:c,d\\e";

constexpr PHONE_MODEL_ F0 = PHONE_FAMILY_0;
constexpr PHONE_MODEL_ F1 = PHONE_FAMILY_1;
constexpr PHONE_MODEL_ F2 = PHONE_FAMILY_2;
constexpr PHONE_MODEL_ F3 = PHONE_FAMILY_3;
constexpr PHONE_MODEL_ F4 = PHONE_FAMILY_4;
constexpr PHONE_MODEL_ F5 = PHONE_FAMILY_5;
constexpr PHONE_MODEL_ HSP = PHONE_MODEL_HSP;

// For kMarks, families 0 and 1 put a backslash before ";" alone, family 4 before all four marks,
// and 2, 5 and HSP write =3B, =3A, =2C and =5C. ExtendedCardModels turns the escaping off for a
// family 4 name; IsTarn3OfQuillBased gives a family 0 summary the hexadecimal form. Telephone
// numbers lose everything but "+4930", and the URL row loses just its line ends, leaving
// BEGIN:VCARD harmlessly inside the line. Summaries holding kEventLines end after the END:VEVENT
// break in f4_summary_event_lines and f2_plain_summary_event_lines.
const WriteRow kRows[] = {
    {"f0_note_card_lines", F0, Member::Note, kCardLines,
     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN:VCARD=0D=0AN:Evil=0D=0AEND:VCARD=0D=0Ay"},
    {"f2_note_card_lines", F2, Member::Note, kCardLines,
     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN=3AVCARD=0D=0AN=3AEvil=0D=0AEND=3AVCARD=0D=0Ay"},
    {"f4_note_card_lines", F4, Member::Note, kCardLines,
     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN\\:VCARD=0D=0AN\\:Evil=0D=0AEND\\:VCARD=0D=0Ay"},
    {"hsp_note_card_lines", HSP, Member::Note, kCardLines,
     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN=3AVCARD=0D=0AN=3AEvil=0D=0AEND=3AVCARD=0D=0Ay"},
    {"f2_name_card_lines", F2, Member::Name, kCardLines,
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN=3AVCARD=0D=0AN=3AEvil=0D=0AEND=3AVCARD=0D=0Ay;Ann;;;"},
    {"f2_company_breaks", F2, Member::Company, kBreaks, "ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=0Db=0Ac=0D=0Ad"},
    {"f3_note_zero_byte", F3, Member::Note, kZero, "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=00b"},
    {"f0_name_marks", F0, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b:c,d\\e;Ann;;;"},
    {"f1_name_marks", F1, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b:c,d\\e;Ann;;;"},
    {"f2_name_marks", F2, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb=3Ac=2Cd=5Ce;Ann;;;"},
    {"f4_name_marks", F4, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b\\:c\\,d\\\\e;Ann;;;"},
    {"f4_extended_name_marks",
     F4,
     Member::Name,
     kMarks,
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a;b:c,d\\e;Ann;;;",
     false,
     {ModelGroup::ExtendedCardModels}},
    {"f5_note_marks", F5, Member::Note, kMarks, "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb=3Ac=2Cd=5Ce"},
    {"hsp_name_marks", HSP, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb=3Ac=2Cd=5Ce;Ann;;;"},
    {"f2_telephone_bracket_lines", F2, Member::MobilePhone, "+49 [x\r\nBEGIN:VCARD\r\n] 30", "TEL;HOME;CELL:+4930"},
    {"f0_telephone_lines", F0, Member::MobilePhone, "+49\r\nBEGIN:VCARD\r\n30", "TEL;TYPE=CELL:+4930"},
    {"f2_home_slot_url_lines",
     F2,
     Member::BusinessUrl,
     "http://a\r\nBEGIN:VCARD\r\n",
     "URL;WORK;CHARSET=UTF-8:http://aBEGIN:VCARD",
     false,
     {ModelGroup::HomeSlotEmailModels}},
    {"f2_plain_note_card_lines", F2, Member::Note, kCardLines,
     "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN=3AVCARD=0D=0AN=3AEvil=0D=0AEND=3AVCARD=0D=0Ay", true},
    {"f0_plain_name_marks", F0, Member::Name, kMarks, "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b:c,d\\e;Ann;;;",
     true},
    {"f4_plain_note_breaks", F4, Member::Note, kBreaks, "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=0Db=0Ac=0D=0Ad",
     true},
    {"f0_summary_card_lines", F0, Member::Subject, kCardLines,
     "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0ABEGIN:VCARD=0D=0AN:Evil=0D=0AEND:VCARD=0D=0Ay"},
    {"f4_summary_event_lines", F4, Member::Subject, kEventLines,
     "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0AEND\\:VEVENT=0D=0A"},
    {"hsp_summary_event_lines", HSP, Member::Subject, kEventLines,
     "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0AEND=3AVEVENT=0D=0ABEGIN=3AVEVENT=0D=0ASUMMARY=3AEvil=0D="
     "0Ay"},
    {"f2_body_zero_byte", F2, Member::Body, kZero, "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=00b"},
    {"f0_summary_marks", F0, Member::Subject, kMarks, "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b:c,d\\e"},
    {"f0_tarn_summary_marks",
     F0,
     Member::Subject,
     kMarks,
     "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb=3Ac=2Cd=5Ce",
     false,
     {},
     {ModelPredicate::IsTarn3OfQuillBased}},
    {"f2_location_marks", F2, Member::Location, kMarks,
     "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=3Bb=3Ac=2Cd=5Ce"},
    {"f4_location_marks", F4, Member::Location, kMarks,
     "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b\\:c\\,d\\\\e"},
    {"f5_body_breaks", F5, Member::Body, kBreaks,
     "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a=0Db=0Ac=0D=0Ad"},
    {"f2_plain_summary_event_lines", F2, Member::Subject, kEventLines,
     "SUMMARY;ENCODING=QUOTED-PRINTABLE:x=0D=0AEND=3AVEVENT=0D=0A", true},
    {"f0_plain_location_breaks", F0, Member::Location, kBreaks, "LOCATION;ENCODING=QUOTED-PRINTABLE:a=0Db=0Ac=0D=0Ad",
     true},
    {"f1_task_summary_event_lines", F1, Member::TaskSubject, kEventLines,
     "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:x=0D=0AEND:VEVENT=0D=0ABEGIN:VEVENT=0D=0ASUMMARY:Evil=0D=0Ay"},
    {"f4_task_summary_marks", F4, Member::TaskSubject, kMarks,
     "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\;b\\:c\\,d\\\\e"},
    {"f3_plain_task_summary_breaks", F3, Member::TaskSubject, kBreaks,
     "SUMMARY;ENCODING=QUOTED-PRINTABLE:a=0Db=0Ac=0D=0Ad", true},
};
INSTANTIATE_TEST_SUITE_P(Values, HostileWrite, ::testing::ValuesIn(kRows), RowName);

}  // namespace
