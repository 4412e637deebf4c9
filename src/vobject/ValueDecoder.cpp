#include "vobject/ValueDecoder.h"

#include <string>
#include <string_view>
#include <vector>

#include "capability/QuotedPrintable.h"
#include "models/ConfigA.h"
#include "platform/CodePage.h"
#include "vobject/DecodeMode.h"

namespace {

enum { kEncodingNone = 0, kEncodingQP = 1, kEncodingBase64 = 2 };
enum { kCharsetNone = 0, kCharsetUtf8 = 1, kCharsetLatin1 = 2 };

struct ScanResult {
    bool bKey1 = false;
    bool bKey2 = false;
    int nEncoding = kEncodingNone;
    int nCharset = kCharsetNone;
};

// Element 0 (the property name) is never looked at; the first test that
// holds decides, and a later element overrides an earlier one.
ScanResult ScanParams(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                      bool bKeys) {
    ScanResult r;
    r.bKey1 = strKey1.IsEmpty();
    r.bKey2 = strKey2.IsEmpty();
    // The texts are compared as views: a length that differs answers at once.
    using namespace std::string_view_literals;
    for (int i = 1; i < arrParams.GetSize(); ++i) {
        const std::string_view s = arrParams.ElementAt(i).str();
        if (bKeys && s == strKey1.str()) r.bKey1 = true;
        else if (bKeys && s == strKey2.str()) r.bKey2 = true;
        else if (s == "ENCODING=QUOTED-PRINTABLE"sv || s == "QUOTED-PRINTABLE"sv) r.nEncoding = kEncodingQP;
        else if (s == "ENCODING=BASE64"sv || s == "BASE64"sv) r.nEncoding = kEncodingBase64;
        else if (s == "CHARSET=UTF-8"sv || s == "UTF-8"sv) r.nCharset = kCharsetUtf8;
        else if (s == "CHARSET=ISO-8859-1"sv || s == "ISO-8859-1"sv) r.nCharset = kCharsetLatin1;
    }
    return r;
}

// The tokenizer decoded the value already; only its line breaks are made
// CR LF: every CR is removed, then every LF becomes CR LF.
CString NormaliseLineBreaks(CString strText) {
    bool breaks = false;
    for (const char c : strText.str()) breaks = breaks || c == '\r' || c == '\n';
    if (!breaks) return strText;
    strText.Remove('\r');
    strText.Replace("\n", "\r\n");
    return strText;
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

CString Decode(const ScanResult& r, const CString& strValue, QPWork work) {
    const bool qp = r.nEncoding == kEncodingQP && work != QPWork::Keep;
    const bool latin1 = r.nCharset == kCharsetLatin1;
    // Most values need neither step: one copy into the result.
    if (!qp && !latin1) return strValue;
    CString strOut = strValue;
    if (qp) {
        if (work == QPWork::Normalise) strOut = NormaliseLineBreaks(strOut);
        else strOut = DecodeQP(strOut);
    }
    if (latin1) strOut = Latin1ToUtf8(strOut);
    return strOut;
}

int MatchAndDecode(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                   const CString& strValue, CString& strOut, QPWork work) {
    ScanResult r = ScanParams(arrParams, strKey1, strKey2, true);
    if (!r.bKey1 || !r.bKey2) return 0;
    strOut = Decode(r, strValue, work);
    return 1;
}

}  // namespace

int MatchParamsAndDecode(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                         const CString& strValue, CString& strOut) {
    return MatchAndDecode(arrParams, strKey1, strKey2, strValue, strOut, QPWorkForCurrentModel());
}

int MatchParamsAndDecode12(const CStringArray& arrParams, const CString& strKey1, const CString& strKey2,
                           const CString& strValue, CString& strOut) {
    return MatchAndDecode(arrParams, strKey1, strKey2, strValue, strOut, QPWorkForDecodeMode());
}

int DecodeCalendarValue(const CStringArray& arrParams, const CString& strValue, CString& strOut) {
    strOut = Decode(ScanParams(arrParams, CString(), CString(), false), strValue, QPWorkForCurrentModel());
    return 1;
}

int DecodeCalendarValue12(const CStringArray& arrParams, const CString& strValue, CString& strOut) {
    strOut = Decode(ScanParams(arrParams, CString(), CString(), false), strValue, QPWorkForDecodeMode());
    return 1;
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
    for (int i = 0; i < nChars; ++i) {
        unsigned cp = wide[size_t(i)];
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return strOut;
}
