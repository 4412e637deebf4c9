// CalItemToVCal_HSP: the general mechanics without model groups, fewer
// properties, and alarms as the run time alone.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"
#include "datetime/KeywordTables.h"
#include "support/CalendarItems.h"
#include "support/TraceCapture.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// One row of the table. It names predicates but no model groups, since the test gives the same two
// groups to every row to show that this writer ignores them. The capability defaults to the full
// one, so rows that test missing declarations pass their own.
struct HSPCase {
    HSPCase(const char* n, std::vector<ModelPredicate> p, std::function<void(CVCalItem&)> f, std::vector<std::string> l,
            Cap c = FullCap())
        : name(n), predicates(std::move(p)), fill(std::move(f)), lines(std::move(l)), cap(std::move(c)) {}
    const char* name;
    std::vector<ModelPredicate> predicates;
    std::function<void(CVCalItem&)> fill;
    std::vector<std::string> lines;
    Cap cap;
};

// Lets gtest print the row's name instead of its bytes; it is found through the namespace of
// HSPCase.
void PrintTo(const HSPCase& c, std::ostream* os) { *os << c.name; }

// Base of the event rows. The semicolon in the location must come out as it is, because this
// writer does not escape it.
void Event(CVCalItem& item) {
    item.m_nCategory = CATEGORY_APPOINTMENT;
    item.m_calendar.m_dtStart = Dt(2008, 1, 1, 9, 0);
    item.m_calendar.m_dtEnd = Dt(2008, 1, 1, 10, 0);
    item.m_calendar.m_strSubject = "Standup meeting";
    item.m_calendar.m_strBody = "Daily";
    item.m_calendar.m_strLocation = "a;b";
}

// Sets the category after Event has chosen CATEGORY_APPOINTMENT, then hands just the calendar part
// to more, so a row cannot change the category there.
testsupport::ItemSetup With(std::function<void(CCalendarItem&)> more, int category = CATEGORY_APPOINTMENT) {
    return testsupport::Then(Event, [more, category](CVCalItem& item) {
        item.m_nCategory = category;
        more(item.m_calendar);
    });
}

// Keeps the texts of Event, so the expected text is kEvent with the rule behind it. SetRule goes
// first and more may then replace single fields.
std::function<void(CVCalItem&)> Rule(int type, std::function<void(CCalendarItem&)> more = {}) {
    return With([type, more](CCalendarItem& c) {
        testsupport::SetRule(c, type);
        if (more) more(c);
    });
}

// The lines of the unchanged event in writing order. Rules and alarms come after SUMMARY, which is
// why EventPlus can simply append. It must stay above kCases, whose initialisation copies it.
const std::vector<std::string> kEvent = {"CATEGORIES:APPOINTMENT", "DTSTART:20080101T090000Z",
                                         "DTEND:20080101T100000Z", "LOCATION:a;b",
                                         "DESCRIPTION:Daily",      "SUMMARY:Standup meeting"};

std::vector<std::string> EventPlus(std::vector<std::string> more) {
    std::vector<std::string> lines = kEvent;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

void Task(CVCalItem& item) {
    item.m_nCategory = CATEGORY_TASK;
    item.m_task.m_strSubject = "Report";
    item.m_task.m_strBody = "Quarterly";
    // A missing start is written as DTSTART:45010101T000000Z, and is left out on a phone with
    // IsAbleToTaskNoDateEnc.
    item.m_task.m_dtStart = DateTimeValue(kNoDateValue);
    item.m_task.m_dtDue = Dt(2008, 1, 5, 17, 0);
    item.m_task.m_nPriority = 3;
    item.m_task.m_bReminderSet = 1;
    item.m_task.m_dtReminder = Dt(2008, 1, 5, 9, 0);
}

const HSPCase kCases[] = {
    {"Appointment", {P::IsUseUTCA}, Event, kEvent},
    // A model outside IsUseUTCA has no date form on this family: no date
    // line, and no reminder, is written rather than an empty one.
    {"LocalModelWritesNoDateLines",
     {},
     With([](CCalendarItem& c) {
         // The reminder is fully set, so the absence of AALARM comes from the model and not from
         // the item.
         c.m_bReminderSet = 1;
         c.m_nReminderUnit = 1;
         c.m_nReminderLead = 15;
         c.m_strLocation.Empty();
         c.m_strBody.Empty();
         c.m_strSubject.Empty();
     }),
     {"CATEGORIES:APPOINTMENT"}},
    {"ReminderOnAUtcModel",
     {P::IsUseUTCA},
     With([](CCalendarItem& c) {
         // Unit 1 counts in minutes: 15 before 09:00 gives 084500Z. The time stands alone, with no
         // duration or repeat fields after it.
         c.m_bReminderSet = 1;
         c.m_nReminderUnit = 1;
         c.m_nReminderLead = 15;
     }),
     EventPlus({"AALARM:20080101T084500Z"})},
    {"MiscellaneousKeepsItsEnd",
     {P::IsUseUTCA},
     With([](CCalendarItem&) {}, CATEGORY_MISCELLANEOUS),
     {"CATEGORIES:MISCELLANEOUS", "DTSTART:20080101T090000Z", "DTEND:20080101T100000Z", "LOCATION:a;b",
      "DESCRIPTION:Daily", "SUMMARY:Standup meeting"}},
    {"UndeclaredCategoriesStillCarryTheWord",
     {P::IsUseUTCA},
     With([](CCalendarItem&) {}, CATEGORY_HOLIDAY),
     {"CATEGORIES:HOLIDAY", "SUMMARY:Standup meeting"},
     Cap{{"SUMMARY"}}},
    {"NoCategoryCodeWritesNoCategories",
     {P::IsUseUTCA},
     With([](CCalendarItem&) {}, CATEGORY_NONE),
     {"SUMMARY:Standup meeting"},
     Cap{{"SUMMARY"}}},
    {"TextLimitsFromTheDeclaration",
     {P::IsUseUTCA},
     With([](CCalendarItem& c) { c.m_strBody = "abcdefgh"; }),
     {"CATEGORIES:APPOINTMENT", "LOCATION:a", "DESCRIPTION:abc", "SUMMARY:Standup meeting"},
     Cap{{"LOCATION", 1}, {"DESCRIPTION", 3}, {"SUMMARY"}}},
    {"NoClassAndNoTimeZone",
     {P::IsUseUTCA, P::IsUseTimeZoneProperty},
     With([](CCalendarItem& c) { c.m_nSensitivity = 1; }),
     kEvent},
    {"DailyRule", {P::IsUseUTCA}, Rule(1, [](CCalendarItem& c) { c.m_nInterval = 3; }), EventPlus({"RRULE:D3 #0"})},
    {"EveryWorkingDay",
     {P::IsUseUTCA},
     Rule(2, [](CCalendarItem& c) { c.m_nDayOfWeekMask = 62; }),
     EventPlus({"RRULE:W0 MO TU WE TH FR #0"})},
    {"EveryTenthWeekOnWorkingDays",
     {P::IsUseUTCA},
     Rule(2,
          [](CCalendarItem& c) {
              // The mask 62 is 2 + 4 + 8 + 16 + 32, Monday to Friday. With the interval left as
              // SetRule sets it, the same mask is written W0; an interval of 10 has to appear as
              // W10.
              c.m_nInterval = 10;
              c.m_nDayOfWeekMask = 62;
          }),
     EventPlus({"RRULE:W10 MO TU WE TH FR #0"})},
    {"WeeklyUntil",
     {P::IsUseUTCA},
     Rule(2,
          [](CCalendarItem& c) {
              // Bits 1 and 64 are Sunday and Saturday, written in that order. The end date takes
              // the place of the #count and carries a Z like the other dates.
              c.m_nDayOfWeekMask = 1 | 64;
              c.m_dtPatternEnd = Dt(2008, 3, 1, 9, 0);
          }),
     EventPlus({"RRULE:W1 SU SA 20080301T090000Z"})},
    {"MonthlyByDay",
     {P::IsUseUTCA},
     Rule(3, [](CCalendarItem& c) { c.m_nDayOfMonth = 12; }),
     EventPlus({"RRULE:MD1 #0"})},
    {"MonthlyByDayFullApply",
     {P::IsUseUTCA, P::ISRRuleEnc_FullApply},
     Rule(3, [](CCalendarItem& c) { c.m_nDayOfMonth = 12; }),
     EventPlus({"RRULE:MD1 12 #0"})},
    {"MonthlyOnTheSecondTuesdayAsMonthlyByDay",
     {P::IsUseUTCA, P::ISRRuleEnc_FullApply},
     Rule(4,
          [](CCalendarItem& c) {
              // The rule of type 4 is reduced to MD1: neither the instance 2 nor Tuesday is
              // written, even with ISRRuleEnc_FullApply, and just the count 5 survives.
              c.m_nInstance = 2;
              c.m_nDayOfWeekMask = 4;
              c.m_nOccurrences = 5;
          }),
     EventPlus({"RRULE:MD1 #5"})},
    {"YearlyForms", {P::IsUseUTCA}, Rule(6, [](CCalendarItem& c) { c.m_nInterval = 2; }), EventPlus({"RRULE:YD2 #0"})},

    {"Task",
     {P::IsUseUTCA},
     Task,
     {"DTSTART:45010101T000000Z", "DUE:20080105T170000Z", "SUMMARY:Report", "AALARM:20080105T090000Z",
      "STATUS:NEEDS ACTION", "PRIORITY:3"}},
    {"TaskOnNoDateModelWithDescription",
     {P::IsUseUTCA, P::IsAbleToTaskNoDateEnc, P::ISTaskHaveDesc},
     [](CVCalItem& i) {
         // Task fills the item first, then it is marked complete, which turns STATUS:NEEDS ACTION
         // into STATUS:COMPLETED. ISTaskHaveDesc adds the body as DESCRIPTION behind the status.
         Task(i);
         i.m_task.m_bComplete = 1;
     },
     {"DUE:20080105T170000Z", "SUMMARY:Report", "AALARM:20080105T090000Z", "STATUS:COMPLETED", "DESCRIPTION:Quarterly",
      "PRIORITY:3"}},
};

class EventWriterHSP : public ::testing::TestWithParam<HSPCase> {};

TEST_P(EventWriterHSP, WritesTheObject) {
    const HSPCase& c = GetParam();
    // ClassAndCountModels would bring a CLASS line and CapabilityLessModels fixed text parameters
    // in CalItemToVCal. Here no row expects either, so a writer that began to ask for groups would
    // fail.
    PhoneScope phone(Phone(PHONE_MODEL_HSP, {G::ClassAndCountModels, G::CapabilityLessModels}, c.predicates));
    // With UTC as the local zone the fields and the Z times agree: 09:00 is 090000Z.
    ZoneScope zone(UtcZone());
    CVCalParser parser;
    parser.SetCapability(BuildCap(c.cap));
    CVCalItem item;
    c.fill(item);
    // Set after fill so that it reaches tasks and events alike; the expected text does not change
    // with it.
    item.m_calendar.m_bAnniversary = 1;

    CString out;
    // Starts after the setup, so what it holds comes from the call under test.
    TraceCapture trace;
    ASSERT_EQ(parser.CalItemToVCal_HSP(&item, out), 0);
    const bool task = item.m_nCategory == CATEGORY_TASK;
    std::vector<std::string> lines{task ? "BEGIN:VTODO" : "BEGIN:VEVENT"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(task ? "END:VTODO" : "END:VEVENT");
    EXPECT_EQ(out.str(), VCal(lines));
    // Expects exactly one trace line, the same for events and tasks.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Tessaly : CalItemToVCal_HSP"});
}

INSTANTIATE_TEST_SUITE_P(Rows, EventWriterHSP, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row breaks one condition of an otherwise valid call. The result must be 1, and the caller's
// text must stay untouched.
TEST(EventWriterHSPResult, RefusesWhatItCannotWrite) {
    struct Row {
        const char* name;
        PHONE_MODEL_ family;
        int category;
        bool withCap;
    };
    const Row rows[] = {
        {"memo category", PHONE_MODEL_HSP, CATEGORY_MEMO, true},
        {"category out of range", PHONE_MODEL_HSP, 17, true},
        {"no capability", PHONE_MODEL_HSP, CATEGORY_APPOINTMENT, false},
        // The HSP layout has nothing for family 4: reported as not written.
        {"family 4", PHONE_FAMILY_4, CATEGORY_APPOINTMENT, true},
    };
    for (const Row& r : rows) {
        PhoneScope phone{Phone(r.family)};
        CVCalParser parser;
        // Without this call the parser has no capability, which is a reason to refuse of its own.
        if (r.withCap) parser.SetCapability(BuildCap(FullCap()));
        CVCalItem item;
        Event(item);
        // Has to follow Event, which sets an accepted category.
        item.m_nCategory = r.category;
        // A text that is not empty tells "left alone" from "cleared", which an empty string could
        // not.
        CString out = "kept";
        EXPECT_EQ(parser.CalItemToVCal_HSP(&item, out), 1) << r.name;
        EXPECT_EQ(out.str(), "kept") << r.name;
    }
}

}  // namespace
