/*
 * Tests the code that turns recurrence rules and alarms into text and back, in two dialects: one
 * shaped by the current phone model, one for a profile, which is steered by arguments instead.
 * Builders get records or values from a table row, readers get text, and results are compared as
 * one line of text, so a failure shows the members side by side. The model functions are not
 * passed a model, so a ModelScope has to be alive around the calls, and a ZoneScope wherever UTC
 * times are converted. Round-trip tests feed built text back to the readers.
 */
#include "datetime/RecurrenceCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "DateTimeTestSupport.h"
#include "datetime/KeywordTables.h"

using dttest::Dt;
using dttest::Text;

namespace {

// One bit per day, doubling from Sunday, so bit n belongs to entry n of g_strWeekdayCodes: SU is
// bit 0, SA is bit 6. kWeekdays is 2+4+8+16+32 = 62, and the builder compares against that exact
// set when it decides between W0 and W1.
constexpr std::int32_t SU = 1, MO = 2, TU = 4, WE = 8, TH = 16, FR = 32, SA = 64;
constexpr std::int32_t kWeekdays = MO | TU | WE | TH | FR;

std::string Str(const CString& s) { return s.GetString(); }

// The recurrence members of a record, as a rule sets them.
struct Rule {
    // The tables below use these types: 1 daily, 2 weekly, 3 monthly by day, 4 monthly by
    // position, 5 yearly, 6 yearly by month, 7 every weekday. Rules are written as positional
    // initializers, so the order of the members here is part of each table row; a new member
    // belongs at the end.
    std::int32_t type = 0;
    std::int32_t interval = 1;
    std::int32_t mask = 0;
    // Zero and negative counts both mean no limit and are written as #0 for a model. The model
    // reader leaves -1 when the text holds no count, so 0 and -1 tell "said no limit" from "said
    // nothing".
    std::int32_t occurrences = 0;
    // kNoDateValue stands for no end date and prints as 4501-01-01 00:00:00, the text that the
    // reader tests expect for open-ended rules.
    DateTimeValue until{kNoDateValue};
    // Counts weeks from the start of the month, with 5 as the last one: 2 is written 2+, and 5 is
    // written 1-.
    std::int32_t week = 0;
    std::int32_t dayOfMonth = 0;
    std::int32_t month = 0;
};

// Marks the record as recurring whatever the type, so the "no type" case shows that type 0 alone
// is enough to give an empty rule.
CCalendarItem RecordOf(const Rule& r) {
    CCalendarItem record;
    record.m_bIsRecurring = 1;
    record.m_nRecurrenceType = r.type;
    record.m_nInterval = r.interval;
    record.m_nDayOfWeekMask = r.mask;
    record.m_nOccurrences = r.occurrences;
    record.m_dtPatternEnd = r.until;
    record.m_nInstance = r.week;
    record.m_nDayOfMonth = r.dayOfMonth;
    record.m_nMonthOfYear = r.month;
    return record;
}

// Every recurrence member, so that a test names each one it expects.
std::string Fields(const CCalendarItem& r) {
    // snprintf cuts the text at the buffer's size, so a longer line would fail the comparison and
    // not overrun the buffer. The mask goes through WeekdayMaskToList to be readable, which also
    // means that bits above Saturday's do not show up here.
    char buf[200];
    std::snprintf(buf, sizeof buf, "recurring=%d type=%d interval=%d count=%d until=%s mask=%s week=%d day=%d month=%d",
                  int(r.m_bIsRecurring), int(r.m_nRecurrenceType), int(r.m_nInterval), int(r.m_nOccurrences),
                  Text(r.m_dtPatternEnd).c_str(), Str(WeekdayMaskToList(r.m_nDayOfWeekMask)).c_str(),
                  int(r.m_nInstance), int(r.m_nDayOfMonth), int(r.m_nMonthOfYear));
    return buf;
}

// Berlin is one hour ahead of UTC in winter, so in these tests the UTC form of this moment is
// 20081231T225900Z and the local form 20081231T235900.
const DateTimeValue kNewYearsEve = Dt(2008, 12, 31, 23, 59);

// The order comes from the table and not from how the mask was put together: SA | SU still gives
// "SU SA". 0x7F is the seven day bits together. 0x80 has no weekday, so it adds neither a code nor
// a space.
TEST(WeekdayMaskToListTest, CodesInTableOrder) {
    EXPECT_EQ(Str(WeekdayMaskToList(0)), "");
    EXPECT_EQ(Str(WeekdayMaskToList(MO | WE | FR)), "MO WE FR");
    EXPECT_EQ(Str(WeekdayMaskToList(SA | SU)), "SU SA");
    EXPECT_EQ(Str(WeekdayMaskToList(0x7F)), "SU MO TU WE TH FR SA");
    EXPECT_EQ(Str(WeekdayMaskToList(0x80 | TU)), "TU");
}

// One row of the writer's table. The family and the model name are separate inputs because some
// model groups count only on certain families: the W1 group works on 0x50000, 0x50001 and 0x50004
// in these rows but not on 0x50002.
struct BuildCase {
    const char* name;
    PHONE_MODEL_ family;
    const char* model;
    Rule rule;
    const char* expected;
};

// Checks the text written for a model: letters and interval, then the day part, then one end. That
// end is either a date or #count, not both. The date carries a Z and is moved to UTC only for the
// UTC models, which is why the zone is fixed to Berlin, where the two forms differ by an hour.
TEST(BuildRRuleForModelTest, FormsByTypeAndModel) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    using namespace dttest;
    // Monday to Friday at interval 1 becomes W0, and so does type 7; the W1 models, and a count
    // model that has a count, keep W1. At interval 2, 10 or 12 the number stays, so the choice
    // must rest on the whole interval and not on its first digit. Without full apply a monthly
    // rule shrinks to MD1 with no day, even if it was given by position. A count model leaves out
    // the day of the month when there is a count, yet still writes a position such as 1- FR.
    // Yearly rules come out as YD here, and the month is dropped.
    const std::vector<BuildCase> cases = {
        {"daily with a count", PHONE_FAMILY_1, kLocalModel, {1, 2, 0, 5}, "D2 #5"},
        {"daily without end", PHONE_FAMILY_1, kLocalModel, {1, 1, 0, 0}, "D1 #0"},
        {"daily until, UTC model", PHONE_FAMILY_2, kUtcModel, {1, 1, 0, 0, kNewYearsEve}, "D1 20081231T225900Z"},
        {"daily until, local model", PHONE_FAMILY_1, kLocalModel, {1, 1, 0, 0, kNewYearsEve}, "D1 20081231T235900"},
        {"weekly with days", PHONE_FAMILY_1, kLocalModel, {2, 1, MO | WE | FR, 0}, "W1 MO WE FR #0"},
        {"weekly on weekend days", PHONE_FAMILY_4, kLocalModel, {2, 1, SU | SA, 3}, "W1 SU SA #3"},
        {"weekly with no day", PHONE_FAMILY_1, kLocalModel, {2, 1, 0, 0}, "W1  #0"},
        {"Monday to Friday is every weekday",
         PHONE_FAMILY_1,
         kLocalModel,
         {2, 1, kWeekdays, 0},
         "W0 MO TU WE TH FR #0"},
        {"every weekday kept as W1", PHONE_FAMILY_1, kW1Model, {2, 1, kWeekdays, 0}, "W1 MO TU WE TH FR #0"},
        {"every weekday kept as W1 on 0x50004", PHONE_FAMILY_4, kW1Model, {2, 1, kWeekdays, 0}, "W1 MO TU WE TH FR #0"},
        {"W1 group on a family it does not apply to",
         PHONE_FAMILY_2,
         kW1Model,
         {2, 1, kWeekdays, 0},
         "W0 MO TU WE TH FR #0"},
        {"every second week of weekdays", PHONE_FAMILY_1, kLocalModel, {2, 2, kWeekdays, 0}, "W2 MO TU WE TH FR #0"},
        {"interval 10 of weekdays keeps its interval",
         PHONE_FAMILY_1,
         kLocalModel,
         {2, 10, kWeekdays, 0},
         "W10 MO TU WE TH FR #0"},
        {"interval 12 of weekdays keeps its interval",
         PHONE_FAMILY_1,
         kLocalModel,
         {2, 12, kWeekdays, 0},
         "W12 MO TU WE TH FR #0"},
        {"interval 12 on a W1 model", PHONE_FAMILY_1, kW1Model, {2, 12, kWeekdays, 4}, "W12 MO TU WE TH FR #4"},
        {"0x50000 writes no day list", PHONE_FAMILY_0, kLocalModel, {2, 2, MO | WE, 0}, "W2 #0"},
        {"0x50000 every weekday", PHONE_FAMILY_0, kLocalModel, {2, 1, kWeekdays, 0}, "W0 #0"},
        {"0x50000 every weekday on a W1 model", PHONE_FAMILY_0, kW1Model, {2, 1, kWeekdays, 0}, "W1 #0"},
        {"monthly by day, full apply", PHONE_FAMILY_1, kFullApplyModel, {3, 1, 0, 0, kNoDateValue, 0, 15}, "MD1 15 #0"},
        {"monthly by day", PHONE_FAMILY_1, kLocalModel, {3, 1, 0, 0, kNoDateValue, 0, 15}, "MD1 #0"},
        {"last Friday, full apply", PHONE_FAMILY_1, kFullApplyModel, {4, 1, FR, 0, kNoDateValue, 5}, "MP1 1- FR #0"},
        {"last Friday", PHONE_FAMILY_1, kLocalModel, {4, 1, FR, 0, kNoDateValue, 5}, "MD1 #0"},
        {"second Tuesday, full apply", PHONE_FAMILY_1, kFullApplyModel, {4, 2, TU, 4, kNoDateValue, 2}, "MP2 2+ TU #4"},
        {"last Friday until, UTC full apply",
         PHONE_FAMILY_2,
         kUtcFullApplyModel,
         {4, 1, FR, 0, kNewYearsEve, 5},
         "MP1 1- FR 20081231T225900Z"},
        {"yearly by day", PHONE_FAMILY_1, kLocalModel, {5, 1, 0, 0}, "YD1 #0"},
        {"yearly by month", PHONE_FAMILY_1, kLocalModel, {6, 1, 0, 0, kNoDateValue, 0, 0, 6}, "YD1 #0"},
        {"every weekday as the weekly Monday-to-Friday rule",
         PHONE_FAMILY_1,
         kLocalModel,
         {7, 0, 0, 0},
         "W0 MO TU WE TH FR #0"},
        {"every weekday spelled W1 for the W1 models",
         PHONE_FAMILY_4,
         kW1Model,
         {7, 0, 0, 10},
         "W1 MO TU WE TH FR #10"},
        {"no type", PHONE_FAMILY_1, kLocalModel, {0, 1, 0, 0}, ""},
        {"a count below zero is no limit", PHONE_FAMILY_1, kLocalModel, {1, 1, 0, -1}, "D1 #0"},
        // The count models take the end as a count whenever there is one.
        {"count model, daily until and count", PHONE_FAMILY_1, kCountModel, {1, 1, 0, 5, kNewYearsEve}, "D1 #5"},
        {"count model, weekdays stay W1", PHONE_FAMILY_1, kCountModel, {2, 1, kWeekdays, 3}, "W1 MO TU WE TH FR #3"},
        {"count model, day of month left out",
         PHONE_FAMILY_1,
         kCountModel,
         {3, 1, 0, 2, kNoDateValue, 0, 15},
         "MD1 #2"},
        {"count model, by position", PHONE_FAMILY_1, kCountModel, {4, 1, FR, 2, kNoDateValue, 5}, "MP1 1- FR #2"},
        {"count model, yearly", PHONE_FAMILY_1, kCountModel, {6, 1, 0, 2}, "YD1 #2"},
        {"count model without a count", PHONE_FAMILY_1, kCountModel, {2, 1, kWeekdays, 0}, "W0 MO TU WE TH FR #0"},
        {"count model without a count, until",
         PHONE_FAMILY_1,
         kCountModel,
         {1, 1, 0, 0, kNewYearsEve},
         "D1 20081231T235900"},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message. It holds until the end of the loop body, so
        // it covers the comparison below.
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each row gets its own model, and the previous one is
        // back in place before the next row starts. It must come before the builder call, which
        // looks up the current model.
        dttest::ModelScope model(c.family, c.model);
        EXPECT_EQ(Str(BuildRRuleForModel(RecordOf(c.rule))), c.expected);
    }
}

// The profile form depends on no phone model, so no ModelScope is set. It has a fixed place for
// the end date and one for the count. With no end date that place is empty but its space remains:
// "D1", an empty end and "#5" give "D1  #5" with two spaces. Type 7 has no profile form and gives
// an empty text.
TEST(BuildRRuleForProfileTest, AlwaysCarriesUntilAndCount) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    struct Case {
        const char* name;
        Rule rule;
        // With 1 the end date is moved to UTC first, 23:59 becoming 22:59; with 0 the local digits
        // are written as they are. Both end in Z, so the text does not tell which was used, and a
        // reader has to be given the matching flag.
        int toUtc;
        const char* expected;
    };
    // The invalid end date still holds the number 39000.0; its empty place in the text shows that
    // the status decides and not the number. Types 5 and 6 are both written as YM with the month,
    // unlike the model form, and weekdays at interval 1 stay W1.
    const std::vector<Case> cases = {
        {"daily with a count", {1, 1, 0, 5}, 0, "D1  #5"},
        {"daily until in UTC", {1, 1, 0, 0, kNewYearsEve}, 1, "D1 20081231T225900Z #0"},
        {"daily until in local time", {1, 1, 0, 0, kNewYearsEve}, 0, "D1 20081231T235900Z #0"},
        {"until that is not valid", {1, 1, 0, 0, DateTimeValue(39000.0, DateTimeValue::invalid)}, 0, "D1  #0"},
        {"weekly", {2, 1, MO | WE | FR, 0}, 0, "W1 MO WE FR  #0"},
        {"weekdays stay W1", {2, 1, kWeekdays, 0}, 0, "W1 MO TU WE TH FR  #0"},
        {"monthly by day", {3, 1, 0, 0, kNoDateValue, 0, 15}, 0, "MD1 15  #0"},
        {"last Friday", {4, 1, FR, 0, kNoDateValue, 5}, 0, "MP1 1- FR  #0"},
        {"second Tuesday", {4, 2, TU, 4, kNoDateValue, 2}, 0, "MP2 2+ TU  #4"},
        {"yearly by day", {5, 1, 0, 0, kNoDateValue, 0, 0, 6}, 0, "YM1 6  #0"},
        {"yearly by month", {6, 1, 0, 3, kNoDateValue, 0, 0, 12}, 0, "YM1 12  #3"},
        {"every weekday type", {7, 1, kWeekdays, 0}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Str(BuildRRuleForProfile(RecordOf(c.rule), c.toUtc)), c.expected);
    }
}

struct ReadCase {
    const char* name;
    const char* value;
    // An owning string, because the rows join their text with noEnd at run time; a character
    // pointer into such a temporary would dangle once the table is built.
    std::string expected;
};

// What the reader starts from: a fresh record with a start and a weekday
// mask left over, so that a rule that does not read days shows it.
CCalendarItem FreshRecord() {
    CCalendarItem record;
    record.m_dtStart = Dt(2008, 7, 1, 12);
    // The readers add weekday bits to the mask and do not clear it first, so Saturday stays next
    // to the days that were read: "W1 MO WE FR #0" ends as MO WE FR SA. Callers that want just the
    // rule's days must start from an empty mask.
    record.m_nDayOfWeekMask = SA;
    return record;
}

// The record's own start is passed as the third argument, so both dates agree and no weekday is
// moved. The shift has its own test below. The text is parsed under a local model, so end dates
// are taken as local time.
TEST(ParseRRuleForModelTest, EachFormPhonesSend) {
    dttest::ModelScope model(PHONE_FAMILY_1, dttest::kLocalModel);
    const std::string noEnd = "until=4501-01-01 00:00:00";
    // W0 turns into type 7 with interval 0 and its day list is skipped, while W02 is an ordinary
    // weekly rule with interval 2. A weekday token counts by its first two upper-case letters, so
    // "MO", tab, "TU" without a space is one token and gives Monday alone. An unusable detail
    // often leaves the rest of the rule standing: week 9+ gives week 0, "#x" leaves the count at
    // -1, and 30 February gives an invalid end date. A count above 2147483647 is different: the
    // whole rule is dropped and interval and mask are cleared too.
    const std::vector<ReadCase> cases = {
        {"daily with a count", "D1 #5",
         "recurring=1 type=1 interval=1 count=5 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"daily until", "D2 20081231T235900",
         "recurring=1 type=1 interval=2 count=-1 until=2008-12-31 23:59:00 mask=SA week=0 day=0 month=0"},
        {"count and until", "D1 #5 20081231T235900",
         "recurring=1 type=1 interval=1 count=5 until=2008-12-31 23:59:00 mask=SA week=0 day=0 month=0"},
        {"weekly days", "W1 MO WE FR #0",
         "recurring=1 type=2 interval=1 count=0 " + noEnd + " mask=MO WE FR SA week=0 day=0 month=0"},
        {"every weekday reads no days", "W0 MO TU WE TH FR #10",
         "recurring=1 type=7 interval=0 count=10 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"weekly interval 12", "W12 MO #0",
         "recurring=1 type=2 interval=12 count=0 " + noEnd + " mask=MO SA week=0 day=0 month=0"},
        {"weekly interval 02 is weekly", "W02 TU #0",
         "recurring=1 type=2 interval=2 count=0 " + noEnd + " mask=TU SA week=0 day=0 month=0"},
        {"weekday codes by their first two letters", "W1 MOX TUESDAY XX #1",
         "recurring=1 type=2 interval=1 count=1 " + noEnd + " mask=MO TU SA week=0 day=0 month=0"},
        {"lower-case weekday codes are no codes", "W1 mo #1",
         "recurring=1 type=2 interval=1 count=1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"monthly by day", "MD1 15 #0",
         "recurring=1 type=3 interval=1 count=0 " + noEnd + " mask=SA week=0 day=15 month=0"},
        {"monthly without a second letter", "M2 15",
         "recurring=1 type=3 interval=2 count=-1 " + noEnd + " mask=SA week=0 day=15 month=0"},
        {"monthly with another second letter", "MX3 #0",
         "recurring=1 type=3 interval=3 count=0 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"monthly until", "MD1 20081231T235900 #0",
         "recurring=1 type=3 interval=1 count=0 until=2008-12-31 23:59:00 mask=SA week=0 day=0 month=0"},
        {"last Friday", "MP1 1- FR #0",
         "recurring=1 type=4 interval=1 count=0 " + noEnd + " mask=FR SA week=5 day=0 month=0"},
        {"second Tuesday", "MP1 2+ TU #4",
         "recurring=1 type=4 interval=1 count=4 " + noEnd + " mask=TU SA week=2 day=0 month=0"},
        {"week 9 does not exist", "MP1 9+ TU #4",
         "recurring=1 type=4 interval=1 count=4 " + noEnd + " mask=TU SA week=0 day=0 month=0"},
        {"yearly", "YD1 #0", "recurring=1 type=5 interval=1 count=0 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"yearly without a second letter", "Y1 #0",
         "recurring=1 type=5 interval=1 count=0 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"yearly by month", "YM1 6 #0",
         "recurring=1 type=6 interval=1 count=0 " + noEnd + " mask=SA week=0 day=0 month=6"},
        {"yearly until", "YD1 20081231T235900",
         "recurring=1 type=5 interval=1 count=-1 until=2008-12-31 23:59:00 mask=SA week=0 day=0 month=0"},
        {"extra spaces", "  D1   #5  ",
         "recurring=1 type=1 interval=1 count=5 " + noEnd + " mask=SA week=0 day=0 month=0"},
        // Tokens are cut at spaces only; other blanks are trimmed from their ends.
        {"tabs in and around tokens", "W1 MO\tTU \tFR\t #2",
         "recurring=1 type=2 interval=1 count=2 " + noEnd + " mask=MO FR SA week=0 day=0 month=0"},
        {"no end keeps the count", "D1",
         "recurring=1 type=1 interval=1 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"a count that is no number", "D1 #x",
         "recurring=1 type=1 interval=1 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        // A count past the record's range: the rule is not read.
        {"huge interval and count", "D99999999999 #99999999999",
         "recurring=0 type=0 interval=0 count=-1 " + noEnd + " mask= week=0 day=0 month=0"},
        {"an until that names no day", "D1 20080230T000000",
         "recurring=1 type=1 interval=1 count=-1 until=invalid mask=SA week=0 day=0 month=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendarItem record = FreshRecord();
        ParseRRuleForModel(c.value, record, record.m_dtStart);
        EXPECT_EQ(Fields(record), c.expected);
    }
}

// A rule needs an upper-case D, W, M or Y, for M and Y possibly a second letter, and then a digit
// straight away. "M 1" and "M#1" fail because something stands between letter and digit, "-D1" and
// "1 #5" because they do not begin with a letter.
TEST(ParseRRuleForModelTest, RulesTheReaderDoesNotTake) {
    dttest::ModelScope model(PHONE_FAMILY_1, dttest::kLocalModel);
    for (const char* value : {"", " ", "X1 #0", "D #0", "Dx1", "W #0", "WX1", "M", "MP #0", "MPX1", "Y", "YX1", "YDX",
                              "M#1", "M 1", "d1 #5", "#5", "1 #5", "-D1"}) {
        SCOPED_TRACE(value);
        CCalendarItem record = FreshRecord();
        // The end date and the interval are preset to show what a refused rule does to the record.
        // The end goes back to no date and the recurring flag and type to 0, but interval 3 and
        // the Saturday bit stay. A caller must therefore look at the flag before it uses the other
        // members.
        record.m_dtPatternEnd = Dt(2009, 1, 1);
        record.m_nInterval = 3;
        ParseRRuleForModel(value, record, record.m_dtStart);
        EXPECT_EQ(Fields(record),
                  "recurring=0 type=0 interval=3 count=-1 until=4501-01-01 00:00:00 mask=SA week=0 day=0 month=0");
    }
}

// The opposite way of the writer's UTC case: 22:59Z is moved to Berlin winter time and gives 23:59
// local. The record keeps local times, whatever the phone sends.
TEST(ParseRRuleForModelTest, UtcUntilOfAUtcModel) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    dttest::ModelScope model(PHONE_FAMILY_2, dttest::kUtcModel);
    CCalendarItem record = FreshRecord();
    ParseRRuleForModel("D1 20081231T225900Z", record, record.m_dtStart);
    EXPECT_EQ(Text(record.m_dtPatternEnd), "2008-12-31 23:59:00");
}

// The phone's start and the host's start fall on different dates when the
// phone's zone differs: weekday codes move with the date.
TEST(ParseRRuleForModelTest, WeekdaysMoveWithTheDayShift) {
    dttest::ModelScope model(PHONE_FAMILY_1, dttest::kLocalModel);
    struct Case {
        const char* name;
        // The first date goes into the record, the second is passed to the reader as the shifted
        // start. The weekday codes move by the difference in calendar date from the first to the
        // second, which is one day forward, one day back or none in these rows.
        DateTimeValue start, shifted;
        const char* value;
        const char* expected;
    };
    // Each pair lies one hour apart across midnight, so the date changes although hardly any time
    // passes. 1 July 2008 is a Tuesday, 12 July a Saturday and 31 July a Thursday, which gives the
    // weekdays in the rules below.
    const DateTimeValue tuesdayLate = Dt(2008, 7, 1, 23, 30), wednesdayEarly = Dt(2008, 7, 2, 0, 30);
    const DateTimeValue saturdayLate = Dt(2008, 7, 12, 23, 30), sundayEarly = Dt(2008, 7, 13, 0, 30);
    const DateTimeValue endOfJuly = Dt(2008, 7, 31, 23, 30), firstOfAugust = Dt(2008, 8, 1, 0, 30);
    const DateTimeValue firstOfJuly = Dt(2008, 7, 1, 0, 30), endOfJune = Dt(2008, 6, 30, 23, 30);
    const DateTimeValue sundayMorning = Dt(2008, 7, 13, 0, 30), saturdayNight = Dt(2008, 7, 12, 23, 30);
    // A weekly mask just rotates: TU TH moved one day on is WE FR, and SA wraps to SU. A rule by
    // position must also correct its week when it crosses the week's edge: 2+ SA becomes week 3 on
    // SU, and 2+ SU becomes week 1 on SA. The week does not fall below 1, and the last week, 5, is
    // not raised further. W0 holds no day bits, so there is nothing to move.
    const std::vector<Case> cases = {
        {"no shift", tuesdayLate, tuesdayLate, "W1 TU #0", "mask=TU week=0"},
        {"one day later", tuesdayLate, wednesdayEarly, "W1 TU TH #0", "mask=WE FR week=0"},
        {"Saturday wraps to Sunday", saturdayLate, sundayEarly, "W1 SA #0", "mask=SU week=0"},
        {"one day earlier", wednesdayEarly, tuesdayLate, "W1 WE #0", "mask=TU week=0"},
        {"Sunday wraps to Saturday", sundayMorning, saturdayNight, "W1 SU #0", "mask=SA week=0"},
        {"every weekday moves no day", tuesdayLate, wednesdayEarly, "W0 MO #0", "mask= week=0"},
        {"by position, later day", tuesdayLate, wednesdayEarly, "MP1 1+ TU #0", "mask=WE week=1"},
        {"by position, Saturday to Sunday raises the week", saturdayLate, sundayEarly, "MP1 2+ SA #0",
         "mask=SU week=3"},
        {"by position, Sunday to Saturday lowers the week", sundayMorning, saturdayNight, "MP1 2+ SU #0",
         "mask=SA week=1"},
        {"by position, the week stays at least 1", sundayMorning, saturdayNight, "MP1 1+ SU #0", "mask=SA week=1"},
        {"by position, the last week stays last", saturdayLate, sundayEarly, "MP1 1- SA #0", "mask=SU week=5"},
        {"by position, into a later month the first is the last", endOfJuly, firstOfAugust, "MP1 1+ TH #0",
         "mask=FR week=5"},
        {"by position, into an earlier month the last is the first", firstOfJuly, endOfJune, "MP1 1- TU #0",
         "mask=MO week=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain record and not FreshRecord, whose leftover Saturday bit would blur which days
        // were moved.
        CCalendarItem record;
        // The start has to be in the record before the call, since the reader measures the day
        // shift from it.
        record.m_dtStart = c.start;
        ParseRRuleForModel(c.value, record, c.shifted);
        char got[80];
        std::snprintf(got, sizeof got, "mask=%s week=%d", Str(WeekdayMaskToList(record.m_nDayOfWeekMask)).c_str(),
                      int(record.m_nInstance));
        EXPECT_EQ(std::string(got), c.expected);
    }
}

// The result follows the dates and not the hours between them: 23:30 to 00:30 is one hour but one
// day, and 00:30 to 23:30 on the same date is 23 hours but no day. The New Year's Eve pair rules
// out a plain comparison of the day of the month, where 31 to 1 would look like a step back. An
// invalid date gives 0, so weekdays stay where they are.
TEST(DayShiftOfTest, ComparesCalendarDates) {
    EXPECT_EQ(DayShiftOf(Dt(2008, 7, 1, 23, 30), Dt(2008, 7, 2, 0, 30)), 1);
    EXPECT_EQ(DayShiftOf(Dt(2008, 7, 1, 0, 30), Dt(2008, 6, 30, 23, 30)), -1);
    EXPECT_EQ(DayShiftOf(Dt(2008, 12, 31, 23, 0), Dt(2009, 1, 1, 1, 0)), 1);
    EXPECT_EQ(DayShiftOf(Dt(2008, 7, 1, 0, 30), Dt(2008, 7, 1, 23, 30)), 0);
    EXPECT_EQ(DayShiftOf(Dt(2008, 7, 1), DateTimeValue(0.0, DateTimeValue::invalid)), 0);
}

// The profile reader reports success as 1 or 0 and takes no start date, so it moves no weekdays.
// It is not the model reader with other arguments: W0 stays a weekly rule with interval 0 and
// keeps its days, and YM1 6 becomes type 5 with month 6 and not type 6.
TEST(ParseRRuleForProfileTest, FormsAndRefusals) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    struct Case {
        const char* name;
        const char* value;
        // Tells whether the end date's digits are UTC; the Z in the text does not decide it. In
        // July Berlin is two hours ahead, so 20080701T100000Z gives 12:00 with 1 and 10:00 with 0.
        int fromUtc;
        int result;
        std::string expected;
    };
    const std::string noEnd = "until=4501-01-01 00:00:00";
    // There are two kinds of refusal. A bad beginning, such as "Dx" or "M#1", leaves the preset
    // interval and the Saturday bit in the record. A rule that begins well but has a part the
    // record cannot hold, such as 2- or two week positions, leaves interval 0 and an empty mask.
    // An interval that is too large is no refusal: it is held at 2147483647, the largest 32-bit
    // value.
    const std::vector<Case> cases = {
        {"daily with a count", "D1  #5", 0, 1,
         "recurring=1 type=1 interval=1 count=5 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"W0 is weekly", "W0 MO #0", 0, 1,
         "recurring=1 type=2 interval=0 count=0 " + noEnd + " mask=MO SA week=0 day=0 month=0"},
        {"weekly", "W1 MO WE FR  #0", 0, 1,
         "recurring=1 type=2 interval=1 count=0 " + noEnd + " mask=MO WE FR SA week=0 day=0 month=0"},
        {"monthly by day", "MD1 15  #0", 0, 1,
         "recurring=1 type=3 interval=1 count=0 " + noEnd + " mask=SA week=0 day=15 month=0"},
        {"last Friday", "MP1 1- FR  #0", 0, 1,
         "recurring=1 type=4 interval=1 count=0 " + noEnd + " mask=FR SA week=5 day=0 month=0"},
        // The second-to-last week has no member: the rule is not read.
        {"a week counted back other than the last is no rule", "MP1 2- FR  #0", 0, 0,
         "recurring=0 type=0 interval=0 count=-1 " + noEnd + " mask= week=0 day=0 month=0"},
        {"two week positions are no rule", "MP1 1+ 3+ FR #0", 0, 0,
         "recurring=0 type=0 interval=0 count=-1 " + noEnd + " mask= week=0 day=0 month=0"},
        {"a day counted back is no rule", "MD1 1- #0", 0, 0,
         "recurring=0 type=0 interval=0 count=-1 " + noEnd + " mask= week=0 day=0 month=0"},
        {"second Tuesday", "MP2 2+ TU  #4", 0, 1,
         "recurring=1 type=4 interval=2 count=4 " + noEnd + " mask=TU SA week=2 day=0 month=0"},
        {"yearly by month is yearly", "YM1 6 #0", 0, 1,
         "recurring=1 type=5 interval=1 count=0 " + noEnd + " mask=SA week=0 day=0 month=6"},
        {"yearly by day", "YD1 #0", 0, 1,
         "recurring=1 type=5 interval=1 count=0 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"until in UTC", "D1 20080701T100000Z #0", 1, 1,
         "recurring=1 type=1 interval=1 count=0 until=2008-07-01 12:00:00 mask=SA week=0 day=0 month=0"},
        {"until in local time", "D1 20080701T100000Z #0", 0, 1,
         "recurring=1 type=1 interval=1 count=0 until=2008-07-01 10:00:00 mask=SA week=0 day=0 month=0"},
        {"huge interval", "W99999999999 #1", 0, 1,
         "recurring=1 type=2 interval=2147483647 count=1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"letter without a digit", "Dx #5", 0, 0,
         "recurring=0 type=0 interval=3 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"unknown letter", "X1 #5", 0, 0,
         "recurring=0 type=0 interval=3 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"by position without a digit", "MP #5", 0, 0,
         "recurring=0 type=0 interval=3 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"monthly with a sign", "M#1 #5", 0, 0,
         "recurring=0 type=0 interval=3 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
        {"empty", "", 0, 0, "recurring=0 type=0 interval=3 count=-1 " + noEnd + " mask=SA week=0 day=0 month=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendarItem record = FreshRecord();
        // A value that a refused rule would not produce by itself, so the expected text shows
        // which of the two kinds of refusal happened.
        record.m_nInterval = 3;
        EXPECT_EQ(ParseRRuleForProfile(c.value, record, c.fromUtc), c.result);
        EXPECT_EQ(Fields(record), c.expected);
    }
}

// A rule written for a phone reads back to the members it came from.
TEST(RRuleRoundTripTest, WrittenRulesReadBackToTheSameMembers) {
    // Sydney lies 10 or 11 hours ahead of UTC, so an end date can fall on another day once it is
    // converted. 1 March 2012 at midnight is 29 February 13:00 in UTC, and it must still come back
    // as 1 March.
    dttest::ZoneScope zone(dttest::SydneyZone());
    // A rule with an end date carries no count (the record's -1).
    const std::vector<Rule> rules = {
        {1, 2, 0, 5},
        {1, 1, 0, -1, Dt(2009, 1, 31, 9, 30)},
        {2, 2, MO | WE | FR, 0},
        {2, 12, kWeekdays, 4},
        {2, 1, SU | SA, -1, Dt(2009, 6, 30, 18)},
        {3, 1, 0, 0, kNoDateValue, 0, 15},
        {4, 1, FR, 0, kNoDateValue, 5},
        {4, 3, TU, 6, kNoDateValue, 2},
        {5, 1, 0, -1, Dt(2012, 3, 1)},
    };
    struct Setup {
        PHONE_MODEL_ family;
        const char* model;
    };
    // Both models are full apply ones, since others leave out the day of the month and the
    // position. The first writes local end dates and the second UTC ones, so both ways of
    // converting are covered.
    for (const Setup& s :
         {Setup{PHONE_FAMILY_1, dttest::kFullApplyModel}, Setup{PHONE_FAMILY_2, dttest::kUtcFullApplyModel}}) {
        dttest::ModelScope model(s.family, s.model);
        for (const Rule& r : rules) {
            const CCalendarItem written = RecordOf(r);
            const CString value = BuildRRuleForModel(written);
            SCOPED_TRACE(std::string(s.model) + ": " + Str(value));
            // The mask must start empty, because the reader adds to it; a leftover bit would make
            // the comparison fail. The start is set and passed again as the shifted start, so the
            // weekdays come back unmoved.
            CCalendarItem read;
            read.m_dtStart = Dt(2008, 7, 1, 12);
            ParseRRuleForModel(value, read, read.m_dtStart);
            EXPECT_EQ(Fields(read), Fields(written));
        }
    }
    // The same flag goes to the writer and the reader. With different flags the end date would
    // come back wrong by the zone's offset, since the text ends in Z in both cases.
    for (int toUtc : {0, 1}) {
        for (const Rule& r : rules) {
            Rule yearlyByMonth = r;
            // The profile form writes a yearly rule with its month, as in YM1 3, and the reader
            // puts that month into the record. Type 5 therefore gets a month here, March as in its
            // end date; the model loop above must not have one.
            if (r.type == 5) yearlyByMonth.month = 3;
            const CCalendarItem written = RecordOf(yearlyByMonth);
            const CString value = BuildRRuleForProfile(written, toUtc);
            SCOPED_TRACE("profile: " + Str(value));
            CCalendarItem read;
            EXPECT_EQ(ParseRRuleForProfile(value, read, toUtc), 1);
            EXPECT_EQ(Fields(read), Fields(written));
        }
    }
}

// The rule forms that do not read back as they were sent.
TEST(RRuleRoundTripTest, FormsThatChangeOnTheWayBack) {
    struct Case {
        const char* name;
        PHONE_MODEL_ family;
        const char* model;
        Rule rule;
        const char* expected;
    };
    using namespace dttest;
    // Most rows lose something in the writing, not in the reading. "W2 #0" has no days left on
    // 0x50000, "MD1 #0" no longer says last Friday, and "YD1 #0" has no month. The
    // Monday-to-Friday rule is written in full as W0, but the reader turns that into type 7 with
    // interval 0 and an empty mask. The W1 row is the contrast: it comes back unchanged.
    const std::vector<Case> cases = {
        {"weekdays come back as every weekday",
         PHONE_FAMILY_1,
         kLocalModel,
         {2, 1, kWeekdays, 0},
         "recurring=1 type=7 interval=0 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"W1 model keeps them weekly",
         PHONE_FAMILY_1,
         kW1Model,
         {2, 1, kWeekdays, 0},
         "recurring=1 type=2 interval=1 count=0 until=4501-01-01 00:00:00 mask=MO TU WE TH FR week=0 day=0 month=0"},
        {"0x50000 loses the days",
         PHONE_FAMILY_0,
         kLocalModel,
         {2, 2, MO | WE, 0},
         "recurring=1 type=2 interval=2 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"by position without full apply is by day",
         PHONE_FAMILY_1,
         kLocalModel,
         {4, 1, FR, 0, kNoDateValue, 5},
         "recurring=1 type=3 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"yearly by month is yearly by day",
         PHONE_FAMILY_1,
         kLocalModel,
         {6, 1, 0, 0, kNoDateValue, 0, 0, 6},
         "recurring=1 type=5 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing and reading must happen under the same model, as both look at the current one;
        // the scope covers the nested call below.
        dttest::ModelScope model(c.family, c.model);
        CCalendarItem read;
        read.m_dtStart = Dt(2008, 7, 1, 12);
        ParseRRuleForModel(BuildRRuleForModel(RecordOf(c.rule)), read, read.m_dtStart);
        EXPECT_EQ(Fields(read), c.expected);
    }
}

// ---- alarms ----

struct EventAlarmCase {
    const char* name;
    PHONE_MODEL_ family;
    const char* model;
    // The unit is 1 for minutes, 2 for hours, 3 for days and 4 for weeks, and the lead counts in
    // that unit. A number outside these gives neither a lead nor a duration.
    std::int32_t unit, lead;
    const char* expected;
};

// The text has four parts: run time, duration, the number 1 and an empty one. The run time is the
// start less the lead, in UTC for a UTC model: 9:00 less 15 minutes is 08:45 local or 07:45Z in
// Berlin.
TEST(BuildEventAlarmForModelTest, RunTimeAndDurationByFamily) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    using namespace dttest;
    // Families 0x50000, 0x50001 and 0x50003 get a duration; 0x50002, 0x50004 and 0x50005 get an
    // empty place for it, so the separators stay the same in number. Two weeks are subtracted as
    // 14 days, giving 18 December, but the duration keeps the record's unit as P2W. With INT_MAX
    // weeks there is no such date, so each part of the run time prints as -1 while the duration is
    // still written.
    const std::vector<EventAlarmCase> cases = {
        {"15 minutes on 0x50001", PHONE_FAMILY_1, kLocalModel, 1, 15, "20080101T084500;-PT15M;1;"},
        {"2 hours on 0x50000", PHONE_FAMILY_0, kLocalModel, 2, 2, "20080101T070000;-PT2H;1;"},
        {"1 day on 0x50003 in UTC", PHONE_FAMILY_3, kUtcModel, 3, 1, "20071231T080000Z;-P1D;1;"},
        {"2 weeks are 14 days, written as weeks", PHONE_FAMILY_1, kLocalModel, 4, 2, "20071218T090000;-P2W;1;"},
        {"no duration on 0x50004", PHONE_FAMILY_4, kLocalModel, 1, 15, "20080101T084500;;1;"},
        {"no duration on 0x50002 in UTC", PHONE_FAMILY_2, kUtcModel, 1, 15, "20080101T074500Z;;1;"},
        {"no duration on 0x50005 in UTC", PHONE_FAMILY_5, kUtcModel, 2, 1, "20080101T070000Z;;1;"},
        {"unknown unit: no lead, no duration", PHONE_FAMILY_1, kLocalModel, 7, 15, "20080101T090000;;1;"},
        {"lead past the dates there are", PHONE_FAMILY_1, kLocalModel, 4, INT_MAX, "-001-1-1T-1-1-1;-P2147483647W;1;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dttest::ModelScope model(c.family, c.model);
        CCalendarItem record;
        record.m_dtStart = Dt(2008, 1, 1, 9);
        record.m_bReminderSet = 1;
        record.m_nReminderUnit = c.unit;
        record.m_nReminderLead = c.lead;
        EXPECT_EQ(Str(BuildEventAlarmForModel(record)), c.expected);
        // Unit and lead are still filled in, so this shows that the flag alone switches the alarm
        // off.
        record.m_bReminderSet = 0;
        EXPECT_EQ(Str(BuildEventAlarmForModel(record)), "");
    }
}

// The last two arguments ask for the duration and for conversion to UTC. As with profile rules,
// the run time ends in Z even when it holds local digits: 084500Z without conversion, 074500Z with
// it. Unit 0 has no length, so the lead of 5 is ignored, the run time is the start itself and the
// duration stays empty although it was asked for.
TEST(BuildEventAlarmForProfileTest, DurationOnlyWhenAsked) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    const DateTimeValue start = Dt(2008, 1, 1, 9);
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 1, 15, 0, 0)), "20080101T084500Z;;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 1, 15, 1, 0)), "20080101T084500Z;-PT15M;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 1, 15, 1, 1)), "20080101T074500Z;-PT15M;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 4, 2, 1, 0)), "20071218T090000Z;-P2W;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 2, 3, 1, 0)), "20080101T060000Z;-PT3H;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 3, 1, 1, 0)), "20071231T090000Z;-P1D;1;");
    EXPECT_EQ(Str(BuildEventAlarmForProfile(start, 0, 5, 1, 0)), "20080101T090000Z;;1;");
}

// A task's run time is its reminder time as stored, with no lead subtracted: 9:00 in Berlin is
// 08:00Z for the UTC models. The DALARM form needs both the model group and family 0x50002. It
// leaves the third part empty and sets the flag; on another family the same model name gives the
// usual text with 1.
TEST(BuildTaskAlarmForModelTest, DAlarmModelsOfFamily2) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    struct Case {
        const char* name;
        PHONE_MODEL_ family;
        const char* model;
        const char* expected;
        bool dalarm;
    };
    using namespace dttest;
    const std::vector<Case> cases = {
        {"DALARM model", PHONE_FAMILY_2, kDAlarmModel, "20080101T080000Z;;;", true},
        {"DALARM model name on another family", PHONE_FAMILY_1, kDAlarmModel, "20080101T080000Z;;1;", false},
        {"UTC model of family 2", PHONE_FAMILY_2, kUtcModel, "20080101T080000Z;;1;", false},
        {"local model", PHONE_FAMILY_0, kLocalModel, "20080101T090000;;1;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dttest::ModelScope model(c.family, c.model);
        CTaskItem task;
        task.m_bReminderSet = 1;
        task.m_dtReminder = Dt(2008, 1, 1, 9);
        // Preset to the opposite of what is expected, so the check passes only if the builder
        // really writes the flag.
        bool dalarm = !c.dalarm;
        EXPECT_EQ(Str(BuildTaskAlarmForModel(task, &dalarm)), c.expected);
        EXPECT_EQ(dalarm, c.dalarm);
        // In the DALARM row the flag is true from the call before, so this also shows that a task
        // without a reminder resets it to false and does not leave it alone.
        task.m_bReminderSet = 0;
        EXPECT_EQ(Str(BuildTaskAlarmForModel(task, &dalarm)), "");
        EXPECT_FALSE(dalarm);
    }
}

// The alarm reader takes its text already cut at the semicolons. Rows may pass fewer than four
// parts, down to none, to test what happens when some are left out.
CStringArray Components(std::initializer_list<const char*> parts) {
    CStringArray a;
    for (const char* p : parts) a.Add(p);
    return a;
}

// Prints the event and the task reminder together, so that a row also fails if the reader touches
// the one its category does not belong to.
std::string Reminders(const CVCalItem& item) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "event set=%d unit=%d lead=%d; task set=%d at %s",
                  int(item.m_calendar.m_bReminderSet), int(item.m_calendar.m_nReminderUnit),
                  int(item.m_calendar.m_nReminderLead), int(item.m_task.m_bReminderSet),
                  Text(item.m_task.m_dtReminder).c_str());
    return buf;
}

// A readable duration wins over the run time, as "garbage" with -PT5M shows. Without one the lead
// is the start less the run time in minutes: 9:00 less 08:45 is 15, and a run time of 09:10 gives
// -10.
TEST(ParseAlarmForModelTest, EventAndTaskReminders) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    dttest::ModelScope model(PHONE_FAMILY_1, dttest::kLocalModel);
    struct Case {
        const char* name;
        std::int32_t category;
        DateTimeValue start;
        CStringArray components;
        const char* expected;
    };
    const DateTimeValue nine = Dt(2008, 1, 1, 9);
    const char* noTask = "task set=0 at 4501-01-01 00:00:00";
    auto event = [&](const char* reminder) { return std::string("event ") + reminder + "; " + noTask; };
    // A duration with several parts becomes one whole number in the largest unit that fits: 1H30M
    // is 90 minutes, P1DT12H is 36 hours and P7DT0H is 1 week. A count that is too large is held
    // at 2147483647. With no start there is nothing to subtract from, so the reminder is set but
    // the old lead stays. The category decides as well: of the rows here -1, 0, 1, 4, 8, 15 and 16
    // take an event reminder, while 3, 9, 14 and 17 leave the record as it was.
    const std::vector<Case> cases = {
        {"minutes", 0, nine, Components({"20080101T084500", "-PT15M", "1", ""}), "set=1 unit=1 lead=15"},
        {"hours", 0, nine, Components({"20080101T070000", "-PT2H"}), "set=1 unit=2 lead=2"},
        {"days", 0, nine, Components({"20071231T090000", "-P1D"}), "set=1 unit=3 lead=1"},
        {"weeks", 0, nine, Components({"20071218T090000", "-P2W"}), "set=1 unit=4 lead=2"},
        {"no prefix counts one", 0, nine, Components({"20080101T085900", "M"}), "set=1 unit=1 lead=1"},
        // A lead time in no unit of the record is no reminder.
        {"unknown unit", 0, nine, Components({"20080101T084500", "-PT15X"}), "set=0 unit=0 lead=7"},
        {"seconds", 0, nine, Components({"20080101T084500", "-PT30S"}), "set=0 unit=0 lead=7"},
        // Several parts read exactly in the largest unit that holds them.
        {"hours and minutes", 0, nine, Components({"20080101T084500", "-PT1H30M"}), "set=1 unit=1 lead=90"},
        {"a day and hours", 0, nine, Components({"20080101T084500", "-P1DT12H"}), "set=1 unit=2 lead=36"},
        {"a week in days", 0, nine, Components({"20080101T084500", "-P7DT0H"}), "set=1 unit=4 lead=1"},
        {"huge count", 0, nine, Components({"20080101T084500", "-PT99999999999M"}), "set=1 unit=1 lead=2147483647"},
        {"duration with an unreadable run time", 0, nine, Components({"garbage", "-PT5M"}), "set=1 unit=1 lead=5"},
        {"lead from the start", 0, nine, Components({"20080101T084500"}), "set=1 unit=1 lead=15"},
        {"lead from the start, empty duration", 0, nine, Components({"20080101T084500", "", "1", ""}),
         "set=1 unit=1 lead=15"},
        {"run time after the start", 0, nine, Components({"20080101T091000"}), "set=1 unit=1 lead=-10"},
        {"lead across the new year", 0, Dt(2008, 1, 1, 0, 10), Components({"20071231T235500"}), "set=1 unit=1 lead=15"},
        {"no start keeps the lead", 0, DateTimeValue(kNoDateValue), Components({"20080101T084500"}),
         "set=1 unit=1 lead=7"},
        {"unreadable run time and no duration", 0, nine, Components({"garbage"}), "set=0 unit=0 lead=7"},
        {"truncated run time", 0, nine, Components({"2008010"}), "set=0 unit=0 lead=7"},
        {"no component", 0, nine, Components({}), "set=0 unit=0 lead=7"},
        {"no category", -1, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"anniversary", 1, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"holiday", 4, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"x-anniversary", 8, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"important", 15, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"private", 16, nine, Components({"20080101T084500", "-PT15M"}), "set=1 unit=1 lead=15"},
        {"memo", 3, nine, Components({"20080101T084500", "-PT15M"}), "set=0 unit=0 lead=7"},
        {"birthday", 9, nine, Components({"20080101T084500", "-PT15M"}), "set=0 unit=0 lead=7"},
        {"travel", 14, nine, Components({"20080101T084500", "-PT15M"}), "set=0 unit=0 lead=7"},
        {"out of the table", 17, nine, Components({"20080101T084500", "-PT15M"}), "set=0 unit=0 lead=7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVCalItem item;
        item.m_nCategory = c.category;
        item.m_calendar.m_dtStart = c.start;
        // A leftover lead that shows whether the reader wrote the member. Rows that end in lead=7
        // did not touch it.
        item.m_calendar.m_nReminderLead = 7;
        ParseAlarmForModel(c.components, item);
        EXPECT_EQ(Reminders(item), event(c.expected));
    }
}

// For a task the reminder is the run time itself. The -PT15M passed along has no effect, and the
// event's unit and lead stay 0. With the UTC model 07:45Z becomes 08:45 in Berlin. Month 13 cannot
// be read, so the reminder stays off and its date unset.
TEST(ParseAlarmForModelTest, TaskReminderIsTheRunTime) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    struct Case {
        const char* name;
        const char* model;
        const char* runTime;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"local model", dttest::kLocalModel, "20080101T084500",
         "event set=0 unit=0 lead=0; task set=1 at 2008-01-01 08:45:00"},
        {"UTC model", dttest::kUtcModel, "20080101T074500Z",
         "event set=0 unit=0 lead=0; task set=1 at 2008-01-01 08:45:00"},
        {"unreadable run time", dttest::kLocalModel, "20081301T000000",
         "event set=0 unit=0 lead=0; task set=0 at 4501-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dttest::ModelScope model(PHONE_FAMILY_2, c.model);
        CVCalItem item;
        // This category sends the alarm to m_task; the event rows above use other values and
        // expect the task part unchanged.
        item.m_nCategory = CATEGORY_TASK;
        ParseAlarmForModel(Components({c.runTime, "-PT15M"}), item);
        EXPECT_EQ(Reminders(item), c.expected);
    }
}

// The flag is returned and the rest goes into a CReminderValue. The run time is filled in even
// when the result is 0, as the rows without a start and with seconds show. Unlike the model
// reader, this one reports no reminder if there is neither a duration nor a start to measure from.
TEST(ParseAlarmForProfileTest, ReminderFlagAndLead) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    struct Case {
        const char* name;
        const char* runTime;
        const char* duration;
        DateTimeValue start;
        int fromUtc;
        const char* expected;
    };
    const DateTimeValue nine = Dt(2008, 1, 1, 9);
    const std::vector<Case> cases = {
        {"lead from the start", "20080101T084500Z", "", nine, 0, "1 unit=1 lead=15 run=2008-01-01 08:45:00"},
        {"UTC run time", "20080101T074500Z", "", nine, 1, "1 unit=1 lead=15 run=2008-01-01 08:45:00"},
        {"no start", "20080101T084500Z", "", DateTimeValue(kNoDateValue), 0, "0 unit=0 lead=0 run=2008-01-01 08:45:00"},
        {"minutes", "20080101T084500Z", "-PT15M", nine, 0, "1 unit=1 lead=15 run=2008-01-01 08:45:00"},
        {"weeks", "20071218T090000Z", "-P2W", nine, 0, "1 unit=4 lead=2 run=2007-12-18 09:00:00"},
        {"unknown unit", "20080101T084500Z", "-PT15S", nine, 0, "0 unit=0 lead=0 run=2008-01-01 08:45:00"},
        {"hours and minutes", "20080101T084500Z", "-PT1H30M", nine, 0, "1 unit=1 lead=90 run=2008-01-01 08:45:00"},
        {"unreadable run time", "2008", "", nine, 0, "0 unit=0 lead=0 run=invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReminderValue reminder;
        // Called in its own statement because the order in which function arguments are evaluated
        // is not fixed; inside snprintf the members could be read before the call had filled them.
        const int result = ParseAlarmForProfile(c.runTime, c.duration, c.start, c.fromUtc, reminder);
        char got[120];
        std::snprintf(got, sizeof got, "%d unit=%d lead=%d run=%s", result, int(reminder.m_nUnit),
                      int(reminder.m_nLead), Text(reminder.m_dtRunTime).c_str());
        EXPECT_EQ(std::string(got), c.expected);
    }
}

// An alarm written for an event reads back to the same lead time.
TEST(AlarmRoundTripTest, EventLeadTimesPerFamily) {
    dttest::ZoneScope zone(dttest::SydneyZone());
    struct Setup {
        PHONE_MODEL_ family;
        const char* model;
    };
    // Mixes local and UTC models, and families with a duration in the text and without one, so the
    // lead comes back both from the duration and from the run time.
    const Setup setups[] = {{PHONE_FAMILY_0, dttest::kLocalModel},
                            {PHONE_FAMILY_1, dttest::kUtcModel},
                            {PHONE_FAMILY_3, dttest::kUtcModel},
                            {PHONE_FAMILY_4, dttest::kLocalModel},
                            {PHONE_FAMILY_2, dttest::kUtcModel}};
    // Pairs of unit and lead: 15 minutes, 3 hours, 2 days and 1 week. In minutes these are 15,
    // 180, 2880 and 10080, the values expected where the family writes no duration.
    const std::pair<std::int32_t, std::int32_t> leads[] = {{1, 15}, {2, 3}, {3, 2}, {4, 1}};
    for (const Setup& s : setups) {
        dttest::ModelScope model(s.family, s.model);
        for (auto [unit, lead] : leads) {
            CCalendarItem written;
            // Sydney's summer time ends early on this day, so a lead of two days or a week reaches
            // back across the clock change. The lead counts by the clock on the wall: two days
            // before 9:00 is 9:00 and must read back as 2880 minutes, although 49 hours pass in
            // between.
            written.m_dtStart = Dt(2026, 4, 5, 9);
            written.m_bReminderSet = 1;
            written.m_nReminderUnit = unit;
            written.m_nReminderLead = lead;
            const CString value = BuildEventAlarmForModel(written);
            SCOPED_TRACE(std::string(s.model) + ": " + Str(value));
            CStringArray components;
            CString rest = value;
            // Cuts the text as the reader expects it. The loop adds the part before each
            // semicolon, and the line after it adds what is left, so "a;b;1;" gives four parts
            // with an empty last one.
            for (int at = rest.Find(';'); at >= 0; at = rest.Find(';')) {
                components.Add(rest.Left(at));
                rest = rest.Mid(at + 1);
            }
            components.Add(rest);
            CVCalItem item;
            item.m_nCategory = CATEGORY_APPOINTMENT;
            // Needed by the families without a duration, where the reader gets the lead by
            // subtracting the run time from this start. It must equal the start the alarm was
            // written for.
            item.m_calendar.m_dtStart = written.m_dtStart;
            ParseAlarmForModel(components, item);
            // Has to name the same families for which the builder writes a duration; if that set
            // changes, this line must change with it, as must the table of the event alarm test.
            const bool withDuration =
                s.family == PHONE_FAMILY_0 || s.family == PHONE_FAMILY_1 || s.family == PHONE_FAMILY_3;
            // Without a duration the lead comes back in minutes.
            const std::int32_t minutes = unit == 1   ? lead
                                         : unit == 2 ? lead * 60
                                         : unit == 3 ? lead * 1440
                                                     : lead * 10080;
            EXPECT_EQ(item.m_calendar.m_bReminderSet, 1);
            EXPECT_EQ(item.m_calendar.m_nReminderUnit, withDuration ? unit : 1);
            EXPECT_EQ(item.m_calendar.m_nReminderLead, withDuration ? lead : minutes);
        }
    }
}

}  // namespace
