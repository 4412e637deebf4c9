// The line mechanics the event and task writers share: ask the phone's
// capability about a property, build its line, and cut declared sizes to the
// character limits EscapeForModel takes. One writer object builds one
// vCalendar object into its own text; the caller appends it on success.
#pragma once

#include <string>
#include <string_view>

#include "capability/ClampAndEscape.h"
#include "capability/ContentsCap.h"
#include "platform/DateTimeValue.h"
#include "platform/CString.h"

class CEventLineWriter {
public:
    // Room for a typical object up front, a long description included: the
    // text would otherwise be reallocated on its way to a few hundred bytes,
    // and a third of the objects pass 512.
    explicit CEventLineWriter(const CContentsCap& cap);

    // Whether the phone declares the property (no value, no parameters).
    bool IsDeclared(const CString& name) const;

    // Writes the line with the declaration's encoding and charset when the
    // phone declares the property; otherwise writes nothing.
    void WriteDeclared(const CString& name, const CString& value);
    // Writes the line whether or not the phone declares it, with the encoding
    // and charset that the capability lookup left.
    void WriteUndeclaredDefault(const CString& name, const CString& value);
    // Writes "name;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:value" without
    // asking the capability.
    void WriteFixed(const CString& name, const CString& value);
    // Writes the line with value kind "chr" and the given encoding and charset
    // without asking the capability.
    void WritePlain(const CString& name, const CString& value, UINT size, CONTENTS_ENCODING_TYPE encoding,
                    CONTENTS_CHARSET_TYPE charset);
    // Writes the text as EscapeForModel cuts and escapes it, quoted-printable
    // in UTF-8 as WritePlain would, in one pass into the object's text.
    void WriteClampedText(const CString& name, const CString& text, int limit);
    // Writes "name:" and the value as FormatDateTimeForModel gives it, as
    // WritePlain would with no encoding and no charset, straight into the text.
    void WriteDate(const CString& name, const DateTimeValue& value);
    // Appends literal text ("BEGIN:VEVENT\r\n").
    void Append(const char* text) { m_text += text; }

    // The declared size of the property, or the default, as a character
    // limit (sizes beyond the int range count as the largest int).
    int FieldSize(const CString& name, int defaultSize) const;

    CString& Text() { return m_text; }
    // Appends the object to `out`; into an empty `out` it moves.
    void AppendTo(CString& out) {
        if (out.IsEmpty())
            out.str().swap(m_text.str());
        else
            out += m_text;
    }

private:
    void Line(const CString& name, std::string_view value, CONTENTS_ENCODING_TYPE encoding,
              CONTENTS_CHARSET_TYPE charset);

    static constexpr size_t kTypicalObject = 1024;
    const CContentsCap& m_cap;
    CString m_text;
    EscapeSet m_escape;  // the marks of the current model's texts
};
