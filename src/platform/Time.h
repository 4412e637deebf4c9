// Time of the host: the zone information, the local clock, the OLE
// Automation date conversions and the C run-time clock calls. All of them
// read one replaceable zone-and-clock source, so a test (or pimconv --tz /
// --now) fixes the zone and "now" for every converter at once.
//
// The zone is what a Windows host reports: a standard bias, a daylight bias
// and two yearly rules (the daylight start given in local standard time, the
// standard start in local daylight time; occurrence 1-4, or 5 for the last
// weekday of the month). The host applies these rules to every year, and so
// does the local-time arithmetic here.
//
// Threads: the source is process-wide, and each thread may fix a zone and a
// "now" of its own (SetThreadClock), which then win on that thread; a thread
// without them reads the process-wide source, exactly as a single-threaded
// host does. The process-wide setters are safe to call at any time, but a
// conversion running on another thread meanwhile may see the old or the new
// source for any of its calls: set them before the threads convert. The
// system zone's rules, derived once per year, are shared by all threads.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/CodePage.h"

using WORD = std::uint16_t;
using LONG = std::int32_t;
using __time64_t = std::int64_t;

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

struct TIME_ZONE_INFORMATION {
    LONG Bias;  // minutes: UTC = local standard time + Bias
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;  // wMonth 0: no daylight saving time
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;  // minutes added to Bias while daylight time is in force
};

constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* tzi);
void GetLocalTime(SYSTEMTIME* st);

// OLE Automation dates: days since 1899-12-30 00:00, the fraction the time of
// day; for a negative value the absolute value of the fraction is the time of
// day of the day counted back. Valid dates run from 100-01-01 to 9999-12-31.
// SystemTimeToVariantTime refuses fields outside their ranges (year 100-9999,
// month 1-12, day 1-31, hour 0-23, minute and second 0-59) but rolls a day
// past the month's end into the next month (February 30 is March 1 or 2).
// VariantTimeToSystemTime rounds to the nearest second. Both return non-zero
// on success and 0 on failure.
int SystemTimeToVariantTime(const SYSTEMTIME* st, double* pvtime);
int VariantTimeToSystemTime(double vtime, SYSTEMTIME* st);

// C run-time clock and calendar calls on the same source.
__time64_t _time64(__time64_t* out);
std::tm* _localtime64(const __time64_t* t);  // null when out of range
__time64_t _mktime64(std::tm* t);            // -1 when out of range

namespace platform {

// Builds zone information from its quantities (rules as SYSTEMTIME with
// wYear 0; pass month 0 for a zone without daylight time).
TIME_ZONE_INFORMATION MakeZone(LONG bias, LONG daylightBias, SYSTEMTIME daylightStart, SYSTEMTIME standardStart);
SYSTEMTIME ZoneRule(WORD month, WORD occurrence, WORD dayOfWeek, WORD hour, WORD minute = 0);

// Fixes the zone, or returns to the system's (TZ / tzdata).
void SetFixedZone(const TIME_ZONE_INFORMATION& tzi);
// Selects a tzdata zone by name for the system source; false when tzdata has
// no such zone.
bool SetSystemZoneName(const char* name);
void UseSystemZone();

// Fixes "now" (seconds since 1970 UTC), or returns to the system clock.
void SetFixedNow(__time64_t utcSeconds);
void UseSystemClock();

// A zone and a clock for one thread: a member left empty falls back to the
// process-wide source (a fixed "now" with the process-wide system zone takes
// that zone's rules of the year of "now").
struct ThreadClock {
    std::optional<TIME_ZONE_INFORMATION> zone;
    std::optional<__time64_t> now;  // seconds since 1970 UTC
};
// Installs a zone and clock for the calling thread (null: none) and returns
// the one it replaces. The object stays the caller's and must outlive its
// installation; it is read, never changed, by the calls of that thread.
const ThreadClock* SetThreadClock(const ThreadClock* clock);
const ThreadClock* GetThreadClock();

// The quantities a tzdata zone reports for the given year, as the system
// zone's would be with TZ set to its name, the process-wide zone left as it
// is: a zone for one thread (ThreadClock). false when tzdata has no such
// zone. It sets TZ for a moment: call it while no other code of the process
// reads the C library's zone. In a WebAssembly module, whose C library
// knows the browser's zone alone, it reads the zone file (ZoneOfFile).
bool ZoneOfName(const char* name, int year, TIME_ZONE_INFORMATION& tzi);

// The same quantities from a tzdata zone file read without the C library
// (ZoneFile); false when it is no zone file.
bool ZoneOfFile(const char* path, int year, TIME_ZONE_INFORMATION& tzi);

// The quantities the system zone reports for the given year, derived from the
// C library's zone (TZ) by locating the year's transitions.
TIME_ZONE_INFORMATION DeriveZoneFromSystem(int year);

// Local time of a UTC instant under the given rules, and back; exposed for
// tests of the rules themselves. Seconds count from 1970-01-01.
std::int64_t UtcToLocalSeconds(const TIME_ZONE_INFORMATION& tzi, std::int64_t utc, bool* isDaylight = nullptr);
std::int64_t LocalToUtcSeconds(const TIME_ZONE_INFORMATION& tzi, std::int64_t local, int isDst = -1);

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d);
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d);

}  // namespace platform
