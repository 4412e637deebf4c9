#include "capability/Utf8Clamp.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CodePage.h"

namespace {

CString ClampThroughUtf16(const CString& text, int limit) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text.GetString(), text.GetLength(), nullptr, 0);
    if (n <= 0) return CString();
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, text.GetString(), text.GetLength(), wide.data(), n);
    int keep = n < limit ? n : limit;
    // Never keep the first half of a surrogate pair without its second.
    if (keep < n && keep > 0 && wide[size_t(keep - 1)] >= 0xD800 && wide[size_t(keep - 1)] <= 0xDBFF) --keep;
    if (keep == 0) return CString();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), keep, nullptr, 0);
    std::vector<char> out(static_cast<size_t>(bytes > 0 ? bytes : 1));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), keep, out.data(), bytes);
    return CString(out.data(), bytes);
}

}  // namespace

// Valid text, the common case, is cut in place at the last whole character
// that fits: the round trip through UTF-16 would give back the same bytes.
int Utf8ClampLength(const CString& text, int limit) {
    if (limit <= 0 || text.IsEmpty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.GetString());
    const size_t n = size_t(text.GetLength());
    size_t i = 0;
    long units = 0;
    while (i < n) {
        // A run of ASCII bytes, eight at a time while they fit the limit.
        while (i + 8 <= n && units + 8 <= limit) {
            std::uint64_t word;
            std::memcpy(&word, s + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
            units += 8;
        }
        if (i >= n) break;
        if (s[i] < 0x80) {
            if (units + 1 > limit) break;
            ++units;
            ++i;
            continue;
        }
        // A character outside the Basic Multilingual Plane (four bytes) takes
        // two UTF-16 units.
        const std::size_t length = ValidUtf8Length(s, n, i);
        if (length == 0) return -1;
        const int charUnits = length == 4 ? 2 : 1;
        if (units + charUnits > limit) break;
        units += charUnits;
        i += length;
    }
    return int(i);
}

// Text with an invalid sequence before the cut takes the round trip, which
// replaces that sequence.
CString Utf8Clamp(const CString& text, int limit) {
    const int length = Utf8ClampLength(text, limit);
    if (length < 0) return ClampThroughUtf16(text, limit);
    if (length == text.GetLength()) return text;
    return CString(text.GetString(), length);
}
