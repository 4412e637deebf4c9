// What the phone declared it stores for one content type: the properties,
// their parameters and sizes. The host (or pimconv's DevInf loader) builds a
// CContentsCap and hands it to a manager, whose parser object owns it from
// then on. The capability owns its properties, and each property its
// parameters.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Collections.h"

using UINT = unsigned int;

enum CONTENTS_ENCODING_TYPE : std::int32_t {
    CONTENTS_ENCODING_NONE = 0,
    CONTENTS_ENCODING_QP = 1,  // encode the value as quoted-printable
    CONTENTS_ENCODING_BASE64 = 2,
    CONTENTS_ENCODING_QP_APPLIED = 3  // already quoted-printable: write the parameter only
};

enum CONTENTS_CHARSET_TYPE : std::int32_t {
    CONTENTS_CHARSET_NONE = 0,
    CONTENTS_CHARSET_UTF8 = 1,
    CONTENTS_CHARSET_LATIN1 = 2
};

// One declared parameter (CELL, TYPE, ENCODING or a whole text such as
// CHARSET=UTF-8); deleted by the owning property.
// Which bytes of a cut value are marked (capability/ClampAndEscape.h).
enum class EscapeSet;

struct CContentsParam {
    CString m_strName;
    CString m_strExtra;
    CString m_strDataType;
    CStringArray m_arrValEnum;
    UINT m_nSize = 0;
    std::int32_t m_bSizeSet = 0;
};

class CContentsProperty {
public:
    CContentsProperty();
    ~CContentsProperty();
    CContentsProperty(const CContentsProperty&) = delete;
    CContentsProperty& operator=(const CContentsProperty&) = delete;

    CString m_strName;
    CString m_strExtra;
    CString m_strDataType;
    CStringArray m_arrValEnum;
    UINT m_nSize = 0;
    std::int32_t m_bSizeSet = 0;
    CPtrList m_listParam{10};  // owned CContentsParam*
};

class CContentsCap {
public:
    CContentsCap();
    ~CContentsCap();
    CContentsCap(const CContentsCap&) = delete;
    CContentsCap& operator=(const CContentsCap&) = delete;

    // 1 when a property of this name is declared (with the value among its
    // enumerated values when a value is given) together with both parameter
    // texts; an empty parameter text needs no match. Data type and size come
    // from the matching property; encoding and charset from the parameters
    // met on the way, even on properties that did not match.
    int FindProperty(const CString& name, const CString& value, const CString& param1, const CString& param2,
                     CString& dataType, UINT& size, CONTENTS_ENCODING_TYPE& encoding,
                     CONTENTS_CHARSET_TYPE& charset) const;

    // The declared size of a field (the last matching declaration wins), or
    // defaultSize when none declares one.
    UINT GetFieldSize(const CString& name, const CString& param1, const CString& param2, UINT defaultSize) const;

    // Property line builders: append
    //   [group.]name[;param1][;param2][;CHARSET=...][;ENCODING=QUOTED-PRINTABLE]:value CR LF
    // to line. valueKind "tel" filters the number first. size is not used:
    // the writers shorten values before the call. Always return 1.
    // MakePropertyLine encodes with EncodeQP (the current model decides the
    // escape set), MakePropertyLine12 with EncodeQPByMode(decodeMode) and the
    // short telephone filter, and leaves an AALARM value unencoded.
    int MakePropertyLine(CString& line, const CString& value, const CString& name, const CString& group,
                         const CString& param1, const CString& param2, const CString& valueKind, UINT size,
                         CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset) const;
    // MakePropertyLine for arguments that are not views of the line itself,
    // without building a CString of each.
    void AppendPropertyLine(CString& line, std::string_view value, std::string_view name, std::string_view group,
                            std::string_view param1, std::string_view param2, std::string_view valueKind,
                            CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset) const;
    // The line of a text cut to `limit`, marked with `set` and sent
    // quoted-printable in UTF-8 ("NAME;P1;P2;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:"),
    // as AppendPropertyLine writes it for a value kind other than "tel", with
    // no string for the value between.
    void AppendClampedTextLine(CString& line, std::string_view name, std::string_view param1, std::string_view param2,
                               const CString& text, int limit, EscapeSet set) const;
    int MakePropertyLine12(char decodeMode, CString& line, const CString& value, const CString& name,
                           const CString& group, const CString& param1, const CString& param2, const CString& valueKind,
                           UINT size, CONTENTS_ENCODING_TYPE encoding, CONTENTS_CHARSET_TYPE charset) const;

    // The characters a phone dials: leading "+", digits, "#", "*", pauses
    // ("P" or ",") as " P"; after a leading "+", a bracketed trunk prefix
    // loses its zeros ("+44 (0) 20" -> "+4420").
    static CString FilterTelNumber(const CString& number);
    // The profile-driven path's filter: the same characters, but brackets are
    // simply dropped and every digit inside them kept.
    static CString FilterTelNumberShort(const CString& number);

    CString m_strContentType;
    CPtrList m_listProperty{10};  // owned CContentsProperty*
};
