/*
 * Feeds small vCalendar texts to the profile-driven reader and checks which members of the item
 * they fill. Most tests build a device profile from JSON, pass one VEVENT or VTODO block through
 * Read, and compare the event or task half of the item. The item's category code must be set
 * before parsing, since it decides which half is filled: 0 for an event, 2 for a task. Tables
 * cover the choice of text fields, the reminder forms and the completion flag, and single tests
 * cover whole records and the cases where nothing may be filled.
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
using testsupport::DateText;
using testsupport::Dt;
using testsupport::ZoneScope;

// Reads the lines of one VEVENT or VTODO block into an item of the code.
void Read(CDeviceProfile& profile, int code, const std::string& block, const std::string& lines, CVCalItem& item) {
    // The parser lives for this one call and works with the address of the caller's profile, which
    // must stay alive until the parse returns.
    CVCalParser parser;
    parser.m_pProfile = &profile;
    item.m_nCategory = code;
    // The END line is appended directly, so each property line passed in must bring its own CR LF;
    // otherwise the last one would run into it.
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:" + block + "\r\n" + lines + "END:" + block + "\r\nEND:VCALENDAR\r\n";
    // A return of 0 means success. A failed ASSERT leaves only this helper, so the calling test
    // goes on and its own checks fail as well.
    ASSERT_EQ(parser.ParseToCalendar12(CString(text), &item), 0);
}

// Each pair gives a field code and the property that fills it: code 8 is the subject and code 3
// the body. PERSONAL has the two the other way round from MEETING, which makes the chosen category
// visible in the result.
const char* const kCategoryProfile = R"({"decodeMode": "P", "memoLengthLimit": 1,
    "defaultScheduleCategory": "%DEFAULT%",
    "scheduleCategories": {
      "MEETING": {"properties": [[8, "SUMMARY"], [3, "DESCRIPTION"]]},
      "PERSONAL": {"properties": [[3, "SUMMARY"], [8, "DESCRIPTION"]]}
    },
    "taskProperties": [[3, "SUMMARY"], [8, "DESCRIPTION"]]})";

std::string CategoryProfile(const std::string& defaultName) {
    std::string json = kCategoryProfile;
    // The marker is nine characters long; the quotes around it stay, so the name becomes a JSON
    // string.
    json.replace(json.find("%DEFAULT%"), 9, defaultName);
    return json;
}

// The last three members are the texts expected in the event, where an empty one means that
// nothing was read into it.
struct TextCase {
    const char* name;
    const char* defaultCategory;
    const char* lines;
    const char* subject;
    const char* body;
    const char* categories;
};

class EventReader12Texts : public ::testing::TestWithParam<TextCase> {};

// Which member a SUMMARY or DESCRIPTION fills is the field code of the
// event's schedule category (or of the default category).
TEST_P(EventReader12Texts, FollowTheCategoryTable) {
    const TextCase& c = GetParam();
    auto profile = MakeProfile(CategoryProfile(c.defaultCategory));
    CVCalItem item;
    // Code 0 makes the reader fill the event half, which is the half checked below.
    Read(*profile, 0, "VEVENT", c.lines, item);
    EXPECT_EQ(item.m_calendar.m_strSubject, c.subject);
    EXPECT_EQ(item.m_calendar.m_strBody, c.body);
    EXPECT_EQ(item.m_calendar.m_strCategories, c.categories);
}

// With PERSONAL, SUMMARY has code 3 and DESCRIPTION code 8, so "s" ends in the body and "d" in the
// subject. The category is matched without regard to case but stored as written, and it counts
// even when its line follows the texts.
const TextCase kTextCases[] = {
    {"Meeting", "", "CATEGORIES:MEETING\r\nSUMMARY:s\r\nDESCRIPTION:d\r\n", "s", "d", "MEETING"},
    {"PersonalSwapsTheFields", "", "CATEGORIES:PERSONAL\r\nSUMMARY:s\r\nDESCRIPTION:d\r\n", "d", "s", "PERSONAL"},
    {"LowerCaseCategory", "", "CATEGORIES:meeting\r\nSUMMARY:s\r\n", "s", "", "meeting"},
    {"CategoryAfterTheTexts", "", "SUMMARY:s\r\nDESCRIPTION:d\r\ncategories:PERSONAL\r\n", "d", "s", "PERSONAL"},
    {"UnknownCategoryTakesTheDefault", "PERSONAL", "CATEGORIES:HOLIDAY\r\nSUMMARY:s\r\n", "", "s", "HOLIDAY"},
    {"NoCategoryTakesTheDefault", "MEETING", "SUMMARY:s\r\nDESCRIPTION:d\r\n", "s", "d", ""},
    {"UnknownCategoryWithoutDefaultReadsNoText", "", "CATEGORIES:HOLIDAY\r\nSUMMARY:s\r\nDESCRIPTION:d\r\n", "", "",
     "HOLIDAY"},
    {"FirstComponentIsTheCategory", "", "CATEGORIES:MEETING;WORK\r\nSUMMARY:s\r\n", "s", "", "MEETING"},
    // A phone that does not escape ";" in a text gets it back whole.
    {"UnescapedSemicolonKeptInTheText", "", "CATEGORIES:MEETING\r\nSUMMARY:a;b\r\n", "a;b", "", "MEETING"},
    {"QuotedPrintableText", "", "CATEGORIES:MEETING\r\nSUMMARY;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe\r\n",
     "Gr\xC3\xBC\xC3\x9F"
     "e",
     "", "MEETING"},
};

// The row names become part of the test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, EventReader12Texts, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventReader12, EventMembers) {
    ZoneScope zone(BerlinZone());
    auto profile = MakeProfile(R"({"decodeMode": "C", "memoLengthLimit": 1})");
    CVCalItem item;
    // The values are deliberately uneven: an escaped semicolon, two blanks before the count, and a
    // class in lower case with blanks around it.
    Read(*profile, 0, "VEVENT",
         "DTSTART:20080501T090000Z\r\nDTEND:20080501T103000\r\nLOCATION:Room\\; 1\r\n"
         "AALARM:20080501T084500Z;-PT15M;1;\r\nRRULE:W1 MO FR  #4\r\nCLASS: private \r\nPRIORITY:3\r\n"
         "STATUS:COMPLETED\r\n",
         item);
    const CCalendarItem& e = item.m_calendar;
    // The calendar UTC flag is off: the "Z" is ignored.
    EXPECT_EQ(DateText(e.m_dtStart), DateText(Dt(2008, 5, 1, 9, 0)));
    EXPECT_EQ(DateText(e.m_dtEnd), DateText(Dt(2008, 5, 1, 10, 30)));
    EXPECT_EQ(e.m_strLocation, "Room; 1");
    EXPECT_EQ(e.m_bReminderSet, 1);
    EXPECT_EQ(e.m_nReminderUnit, 1);
    // The lead comes from "-PT15M": 15 of unit 1, which is minutes.
    EXPECT_EQ(e.m_nReminderLead, 15);
    EXPECT_EQ(e.m_bIsRecurring, 1);
    EXPECT_EQ(e.m_nRecurrenceType, 2);
    EXPECT_EQ(e.m_nInterval, 1);
    // Monday is 2 and Friday is 32, so "MO FR" gives 34.
    EXPECT_EQ(e.m_nDayOfWeekMask, 2 | 32);
    EXPECT_EQ(e.m_nOccurrences, 4);
    EXPECT_EQ(e.m_nSensitivity, 1);
    // CLASS is read into both halves of the item, whichever kind it is.
    EXPECT_EQ(item.m_task.m_nSensitivity, 1);
    // Task properties are not read into an event.
    EXPECT_EQ(item.m_task.m_nPriority, 0);
    // STATUS:COMPLETED is among the lines, yet it must leave the task half alone because the item
    // is an event.
    EXPECT_EQ(item.m_task.m_bComplete, 0);
    EXPECT_EQ(item.m_task.m_strStatus, "");
}

// With the flag on, 07:00 with "Z" becomes 09:00, as Berlin is two hours ahead of UTC in May.
TEST(EventReader12, UtcFlagConvertsUtcTimes) {
    ZoneScope zone(BerlinZone());
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1, "calendarUtc": 1})");
    CVCalItem item;
    Read(*profile, 0, "VEVENT", "DTSTART:20080501T070000Z\r\nDTEND:20080501T103000\r\nAALARM:20080501T064500Z\r\n",
         item);
    EXPECT_EQ(DateText(item.m_calendar.m_dtStart), DateText(Dt(2008, 5, 1, 9, 0)));
    // Without a "Z" the text is local time.
    EXPECT_EQ(DateText(item.m_calendar.m_dtEnd), DateText(Dt(2008, 5, 1, 10, 30)));
    // No duration: the lead time is the minutes between run time and start.
    EXPECT_EQ(item.m_calendar.m_bReminderSet, 1);
    EXPECT_EQ(item.m_calendar.m_nReminderUnit, 1);
    // The alarm's 06:45 UTC is 08:45 local time, 15 minutes before the converted start. Both times
    // must be converted for this to come out right.
    EXPECT_EQ(item.m_calendar.m_nReminderLead, 15);
}

// A row without a reminder expects 0 in all three numbers.
struct AlarmCase {
    const char* name;
    const char* lines;
    int reminderSet;
    int unit;
    int lead;
};

class EventReader12Alarm : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(EventReader12Alarm, SetsTheReminder) {
    const AlarmCase& c = GetParam();
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1})");
    CVCalItem item;
    // A fresh item's start holds the value 0.0, which is a date. Setting it to no date gives the
    // row without a DTSTART no start from which a lead could be counted.
    item.m_calendar.m_dtStart = DateTimeValue(kNoDateValue);
    Read(*profile, 0, "VEVENT", c.lines, item);
    EXPECT_EQ(item.m_calendar.m_bReminderSet, c.reminderSet);
    EXPECT_EQ(item.m_calendar.m_nReminderUnit, c.unit);
    EXPECT_EQ(item.m_calendar.m_nReminderLead, c.lead);
}

// Units 2, 3 and 4 are hours, days and weeks; "-P2W" gives unit 4 with a lead of 2. A duration in
// seconds sets no reminder even though start and run time are both present, so the minutes between
// them do not stand in for a duration that cannot be read.
const AlarmCase kAlarmCases[] = {
    {"Hours", "DTSTART:20080501T090000Z\r\nAALARM:20080501T070000Z;-PT2H;1;\r\n", 1, 2, 2},
    {"Days", "DTSTART:20080501T090000Z\r\nAALARM:20080430T090000Z;-P1D;1;\r\n", 1, 3, 1},
    {"Weeks", "DTSTART:20080501T090000Z\r\nAALARM:20080417T090000Z;-P2W;1;\r\n", 1, 4, 2},
    {"UnknownDurationUnit", "DTSTART:20080501T090000Z\r\nAALARM:20080501T070000Z;-PT2S;1;\r\n", 0, 0, 0},
    {"NoStartAndNoDuration", "AALARM:20080501T070000Z;;1;\r\n", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, EventReader12Alarm, ::testing::ValuesIn(kAlarmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventReader12, UnrecognisedRuleLeavesNoRecurrence) {
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1})");
    CVCalItem item;
    // The count "#3" is well formed, but without a known rule letter before it the event must stay
    // single.
    Read(*profile, 0, "VEVENT", "RRULE:X1 #3\r\n", item);
    EXPECT_EQ(item.m_calendar.m_bIsRecurring, 0);
    EXPECT_EQ(item.m_calendar.m_nRecurrenceType, 0);
}

TEST(EventReader12, TaskMembers) {
    ZoneScope zone(BerlinZone());
    // The task dates have a UTC flag of their own. In January Berlin is one hour ahead, so 08:00
    // with "Z" is read as 09:00.
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1, "taskUtc": 1,
        "taskProperties": [[8, "SUMMARY"], [3, "DESCRIPTION"]]})");
    CVCalItem item;
    Read(*profile, 2, "VTODO",
         "DTSTART:20080115T080000Z\r\nDTEND:20080116T160000Z\r\nSUMMARY:Report\r\nDESCRIPTION:Ch. 3\r\n"
         "AALARM:20080116T070000Z;;;\r\nPRIORITY:2\r\nSTATUS:COMPLETED\r\nCOMPLETED:20080116T120000Z\r\n"
         "LOCATION:ignored\r\nCATEGORIES:WORK\r\nCLASS:PRIVATE\r\n",
         item);
    const CTaskItem& t = item.m_task;
    EXPECT_EQ(DateText(t.m_dtStart), DateText(Dt(2008, 1, 15, 9, 0)));
    // A VTODO's DTEND is its due date.
    EXPECT_EQ(DateText(t.m_dtDue), DateText(Dt(2008, 1, 16, 17, 0)));
    EXPECT_EQ(t.m_strSubject, "Report");
    EXPECT_EQ(t.m_strBody, "Ch. 3");
    EXPECT_EQ(t.m_bReminderSet, 1);
    // A task keeps the moment of its reminder, here 07:00 UTC as 08:00 local time, where an event
    // keeps a unit and a lead.
    EXPECT_EQ(DateText(t.m_dtReminder), DateText(Dt(2008, 1, 16, 8, 0)));
    EXPECT_EQ(t.m_nPriority, 2);
    EXPECT_EQ(t.m_strStatus, "COMPLETED");
    EXPECT_EQ(t.m_bComplete, 1);
    EXPECT_EQ(DateText(t.m_dtCompleted), DateText(Dt(2008, 1, 16, 13, 0)));
    EXPECT_EQ(t.m_nSensitivity, 1);
    // LOCATION belongs to events, so a task's line leaves the event half's location empty.
    EXPECT_EQ(item.m_calendar.m_strLocation, "");
    // The category is taken before the walk for every item.
    EXPECT_EQ(item.m_calendar.m_strCategories, "WORK");
}

struct CompletionCase {
    const char* name;
    const char* lines;
    int complete;
    const char* status;
};

class TaskReader12Completion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(TaskReader12Completion, SetsTheFlag) {
    const CompletionCase& c = GetParam();
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 1})");
    CVCalItem item;
    // Code 2 selects the task half, which holds both the flag and the status text.
    Read(*profile, 2, "VTODO", c.lines, item);
    EXPECT_EQ(item.m_task.m_bComplete, c.complete);
    EXPECT_EQ(item.m_task.m_strStatus, c.status);
}

// Either a completed status, in any case, or a completion date sets the flag. In the last row
// STATUS sets it and the empty COMPLETED after it clears it again, while the status text stays.
const CompletionCase kCompletionCases[] = {
    {"NeedsAction", "STATUS:NEEDS ACTION\r\n", 0, "NEEDS ACTION"},
    {"StatusCompleted", "STATUS:COMPLETED\r\n", 1, "COMPLETED"},
    {"StatusCompletedInLowerCase", "status:completed\r\n", 1, "completed"},
    {"CompletedDate", "COMPLETED:20080116T120000Z\r\n", 1, ""},
    {"EmptyCompletedClears", "STATUS:COMPLETED\r\nCOMPLETED:\r\n", 0, "COMPLETED"},
};

INSTANTIATE_TEST_SUITE_P(Table, TaskReader12Completion, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only calendar items (code 0) and tasks (code 2) are filled.
TEST(EventReader12, OtherCategoryCodesAreNotFilled) {
    // The default category gives SUMMARY a field to go to, so an empty subject below is due to the
    // item's code and not to a missing table entry.
    auto profile = MakeProfile(CategoryProfile("MEETING"));
    CVCalItem item;
    Read(*profile, -1, "VEVENT", "SUMMARY:s\r\nDTSTART:20080501T090000Z\r\nCLASS:PRIVATE\r\n", item);
    EXPECT_EQ(item.m_calendar.m_strSubject, "");
    // 0.0 is the value a fresh date holds, so the DTSTART line has not been written into the item.
    EXPECT_EQ(item.m_calendar.m_dtStart.GetValue(), 0.0);
    EXPECT_EQ(item.m_calendar.m_nSensitivity, 0);
}

TEST(EventReader12, WithoutAProfileTheReaderFails) {
    CVCalParser parser;
    CVCalItem item;
    // The step is called directly on a parser whose profile was not set; it must report an error
    // through a return value other than 0.
    EXPECT_NE(parser.PostParseProcess12(&item), 0);
}

}  // namespace
