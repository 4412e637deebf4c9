// The vCalendar parser object, and the parse entries of both parser objects:
// the decode mode they parse under and the reader they hand the list to.
#include "vobject/VCalParser.h"

#include <gtest/gtest.h>

#include <memory>

#include <optional>
#include <string>
#include <vector>

#include "PropertyDump.h"
#include "platform/DeviceProfile.h"
#include "records/ItemRecords.h"
#include "support/TraceCapture.h"
#include "vobject/Tokenizer.h"
#include "vobject/VCardParser.h"

using vobject_test::ModeScope;
using vobject_test::Render;

namespace {

using Lines = std::vector<std::string>;

TEST(VCalParser, PropertyLists) {
    struct Row {
        const char* name;
        std::string text;
        int result;
        Lines properties;
    };
    // Only the calendar's own frame counts. END:VCARD does not close it, so DTSTART after it is
    // still read, while DUE:3 after END:VCALENDAR is ignored. A second BEGIN:VCALENDAR discards
    // what the first one gathered. The trailing semicolon of AALARM yields a fourth, empty
    // component, and an empty parameter value costs that parameter but not its line.
    const Row rows[] = {
        {"InnerFramesLeaveNoTrace",
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         0,
         {"VERSION:[1.0]", "SUMMARY:[x]"}},
        {"VCardFrameIsNotOurs",
         "BEGIN:VCALENDAR\r\nBEGIN:VCARD\r\nFN:a\r\nEND:VCARD\r\nDTSTART:1\r\n",
         0,
         {"FN:[a]", "DTSTART:[1]"}},
        {"LastCalendarWins",
         "BEGIN:VCALENDAR\r\nSUMMARY:one\r\nEND:VCALENDAR\r\nBEGIN:VCALENDAR\r\nSUMMARY:two\r\nEND:VCALENDAR\r\n",
         0,
         {"SUMMARY:[two]"}},
        {"AlarmComponents",
         "BEGIN:VCALENDAR\r\nAALARM:20240101T090000;;0;\r\nEND:VCALENDAR\r\n",
         0,
         {"AALARM:[20240101T090000][][0][]"}},
        {"TodoBetweenEvents",
         "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nDUE:2\r\nEND:VTODO\r\nEND:VCALENDAR\r\nDUE:3\r\n",
         0,
         {"DUE:[2]"}},
        // A ':' or blanks after the frame word (some sync tools write them)
        // still frame the calendar: the last one is read, and what follows
        // its END is not.
        {"FrameLinesWithTrailingNoise",
         "BEGIN:VCALENDAR\r\nSUMMARY:one\r\nEND:VCALENDAR \r\nBEGIN:VCALENDAR:\r\nBEGIN:VEVENT:\r\nSUMMARY:two\r\n"
         "END:VEVENT:\r\nEND:VCALENDAR:\r\nSUMMARY:after\r\n",
         0,
         {"SUMMARY:[two]"}},
        {"AnotherWordIsNoFrame",
         "BEGIN:VCALENDAR\r\nSUMMARY:one\r\nEND:VCALENDARS\r\nSUMMARY:two\r\n",
         0,
         {"SUMMARY:[one]", "SUMMARY:[two]"}},
        {"ParameterNameMayStartWithEquals", "BEGIN:VCALENDAR\r\nSUMMARY;=x:1\r\n", 0, {"SUMMARY;=X:[1]"}},
        {"EmptyParameterValueSkipped",
         "BEGIN:VCALENDAR\r\nSUMMARY:0\r\nSUMMARY;X=;Y:1\r\n",
         0,
         {"SUMMARY:[0]", "SUMMARY;Y:[1]"}},
    };
    ModeScope scope(PHONE_FAMILY_2, '0');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new parser for each row keeps the list and the frame state of one text out of the
        // next.
        CVCalParser parser;
        EXPECT_EQ(parser.Parse(CString(row.text)), row.result);
        EXPECT_EQ(Render(parser.m_listProperty), row.properties);
    }
}

// A parse fails only when the tokenizer gets no memory: every line it
// cannot read costs that line alone.
class NoMemoryScope {
public:
    // The lambda captures nothing and so converts to the plain function pointer the tokenizer
    // takes. It refuses every request, while memory the tokenizer already holds stays usable.
    NoMemoryScope() : m_previous(VObjSetReallocFunction([](void*, std::size_t) -> void* { return nullptr; })) {}
    // Puts back the function that was in force at construction, so nested scopes have to end in
    // reverse order.
    ~NoMemoryScope() { VObjSetReallocFunction(m_previous); }
    // A copy would restore the saved function a second time, possibly over one set in between.
    NoMemoryScope(const NoMemoryScope&) = delete;
    NoMemoryScope& operator=(const NoMemoryScope&) = delete;

private:
    VOBJ_REALLOC_FN m_previous;
};

// The escapes =C3=B6 show in the rendered list whether the tokenizer decoded the value, and the
// semicolon shows that it was split.
const char kCard[] = "BEGIN:VCARD\r\nN;QUOTED-PRINTABLE:D=C3=B6e;Jo\r\nEND:VCARD\r\n";
// The escape =3D serves the same purpose here: a decoded value would read a=b, an untouched one
// a=3Db.
const char kCalendar[] =
    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY;QUOTED-PRINTABLE:a=3Db\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The choice of reader is observed only through its trace lines, so changing the wording of those
// traces breaks this test.
TEST(ParseEntries, ContactReaderByFamily) {
    struct Row {
        const char* name;
        int family;
        const char* text;
        int result;
        Lines trace;
        bool noMemory = false;
    };
    // The last row expects an empty trace, which proves that the reader was not even constructed
    // after the failed parse.
    const Row rows[] = {
        {"Family2",
         PHONE_FAMILY_2,
         kCard,
         0,
         {"Tessaly : PostParseProcess(Vcard)", "Tessaly : ~PostParseProcess(Vcard)"}},
        {"HSP",
         PHONE_MODEL_HSP,
         kCard,
         0,
         {"Tessaly : PostParseProcess_HSP(Vcard)", "Tessaly : ~PostParseProcess_HSP(Vcard)"}},
        {"FailedParseRunsNoReader", PHONE_FAMILY_2, kCard, 1, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts under 'P' so that the '0' found at the end can only have been set by the entry
        // itself.
        ModeScope scope(row.family, 'P');
        CVCardParser parser;
        CContactItem item;
        TraceCapture trace;
        std::unique_ptr<NoMemoryScope> noMemory;
        // Memory is refused only once the parser and the item exist, and is granted again right
        // after the call, so the failure falls within the parse.
        if (row.noMemory) noMemory = std::make_unique<NoMemoryScope>();
        EXPECT_EQ(parser.ParseToContact(row.text, &item), row.result);
        noMemory.reset();
        EXPECT_EQ(trace.Lines(), row.trace);
        // The model-driven entry always parses with decode mode '0'.
        EXPECT_EQ(GetDecodeMode(), '0');
    }
}

// The property list is still in the parser after the reader has run, which allows a look at the
// text the reader was handed.
TEST(ParseEntries, ContactListUnderModelDrivenMode) {
    ModeScope scope(PHONE_FAMILY_2, 'P');
    CVCardParser parser;
    CContactItem item;
    ASSERT_EQ(parser.ParseToContact(kCard, &item), 0);
    // Family 2 under '0': quoted-printable is left for the reader to decode.
    EXPECT_EQ(Render(parser.m_listProperty), (Lines{"N;QUOTED-PRINTABLE:[D=C3=B6e][Jo]"}));
}

// With no profile set, both entries return 1, the same value as a failed parse. The empty lists
// and the empty trace tell that no text was read and no reader ran.
TEST(ParseEntries, ProfileDrivenEntriesNeedAProfile) {
    ModeScope scope(PHONE_FAMILY_2, '0');
    CVCardParser card;
    CContactItem contact;
    CVCalParser cal;
    CVCalItem item;
    TraceCapture trace;
    EXPECT_EQ(card.ParseToContact12(kCard, &contact), 1);
    EXPECT_EQ(cal.ParseToCalendar12(kCalendar, &item), 1);
    EXPECT_TRUE(card.m_listProperty.IsEmpty());
    EXPECT_TRUE(cal.m_listProperty.IsEmpty());
    EXPECT_TRUE(trace.Lines().empty());
}

TEST(ParseEntries, ProfileDrivenEntriesParseUnderTheProfileMode) {
    ModeScope scope(PHONE_FAMILY_2, '0');
    // The parsers below hold a plain pointer to this object, so it is declared before them and
    // outlives them.
    CDeviceProfile profile;
    profile.m_cDecodeMode = 'P';
    CVCardParser card;
    card.m_pProfile = &profile;
    CContactItem contact;
    // The return value is left unchecked because this test is about the decode mode and the list
    // alone.
    card.ParseToContact12(kCard, &contact);
    // The scope set '0', so 'P' must come from the profile, and it is still the current mode after
    // the call.
    EXPECT_EQ(GetDecodeMode(), 'P');
    EXPECT_EQ(Render(card.m_listProperty), (Lines{"N;QUOTED-PRINTABLE:[D\\xC3\\xB6e][Jo]"}));

    // Under 'C' the escape stays in the value, in contrast to the contact above, whose =C3=B6
    // arrived as two bytes.
    profile.m_cDecodeMode = 'C';
    CVCalParser cal;
    cal.m_pProfile = &profile;
    CVCalItem item;
    cal.ParseToCalendar12(kCalendar, &item);
    EXPECT_EQ(GetDecodeMode(), 'C');
    EXPECT_EQ(Render(cal.m_listProperty), (Lines{"SUMMARY;QUOTED-PRINTABLE:[a=3Db]"}));
}

TEST(ParseEntries, CalendarReaderRunsOnlyAfterAParse) {
    // The casts give both constants one type, which a braced list in a range-for needs. Both
    // phones expect the same trace line, whereas the contact entry has a reader of its own for
    // HSP.
    for (int family : {int(PHONE_FAMILY_2), int(PHONE_MODEL_HSP)}) {
        SCOPED_TRACE(family);
        ModeScope scope(family, 'P');
        CVCalParser parser;
        CVCalItem item;
        {
            // Each half has its own capture, so the reader's line from the first parse cannot
            // appear in the second.
            TraceCapture trace;
            EXPECT_EQ(parser.ParseToCalendar(kCalendar, &item), 0);
            EXPECT_EQ(trace.Lines(), (Lines{"Tessaly : PostParseProcess(VCalender)"}));
            EXPECT_EQ(GetDecodeMode(), '0');
        }
        {
            // The parser keeps its tokenizer's buffers from the first parse;
            // a value longer than they are needs new memory.
            const CString longSummary = CString("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:") +
                                        CString(std::string(4096, 'x')) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
            // Declared before the memory scope and after the long text, so building that text is
            // finished before memory is refused.
            TraceCapture trace;
            NoMemoryScope noMemory;
            // The first parse succeeded with this same parser and item, so the empty trace also
            // shows that the reader is not run on an earlier result.
            EXPECT_EQ(parser.ParseToCalendar(longSummary, &item), 1);
            EXPECT_TRUE(trace.Lines().empty());
        }
    }
}

}  // namespace
