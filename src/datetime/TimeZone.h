// Local time and UTC by the host's zone rules. Every call reads the zone
// afresh from the platform (GetTimeZoneInformation): the standard bias
// (UTC = local + bias), the daylight bias added on top while daylight time is
// in force, and the two transition rules. The host's model has one yearly
// rule, applied to every year: the default source describes the current
// year's rules, so dates of years in which the zone's rules were different
// (before a change of offset or of transition days) are converted by this
// year's rules, as the host itself does.
#pragma once

#include <cstdint>

#include "platform/DateTimeValue.h"

// UTC = local + standard bias (+ daylight bias in the daylight period).
DateTimeValue LocalToUtc(const DateTimeValue& value);
// Local = UTC - standard bias (- daylight bias when that standard-time value
// lies in the daylight period, its end taken in standard time, so that the
// hour after the clocks go back reads as standard time). A value that is not
// valid stays not valid.
DateTimeValue UtcToLocal(const DateTimeValue& value);

// Whether the local value lies in the daylight period: from the daylight
// rule's instant (included) to the standard rule's instant (excluded: at
// 03:00 on the day the clocks go back from 03:00 to 02:00, standard time
// already holds). A skipped local hour counts as daylight time, a repeated
// one as its first pass. The zone's daylight bias is handed back through
// pnDaylightBias when it is not null.
bool IsInDaylightTime(const DateTimeValue& value, std::int32_t* pnDaylightBias = nullptr);

// The day of a yearly transition rule at the given time: occurrence 1-4 is
// the n-th such weekday of the month, 5 the last; dayOfWeek 0 = Sunday.
// 949998.0 (valid) when no such day exists.
DateTimeValue DaylightTransitionDate(int year, int month, int occurrence, int dayOfWeek, int hour, int minute,
                                     int second);
