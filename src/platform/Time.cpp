#include "platform/Time.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ZoneFile.h"

namespace platform {

std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = std::int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

namespace {

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static const unsigned k[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : k[m - 1];
}

int WeekdayOfDays(std::int64_t days) {  // 0 = Sunday; 1970-01-01 was a Thursday
    std::int64_t w = (days + 4) % 7;
    return int(w < 0 ? w + 7 : w);
}

constexpr std::int64_t kEpochDays1899 = -25569;  // 1899-12-30 relative to 1970-01-01
// The first and the last day the OLE conversions take, 100-01-01 and
// 9999-12-31, counted from 1970-01-01 (DaysFromCivil of each).
constexpr std::int64_t kFirstDay = -683003;
constexpr std::int64_t kLastDay = 2932896;

// The process-wide source. Each setter changes the generation, and each
// thread keeps a copy of the source of the generation it last saw, so that
// a conversion reads the zone and the clock without taking the lock.
struct Source {
    std::mutex mutex;
    std::optional<TIME_ZONE_INFORMATION> fixedZone;
    std::optional<__time64_t> fixedNow;
    std::atomic<unsigned> generation{1};
    // The system zone's rules of the years asked for, until the zone changes.
    std::vector<std::pair<int, TIME_ZONE_INFORMATION>> systemYears;

    void Changed() {
        systemYears.clear();
        generation.fetch_add(1, std::memory_order_release);
    }
};

Source& TheSource() {
    static Source s;
    return s;
}

struct Snapshot {
    unsigned generation = 0;
    std::optional<TIME_ZONE_INFORMATION> fixedZone;
    std::optional<__time64_t> fixedNow;
    int systemYear = -1;
    TIME_ZONE_INFORMATION system{};
};

thread_local Snapshot t_snapshot;
thread_local const ThreadClock* t_clock = nullptr;

Snapshot& Process() {
    Source& s = TheSource();
    if (t_snapshot.generation != s.generation.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(s.mutex);
        t_snapshot.generation = s.generation.load(std::memory_order_relaxed);
        t_snapshot.fixedZone = s.fixedZone;
        t_snapshot.fixedNow = s.fixedNow;
        t_snapshot.systemYear = -1;
    }
    return t_snapshot;
}

__time64_t NowUtc() {
    if (t_clock && t_clock->now) return *t_clock->now;
    const Snapshot& p = Process();
    return p.fixedNow ? *p.fixedNow : __time64_t(std::time(nullptr));
}

// The system zone's rules of a year, derived under the lock (the C
// library's zone is read through TZ, which SetSystemZoneName changes).
TIME_ZONE_INFORMATION SystemZoneOfYear(int year) {
    Source& s = TheSource();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& [y, tzi] : s.systemYears)
        if (y == year) return tzi;
    TIME_ZONE_INFORMATION tzi = DeriveZoneFromSystem(year);
    s.systemYears.emplace_back(year, tzi);
    return tzi;
}

const TIME_ZONE_INFORMATION& CurrentZone() {
    if (t_clock && t_clock->zone) return *t_clock->zone;
    Snapshot& p = Process();
    if (p.fixedZone) return *p.fixedZone;
    const __time64_t now = NowUtc();
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(now / 86400 - (now % 86400 < 0), y, m, d);
    if (p.systemYear != int(y)) {
        p.system = SystemZoneOfYear(int(y));
        p.systemYear = int(y);
    }
    return p.system;
}

// Local seconds (from 1970) at which a yearly rule takes effect in a year.
std::int64_t RuleLocalSeconds(const SYSTEMTIME& rule, std::int64_t year) {
    unsigned month = rule.wMonth;
    std::int64_t first = DaysFromCivil(year, month, 1);
    int wd = WeekdayOfDays(first);
    int delta = (int(rule.wDayOfWeek) - wd + 7) % 7;
    unsigned day = unsigned(1 + delta + 7 * (int(rule.wDay) - 1));
    while (day > DaysInMonth(year, month)) day -= 7;
    return (DaysFromCivil(year, month, day)) * 86400 + rule.wHour * 3600 + rule.wMinute * 60 + rule.wSecond;
}

bool HasDaylight(const TIME_ZONE_INFORMATION& tzi) {
    return tzi.DaylightDate.wMonth != 0 && tzi.StandardDate.wMonth != 0 && tzi.DaylightBias != 0;
}

// Whether daylight time is in force at a UTC instant, under the rules of the
// instant's year.
bool InDaylightAtUtc(const TIME_ZONE_INFORMATION& tzi, std::int64_t utc) {
    if (!HasDaylight(tzi)) return false;
    std::int64_t stdLocal = utc - std::int64_t(tzi.Bias) * 60;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(stdLocal / 86400 - (stdLocal % 86400 < 0 ? 1 : 0), y, m, d);
    std::int64_t dstStartUtc = RuleLocalSeconds(tzi.DaylightDate, y) + std::int64_t(tzi.Bias) * 60;
    std::int64_t stdStartUtc = RuleLocalSeconds(tzi.StandardDate, y) + std::int64_t(tzi.Bias + tzi.DaylightBias) * 60;
    if (dstStartUtc < stdStartUtc) return utc >= dstStartUtc && utc < stdStartUtc;
    return utc >= dstStartUtc || utc < stdStartUtc;  // southern hemisphere
}

SYSTEMTIME RuleFromLocal(std::int64_t local) {
    std::int64_t days = local / 86400 - (local % 86400 < 0 ? 1 : 0);
    std::int64_t secs = local - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    SYSTEMTIME r{};
    r.wMonth = WORD(m);
    r.wDayOfWeek = WORD(WeekdayOfDays(days));
    r.wDay = WORD(d + 7 > DaysInMonth(y, m) ? 5 : (d - 1) / 7 + 1);
    r.wHour = WORD(secs / 3600);
    r.wMinute = WORD(secs / 60 % 60);
    r.wSecond = WORD(secs % 60);
    return r;
}

long OffsetAt(std::time_t t, int* isDst) {
    std::tm tmv{};
    localtime_r(&t, &tmv);
    if (isDst) *isDst = tmv.tm_isdst > 0;
    return tmv.tm_gmtoff;
}

}  // namespace

TIME_ZONE_INFORMATION MakeZone(LONG bias, LONG daylightBias, SYSTEMTIME daylightStart, SYSTEMTIME standardStart) {
    TIME_ZONE_INFORMATION tzi{};
    tzi.Bias = bias;
    tzi.StandardBias = 0;
    tzi.DaylightBias = daylightBias;
    tzi.DaylightDate = daylightStart;
    tzi.StandardDate = standardStart;
    return tzi;
}

SYSTEMTIME ZoneRule(WORD month, WORD occurrence, WORD dayOfWeek, WORD hour, WORD minute) {
    SYSTEMTIME r{};
    r.wMonth = month;
    r.wDay = occurrence;
    r.wDayOfWeek = dayOfWeek;
    r.wHour = hour;
    r.wMinute = minute;
    return r;
}

void SetFixedZone(const TIME_ZONE_INFORMATION& tzi) {
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    TheSource().fixedZone = tzi;
    TheSource().Changed();
}

const ThreadClock* SetThreadClock(const ThreadClock* clock) {
    const ThreadClock* old = t_clock;
    t_clock = clock;
    return old;
}

const ThreadClock* GetThreadClock() { return t_clock; }

namespace {

constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";

// Whether tzdata has a zone of that name.
bool IsZoneName(const char* name) {
    if (!name || !*name) return false;
    // tzdata names only; a relative path into the zone folder is all TZ takes.
    if (name[0] == '/' || std::strstr(name, "..")) return false;
    std::string path = std::string(kZoneFolder) + name;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char magic[4] = {};
        size_t got = std::fread(magic, 1, 4, f);
        std::fclose(f);
        if (got != 4 || std::memcmp(magic, "TZif", 4) != 0) return false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool SetSystemZoneName(const char* name) {
    if (!IsZoneName(name)) return false;
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    setenv("TZ", name, 1);
    tzset();
    TheSource().fixedZone.reset();
    TheSource().Changed();
    return true;
}

void UseSystemZone() {
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    TheSource().fixedZone.reset();
    TheSource().Changed();
}

void SetFixedNow(__time64_t utcSeconds) {
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    TheSource().fixedNow = utcSeconds;
    TheSource().Changed();
}

void UseSystemClock() {
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    TheSource().fixedNow.reset();
    TheSource().Changed();
}

bool ZoneOfName(const char* name, int year, TIME_ZONE_INFORMATION& tzi) {
    if (!IsZoneName(name)) return false;
#ifdef __EMSCRIPTEN__
    // WebAssembly's C library takes local time from the browser whatever TZ
    // says: the zone file is read on its own.
    return ZoneOfFile((std::string(kZoneFolder) + name).c_str(), year, tzi);
#else
    // The C library reads a zone through TZ only: set it for the derivation
    // and put it back, under the lock the system zone's derivations take.
    std::lock_guard<std::mutex> lock(TheSource().mutex);
    const char* env = std::getenv("TZ");
    const std::optional<std::string> saved = env ? std::optional<std::string>(env) : std::nullopt;
    setenv("TZ", name, 1);
    tzi = DeriveZoneFromSystem(year);
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    return true;
#endif
}

namespace {

// The first second from which the offset (or the daylight flag) is no
// longer the one in force at lo, bisected between lo and hi.
template <class OffsetOf>
std::int64_t FirstSecondAfter(OffsetOf offsetAt, std::int64_t lo, std::int64_t hi, long offset, int dst) {
    while (hi - lo > 1) {
        std::int64_t mid = lo + (hi - lo) / 2;
        int md;
        long mo = offsetAt(mid, &md);
        if (mo == offset && md == dst)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// The names of the zone's two times, with a negative saving turned the
// host's way round.
void NameZone(TIME_ZONE_INFORMATION& tzi, const char* standardName, const char* daylightName) {
    const char* names[2] = {standardName, daylightName};
    // tzdata marks some zones' winter time as daylight time with a negative
    // saving (Europe/Dublin: IST in summer is "standard", GMT in winter
    // "daylight"). The host reports such a zone the other way round, with
    // the lower offset as standard time and a daylight bias of -60. Each
    // rule is stated in the local time in force before it, so swapping the
    // rules keeps their days and times.
    if (tzi.DaylightBias > 0) {
        tzi.Bias += tzi.DaylightBias;
        tzi.DaylightBias = -tzi.DaylightBias;
        std::swap(tzi.DaylightDate, tzi.StandardDate);
        std::swap(names[0], names[1]);
    }
    for (int k = 0; k < 2; ++k) {
        WCHAR* dst = k == 0 ? tzi.StandardName : tzi.DaylightName;
        for (int i = 0; names[k] && names[k][i] && i < 31; ++i) dst[i] = WCHAR(static_cast<unsigned char>(names[k][i]));
    }
}

// The quantities of a zone for a year from the offsets it has in force
// (seconds east of UTC, and whether daylight time) and the names of its
// two times.
template <class OffsetOf>
TIME_ZONE_INFORMATION DeriveZone(int year, OffsetOf offsetAt, const char* standardName, const char* daylightName) {
    const std::int64_t start = DaysFromCivil(year, 1, 1) * 86400 - 86400;
    const std::int64_t end = DaysFromCivil(year + 1, 1, 1) * 86400 + 86400;
    int dst0;
    long off0 = offsetAt(start, &dst0);
    long stdOff = dst0 ? 0 : off0, dstOff = 0;
    bool haveStd = !dst0, haveDst = dst0;
    if (dst0) dstOff = off0;
    std::optional<std::int64_t> toDst, toStd;
    // Walk the year in 6-hour steps; bisect each change of offset to the second.
    std::int64_t prev = start;
    long prevOff = off0;
    int prevDst = dst0;
    for (std::int64_t t = start + 6 * 3600; t <= end; t += 6 * 3600) {
        int dst;
        long off = offsetAt(t, &dst);
        if (off != prevOff || dst != prevDst) {
            const std::int64_t hi = FirstSecondAfter(offsetAt, prev, t, prevOff, prevDst);
            if (dst && !prevDst) {
                toDst = hi;
                dstOff = off;
                haveDst = true;
            } else if (!dst && prevDst) {
                toStd = hi;
                stdOff = off;
                haveStd = true;
            } else if (!dst) {
                stdOff = off;  // a change of the standard offset: the later one holds
            }
            prevOff = off;
            prevDst = dst;
        }
        prev = t;
    }
    if (!haveStd) stdOff = dstOff;
    TIME_ZONE_INFORMATION tzi{};
    tzi.Bias = LONG(-stdOff / 60);
    if (haveDst && toDst && toStd) {
        tzi.DaylightBias = LONG(-(dstOff - stdOff) / 60);
        tzi.DaylightDate = RuleFromLocal(std::int64_t(*toDst) + stdOff);
        tzi.StandardDate = RuleFromLocal(std::int64_t(*toStd) + dstOff);
    }
    NameZone(tzi, standardName, daylightName);
    return tzi;
}

}  // namespace

TIME_ZONE_INFORMATION DeriveZoneFromSystem(int year) {
    tzset();
    return DeriveZone(
        year, [](std::int64_t t, int* isDst) { return OffsetAt(std::time_t(t), isDst); }, tzname[0], tzname[1]);
}

bool ZoneOfFile(const char* path, int year, TIME_ZONE_INFORMATION& tzi) {
    ZoneFile file;
    if (!file.Read(path)) return false;
    tzi = DeriveZone(
        year, [&](std::int64_t t, int* isDst) { return file.OffsetAt(t, isDst); }, file.StandardName().c_str(),
        file.DaylightName().c_str());
    return true;
}

std::int64_t UtcToLocalSeconds(const TIME_ZONE_INFORMATION& tzi, std::int64_t utc, bool* isDaylight) {
    bool dst = InDaylightAtUtc(tzi, utc);
    if (isDaylight) *isDaylight = dst;
    return utc - std::int64_t(tzi.Bias + (dst ? tzi.DaylightBias : tzi.StandardBias)) * 60;
}

std::int64_t LocalToUtcSeconds(const TIME_ZONE_INFORMATION& tzi, std::int64_t local, int isDst) {
    std::int64_t asStd = local + std::int64_t(tzi.Bias + tzi.StandardBias) * 60;
    std::int64_t asDst = local + std::int64_t(tzi.Bias + tzi.DaylightBias) * 60;
    if (!HasDaylight(tzi)) return asStd;
    if (isDst > 0) return asDst;
    if (isDst == 0) return asStd;
    return InDaylightAtUtc(tzi, asDst) ? asDst : asStd;
}

}  // namespace platform

using namespace platform;

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* tzi) {
    if (!tzi) return TIME_ZONE_ID_INVALID;
    *tzi = CurrentZone();
    if (!HasDaylight(*tzi)) return TIME_ZONE_ID_UNKNOWN;
    return InDaylightAtUtc(*tzi, NowUtc()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

void GetLocalTime(SYSTEMTIME* st) {
    if (!st) return;
    std::int64_t local = UtcToLocalSeconds(CurrentZone(), NowUtc());
    std::int64_t days = local / 86400 - (local % 86400 < 0 ? 1 : 0);
    std::int64_t secs = local - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    *st = SYSTEMTIME{
        WORD(y),         WORD(m), WORD(WeekdayOfDays(days)), WORD(d), WORD(secs / 3600), WORD(secs / 60 % 60),
        WORD(secs % 60), 0};
}

int SystemTimeToVariantTime(const SYSTEMTIME* st, double* pvtime) {
    if (!st || !pvtime) return 0;
    if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 ||
        st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59)
        return 0;
    // A day past the month's end rolls over: DaysFromCivil counts on from day 1.
    std::int64_t days = DaysFromCivil(st->wYear, st->wMonth, 1) + (st->wDay - 1) - kEpochDays1899;
    if (days > kLastDay - kEpochDays1899) return 0;
    double frac = (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / 86400.0;
    *pvtime = days >= 0 ? double(days) + frac : double(days) - frac;
    return 1;
}

int VariantTimeToSystemTime(double vtime, SYSTEMTIME* st) {
    if (!st || !std::isfinite(vtime)) return 0;
    // The converters ask for the year, month, day, hour, minute and second of
    // one value in turn; the last answer is kept so that they cost one
    // conversion. The conversion is a pure function of the value's bits.
    static thread_local std::uint64_t lastBits = 0;
    static thread_local SYSTEMTIME lastTime{};
    static thread_local bool lastValid = false;
    std::uint64_t bits;
    std::memcpy(&bits, &vtime, sizeof bits);
    if (lastValid && bits == lastBits) {
        *st = lastTime;
        return 1;
    }
    constexpr double kMin = -657434.0;          // 100-01-01
    constexpr double kMax = 2958465.999994213;  // 9999-12-31 23:59:59.5
    if (vtime < kMin - 0.999994213 || vtime > kMax) return 0;
    // Truncated toward zero by the conversion itself (the range is far inside
    // int64), which is std::trunc without its call.
    std::int64_t days = std::int64_t(vtime);
    double frac = std::fabs(vtime - double(days));
    // Rounded half away from zero, as llround does: the scaled fraction is
    // not negative and its own fraction is exact below 2^52. Added without a
    // branch: the half is as likely as not, and a guess costs more.
    const double scaled = frac * 86400.0;
    std::int64_t secs = std::int64_t(scaled);
    secs += std::int64_t(scaled - double(secs) >= 0.5);
    if (secs >= 86400) {
        secs -= 86400;
        days += 1;
    }
    std::int64_t civil = days + kEpochDays1899;
    if (civil < kFirstDay || civil > kLastDay) return 0;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(civil, y, m, d);
    // Made once and stored in both places: copying *st into the kept answer
    // read back the fields just stored one by one, and waited on the stores.
    const SYSTEMTIME result{
        WORD(y),         WORD(m), WORD(WeekdayOfDays(civil)), WORD(d), WORD(secs / 3600), WORD(secs / 60 % 60),
        WORD(secs % 60), 0};
    *st = result;
    lastBits = bits;
    lastTime = result;
    lastValid = true;
    return 1;
}

__time64_t _time64(__time64_t* out) {
    __time64_t now = NowUtc();
    if (out) *out = now;
    return now;
}

std::tm* _localtime64(const __time64_t* t) {
    static thread_local std::tm result;
    if (!t || *t < 0 || *t > 32535215999LL) return nullptr;  // the run-time's range: 1970 to 3000
    bool dst = false;
    std::int64_t local = UtcToLocalSeconds(CurrentZone(), *t, &dst);
    std::int64_t days = local / 86400 - (local % 86400 < 0 ? 1 : 0);
    std::int64_t secs = local - days * 86400;
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    result = std::tm{};
    result.tm_year = int(y - 1900);
    result.tm_mon = int(m - 1);
    result.tm_mday = int(d);
    result.tm_hour = int(secs / 3600);
    result.tm_min = int(secs / 60 % 60);
    result.tm_sec = int(secs % 60);
    result.tm_wday = WeekdayOfDays(days);
    result.tm_yday = int(days - DaysFromCivil(y, 1, 1));
    result.tm_isdst = dst ? 1 : 0;
    return &result;
}

__time64_t _mktime64(std::tm* t) {
    if (!t) return -1;
    // Normalise the fields as the run-time does: months roll into years, the
    // rest into days and seconds.
    std::int64_t year = std::int64_t(t->tm_year) + 1900 + t->tm_mon / 12;
    int mon = t->tm_mon % 12;
    if (mon < 0) {
        mon += 12;
        --year;
    }
    if (year < 1 || year > 30000) return -1;
    std::int64_t days = DaysFromCivil(year, unsigned(mon + 1), 1) + (t->tm_mday - 1);
    std::int64_t local = days * 86400 + std::int64_t(t->tm_hour) * 3600 + std::int64_t(t->tm_min) * 60 + t->tm_sec;
    std::int64_t utc = LocalToUtcSeconds(CurrentZone(), local, t->tm_isdst);
    if (utc < 0 || utc > 32535215999LL) return -1;
    __time64_t r = utc;
    std::tm* lt = _localtime64(&r);
    if (!lt) return -1;
    *t = *lt;
    return r;
}
