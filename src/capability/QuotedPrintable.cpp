#include "capability/QuotedPrintable.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "models/ConfigA.h"

namespace {

enum class EscapeSet { None, Basic, Extended };

// Bytes are taken as signed characters, so 0x80-0xFF count as control
// characters and are escaped with 0x00-0x1F (TAB excepted), "=" and DEL.
bool InBasicSet(unsigned char b) { return (b < 0x20 && b != 0x09) || b >= 0x7F || b == '='; }

bool InExtendedSet(unsigned char b) {
    switch (b) {
    case '[':
    case '\\':
    case ']':
    case '@':
    case '(':
    case ')':
    case '<':
    case '>':
    case ':':
    case ';':
    case ',':
    case '.':
        return true;
    default:
        return InBasicSet(b);
    }
}

// The two escape sets as byte tables, built once from the predicates.
struct EscapeTables {
    EscapeTables() {
        for (int b = 0; b < 256; ++b) {
            basic[b] = InBasicSet((unsigned char)b);
            extended[b] = InExtendedSet((unsigned char)b);
        }
    }
    bool basic[256];
    bool extended[256];
};

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether some byte of the word is below n (n at most 0x80).
constexpr std::uint64_t HasLess(std::uint64_t w, unsigned n) { return (w - kOnes * n) & ~w & kHighs; }
constexpr std::uint64_t HasByte(std::uint64_t w, unsigned char b) { return HasLess(w ^ (kOnes * b), 1); }

// Whether eight bytes may hold one of the basic set: a control byte (TAB
// too, which the byte table then lets through), "=", DEL or a high byte.
bool MayHoldBasic(std::uint64_t w) {
    return ((w & kHighs) | HasLess(w, 0x20) | HasByte(w, '=') | HasByte(w, 0x7F)) != 0;
}

// Appends the text with each byte of the set as "=XX"; the bytes between
// two escapes are copied as one run. Runs of eight bytes outside the basic
// set are passed over a word at a time.
const bool* EscapesOf(EscapeSet set) {
    static const EscapeTables kTables;
    if (set == EscapeSet::None) return nullptr;
    return set == EscapeSet::Extended ? kTables.extended : kTables.basic;
}

void AppendEncoded(std::string& out, std::string_view in, EscapeSet set) {
    static const char kHex[] = "0123456789ABCDEF";
    const bool* escapes = EscapesOf(set);
    if (escapes == nullptr) return;
    const char* p = in.data();
    const size_t n = in.size();
    size_t plain = 0;  // start of the run of bytes not yet copied
    for (size_t i = 0; i < n; ++i) {
        if (set == EscapeSet::Basic) {
            while (i + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (MayHoldBasic(word)) break;
                i += 8;
            }
            if (i >= n) break;
        }
        const unsigned char b = (unsigned char)p[i];
        if (!escapes[b]) continue;
        out.append(p + plain, i - plain);
        const char hex[3] = {'=', kHex[b >> 4], kHex[b & 0x0F]};
        out.append(hex, 3);
        plain = i + 1;
    }
    out.append(p + plain, n - plain);
}

CString Encode(const CString& strText, EscapeSet set) {
    CString strOut;
    if (set == EscapeSet::None) return strOut;
    std::string& out = strOut.str();
    out.reserve(strText.str().size() + strText.str().size() / 4 + 8);
    AppendEncoded(out, strText.str(), set);
    return strOut;
}

EscapeSet SetForMode(char cMode) { return (cMode == 'A' || cMode == 'C') ? EscapeSet::Extended : EscapeSet::Basic; }

EscapeSet SetForCurrentModel() {
    const CConfigA* pModel = GetCurrentModel();
    if (!pModel) return EscapeSet::None;
    switch (pModel->m_nPhoneModel) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
        return IsPlatformBased(*pModel) ? EscapeSet::Extended : EscapeSet::Basic;
    case PHONE_FAMILY_2:
    case PHONE_FAMILY_3:
    case PHONE_FAMILY_5:
    case PHONE_MODEL_HSP:
        return EscapeSet::Extended;
    case PHONE_FAMILY_4:
        return EscapeSet::Basic;
    }
    return EscapeSet::None;
}

}  // namespace

CString EncodeQP(const CString& strText) { return Encode(strText, SetForCurrentModel()); }

CString EncodeQPByMode(const CString& strText, char cMode) { return Encode(strText, SetForMode(cMode)); }

void AppendQP(std::string& out, std::string_view text) { AppendEncoded(out, text, SetForCurrentModel()); }

void AppendQPByMode(std::string& out, std::string_view text, char cMode) {
    AppendEncoded(out, text, SetForMode(cMode));
}

const bool* CurrentModelQPEscapes() { return EscapesOf(SetForCurrentModel()); }

CString DecodeQP(CString strText) {
    strText.Replace("=\n", "");
    const std::string& in = strText.str();
    CString strOut;
    std::string& out = strOut.str();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        int hi = -1, lo = -1;
        if (c == '=' && i + 2 < in.size()) {
            hi = HexDigitValue(in[i + 1]);
            lo = HexDigitValue(in[i + 2]);
        }
        if (hi < 0 || lo < 0) {
            // Not an escape ("?a=b", a trailing "="): the "=" is text.
            out += c;
            continue;
        }
        char b = char(hi * 16 + lo);
        i += 2;
        if (b == '\n')
            out += "\r\n";
        else if (b != '\r')
            out += b;
    }
    return strOut;
}
