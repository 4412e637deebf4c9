// A record date: an OLE Automation date (days since 1899-12-30, the fraction
// the time of day) with a status word. 949998.0 (4501-01-01) is the item
// store's "no date" value.
#pragma once

#include <cstdint>

constexpr double kNoDateValue = 949998.0;

class DateTimeValue {
public:
    enum DateTimeStatus : std::int32_t { valid = 0, invalid = 1, null = 2 };

    DateTimeValue() = default;
    DateTimeValue(double dt, std::int32_t status = valid) : m_dt(dt), m_status(status) {}

    double GetValue() const { return m_dt; }
    std::int32_t GetStatus() const { return m_status; }
    void SetStatus(std::int32_t status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }

    double m_dt = 0.0;
    std::int32_t m_status = valid;
};
