// What the phone declared it stores for one content type: the properties,
// their parameters and sizes. The host (or pimconv's DevInf loader) builds a
// CContentsCap and hands it to a manager, whose parser object owns it from
// then on. The capability owns its properties, and each property its
// parameters.
#pragma once

#include <cstdint>

#include "platform/Collections.h"
#include "platform/CString.h"

using UINT = unsigned int;

enum CONTENTS_ENCODING_TYPE : std::int32_t {
    CONTENTS_ENCODING_NONE = 0,
    CONTENTS_ENCODING_QP = 1,         // encode the value as quoted-printable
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

    CString m_strContentType;
    CPtrList m_listProperty{10};  // owned CContentsProperty*
};
