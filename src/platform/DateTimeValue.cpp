/*
 * Keeps dates and spans as a count of days in a double, each with a status, and does the
 * arithmetic, comparison and field access on them. Before 1899-12-30 a stored date has a negative
 * day number whose fraction still counts forward in the day, so sums and comparisons go through
 * ToLinear, and results return through FromLinear. Date results are then checked against the range
 * the platform can convert. A date that is not valid gives -1 for its fields and is neither less
 * nor greater than another.
 */
#include "platform/DateTimeValue.h"

#include <cmath>
#include <limits>

#include "platform/Time.h"

// ---- DateTimeSpan ----

namespace {

std::int32_t SpanStatusOf(double days) {
    // NaN fails both comparisons and is invalid too.
    return (days >= -DateTimeSpan::kMaxDays && days <= DateTimeSpan::kMaxDays) ? DateTimeSpan::valid
                                                                               : DateTimeSpan::invalid;
}

}  // namespace

DateTimeSpan::DateTimeSpan(double days) : m_span(days), m_status(SpanStatusOf(days)) {}

void DateTimeSpan::Set(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    // The factors are 1/24, 1/1440 and 1/86400 of a day. Each field becomes a double before it is
    // multiplied, so large values cannot overflow an integer.
    m_span = double(days) + double(hours) * 0.041666666666666664 + double(minutes) * 0.0006944444444444445 +
             double(seconds) * 1.1574074074074073e-05;
    m_status = SpanStatusOf(m_span);
}

std::int64_t DateTimeSpan::GetTotalMinutes() const {
    constexpr double kHalfSecond = 5.787037037037037e-06;
    // Half a second is added away from zero before truncation, so a span stored a hair under a
    // full minute is not cut to the one below: 59.6 seconds count as 1 minute, 59.4 as 0.
    double d = m_span >= 0 ? m_span + kHalfSecond : m_span - kHalfSecond;
    double minutes = std::trunc(d * 1440.0);
    // Only a span far out of range (an invalid one) can miss the 64-bit range.
    if (std::isnan(minutes)) return 0;
    // Converting a double outside the 64-bit range is undefined, so such values are clamped;
    // 9.0e18 lies just inside the limit of about 9.22e18.
    if (minutes < -9.0e18) return std::numeric_limits<std::int64_t>::min();
    if (minutes > 9.0e18) return std::numeric_limits<std::int64_t>::max();
    return std::int64_t(minutes);
}

// ---- DateTimeValue ----

namespace {

bool FieldsOf(const DateTimeValue& v, SYSTEMTIME& st) {
    return v.m_status == DateTimeValue::valid && VariantTimeToSystemTime(v.m_dt, &st) != 0;
}

// A value whose date the platform can no longer convert (outside the years
// 100 to 9999) is invalid: it could only be written as fields of -1.
DateTimeValue Checked(double dt, std::int32_t status) {
    SYSTEMTIME st;
    // Only success matters here; the converted fields are thrown away. A status other than valid
    // passes through unchanged.
    if (status == DateTimeValue::valid && VariantTimeToSystemTime(dt, &st) == 0) status = DateTimeValue::invalid;
    return DateTimeValue(dt, status);
}

}  // namespace

#define PIMCONV_FIELD_GETTER(name, member)                         \
    std::int32_t DateTimeValue::name() const {                     \
        SYSTEMTIME st;                                             \
        return FieldsOf(*this, st) ? std::int32_t(st.member) : -1; \
    }
PIMCONV_FIELD_GETTER(GetYear, wYear)
PIMCONV_FIELD_GETTER(GetMonth, wMonth)
PIMCONV_FIELD_GETTER(GetDay, wDay)
PIMCONV_FIELD_GETTER(GetHour, wHour)
PIMCONV_FIELD_GETTER(GetMinute, wMinute)
PIMCONV_FIELD_GETTER(GetSecond, wSecond)
PIMCONV_FIELD_GETTER(GetDayOfWeek, wDayOfWeek)
#undef PIMCONV_FIELD_GETTER

int DateTimeValue::SetDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                               std::uint16_t minute, std::uint16_t second) {
    // The third field is the day of the week and the last the milliseconds; both are passed as 0.
    SYSTEMTIME st{year, month, 0, day, hour, minute, second, 0};
    double dt = 0.0;
    if (SystemTimeToVariantTime(&st, &dt)) {
        m_dt = dt;
        m_status = valid;
        return 0;
    }
    // A refused date also wipes the earlier value, so the object never keeps an old date after a
    // failed set.
    m_dt = 0.0;
    m_status = invalid;
    return 1;
}

int DateTimeValue::SetDateTimeStrict(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                                     std::uint16_t minute, std::uint16_t second) {
    if (SetDateTime(year, month, day, hour, minute, second) != 0) return 1;
    // The fields were taken, so only a day past the month's end rolled over.
    static const std::uint16_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // April 31 fails as 31 > 30. February 29 passes in 2024 (28 + 1) but fails in 1900, which
    // divides by 100 and not by 400. The index relies on SetDateTime having refused months outside
    // 1 to 12.
    if (day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0)) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    return 0;
}

DateTimeValue DateTimeValue::Now() {
    DateTimeValue v;
    __time64_t t = _time64(nullptr);
    const std::tm* tmv = _localtime64(&t);
    if (!tmv) {
        v.m_status = invalid;
        return v;
    }
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets. The result is local time.
    v.SetDateTime(std::uint16_t(tmv->tm_year + 1900), std::uint16_t(tmv->tm_mon + 1), std::uint16_t(tmv->tm_mday),
                  std::uint16_t(tmv->tm_hour), std::uint16_t(tmv->tm_min), std::uint16_t(tmv->tm_sec));
    return v;
}

// The stored -1.25 means 06:00 on 1899-12-29; ceil gives -1, and -2 + 1.25 = -0.75 is its true
// distance from day 0. FromLinear turns -0.75 back: floor gives -1, and -2 + 0.75 = -1.25.
double DateTimeValue::ToLinear(double dt) { return dt < 0 ? 2.0 * std::ceil(dt) - dt : dt; }

double DateTimeValue::FromLinear(double linear) { return linear < 0 ? 2.0 * std::floor(linear) - linear : linear; }

// A date that is not valid stays not valid through arithmetic: an empty or
// unreadable date plus a lead time must not turn into 1899-12-30.
DateTimeValue DateTimeValue::operator+(const DateTimeSpan& span) const {
    // Half a day added to -1.25 gives -0.75 + 0.5 = -0.25, stored as -1.75, which is 18:00 the
    // same day. Adding to the stored number would give -0.75, a time on the next day.
    return Checked(FromLinear(ToLinear(m_dt) + span.m_span), m_status);
}

DateTimeValue DateTimeValue::operator-(const DateTimeSpan& span) const {
    return Checked(FromLinear(ToLinear(m_dt) - span.m_span), m_status);
}

DateTimeValue& DateTimeValue::operator+=(const DateTimeSpan& span) { return *this = *this + span; }

DateTimeValue& DateTimeValue::operator-=(const DateTimeSpan& span) { return *this = *this - span; }

DateTimeSpan DateTimeValue::operator-(const DateTimeValue& other) const {
    DateTimeSpan span(ToLinear(m_dt) - ToLinear(other.m_dt));
    // The day count is still filled in, so callers must look at the status before using it.
    if (m_status != valid || other.m_status != valid) span.m_status = DateTimeSpan::invalid;
    return span;
}

bool DateTimeValue::operator<(const DateTimeValue& other) const {
    return m_status == valid && other.m_status == valid && ToLinear(m_dt) < ToLinear(other.m_dt);
}

bool DateTimeValue::operator>(const DateTimeValue& other) const {
    return m_status == valid && other.m_status == valid && ToLinear(m_dt) > ToLinear(other.m_dt);
}

bool DateTimeValue::operator==(const DateTimeValue& other) const {
    if (m_status != other.m_status) return false;
    if (m_status == valid) return ToLinear(m_dt) == ToLinear(other.m_dt);
    // Two null dates are equal, but two invalid ones are not, so an invalid date does not even
    // equal itself.
    return m_status == null;
}

// Two null dates satisfy both <= and >= though neither is less. With an invalid date every
// ordering is false, so !(a < b) does not imply a >= b.
bool DateTimeValue::operator<=(const DateTimeValue& other) const { return *this < other || *this == other; }

bool DateTimeValue::operator>=(const DateTimeValue& other) const { return *this > other || *this == other; }
