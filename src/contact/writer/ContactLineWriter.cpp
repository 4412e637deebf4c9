/*
 * Turns prepared contact values into property lines collected in m_strText. Values are clamped and
 * escaped here with the model's escape set, and the capability then formats and appends each line.
 * Check leaves its findings in member variables that DeclaredLine, and TelLine when asked, read
 * afterwards, so a second Check in between changes what those lines carry.
 */
#include "contact/writer/ContactLineWriter_p.h"

#include <climits>
#include <string>

#include "capability/QuotedPrintable.h"

// LayoutHSP is never chosen here; WriteCard sets it afterwards through SetLayout. Only families 0
// and 1 depend on platformBased, and a family without a case of its own gets the general layout.
CContactLineWriter::CContactLineWriter(const CContentsCap& cap, const CConfigA& model)
    : m_cap(cap),
      m_nFamily(model.m_nPhoneModel),
      m_strModelName(model.m_strModelName),
      m_nOrderedEmail(model.m_nOrderedEmail),
      m_escape(ContactEscapeSet(model)) {
    const bool platformBased = IsPlatformBased(model);
    switch (m_nFamily) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
        m_layout = platformBased ? LayoutGeneral : LayoutBasic;
        break;
    case PHONE_FAMILY_4:
        m_layout = LayoutFamily4;
        break;
    default:
        m_layout = LayoutGeneral;
        break;
    }
}

// A declared size beyond int keeps the whole value.
int CContactLineWriter::ClampLimit(UINT limit) { return limit > UINT(INT_MAX) ? INT_MAX : int(limit); }

CString CContactLineWriter::ClampAndEscape(const CString& value, UINT limit) const {
    // The leading :: reaches the free function; without it the name would resolve to this member,
    // which takes no escape set.
    return ::ClampAndEscape(value, ClampLimit(limit), m_escape);
}

CString CContactLineWriter::QP(const CString& value, UINT limit) const {
    CString encoded;
    AppendClampEscapeAndQP(encoded.str(), value, ClampLimit(limit), m_escape);
    return encoded;
}

CString CContactLineWriter::Joined(std::initializer_list<Part> parts, const char* tail, bool encoded) const {
    CString value;
    std::string& out = value.str();
    // A flag, not a test for empty output, because an empty first part must still get its
    // separator: "" and "Ann" with tail ";;;" give ";Ann;;;".
    bool first = true;
    for (const Part& part : parts) {
        if (!first) out += ';';
        first = false;
        if (encoded)
            AppendClampEscapeAndQP(out, *part.value, ClampLimit(part.limit), m_escape);
        else
            AppendClampAndEscape(out, *part.value, ClampLimit(part.limit), m_escape);
    }
    out += tail;
    return value;
}

// Only a result of exactly 1 counts as declared. The value is last here but second in
// FindProperty.
bool CContactLineWriter::Check(const char* name, const char* param1, const char* param2, const char* value) {
    return m_cap.FindProperty(name, value, param1, param2, m_strKind, m_nSize, m_nEncoding, m_nCharset) == 1;
}

UINT CContactLineWriter::Size(const char* name, const char* param1, const char* param2, UINT defaultSize) const {
    return m_cap.GetFieldSize(name, param1, param2, defaultSize);
}

void CContactLineWriter::Line(const CString& value, const char* name, const char* param1, const char* param2,
                              const CString& kind, CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset) {
    m_cap.AppendPropertyLine(m_strText, value.str(), name, {}, param1, param2, kind.str(), encoding, charset);
}

void CContactLineWriter::DeclaredLine(const CString& value, const char* name, const char* param1, const char* param2) {
    Line(value, name, param1, param2, m_strKind, m_nEncoding, m_nCharset);
}

// With declared false, whatever the last Check left is ignored; with true, that Check must be the
// one for this number.
void CContactLineWriter::TelLine(const CString& value, const char* param1, const char* param2, bool declared) {
    Line(value, "TEL", param1, param2, "tel", declared ? m_nEncoding : CONTENTS_ENCODING_NONE,
         declared ? m_nCharset : CONTENTS_CHARSET_NONE);
}

void CContactLineWriter::TextLine(const CString& value, const char* name, const char* param1, const char* param2,
                                  const CString& kind) {
    Line(value, name, param1, param2, kind, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8);
}

void CContactLineWriter::ClampedTextLine(const CString& value, UINT limit, const char* name, const char* param1,
                                         const char* param2, const CString& kind) {
    // A "tel" kind filters the cut value as a number first: the line builder does that.
    if (kind == "tel")
        TextLine(ClampAndEscape(value, limit), name, param1, param2, kind);
    else
        m_cap.AppendClampedTextLine(m_strText, name, param1, param2, value, ClampLimit(limit), m_escape);
}

// Empty parts keep their place, so seven empty ones still give ";;;;;;" and the result cannot show
// whether an address exists. The separators are added after encoding and stay plain.
CString CContactLineWriter::AddressValue(const CString (&parts)[7], const UINT (&limits)[7]) const {
    CString value;
    for (int i = 0; i < 7; ++i) {
        if (i) value += ';';
        AppendClampEscapeAndQP(value.str(), parts[i], ClampLimit(limits[i]), m_escape);
    }
    return value;
}
