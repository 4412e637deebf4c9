#include "contact/writer/ContactLineWriter_p.h"

#include <climits>
#include <string>

#include "capability/QuotedPrintable.h"
#include "capability/Utf8Clamp.h"

CContactLineWriter::CContactLineWriter(const CContentsCap& cap, const CConfigA& model)
    : m_cap(cap),
      m_nFamily(model.m_nPhoneModel),
      m_strModelName(model.m_strModelName),
      m_nOrderedEmail(model.m_nOrderedEmail) {
    const bool platformBased = IsPlatformBased(model);
    switch (m_nFamily) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
        m_layout = platformBased ? LayoutGeneral : LayoutBasic;
        m_escape = platformBased ? EscapeNothing : EscapeSemicolon;
        break;
    case PHONE_FAMILY_4:
        m_layout = LayoutFamily4;
        m_escape = In(ModelGroup::ExtendedCardModels) ? EscapeNothing : EscapeSeparators;
        break;
    case PHONE_FAMILY_2:
    case PHONE_FAMILY_3:
    case PHONE_FAMILY_5:
    case PHONE_MODEL_HSP:
        m_layout = LayoutGeneral;
        m_escape = EscapeNothing;
        break;
    default:
        m_layout = LayoutGeneral;
        m_escape = DropEverything;
        break;
    }
}

CString CContactLineWriter::ClampAndEscape(const CString& value, UINT limit) const {
    if (m_escape == DropEverything || value.IsEmpty()) return CString();
    // A declared size beyond int keeps the whole value.
    const CString clamped = Utf8Clamp(value, limit > UINT(INT_MAX) ? INT_MAX : int(limit));
    if (m_escape == EscapeNothing) return clamped;
    const std::string& in = clamped.str();
    const auto marks = [this](char ch) {
        return m_escape == EscapeSemicolon ? ch == ';' : (ch == ':' || ch == ';' || ch == ',' || ch == '\\');
    };
    bool any = false;
    for (const char ch : in) any = any || marks(ch);
    if (!any) return clamped;
    CString out;
    std::string& text = out.str();
    text.reserve(in.size() + 8);
    for (const char ch : in) {
        if (marks(ch)) text += '\\';
        text += ch;
    }
    return out;
}

CString CContactLineWriter::QP(const CString& value, UINT limit) const {
    return EncodeQP(ClampAndEscape(value, limit));
}

bool CContactLineWriter::Check(const char* name, const char* param1, const char* param2, const char* value) {
    return m_cap.FindProperty(name, value, param1, param2, m_strKind, m_nSize, m_nEncoding, m_nCharset) == 1;
}

UINT CContactLineWriter::Size(const char* name, const char* param1, const char* param2, UINT defaultSize) const {
    return m_cap.GetFieldSize(name, param1, param2, defaultSize);
}

void CContactLineWriter::Line(const CString& value, const char* name, const char* param1, const char* param2,
                              const CString& kind, CONTENTS_ENCODING_TYPE encoding,
                              CONTENTS_CHARSET_TYPE charset) {
    m_cap.MakePropertyLine(m_strText, value, name, CString(), param1, param2, kind, 0, encoding, charset);
}

void CContactLineWriter::DeclaredLine(const CString& value, const char* name, const char* param1,
                                      const char* param2) {
    Line(value, name, param1, param2, m_strKind, m_nEncoding, m_nCharset);
}

void CContactLineWriter::TelLine(const CString& value, const char* param1, const char* param2, bool declared) {
    Line(value, "TEL", param1, param2, "tel", declared ? m_nEncoding : CONTENTS_ENCODING_NONE,
         declared ? m_nCharset : CONTENTS_CHARSET_NONE);
}

void CContactLineWriter::TextLine(const CString& value, const char* name, const char* param1, const char* param2,
                                  const CString& kind) {
    Line(value, name, param1, param2, kind, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8);
}

CString CContactLineWriter::AddressValue(const CString (&parts)[7], const UINT (&limits)[7]) const {
    CString value;
    for (int i = 0; i < 7; ++i) {
        if (i) value += ';';
        value += QP(parts[i], limits[i]);
    }
    return value;
}
