/*
 * Decodes a compiled zone file into transitions, local time types and an optional yearly rule,
 * then answers offset queries from them. Parsing checks the header and the size of a whole data
 * block before it reads the entries, then moves one cursor through the block in file order, so its
 * steps cannot be swapped. The rule text behind the block has its own small reader; a text that
 * does not parse costs the rule, not the file. A query takes a type before the first transition,
 * the transition table after it, and the rule, if present, from the last transition on.
 */
#include "platform/ZoneFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Time.h"

namespace platform {

namespace {

// A big-endian signed number of 4 or 8 bytes.
std::int64_t BigEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    // The 32-bit step extends the sign: the bytes FF FF F1 F0 give -3600, not 4294963696.
    if (bytes == 4) return std::int32_t(std::uint32_t(v));
    return std::int64_t(v);
}

// The six counts of a header, in the order the file stores them; ReadHeader fills them by that
// order.
struct Counts {
    std::uint64_t utc = 0, standard = 0, leaps = 0, times = 0, types = 0, chars = 0;

    // Bytes of the data block that follows a header. A transition takes its time plus a one-byte
    // type index, a type takes 6 bytes (offset, daylight flag, name index), a leap second its time
    // plus 4. Each count is below 2^32, so the 64-bit sum cannot overflow.
    std::uint64_t BlockSize(int timeBytes) const {
        return times * (timeBytes + 1) + types * 6 + chars + leaps * (timeBytes + 4) + standard + utc;
    }
};

bool ReadHeader(const unsigned char* b, size_t size, size_t at, Counts& c) {
    // The size test comes first because size - 44 is unsigned and would wrap for a shorter buffer.
    if (size < 44 || at > size - 44 || std::memcmp(b + at, "TZif", 4) != 0) return false;
    std::uint64_t* fields[] = {&c.utc, &c.standard, &c.leaps, &c.times, &c.types, &c.chars};
    // The cast back to 32 bits undoes the sign extension, so a count with its top bit set stays
    // below 2^32 and can be compared with the file size.
    for (int i = 0; i < 6; ++i) *fields[i] = std::uint32_t(BigEndian(b + at + 20 + 4 * i, 4));
    return true;
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A reader of the rule text at the end of a zone file.
class RuleText {
public:
    // Keeps a reference, so the text must outlive the reader.
    explicit RuleText(const std::string& text) : m_text(text) {}
    bool AtEnd() const { return m_at >= m_text.size(); }
    // The end reads as NUL, which is neither a letter, a digit nor a mark of the rule syntax, so
    // callers need no end test before Take.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++m_at;
        return true;
    }

    // "CET" or "<+0330>".
    bool Name() {
        if (Take('<')) {
            const size_t close = m_text.find('>', m_at);
            if (close == std::string::npos) return false;
            // The name is only stepped over; the names reported come from the type table.
            m_at = close + 1;
            return true;
        }
        const size_t from = m_at;
        while (std::isalpha(static_cast<unsigned char>(Peek()))) ++m_at;
        return m_at > from;
    }

    // [+-]hh[:mm[:ss]] as seconds.
    bool Time(long& seconds) {
        const bool negative = Take('-');
        if (!negative) Take('+');
        long parts[3] = {};
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !Take(':')) break;
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
            long v = 0;
            for (int n = 0; n < 3 && std::isdigit(static_cast<unsigned char>(Peek())); ++n)
                v = v * 10 + (m_text[m_at++] - '0');
            parts[i] = v;
        }
        seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
        // The sign covers the whole value: "-3:30" is -12600, not -3 hours plus 30 minutes.
        if (negative) seconds = -seconds;
        return true;
    }

    bool Number(int& value) {
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
        value = 0;
        // Stops after a value reaches 1000, so a long run of digits cannot overflow; the digits
        // left over make the caller's next step fail.
        while (std::isdigit(static_cast<unsigned char>(Peek())) && value < 1000)
            value = value * 10 + (m_text[m_at++] - '0');
        return true;
    }

private:
    const std::string& m_text;
    size_t m_at = 0;
};

}  // namespace

bool ZoneFile::Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the zone read before in place, whereas a failed Parse
    // has already cleared it.
    if (!in) return false;
    return Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool ZoneFile::Parse(const std::string& bytes) {
    *this = ZoneFile();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    Counts c;
    if (!ReadHeader(b, size, 0, c)) return false;
    const bool version2 = b[4] >= '2';
    size_t at = 44;
    int timeBytes = 4;
    // A file of version 2 or later repeats its data with 64-bit times after
    // the 32-bit block; only the second is read.
    if (version2) {
        if (c.BlockSize(4) > size - at) return false;
        at += size_t(c.BlockSize(4));
        if (!ReadHeader(b, size, at, c)) return false;
        at += 44;
        timeBytes = 8;
    }
    // A transition names its type in one byte, hence at most 256 types. This size test covers the
    // reads of the block below.
    if (c.types == 0 || c.types > 256 || c.BlockSize(timeBytes) > size - at) return false;
    for (std::uint64_t i = 0; i < c.times; ++i) m_times.push_back(BigEndian(b + at + i * timeBytes, timeBytes));
    at += size_t(c.times * timeBytes);
    for (std::uint64_t i = 0; i < c.times; ++i) {
        // The type indexes are checked before m_types is filled, so a file rejected here leaves no
        // types and OffsetAt answers 0.
        if (b[at + i] >= c.types) return false;
        m_typeOf.push_back(b[at + i]);
    }
    at += size_t(c.times);
    std::vector<std::uint8_t> nameAt;
    for (std::uint64_t i = 0; i < c.types; ++i, at += 6) {
        m_types.push_back(Type{long(BigEndian(b + at, 4)), b[at + 4] != 0});
        nameAt.push_back(b[at + 5]);
    }
    const std::string chars(bytes, at, size_t(c.chars));
    const auto nameOf = [&](size_t type) {
        // An index past the name bytes is clamped to their end and gives an empty name. Names end
        // at a NUL, so one may start inside another.
        const size_t from = std::min<size_t>(nameAt[type], chars.size());
        return std::string(chars.c_str() + from);
    };
    // The names of the types each kind of time went to last, as the C
    // library gives them.
    for (size_t i = m_typeOf.size(); i-- > 0;) {
        std::string& name = m_names[m_types[m_typeOf[i]].isDst];
        if (name.empty()) name = nameOf(m_typeOf[i]);
        if (!m_names[0].empty() && !m_names[1].empty()) break;
    }
    if (m_names[0].empty()) m_names[0] = nameOf(0);
    if (m_names[1].empty()) m_names[1] = m_names[0];
    at += size_t(c.chars + c.leaps * (timeBytes + 4) + c.standard + c.utc);
    if (version2 && at < size && b[at] == '\n') {
        const size_t end = bytes.find('\n', at + 1);
        const std::string text = bytes.substr(at + 1, end == std::string::npos ? 0 : end - at - 1);
        // Clears what ParseRule set before it failed; instants after the last transition then keep
        // that transition's type.
        if (!text.empty() && !ParseRule(text)) m_rule = Rule();
    }
    return true;
}

bool ZoneFile::ParseRule(const std::string& text) {
    RuleText r(text);
    long west = 0;
    if (!r.Name() || !r.Time(west)) return false;
    // The text counts offsets west of UTC, the members east: "CET-1" gives west -3600 and standard
    // 3600.
    m_rule.standard = -west;
    m_rule.present = true;
    if (r.AtEnd()) return true;
    if (!r.Name()) return false;
    m_rule.hasDaylight = true;
    // Daylight time is one hour ahead of standard unless the text states its own offset.
    m_rule.daylight = m_rule.standard + 3600;
    if (r.Peek() != ',' && !r.AtEnd()) {
        if (!r.Time(west)) return false;
        m_rule.daylight = -west;
    }
    if (r.AtEnd()) {
        // A daylight time without its days: the C library's default rules.
        m_rule.start = Change{'M', 3, 2, 0, 7200};
        m_rule.end = Change{'M', 11, 1, 0, 7200};
        return true;
    }
    for (Change* change : {&m_rule.start, &m_rule.end}) {
        if (!r.Take(',')) return false;
        if (r.Take('J')) {
            change->form = 'J';
            if (!r.Number(change->day) || change->day < 1 || change->day > 365) return false;
        } else if (r.Take('M')) {
            change->form = 'M';
            if (!r.Number(change->month) || !r.Take('.') || !r.Number(change->week) || !r.Take('.') ||
                !r.Number(change->day) || change->month < 1 || change->month > 12 || change->week < 1 ||
                change->week > 5 || change->day > 6)
                return false;
        } else {
            change->form = 'D';
            if (!r.Number(change->day) || change->day > 365) return false;
        }
        change->seconds = 7200;
        if (r.Take('/') && !r.Time(change->seconds)) return false;
    }
    // Text left over after the second change makes the whole rule invalid.
    return r.AtEnd();
}

long ZoneFile::RuleOffsetAt(std::int64_t utc, int* isDst) const {
    int dst = 0;
    if (m_rule.hasDaylight) {
        // The days of the year of the instant in UTC, as the C library
        // takes them.
        std::int64_t year;
        unsigned month, day;
        // Rounds the day down for instants before 1970: -1 gives day -1, 1969-12-31, where plain
        // division would give day 0.
        CivilFromDays(utc / 86400 - (utc % 86400 < 0), year, month, day);
        const auto changeAt = [&](const Change& c, long offsetBefore) {
            std::int64_t days = DaysFromCivil(year, 1, 1);
            if (c.form == 'J') {
                // J days skip February 29, so from J60 (March 1) on a leap year needs one more
                // day.
                days += c.day - 1 + (c.day >= 60 && IsLeap(year));
            } else if (c.form == 'D') {
                days += c.day;
            } else {
                const std::int64_t first = DaysFromCivil(year, unsigned(c.month), 1);
                const std::int64_t next =
                    c.month == 12 ? DaysFromCivil(year + 1, 1, 1) : DaysFromCivil(year, unsigned(c.month) + 1, 1);
                const int weekday = int(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
                int d = (c.day - weekday + 7) % 7;
                // Week 5 stops at the last such weekday. For M3.5.0 in 2024, March 1 is a Friday
                // (5), so d starts at 2 and grows to 30: March 31.
                for (int w = 1; w < c.week && d + 7 < next - first; ++w) d += 7;
                days = first + d;
            }
            // The change is given in the local time before it, so that offset is taken off: 02:00
            // at 3600 east is 01:00 UTC.
            return days * 86400 + c.seconds - offsetBefore;
        };
        const std::int64_t start = changeAt(m_rule.start, m_rule.standard);
        const std::int64_t end = changeAt(m_rule.end, m_rule.daylight);
        // South of the equator daylight time runs over the turn of the year.
        dst = start > end ? (utc < end || utc >= start) : (utc >= start && utc < end);
    }
    if (isDst) *isDst = dst;
    return dst ? m_rule.daylight : m_rule.standard;
}

long ZoneFile::OffsetAt(std::int64_t utc, int* isDst) const {
    size_t type = 0;
    if (m_types.empty()) {
        if (isDst) *isDst = 0;
        return 0;
    }
    if (m_times.empty() || utc < m_times.front()) {
        // Before the first transition: the first type of standard time.
        while (type < m_types.size() && m_types[type].isDst) ++type;
        if (type == m_types.size()) type = 0;
    } else if (utc >= m_times.back() && m_rule.present) {
        return RuleOffsetAt(utc, isDst);
    } else {
        // upper_bound finds the first transition after the instant, so the one before it is in
        // force, from its very second. The branch above ensures i is at least 1.
        const size_t i = size_t(std::upper_bound(m_times.begin(), m_times.end(), utc) - m_times.begin());
        type = m_typeOf[i - 1];
    }
    if (isDst) *isDst = m_types[type].isDst;
    return m_types[type].offset;
}

}  // namespace platform
