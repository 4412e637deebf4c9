#include "vobject/Tokenizer.h"

#include <strings.h>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "capability/QuotedPrintable.h"
#include "models/ConfigA.h"

namespace {

VOBJ_REALLOC_FN g_pfnRealloc = nullptr;

void* Realloc(void* p, std::size_t nSize) { return g_pfnRealloc ? g_pfnRealloc(p, nSize) : std::realloc(p, nSize); }

void Free(void* p) { std::free(p); }

constexpr std::int32_t kFirstCapacity = 128;
// A buffer beyond this size is released at the next reset, so a large photo
// does not pin its memory for the rest of the parse.
constexpr std::int32_t kKeptCapacity = 1024;
constexpr std::int32_t kKeptParamCapacity = 64;
// The parameter tables start small enough to be kept from property to
// property: a first size above the kept one would be released and
// allocated again for every line.
constexpr std::int32_t kFirstParamCapacity = 16;

// Grows a block to hold at least nNeeded elements of nElement bytes. The
// capacity doubles, so a value of a few megabytes costs linear time.
bool Grow(void*& p, std::int32_t& nCapacity, std::int64_t nNeeded, std::size_t nElement,
          std::int64_t nFirst = kFirstCapacity) {
    if (nNeeded <= nCapacity) return true;
    std::int64_t nNew = nCapacity > 0 ? nCapacity : nFirst;
    while (nNew < nNeeded) nNew *= 2;
    if (nNew > INT_MAX / std::int64_t(nElement)) nNew = INT_MAX / std::int64_t(nElement);
    if (nNew < nNeeded) return false;
    void* pNew = Realloc(p, std::size_t(nNew) * nElement);
    if (!pNew) return false;
    p = pNew;
    nCapacity = std::int32_t(nNew);
    return true;
}

bool Reserve(VOBJ_TOKENIZER* t, std::int32_t nExtra) {
    void* p = t->pBuffer;
    if (Grow(p, t->nCapacity, std::int64_t(t->nLength) + nExtra, 1)) {
        t->pBuffer = static_cast<char*>(p);
        return true;
    }
    // A failed growth leaves no buffer behind.
    Free(t->pBuffer);
    t->pBuffer = nullptr;
    t->nCapacity = 0;
    t->nLength = 0;
    return false;
}

inline bool Append(VOBJ_TOKENIZER* t, char c) {
    if (t->nLength >= t->nCapacity && !Reserve(t, 1)) return false;
    t->pBuffer[t->nLength++] = c;
    return true;
}

bool AddParam(VOBJ_TOKENIZER* t) {
    void* p = t->pParamOffsets;
    if (!Grow(p, t->nParamCapacity, (std::int64_t(t->nParamCount) + 1) * 2, sizeof(std::int32_t),
              kFirstParamCapacity * 2))
        return false;
    t->pParamOffsets = static_cast<std::int32_t*>(p);
    t->pParamOffsets[t->nParamCount * 2] = t->nLength;
    t->pParamOffsets[t->nParamCount * 2 + 1] = 0;
    ++t->nParamCount;
    return true;
}

// The Base64 alphabet as a table: the value of each byte, -1 outside it.
struct Base64Table {
    Base64Table() {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
    signed char value[256];
};
const Base64Table kBase64;

inline int Base64Digit(char c) { return kBase64.value[static_cast<unsigned char>(c)]; }

// Decodes one group of four characters into up to three bytes: the first
// always, the second unless the third character is "=", the third unless the
// fourth is "=". Returns the byte count, or -1 when a character that carries
// a needed value is outside the alphabet.
int DecodeBase64Group(const char g[4], unsigned char out[3]) {
    int a = Base64Digit(g[0]), b = Base64Digit(g[1]);
    if (a < 0 || b < 0) return -1;
    out[0] = static_cast<unsigned char>((a << 2) | (b >> 4));
    if (g[2] == '=') return g[3] == '=' ? 1 : -1;
    int c = Base64Digit(g[2]);
    if (c < 0) return -1;
    out[1] = static_cast<unsigned char>(((b & 0x0F) << 4) | (c >> 2));
    if (g[3] == '=') return 2;
    int d = Base64Digit(g[3]);
    if (d < 0) return -1;
    out[2] = static_cast<unsigned char>(((c & 0x03) << 6) | d);
    return 3;
}

bool AppendBytes(VOBJ_TOKENIZER* t, const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!Append(t, char(p[i]))) return false;
    return true;
}

bool TokenizerDecodesQP(const VOBJ_TOKENIZER* t) {
    if (t->cDecodeMode == 'P') return true;
    if (t->cDecodeMode != '0') return false;
    const CConfigA* pModel = GetCurrentModel();
    return pModel && pModel->m_nPhoneModel == PHONE_FAMILY_4;
}

// A held "=" or "=X" that turned out not to be an escape is text.
bool FlushQPPending(VOBJ_TOKENIZER* t) {
    bool ok = true;
    if (t->nQPPending) {
        ok = Append(t, '=');
        if (ok && t->nGroupCount > 0) ok = Append(t, t->groupBytes[0]);
    }
    t->nQPPending = 0;
    t->nGroupCount = 0;
    return ok;
}

// The parameter texts are kept in upper case (UpperChar), so a word of
// upper-case letters matches them byte for byte; the common mismatch in the
// first character is answered without the call.
inline bool IsWord(const char* text, const char* word) { return *text == *word && std::strcmp(text, word) == 0; }

// "B": Base64 as vCard 3.0 spells it and many 2.1 exporters copy, as the
// value of ENCODING or as a bare parameter.
inline bool IsLetterB(const char* text) { return text[0] == 'B' && text[1] == '\0'; }

// Names, parameters and their values are compared without regard to case,
// so the name and parameter part is kept in upper case (ASCII letters):
// readers see "tel;work" as TEL;WORK.
inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c; }

// End of the name and parameter part: the parameter table is handed over
// and the encoding of the value is known from here on.
int EndProperty(VOBJ_TOKENIZER* t) {
    // Every text of the part ends in one zero byte, and the next text starts
    // right after it: the separators and spaces between them are not kept.
    // The last text ends before this call's zero byte, and before the one a
    // closing ';' left (or an empty parameter dropped after it left).
    const std::int32_t nTrail =
        (t->nState == VOBJ_STATE_BEFORE_PARAM || t->nState == VOBJ_STATE_BEFORE_PARAM_VALUE) ? 2 : 1;
    if (!Append(t, '\0')) return 0;
    const std::int32_t nPartEnd = t->nLength - nTrail;
    void* p = t->pParams;
    if (!Grow(p, t->nParamTableCapacity, std::int64_t(t->nParamCount) + 1, sizeof(VOBJ_PARAM), kFirstParamCapacity))
        return 0;
    t->pParams = static_cast<VOBJ_PARAM*>(p);
    for (std::int32_t i = 0; i < t->nParamCount; ++i) {
        const std::int32_t nNameAt = t->pParamOffsets[i * 2];
        const std::int32_t nValueAt = t->pParamOffsets[i * 2 + 1];
        const std::int32_t nEnd = i + 1 < t->nParamCount ? t->pParamOffsets[(i + 1) * 2] - 1 : nPartEnd;
        const char* pszName = t->pBuffer + nNameAt;
        const char* pszValue = nValueAt ? t->pBuffer + nValueAt : nullptr;
        t->pParams[i] = {pszName, pszValue, (nValueAt ? nValueAt - 1 : nEnd) - nNameAt, nValueAt ? nEnd - nValueAt : 0};
        assert(std::size_t(t->pParams[i].nName) == std::strlen(pszName));
        assert(!pszValue || std::size_t(t->pParams[i].nValue) == std::strlen(pszValue));
        const bool bEncoding = IsWord(pszName, "ENCODING");
        const char* pszText = bEncoding ? pszValue : pszName;
        if (!pszText) continue;
        if (IsWord(pszText, "QUOTED-PRINTABLE"))
            t->nEncoding = VOBJ_ENCODING_QP;
        else if (IsWord(pszText, "BASE64") || ((bEncoding || !pszValue) && IsLetterB(pszText)))
            t->nEncoding = VOBJ_ENCODING_BASE64;
        else if (IsWord(pszText, "8BIT"))
            t->nEncoding = VOBJ_ENCODING_8BIT;
    }
    const std::int32_t nNameEnd = t->nParamCount > 0 ? t->pParamOffsets[0] - 1 : nPartEnd;
    t->pParams[t->nParamCount] = {nullptr, nullptr, nNameEnd, nPartEnd};
    assert(std::size_t(nNameEnd) == std::strlen(t->pBuffer));
    t->nDecodeQP = t->nEncoding == VOBJ_ENCODING_QP && TokenizerDecodesQP(t);
    if (t->pfnProperty) t->pfnProperty(t->pUserData, t->pBuffer, t->pParams);
    t->nLength = 0;
    t->nState = VOBJ_STATE_VALUE;
    return 1;
}

int DecodedQPChar(VOBJ_TOKENIZER* t, char c) {
    if (t->nQPPending) {
        if (HexDigitValue(c) >= 0) {
            if (t->nGroupCount == 0) {
                t->groupBytes[0] = c;
                t->nGroupCount = 1;
                return 1;
            }
            char b = char(HexDigitValue(t->groupBytes[0]) * 16 + HexDigitValue(c));
            t->nQPPending = 0;
            t->nGroupCount = 0;
            return Append(t, b);
        }
        // "=" not followed by two hexadecimal digits ("?a=b"): keep it as
        // text and read the character as an ordinary one.
        if (!FlushQPPending(t)) return 0;
    }
    if (c == '=') {
        t->nQPPending = 1;
        t->nGroupCount = 0;
        return 1;
    }
    if (t->nFolding && c == ' ') return 1;
    return Append(t, c);
}

int ValueChar(VOBJ_TOKENIZER* t, char c) {
    if (t->nSkipSpaces) {
        if (c == ' ') return 1;
        t->nSkipSpaces = 0;
    }
    if (!t->pfnValue) return 1;
    switch (t->nEncoding) {
    case VOBJ_ENCODING_QP:
        if (t->nDecodeQP) return DecodedQPChar(t, c);
        if (t->nFolding && c == ' ') return 1;
        return Append(t, c);
    case VOBJ_ENCODING_BASE64: {
        if (c == ' ' || t->nBadValue) return 1;
        t->groupBytes[t->nGroupCount++] = c;
        if (t->nGroupCount < 4) return 1;
        t->nGroupCount = 0;
        unsigned char out[3];
        int n = DecodeBase64Group(t->groupBytes, out);
        if (n < 0) {
            // One bad byte costs this property only; the rest of the item is read.
            t->nBadValue = 1;
            return 1;
        }
        return AppendBytes(t, out, n);
    }
    default:
        return Append(t, c);
    }
}

int EndValue(VOBJ_TOKENIZER* t) {
    int ok = 1;
    if (t->nBadValue && t->pfnDrop) t->pfnDrop(t->pUserData, t->nNameAt);
    if (t->pfnValue && !t->nBadValue) {
        if (t->nEncoding == VOBJ_ENCODING_BASE64 && t->nGroupCount > 0) {
            while (t->nGroupCount < 4) t->groupBytes[t->nGroupCount++] = '=';
            unsigned char out[3];
            int n = DecodeBase64Group(t->groupBytes, out);
            // An undecodable last group is dropped; the bytes before it stay.
            if (n > 0) ok = AppendBytes(t, out, n);
        }
        if (ok && t->nDecodeQP) ok = FlushQPPending(t);
        if (ok) {
            if (t->nLength > 0) t->pfnValue(t->pUserData, t->pBuffer, t->nLength);
            t->pfnValue(t->pUserData, nullptr, 0);
        }
    }
    VObjTokenizerReset(t);
    return ok;
}

// The text as the line assembly reads it: every "=" CR LF (a quoted-printable
// soft break) removed, then every CR LF space (a fold) removed, each in one
// left-to-right pass that does not rescan its own result. Both passes run
// lazily, one character ahead of the tokenizer, because a soft break can only
// be told from Base64 padding at a line end when the current property's
// encoding is known: "PHOTO;ENCODING=BASE64:QUJD" CR LF " RA==" CR LF "TEL:1"
// keeps its "=" CR LF, so TEL stays a line of its own.
struct PrePass {
    const char* s;
    std::size_t n;
    std::size_t pos;
    char la[3];  // characters the fold pass has taken but not yet delivered
    int nla;
    std::size_t lapos[3];  // where each of them stands in the text
    std::size_t last;      // where the character delivered last stands
};

// Whether an "=" arriving now, after the undelivered characters, would be a
// character of a quoted-printable value rather than the first of a new line
// or a character of any other value: only there is "=" at a line end a soft
// break.
bool InQPValue(const VOBJ_TOKENIZER* t, const PrePass& pp) {
    std::int32_t nLineStart = t->nLineStart, nFolding = t->nFolding;
    for (int i = 0; i < pp.nla; ++i) {
        char c = pp.la[i];
        if (!nLineStart) {
            if (c == '\n') {
                nLineStart = 1;
                nFolding = 0;
            }
            // A CR inside the line leaves a value unchanged.
        } else if (c == '\n') {
        } else if (c == ' ' && !nFolding) {
            nFolding = 1;
        } else {
            nLineStart = 0;
            if (!nFolding) return false;  // a new line begins
        }
    }
    if (nLineStart && !nFolding) return false;
    return t->nState == VOBJ_STATE_VALUE && t->nEncoding == VOBJ_ENCODING_QP;
}

// The length of the line end after the "=" at pos: 2 for CR LF, 1 for a
// bare LF (files kept with LF ends), 0 for none. A bare LF followed by a
// space is a soft break and a fold at once: the space goes with it.
inline std::size_t SoftBreakEnd(const PrePass& pp, std::size_t pos) {
    if (pos + 1 < pp.n && pp.s[pos + 1] == '\n') return pos + 2 < pp.n && pp.s[pos + 2] == ' ' ? 2 : 1;
    if (pos + 2 < pp.n && pp.s[pos + 1] == '\r' && pp.s[pos + 2] == '\n') return 2;
    return 0;
}

int SoftBreakPassSlow(const VOBJ_TOKENIZER* t, PrePass& pp) {
    while (pp.pos < pp.n) {
        if (pp.s[pp.pos] == '=') {
            const std::size_t end = SoftBreakEnd(pp, pp.pos);
            if (end > 0 && InQPValue(t, pp)) {
                pp.pos += 1 + end;
                continue;
            }
        }
        return static_cast<unsigned char>(pp.s[pp.pos++]);
    }
    return -1;
}

// Most characters are no "=": they pass without the look at the line end.
inline int SoftBreakPassNext(const VOBJ_TOKENIZER* t, PrePass& pp) {
    if (pp.pos < pp.n && pp.s[pp.pos] != '=') return static_cast<unsigned char>(pp.s[pp.pos++]);
    return SoftBreakPassSlow(t, pp);
}

int PopLookahead(PrePass& pp) {
    int c = static_cast<unsigned char>(pp.la[0]);
    pp.last = pp.lapos[0];
    pp.la[0] = pp.la[1];
    pp.la[1] = pp.la[2];
    pp.lapos[0] = pp.lapos[1];
    pp.lapos[1] = pp.lapos[2];
    --pp.nla;
    return c;
}

// Takes the next character of the soft-break pass into the lookahead.
bool TakeLookahead(const VOBJ_TOKENIZER* t, PrePass& pp) {
    const int c = SoftBreakPassNext(t, pp);
    if (c < 0) return false;
    pp.lapos[pp.nla] = pp.pos - 1;
    pp.la[pp.nla++] = char(c);
    return true;
}

int FoldPassNext(const VOBJ_TOKENIZER* t, PrePass& pp) {
    for (;;) {
        if (pp.nla == 0 && !TakeLookahead(t, pp)) return -1;
        if (pp.la[0] != '\r') return PopLookahead(pp);
        if (pp.nla < 2 && !TakeLookahead(t, pp)) return PopLookahead(pp);
        if (pp.la[1] != '\n') return PopLookahead(pp);
        if (pp.nla < 3 && !TakeLookahead(t, pp)) return PopLookahead(pp);
        if (pp.la[2] != ' ') return PopLookahead(pp);
        pp.nla = 0;
    }
}

// Line assembly: a line is finished only when the first character of the
// next line that is not a continuation arrives (or at the final call).
int LineChar(VOBJ_TOKENIZER* t, char c) {
    if (!t->nLineStart) {
        if (c == '\n') {
            t->nLineStart = 1;
            t->nFolding = 0;
            return 1;
        }
        return VObjParseChar(t, c);
    }
    if (c == '\n') return 1;
    if (c == ' ' && !t->nFolding) {
        t->nFolding = 1;
        return 1;
    }
    t->nLineStart = 0;
    if (!t->nFolding) {
        if (!VObjParseChar(t, '\n')) return 0;
    } else {
        if (t->nEncoding == VOBJ_ENCODING_QP) {
            // "=" LF space is a soft break; an "=X" before it is text.
            if (t->nQPPending && t->nGroupCount > 0) {
                if (!FlushQPPending(t)) return 0;
            }
            t->nQPPending = 0;
            t->nGroupCount = 0;
        }
        // A folded plain value keeps one space where its line was broken:
        // "NOTE:abc" LF " def" gives "abc def".
        if (t->nState == VOBJ_STATE_VALUE && !t->nSkipSpaces && t->pfnValue && t->nEncoding != VOBJ_ENCODING_QP &&
            t->nEncoding != VOBJ_ENCODING_BASE64) {
            if (!Append(t, ' ')) return 0;
        }
    }
    return VObjParseChar(t, c);
}

// A run of Base64 text up to the next CR, LF or "=" is decoded in one loop;
// spaces in it are skipped as ValueChar skips them.
int DecodeBase64Run(VOBJ_TOKENIZER* t, PrePass& pp) {
    const char* p = pp.s + pp.pos;
    const char* const pEnd = pp.s + pp.n;
    for (; p < pEnd; ++p) {
        // A whole group of four alphabet characters is three bytes at once.
        if (t->nGroupCount == 0 && pEnd - p >= 4) {
            const int a = Base64Digit(p[0]), b = Base64Digit(p[1]), c = Base64Digit(p[2]), d = Base64Digit(p[3]);
            if ((a | b | c | d) >= 0) {
                if (t->nLength + 3 > t->nCapacity && !Reserve(t, 3)) return 0;
                char* out = t->pBuffer + t->nLength;
                out[0] = char((a << 2) | (b >> 4));
                out[1] = char(((b & 0x0F) << 4) | (c >> 2));
                out[2] = char(((c & 0x03) << 6) | d);
                t->nLength += 3;
                p += 3;
                continue;
            }
        }
        const char c = *p;
        if (c == '\r' || c == '\n' || c == '=') break;
        if (c == ' ') continue;
        t->groupBytes[t->nGroupCount++] = c;
        if (t->nGroupCount < 4) continue;
        t->nGroupCount = 0;
        unsigned char out[3];
        int n = DecodeBase64Group(t->groupBytes, out);
        if (n < 0) {
            // The rest of the value is skipped character by character.
            t->nBadValue = 1;
            ++p;
            break;
        }
        if (!AppendBytes(t, out, n)) return 0;
    }
    pp.pos = std::size_t(p - pp.s);
    return 1;
}

// Bytes that end a run of name or parameter text: the separators and
// escapes of the name part, and the bytes the pre-pass and the line
// assembly look at.
struct NameStopTable {
    NameStopTable() {
        for (const char c : {'\r', '\n', '=', ':', ';', ' ', '\\', '\0'}) stop[static_cast<unsigned char>(c)] = 1;
        for (char c = 'a'; c <= 'z'; ++c) stop[static_cast<unsigned char>(c)] = 2;
    }
    // 1: ends a run; 2: a lower-case letter, upper-cased in the run.
    unsigned char stop[256] = {};
};
const NameStopTable kNameStops;

// Inside a line, a property name, parameter name or parameter value joins
// every other byte as it stands; a run of them is copied at once.
int AppendNameRun(VOBJ_TOKENIZER* t, PrePass& pp) {
    if (pp.nla != 0 || t->nLineStart) return 1;
    const char* const pStart = pp.s + pp.pos;
    const char* const pEnd = pp.s + pp.n;
    const char* p = pStart;
    unsigned lower = 0;
    for (unsigned char kind; p < pEnd && !((kind = kNameStops.stop[static_cast<unsigned char>(*p)]) & 1); ++p)
        lower |= kind;
    const std::size_t run = std::size_t(p - pStart);
    if (run == 0) return 1;
    if (run > std::size_t(INT_MAX) - std::size_t(t->nLength)) return 0;
    if (std::int64_t(t->nLength) + std::int64_t(run) > t->nCapacity && !Reserve(t, std::int32_t(run))) return 0;
    if (t->nLength == 0 && t->nState == VOBJ_STATE_NAME) t->nNameAt = pp.pos;
    std::memcpy(t->pBuffer + t->nLength, pStart, run);
    if (lower) {
        char* out = t->pBuffer + t->nLength;
        for (std::size_t i = 0; i < run; ++i) out[i] = UpperChar(out[i]);
    }
    t->nLength += std::int32_t(run);
    pp.pos += run;
    return 1;
}

// The first CR, LF or "=" in [p, end), or end, in a long run (an unfolded
// photo or note): the C library's memchr, three searches per block, reads
// it several times faster than the word loop.
const char* EndOfLongRun(const char* p, const char* const end) {
    constexpr std::ptrdiff_t kBlock = 4096;
    while (p < end) {
        const char* limit = end - p > kBlock ? p + kBlock : end;
        for (const char c : {'\n', '\r', '='})
            if (const void* hit = std::memchr(p, c, std::size_t(limit - p))) limit = static_cast<const char*>(hit);
        if (limit < end && (*limit == '\n' || *limit == '\r' || *limit == '=')) return limit;
        p = limit;
    }
    return end;
}

// The same eight bytes at a time: a byte equal to one of the three becomes
// zero after the XOR with it, and the lowest flagged zero byte is exact (a
// false flag can only sit above a true one).
[[gnu::always_inline]] inline const char* EndOfWordRun(const char* p, const char* const end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        for (; end - p >= 8; p += 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n'), eq = w ^ (kOnes * '=');
            const std::uint64_t hit = ((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf) | ((eq - kOnes) & ~eq);
            if (const std::uint64_t flags = hit & kHighs) return p + std::countr_zero(flags) / 8;
        }
    }
    while (p < end && *p != '\r' && *p != '\n' && *p != '=') ++p;
    return p;
}

// Folded lines stay within 76 bytes, and most texts are items of a few
// hundred; only in a long text does a run that has gone on for 256 bytes
// go on in blocks. Kept out of line, so the usual case pays one comparison.
[[gnu::noinline]] const char* EndOfRunInLongText(const char* p, const char* const end) {
    constexpr std::ptrdiff_t kWords = 256;
    const char* const first = EndOfWordRun(p, p + kWords);
    return first < p + kWords ? first : EndOfLongRun(p + kWords, end);
}

inline const char* EndOfValueRun(const char* p, const char* const end) {
    if (end - p > 4096) [[unlikely]]
        return EndOfRunInLongText(p, end);
    return EndOfWordRun(p, end);
}

// Inside a value that every character other than CR, LF and "=" joins as it
// stands, a whole run of such characters is copied at once: neither pass of
// the pre-pass nor the line assembly changes them.
int AppendPlainRun(VOBJ_TOKENIZER* t, PrePass& pp) {
    if (t->nState == VOBJ_STATE_NAME || t->nState == VOBJ_STATE_PARAM_NAME || t->nState == VOBJ_STATE_PARAM_VALUE)
        return AppendNameRun(t, pp);
    if (pp.nla != 0 || t->nLineStart || t->nState != VOBJ_STATE_VALUE || t->nSkipSpaces || !t->pfnValue ||
        t->nQPPending || t->nBadValue)
        return 1;
    if (t->nEncoding == VOBJ_ENCODING_BASE64) return DecodeBase64Run(t, pp);
    const bool plain = t->nEncoding == VOBJ_ENCODING_NONE || t->nEncoding == VOBJ_ENCODING_8BIT ||
                       (t->nEncoding == VOBJ_ENCODING_QP && !t->nFolding);
    if (!plain) return 1;
    const bool decodeQP = t->nEncoding == VOBJ_ENCODING_QP && t->nDecodeQP;
    const char* const pEnd = pp.s + pp.n;
    for (;;) {
        const char* const pStart = pp.s + pp.pos;
        const char* const p = EndOfValueRun(pStart, pEnd);
        const std::size_t run = std::size_t(p - pStart);
        if (run > 0) {
            if (run > std::size_t(INT_MAX) - std::size_t(t->nLength)) return 0;
            if (std::int64_t(t->nLength) + std::int64_t(run) > t->nCapacity && !Reserve(t, std::int32_t(run))) return 0;
            std::memcpy(t->pBuffer + t->nLength, pStart, run);
            t->nLength += std::int32_t(run);
            pp.pos += run;
        }
        // An "=" that is no soft break: in a value decoded here, "=" and two
        // hexadecimal digits are one byte; in any other value "=" is text.
        // Everything else is left to the pre-pass and the state machine.
        if (pp.pos >= pp.n || pp.s[pp.pos] != '=') return 1;
        if (t->nEncoding == VOBJ_ENCODING_QP) {
            if (const std::size_t end = SoftBreakEnd(pp, pp.pos)) {
                // A soft break: the pre-pass would remove it and hand on the
                // bytes after it.
                pp.pos += 1 + end;
                continue;
            }
        }
        if (decodeQP) {
            if (pp.pos + 2 >= pp.n) return 1;
            const int high = HexDigitValue(pp.s[pp.pos + 1]), low = HexDigitValue(pp.s[pp.pos + 2]);
            if (high < 0 || low < 0) return 1;
            if (!Append(t, char(high * 16 + low))) return 0;
            pp.pos += 3;
        } else {
            if (!Append(t, '=')) return 0;
            pp.pos += 1;
        }
    }
}

}  // namespace

VOBJ_TOKENIZER* VObjTokenizerNew(char cDecodeMode) {
    auto* t = static_cast<VOBJ_TOKENIZER*>(Realloc(nullptr, sizeof(VOBJ_TOKENIZER)));
    if (!t) return nullptr;
    std::memset(t, 0, sizeof(*t));
    t->nLineStart = 1;
    t->nSkipSpaces = 1;
    t->cDecodeMode = cDecodeMode;
    return t;
}

void VObjTokenizerFree(VOBJ_TOKENIZER* pCtx) {
    if (!pCtx) return;
    Free(pCtx->pBuffer);
    Free(pCtx->pParamOffsets);
    Free(pCtx->pParams);
    Free(pCtx);
}

void VObjSetUserData(VOBJ_TOKENIZER* pCtx, void* pUserData) { pCtx->pUserData = pUserData; }
void VObjSetPropertyHandler(VOBJ_TOKENIZER* pCtx, VOBJ_PROPERTY_HANDLER pfn) { pCtx->pfnProperty = pfn; }
void VObjSetValueHandler(VOBJ_TOKENIZER* pCtx, VOBJ_VALUE_HANDLER pfn) { pCtx->pfnValue = pfn; }
void VObjSetDropHandler(VOBJ_TOKENIZER* pCtx, VOBJ_DROP_HANDLER pfn) { pCtx->pfnDrop = pfn; }

char* VObjTakeValueBuffer(VOBJ_TOKENIZER* t) {
    char* p = t->pBuffer;
    t->pBuffer = nullptr;
    t->nCapacity = 0;
    t->nLength = 0;
    return p;
}

void VObjTokenizerReset(VOBJ_TOKENIZER* t) {
    t->nState = VOBJ_STATE_NAME;
    t->nLength = 0;
    t->nParamCount = 0;
    t->nEscape = 0;
    t->nEncoding = VOBJ_ENCODING_NONE;
    t->nDecodeQP = 0;
    t->nQPPending = 0;
    std::memset(t->groupBytes, 0, sizeof(t->groupBytes));
    t->nGroupCount = 0;
    t->nBadValue = 0;
    t->nSkipSpaces = 1;
    if (t->nCapacity > kKeptCapacity) {
        Free(t->pBuffer);
        t->pBuffer = nullptr;
        t->nCapacity = 0;
    }
    if (t->nParamCapacity > kKeptParamCapacity * 2) {
        Free(t->pParamOffsets);
        t->pParamOffsets = nullptr;
        t->nParamCapacity = 0;
    }
    if (t->nParamTableCapacity > kKeptParamCapacity) {
        Free(t->pParams);
        t->pParams = nullptr;
        t->nParamTableCapacity = 0;
    }
}

void VObjTokenizerRestart(VOBJ_TOKENIZER* t) {
    VObjTokenizerReset(t);
    t->nLineStart = 1;
    t->nFolding = 0;
}

namespace {

// A line whose name or parameter part is not closed by ":" ends at its line
// end and is dropped on its own.
int DropLine(VOBJ_TOKENIZER* t) {
    if (t->pfnDrop) t->pfnDrop(t->pUserData, t->nNameAt);
    VObjTokenizerReset(t);
    return 1;
}

// The property name, up to its first ";" or its ":".
int NameChar(VOBJ_TOKENIZER* t, char c) {
    switch (c) {
    case '\n':
        // A line without ":" is dropped; a blank one holds nothing.
        if (t->nLength > 0) return DropLine(t);
        VObjTokenizerReset(t);
        return 1;
    case '\r':
    case ' ':
        return 1;
    case ':':
        return EndProperty(t);
    case ';':
        if (t->nLength == 0) t->nNameAt = t->nCharAt;
        if (!Append(t, '\0')) return 0;
        t->nState = VOBJ_STATE_BEFORE_PARAM;
        return 1;
    default:
        if (t->nLength == 0) t->nNameAt = t->nCharAt;
        return Append(t, UpperChar(c));
    }
}

// After a ";": the next parameter begins.
int BeforeParamChar(VOBJ_TOKENIZER* t, char c) {
    // An empty parameter ("ADR;HOME;PREF;:", "TEL;;CELL:") is skipped.
    if (c == ':') return EndProperty(t);
    if (c == ';' || c == ' ' || c == '\r') return 1;
    if (c == '\n') return DropLine(t);
    if (!AddParam(t)) return 0;
    t->nState = VOBJ_STATE_PARAM_NAME;
    return Append(t, UpperChar(c));
}

// A parameter's name, or a parameter that is a value alone ("HOME").
int ParamNameChar(VOBJ_TOKENIZER* t, char c) {
    switch (c) {
    case '\n':
        return DropLine(t);
    case ':':
        return EndProperty(t);
    case ';':
        if (!Append(t, '\0')) return 0;
        t->nState = VOBJ_STATE_BEFORE_PARAM;
        return 1;
    case '=':
        if (!Append(t, '\0')) return 0;
        t->nState = VOBJ_STATE_BEFORE_PARAM_VALUE;
        return 1;
    case ' ':
        return 1;
    default:
        return Append(t, UpperChar(c));
    }
}

// After a parameter's "=": its value begins.
int BeforeParamValueChar(VOBJ_TOKENIZER* t, char c) {
    if (c == ':' || c == ';') {  // "N;CHARSET=:Doe": the empty parameter is skipped
        --t->nParamCount;
        t->nLength = t->pParamOffsets[t->nParamCount * 2];
        if (c == ':') return EndProperty(t);
        t->nState = VOBJ_STATE_BEFORE_PARAM;
        return 1;
    }
    if (c == '\n') return DropLine(t);
    if (c == ' ') return 1;
    t->pParamOffsets[(t->nParamCount - 1) * 2 + 1] = t->nLength;
    t->nState = VOBJ_STATE_PARAM_VALUE;
    return Append(t, UpperChar(c));
}

// A parameter's value, where "\;" stands for ";" and "\\" for "\".
int ParamValueChar(VOBJ_TOKENIZER* t, char c) {
    switch (c) {
    case '\n':
        return DropLine(t);
    case ':':
        return EndProperty(t);
    case ';':
        if (t->nEscape) {
            t->nEscape = 0;
            return Append(t, ';');
        }
        if (!Append(t, '\0')) return 0;
        t->nState = VOBJ_STATE_BEFORE_PARAM;
        return 1;
    case ' ':
        return 1;
    case '\\':
        if (t->nEscape) {
            t->nEscape = 0;
            return Append(t, '\\');
        }
        t->nEscape = 1;
        return 1;
    default:
        return Append(t, UpperChar(c));
    }
}

}  // namespace

int VObjParseChar(VOBJ_TOKENIZER* t, char c) {
    switch (t->nState) {
    case VOBJ_STATE_NAME:
        return NameChar(t, c);
    case VOBJ_STATE_BEFORE_PARAM:
        return BeforeParamChar(t, c);
    case VOBJ_STATE_PARAM_NAME:
        return ParamNameChar(t, c);
    case VOBJ_STATE_BEFORE_PARAM_VALUE:
        return BeforeParamValueChar(t, c);
    case VOBJ_STATE_PARAM_VALUE:
        return ParamValueChar(t, c);
    case VOBJ_STATE_VALUE:
        if (c == '\n') return EndValue(t);
        if (c == '\r') return 1;
        return ValueChar(t, c);
    }
    return 0;
}

int VObjParse(VOBJ_TOKENIZER* pCtx, const char* pszText, int /*nLength*/, int bFinal) {
    if (!pCtx) return 0;
    if (pszText) {
        PrePass pp{pszText, std::strlen(pszText), 0, {0, 0, 0}, 0, {0, 0, 0}, 0};
        // A byte-order mark before the first line is no part of it.
        if (pCtx->nLineStart && !pCtx->nFolding && pCtx->nState == VOBJ_STATE_NAME && pCtx->nLength == 0 && pp.n >= 3 &&
            std::memcmp(pszText, "\xEF\xBB\xBF", 3) == 0)
            pp.pos = 3;
        for (;;) {
            if (!AppendPlainRun(pCtx, pp)) return 0;
            if (pp.nla == 0 && !pCtx->nLineStart && pp.pos < pp.n) {
                const char c = pp.s[pp.pos];
                // A byte inside a line that neither pass changes goes straight
                // to the state machine (the separators of the name part).
                if (c != '\r' && c != '\n' && c != '=') {
                    pCtx->nCharAt = pp.pos++;
                    if (!VObjParseChar(pCtx, c)) return 0;
                    continue;
                }
                // CR LF ending a value, with the next line starting with a
                // byte that neither continues it nor is looked at by the
                // soft-break pass: the value ends here, as the line assembly
                // would end it on that byte.
                if (c == '\r' && pCtx->nState == VOBJ_STATE_VALUE && pp.pos + 2 < pp.n && pp.s[pp.pos + 1] == '\n') {
                    const char next = pp.s[pp.pos + 2];
                    if (next != ' ' && next != '\r' && next != '\n' && next != '=') {
                        pp.pos += 2;
                        pCtx->nFolding = 0;
                        if (!EndValue(pCtx)) return 0;
                        continue;
                    }
                }
            }
            int c = FoldPassNext(pCtx, pp);
            if (c < 0) break;
            pCtx->nCharAt = pp.last;
            if (!LineChar(pCtx, char(c))) return 0;
        }
    }
    if (bFinal) return VObjParseChar(pCtx, '\n');
    return 1;
}

VOBJ_REALLOC_FN VObjSetReallocFunction(VOBJ_REALLOC_FN pfn) {
    VOBJ_REALLOC_FN previous = g_pfnRealloc;
    g_pfnRealloc = pfn;
    return previous;
}
