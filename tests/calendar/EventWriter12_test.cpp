/*
 * Checks the vCalendar 1.0 text written for events and tasks against exact expected strings. A row
 * gives a profile as JSON and a function that fills the item; the test turns the JSON into a
 * profile, runs the writer through a shared helper and compares the block left after the frame
 * lines are taken off. The profile decides which lines appear, how long their values may be, how
 * they are escaped and whether times go out in UTC. Berlin time is set first, so local and UTC
 * output differ.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "records/ItemRecords.h"
#include "support/DateTimes.h"
#include "support/ProfileFixture.h"
#include "support/Zones.h"
#include "vobject/VCalParser.h"

namespace {

using profiletest::MakeProfile;
using testsupport::BerlinZone;
using testsupport::Dt;
using testsupport::ZoneScope;

// Runs the writer with the given profile and returns what stands between the frame lines. The
// checks here are EXPECT ones because the ASSERT macros return without a value, which a function
// with a result cannot do.
std::string Write(CDeviceProfile& profile, CVCalItem& item) {
    CVCalParser parser;
    // The parser gets a plain pointer to a profile that the caller holds, so the profile has to
    // live at least until this function returns.
    parser.m_pProfile = &profile;
    // Text already in the buffer shows that the writer appends: the head compared below begins
    // with this line, so clearing the buffer would fail every row.
    CString out("PREVIOUS\r\n");
    EXPECT_EQ(parser.CalItemToVCal12(&item, out), 0);
    const std::string text = out.str();
    const std::string head = "PREVIOUS\r\nBEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n";
    const std::string tail = "END:VCALENDAR\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Head and tail must not share characters. An item without any block would give just head plus
    // tail, and so an empty result.
    EXPECT_GE(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The block between the frame lines.
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// Holds only the calendarLines member. A row puts a comma before it and the brace that closes the
// profile after it, and needs a space between its literal and the macro name, or the name would be
// read as a literal suffix. Two sizes are chosen for their effect: LOCATION is short enough to cut
// a text, and 8 for AALARM leaves out the duration.
#define EVENT_LINES                                                                                    \
    R"("calendarLines": {"CATEGORIES": {"size": 20}, "DTSTART": {"size": 20}, "DTEND": {"size": 20},)" \
    R"("LOCATION": {"size": 8}, "DESCRIPTION": {"size": 20}, "SUMMARY": {"size": 20},)"                \
    R"("AALARM": {"size": 8}, "RRULE": {"size": 40}})"

struct EventCase {
    const char* name;
    const char* profile;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*fill)(CCalendarItem&);
    // Only the block, from BEGIN to END with its line ends, since Write has removed the frame.
    const char* expected;
};

class EventWriter12 : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventWriter12, WritesTheEventBlock) {
    const EventCase& c = GetParam();
    // Berlin is two hours ahead of UTC in May and one hour ahead in winter; rows with dates in
    // both seasons show that the offset follows the date.
    ZoneScope zone(BerlinZone());
    auto profile = MakeProfile(c.profile);
    CVCalItem item;
    // Code 0 makes the writer produce a VEVENT block; the task test uses 2 and gets VTODO.
    item.m_nCategory = 0;
    item.m_calendar.m_dtStart = Dt(2008, 5, 1, 9, 0);
    item.m_calendar.m_dtEnd = Dt(2008, 5, 1, 10, 30);
    // Runs after the default start and end are set, so a row can replace or clear them.
    c.fill(item.m_calendar);
    EXPECT_EQ(Write(*profile, item), c.expected);
}

// An empty CATEGORIES is still written, while empty LOCATION, DESCRIPTION and SUMMARY lines are
// dropped. Times end in Z even when they are local: 09:00 goes out as 090000Z without the UTC flag
// and as 070000Z with it.
const EventCase kEventCases[] = {
    {"LocalTimeEndsInZ", R"({"decodeMode": "P", "memoLengthLimit": 1, )" EVENT_LINES "}",
     [](CCalendarItem& e) { e.m_strCategories = "MEETING"; },
     "BEGIN:VEVENT\r\nCATEGORIES:MEETING\r\nDTSTART:20080501T090000Z\r\nDTEND:20080501T103000Z\r\nEND:VEVENT\r\n"},
    {"UtcFlagConvertsToUtc", R"({"decodeMode": "P", "memoLengthLimit": 1, "calendarUtc": 1, )" EVENT_LINES "}",
     [](CCalendarItem&) {},
     "BEGIN:VEVENT\r\nCATEGORIES:\r\nDTSTART:20080501T070000Z\r\nDTEND:20080501T083000Z\r\nEND:VEVENT\r\n"},
    {"TaskUtcFlagDoesNotApplyToEvents", R"({"decodeMode": "P", "memoLengthLimit": 1, "taskUtc": 1, )" EVENT_LINES "}",
     [](CCalendarItem&) {},
     "BEGIN:VEVENT\r\nCATEGORIES:\r\nDTSTART:20080501T090000Z\r\nDTEND:20080501T103000Z\r\nEND:VEVENT\r\n"},
    {"TextsInOrderAndClampedToTheEntrySize", R"({"decodeMode": "P", "memoLengthLimit": 1, )" EVENT_LINES "}",
     [](CCalendarItem& e) {
         // Cut to the entry size of 8, which leaves "Room 101".
         e.m_strLocation = "Room 101, east wing";
         e.m_strBody = "Agenda";
         e.m_strSubject = "Review";
     },
     "BEGIN:VEVENT\r\nCATEGORIES:\r\nDTSTART:20080501T090000Z\r\nDTEND:20080501T103000Z\r\n"
     "LOCATION:Room 101\r\nDESCRIPTION:Agenda\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"},
    {"EntriesOfSizeZeroAreNotWritten", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"SUMMARY": {"size": 20}, "DTSTART": {"size": 0}}})",
     [](CCalendarItem& e) {
         e.m_strSubject = "Review";
         // The profile has no DESCRIPTION entry at all, which works like the size 0 given to
         // DTSTART. The reminder and the recurrence below are dropped for the same reason.
         e.m_strBody = "Agenda";
         e.m_bReminderSet = 1;
         e.m_nReminderUnit = 1;
         e.m_nReminderLead = 15;
         e.m_bIsRecurring = 1;
         e.m_nRecurrenceType = 1;
         e.m_nInterval = 1;
     },
     "BEGIN:VEVENT\r\nSUMMARY:Review\r\nEND:VEVENT\r\n"},
    {"AlarmOfSizeEightHasNoDuration", R"({"decodeMode": "P", "memoLengthLimit": 1, )" EVENT_LINES "}",
     [](CCalendarItem& e) {
         e.m_dtEnd = DateTimeValue(kNoDateValue);
         e.m_bReminderSet = 1;
         e.m_nReminderUnit = 1;
         // The alarm time is the start less the lead: 09:00 minus 15 minutes is 08:45, with the
         // duration field left empty at size 8.
         e.m_nReminderLead = 15;
     },
     "BEGIN:VEVENT\r\nCATEGORIES:\r\nDTSTART:20080501T090000Z\r\nAALARM:20080501T084500Z;;1;\r\nEND:VEVENT\r\n"},
    {"AlarmOfSizeSixteenHasADuration", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"AALARM": {"size": 16}}})",
     [](CCalendarItem& e) {
         e.m_bReminderSet = 1;
         e.m_nReminderUnit = 2;
         // Unit 2 is hours, so 09:00 becomes 07:00, and size 16 adds the lead as -PT2H.
         e.m_nReminderLead = 2;
     },
     "BEGIN:VEVENT\r\nAALARM:20080501T070000Z;-PT2H;1;\r\nEND:VEVENT\r\n"},
    {"AlarmInUtc", R"({"decodeMode": "P", "memoLengthLimit": 1, "calendarUtc": 1,
        "calendarLines": {"AALARM": {"size": 16}}})",
     [](CCalendarItem& e) {
         e.m_bReminderSet = 1;
         e.m_nReminderUnit = 3;
         // Unit 3 is days: 1 May 07:00 UTC less one day is 30 April 07:00, written with -P1D.
         e.m_nReminderLead = 1;
     },
     "BEGIN:VEVENT\r\nAALARM:20080430T070000Z;-P1D;1;\r\nEND:VEVENT\r\n"},
    {"NoAlarmWithoutTheReminderFlag", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"AALARM": {"size": 16}}})",
     [](CCalendarItem& e) {
         // Unit and lead are set but the flag is not, and the flag alone decides whether there is
         // an alarm line.
         e.m_nReminderUnit = 1;
         e.m_nReminderLead = 15;
     },
     "BEGIN:VEVENT\r\nEND:VEVENT\r\n"},
    {"DailyRuleWithCountAndNoEnd", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"RRULE": {"size": 40}}})",
     [](CCalendarItem& e) {
         e.m_bIsRecurring = 1;
         e.m_nRecurrenceType = 1;
         e.m_nInterval = 1;
         // With no end date its place stays empty, which is why the expected rule has two spaces
         // before #5.
         e.m_nOccurrences = 5;
     },
     "BEGIN:VEVENT\r\nRRULE:D1  #5\r\nEND:VEVENT\r\n"},
    {"WeeklyRuleWithAnEndInUtc", R"({"decodeMode": "P", "memoLengthLimit": 1, "calendarUtc": 1,
        "calendarLines": {"RRULE": {"size": 40}}})",
     [](CCalendarItem& e) {
         e.m_bIsRecurring = 1;
         e.m_nRecurrenceType = 2;
         e.m_nInterval = 2;
         // Monday is 2 and Wednesday 8, written as MO WE.
         e.m_nDayOfWeekMask = 2 | 8;
         e.m_nOccurrences = 0;
         // A winter date, so 23:59 in Berlin goes out as 22:59 UTC.
         e.m_dtPatternEnd = Dt(2008, 12, 31, 23, 59);
     },
     "BEGIN:VEVENT\r\nRRULE:W2 MO WE 20081231T225900Z #0\r\nEND:VEVENT\r\n"},
    {"UnknownRecurrenceTypeWritesNoRule", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"RRULE": {"size": 40}}})",
     [](CCalendarItem& e) {
         e.m_bIsRecurring = 1;
         e.m_nRecurrenceType = 9;
     },
     "BEGIN:VEVENT\r\nEND:VEVENT\r\n"},
    {"EscapingByDecodeModeM", R"({"decodeMode": "M", "memoLengthLimit": 1,
        "calendarLines": {"SUMMARY": {"size": 20}}})",
     [](CCalendarItem& e) { e.m_strSubject = "a:b;c,d\\e"; },
     "BEGIN:VEVENT\r\nSUMMARY:a\\:b\\;c\\,d\\\\e\r\nEND:VEVENT\r\n"},
    {"NoEscapingInDecodeModeA", R"({"decodeMode": "A", "memoLengthLimit": 1,
        "calendarLines": {"SUMMARY": {"size": 20}}})",
     [](CCalendarItem& e) { e.m_strSubject = "a:b;c,d\\e"; }, "BEGIN:VEVENT\r\nSUMMARY:a:b;c,d\\e\r\nEND:VEVENT\r\n"},
    {"SemicolonEscapedInDecodeModeC", R"({"decodeMode": "C", "memoLengthLimit": 1,
        "calendarLines": {"SUMMARY": {"size": 20}}})",
     [](CCalendarItem& e) { e.m_strSubject = "a:b;c,d\\e"; }, "BEGIN:VEVENT\r\nSUMMARY:a:b\\;c,d\\e\r\nEND:VEVENT\r\n"},
    {"LineParametersFromTheProfile", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "calendarLines": {"SUMMARY": {"size": 20, "name": "X-TITLE", "param1": "LANGUAGE=de",
                                      "encoding": 1, "charset": 1}}})",
     [](CCalendarItem& e) {
         // The literal is split because a hex escape takes in every hex digit that follows, and
         // the final e would become part of \x9F.
         e.m_strSubject =
             "Gr\xC3\xBC\xC3\x9F"
             "e";
     },
     "BEGIN:VEVENT\r\nX-TITLE;LANGUAGE=de;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe\r\nEND:VEVENT\r\n"},
    {"DatesNotSetAreLeftOut", R"({"decodeMode": "P", "memoLengthLimit": 1, )" EVENT_LINES "}",
     [](CCalendarItem& e) {
         // Two forms of a missing date, the no-date value and an invalid status, both drop their
         // line.
         e.m_dtStart = DateTimeValue(kNoDateValue);
         e.m_dtEnd = DateTimeValue(0.0, DateTimeValue::invalid);
     },
     "BEGIN:VEVENT\r\nCATEGORIES:\r\nEND:VEVENT\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, EventWriter12, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Like EVENT_LINES, this is one member of the profile and the row closes the outer brace. SUMMARY
// is kept at 10 so that a longer subject gets cut.
#define TASK_LINES                                                                            \
    R"("taskLines": {"DTSTART": {"size": 20}, "DUE": {"size": 20}, "SUMMARY": {"size": 10},)" \
    R"("AALARM": {"size": 20}, "STATUS": {"size": 20}, "DESCRIPTION": {"size": 20}, "PRIORITY": {"size": 2}})"

struct TaskCase {
    const char* name;
    const char* profile;
    void (*fill)(CTaskItem&);
    const char* expected;
};

class TaskWriter12 : public ::testing::TestWithParam<TaskCase> {};

// Unlike the event test it sets no default dates, so a date line appears only when the row fills
// that date.
TEST_P(TaskWriter12, WritesTheTaskBlock) {
    const TaskCase& c = GetParam();
    ZoneScope zone(BerlinZone());
    auto profile = MakeProfile(c.profile);
    CVCalItem item;
    item.m_nCategory = 2;
    c.fill(item.m_task);
    EXPECT_EQ(Write(*profile, item), c.expected);
}

// A new task still gets empty SUMMARY and DESCRIPTION lines, the status NEEDS ACTION and priority
// 0; only dates and reminder are left out.
const TaskCase kTaskCases[] = {
    {"NewTask", R"({"decodeMode": "P", "memoLengthLimit": 1, )" TASK_LINES "}", [](CTaskItem&) {},
     "BEGIN:VTODO\r\nSUMMARY:\r\nSTATUS:NEEDS ACTION\r\nDESCRIPTION:\r\nPRIORITY:0\r\nEND:VTODO\r\n"},
    {"EveryLineInOrder", R"({"decodeMode": "P", "memoLengthLimit": 1, )" TASK_LINES "}",
     [](CTaskItem& t) {
         t.m_dtStart = Dt(2008, 5, 1, 9, 0);
         t.m_dtDue = Dt(2008, 5, 2, 17, 0);
         // The first 10 characters end in a space, and that space is kept in the output.
         t.m_strSubject = "Write the report";
         t.m_bReminderSet = 1;
         // A task reminder is a time of its own, not a lead before the start, so it is written as
         // it stands with empty fields after it.
         t.m_dtReminder = Dt(2008, 5, 2, 8, 0);
         t.m_bComplete = 1;
         t.m_strBody = "Chapter 3";
         t.m_nPriority = 1;
     },
     "BEGIN:VTODO\r\nDTSTART:20080501T090000Z\r\nDUE:20080502T170000Z\r\nSUMMARY:Write the \r\n"
     "AALARM:20080502T080000Z;;;\r\nSTATUS:COMPLETED\r\nDESCRIPTION:Chapter 3\r\nPRIORITY:1\r\nEND:VTODO\r\n"},
    {"TaskUtcFlag", R"({"decodeMode": "P", "memoLengthLimit": 1, "taskUtc": 1,
        "taskLines": {"DUE": {"size": 20}, "AALARM": {"size": 20}}})",
     [](CTaskItem& t) {
         // In January Berlin is one hour ahead: 17:00 becomes 16:00 UTC, and the reminder moves
         // from 08:00 to 07:00.
         t.m_dtDue = Dt(2008, 1, 15, 17, 0);
         t.m_bReminderSet = 1;
         t.m_dtReminder = Dt(2008, 1, 15, 8, 0);
     },
     "BEGIN:VTODO\r\nDUE:20080115T160000Z\r\nAALARM:20080115T070000Z;;;\r\nEND:VTODO\r\n"},
    {"CalendarUtcFlagDoesNotApplyToTasks", R"({"decodeMode": "P", "memoLengthLimit": 1, "calendarUtc": 1,
        "taskLines": {"DUE": {"size": 20}}})",
     [](CTaskItem& t) { t.m_dtDue = Dt(2008, 1, 15, 17, 0); }, "BEGIN:VTODO\r\nDUE:20080115T170000Z\r\nEND:VTODO\r\n"},
    {"ReminderWithoutATimeIsLeftOut", R"({"decodeMode": "P", "memoLengthLimit": 1,
        "taskLines": {"AALARM": {"size": 20}}})",
     [](CTaskItem& t) { t.m_bReminderSet = 1; }, "BEGIN:VTODO\r\nEND:VTODO\r\n"},
    {"NegativePriority", R"({"decodeMode": "P", "memoLengthLimit": 1, "taskLines": {"PRIORITY": {"size": 2}}})",
     [](CTaskItem& t) { t.m_nPriority = -3; }, "BEGIN:VTODO\r\nPRIORITY:-3\r\nEND:VTODO\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, TaskWriter12, ::testing::ValuesIn(kTaskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new parser has no profile until one is assigned, as Write does. The writer must then return 1
// and leave the buffer untouched, without even the frame lines.
TEST(EventWriter12Profile, WithoutAProfileNothingIsWritten) {
    CVCalParser parser;
    CVCalItem item;
    item.m_nCategory = 0;
    CString out("kept");
    EXPECT_EQ(parser.CalItemToVCal12(&item, out), 1);
    EXPECT_EQ(out, "kept");
}

}  // namespace
