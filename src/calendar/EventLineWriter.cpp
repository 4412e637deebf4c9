#include "calendar/EventLineWriter_p.h"

#include <climits>

#include "capability/ClampAndEscape.h"
#include "datetime/DateTimeForms.h"

namespace {

// A line break inside a value that goes out unencoded would end the line
// early; the line builder sends such a value quoted-printable (its breaks
// as "=0D=0A"), so the lines are handed over with the declared encoding.

// The fixed arguments of every line, built once rather than per line.
const CString kNone;
const CString kChr("chr");

}  // namespace

bool CEventLineWriter::IsDeclared(const CString& name) const {
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    return m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset) != 0;
}

void CEventLineWriter::WriteDeclared(const CString& name, const CString& value) {
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    if (m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset) == 0) return;
    Line(name, value.str(), encoding, charset);
}

void CEventLineWriter::WriteUndeclaredDefault(const CString& name, const CString& value) {
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset);
    Line(name, value.str(), encoding, charset);
}

void CEventLineWriter::WriteFixed(const CString& name, const CString& value) {
    Line(name, value.str(), CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8);
}

void CEventLineWriter::WritePlain(const CString& name, const CString& value, UINT /*size*/,
                                  CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset) {
    Line(name, value.str(), encoding, charset);
}

CEventLineWriter::CEventLineWriter(const CContentsCap& cap) : m_cap(cap), m_escape(EventEscapeSet(GetCurrentModel())) {
    m_text.str().reserve(kTypicalObject);
}

void CEventLineWriter::WriteClampedText(const CString& name, const CString& text, int limit) {
    m_cap.AppendClampedTextLine(m_text, name.str(), {}, {}, text, limit, m_escape);
}

// A date's text is digits, "T", "Z" and signs, never a line break that the
// line builder would send quoted-printable: its line is the builder's plain
// form, "name:value" CR LF, with no string for the value between.
void CEventLineWriter::WriteDate(const CString& name, const DateTimeValue& value) {
    std::string& out = m_text.str();
    out += name.str();
    out += ':';
    AppendDateTimeForModel(out, value);
    out += "\r\n";
}

// The values are never views of the object's own text, so the lines are
// appended straight into it.
void CEventLineWriter::Line(const CString& name, std::string_view value, CONTENTS_ENCODING_TYPE encoding,
                            CONTENTS_CHARSET_TYPE charset) {
    m_cap.AppendPropertyLine(m_text, value, name.str(), {}, {}, {}, kChr.str(), encoding, charset);
}

int CEventLineWriter::FieldSize(const CString& name, int defaultSize) const {
    const UINT size = m_cap.GetFieldSize(name, "", "", UINT(defaultSize));
    return size > UINT(INT_MAX) ? INT_MAX : int(size);
}
