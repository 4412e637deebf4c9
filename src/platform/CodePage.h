// Code-page conversions under the Windows names the converters call: 65001
// (UTF-8) and 1252 (Windows Latin-1) both ways, and decoding of every other
// code page a charset name gives (the C library's iconv does those; no
// converter calls it).
//
// Semantics kept from the host:
// - A byte length of -1 means "up to and including the terminating zero", and
//   the terminator is then counted in the result.
// - An output size of 0 asks for the needed size; a too-small output buffer
//   fails with 0.
// - Invalid UTF-8 (stray continuation bytes, overlong forms, surrogates,
//   truncated sequences) decodes to U+FFFD per bad sequence; a lone surrogate
//   half encodes to U+FFFD (EF BF BD).
// - Code page 1252 decodes 0x80-0x9F to the Windows characters (the euro sign
//   for 0x80); its five unassigned bytes map to the same code point. Encoding
//   a character 1252 lacks writes '?'.
// - Any other code page that CodePageFromCharsetName gave decodes; a byte
//   sequence invalid in it becomes U+FFFD per byte. Encoding to it, and any
//   code page never given, fails with 0.
//
// Threads: every call may be made from any thread at once. The code pages
// given for the C library's names are shared by all threads (a number one
// thread was given decodes on every other); the conversion descriptors are
// kept per thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using WCHAR = char16_t;
using UINT = unsigned int;
using DWORD = std::uint32_t;

constexpr UINT CP_UTF8 = 65001;
constexpr UINT CP_WINDOWS_1252 = 1252;

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar = nullptr, int* usedDefaultChar = nullptr);

constexpr UINT CP_US_ASCII = 20127;
constexpr UINT CP_ISO_8859_1 = 28591;

// The length (1 to 4) of the valid UTF-8 character at s[i], by the rules the
// UTF-8 code page decodes with (no overlong forms, surrogates or code points
// past U+10FFFF); 0 when no valid character starts there.
inline std::size_t ValidUtf8Length(const unsigned char* s, std::size_t n, std::size_t i) {
    const unsigned c = s[i];
    if (c < 0x80) return 1;
    std::size_t need;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + need >= n) return 0;
    for (std::size_t k = 1; k <= need; ++k) {
        const unsigned b = s[i + k];
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return need + 1;
}

// Whether the whole text is valid UTF-8 by the rules above; ASCII runs are passed eight bytes at a
// time, as most values are ASCII or nearly so.
inline bool IsValidUtf8(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (!(word & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        } else if (n >= 8) {
            // The last bytes: the word ending at the end, shifted past the
            // bytes already read.
            std::uint64_t word;
            std::memcpy(&word, s.data() + n - 8, 8);
            if constexpr (std::endian::native == std::endian::little)
                word >>= 8 * (i - (n - 8));
            else
                word <<= 8 * (i - (n - 8));
            if (!(word & 0x8080808080808080ull)) return true;
        }
        const unsigned c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = ValidUtf8Length(reinterpret_cast<const unsigned char*>(s.data()), s.size(), i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The UTF-8 bytes of one code point (below U+110000, no surrogate) appended
// to out.
inline void AppendUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code page of a charset name as a CHARSET parameter gives it, in any
// case: the Windows code page of the names phones use (UTF-8, US-ASCII,
// ISO-8859-1 to -16, Windows-1250 to -1258, KOI8-R/-U, Shift_JIS, EUC-JP,
// EUC-KR, GB2312/GBK, GB18030, Big5 and their usual aliases), a code page of
// this process for any other name the C library converts, 0 for a name
// nobody knows. Names are remembered, so a name costs the C library once.
UINT CodePageFromCharsetName(std::string_view name);

// The same for names known without asking the C library: the names above
// and those CodePageFromCharsetName found before; 0 for any other text.
// Cheap enough for every parameter text of a property.
UINT KnownCharsetCodePage(std::string_view name);
