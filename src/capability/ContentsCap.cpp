#include "capability/ContentsCap.h"

#include <string>

CContentsProperty::CContentsProperty() = default;

CContentsProperty::~CContentsProperty() {
    while (!m_listParam.IsEmpty()) delete static_cast<CContentsParam*>(m_listParam.RemoveHead());
}

CContentsCap::CContentsCap() = default;

// The list holds untyped pointers, so the cast is what makes each property's destructor run and
// free its parameters in turn.
CContentsCap::~CContentsCap() {
    while (!m_listProperty.IsEmpty()) delete static_cast<CContentsProperty*>(m_listProperty.RemoveHead());
}

namespace {

// Whether text reads "name=value", without building that text.
bool IsJoined(const std::string& text, const std::string& name, const std::string& value) {
    // The length test must come first: it keeps the index of '=' inside text. "TYPE=HOME" has 9
    // characters, 4 + 1 + 4.
    return text.size() == name.size() + 1 + value.size() && text.compare(0, name.size(), name) == 0 &&
           text[name.size()] == '=' && text.compare(name.size() + 1, value.size(), value) == 0;
}

bool HoldsValue(const CStringArray& values, const CString& value) {
    for (int i = 0; i < values.GetSize(); ++i)
        if (values.GetAt(i) == value) return true;
    return false;
}

// A parameter declared with values: each stands for the text "NAME=VALUE",
// which may be a wanted parameter; the values of ENCODING set the encoding.
void MatchEnumerated(const CContentsParam& p, const CString& wanted1, const CString& wanted2, bool& matched1,
                     bool& matched2, CONTENTS_ENCODING_TYPE& encoding) {
    static const std::string kEncoding = "ENCODING", kQP = "QUOTED-PRINTABLE", kBase64 = "BASE64";
    const std::string& paramName = p.m_strName.str();
    for (int i = 0; i < p.m_arrValEnum.GetSize(); ++i) {
        const std::string& enumerated = p.m_arrValEnum.ElementAt(i).str();
        if (IsJoined(wanted1.str(), paramName, enumerated))
            matched1 = true;
        else if (IsJoined(wanted2.str(), paramName, enumerated))
            matched2 = true;
        else if (paramName == kEncoding && enumerated == kQP)
            encoding = CONTENTS_ENCODING_QP;
        else if (paramName == kEncoding && enumerated == kBase64)
            encoding = CONTENTS_ENCODING_BASE64;
    }
}

}  // namespace

int CContentsCap::FindProperty(const CString& name, const CString& value, const CString& param1, const CString& param2,
                               CString& dataType, UINT& size, CONTENTS_ENCODING_TYPE& encoding,
                               CONTENTS_CHARSET_TYPE& charset) const {
    dataType.Empty();
    size = 10240;
    encoding = CONTENTS_ENCODING_NONE;
    charset = CONTENTS_CHARSET_NONE;
    if (m_listProperty.IsEmpty()) return 0;

    // Writers pass parameter texts with stray spaces ("CELL "); the
    // declaration never has them.
    CString wanted1 = param1;
    CString wanted2 = param2;
    wanted1.Trim();
    wanted2.Trim();

    POSITION pos = m_listProperty.GetHeadPosition();
    while (pos) {
        const auto* prop = static_cast<const CContentsProperty*>(m_listProperty.GetNext(pos));
        if (!prop || prop->m_strName != name) continue;

        // The first property of the name decides whether the value is
        // enumerated; a later declaration of the same name is not consulted.
        if (!value.IsEmpty() && !HoldsValue(prop->m_arrValEnum, value)) return 0;

        bool matched1 = wanted1.IsEmpty();
        bool matched2 = wanted2.IsEmpty();
        POSITION ppos = prop->m_listParam.GetHeadPosition();
        while (ppos) {
            const auto* p = static_cast<const CContentsParam*>(prop->m_listParam.GetNext(ppos));
            if (!p) continue;
            if (p->m_arrValEnum.IsEmpty()) {
                if (p->m_strName == wanted1)
                    matched1 = true;
                else if (p->m_strName == wanted2)
                    matched2 = true;
                else if (p->m_strName == "CHARSET=UTF-8")
                    charset = CONTENTS_CHARSET_UTF8;
            } else {
                MatchEnumerated(*p, wanted1, wanted2, matched1, matched2, encoding);
            }
            if (matched1 && matched2) {
                dataType = prop->m_strDataType;
                size = prop->m_nSize;
            }
        }
        if (matched1 && matched2) return 1;
        // Not this one: encoding and charset keep what its parameters set.
    }
    return 0;
}

UINT CContentsCap::GetFieldSize(const CString& name, const CString& param1, const CString& param2,
                                UINT defaultSize) const {
    UINT result = defaultSize;
    POSITION pos = m_listProperty.GetHeadPosition();
    while (pos) {
        const auto* prop = static_cast<const CContentsProperty*>(m_listProperty.GetNext(pos));
        if (!prop || prop->m_strName != name) continue;
        // A declaration without parameters applies whatever texts were asked for. With TEL of size
        // 40 followed by TEL with a CELL parameter of size 30, "CELL" gets 30 and "HOME" gets 40.
        if (prop->m_listParam.IsEmpty()) {
            if (prop->m_bSizeSet) result = prop->m_nSize;
            continue;
        }
        // Parameter texts are compared as given (no trimming) and only by
        // name: a size is declared per parameter, not per value.
        bool matched1 = param1.IsEmpty();
        bool matched2 = param2.IsEmpty();
        POSITION ppos = prop->m_listParam.GetHeadPosition();
        while (ppos) {
            const auto* p = static_cast<const CContentsParam*>(prop->m_listParam.GetNext(ppos));
            if (!p) continue;
            if (p->m_strName == param1)
                matched1 = true;
            else if (p->m_strName == param2)
                matched2 = true;
            // The parameter that completes the match supplies the size: with CELL declared before
            // VOICE and both wanted, VOICE's counts. The break leaves this property only.
            if (matched1 && matched2) {
                if (p->m_bSizeSet) result = p->m_nSize;
                break;
            }
        }
    }
    return result;
}
