#include "vobject/ValueDecoder.h"

#include <strings.h>
#include <bit>
#include <cstdint>
#include <cstring>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capability/QuotedPrintable.h"
#include "models/ConfigA.h"
#include "platform/CodePage.h"
#include "vobject/DecodeMode.h"
#include "vobject/ParsedProperty.h"

namespace {

enum { kEncodingNone = 0, kEncodingQP = 1, kEncodingBase64 = 2 };

struct ScanResult {
    bool bKey1 = false;
    bool bKey2 = false;
    int nEncoding = kEncodingNone;
    UINT nCodePage = 0;  // of the charset named; 0 for none
};

// Element 0 (the property name) is never looked at; the first test that
// holds decides, and a later element overrides an earlier one.
// A parameter text (upper case) and a key: a profile may give its keys in
// any case, the model-driven readers' keys are upper case.
inline bool IsKey(std::string_view text, const std::string& key, bool bAnyCase) {
    if (text.size() != key.size()) return false;
    if (text == key) return true;
    // Texts that differ differ mostly in their first letter.
    return bAnyCase && !key.empty() && ((text[0] ^ key[0]) & ~0x20) == 0 &&
           strncasecmp(text.data(), key.data(), key.size()) == 0;
}

// One parameter text naming an encoding or a charset into r; false for any
// other text.
bool ReadCodingText(std::string_view s, ScanResult& r) {
    using namespace std::string_view_literals;
    if (s == "ENCODING=QUOTED-PRINTABLE"sv || s == "QUOTED-PRINTABLE"sv)
        r.nEncoding = kEncodingQP;
    else if (s == "ENCODING=BASE64"sv || s == "BASE64"sv || s == "B"sv)
        r.nEncoding = kEncodingBase64;
    else if (s == "CHARSET=UTF-8"sv || s == "UTF-8"sv)
        r.nCodePage = CP_UTF8;
    else if (s == "CHARSET=ISO-8859-1"sv || s == "ISO-8859-1"sv)
        r.nCodePage = CP_ISO_8859_1;
    else if (const UINT codePage = KnownCharsetCodePage(s))
        r.nCodePage = codePage;
    else
        return false;
    return true;
}

ScanResult ScanParams(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2, bool bKeys,
                      bool bAnyCase = false) {
    ScanResult r;
    r.bKey1 = strKey1.IsEmpty();
    r.bKey2 = strKey2.IsEmpty();
    // The texts are compared as views: a length that differs answers at once.
    for (int i = 1; i < arrParams.GetSize(); ++i) {
        const std::string_view s = arrParams.ElementAt(i).str();
        if (bKeys && IsKey(s, strKey1.str(), bAnyCase))
            r.bKey1 = true;
        else if (bKeys && IsKey(s, strKey2.str(), bAnyCase))
            r.bKey2 = true;
        else
            ReadCodingText(s, r);
    }
    return r;
}

// Windows-1252 bytes as UTF-8.
void Append1252(const char* p, std::size_t n, std::string& out) {
    CString one = Latin1ToUtf8(CString(p, int(n)));
    out += one.str();
}

// A text read as UTF-8: kept when it is valid; otherwise each byte that
// starts no valid sequence is read as Windows-1252, the 8-bit code old
// phones and desktop programs send without saying so.
CString AsValidUtf8(CString strText) {
    const std::string& s = strText.str();
    std::size_t i = 0;
    // ASCII eight bytes at a time: most values are.
    for (std::uint64_t word; i + 8 <= s.size(); i += 8) {
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    if (i == s.size()) return strText;
    std::string out;
    bool repaired = false;
    std::size_t kept = 0;  // s[kept, i) is valid and not yet copied
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        // Two-byte sequences (Latin, Greek, Cyrillic letters) and three-byte
        // ones without overlong or surrogate forms (CJK) are the common case.
        const unsigned c = static_cast<unsigned char>(s[i]);
        const auto continuation = [&](std::size_t k) {
            return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
        };
        if (c >= 0xC2 && c <= 0xDF && continuation(i + 1)) {
            i += 2;
            continue;
        }
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && continuation(i + 1) && continuation(i + 2)) {
            i += 3;
            continue;
        }
        if (const std::size_t n = ValidUtf8Length(reinterpret_cast<const unsigned char*>(s.data()), s.size(), i)) {
            i += n;
            continue;
        }
        if (!repaired) {
            out.reserve(s.size() + 8);
            repaired = true;
        }
        out.append(s, kept, i - kept);
        Append1252(s.data() + i, 1, out);
        kept = ++i;
    }
    if (!repaired) return strText;
    out.append(s, kept, std::string::npos);
    return CString(std::move(out));
}

// A text in the code page as UTF-8. Windows-1252 is read for ISO-8859-1 as
// well (its superset); US-ASCII, UTF-8 and a code page nobody converts read
// as if no charset were named.
CString ToUtf8(UINT codePage, CString strText) {
    if (codePage == CP_ISO_8859_1 || codePage == CP_WINDOWS_1252) return Latin1ToUtf8(std::move(strText));
    if (codePage == 0 || codePage == CP_UTF8 || codePage == CP_US_ASCII || strText.IsEmpty())
        return AsValidUtf8(std::move(strText));
    const int nBytes = strText.GetLength();
    const int nChars = MultiByteToWideChar(codePage, 0, strText.GetString(), nBytes, nullptr, 0);
    if (nChars <= 0) return AsValidUtf8(strText);
    std::vector<WCHAR> wide(static_cast<std::size_t>(nChars));
    MultiByteToWideChar(codePage, 0, strText.GetString(), nBytes, wide.data(), nChars);
    const int nOut = WideCharToMultiByte(CP_UTF8, 0, wide.data(), nChars, nullptr, 0);
    CString strOut;
    if (nOut <= 0) return strOut;
    strOut.str().resize(std::size_t(nOut));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), nChars, strOut.str().data(), nOut);
    return strOut;
}

// The first CR or LF at or after from, or the end. Eight bytes are looked
// at at once: a byte equal to either becomes zero after the XOR with it, and
// the lowest flagged zero byte is exact (a false flag can only sit above a
// true one).
std::size_t NextLineBreak(const std::string& s, std::size_t from) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        for (; from + 8 <= s.size(); from += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + from, 8);
            const std::uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
            if (const std::uint64_t flags = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs)
                return from + std::size_t(std::countr_zero(flags) / 8);
        }
        if (from < s.size() && s.size() >= 8) {
            // The last bytes: the word ending at the end, shifted past the
            // bytes already read (the zero bytes shifted in match neither).
            const std::size_t skip = from - (s.size() - 8);
            std::uint64_t w;
            std::memcpy(&w, s.data() + s.size() - 8, 8);
            w >>= 8 * skip;
            const std::uint64_t cr = w ^ (kOnes * '\r'), lf = w ^ (kOnes * '\n');
            const std::uint64_t flags = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
            if (!flags) return s.size();
            const std::size_t at = from + std::size_t(std::countr_zero(flags) / 8);
            return at < s.size() ? at : s.size();
        }
    }
    while (from < s.size() && s[from] != '\r' && s[from] != '\n') ++from;
    return from;
}

// The code page a text that names no charset is read in when it is no valid
// UTF-8: the current phone's setting; 0 (Windows-1252 where a byte is no
// UTF-8) when there is none.
UINT UndeclaredCodePage() {
    const CConfigA* pModel = GetCurrentModel();
    if (!pModel || pModel->m_nUndeclaredCodePage == CP_WINDOWS_1252) return 0;
    return pModel->m_nUndeclaredCodePage;
}

// The text as UTF-8, in the code page named, or for none in the phone's
// code page of undeclared text.
CString TextToUtf8(UINT codePage, CString strText) {
    if (codePage == 0) codePage = UndeclaredCodePage();
    return ToUtf8(codePage, std::move(strText));
}

// The tokenizer decoded the value already; only its line breaks are made
// CR LF: every CR is removed, then every LF becomes CR LF.
CString NormaliseLineBreaks(const CString& strText) {
    const std::string& s = strText.str();
    std::size_t i = NextLineBreak(s, 0);
    if (i == s.size()) return strText;
    // One pass: a CR is dropped, an LF written as CR LF; the runs between
    // them are copied whole.
    CString strOut;
    std::string& out = strOut.str();
    out.reserve(s.size() + 8);
    std::size_t from = 0;
    for (; i < s.size(); i = NextLineBreak(s, i + 1)) {
        out.append(s, from, i - from);
        if (s[i] == '\n') out += "\r\n";
        from = i + 1;
    }
    out.append(s, from, std::string::npos);
    return strOut;
}

enum class QPWork { Keep, Normalise, Decode };

QPWork QPWorkForCurrentModel() {
    const CConfigA* pModel = GetCurrentModel();
    if (!pModel) return QPWork::Keep;
    switch (pModel->m_nPhoneModel) {
    case PHONE_FAMILY_4:
        return QPWork::Normalise;
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
    case PHONE_FAMILY_2:
    case PHONE_FAMILY_3:
    case PHONE_FAMILY_5:
    case PHONE_MODEL_HSP:
        return QPWork::Decode;
    }
    return QPWork::Keep;
}

QPWork QPWorkForDecodeMode() { return GetDecodeMode() == 'P' ? QPWork::Normalise : QPWork::Decode; }

// The decoded value into strOut. Most values need neither step: they are
// assigned into strOut, whose room is reused.
void DecodeInto(const ScanResult& r, const CString& strValue, QPWork work, CString& strOut) {
    const bool qp = r.nEncoding == kEncodingQP && work != QPWork::Keep;
    const bool readAsUtf8 = r.nCodePage == 0 || r.nCodePage == CP_UTF8 || r.nCodePage == CP_US_ASCII;
    if (!qp) {
        if (readAsUtf8 && IsValidUtf8(strValue.str()))
            strOut = strValue;
        else
            strOut = TextToUtf8(r.nCodePage, strValue);
        return;
    }
    CString strDecoded = work == QPWork::Normalise ? NormaliseLineBreaks(strValue) : DecodeQP(strValue);
    if (readAsUtf8 && IsValidUtf8(strDecoded.str()))
        strOut = std::move(strDecoded);
    else
        strOut = TextToUtf8(r.nCodePage, std::move(strDecoded));
}

int MatchAndDecode(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                   const CString& strValue, CString& strOut, QPWork work, bool bAnyCase) {
    ScanResult r = ScanParams(arrParams, strKey1, strKey2, true, bAnyCase);
    if (!r.bKey1 || !r.bKey2) return 0;
    DecodeInto(r, strValue, work, strOut);
    return 1;
}

}  // namespace

int MatchParamsAndDecode(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                         const CString& strValue, CString& strOut) {
    return MatchAndDecode(arrParams, strKey1, strKey2, strValue, strOut, QPWorkForCurrentModel(), false);
}

int MatchParamsAndDecode12(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                           const CString& strValue, CString& strOut) {
    // The parameter texts are read in upper case; a profile may give its
    // keys in any case.
    return MatchAndDecode(arrParams, strKey1, strKey2, strValue, strOut, QPWorkForDecodeMode(), true);
}

int DecodeCalendarValue(const CStringArray& arrParams, const CString& strValue, CString& strOut) {
    DecodeInto(ScanParams(arrParams, CString(), CString(), false), strValue, QPWorkForCurrentModel(), strOut);
    return 1;
}

int DecodeCalendarValue12(const CStringArray& arrParams, const CString& strValue, CString& strOut) {
    DecodeInto(ScanParams(arrParams, CString(), CString(), false), strValue, QPWorkForDecodeMode(), strOut);
    return 1;
}

VALUE_CODING ScanValueCoding(const CParsedProperty& prop) {
    ScanResult r;
    for (int i = 1; i < prop.GetSize(); ++i) ReadCodingText(prop.GetEntry(i)->m_strValue, r);
    return VALUE_CODING{r.nEncoding, r.nCodePage};
}

bool DecodeBeforeSplit(CParsedProperty& prop, const char* pBytes, std::size_t nLength, bool bModelDriven,
                       CString& strOut) {
    ScanResult r;
    for (int i = 1; i < prop.GetSize(); ++i) ReadCodingText(prop.GetEntry(i)->m_strValue, r);
    switch (r.nCodePage) {
    case 932:    // Shift_JIS
    case 936:    // GBK, GB2312
    case 950:    // Big5
    case 54936:  // GB18030
        break;
    default:
        return false;
    }
    const QPWork work = bModelDriven ? QPWorkForCurrentModel() : QPWorkForDecodeMode();
    DecodeInto(r, CString(pBytes, int(nLength)), work, strOut);
    // Every text of the kinds the scan read now says what the value is.
    for (int i = 1; i < prop.GetSize(); ++i) {
        PARAM_ENTRY& entry = *prop.GetEntry(i);
        ScanResult one;
        if (!ReadCodingText(entry.m_strValue, one)) continue;
        if (one.nCodePage != 0)
            entry.m_strValue = "UTF-8";
        else if (one.nEncoding == kEncodingQP && work != QPWork::Keep)
            entry.m_strValue = "8BIT";
    }
    return true;
}

bool IsCodingText(std::string_view text) {
    ScanResult r;
    return ReadCodingText(text, r);
}

void DecodeCodedValue(const VALUE_CODING& coding, const CString& strValue, CString& strOut) {
    ScanResult r;
    r.nEncoding = coding.nEncoding;
    r.nCodePage = coding.nCodePage;
    DecodeInto(r, strValue, QPWorkForCurrentModel(), strOut);
}

CString Latin1ToUtf8(CString strText) {
    const int nBytes = strText.GetLength();
    if (nBytes == 0) return strText;
    std::vector<WCHAR> wide(static_cast<std::size_t>(nBytes));
    int nChars = MultiByteToWideChar(CP_WINDOWS_1252, 0, strText.GetString(), nBytes, wide.data(), nBytes);
    if (nChars <= 0) return strText;
    // Code page 1252 yields no surrogates, so each character is one code
    // point of at most three UTF-8 bytes.
    CString strOut;
    std::string& out = strOut.str();
    out.reserve(size_t(nChars) * 2);
    for (int i = 0; i < nChars; ++i) AppendUtf8(wide[size_t(i)], out);
    return strOut;
}
