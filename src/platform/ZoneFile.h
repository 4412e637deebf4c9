// A tzdata zone file (TZif) read without the C library, for a host whose C
// library cannot read a zone by name: a WebAssembly module takes local time
// from the browser whatever TZ says. It answers what the C library's
// localtime_r answers with TZ naming the file: the offset from UTC in
// force at an instant and whether it is daylight time, from the file's
// transitions and, after the last of them, from the rule text at its end
// ("CET-1CEST,M3.5.0,M10.5.0/3").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ZoneFile {
public:
    // false when the file cannot be read or is no zone file.
    bool Read(const char* path);
    // The same from the file's bytes.
    bool Parse(const std::string& bytes);

    // Seconds east of UTC at a UTC instant (seconds since 1970).
    long OffsetAt(std::int64_t utc, int* isDst) const;

    // The abbreviations of standard and daylight time the zone went to last.
    const std::string& StandardName() const { return m_names[0]; }
    const std::string& DaylightName() const { return m_names[1]; }

private:
    struct Type {
        long offset = 0;  // seconds east of UTC
        bool isDst = false;
    };
    // One end of the daylight period of a year: a day form of the rule
    // text (Jn: day 1-365 without February 29; n: day 0-365; Mm.w.d: weekday
    // d of week w, 5 the last, of month m) and the local time of day.
    struct Change {
        char form = 'M';  // 'J', 'D' (plain n) or 'M'
        int month = 0, week = 0, day = 0;
        long seconds = 7200;
    };
    struct Rule {
        bool present = false;
        long standard = 0;  // seconds east of UTC
        bool hasDaylight = false;
        long daylight = 0;
        Change start, end;  // of daylight time, in the local time in force before
    };

    bool ParseRule(const std::string& text);
    long RuleOffsetAt(std::int64_t utc, int* isDst) const;

    std::vector<std::int64_t> m_times;   // transitions, ascending
    std::vector<std::uint8_t> m_typeOf;  // the type each transition goes to
    std::vector<Type> m_types;
    std::string m_names[2];
    Rule m_rule;
};

}  // namespace platform
