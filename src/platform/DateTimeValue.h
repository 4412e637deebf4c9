// A record date: an OLE Automation date (days since 1899-12-30, the fraction
// the time of day) with a status word. 949998.0 (4501-01-01) is the item
// store's "no date" value.
//
// Arithmetic works on the linear day number: an OLE date before the epoch
// (-1.25 = 1899-12-29 06:00) counts its whole days backwards but its time of
// day forwards, so adding half a day to -1.25 gives -1.75, not -0.75.
//
// Status: 0 (valid) is the good value, as in the parser objects and unlike
// the entry classes' 1 for done; 1 invalid, 2 null. Values are copied; they
// own nothing.
#pragma once

#include <cstdint>

constexpr double kNoDateValue = 949998.0;

// A span in days (the fraction a part of a day). Valid only while the day
// count lies within -3615897.0 to 3615897.0 days.
class DateTimeSpan {
public:
    enum DateTimeSpanStatus : std::int32_t { valid = 0, invalid = 1 };

    static constexpr double kMaxDays = 3615897.0;

    DateTimeSpan() = default;
    // Valid while the day count is within range, invalid otherwise.
    DateTimeSpan(double days);

    // days + hours / 24 + minutes / 1440 + seconds / 86400; invalid out of range.
    void Set(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds);

    double GetTotalDays() const { return m_span; }
    // Whole minutes, rounded half a second away from zero, then truncated.
    std::int64_t GetTotalMinutes() const;
    std::int32_t GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == valid; }

    DateTimeSpan operator-() const { return DateTimeSpan(-m_span, m_status); }

    double m_span = 0.0;
    std::int32_t m_status = valid;

private:
    DateTimeSpan(double days, std::int32_t status) : m_span(days), m_status(status) {}
};

class DateTimeValue {
public:
    enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

    DateTimeValue() = default;
    DateTimeValue(double dt, std::int32_t status = valid) : m_dt(dt), m_status(status) {}

    double GetValue() const { return m_dt; }
    std::int32_t GetStatus() const { return m_status; }
    void SetStatus(std::int32_t status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }

    // Calendar fields of the value; -1 when the status is not valid or the
    // value lies outside the dates the platform converts (100 to 9999).
    std::int32_t GetYear() const;
    std::int32_t GetMonth() const;      // 1-12
    std::int32_t GetDay() const;        // 1-31
    std::int32_t GetHour() const;       // 0-23
    std::int32_t GetMinute() const;     // 0-59
    std::int32_t GetSecond() const;     // 0-59
    std::int32_t GetDayOfWeek() const;  // 0 = Sunday ... 6 = Saturday

    // Builds the value from fields (milliseconds 0). Fields the platform
    // refuses make the value invalid (m_dt 0.0); a day past the month's end
    // rolls into the next month as the platform does (February 30 is March 1
    // or 2). Returns 0 when valid, 1 when invalid.
    int SetDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                    std::uint16_t minute, std::uint16_t second);
    // The same, but a day that the month does not have (February 30, April
    // 31) makes the value invalid instead of rolling over. Used for dates
    // that come from a phone.
    int SetDateTimeStrict(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                          std::uint16_t minute, std::uint16_t second);

    // The current local time in whole seconds from the run-time clock;
    // invalid when the clock cannot be converted.
    static DateTimeValue Now();

    // `+` and `-` give a valid value; `+=` and `-=` keep this value's status.
    // An invalid span still adds its number of days.
    DateTimeValue operator+(const DateTimeSpan& span) const;
    DateTimeValue operator-(const DateTimeSpan& span) const;
    DateTimeValue& operator+=(const DateTimeSpan& span);
    DateTimeValue& operator-=(const DateTimeSpan& span);
    // The span between two dates (linear day numbers); invalid when either
    // date is not valid.
    DateTimeSpan operator-(const DateTimeValue& other) const;

    // `<` and `>` are false when either side is not valid. `<=` and `>=` also
    // hold for two valid equal values and for two null values. `==` holds for
    // two valid equal values and for two null values.
    bool operator<(const DateTimeValue& other) const;
    bool operator>(const DateTimeValue& other) const;
    bool operator<=(const DateTimeValue& other) const;
    bool operator>=(const DateTimeValue& other) const;
    bool operator==(const DateTimeValue& other) const;
    bool operator!=(const DateTimeValue& other) const { return !(*this == other); }

    // OLE date <-> linear day number (continuous across the epoch).
    static double ToLinear(double dt);
    static double FromLinear(double linear);

    double m_dt = 0.0;
    std::int32_t m_status = valid;
};
