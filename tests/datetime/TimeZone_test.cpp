/*
 * Checks conversion between local time and UTC, the daylight-time query, the formatted UTC offset
 * and the date arithmetic behind month/occurrence/weekday rules. The functions under test take no
 * zone argument, so a test first creates a scope object that sets the zone in force and keeps it
 * alive while it converts. The earlier tests set explicit TIME_ZONE_INFORMATION rules through
 * ZoneScope and compare against fixed texts. The later ones select a tzdata zone through
 * SystemZoneScope and check the derived quantities, or compare conversions with localtime_r.
 * Results are mostly compared as text, where a value without a valid date reads "invalid".
 */
#include "datetime/TimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "DateTimeTestSupport.h"
#include "datetime/DateTimeForms.h"

using dttest::Dt;
using dttest::Text;

namespace {

// Weekdays count from 0 for Sunday to 6 for Saturday. Occurrences 1 to 4 count from the start of
// the month and 5 means the last one, whether the month has four or five of that weekday. February
// 2026 has four Sundays, so occurrences 4 and 5 both give the 22nd.
struct TransitionCase {
    const char* name;
    int year, month, occurrence, dayOfWeek;
    std::string expected;
};

// Two kinds of failure are kept apart. A rule that matches no day yields the fixed date 4501-01-01
// at midnight, while a time of day out of range yields an invalid value. As a worked case, 1
// January 2026 is a Thursday, so the first Wednesday is the 7th and the third is the 21st.
TEST(DaylightTransitionDateTest, FindsTheNthAndTheLastWeekday) {
    const std::vector<TransitionCase> cases = {
        {"first Saturday is day 1", 2026, 8, 1, 6, "2026-08-01 02:30:15"},
        {"second Sunday of March", 2026, 3, 2, 0, "2026-03-08 02:30:15"},
        {"third Wednesday of January", 2026, 1, 3, 3, "2026-01-21 02:30:15"},
        {"fourth Saturday of a month with five", 2026, 8, 4, 6, "2026-08-22 02:30:15"},
        {"last Saturday of a month with five", 2026, 8, 5, 6, "2026-08-29 02:30:15"},
        {"last Sunday of March", 2026, 3, 5, 0, "2026-03-29 02:30:15"},
        {"last Sunday of October", 2026, 10, 5, 0, "2026-10-25 02:30:15"},
        {"last Sunday of February has no fifth", 2026, 2, 5, 0, "2026-02-22 02:30:15"},
        {"fourth Sunday of February", 2026, 2, 4, 0, "2026-02-22 02:30:15"},
        {"last Thursday of a leap February is day 29", 2024, 2, 5, 4, "2024-02-29 02:30:15"},
        {"last Thursday of December is day 31", 2026, 12, 5, 4, "2026-12-31 02:30:15"},
        {"last Friday of a 31-day month", 2026, 5, 5, 5, "2026-05-29 02:30:15"},
        {"last Tuesday of a 30-day month", 2026, 6, 5, 2, "2026-06-30 02:30:15"},
        {"occurrence 0 finds no day", 2026, 3, 0, 0, "4501-01-01 00:00:00"},
        {"occurrence 6 finds no day", 2026, 3, 6, 0, "4501-01-01 00:00:00"},
        {"weekday 7 finds no day", 2026, 3, 1, 7, "4501-01-01 00:00:00"},
        {"month 13 finds no day", 2026, 13, 5, 0, "4501-01-01 00:00:00"},
        {"month 0 finds no first day", 2026, 0, 1, 0, "4501-01-01 00:00:00"},
        {"year 0 finds no day", 0, 3, 5, 0, "4501-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same odd time, 02:30:15, goes into every row. A found day must carry it through, and
        // a day that is not found must drop it and show 00:00:00.
        EXPECT_EQ(Text(DaylightTransitionDate(c.year, c.month, c.occurrence, c.dayOfWeek, 2, 30, 15)), c.expected);
    }
    // The last Sunday of March 2026 exists, so only hour 25 can cause this result. It must not
    // turn into 01:00 on the next day or into the 4501 date.
    EXPECT_EQ(Text(DaylightTransitionDate(2026, 3, 5, 0, 25, 0, 0)), "invalid");
}

// Whether the value is local time or UTC depends on the list the row stands in, toUtc or toLocal.
// The expected text is on the other clock.
struct ZoneCase {
    const char* name;
    DateTimeValue value;
    std::string expected;
};

// Runs both directions under one zone. The lists are independent and not round trips, because a
// skipped or repeated local hour does not convert back to where it came from.
void ExpectConversions(const TIME_ZONE_INFORMATION& zone, const std::vector<ZoneCase>& toUtc,
                       const std::vector<ZoneCase>& toLocal) {
    // Must stay a named variable declared ahead of the loops: the conversions find the zone
    // through it, and an unnamed temporary would be gone before the first row.
    dttest::ZoneScope scoped(zone);
    for (const auto& c : toUtc) {
        SCOPED_TRACE(std::string("LocalToUtc: ") + c.name);
        EXPECT_EQ(Text(LocalToUtc(c.value)), c.expected);
    }
    for (const auto& c : toLocal) {
        SCOPED_TRACE(std::string("UtcToLocal: ") + c.name);
        EXPECT_EQ(Text(UtcToLocal(c.value)), c.expected);
    }
}

// Berlin: from 02:00 standard time on the last Sunday of March (clocks go to
// 03:00) to 03:00 daylight time on the last Sunday of October (back to 02:00).
TEST(TimeZoneTest, EuropeanZoneOnBothSidesOfEachTransition) {
    // The skipped 02:30 is read with the daylight offset of two hours and gives 00:30 UTC, which
    // is earlier than the 00:59:59 UTC of local 01:59:59. In October both 00:30 and 01:30 UTC show
    // as 02:30, but LocalToUtc picks the first. No local time therefore leads to UTC 01:00 to
    // 01:59:59 that day, and local 03:00 jumps to 02:00 UTC.
    ExpectConversions(dttest::BerlinZone(),
                      {
                          {"summer", Dt(2008, 7, 1, 12), "2008-07-01 10:00:00"},
                          {"winter", Dt(2026, 1, 15, 12), "2026-01-15 11:00:00"},
                          {"before the clocks go forward", Dt(2026, 3, 29, 1, 59, 59), "2026-03-29 00:59:59"},
                          {"skipped hour counts as daylight time", Dt(2026, 3, 29, 2, 30), "2026-03-29 00:30:00"},
                          {"after the clocks go forward", Dt(2026, 3, 29, 3, 0), "2026-03-29 01:00:00"},
                          {"repeated hour takes its first pass", Dt(2026, 10, 25, 2, 30), "2026-10-25 00:30:00"},
                          {"last second of daylight time", Dt(2026, 10, 25, 2, 59, 59), "2026-10-25 00:59:59"},
                          {"03:00 after the clocks go back exists only in standard time", Dt(2026, 10, 25, 3, 0),
                           "2026-10-25 02:00:00"},
                          {"new year", Dt(2026, 12, 31, 23, 59, 59), "2026-12-31 22:59:59"},
                      },
                      {
                          {"before the clocks go forward", Dt(2026, 3, 29, 0, 59, 59), "2026-03-29 01:59:59"},
                          {"the instant they go forward", Dt(2026, 3, 29, 1, 0), "2026-03-29 03:00:00"},
                          {"first pass of the repeated hour", Dt(2026, 10, 25, 0, 30), "2026-10-25 02:30:00"},
                          {"last second of daylight time", Dt(2026, 10, 25, 0, 59, 59), "2026-10-25 02:59:59"},
                          {"the instant they go back", Dt(2026, 10, 25, 1, 0), "2026-10-25 02:00:00"},
                          {"second pass of the repeated hour", Dt(2026, 10, 25, 1, 30), "2026-10-25 02:30:00"},
                          {"after the repeated hour", Dt(2026, 10, 25, 2, 0), "2026-10-25 03:00:00"},
                          {"summer", Dt(2008, 7, 1, 10), "2008-07-01 12:00:00"},
                      });
}

// New York: from 02:00 EST on the second Sunday of March to 02:00 EDT on the
// first Sunday of November.
TEST(TimeZoneTest, NorthAmericanZoneOnBothSidesOfEachTransition) {
    // Covers a zone west of UTC, with a positive bias. Daylight time ends at 02:00 and falls back
    // to 01:00, so the repeated hour is 01:00 to 01:59:59, not the 02:00 hour as in Berlin. Local
    // 01:30 on 1 November takes the four-hour offset and gives 05:30 UTC, while 02:00 is already
    // standard time and gives 07:00 UTC.
    ExpectConversions(dttest::NewYorkZone(),
                      {
                          {"winter", Dt(2026, 1, 15, 12), "2026-01-15 17:00:00"},
                          {"summer", Dt(2026, 7, 4, 12), "2026-07-04 16:00:00"},
                          {"before the clocks go forward", Dt(2026, 3, 8, 1, 59, 59), "2026-03-08 06:59:59"},
                          {"skipped hour counts as daylight time", Dt(2026, 3, 8, 2, 30), "2026-03-08 06:30:00"},
                          {"after the clocks go forward", Dt(2026, 3, 8, 3, 0), "2026-03-08 07:00:00"},
                          {"repeated hour takes its first pass", Dt(2026, 11, 1, 1, 30), "2026-11-01 05:30:00"},
                          {"after the repeated hour", Dt(2026, 11, 1, 2, 0), "2026-11-01 07:00:00"},
                          {"evening crosses into the next UTC day", Dt(2026, 12, 31, 22, 0), "2027-01-01 03:00:00"},
                      },
                      {
                          {"before the clocks go forward", Dt(2026, 3, 8, 6, 59, 59), "2026-03-08 01:59:59"},
                          {"the instant they go forward", Dt(2026, 3, 8, 7, 0), "2026-03-08 03:00:00"},
                          {"last second of daylight time", Dt(2026, 11, 1, 5, 59, 59), "2026-11-01 01:59:59"},
                          {"the instant they go back", Dt(2026, 11, 1, 6, 0), "2026-11-01 01:00:00"},
                          {"second pass of the repeated hour", Dt(2026, 11, 1, 6, 30), "2026-11-01 01:30:00"},
                          {"after the repeated hour", Dt(2026, 11, 1, 7, 0), "2026-11-01 02:00:00"},
                      });
}

// Sydney: daylight time from 02:00 standard time on the first Sunday of
// October to 03:00 daylight time on the first Sunday of April, so it runs
// across the new year.
TEST(TimeZoneTest, SouthernZoneWithDaylightTimeAcrossTheNewYear) {
    // The start month, October, comes after the end month, April, so daylight time is what lies
    // outside the stretch between end and start, not between start and end. The offset is eleven
    // hours in January and ten in July. On 5 April local 02:30 gives 15:30 UTC the day before, and
    // 03:00 gives 17:00.
    ExpectConversions(dttest::SydneyZone(),
                      {
                          {"January is daylight time", Dt(2026, 1, 15, 12), "2026-01-15 01:00:00"},
                          {"July is standard time", Dt(2026, 7, 1, 12), "2026-07-01 02:00:00"},
                          {"repeated hour takes its first pass", Dt(2026, 4, 5, 2, 30), "2026-04-04 15:30:00"},
                          {"after the clocks go back", Dt(2026, 4, 5, 3, 0), "2026-04-04 17:00:00"},
                          {"before the clocks go forward", Dt(2026, 10, 4, 1, 59, 59), "2026-10-03 15:59:59"},
                          {"skipped hour counts as daylight time", Dt(2026, 10, 4, 2, 30), "2026-10-03 15:30:00"},
                          {"after the clocks go forward", Dt(2026, 10, 4, 3, 0), "2026-10-03 16:00:00"},
                          {"new year's eve", Dt(2026, 12, 31, 23, 0), "2026-12-31 12:00:00"},
                      },
                      {
                          {"last second of daylight time", Dt(2026, 4, 4, 15, 59, 59), "2026-04-05 02:59:59"},
                          {"the instant the clocks go back", Dt(2026, 4, 4, 16, 0), "2026-04-05 02:00:00"},
                          {"second pass of the repeated hour", Dt(2026, 4, 4, 16, 30), "2026-04-05 02:30:00"},
                          {"before the clocks go forward", Dt(2026, 10, 3, 15, 59, 59), "2026-10-04 01:59:59"},
                          {"the instant they go forward", Dt(2026, 10, 3, 16, 0), "2026-10-04 03:00:00"},
                          {"into the new year in daylight time", Dt(2025, 12, 31, 13, 0), "2026-01-01 00:00:00"},
                      });
}

// With no daylight rule, nine hours apply all year. The rows around New Year check that day, month
// and year carry over in both directions.
TEST(TimeZoneTest, ZoneWithoutDaylightTime) {
    ExpectConversions(dttest::TokyoZone(),
                      {
                          {"new year's morning", Dt(2009, 1, 1, 8, 59, 59), "2008-12-31 23:59:59"},
                          {"summer", Dt(2026, 7, 1, 12), "2026-07-01 03:00:00"},
                      },
                      {
                          {"new year's eve", Dt(2008, 12, 31, 23, 59, 59), "2009-01-01 08:59:59"},
                          {"summer", Dt(2026, 7, 1, 3), "2026-07-01 12:00:00"},
                      });
}

// An invalid status must win over the number stored with it.
TEST(TimeZoneTest, DateThatIsNotValidStaysInvalid) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    // The number alone would be a usable date, noon on 1 July 2008, which Berlin rules would turn
    // into 10:00 UTC. Only the status makes it invalid, so a conversion that looked at the number
    // and ignored the status would fail here.
    const DateTimeValue invalid(39630.5, DateTimeValue::invalid);
    EXPECT_EQ(Text(LocalToUtc(invalid)), "invalid");
    EXPECT_EQ(Text(UtcToLocal(invalid)), "invalid");
    EXPECT_FALSE(IsInDaylightTime(invalid));
}

// The value is local wall-clock time. The start of daylight time is included and the end is
// excluded: in Berlin 02:00 on 29 March is already daylight time, 02:59:59 on 25 October still is,
// and 03:00 is not.
TEST(IsInDaylightTimeTest, AnswersByTheRulesAndHandsBackTheBias) {
    struct Case {
        const char* name;
        TIME_ZONE_INFORMATION zone;
        DateTimeValue value;
        bool daylight;
        // The zone's daylight bias in minutes, expected even in rows where the answer is false. It
        // tells what the zone would add, not what applies at that moment; Tokyo, without daylight
        // time, gives 0.
        std::int32_t bias;
    };
    const std::vector<Case> cases = {
        {"Berlin, the second before", dttest::BerlinZone(), Dt(2026, 3, 29, 1, 59, 59), false, -60},
        {"Berlin, the start is included", dttest::BerlinZone(), Dt(2026, 3, 29, 2, 0), true, -60},
        {"Berlin, summer", dttest::BerlinZone(), Dt(2026, 7, 1, 12), true, -60},
        {"Berlin, the second before the end", dttest::BerlinZone(), Dt(2026, 10, 25, 2, 59, 59), true, -60},
        {"Berlin, the end shows standard time", dttest::BerlinZone(), Dt(2026, 10, 25, 3, 0), false, -60},
        {"Berlin, January", dttest::BerlinZone(), Dt(2026, 1, 15), false, -60},
        {"Sydney, January", dttest::SydneyZone(), Dt(2026, 1, 15), true, -60},
        {"Sydney, new year's day", dttest::SydneyZone(), Dt(2027, 1, 1), true, -60},
        {"Sydney, July", dttest::SydneyZone(), Dt(2026, 7, 1), false, -60},
        {"Sydney, the second before the end", dttest::SydneyZone(), Dt(2026, 4, 5, 2, 59, 59), true, -60},
        {"Sydney, the end", dttest::SydneyZone(), Dt(2026, 4, 5, 3, 0), false, -60},
        {"Tokyo never", dttest::TokyoZone(), Dt(2026, 7, 1), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dttest::ZoneScope zone(c.zone);
        // Starts at a value that no row expects, so a call that leaves the bias unwritten fails
        // the comparison below.
        std::int32_t bias = 12345;
        EXPECT_EQ(IsInDaylightTime(c.value, &bias), c.daylight);
        EXPECT_EQ(bias, c.bias);
    }
}

TEST(IsInDaylightTimeTest, ZeroDaylightBiasMeansNoDaylightTime) {
    // Rules without a bias: a host that turned daylight saving off.
    TIME_ZONE_INFORMATION zone = dttest::BerlinZone();
    // The March and October rules stay in place, so the zero bias alone has to switch daylight
    // time off.
    zone.DaylightBias = 0;
    dttest::ZoneScope scoped(zone);
    EXPECT_FALSE(IsInDaylightTime(Dt(2026, 7, 1)));
    // Only the standard bias of -60 applies, so noon becomes 11:00 UTC, not the 10:00 that Berlin
    // gives in summer.
    EXPECT_EQ(Text(LocalToUtc(Dt(2026, 7, 1, 12))), "2026-07-01 11:00:00");
}

// A year other than 0 in a SYSTEMTIME rule makes it one fixed date, and the day field is then a
// day of the month instead of an occurrence.
TEST(IsInDaylightTimeTest, FixedDateRulesHoldForTheirYearOnly) {
    TIME_ZONE_INFORMATION zone = dttest::BerlinZone();
    // The weekday field holds 0 although 1 April 2026 is a Wednesday, so it must be ignored. Read
    // as a recurring rule, the same fields would mean the first Sunday, 5 April, and the check for
    // 1 April below would fail.
    zone.DaylightDate = SYSTEMTIME{2026, 4, 0, 1, 0, 0, 0, 0};
    zone.StandardDate = SYSTEMTIME{2026, 9, 0, 30, 0, 0, 0, 0};
    dttest::ZoneScope scoped(zone);
    EXPECT_FALSE(IsInDaylightTime(Dt(2026, 3, 31, 23, 59, 59)));
    EXPECT_TRUE(IsInDaylightTime(Dt(2026, 4, 1)));
    EXPECT_TRUE(IsInDaylightTime(Dt(2026, 9, 29, 23, 59, 59)));
    // The end falls at midnight, so 30 September is standard time from its first second.
    EXPECT_FALSE(IsInDaylightTime(Dt(2026, 9, 30)));
    EXPECT_FALSE(IsInDaylightTime(Dt(2027, 6, 1)));
}

// The bias is what must be added to local time to get UTC, so the written sign is the opposite:
// -330 minutes becomes +05:30. Zero counts with the positive biases and gives -00:00. Hours wrap
// at 24, so -1500 minutes, or 25 hours, comes out as +01:00.
TEST(FormatUtcOffsetTest, StandardBiasAsSignedHoursAndMinutes) {
    struct Case {
        const char* name;
        LONG bias;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Tokyo", -540, "+09:00"},       {"India", -330, "+05:30"},
        {"New York", 300, "-05:00"},     {"UTC", 0, "-00:00"},
        {"Newfoundland", 210, "-03:30"}, {"Chatham", -765, "+12:45"},
        {"Kiribati", -840, "+14:00"},    {"a day and more wraps", -1500, "+01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Daylight time does not change the offset written.
        dttest::ZoneScope zone(
            platform::MakeZone(c.bias, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3)));
        EXPECT_EQ(std::string(FormatUtcOffset().GetString()), c.expected);
    }
}

// ---- the default source: the system's tzdata zone ----

struct SystemZoneCase {
    const char* zone;
    // Both in minutes with the Windows sign, negative to the east. The daylight bias is added to
    // the standard one: Lord Howe has -630 and -30, so its summer offset is eleven hours.
    LONG bias, daylightBias;
    // Month 0 stands for no rule. Occurrence 5 is the last Sunday, and the hour is on the
    // standard-time clock that is running just before the change.
    int daylightMonth, daylightOccurrence, daylightHour;
    // The hour is on the daylight clock still running just before the change, hence 3 for Berlin
    // although the clocks then show 2.
    int standardMonth, standardOccurrence, standardHour;
};

// The quantities for 2026, as a Windows host reports them (Sunday rules).
TEST(SystemZoneTest, QuantitiesOfTzdataZones) {
    const std::vector<SystemZoneCase> cases = {
        {"Europe/Berlin", -60, -60, 3, 5, 2, 10, 5, 3},
        {"America/New_York", 300, -60, 3, 2, 2, 11, 1, 2},
        {"Australia/Sydney", -600, -60, 10, 1, 2, 4, 1, 3},
        {"Asia/Tokyo", -540, 0, 0, 0, 0, 0, 0, 0},
        {"Asia/Kolkata", -330, 0, 0, 0, 0, 0, 0, 0},
        // Daylight saving ended in 2019: no rule this year.
        {"America/Sao_Paulo", 180, 0, 0, 0, 0, 0, 0, 0},
        // Standard offset changed in 2011 and 2014, no daylight time since.
        {"Europe/Moscow", -180, 0, 0, 0, 0, 0, 0, 0},
        // tzdata calls summer time standard here; the host calls it daylight.
        {"Europe/Dublin", 0, -60, 3, 5, 1, 10, 5, 2},
        {"Australia/Lord_Howe", -630, -30, 10, 1, 2, 4, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        dttest::SystemZoneScope zone(c.zone);
        // A zone that cannot be selected is reported and passed over, so the remaining rows still
        // run.
        if (!zone.Ok()) {
            ADD_FAILURE() << "tzdata lacks " << c.zone;
            continue;
        }
        // The year is passed explicitly, so the expected values do not depend on the day the test
        // runs.
        const TIME_ZONE_INFORMATION tzi = platform::DeriveZoneFromSystem(2026);
        EXPECT_EQ(tzi.Bias, c.bias);
        EXPECT_EQ(tzi.DaylightBias, c.daylightBias);
        EXPECT_EQ(tzi.DaylightDate.wMonth, c.daylightMonth);
        EXPECT_EQ(tzi.StandardDate.wMonth, c.standardMonth);
        // Without a rule only the zero months are checked; the other fields of the two dates may
        // hold anything.
        if (c.daylightMonth != 0) {
            EXPECT_EQ(tzi.DaylightDate.wDay, c.daylightOccurrence);
            EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);
            EXPECT_EQ(tzi.DaylightDate.wHour, c.daylightHour);
            EXPECT_EQ(tzi.StandardDate.wDay, c.standardOccurrence);
            EXPECT_EQ(tzi.StandardDate.wDayOfWeek, 0);
            EXPECT_EQ(tzi.StandardDate.wHour, c.standardHour);
        }
    }
}

// The local time that tzdata gives for a UTC second.
std::string TzdataLocal(std::time_t utc) {
    std::tm tmv{};
    // The zone is not a parameter but the process-wide one, so this result has meaning only while
    // the caller holds a SystemZoneScope. The same goes for TzdataOffset.
    localtime_r(&utc, &tmv);
    char buf[48];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tmv);
    return buf;
}

// Seconds east of UTC with daylight time included, so both unit and sign differ from the bias
// fields: Berlin in summer is 7200 here, against biases of -60 and -60 minutes.
long TzdataOffset(std::time_t utc) {
    std::tm tmv{};
    localtime_r(&utc, &tmv);
    return tmv.tm_gmtoff;
}

// Day 25569 is 1 January 1970 in a count where day 0 is 30 December 1899. The fraction is the time
// of day, so 43200 seconds give 25569.5, noon. Most seconds have no exact double, which is why
// results are compared as text.
DateTimeValue FromUnix(std::time_t utc) { return DateTimeValue(double(utc) / 86400.0 + 25569.0); }

// Every half hour of the current year, and every minute around each change
// of offset, converts as tzdata says; a local time that does not repeat
// converts back to the same instant.
TEST(SystemZoneTest, ConversionsMatchTzdataForTheCurrentYear) {
    const std::time_t now = std::time(nullptr);
    std::tm utcNow{};
    gmtime_r(&now, &utcNow);
    const int year = utcNow.tm_year + 1900;
    const char* zones[] = {"Europe/Berlin",     "America/New_York", "Australia/Sydney", "Asia/Tokyo",
                           "America/Sao_Paulo", "Europe/Moscow",    "Europe/Dublin",    "Australia/Lord_Howe",
                           "America/St_Johns",  "Pacific/Auckland", "Asia/Kolkata",     "America/Santiago"};
    // 2 January to 30 December, so that every local date lies in this year.
    const std::time_t first = std::time_t(platform::DaysFromCivil(year, 1, 2)) * 86400;
    // Midnight at the start of 30 December, which leaves room for zones far east of UTC and for
    // the look-ahead of an hour or more in the loop below.
    const std::time_t last = std::time_t(platform::DaysFromCivil(year, 12, 30)) * 86400;
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        dttest::SystemZoneScope zone(name);
        if (!zone.Ok()) {
            ADD_FAILURE() << "tzdata lacks " << name;
            continue;
        }
        int mismatches = 0;
        // Checks one instant in both directions. A wrong result counts as a mismatch, and one
        // instant can add two.
        auto check = [&](std::time_t t) {
            const std::string expected = TzdataLocal(t);
            const DateTimeValue local = UtcToLocal(FromUnix(t));
            // The count goes up only when the texts differ, and only the first three mismatches of
            // a zone print a message. The final comparison with 0 still fails and shows the full
            // number, so a broken zone does not flood the log.
            if (Text(local) != expected && ++mismatches <= 3)
                ADD_FAILURE() << "UtcToLocal of " << t << ": " << Text(local) << " instead of " << expected;
            const long offset = TzdataOffset(t);
            // A local time repeats when the offset drops within an hour before or after it. In
            // Berlin on 25 October 2026, 00:30 UTC has offset 7200 and an hour later it is 3600,
            // so local 02:30 is ambiguous and has no single way back. For Lord Howe's half-hour
            // shift the window is wider than the repeat, so some unambiguous times next to it also
            // skip the way back.
            const bool repeats = TzdataOffset(t - 3600) > offset || TzdataOffset(t - 1800) > offset ||
                                 TzdataOffset(t + 3600) < offset || TzdataOffset(t + 1800) < offset;
            if (!repeats) {
                const std::string back = Text(LocalToUtc(local));
                const std::string utc = Text(FromUnix(t));
                if (back != utc && ++mismatches <= 3)
                    ADD_FAILURE() << "LocalToUtc of " << expected << ": " << back << " instead of " << utc;
            }
        };
        for (std::time_t t = first; t <= last; t += 1800) {
            check(t);
            // The change lies after t and no later than t + 1800, so the minute scan reaches at
            // least an hour to either side of it. For Berlin in October the change is at 01:00
            // UTC, t is 00:30, and the scan runs from 23:30 to 02:00, covering both passes of the
            // repeated hour.
            if (TzdataOffset(t) != TzdataOffset(t + 1800))
                for (std::time_t m = t - 3600; m <= t + 5400; m += 60) check(m);
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The standard offset is expected whatever the date of the run: Sydney gives +10:00 even while its
// clocks are eleven hours ahead.
TEST(SystemZoneTest, UtcOffsetOfTzdataZones) {
    struct Case {
        const char* zone;
        const char* offset;
    };
    const std::vector<Case> cases = {
        {"Asia/Tokyo", "+09:00"},       {"Asia/Kolkata", "+05:30"},      {"America/New_York", "-05:00"},
        {"America/St_Johns", "-03:30"}, {"Europe/Dublin", "-00:00"},     {"UTC", "-00:00"},
        {"Australia/Sydney", "+10:00"}, {"America/Sao_Paulo", "-03:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        dttest::SystemZoneScope zone(c.zone);
        // Ends the whole test at the first zone that cannot be selected, unlike the tests above,
        // which go on to the next row.
        ASSERT_TRUE(zone.Ok());
        EXPECT_EQ(std::string(FormatUtcOffset().GetString()), c.offset);
    }
}

// A name that climbs out with ".." or starts at the root is refused even if such a file exists.
// Only the return value is checked, not which zone is in force afterwards.
TEST(SystemZoneTest, UnknownZoneNamesAreRefused) {
    for (const char* name : {"", "No/Such_Zone", "../etc/passwd", "/usr/share/zoneinfo/UTC"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::SetSystemZoneName(name));
    }
}

}  // namespace
