#include "datetime/TimeZone.h"

#include <cmath>

#include "platform/Time.h"

namespace {

// Time of the linear day line in whole seconds. Zone arithmetic in days
// leaves rounding errors (01:00 UTC plus one hour may come out a hair before
// 02:00), and the instant of a transition must not depend on them.
std::int64_t SecondsOf(const DateTimeValue& v) {
    return std::int64_t(std::llround(DateTimeValue::ToLinear(v.m_dt) * 86400.0));
}

// Narrows a calendar field for SetDateTime; a value no field can take
// (negative, or past 16 bits) becomes one the conversion refuses.
std::uint16_t Field(int v) { return (v < 0 || v > 0xFFFF) ? std::uint16_t(0xFFFF) : std::uint16_t(v); }

DateTimeValue RuleAsDate(const SYSTEMTIME& rule) {
    DateTimeValue v;
    v.SetDateTime(rule.wYear, rule.wMonth, rule.wDay, rule.wHour, rule.wMinute, rule.wSecond);
    return v;
}

// Whether a local value lies in the zone's daylight period. The daylight
// rule is stated in local standard time and the standard rule in local
// daylight time. A wall-clock value (standardTime false) is compared with
// both rules as stated. A value in standard time (the first step of UtcToLocal)
// is compared with the end moved into standard time, so that the hour after
// the clocks go back (UTC 01:30 in Berlin on the last Sunday of October is
// 02:30 standard time) is not taken for daylight time.
bool InDaylightPeriod(const DateTimeValue& value, const TIME_ZONE_INFORMATION& tzi, bool standardTime) {
    if (tzi.DaylightBias == 0 || !value.IsValid()) return false;
    DateTimeValue start, end;
    bool crossesNewYear;
    if (tzi.DaylightDate.wYear == 0) {
        const int year = value.GetYear();
        const SYSTEMTIME& d = tzi.DaylightDate;
        const SYSTEMTIME& s = tzi.StandardDate;
        start = DaylightTransitionDate(year, d.wMonth, d.wDay, d.wDayOfWeek, d.wHour, d.wMinute, d.wSecond);
        end = DaylightTransitionDate(year, s.wMonth, s.wDay, s.wDayOfWeek, s.wHour, s.wMinute, s.wSecond);
        crossesNewYear = d.wMonth > s.wMonth;
    } else {
        start = RuleAsDate(tzi.DaylightDate);
        end = RuleAsDate(tzi.StandardDate);
        crossesNewYear = false;
    }
    // The end instant itself already shows standard time: 03:00 on the day
    // the clocks go back from 03:00 to 02:00 exists only in standard time.
    if (standardTime) end += DateTimeSpan(tzi.DaylightBias / 1440.0);
    if (!start.IsValid() || !end.IsValid()) return false;
    const std::int64_t v = SecondsOf(value), from = SecondsOf(start), to = SecondsOf(end);
    if (crossesNewYear) return v >= from || v < to;
    return v >= from && v < to;
}

TIME_ZONE_INFORMATION ReadZone() {
    TIME_ZONE_INFORMATION tzi{};
    GetTimeZoneInformation(&tzi);
    return tzi;
}

}  // namespace

bool IsInDaylightTime(const DateTimeValue& value, std::int32_t* pnDaylightBias) {
    const TIME_ZONE_INFORMATION tzi = ReadZone();
    if (pnDaylightBias) *pnDaylightBias = tzi.DaylightBias;
    return InDaylightPeriod(value, tzi, false);
}

DateTimeValue LocalToUtc(const DateTimeValue& value) {
    const TIME_ZONE_INFORMATION tzi = ReadZone();
    DateTimeValue u = value + DateTimeSpan(tzi.Bias / 1440.0);
    if (InDaylightPeriod(value, tzi, false)) u += DateTimeSpan(tzi.DaylightBias / 1440.0);
    return u;
}

DateTimeValue UtcToLocal(const DateTimeValue& value) {
    const TIME_ZONE_INFORMATION tzi = ReadZone();
    DateTimeValue l = value - DateTimeSpan(tzi.Bias / 1440.0);
    if (InDaylightPeriod(l, tzi, true)) l -= DateTimeSpan(tzi.DaylightBias / 1440.0);
    return l;
}

DateTimeValue DaylightTransitionDate(int year, int month, int occurrence, int dayOfWeek, int hour, int minute,
                                     int second) {
    DateTimeValue result(kNoDateValue);
    if (dayOfWeek < 0 || dayOfWeek > 6) return result;
    int resultDay = 0;
    if (occurrence == 5) {
        // The last day of the month is the first of 31, 30, ... that does
        // not roll over into the next month.
        for (int d = 31; d >= 21; --d) {
            DateTimeValue t;
            if (t.SetDateTime(Field(year), Field(month), Field(d), 0, 0, 0) != 0) continue;
            if (t.GetMonth() > month || t.GetYear() > year) continue;
            const int w = t.GetDayOfWeek();
            resultDay = w >= dayOfWeek ? d - (w - dayOfWeek) : d - (w - dayOfWeek + 7);
            break;
        }
    } else if (occurrence >= 1 && occurrence <= 4) {
        DateTimeValue first;
        if (first.SetDateTime(Field(year), Field(month), 1, 0, 0, 0) == 0)
            resultDay = 1 + (dayOfWeek - first.GetDayOfWeek() + 7) % 7 + 7 * (occurrence - 1);
    }
    if (resultDay == 0) return result;
    result.SetDateTime(Field(year), Field(month), Field(resultDay), Field(hour), Field(minute), Field(second));
    return result;
}
