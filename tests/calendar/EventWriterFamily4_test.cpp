// CalItemToVCal on family 4: its own layout, which asks the capability only
// for TRANSP and a task's DESCRIPTION.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"
#include "datetime/KeywordTables.h"
#include "support/CalendarItems.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// One row of the table: the phone's model groups, a function that fills a blank item, the
// capability, and the property lines expected between BEGIN and END. WritesTheObject builds phone,
// parser and item from it and compares the whole text, so the order of the lines counts as much as
// their content.
struct Family4Case {
    // The capability comes last and is empty by default. A row that leaves it out therefore shows
    // what family 4 writes with nothing declared: dates, texts, class and rule still appear, while
    // TRANSP and the body of a task do not.
    Family4Case(const char* n, std::vector<ModelGroup> g, std::function<void(CVCalItem&)> f, std::vector<std::string> l,
                Cap c = Cap{})
        : name(n), groups(std::move(g)), fill(std::move(f)), lines(std::move(l)), cap(std::move(c)) {}
    // Becomes the last part of the test's name, so it must be unique in the table and free of
    // spaces and punctuation, which gtest rejects.
    const char* name;
    std::vector<ModelGroup> groups;
    std::function<void(CVCalItem&)> fill;
    std::vector<std::string> lines;
    Cap cap;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Family4Case. Without it a failing row would be shown as raw bytes.
void PrintTo(const Family4Case& c, std::ostream* os) { *os << c.name; }

// Base of the event rows. The weekday of the start matters, because weekly rules outside
// ExtendedCardModels are written with it, and the semicolon in the location has to come out
// escaped as a\;b.
void Event(CVCalItem& item) {
    item.m_nCategory = CATEGORY_APPOINTMENT;
    item.m_calendar.m_dtStart = Dt(2008, 7, 1, 12, 0);  // a Tuesday
    item.m_calendar.m_dtEnd = Dt(2008, 7, 1, 13, 30);
    item.m_calendar.m_strSubject = "Lunch with Bob";
    item.m_calendar.m_strBody = "Menu";
    item.m_calendar.m_strLocation = "a;b";
}

// Event has to fill the item before more runs: rows use more to blank a text or change the
// category, and the other order would undo that.
testsupport::ItemSetup With(testsupport::ItemSetup more) { return testsupport::Then(Event, std::move(more)); }

// Blanks the three texts so that the expected lines come down to category, dates, class and rule.
// SetRule runs before more, which lets a row replace the interval, count, mask or end. In the
// event rows type 1 gives D, 2 gives W, 3 MD, 4 MP, 5 YM, 6 YD, and 7 gives W again.
std::function<void(CVCalItem&)> Rule(int type, std::function<void(CCalendarItem&)> more = {}) {
    return With([type, more](CVCalItem& item) {
        item.m_calendar.m_strSubject.Empty();
        item.m_calendar.m_strBody.Empty();
        item.m_calendar.m_strLocation.Empty();
        testsupport::SetRule(item.m_calendar, type);
        // Calling an empty std::function throws std::bad_function_call, so the default has to be
        // tested for; Rule(3) and Rule(7) rely on this.
        if (more) more(item.m_calendar);
    });
}

// Base of the task rows. Without ExtendedCardModels the subject goes out as DESCRIPTION and the
// body is dropped. With that group the subject is SUMMARY, and the body becomes DESCRIPTION if the
// capability declares it.
void Task(CVCalItem& item) {
    item.m_nCategory = CATEGORY_TASK;
    item.m_task.m_strSubject = "Report";
    item.m_task.m_strBody = "Quarterly figures";
    item.m_task.m_dtStart = Dt(2008, 7, 2, 8, 30);
    item.m_task.m_dtDue = Dt(2008, 7, 5, 17, 0);
    item.m_task.m_nPriority = 1;
}

testsupport::ItemSetup TaskWith(testsupport::ItemSetup more) { return testsupport::Then(Task, std::move(more)); }

// Forty characters exceed both the 15 and the 30 character limit. This string and kQp must stay
// above kCases, which reads them during its own initialisation.
const std::string k40 = Repeat("abcdefghij", 4);
// Holds all that stands between a text property's name and its value, including the leading
// semicolon and the closing colon, so a row joins name, kQp and value.
const std::string kQp = ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";

const Family4Case kCases[] = {
    {"Appointment",
     {},
     With([](CVCalItem& i) {
         // Unit 2 counts in hours: a lead of 1 before the 12:00 start gives
         // AALARM:20080701T110000.
         i.m_calendar.m_bReminderSet = 1;
         i.m_calendar.m_nReminderUnit = 2;
         i.m_calendar.m_nReminderLead = 1;
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "DESCRIPTION" + kQp + "Menu",
      "LOCATION" + kQp + "a\\;b", "SUMMARY" + kQp + "Lunch with Bob", "AALARM:20080701T110000", "CLASS:PUBLIC"}},
    {"EscapesColonCommaAndBackslash",
     {},
     With([](CVCalItem& i) {
         i.m_calendar.m_strLocation.Empty();
         i.m_calendar.m_strBody.Empty();
         // The literal stands for a:b,c\d. Colon, comma and backslash each gain a backslash, which
         // gives a\:b\,c\\d.
         i.m_calendar.m_strSubject = "a:b,c\\d";
         i.m_calendar.m_nSensitivity = 1;
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "SUMMARY" + kQp + "a\\:b\\,c\\\\d",
      "CLASS:PRIVATE"}},
    {"TextLimitsOf15",
     {},
     With([](CVCalItem& i) {
         i.m_calendar.m_strLocation = k40.c_str();
         i.m_calendar.m_strSubject = k40.c_str();
         // Three copies make 120 characters, cut to 100, while the 40 characters of location and
         // subject are cut to 15, abcdefghijabcde.
         i.m_calendar.m_strBody = Repeat(k40, 3).c_str();
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000",
      "DESCRIPTION" + kQp + Repeat(k40, 3).substr(0, 100), "LOCATION" + kQp + k40.substr(0, 15),
      "SUMMARY" + kQp + k40.substr(0, 15), "CLASS:PUBLIC"}},
    {"Location30AndSummary30Models",
     {G::Location30Models, G::Summary30Models},
     With([](CVCalItem& i) {
         i.m_calendar.m_strBody.Empty();
         i.m_calendar.m_strLocation = k40.c_str();
         i.m_calendar.m_strSubject = k40.c_str();
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000",
      "LOCATION" + kQp + k40.substr(0, 30), "SUMMARY" + kQp + k40.substr(0, 30), "CLASS:PUBLIC"}},
    {"AnniversaryWithTransp",
     {},
     With([](CVCalItem& i) {
         // An anniversary without model groups has no DTEND, and its subject takes the place of
         // the body in DESCRIPTION, so "Menu" is lost and no SUMMARY follows.
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         i.m_calendar.m_strLocation.Empty();
         i.m_calendar.m_bIsRecurring = 1;
         // Type 6 gives YD for an appointment, as in YearlyByDayWithInterval, but YM1 for an
         // anniversary.
         i.m_calendar.m_nRecurrenceType = 6;
     }),
     {"CATEGORIES:ANNIVERSARY", "TRANSP:1", "DTSTART:20080701T120000", "DESCRIPTION" + kQp + "Lunch with Bob",
      "CLASS:PUBLIC", "RRULE:YM1 #0"},
     Cap{{"TRANSP"}}},
    {"AnniversaryEndAndSummaryKeepModels",
     {G::AnniversaryEndModels, G::SummaryKeepModels},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         i.m_calendar.m_strLocation.Empty();
         i.m_calendar.m_bIsRecurring = 1;
         // Type 1 on an anniversary yields no RRULE line, although the item is marked as
         // recurring.
         i.m_calendar.m_nRecurrenceType = 1;
     }),
     {"CATEGORIES:ANNIVERSARY", "DTSTART:20080701T120000", "DTEND:20080701T133000", "DESCRIPTION" + kQp + "Menu",
      "SUMMARY" + kQp + "Lunch with Bob", "CLASS:PUBLIC"}},
    {"HolidayWritesNoWeeklyRule",
     {},
     [](CVCalItem& i) {
         // Rule has to run first, since it calls Event, which sets the category to
         // CATEGORY_APPOINTMENT and would overwrite the holiday.
         Rule(2)(i);
         i.m_nCategory = CATEGORY_HOLIDAY;
     },
     {"CATEGORIES:HOLIDAY", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC"}},
    {"YearlyRuleUntilCount",
     {},
     Rule(5, [](CCalendarItem& c) { c.m_nOccurrences = 4; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC", "RRULE:YM1 #4"}},
    {"ExtendedCardHasNoClass",
     {G::ExtendedCardModels},
     With([](CVCalItem& i) { i.m_calendar.m_strLocation.Empty(); }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "DESCRIPTION" + kQp + "Menu",
      "SUMMARY" + kQp + "Lunch with Bob"}},
    {"DailyRuleUntilPatternEnd",
     {},
     Rule(1, [](CCalendarItem& c) { c.m_dtPatternEnd = Dt(2008, 7, 31, 12, 0); }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC",
      "RRULE:D1 20080731T120000"}},
    {"FortnightlyRuleKeepsItsInterval",
     {},
     Rule(2,
          [](CCalendarItem& c) {
              // Interval 2 becomes W2 and the count 6 becomes #6; TU is the weekday of the start.
              c.m_nInterval = 2;
              c.m_nOccurrences = 6;
          }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC", "RRULE:W2 TU #6"}},
    {"WeeklyRuleOnTheStartWeekday",
     {},
     Rule(2, [](CCalendarItem& c) { c.m_nDayOfWeekMask = 2 | 8 | 32; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC", "RRULE:W1 TU #0"}},
    {"WeeklyRuleOfTheExtendedCard",
     {G::ExtendedCardModels},
     Rule(2, [](CCalendarItem& c) { c.m_nDayOfWeekMask = 2 | 8; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "RRULE:W1 MO WE  #0"}},
    {"WeeklyRuleOfTheExtendedCardWithSunday",
     {G::ExtendedCardModels},
     Rule(2, [](CCalendarItem& c) { c.m_nDayOfWeekMask = 1 | 64; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "RRULE:W1 SA SU #0"}},
    {"RuleEndsAtTheEventEndOnRRuleEventEndModels",
     {G::RRuleEventEndModels},
     Rule(3),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC",
      "RRULE:MD1 20080701T133000"}},
    {"MonthlyOnTheSecondTuesday",
     {},
     Rule(4,
          [](CCalendarItem& c) {
              // Instance 2 with mask 4, the bit for Tuesday, gives 2+ TU.
              c.m_nInstance = 2;
              c.m_nDayOfWeekMask = 4;
              c.m_nOccurrences = 3;
          }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC",
      "RRULE:MP1 2+ TU #3"}},
    {"MonthlyOnTheLastMondayAndFriday",
     {},
     Rule(4,
          [](CCalendarItem& c) {
              // Instance 5 stands for the last one and is written 1-. The mask 2 | 32 has the bits
              // for Monday and Friday, both of which are kept.
              c.m_nInstance = 5;
              c.m_nDayOfWeekMask = 2 | 32;
          }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC",
      "RRULE:MP1 1- MO FR #0"}},
    {"YearlyByDayWithInterval",
     {},
     Rule(6, [](CCalendarItem& c) { c.m_nInterval = 2; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC", "RRULE:YD2 #0"}},
    // An every-weekday rule read from a phone goes back as the weekly rule
    // it stands for, in the family's weekly form (the start's weekday).
    {"EveryWeekdayIsWrittenAsWeekly",
     {},
     Rule(7),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "CLASS:PUBLIC", "RRULE:W1 TU #0"}},

    // Tasks.
    {"Task",
     {},
     TaskWith([](CVCalItem& i) {
         i.m_task.m_bComplete = 1;
         i.m_task.m_dtCompleted = Dt(2008, 7, 4, 18, 0);
         i.m_task.m_bReminderSet = 1;
         // One reminder time is written twice, as AALARM and as DALARM.
         i.m_task.m_dtReminder = Dt(2008, 7, 5, 9, 0);
     }),
     {"DTSTART:20080702T083000", "DUE:20080705T170000", "COMPLETED:20080704T180000", "AALARM:20080705T090000",
      "DALARM:20080705T090000", "DESCRIPTION" + kQp + "Report", "PRIORITY:1"}},
    {"TaskOfTheExtendedCard",
     {G::ExtendedCardModels},
     TaskWith([](CVCalItem& i) { i.m_task.m_strSubject = k40.c_str(); }),
     {"DTSTART:20080702T083000", "DUE:20080705T170000", "SUMMARY" + kQp + k40.substr(0, 30),
      "DESCRIPTION" + kQp + "Quarterly", "PRIORITY:1"},
     Cap{{"DESCRIPTION", 9}}},
    {"TaskOfTheExtendedCardWithoutDeclaredDescription",
     {G::ExtendedCardModels},
     Task,
     {"DTSTART:20080702T083000", "DUE:20080705T170000", "SUMMARY" + kQp + "Report", "PRIORITY:1"}},
    {"TaskWithoutDatesGetsNow",
     {},
     TaskWith([](CVCalItem& i) {
         // Both missing dates are filled with the present local time: 18:30:40 UTC is 20:30:40 in
         // Berlin. The emptied subject removes the DESCRIPTION line.
         i.m_task.m_dtStart = DateTimeValue(kNoDateValue);
         i.m_task.m_dtDue = DateTimeValue(kNoDateValue);
         i.m_task.m_strSubject.Empty();
     }),
     {"DTSTART:20080610T203040", "DUE:20080610T203040", "PRIORITY:1"}},
};

class EventWriterFamily4 : public ::testing::TestWithParam<Family4Case> {};

TEST_P(EventWriterFamily4, WritesTheObject) {
    const Family4Case& c = GetParam();
    PhoneScope phone(Phone(PHONE_FAMILY_4, c.groups));
    // Berlin is two hours ahead of UTC in July, yet the 12:00 start is expected as 120000 without
    // a Z, so a conversion of the event times would fail the rows.
    ZoneScope zone(BerlinZone());
    NowScope now(2008, 6, 10, 18, 30, 40);  // 20:30:40 in Berlin
    CVCalParser parser;
    parser.SetCapability(BuildCap(c.cap));
    CVCalItem item;
    c.fill(item);

    CString out;
    ASSERT_EQ(parser.CalItemToVCal(&item, out), 0);
    const bool task = item.m_nCategory == CATEGORY_TASK;
    // The rows list property lines alone; the wrapper follows from the category the item has after
    // fill.
    std::vector<std::string> lines{task ? "BEGIN:VTODO" : "BEGIN:VEVENT"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(task ? "END:VTODO" : "END:VEVENT");
    EXPECT_EQ(out.str(), VCal(lines));
}

INSTANTIATE_TEST_SUITE_P(Rows, EventWriterFamily4, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventWriterFamily4Result, PlacesOnlyItsSevenEventCategoriesAndTasks) {
    // Braces are needed here: with parentheses this line would declare a function taking a Phone
    // parameter named PHONE_FAMILY_4.
    PhoneScope phone{Phone(PHONE_FAMILY_4)};
    CVCalParser parser;
    parser.SetCapability(BuildCap(Cap{}));
    // Runs one step past both ends of 0 to 16, so codes outside the range are checked as well as
    // the gaps inside it.
    for (int category = -1; category <= 17; ++category) {
        CVCalItem item;
        Event(item);
        item.m_nCategory = category;
        CString out;
        const int result = parser.CalItemToVCal(&item, out);
        // Eight codes succeed; the others must return 1 and leave the text empty.
        const bool placed = category == 0 || category == 1 || category == 2 || category == 4 || category == 6 ||
                            category == 7 || category == 15 || category == 16;
        EXPECT_EQ(result, placed ? 0 : 1) << category;
        EXPECT_EQ(out.IsEmpty(), !placed) << category;
    }
}

}  // namespace
