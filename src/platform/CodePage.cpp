#include "platform/CodePage.h"

#include <cstring>
#include <string>

namespace {

// Windows-1252 characters for bytes 0x80-0x9F; 0 marks the unassigned ones,
// which map to their own code point.
const char16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out) {
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        if (c < 0x80) {
            out.push_back(char16_t(c));
            ++i;
            continue;
        }
        int need;
        unsigned cp, min;
        if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; min = 0x80; }
        else if (c >= 0xE0 && c <= 0xEF) { need = 2; cp = c & 0x0F; min = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { need = 3; cp = c & 0x07; min = 0x10000; }
        else { out.push_back(0xFFFD); ++i; continue; }
        size_t j = i + 1;
        int got = 0;
        while (got < need && j < n && (s[j] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[j] & 0x3F);
            ++j;
            ++got;
        }
        if (got < need || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // The maximal bad prefix becomes one replacement character.
            out.push_back(0xFFFD);
            i = (j > i + 1) ? j : i + 1;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i = j;
    }
}

void EncodeUtf8(const char16_t* s, size_t n, std::string& out) {
    for (size_t i = 0; i < n; ++i) {
        unsigned cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unsigned(s[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
}

char Encode1252(char16_t c, bool& usedDefault, char def) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int k = 0; k < 32; ++k) {
        if (k1252High[k] == c) return char(0x80 + k);
        if (k1252High[k] == 0 && c == 0x80 + k) return char(c);
    }
    usedDefault = true;
    return def;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLen, WCHAR* dst, int dstLen) {
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : size_t(srcLen);
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    if (codePage == CP_UTF8) {
        DecodeUtf8(s, n, out);
    } else if (codePage == CP_WINDOWS_1252) {
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            unsigned c = s[i];
            char16_t w = (c >= 0x80 && c <= 0x9F && k1252High[c - 0x80]) ? k1252High[c - 0x80] : char16_t(c);
            out.push_back(w);
        }
    } else {
        return 0;
    }
    if (dstLen == 0) return int(out.size());
    if (!dst || out.size() > size_t(dstLen)) return 0;
    std::memcpy(dst, out.data(), out.size() * sizeof(WCHAR));
    return int(out.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcLen, char* dst, int dstLen,
                        const char* defaultChar, int* usedDefaultChar) {
    if (usedDefaultChar) *usedDefaultChar = 0;
    if (!src || srcLen == 0 || srcLen < -1 || dstLen < 0) return 0;
    size_t n = 0;
    if (srcLen == -1) {
        while (src[n]) ++n;
        ++n;
    } else {
        n = size_t(srcLen);
    }
    std::string out;
    if (codePage == CP_UTF8) {
        EncodeUtf8(src, n, out);
    } else if (codePage == CP_WINDOWS_1252) {
        bool used = false;
        char def = defaultChar ? *defaultChar : '?';
        for (size_t i = 0; i < n; ++i) out.push_back(Encode1252(src[i], used, def));
        if (usedDefaultChar) *usedDefaultChar = used ? 1 : 0;
    } else {
        return 0;
    }
    if (dstLen == 0) return int(out.size());
    if (!dst || out.size() > size_t(dstLen)) return 0;
    std::memcpy(dst, out.data(), out.size());
    return int(out.size());
}
