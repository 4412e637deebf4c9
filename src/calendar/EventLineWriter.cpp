#include "calendar/EventLineWriter_p.h"

#include <climits>

namespace {

// A line break inside a value that goes out unencoded would end the line
// early: the rest of the text would be read as further property lines (an
// "END:VEVENT" in a description would end the item). Such a value travels
// quoted-printable instead, where its breaks are "=0D=0A".
CONTENTS_ENCODING_TYPE SafeEncoding(const CString& value, CONTENTS_ENCODING_TYPE encoding)
{
    if (encoding != CONTENTS_ENCODING_NONE && encoding != CONTENTS_ENCODING_BASE64) return encoding;
    if (value.Find('\r') < 0 && value.Find('\n') < 0) return encoding;
    return CONTENTS_ENCODING_QP;
}

// The fixed arguments of every line, built once rather than per line.
const CString kNone;
const CString kChr("chr");

}  // namespace

bool CEventLineWriter::IsDeclared(const CString& name) const
{
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    return m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset) != 0;
}

void CEventLineWriter::WriteDeclared(const CString& name, const CString& value)
{
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    if (m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset) == 0) return;
    m_cap.MakePropertyLine(m_text, value, name, kNone, kNone, kNone, kChr, size, SafeEncoding(value, encoding), charset);
}

void CEventLineWriter::WriteUndeclaredDefault(const CString& name, const CString& value)
{
    CString dataType;
    UINT size = 0;
    CONTENTS_ENCODING_TYPE encoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE charset = CONTENTS_CHARSET_NONE;
    m_cap.FindProperty(name, kNone, kNone, kNone, dataType, size, encoding, charset);
    m_cap.MakePropertyLine(m_text, value, name, kNone, kNone, kNone, kChr, size, SafeEncoding(value, encoding), charset);
}

void CEventLineWriter::WriteFixed(const CString& name, const CString& value)
{
    m_cap.MakePropertyLine(m_text, value, name, kNone, kNone, kNone, kChr, 15, CONTENTS_ENCODING_QP, CONTENTS_CHARSET_UTF8);
}

void CEventLineWriter::WritePlain(const CString& name, const CString& value, UINT size,
                                  CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset)
{
    m_cap.MakePropertyLine(m_text, value, name, kNone, kNone, kNone, kChr, size, SafeEncoding(value, encoding), charset);
}

int CEventLineWriter::FieldSize(const CString& name, int defaultSize) const
{
    const UINT size = m_cap.GetFieldSize(name, "", "", UINT(defaultSize));
    return size > UINT(INT_MAX) ? INT_MAX : int(size);
}
