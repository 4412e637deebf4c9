// PostParseProcess (and the HSP twin before it): phone texts to the members
// of the working item, through the calendar parser object's parse entry.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarRecordText.h"
#include "CalendarTestSupport.h"
#include "datetime/KeywordTables.h"
#include "support/TraceCapture.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// One row of the reader table: the phone and zone to read under, the property lines sent, and the
// item they must produce. Rows share nothing, so one can be added, moved or dropped without
// touching its neighbours. The constructor makes this a non-aggregate, so a row's braces are
// matched against its parameters in order, and the zone stands last because most rows leave it
// out.
struct ReaderCase {
    // A row without a zone runs in UTC, where a time converted from UTC and a time taken as local
    // have the same digits. A row meant to tell the two apart has to pass another zone, as the
    // Tokyo rows do. The strings, lists and phone come by value and are moved into the members.
    ReaderCase(const char* n, Phone p, int c, std::vector<std::string> l, Members e,
               TIME_ZONE_INFORMATION z = UtcZone())
        : name(n), phone(std::move(p)), category(c), lines(std::move(l)), expected(std::move(e)), zone(z) {}
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // just letters, digits and underscores, or googletest rejects it. The pointer is kept without
    // a copy, which suits the string literals used here.
    const char* name;
    // Family, then model groups, then predicates. The same line can read differently by phone:
    // CATEGORIES:MEETING gives category 7 on family 4 but 0 on PHONE_MODEL_HSP, so a row names the
    // groups and predicates its result depends on.
    Phone phone;
    // Also selects the block that Text writes, and is handed to ExpectedMembers, so input, item
    // and expectation start from the same code.
    int category;                    // the code on entry: -1 for a calendar item, 2 for a task
    // Written without CR LF, which Text appends. The lines go in unchecked and in this order, and
    // the order matters to some rows: a TZ line shifts the rule's weekday when it comes before
    // DTSTART and does nothing after it. A row may also hold END:VEVENT and BEGIN:VEVENT itself to
    // send two blocks in one object. Backslashes are doubled for C++, so "x\\;y" is sent as x\;y.
    std::vector<std::string> lines;  // between BEGIN:VEVENT (or VTODO) and its END
    // Keys name the record and the member, as in cal.start or task.due, and both records are
    // compared whichever kind was sent: CLASS:PRIVATE on an event has to list the sensitivity of
    // both. For an event the alarm is expected as a lead before the start: 11:45 against a start
    // of 12:00 is unit 1 (minutes), lead 15, and -PT1H is unit 2 (hours), lead 1. A date that was
    // sent but can't be read is listed as "invalid".
    Members expected;                // the members that differ from a fresh item
    // Matters where the phone reads times as UTC: 20081231T235959Z in Tokyo, nine hours ahead,
    // becomes 2009-01-01 08:59:59, while a local model keeps 23:59:59 and ignores the Z.
    TIME_ZONE_INFORMATION zone;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReaderCase. Without it a failing row would be reported as a dump of the object's bytes instead
// of its name.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// Wraps the row's lines in a calendar object with a single VEVENT or VTODO block. Any code other
// than CATEGORY_TASK gives VEVENT, so a row with a new entry code would silently be sent as an
// event.
std::string Text(const ReaderCase& c) {
    const char* block = c.category == CATEGORY_TASK ? "VTODO" : "VEVENT";
    // The std::string around block is needed: a literal plus a const char* would add two pointers
    // and not compile.
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:" + std::string(block) + "\r\n";
    for (const auto& line : c.lines) text += line + "\r\n";
    // Here text comes first, so the sum is a std::string from the start and block can be appended
    // as it is.
    return text + "END:" + block + "\r\nEND:VCALENDAR\r\n";
}

// The code of an item whose category is still open. The reader is expected to replace it: with 0
// when the block has no CATEGORIES, or 6 on family 4. A word it doesn't know, such as GARDENING,
// leaves -1 in place.
const int kEvent = CATEGORY_NONE;
// Task rows list no category, even with CATEGORIES:HOLIDAY in the block; the word shows up in
// cal.categories alone. A task's alarm is expected as a point in time, not a lead:
// AALARM:20080705T090000 gives task.reminder 2008-07-05 09:00:00.
const int kTask = CATEGORY_TASK;

// The weekday mask counts from Sunday as 1, so MO is 2, TU 4, WE 8 and TH 16, and "TU TH" is 4 +
// 16 = 20. With the time zone predicate, the start hour plus the TZ hours decides whether the
// rule's day moves: 20 + 9 = 29 passes 24, so TU becomes WE (8); 3 - 5 falls below 0, so TU
// becomes MO (2); 15 + 9 = 24 exactly stays TU (4). The last of these pins the boundary, so keep
// it when changing the shift.
const ReaderCase kCases[] = {
    {"Appointment",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "SUMMARY:Lunch", "DESCRIPTION:Menu",
      "LOCATION:Room 1", "DCREATED:20080101T000000"},
     {{"category", "0"},
      {"cal.categories", "APPOINTMENT"},
      {"cal.start", "2008-07-01 12:00:00"},
      {"cal.end", "2008-07-01 13:30:00"},
      {"cal.subject", "Lunch"},
      {"cal.body", "Menu"},
      {"cal.location", "Room 1"}}},
    {"NoCategoriesOnFamily4IsMiscellaneous",
     Phone(PHONE_FAMILY_4),
     kEvent,
     {"SUMMARY:x"},
     {{"category", "6"}, {"cal.subject", "x"}}},
    {"NoCategoriesElsewhereIsAnAppointment",
     Phone(PHONE_FAMILY_3),
     kEvent,
     {"SUMMARY:x"},
     {{"category", "0"}, {"cal.subject", "x"}}},
    {"XAnniversary",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"CATEGORIES:X-ANNIVERSARY"},
     {{"category", "8"}, {"cal.anniversary", "1"}, {"cal.categories", "X-ANNIVERSARY"}}},
    {"AnniversaryInAnyCase",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"CATEGORIES:anniversary"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "anniversary"}}},
    {"FirstCategoryComponentCounts",
     Phone(PHONE_FAMILY_3),
     kEvent,
     {"CATEGORIES:Phone Call;MEETING"},
     {{"category", "12"}, {"cal.categories", "Phone Call;MEETING"}}},
    {"UnknownCategoryKeepsNoCode",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"CATEGORIES:GARDENING"},
     {{"category", "-1"}, {"cal.categories", "GARDENING"}}},
    {"UnknownCategoryIsMiscellaneousOnMiscDefaultModels",
     Phone(PHONE_FAMILY_4, {G::MiscDefaultModels}),
     kEvent,
     {"CATEGORIES:GARDENING"},
     {{"category", "-1"}, {"cal.categories", "MISCELLANEOUS"}}},
    {"Family2MakesEveryEventAnAppointment",
     Phone(PHONE_FAMILY_2),
     kEvent,
     {"CATEGORIES:ANNIVERSARY", "DTSTART:20080701T120000", "AALARM:20080701T114500"},
     {{"category", "0"},
      {"cal.categories", "ANNIVERSARY"},
      {"cal.start", "2008-07-01 12:00:00"},
      {"cal.reminderSet", "1"},
      {"cal.reminderUnit", "1"},
      {"cal.reminderLead", "15"}}},
    {"TarnModelMakesEveryEventAnAppointment",
     Phone(PHONE_FAMILY_0, {}, {P::IsTarn25OfQuillBased}),
     kEvent,
     {"CATEGORIES:HOLIDAY"},
     {{"category", "0"}, {"cal.categories", "HOLIDAY"}}},
    {"MiscEndModelOfFamily2KeepsTheCategory",
     Phone(PHONE_FAMILY_2, {G::MiscEndModels}),
     kEvent,
     {"CATEGORIES:ANNIVERSARY"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "ANNIVERSARY"}}},
    {"AnniversaryDescriptionIsTheSubjectOnSwapModels",
     Phone(PHONE_FAMILY_1, {G::DescriptionSwapModels}),
     kEvent,
     {"CATEGORIES:ANNIVERSARY", "DESCRIPTION:Wedding"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "ANNIVERSARY"}, {"cal.subject", "Wedding"}}},
    {"AnniversaryDescriptionIsTheSubjectOnFamily4",
     Phone(PHONE_FAMILY_4),
     kEvent,
     {"CATEGORIES:ANNIVERSARY", "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Wedding=20day"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "ANNIVERSARY"}, {"cal.subject", "Wedding day"}}},
    {"AnniversaryWithItsOwnSummaryKeepsTheDescriptionAsBody",
     Phone(PHONE_FAMILY_4),
     kEvent,
     {"CATEGORIES:ANNIVERSARY", "SUMMARY:Wedding", "DESCRIPTION:Gift ideas"},
     {{"category", "1"},
      {"cal.anniversary", "1"},
      {"cal.categories", "ANNIVERSARY"},
      {"cal.subject", "Wedding"},
      {"cal.body", "Gift ideas"}}},
    {"ExtendedCardKeepsTheAnniversaryDescription",
     Phone(PHONE_FAMILY_4, {G::ExtendedCardModels}),
     kEvent,
     {"CATEGORIES:ANNIVERSARY", "DESCRIPTION:Wedding"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "ANNIVERSARY"}, {"cal.body", "Wedding"}}},
    {"MiscellaneousDescriptionIsTheSubjectOnMiscDescriptionModels",
     Phone(PHONE_FAMILY_0, {G::MiscDescriptionModels}),
     kEvent,
     {"CATEGORIES:MISCELLANEOUS", "DESCRIPTION:Note"},
     {{"category", "6"}, {"cal.categories", "MISCELLANEOUS"}, {"cal.subject", "Note"}}},
    {"MiscellaneousDescriptionIsTheSubjectOnSwapModels",
     Phone(PHONE_FAMILY_0, {G::DescriptionSwapModels}),
     kEvent,
     {"CATEGORIES:MISCELLANEOUS", "DESCRIPTION:Note"},
     {{"category", "6"}, {"cal.categories", "MISCELLANEOUS"}, {"cal.subject", "Note"}}},
    {"MiscellaneousWithItsOwnSummaryKeepsTheDescriptionAsBody",
     Phone(PHONE_FAMILY_1, {G::MiscDescriptionModels}),
     kEvent,
     {"CATEGORIES:MISCELLANEOUS", "DESCRIPTION:Note", "SUMMARY:Title"},
     {{"category", "6"}, {"cal.categories", "MISCELLANEOUS"}, {"cal.subject", "Title"}, {"cal.body", "Note"}}},
    {"EventAlarmWithDuration",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T120000", "AALARM:20080701T110000;-PT1H;1;"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 12:00:00"},
      {"cal.reminderSet", "1"},
      {"cal.reminderUnit", "2"},
      {"cal.reminderLead", "1"}}},
    {"AlarmBeforeTheStartStillCountsFromTheStart",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"AALARM:20080701T114500", "DTSTART:20080701T120000"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 12:00:00"},
      {"cal.reminderSet", "1"},
      {"cal.reminderUnit", "1"},
      {"cal.reminderLead", "15"}}},
    {"AlarmIsNotReadForBusinessItems",
     Phone(PHONE_FAMILY_3),
     kEvent,
     {"CATEGORIES:BUSINESS", "AALARM:20080701T114500"},
     {{"category", "11"}, {"cal.categories", "BUSINESS"}}},
    {"UnreadableAlarmTime",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T120000", "AALARM:soon"},
     {{"category", "0"}, {"cal.start", "2008-07-01 12:00:00"}}},
    // A reminder of unknown unit: set, with no lead the writer can place.
    // A lead time in no unit of the record: the event is read without it.
    {"UnknownAlarmDuration",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T120000", "AALARM:20080701T110000;-PX;1;"},
     {{"category", "0"}, {"cal.start", "2008-07-01 12:00:00"}}},
    {"SecondToLastFridayIsNoRule",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T120000", "RRULE:MP1 2- FR #17"},
     {{"category", "0"}, {"cal.start", "2008-07-01 12:00:00"}}},
    {"PrivateClass",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"CLASS: private "},
     {{"category", "0"}, {"cal.sensitivity", "1"}, {"task.sensitivity", "1"}}},
    {"PublicClassChangesNothing", Phone(PHONE_FAMILY_1), kEvent, {"CLASS:PUBLIC"}, {{"category", "0"}}},
    {"UtcModelReadsUtcTimes",
     Phone(PHONE_FAMILY_2, {}, {P::IsUseUTCA}),
     kEvent,
     {"DTSTART:20081231T235959Z", "DTEND:20090101T000000"},
     {{"category", "0"}, {"cal.start", "2009-01-01 08:59:59"}, {"cal.end", "2009-01-01 00:00:00"}},
     TokyoZone()},
    {"CapabilityLessModelReadsUtcWithoutZ",
     Phone(PHONE_FAMILY_0, {G::CapabilityLessModels}, {P::IsUseUTCA}),
     kEvent,
     {"DTSTART:20081231T235959"},
     {{"category", "0"}, {"cal.start", "2009-01-01 08:59:59"}},
     TokyoZone()},
    {"LocalModelIgnoresZ",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20081231T235959Z"},
     {{"category", "0"}, {"cal.start", "2008-12-31 23:59:59"}},
     TokyoZone()},
    {"MalformedDatesAreInvalid",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20081332T250000", "DTEND:junk"},
     {{"category", "0"}, {"cal.start", "invalid"}, {"cal.end", "invalid"}}},
    {"EndBeforeStartIsKeptAsSent",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T120000", "DTEND:20080630T120000"},
     {{"category", "0"}, {"cal.start", "2008-07-01 12:00:00"}, {"cal.end", "2008-06-30 12:00:00"}}},
    {"UnescapedSemicolonsStayInTheText",
     Phone(PHONE_FAMILY_2),
     kEvent,
     {"SUMMARY:Lunch; Bob;;", "LOCATION:a;b", "DESCRIPTION:x\\;y"},
     {{"category", "0"}, {"cal.subject", "Lunch; Bob;;"}, {"cal.location", "a;b"}, {"cal.body", "x;y"}}},
    {"Family4EscapesAreUndone",
     Phone(PHONE_FAMILY_4),
     kEvent,
     {"CATEGORIES:MEETING", "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:a\\:b\\;c\\,d\\\\e"},
     {{"category", "7"}, {"cal.categories", "MEETING"}, {"cal.subject", "a:b;c,d\\e"}}},
    {"QuotedPrintableLineBreaks",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=0D=0Ab"},
     {{"category", "0"}, {"cal.body", "a\r\nb"}}},
    // Dates and the alarm's parts are decoded before they are read.
    {"QuotedPrintableDatesAndAlarm",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART;ENCODING=QUOTED-PRINTABLE:2008=30701T120000", "DTEND;ENCODING=QUOTED-PRINTABLE:20080701T13=33000",
      "AALARM;ENCODING=QUOTED-PRINTABLE:20080701T11=3000;=2DPT1H;1;"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 12:00:00"},
      {"cal.end", "2008-07-01 13:30:00"},
      {"cal.reminderSet", "1"},
      {"cal.reminderUnit", "2"},
      {"cal.reminderLead", "1"}}},
    {"Latin1Text",
     Phone(PHONE_FAMILY_3),
     kEvent,
     {"SUMMARY;CHARSET=ISO-8859-1:Caf\xE9"},
     {{"category", "0"}, {"cal.subject", "Caf\xC3\xA9"}}},
    {"UnknownRuleLeavesNoRecurrence", Phone(PHONE_FAMILY_1), kEvent, {"RRULE:X1 #0"}, {{"category", "0"}}},
    {"WeeklyRule",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"DTSTART:20080701T200000", "RRULE:W1 TU TH #5"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 20:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "5"},
      {"cal.dayOfWeekMask", "20"}}},
    {"TimeZoneShiftsTheRuleWeekday",
     Phone(PHONE_FAMILY_1, {}, {P::IsUseTimeZoneProperty}),
     kEvent,
     {"TZ:+09:00", "DTSTART:20080701T200000", "RRULE:W1 TU #0"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 20:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "0"},
      {"cal.dayOfWeekMask", "8"}}},
    {"NegativeTimeZoneShiftsBack",
     Phone(PHONE_FAMILY_1, {}, {P::IsUseTimeZoneProperty}),
     kEvent,
     {"TZ:-05:30", "DTSTART:20080701T030000", "RRULE:W1 TU #0"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 03:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "0"},
      {"cal.dayOfWeekMask", "2"}}},
    {"TimeZoneAfterTheStartHasNoEffect",
     Phone(PHONE_FAMILY_1, {}, {P::IsUseTimeZoneProperty}),
     kEvent,
     {"DTSTART:20080701T200000", "TZ:+09:00", "RRULE:W1 TU #0"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 20:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "0"},
      {"cal.dayOfWeekMask", "4"}}},
    {"StartHourPlusOffsetOf24IsNotShifted",
     Phone(PHONE_FAMILY_1, {}, {P::IsUseTimeZoneProperty}),
     kEvent,
     {"TZ:+09:00", "DTSTART:20080701T150000", "RRULE:W1 TU #0"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 15:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "0"},
      {"cal.dayOfWeekMask", "4"}}},
    {"TimeZoneIgnoredWithoutThePredicate",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"TZ:+09:00", "DTSTART:20080701T200000", "RRULE:W1 TU #0"},
     {{"category", "0"},
      {"cal.start", "2008-07-01 20:00:00"},
      {"cal.recurring", "1"},
      {"cal.recurrenceType", "2"},
      {"cal.interval", "1"},
      {"cal.occurrences", "0"},
      {"cal.dayOfWeekMask", "4"}}},
    {"SeveralEventsInOneObjectLaterValuesWin",
     Phone(PHONE_FAMILY_1),
     kEvent,
     {"SUMMARY:first", "DTSTART:20080701T120000", "END:VEVENT", "BEGIN:VEVENT", "SUMMARY:second"},
     {{"category", "0"}, {"cal.subject", "second"}, {"cal.start", "2008-07-01 12:00:00"}}},

    // Tasks.
    {"Task",
     Phone(PHONE_FAMILY_1),
     kTask,
     {"CATEGORIES:MEETING", "DTSTART:20080702T083000", "DUE:20080705T170000", "SUMMARY:Report", "DESCRIPTION:Quarterly",
      "PRIORITY:3", "STATUS:NEEDS ACTION", "AALARM:20080705T090000;;1;", "CLASS:PRIVATE"},
     {{"cal.categories", "MEETING"},
      {"task.start", "2008-07-02 08:30:00"},
      {"task.due", "2008-07-05 17:00:00"},
      {"task.subject", "Report"},
      {"task.body", "Quarterly"},
      {"task.priority", "3"},
      {"task.status", "NEEDS ACTION"},
      {"task.reminderSet", "1"},
      {"task.reminder", "2008-07-05 09:00:00"},
      {"cal.sensitivity", "1"},
      {"task.sensitivity", "1"}}},
    {"TaskDescriptionStaysTheBodyOnSwapModels",
     Phone(PHONE_FAMILY_4),
     kTask,
     {"DESCRIPTION:Report"},
     {{"task.body", "Report"}}},
    {"DueWithoutStart", Phone(PHONE_FAMILY_1), kTask, {"DUE:20080705T170000"}, {{"task.due", "2008-07-05 17:00:00"}}},
    {"CompletedStatus",
     Phone(PHONE_FAMILY_1),
     kTask,
     {"STATUS:COMPLETED"},
     {{"task.status", "COMPLETED"}, {"task.complete", "1"}}},
    {"EmptyCompletedWithdrawsCompletion",
     Phone(PHONE_FAMILY_1),
     kTask,
     {"STATUS:COMPLETED", "COMPLETED:"},
     {{"task.status", "COMPLETED"}}},
    {"CompletedDate",
     Phone(PHONE_FAMILY_4),
     kTask,
     {"COMPLETED:20080704T180000"},
     {{"task.complete", "1"}, {"task.completed", "2008-07-04 18:00:00"}}},
    {"PriorityOutOfRangeIsHeld",
     Phone(PHONE_FAMILY_1),
     kTask,
     {"PRIORITY:99999999999999"},
     {{"task.priority", "2147483647"}}},

    // The HSP twin's category words before the ordinary reader.
    {"HSPMeetingIsAnAppointment",
     Phone(PHONE_MODEL_HSP),
     kEvent,
     {"CATEGORIES:MEETING"},
     {{"category", "0"}, {"cal.categories", "MEETING"}}},
    {"HSPHoliday",
     Phone(PHONE_MODEL_HSP),
     kEvent,
     {"CATEGORIES:HOLIDAY"},
     {{"category", "4"}, {"cal.categories", "HOLIDAY"}}},
    {"HSPAnniversary",
     Phone(PHONE_MODEL_HSP, {G::DescriptionSwapModels}),
     kEvent,
     {"CATEGORIES:Anniversary", "DESCRIPTION:Wedding"},
     {{"category", "1"}, {"cal.anniversary", "1"}, {"cal.categories", "Anniversary"}, {"cal.body", "Wedding"}}},
    {"HSPWithoutCategories", Phone(PHONE_MODEL_HSP), kEvent, {"SUMMARY:x"}, {{"category", "0"}, {"cal.subject", "x"}}},
    {"HSPTask",
     Phone(PHONE_MODEL_HSP),
     kTask,
     {"CATEGORIES:HOLIDAY", "SUMMARY:x"},
     {{"cal.categories", "HOLIDAY"}, {"task.subject", "x"}}},
};

// Empty because the rows need no common setup: the test body builds its scopes, parser and item
// afresh for each row.
class EventReader : public ::testing::TestWithParam<ReaderCase> {};

// Sends one row through ParseToCalendar, HSP rows included, then compares the whole item and the
// trace. The environment is set up first, the item is given its entry code next, and the parse
// comes last.
TEST_P(EventReader, FillsTheItem) {
    const ReaderCase& c = GetParam();
    // ParseToCalendar takes just the text and the item, so the phone reaches the reader through
    // this scope. It must be in place before the parse, and as a local declared ahead of the
    // parser it also outlives it.
    PhoneScope phone(c.phone);
    ZoneScope zone(c.zone);
    CVCalParser parser;
    CVCalItem item;
    // Has to be set before the parse, since the reader works from the code it finds in the item,
    // and it must be the same code that ExpectedMembers is given below.
    item.m_nCategory = c.category;
    // Opened after the setup and right before the parse, because the last check allows exactly one
    // line.
    TraceCapture trace;
    // An ASSERT, so a refused text ends the row here instead of adding a misleading list of member
    // differences. The temporary string from Text lives until the call has returned.
    ASSERT_EQ(parser.ParseToCalendar(Text(c).c_str(), &item), 0);
    // Compares the item as a whole rather than the listed members alone, so a member that the
    // reader fills unexpectedly fails the row as well.
    EXPECT_EQ(ItemMembers(item), ExpectedMembers(c.category, c.expected));
    // The text must match letter for letter, including the spelling "VCalender". HSP rows expect
    // this same single line, so the twin that runs before the ordinary reader may not trace a line
    // of its own.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Tessaly : PostParseProcess(VCalender)"});
}

// Names the tests Rows/EventReader.FillsTheItem/ followed by the row's name, so a single row can
// be picked with a filter. Without the lambda the rows would be numbered, and their names would
// change whenever one is inserted.
INSTANTIATE_TEST_SUITE_P(Rows, EventReader, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer cut short: neither END line arrives and the last property has no CR LF. The reader
// must still accept the text, keep both properties and finish its work on the item, which shows in
// the category becoming 0.
TEST(EventReaderText, ObjectWithoutEndLinesKeepsWhatItHolds) {
    // The braces matter. With round ones, PhoneScope phone(Phone(PHONE_FAMILY_1)) would declare a
    // function taking a Phone, and no scope would be set up.
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    CVCalParser parser;
    CVCalItem item;
    // The date also stops before its time part, and 20080701 alone is read as midnight of that
    // day. No zone scope is needed, as this phone takes times as local.
    ASSERT_EQ(parser.ParseToCalendar("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:cut\r\nDTSTART:20080701", &item), 0);
    EXPECT_EQ(
        ItemMembers(item),
        ExpectedMembers(kEvent, {{"category", "0"}, {"cal.subject", "cut"}, {"cal.start", "2008-07-01 00:00:00"}}));
}

// Calls the two readers directly, since the parse entry is given an item in the other tests. Both
// must answer 1 for a null item, distinct from the 0 that a successful parse returns, and must not
// dereference it.
TEST(EventReaderText, ReadersRefuseAMissingItem) {
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    CVCalParser parser;
    EXPECT_EQ(parser.PostParseProcess(nullptr), 1);
    EXPECT_EQ(parser.PostParseProcess_HSP(nullptr), 1);
}

}  // namespace
