/*
 * Pins down the date value and the span it is moved by: field access, the loose and the strict
 * setter, arithmetic, comparison and the clock. A date is a double of days from 1899-12-30 plus a
 * status, and before that day the fraction still counts forward from midnight, so the raw doubles
 * neither sort nor add like dates. The larger tests are tables of named rows, with SCOPED_TRACE
 * naming the row that failed; Dt builds a date from fields and Text turns one into a string, or
 * into "invalid".
 */
#include "platform/DateTimeValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../datetime/DateTimeTestSupport.h"

using dttest::Dt;
using dttest::Text;

namespace {

// Expected results of the getters. dayOfWeek counts from Sunday as 0, so 2 is a Tuesday; -1 in the
// columns means the value has no fields to give, because of its status or its range.
struct FieldsCase {
    const char* name;
    DateTimeValue value;
    int year, month, day, hour, minute, second, dayOfWeek;
};

TEST(DateTimeValueTest, FieldsOfOleDates) {
    // In -1.25 the whole part -1 gives 1899-12-29 and the size of the fraction, 0.25, gives 06:00.
    // The last two rows lie one day outside the range: 2958465 is 9999-12-31 and -657434 is
    // 0100-01-01.
    const std::vector<FieldsCase> cases = {
        {"noon of a Tuesday", DateTimeValue(39630.5), 2008, 7, 1, 12, 0, 0, 2},
        {"epoch is a Saturday", DateTimeValue(0.0), 1899, 12, 30, 0, 0, 0, 6},
        {"negative counts days back, time forward", DateTimeValue(-1.25), 1899, 12, 29, 6, 0, 0, 5},
        {"negative fraction past the day's noon", DateTimeValue(-1.75), 1899, 12, 29, 18, 0, 0, 5},
        {"no-date value", DateTimeValue(kNoDateValue), 4501, 1, 1, 0, 0, 0, 6},
        {"rounds to the nearest second", DateTimeValue(39630.5 + 0.4 / 86400), 2008, 7, 1, 12, 0, 0, 2},
        {"invalid status", DateTimeValue(39630.5, DateTimeValue::invalid), -1, -1, -1, -1, -1, -1, -1},
        {"null status", DateTimeValue(39630.5, DateTimeValue::null), -1, -1, -1, -1, -1, -1, -1},
        {"past year 9999", DateTimeValue(2958466.0), -1, -1, -1, -1, -1, -1, -1},
        {"before year 100", DateTimeValue(-657435.0), -1, -1, -1, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.GetYear(), c.year);
        EXPECT_EQ(c.value.GetMonth(), c.month);
        EXPECT_EQ(c.value.GetDay(), c.day);
        EXPECT_EQ(c.value.GetHour(), c.hour);
        EXPECT_EQ(c.value.GetMinute(), c.minute);
        EXPECT_EQ(c.value.GetSecond(), c.second);
        EXPECT_EQ(c.value.GetDayOfWeek(), c.dayOfWeek);
    }
}

// One set of fields given to both setters. The two strings are what Text must show afterwards, and
// "invalid" also decides the result code expected: 1 for refused, 0 for set.
struct SetCase {
    const char* name;
    int year, month, day, hour, minute, second;
    std::string loose;   // SetDateTime: rolls a day past the month's end
    std::string strict;  // SetDateTimeStrict: refuses it
};

TEST(DateTimeValueTest, SetDateTimeRefusesFieldsOutOfRange) {
    // Under the loose setter a day of 31 or less that the month lacks runs on into the next month:
    // February 31 of 2007 is 31 - 28 = 3, so March 3. Day 32 is refused by both setters.
    const std::vector<SetCase> cases = {
        {"ordinary", 2008, 7, 1, 12, 30, 15, "2008-07-01 12:30:15", "2008-07-01 12:30:15"},
        {"leap day", 2008, 2, 29, 0, 0, 0, "2008-02-29 00:00:00", "2008-02-29 00:00:00"},
        {"February 30 in a leap year", 2008, 2, 30, 0, 0, 0, "2008-03-01 00:00:00", "invalid"},
        {"February 29 in a common year", 2007, 2, 29, 0, 0, 0, "2007-03-01 00:00:00", "invalid"},
        {"February 31", 2007, 2, 31, 8, 0, 0, "2007-03-03 08:00:00", "invalid"},
        {"April 31", 2008, 4, 31, 0, 0, 0, "2008-05-01 00:00:00", "invalid"},
        {"February 29 of a leap century", 2000, 2, 29, 23, 59, 59, "2000-02-29 23:59:59", "2000-02-29 23:59:59"},
        {"February 29 of a common century", 1900, 2, 29, 0, 0, 0, "1900-03-01 00:00:00", "invalid"},
        {"February 29 before the epoch", 1896, 2, 29, 6, 0, 0, "1896-02-29 06:00:00", "1896-02-29 06:00:00"},
        {"November 31 before the epoch", 1899, 11, 31, 0, 0, 0, "1899-12-01 00:00:00", "invalid"},
        {"December 31 of 9999", 9999, 12, 31, 23, 59, 59, "9999-12-31 23:59:59", "9999-12-31 23:59:59"},
        {"first day of year 100", 100, 1, 1, 0, 0, 0, "0100-01-01 00:00:00", "0100-01-01 00:00:00"},
        {"year 0", 0, 1, 1, 0, 0, 0, "invalid", "invalid"},
        {"year 99", 99, 12, 31, 0, 0, 0, "invalid", "invalid"},
        {"year 10000", 10000, 1, 1, 0, 0, 0, "invalid", "invalid"},
        {"month 0", 2008, 0, 1, 0, 0, 0, "invalid", "invalid"},
        {"month 13", 2008, 13, 1, 0, 0, 0, "invalid", "invalid"},
        {"day 0", 2008, 1, 0, 0, 0, 0, "invalid", "invalid"},
        {"day 32", 2008, 1, 32, 0, 0, 0, "invalid", "invalid"},
        {"hour 24", 2008, 1, 1, 24, 0, 0, "invalid", "invalid"},
        {"minute 60", 2008, 1, 1, 0, 60, 0, "invalid", "invalid"},
        {"second 60", 2008, 1, 1, 0, 0, 60, "invalid", "invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start from a nonzero date, so a setter that failed without touching the value would
        // show up in the checks below.
        DateTimeValue loose(123.0), strict(123.0);
        const int looseResult =
            loose.SetDateTime(std::uint16_t(c.year), std::uint16_t(c.month), std::uint16_t(c.day),
                              std::uint16_t(c.hour), std::uint16_t(c.minute), std::uint16_t(c.second));
        const int strictResult =
            strict.SetDateTimeStrict(std::uint16_t(c.year), std::uint16_t(c.month), std::uint16_t(c.day),
                                     std::uint16_t(c.hour), std::uint16_t(c.minute), std::uint16_t(c.second));
        EXPECT_EQ(Text(loose), c.loose);
        EXPECT_EQ(Text(strict), c.strict);
        EXPECT_EQ(looseResult, c.loose == "invalid" ? 1 : 0);
        EXPECT_EQ(strictResult, c.strict == "invalid" ? 1 : 0);
        // A refused date is also reset to 0.0, not left at 123.0; this is checked for the loose
        // setter.
        if (c.loose == "invalid") {
            EXPECT_EQ(loose.m_dt, 0.0);
        }
    }
}

TEST(DateTimeValueTest, SetDateTimeGivesTheOleDate) {
    EXPECT_EQ(Dt(2008, 7, 1, 12).m_dt, 39630.5);
    EXPECT_EQ(Dt(1899, 12, 29, 6).m_dt, -1.25);
    EXPECT_EQ(Dt(4501, 1, 1).m_dt, kNoDateValue);
}

struct SpanCase {
    const char* name;
    int days, hours, minutes, seconds;
    double total;
    int status;
};

// The total is days + hours/24 + minutes/1440 + seconds/86400, with signs kept. The bounds of
// 3615897 days are inclusive, and a span beyond them keeps its total: 3615897 days and one hour is
// invalid but still reads about 3615897.0417.
TEST(DateTimeSpanTest, SetAddsTheFieldsAndChecksTheRange) {
    const std::vector<SpanCase> cases = {
        {"fifteen minutes", 0, 0, 15, 0, 15 * 0.0006944444444444445, DateTimeSpan::valid},
        {"one of each", 1, 1, 1, 1, 1 + 0.041666666666666664 + 0.0006944444444444445 + 1.1574074074074073e-05,
         DateTimeSpan::valid},
        {"negative hours", 0, -36, 0, 0, -36 * 0.041666666666666664, DateTimeSpan::valid},
        {"upper bound", 3615897, 0, 0, 0, 3615897.0, DateTimeSpan::valid},
        {"past the upper bound", 3615897, 1, 0, 0, 3615897.0 + 0.041666666666666664, DateTimeSpan::invalid},
        {"lower bound", -3615897, 0, 0, 0, -3615897.0, DateTimeSpan::valid},
        {"past the lower bound", -3615898, 0, 0, 0, -3615898.0, DateTimeSpan::invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateTimeSpan span;
        span.Set(c.days, c.hours, c.minutes, c.seconds);
        EXPECT_EQ(span.GetTotalDays(), c.total);
        EXPECT_EQ(span.GetStatus(), c.status);
    }
    EXPECT_EQ(DateTimeSpan().GetTotalDays(), 0.0);
    EXPECT_TRUE(DateTimeSpan().IsValid());
    EXPECT_TRUE(DateTimeSpan(-2.5).IsValid());
    EXPECT_FALSE(DateTimeSpan(4.0e6).IsValid());
}

// A difference of two doubles can fall a hair short of a whole minute, and plain truncation would
// lose that minute. Half a second of tolerance prevents it: 59.6 s counts as 1 minute, 59.4 s as
// 0. Beyond that the part minute is dropped, so -90 s is -1.
TEST(DateTimeSpanTest, TotalMinutesRoundsHalfASecondAwayFromZero) {
    struct Case {
        const char* name;
        double days;
        std::int64_t minutes;
    };
    const std::vector<Case> cases = {
        {"a day", 1.0, 1440},
        {"a minute less a rounding error", 1.0 / 1440 - 1e-12, 1},
        {"59.4 seconds", 59.4 / 86400, 0},
        {"59.6 seconds", 59.6 / 86400, 1},
        {"minus a minute less a rounding error", -(1.0 / 1440 - 1e-12), -1},
        {"minus 59.4 seconds", -59.4 / 86400, 0},
        {"minus 90 seconds truncates toward zero", -90.0 / 86400, -1},
        {"zero", 0.0, 0},
        {"beyond 32 bits of minutes", 3000000.0, 4320000000LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateTimeSpan(c.days).GetTotalMinutes(), c.minutes);
    }
}

// Before day 0 the stored value has to be unfolded first. -1.25 is 06:00 of day -1, on a straight
// line -1 + 0.25 = -0.75; adding 0.5 gives -0.25, which is 18:00 of day -1 and is stored as -1.75.
// Adding to the stored double would give -0.75.
TEST(DateTimeValueTest, ArithmeticWorksOnTheLinearDayNumber) {
    DateTimeSpan fifteen;
    fifteen.Set(0, 0, 15, 0);
    EXPECT_EQ(Text(Dt(2008, 1, 1, 0, 10) - fifteen), "2007-12-31 23:55:00");
    EXPECT_EQ(Text(Dt(2007, 12, 31, 23, 55) + fifteen), "2008-01-01 00:10:00");

    struct Case {
        const char* name;
        double from, span, sum;
    };
    const std::vector<Case> cases = {
        {"negative date plus half a day", -1.25, 0.5, -1.75},
        {"negative date across the epoch", -1.75, 0.5, 0.25},
        {"positive date back across the epoch", 0.25, -0.5, -1.75},
        {"whole days before the epoch", -3.0, -2.0, -5.0},
        {"ordinary", 39630.5, 1.25, 39631.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((DateTimeValue(c.from) + DateTimeSpan(c.span)).m_dt, c.sum);
        // Subtraction must lead back exactly; the values are multiples of a quarter day, so no
        // rounding enters.
        EXPECT_EQ((DateTimeValue(c.sum) - DateTimeSpan(c.span)).m_dt, c.from);
        DateTimeValue v(c.from);
        v += DateTimeSpan(c.span);
        EXPECT_EQ(v.m_dt, c.sum);
        v -= DateTimeSpan(c.span);
        EXPECT_EQ(v.m_dt, c.from);
    }
}

TEST(DateTimeValueTest, ArithmeticKeepsADateThatIsNotValid) {
    // An unreadable date minus a lead time must not become a real date.
    const DateTimeValue invalid(0.0, DateTimeValue::invalid);
    EXPECT_EQ((invalid + DateTimeSpan(1.0)).m_status, DateTimeValue::invalid);
    EXPECT_EQ((invalid - DateTimeSpan(1.0)).m_status, DateTimeValue::invalid);
    DateTimeValue null(5.0, DateTimeValue::null);
    // The status stays null, yet the days are still added: 5.0 becomes 6.0.
    null += DateTimeSpan(1.0);
    EXPECT_EQ(null.m_status, DateTimeValue::null);
    EXPECT_EQ(null.m_dt, 6.0);

    // A result past 9999-12-31 is not a date either.
    EXPECT_EQ(Text(Dt(9999, 12, 31) + DateTimeSpan(1.0)), "invalid");

    // An invalid span still adds its days.
    const DateTimeSpan huge(3615898.0);
    // The resulting date is judged by its own range, not by the status of the span: -657434 +
    // 3615898 = 2958464, the day before the last one.
    ASSERT_FALSE(huge.IsValid());
    EXPECT_EQ(Text(Dt(100, 1, 1) + huge), "9999-12-30 00:00:00");
}

TEST(DateTimeValueTest, DifferenceOfTwoDatesIsASpan) {
    const DateTimeSpan lead = Dt(2008, 1, 1, 9, 0) - Dt(2008, 1, 1, 8, 45);
    EXPECT_TRUE(lead.IsValid());
    EXPECT_EQ(lead.GetTotalMinutes(), 15);
    // The dates are stored as -1.75 and 0.25, whose plain difference is -2 days. On the straight
    // line it is -0.25 - 0.25 = -0.5 day, or -720 minutes.
    EXPECT_EQ((Dt(1899, 12, 29, 18) - Dt(1899, 12, 30, 6)).GetTotalMinutes(), -720);
    // One operand without a valid status, on either side, is enough to make the span invalid.
    EXPECT_FALSE((Dt(2008, 1, 1) - DateTimeValue(0.0, DateTimeValue::invalid)).IsValid());
    EXPECT_FALSE((DateTimeValue(0.0, DateTimeValue::null) - Dt(2008, 1, 1)).IsValid());
}

TEST(DateTimeValueTest, ComparisonsFollowTheStatus) {
    const DateTimeValue early = Dt(2008, 1, 1), late = Dt(2008, 1, 2);
    // Both hold the same 1.0, so the differences between their rows come from the status alone.
    const DateTimeValue invalid(1.0, DateTimeValue::invalid), null(1.0, DateTimeValue::null);
    struct Case {
        const char* name;
        DateTimeValue a, b;
        bool lt, gt, le, ge, eq;
    };
    // An invalid date behaves like NaN and does not even equal itself, while two nulls are equal.
    // A pair of different statuses fails all five comparisons, so a false < does not imply >=.
    const std::vector<Case> cases = {
        {"earlier", early, late, true, false, true, false, false},
        {"later", late, early, false, true, false, true, false},
        {"equal", early, Dt(2008, 1, 1), false, false, true, true, true},
        // -1.25 is 06:00 and -1.75 18:00 of the same day.
        {"negative dates by time of day", DateTimeValue(-1.25), DateTimeValue(-1.75), true, false, true, false, false},
        {"negative before positive", DateTimeValue(-1.75), DateTimeValue(0.25), true, false, true, false, false},
        {"valid and invalid", early, invalid, false, false, false, false, false},
        {"invalid and valid", invalid, early, false, false, false, false, false},
        {"two invalid", invalid, invalid, false, false, false, false, false},
        {"two null", null, null, false, false, true, true, true},
        {"null and invalid", null, invalid, false, false, false, false, false},
        {"null and valid", null, early, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a < c.b, c.lt);
        EXPECT_EQ(c.a > c.b, c.gt);
        EXPECT_EQ(c.a <= c.b, c.le);
        EXPECT_EQ(c.a >= c.b, c.ge);
        EXPECT_EQ(c.a == c.b, c.eq);
        // != is the plain opposite of ==, so it holds between two invalid dates.
        EXPECT_EQ(c.a != c.b, !c.eq);
    }
}

TEST(DateTimeValueTest, NowIsTheHostsLocalTimeInWholeSeconds) {
    // A fixed zone makes the expected texts independent of the machine: Berlin is two hours ahead
    // of UTC in July, so 10:00 becomes 12:00, and one hour ahead in January.
    dttest::ZoneScope zone(dttest::BerlinZone());
    platform::SetFixedNow(1214906400);  // 2008-07-01 10:00:00 UTC
    const DateTimeValue summer = DateTimeValue::Now();
    platform::SetFixedNow(1768446245);  // 2026-01-15 03:04:05 UTC
    const DateTimeValue winter = DateTimeValue::Now();
    platform::SetFixedNow(-86400);  // before 1970: the run-time clock cannot convert it
    const DateTimeValue unconvertible = DateTimeValue::Now();
    // The three values are already taken, so the real clock can return before the checks.
    platform::UseSystemClock();
    EXPECT_EQ(Text(summer), "2008-07-01 12:00:00");
    EXPECT_EQ(Text(winter), "2026-01-15 04:04:05");
    EXPECT_EQ(Text(unconvertible), "invalid");
}

}  // namespace
