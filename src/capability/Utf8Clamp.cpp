#include "capability/Utf8Clamp.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CodePage.h"

namespace {

// Byte length of the valid UTF-8 character at s[i] and the UTF-16 units it
// takes, by the same rules as the code-page decoder; 0 when the bytes there
// are not a valid character (the caller then takes the decoder's path).
int ValidCharLength(const unsigned char* s, size_t n, size_t i, int& units) {
    const unsigned c = s[i];
    units = 1;
    if (c < 0x80) return 1;
    int need;
    unsigned cp, min;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else
        return 0;
    if (i + size_t(need) >= n) return 0;
    for (int k = 1; k <= need; ++k) {
        const unsigned b = s[i + size_t(k)];
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (cp >= 0x10000) units = 2;
    return need + 1;
}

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
        int charUnits = 1;
        const int length = ValidCharLength(s, n, i, charUnits);
        if (length == 0) return -1;
        if (units + charUnits > limit) break;
        units += charUnits;
        i += size_t(length);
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
