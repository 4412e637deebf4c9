/*
 * Exercises the Windows time calls as the platform layer provides them: conversion between
 * SYSTEMTIME and the day number counted from 1899-12-30, and the zone and clock that
 * GetTimeZoneInformation, GetLocalTime and _time64 draw on. A zone or clock put in place by the
 * Set calls stays until it is replaced, so the tests end with the Use calls that return to the
 * system's own. The environment variable TZ is shared state of the same kind.
 */
#include "platform/Time.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/Zones.h"

namespace {

SYSTEMTIME St(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    return st;
}

struct OleRow {
    const char* name;
    SYSTEMTIME st;
    double value;
};

// Dates on both sides of day 0: for a negative value the fraction is the
// time of day counted forward from the day's midnight.
TEST(OleDate, ConvertsBothWays) {
    // -2.75 is day -2, 1899-12-28, plus 0.75 of a day forward, 18:00. March 1 of 1900 is 2 + 31 +
    // 28 = 61, with a February of 28 days.
    const OleRow rows[] = {
        {"day zero", St(1899, 12, 30), 0.0},
        {"day zero noon", St(1899, 12, 30, 12), 0.5},
        {"day before, 06:00", St(1899, 12, 29, 6), -1.25},
        {"two days before, 18:00", St(1899, 12, 28, 18), -2.75},
        {"1900-01-01", St(1900, 1, 1), 2.0},
        {"1900-03-01 (no Feb 29 in 1900)", St(1900, 3, 1), 61.0},
        {"leap day 2024", St(2024, 2, 29, 23, 59, 59), 45351.0 + 86399.0 / 86400.0},
        {"leap day 2000", St(2000, 2, 29), 36585.0},
        {"no-date value", St(4501, 1, 1), 949998.0},
        {"last day", St(9999, 12, 31), 2958465.0},
        {"first day", St(100, 1, 1), -657434.0},
    };
    for (const OleRow& row : rows) {
        double v = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&row.st, &v)) << row.name;
        EXPECT_NEAR(row.value, v, 1e-9) << row.name;
        SYSTEMTIME back{};
        // Converts the row's own value back, not v, so an error in one direction cannot cancel one
        // in the other.
        ASSERT_TRUE(VariantTimeToSystemTime(row.value, &back)) << row.name;
        EXPECT_EQ(row.st.wYear, back.wYear) << row.name;
        EXPECT_EQ(row.st.wMonth, back.wMonth) << row.name;
        EXPECT_EQ(row.st.wDay, back.wDay) << row.name;
        EXPECT_EQ(row.st.wHour, back.wHour) << row.name;
        EXPECT_EQ(row.st.wMinute, back.wMinute) << row.name;
        EXPECT_EQ(row.st.wSecond, back.wSecond) << row.name;
    }
}

// The extra days run into the next month: February 2023 has 28 days, so day 30 is March 2. The
// comparison is exact, since both spellings must give one day number.
TEST(OleDate, DayPastMonthEndRollsOver) {
    double v = 0, expected = 0;
    const SYSTEMTIME feb30 = St(2023, 2, 30), mar2 = St(2023, 3, 2);
    ASSERT_TRUE(SystemTimeToVariantTime(&feb30, &v));
    ASSERT_TRUE(SystemTimeToVariantTime(&mar2, &expected));
    EXPECT_EQ(expected, v);
    const SYSTEMTIME apr31 = St(2024, 4, 31), may1 = St(2024, 5, 1);
    ASSERT_TRUE(SystemTimeToVariantTime(&apr31, &v));
    ASSERT_TRUE(SystemTimeToVariantTime(&may1, &expected));
    EXPECT_EQ(expected, v);
}

TEST(OleDate, FieldsOutOfRangeFail) {
    // Each entry is one step outside the range of a single field: years run from 100 to 9999, and
    // days up to 31 whatever the month.
    const SYSTEMTIME bad[] = {St(99, 12, 31),     St(10000, 1, 1),       St(2024, 0, 1),
                              St(2024, 13, 1),    St(2024, 1, 0),        St(2024, 1, 32),
                              St(2024, 1, 1, 24), St(2024, 1, 1, 0, 60), St(2024, 1, 1, 0, 0, 60)};
    for (const SYSTEMTIME& st : bad) {
        double v = 123;
        EXPECT_FALSE(SystemTimeToVariantTime(&st, &v)) << st.wYear << "-" << st.wMonth << "-" << st.wDay << " "
                                                       << st.wHour << ":" << st.wMinute << ":" << st.wSecond;
    }
    SYSTEMTIME st{};
    EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &st));
    EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &st));
    EXPECT_FALSE(VariantTimeToSystemTime(std::nan(""), &st));
}

TEST(OleDate, RoundsToTheNearestSecond) {
    SYSTEMTIME st{};
    // 86399.6 s rounds to 86400, a full day, so the carry must go through hour and day into the
    // next month: 45352 is 2024-03-01.
    ASSERT_TRUE(VariantTimeToSystemTime(45351.0 + 86399.6 / 86400.0, &st));  // 2024-02-29 23:59:59.6
    EXPECT_EQ(3, st.wMonth);
    EXPECT_EQ(1, st.wDay);
    EXPECT_EQ(0, st.wHour);
    EXPECT_EQ(0, st.wSecond);
}

// Seconds round half away from zero; a fraction a hair under half a second
// stays in its second, on either side of 1899-12-30.
TEST(OleDate, HalfASecondRoundsAwayFromZero) {
    // Exactly 0.5 s giving 1 rules out rounding to even, which would give 0. Near 45351
    // neighbouring doubles lie about 0.6 microseconds apart, so 59.5 s cannot be held exactly; the
    // stored value is just below the half and stays in second 59.
    const struct {
        double value;
        int day, hour, minute, second;
    } rows[] = {
        {0.5 / 86400, 30, 0, 0, 1},  // exactly half a second
        {1.5 / 86400, 30, 0, 0, 2},
        {45351.0 + 59.5 / 86400, 29, 0, 0, 59},     // 59.4999997 s
        {-1.0 - 59.5 / 86400, 29, 0, 1, 0},         // 59.5000000000013 s before 1899-12-29 ends
        {45351.0 + 43199.5 / 86400, 29, 12, 0, 0},  // 43199.5000002 s
    };
    for (const auto& row : rows) {
        SYSTEMTIME st{};
        ASSERT_TRUE(VariantTimeToSystemTime(row.value, &st)) << row.value;
        EXPECT_EQ(row.day, st.wDay) << row.value;
        EXPECT_EQ(row.hour, st.wHour) << row.value;
        EXPECT_EQ(row.minute, st.wMinute) << row.value;
        EXPECT_EQ(row.second, st.wSecond) << row.value;
    }
}

// Biases are the minutes to add to local time to reach UTC: Berlin has -60, and -60 + -60 = -120
// in daylight time. A month of 0 says that the zone has no daylight rule.
struct ZoneRow {
    const char* zone;
    LONG bias;
    LONG daylightBias;
    // Daylight start (local standard time) and standard start (local
    // daylight time): month, occurrence (5 = last), day of week, hour.
    int dMonth, dOccurrence, dDayOfWeek, dHour;
    // Berlin changes at 01:00 UTC both times, which reads 02:00 in standard time in March and
    // 03:00 in daylight time in October.
    int sMonth, sOccurrence, sDayOfWeek, sHour;
};

// The four quantities a Windows host reports, derived from tzdata for one
// year.
TEST(ZoneSource, DerivesTheRulesFromTzdata) {
    const ZoneRow rows[] = {
        {"Europe/Berlin", -60, -60, 3, 5, 0, 2, 10, 5, 0, 3},
        {"Europe/London", 0, -60, 3, 5, 0, 1, 10, 5, 0, 2},
        {"America/New_York", 300, -60, 3, 2, 0, 2, 11, 1, 0, 2},
        {"Australia/Sydney", -600, -60, 10, 1, 0, 2, 4, 1, 0, 3},
        {"Asia/Tokyo", -540, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Daylight time ended here in 2019: the current rule has none.
        {"America/Sao_Paulo", 180, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const ZoneRow& row : rows) {
        ASSERT_TRUE(platform::SetSystemZoneName(row.zone)) << row.zone;
        const TIME_ZONE_INFORMATION tzi = platform::DeriveZoneFromSystem(2026);
        EXPECT_EQ(row.bias, tzi.Bias) << row.zone;
        EXPECT_EQ(row.daylightBias, tzi.DaylightBias) << row.zone;
        EXPECT_EQ(row.dMonth, tzi.DaylightDate.wMonth) << row.zone;
        EXPECT_EQ(row.sMonth, tzi.StandardDate.wMonth) << row.zone;
        if (row.dMonth == 0) continue;
        EXPECT_EQ(row.dOccurrence, tzi.DaylightDate.wDay) << row.zone;
        EXPECT_EQ(row.dDayOfWeek, tzi.DaylightDate.wDayOfWeek) << row.zone;
        EXPECT_EQ(row.dHour, tzi.DaylightDate.wHour) << row.zone;
        EXPECT_EQ(row.sOccurrence, tzi.StandardDate.wDay) << row.zone;
        EXPECT_EQ(row.sDayOfWeek, tzi.StandardDate.wDayOfWeek) << row.zone;
        EXPECT_EQ(row.sHour, tzi.StandardDate.wHour) << row.zone;
    }
    EXPECT_FALSE(platform::SetSystemZoneName("No/Such_Zone"));
    // A name that is a relative path is refused like one that does not exist.
    EXPECT_FALSE(platform::SetSystemZoneName("../../etc/passwd"));
    platform::UseSystemZone();
}

// A zone for one thread: what the system zone gives with TZ set to the
// name, with TZ left as it was.
TEST(ZoneSource, ZoneOfNameLeavesTheProcessZoneAlone) {
    const char* env = std::getenv("TZ");
    // A copy, because the pointer from getenv can go stale once TZ is changed. env itself is used
    // afterwards only as a null test, to tell an unset TZ from an empty one.
    const std::string saved = env ? env : "";
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Tokyo"}) {
        TIME_ZONE_INFORMATION named{};
        ASSERT_TRUE(platform::ZoneOfName(zone, 2026, named)) << zone;
        EXPECT_EQ(saved, std::getenv("TZ") ? std::getenv("TZ") : "") << zone;
        ASSERT_TRUE(platform::SetSystemZoneName(zone));
        const TIME_ZONE_INFORMATION system = platform::DeriveZoneFromSystem(2026);
        EXPECT_EQ(0, std::memcmp(&named, &system, sizeof named)) << zone;
        // Restored within the loop, because the check for the next zone again expects the saved
        // TZ; an unset variable must end unset, not empty.
        if (env)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        platform::UseSystemZone();
    }
    TIME_ZONE_INFORMATION none{};
    EXPECT_FALSE(platform::ZoneOfName("No/Such_Zone", 2026, none));
    EXPECT_FALSE(platform::ZoneOfName("../../etc/passwd", 2026, none));
}

TEST(ZoneSource, FixedZoneAndClockFeedTheHostCalls) {
    platform::SetFixedZone(testsupport::BerlinZone());
    platform::SetFixedNow(1719835200);  // 2024-07-01 12:00:00 UTC
    TIME_ZONE_INFORMATION tzi{};
    // The return value tells which rule is in force at the fixed time. Bias stays at the standard
    // -60, and the daylight hour shows only in the local time: 12 + 2 = 14.
    EXPECT_EQ(TIME_ZONE_ID_DAYLIGHT, GetTimeZoneInformation(&tzi));
    EXPECT_EQ(-60, tzi.Bias);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(2024, now.wYear);
    EXPECT_EQ(7, now.wMonth);
    EXPECT_EQ(1, now.wDay);
    EXPECT_EQ(14, now.wHour);
    EXPECT_EQ(1719835200, _time64(nullptr));

    platform::SetFixedNow(1704110400);  // 2024-01-01 12:00:00 UTC
    EXPECT_EQ(TIME_ZONE_ID_STANDARD, GetTimeZoneInformation(&tzi));
    GetLocalTime(&now);
    EXPECT_EQ(13, now.wHour);

    platform::SetFixedZone(testsupport::TokyoZone());
    // Tokyo has no daylight time, so neither standard nor daylight is reported; local time is 12 +
    // 9 = 21.
    EXPECT_EQ(TIME_ZONE_ID_UNKNOWN, GetTimeZoneInformation(&tzi));
    GetLocalTime(&now);
    EXPECT_EQ(21, now.wHour);
    platform::UseSystemClock();
    platform::UseSystemZone();
}

}  // namespace
