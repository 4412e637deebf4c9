// An event and a task written for a phone and read back through the manager,
// per family and for the model groups that change the text, in a zone with
// daylight saving and on UTC models. Where the text cannot carry a member
// (or carries it in another form) the row states the expected difference.
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarRecordText.h"
#include "CalendarTestSupport.h"
#include "manager/SMLParseManager.h"
#include "support/RoundTrip.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// The members a round trip keeps.
const std::set<std::string> kEventKeys = {
    "cal.start",       "cal.end",          "cal.subject",       "cal.body",      "cal.location",       "cal.categories",
    "cal.reminderSet", "cal.reminderUnit", "cal.reminderLead",  "cal.recurring", "cal.recurrenceType", "cal.interval",
    "cal.occurrences", "cal.patternEnd",   "cal.dayOfWeekMask", "cal.instance",  "cal.sensitivity"};
// The status text and the completion date are left out, so a difference in them does not fail a
// row.
const std::set<std::string> kTaskKeys = {"task.subject",     "task.body",     "task.start",
                                         "task.due",         "task.priority", "task.complete",
                                         "task.reminderSet", "task.reminder", "task.sensitivity"};

// Reduces a full member map to the compared keys. A key missing from the map throws from at(), so
// a misspelt entry in a key set fails the test instead of comparing two empty texts.
Members Pick(const Members& all, const std::set<std::string>& keys) {
    Members out;
    for (const auto& key : keys) out[key] = all.at(key);
    return out;
}

// One row runs both an event and a task on the same phone. The two functions fill a default
// record, and the two difference maps are laid over the members of that original to give what is
// expected back.
struct TripCase {
    // The zone comes last with Berlin as its default, so a row names one only when it must run
    // elsewhere.
    TripCase(const char* n, Phone p, std::function<void(CCalendarItem&)> e, Members ed,
             std::function<void(CTaskItem&)> t, Members td, TIME_ZONE_INFORMATION z = BerlinZone())
        : name(n),
          phone(std::move(p)),
          event(std::move(e)),
          eventDiff(std::move(ed)),
          task(std::move(t)),
          taskDiff(std::move(td)),
          zone(z) {}
    // Becomes the test name's suffix, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    Phone phone;
    std::function<void(CCalendarItem&)> event;
    Members eventDiff;  // members read back differently, with the value read
    std::function<void(CTaskItem&)> task;
    Members taskDiff;
    TIME_ZONE_INFORMATION zone;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const TripCase& c, std::ostream* os) { *os << c.name; }

// A weekly Monday and Wednesday meeting in summer time, 15 minutes' notice,
// until a date in winter time.
void Meeting(CCalendarItem& c) {
    c.m_strCategories = "MEETING";
    // 7 July 2008 is a Monday, so the start falls on one of the rule's own weekdays.
    c.m_dtStart = Dt(2008, 7, 7, 9, 0);
    c.m_dtEnd = Dt(2008, 7, 7, 10, 30);
    c.m_strSubject = "Planning";
    c.m_strBody = "Agenda";
    // The semicolon separates value components in the text, so the location comes back whole only
    // if it is escaped on the way out and restored on the way in.
    c.m_strLocation = "Room;1";
    c.m_bReminderSet = 1;
    // Unit 1 counts minutes, so the lead of 15 is a quarter of an hour.
    c.m_nReminderUnit = 1;
    c.m_nReminderLead = 15;
    c.m_bIsRecurring = 1;
    c.m_nRecurrenceType = 2;
    c.m_nInterval = 1;
    // Monday is 2 and Wednesday is 8, so the mask is 10. A family that writes just the start's day
    // brings back 2.
    c.m_nDayOfWeekMask = 2 | 8;
    // Berlin is two hours ahead of UTC at the start and one hour ahead here, so converting both
    // with one fixed offset would move one of them by an hour.
    c.m_dtPatternEnd = Dt(2008, 12, 15, 9, 0);
}

// Runs Meeting first, so what the row's function assigns wins. The function is captured by copy
// because the returned one outlives this call.
std::function<void(CCalendarItem&)> MeetingWith(std::function<void(CCalendarItem&)> more) {
    return [more](CCalendarItem& c) {
        Meeting(c);
        more(c);
    };
}

// The dates lie at midnight, so a shift between local time and UTC shows at once in the hour, and
// the reminder falls between start and due date.
void Report(CTaskItem& t) {
    t.m_strSubject = "Report";
    t.m_strBody = "Quarterly";
    t.m_dtStart = Dt(2008, 7, 2, 0, 0);
    t.m_dtDue = Dt(2008, 7, 5, 0, 0);
    t.m_nPriority = 2;
    t.m_bComplete = 1;
    t.m_bReminderSet = 1;
    t.m_dtReminder = Dt(2008, 7, 4, 9, 0);
}

// Works as MeetingWith does: the base task first, then the row's changes over it.
std::function<void(CTaskItem&)> ReportWith(std::function<void(CTaskItem&)> more) {
    return [more](CTaskItem& t) {
        Report(t);
        more(t);
    };
}

const TripCase kCases[] = {
    // Family 0 writes a weekly rule without its days, and MEETING is a
    // personal item there.
    {"Family0",
     Phone(PHONE_FAMILY_0),
     Meeting,
     {{"cal.dayOfWeekMask", "0"}, {"cal.categories", "PERSONAL"}, {"cal.patternEnd", "2008-12-15 09:00:00"}},
     Report,
     {{"task.body", ""}}},
    {"Family0WithTaskDescription",
     Phone(PHONE_FAMILY_0, {}, {P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "PERSONAL"; }),
     {{"cal.dayOfWeekMask", "0"}},
     Report,
     {}},
    {"Family1",
     Phone(PHONE_FAMILY_1, {}, {P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) {
         c.m_strCategories = "PERSONAL";
         // Unit 2 counts hours, so this row takes a lead of two hours through the text instead of
         // Meeting's 15 minutes.
         c.m_nReminderUnit = 2;
         c.m_nReminderLead = 2;
     }),
     {},
     Report,
     {}},
    // The summary of an anniversary travels as DESCRIPTION and comes back as
    // the subject; the anniversary's own description is not written.
    {"Family1AnniversaryOnSwapModel",
     Phone(PHONE_FAMILY_1, {G::DescriptionSwapModels}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "ANNIVERSARY"; }),
     {{"cal.body", ""}},
     ReportWith([](CTaskItem&) {}),
     {{"task.subject", ""}, {"task.body", "Report"}}},
    // A category word the family does not write is not read back.
    {"Family2",
     Phone(PHONE_FAMILY_2, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     Meeting,
     {{"cal.categories", ""}},
     Report,
     // The task dates are local fields with "Z" and come back as UTC times.
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    {"Family2ExtendedCategories",
     Phone(PHONE_FAMILY_2, {G::ExtendedCategoryModels}, {P::IsUseUTCA}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "TRAVEL"; }),
     {},
     Report,
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}, {"task.body", ""}}},
    {"Family2UndatedTask",
     Phone(PHONE_FAMILY_2, {}, {P::IsUseUTCA, P::IsAbleToTaskNoDateEnc, P::ISTaskHaveDesc}),
     Meeting,
     {{"cal.categories", ""}},
     ReportWith([](CTaskItem& t) { t.m_dtStart = DateTimeValue(kNoDateValue); }),
     {{"task.due", "2008-07-05 02:00:00"}}},
    {"Family3",
     Phone(PHONE_FAMILY_3, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     Meeting,
     {},
     Report,
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    {"Family3LocalDateTasks",
     Phone(PHONE_FAMILY_3, {G::TaskLocalDateModels}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     Meeting,
     {},
     Report,
     {}},
    {"Family3UtcModelInUtcHost",
     Phone(PHONE_FAMILY_3, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     Meeting,
     {},
     Report,
     {},
     UtcZone()},
    // Family 4 writes one weekday (the start's) and the task's subject as its
    // DESCRIPTION.
    {"Family4",
     Phone(PHONE_FAMILY_4),
     Meeting,
     {{"cal.dayOfWeekMask", "2"}},
     Report,
     {{"task.subject", ""}, {"task.body", "Report"}}},
    // An anniversary that keeps its summary, and its description with it.
    {"Family4AnniversaryEndAndSummaryKeep",
     Phone(PHONE_FAMILY_4, {G::AnniversaryEndModels, G::SummaryKeepModels}),
     MeetingWith([](CCalendarItem& c) {
         c.m_strCategories = "ANNIVERSARY";
         // Takes back the weekly rule that Meeting has set. Copying from a fresh record restores
         // the defaults without repeating their values here.
         const CCalendarItem plain;
         c.m_bIsRecurring = plain.m_bIsRecurring;
         c.m_nRecurrenceType = plain.m_nRecurrenceType;
         c.m_nInterval = plain.m_nInterval;
         c.m_nDayOfWeekMask = plain.m_nDayOfWeekMask;
         c.m_dtPatternEnd = plain.m_dtPatternEnd;
     }),
     {},
     Report,
     {{"task.subject", ""}, {"task.body", "Report"}}},
    // A MISCELLANEOUS item's summary travels as DESCRIPTION like an
    // anniversary's and comes back as the subject; its description is not
    // written.
    {"Family1MiscellaneousOnSwapModel",
     Phone(PHONE_FAMILY_1, {G::DescriptionSwapModels, G::MiscEndModels}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "MISCELLANEOUS"; }),
     {{"cal.body", ""}},
     Report,
     {{"task.subject", ""}, {"task.body", "Report"}}},
    {"Family1MiscellaneousOnMiscDescriptionModels",
     Phone(PHONE_FAMILY_1, {G::MiscDescriptionModels, G::MiscEndModels}, {P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "MISCELLANEOUS"; }),
     {},
     Report,
     {}},
    {"Family4ExtendedCard", Phone(PHONE_FAMILY_4, {G::ExtendedCardModels}), Meeting, {}, Report, {}, UtcZone()},
    {"Family5",
     Phone(PHONE_FAMILY_5, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "APPOINTMENT"; }),
     {},
     Report,
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    {"MultiLineTextsOnFamily5",
     Phone(PHONE_FAMILY_5, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) {
         c.m_strCategories = "APPOINTMENT";
         // The middle line looks like the end of the event block. If it reached the text as a line
         // of its own, the reader could close the event there and lose the rest of the body.
         c.m_strBody = "Line 1\r\nEND:VEVENT\r\nLine 3";
     }),
     {},
     ReportWith([](CTaskItem& t) { t.m_strBody = "a\r\nb"; }),
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    {"HSP",
     Phone(PHONE_MODEL_HSP, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) { c.m_strCategories = "HOLIDAY"; }),
     {},
     Report,
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    // An event that starts before and ends after the spring transition.
    {"AcrossTheDaylightTransitionOnAUtcModel",
     Phone(PHONE_FAMILY_3, {}, {P::IsUseUTCA, P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) {
         // On this Sunday Berlin's clocks jump from 02:00 to 03:00. The start is 00:30 UTC and the
         // end 02:00 UTC, so the event lasts one and a half hours though its clock times lie two
         // and a half apart.
         c.m_dtStart = Dt(2008, 3, 30, 1, 30);
         c.m_dtEnd = Dt(2008, 3, 30, 4, 0);
         // Bit 1 is Sunday, the weekday of the new start.
         c.m_nDayOfWeekMask = 1;
         // This is the day the clocks go back, but 01:30 comes before the change and still counts
         // as summer time. In UTC it is 23:30 on 25 October, so the date changes as well as the
         // hour.
         c.m_dtPatternEnd = Dt(2008, 10, 26, 1, 30);
     }),
     {},
     Report,
     {{"task.start", "2008-07-02 02:00:00"}, {"task.due", "2008-07-05 02:00:00"}}},
    {"AcrossTheDaylightTransitionOnALocalModel",
     Phone(PHONE_FAMILY_1, {}, {P::ISTaskHaveDesc}),
     MeetingWith([](CCalendarItem& c) {
         c.m_strCategories = "PERSONAL";
         // The clocks go back from 03:00 to 02:00 between start and end, so three and a half hours
         // pass while the clock times differ by two and a half. A local model has to keep the
         // clock times.
         c.m_dtStart = Dt(2008, 10, 26, 1, 30);
         c.m_dtEnd = Dt(2008, 10, 26, 4, 0);
         c.m_nDayOfWeekMask = 1;
     }),
     {},
     Report,
     {}},
};

class CalendarRoundTrip : public ::testing::TestWithParam<TripCase> {};

// Writes the row's event as text, reads that text into a second record and compares the two member
// by member.
TEST_P(CalendarRoundTrip, EventKeepsItsMembers) {
    const TripCase& c = GetParam();
    // The phone and zone scopes are declared before the manager, so they outlast it, and the model
    // handed over below stays valid for as long as the manager exists.
    PhoneScope phone(c.phone);
    ZoneScope zone(c.zone);
    CSMLParseManager manager;
    manager.SetModelInfo(&phone.Model());
    // Every property the writers know is declared, so a member that is lost comes from the
    // family's format and not from a narrow capability.
    manager.SetContentsCapablity(BuildCap(FullCap()));

    CCalendarItem original;
    c.event(original);
    std::string text;
    const std::unique_ptr<CCalendarItem> read = testsupport::RoundTrip(manager, SYNC_ITEM_CALENDAR, original, &text);
    // Stops before the null record would be dereferenced below, and shows the text that could not
    // be read.
    ASSERT_TRUE(read) << text;

    // The expectation starts from the original record, so a row lists only what the format
    // changes.
    Members expected = Pick(CalendarMembers(original), kEventKeys);
    for (const auto& [key, value] : c.eventDiff) expected[key] = value;
    EXPECT_EQ(Pick(CalendarMembers(*read), kEventKeys), expected) << text;
}

// Takes the same path as the event test, with the task item type and the task keys.
TEST_P(CalendarRoundTrip, TaskKeepsItsMembers) {
    const TripCase& c = GetParam();
    PhoneScope phone(c.phone);
    ZoneScope zone(c.zone);
    CSMLParseManager manager;
    manager.SetModelInfo(&phone.Model());
    manager.SetContentsCapablity(BuildCap(FullCap()));

    CTaskItem original;
    c.task(original);
    std::string text;
    const std::unique_ptr<CTaskItem> read = testsupport::RoundTrip(manager, SYNC_ITEM_TASK, original, &text);
    ASSERT_TRUE(read) << text;

    // Both sides are cut down to the same keys before they are compared; a difference under a key
    // outside that set would add an entry and fail the row.
    Members expected = Pick(TaskMembers(original), kTaskKeys);
    for (const auto& [key, value] : c.taskDiff) expected[key] = value;
    EXPECT_EQ(Pick(TaskMembers(*read), kTaskKeys), expected) << text;
}

INSTANTIATE_TEST_SUITE_P(Rows, CalendarRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
