// The working state of one contact-to-vCard conversion, shared by the steps
// of ContactToVCard and ContactToVCard_HSP (frame and names here, telephone
// lines, e-mail / web / messenger / address lines in files of their own).
//
// It holds the text under construction, the current model's family, name and
// ordered e-mail setting read once at the start, and the four result
// variables of the most recent FindProperty call: some lines are written with
// the encoding and charset that an earlier (even a refused) check left there.
// It borrows the capability; the parser object owns it.
#pragma once

#include <initializer_list>

#include "capability/ClampAndEscape.h"
#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "platform/CString.h"

class CContactItem;

class CContactLineWriter {
public:
    enum Layout { LayoutFamily4, LayoutBasic, LayoutGeneral, LayoutHSP };

    CContactLineWriter(const CContentsCap& cap, const CConfigA& model);

    Layout GetLayout() const { return m_layout; }
    void SetLayout(Layout layout) { m_layout = layout; }
    PHONE_MODEL_ GetFamily() const { return m_nFamily; }
    bool In(ModelGroup group) const { return IsInModelGroup(group, m_strModelName); }
    bool IsOrderedEmail() const { return m_nOrderedEmail == 1; }

    // The first `limit` UTF-16 code units of the value (a character that
    // does not fit whole is dropped whole), with the backslashes the model's
    // family puts before separator characters. Empty on an unknown family.
    CString ClampAndEscape(const CString& value, UINT limit) const;
    // ClampAndEscape (QP when `encoded`) of each part, joined by ";", then
    // `tail`: the components of a structured value.
    struct Part {
        const CString* value;
        UINT limit;
    };
    CString Joined(std::initializer_list<Part> parts, const char* tail, bool encoded = false) const;
    // ClampAndEscape followed by the model's quoted-printable encoding, for
    // values whose line is written with encoding 3 (parameter only).
    CString QP(const CString& value, UINT limit) const;

    // FindProperty with the result variables kept; true when declared.
    bool Check(const char* name, const char* param1 = "", const char* param2 = "", const char* value = "");
    UINT Size(const char* name, const char* param1, const char* param2, UINT defaultSize) const;

    // Appends one line through the capability's line builder.
    void Line(const CString& value, const char* name, const char* param1, const char* param2, const CString& kind,
              CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset);
    // A line with the kind, encoding and charset of the last check.
    void DeclaredLine(const CString& value, const char* name, const char* param1 = "", const char* param2 = "");
    // A line of kind "tel": the builder filters the number.
    void TelLine(const CString& value, const char* param1, const char* param2, bool declared);
    // A QP-prepared text line: kind as given, encoding 1, charset 1.
    void TextLine(const CString& value, const char* name, const char* param1, const char* param2, const CString& kind);
    // TextLine of ClampAndEscape(value, limit), in one pass into the text.
    void ClampedTextLine(const CString& value, UINT limit, const char* name, const char* param1, const char* param2,
                         const CString& kind);

    // Steps of the layouts (defined in TelephoneLines.cpp and
    // InternetAddressLines.cpp).
    void WriteTelephones(const CContactItem& item);  // family-4 and basic layouts
    void WriteGeneralHomeFax(const CContactItem& item);
    void WriteGeneralTelephones(const CContactItem& item);
    void WriteEmails(const CContactItem& item);
    void WriteUrls(const CContactItem& item);
    void WriteMessenger(const CContactItem& item);
    void WriteAddresses(const CContactItem& item);

    // Seven ADR components, each QP-prepared with its limit, joined by ";".
    CString AddressValue(const CString (&parts)[7], const UINT (&limits)[7]) const;

    const CString& Text() const { return m_strText; }
    CString& Text() { return m_strText; }

    // Result variables of the last FindProperty call.
    CString m_strKind;
    UINT m_nSize = 0;
    CONTENTS_ENCODING_TYPE m_nEncoding = CONTENTS_ENCODING_NONE;
    CONTENTS_CHARSET_TYPE m_nCharset = CONTENTS_CHARSET_NONE;

private:
    static int ClampLimit(UINT limit);

    const CContentsCap& m_cap;
    PHONE_MODEL_ m_nFamily;
    CString m_strModelName;
    std::int32_t m_nOrderedEmail;
    Layout m_layout = LayoutGeneral;
    // Which bytes ClampAndEscape marks with a backslash (kContactEscapeRows).
    EscapeSet m_escape;
    CString m_strText;
};
