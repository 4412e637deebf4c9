// Record dates of the tests: a value from its fields, and its fields as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/DateTimeValue.h"

namespace testsupport {

inline DateTimeValue Dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTimeValue v;
    v.SetDateTime(std::uint16_t(y), std::uint16_t(mo), std::uint16_t(d), std::uint16_t(h), std::uint16_t(mi),
                  std::uint16_t(s));
    return v;
}

// "2008-05-01 09:00:00", to the second (zone conversions may leave the last
// bit of the day fraction different from a value built from fields), with
// " invalid" after a value that is not valid.
inline std::string DateText(const DateTimeValue& v) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%s", v.GetYear(), v.GetMonth(), v.GetDay(),
                  v.GetHour(), v.GetMinute(), v.GetSecond(), v.IsValid() ? "" : " invalid");
    return text;
}

}  // namespace testsupport
