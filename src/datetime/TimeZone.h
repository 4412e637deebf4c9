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

#include "datetime/DateTimeValue.h"

DateTimeValue LocalToUtc(const DateTimeValue& value);
DateTimeValue UtcToLocal(const DateTimeValue& value);

// Whether the local value lies in the daylight period (both transition
// instants included). The zone's daylight bias is handed back through
// pnDaylightBias when it is not null.
bool IsInDaylightTime(const DateTimeValue& value, std::int32_t* pnDaylightBias = nullptr);

// The day of a yearly transition rule at the given time: occurrence 1-4 is
// the n-th such weekday of the month, 5 the last; dayOfWeek 0 = Sunday.
// 949998.0 (valid) when no such day exists.
DateTimeValue DaylightTransitionDate(int year, int month, int occurrence, int dayOfWeek, int hour, int minute,
                                     int second);
