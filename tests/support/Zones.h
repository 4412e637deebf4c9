// Host zones and clocks of the tests: the zones by city, as a host reports
// them, and scopes that fix the zone or "now" for every converter at once.
// The scopes end on the system zone and clock (TZ=UTC under ctest).
#pragma once

#include "platform/Time.h"

namespace testsupport {

inline TIME_ZONE_INFORMATION UtcZone() { return platform::MakeZone(0, 0, SYSTEMTIME{}, SYSTEMTIME{}); }
// UTC+09:00, no daylight time.
inline TIME_ZONE_INFORMATION TokyoZone() { return platform::MakeZone(-540, 0, SYSTEMTIME{}, SYSTEMTIME{}); }
// UTC+01:00, daylight time from the last Sunday of March 02:00 to the last
// Sunday of October 03:00.
inline TIME_ZONE_INFORMATION BerlinZone() {
    return platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3));
}
// UTC-05:00, daylight time from the second Sunday of March 02:00 to the
// first Sunday of November 02:00.
inline TIME_ZONE_INFORMATION NewYorkZone() {
    return platform::MakeZone(300, -60, platform::ZoneRule(3, 2, 0, 2), platform::ZoneRule(11, 1, 0, 2));
}
// UTC+10:00, daylight time from the first Sunday of October 02:00 to the
// first Sunday of April 03:00.
inline TIME_ZONE_INFORMATION SydneyZone() {
    return platform::MakeZone(-600, -60, platform::ZoneRule(10, 1, 0, 2), platform::ZoneRule(4, 1, 0, 3));
}
// A whole-hour offset without daylight time (east positive).
inline TIME_ZONE_INFORMATION OffsetZone(int hoursEast) {
    return platform::MakeZone(-60 * hoursEast, 0, SYSTEMTIME{}, SYSTEMTIME{});
}

// Fixes the host zone.
class ZoneScope {
public:
    explicit ZoneScope(const TIME_ZONE_INFORMATION& tzi) { platform::SetFixedZone(tzi); }
    ~ZoneScope() { platform::UseSystemZone(); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
};

// Selects a tzdata zone by name; UTC after.
class SystemZoneScope {
public:
    explicit SystemZoneScope(const char* name) : m_ok(platform::SetSystemZoneName(name)) {}
    ~SystemZoneScope() { platform::SetSystemZoneName("UTC"); }
    SystemZoneScope(const SystemZoneScope&) = delete;
    SystemZoneScope& operator=(const SystemZoneScope&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// Fixes "now" at a UTC instant, given as seconds since 1970 or as its fields.
class NowScope {
public:
    explicit NowScope(__time64_t utcSeconds) { platform::SetFixedNow(utcSeconds); }
    NowScope(int y, int mo, int d, int h, int mi, int s)
        : NowScope(platform::DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s) {}
    ~NowScope() { platform::UseSystemClock(); }
    NowScope(const NowScope&) = delete;
    NowScope& operator=(const NowScope&) = delete;
};

}  // namespace testsupport
