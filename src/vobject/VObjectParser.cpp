#include "vobject/VObjectParser.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include <string>
#include <string_view>
#include <utility>

#include "capability/ContentsCap.h"
#include "platform/CodePage.h"
#include "vobject/DecodeMode.h"
#include "vobject/SplitValue.h"
#include "vobject/Tokenizer.h"

namespace {


// Entry 0 names the property; a parameter without a value is bare. The
// tokenizer hands over names and parameters in upper case.
// "TYPE=WORK,VOICE" counts as TYPE=WORK and TYPE=VOICE.
void SetNameAndParams(CParsedProperty& prop, const char* pszName, const VOBJ_PARAM* pParams) {
    prop.ClearProperty();
    int count = 1;
    for (const VOBJ_PARAM* p = pParams; p && p->pszName; ++p) ++count;
    prop.Reserve(count);
    prop.Add(new PARAM_ENTRY{CString(), CString(pszName), 1});
    for (const VOBJ_PARAM* p = pParams; p && p->pszName; ++p) {
        if (!p->pszValue) {
            prop.Add(new PARAM_ENTRY{CString(), CString(p->pszName), 1});
            continue;
        }
        CString name(p->pszName);
        const char* pszValue = p->pszValue;
        const std::string_view nameView = name.str();
        const char* pszComma = nameView == std::string_view("TYPE") ? std::strchr(pszValue, ',') : nullptr;
        while (pszComma) {
            if (pszComma > pszValue)
                prop.Add(new PARAM_ENTRY{name, CString(pszValue, int(pszComma - pszValue)), 0});
            pszValue = pszComma + 1;
            pszComma = std::strchr(pszValue, ',');
        }
        CString value(pszValue);
        // The decoders know a charset by its parameter text alone; a name
        // only the C library knows is looked up here, once.
        if (nameView == std::string_view("CHARSET")) CodePageFromCharsetName(value.str());
        prop.Add(new PARAM_ENTRY{std::move(name), std::move(value), 0});
    }
}

// Appends the current property, with the components of the value, to the
// list and leaves the current property empty. The stored property takes over
// the current one's entries and gets the components directly, so a large
// value is not copied once more.
void StoreCurrentProperty(CParsedProperty& cur, CParsedPropertyList& list, CString& strValue,
                                 bool bByModel) {
    auto* pStored = new CParsedProperty;
    pStored->Swap(cur);  // the entries belong to the stored property now
    cur.ClearProperty();
    // A value with neither ';' nor a backslash is its own single component
    // under either splitter; it is moved there instead of being rebuilt.
    const std::string& s = strValue.str();
    if (s.find(';') == std::string::npos && s.find('\\') == std::string::npos)
        pStored->m_arrValues.Add(std::move(strValue));
    else if (bByModel) SplitValueByModel(strValue, pStored->m_arrValues);
    else SplitValue(strValue, pStored->m_arrValues);
    list.AddTail(pStored);
}

}  // namespace

CVObjectParser::~CVObjectParser() { delete m_pCap; }

void CVObjectParser::SetCapability(CContentsCap* pCap) {
    if (pCap == m_pCap) return;
    delete m_pCap;
    m_pCap = pCap;
}

void CVObjectParser::OnPropertyBegin(const char* pszName, const VOBJ_PARAM* pParams) {
    m_bBegin = 0;
    m_bEnd = 0;
    // Most names start with neither letter; the comparison is skipped then.
    const int first = std::tolower(static_cast<unsigned char>(*pszName));
    if (first == 'b' && strcasecmp(pszName, "BEGIN") == 0) {
        m_bBegin = 1;
        return;
    }
    if (first == 'e' && strcasecmp(pszName, "END") == 0) {
        m_bEnd = 1;
        return;
    }
    if (m_bItemEnded) return;
    SetNameAndParams(m_curProperty, pszName, pParams);
    m_nValueStored = 0;
}

void CVObjectParser::StoreValue(CString& strValue) {
    StoreCurrentProperty(m_curProperty, m_listProperty, strValue, GetDecodeMode() == '0');
}

void CVObjectParser::OnPropertyValue(const char* pBytes, int nLength) {
    // A decoded zero byte ends the value.
    CString strValue;
    if (pBytes && nLength > 0) strValue = CString(pBytes, int(strnlen(pBytes, std::size_t(nLength))));
    if (m_bBegin) {
        // BEGIN:VEVENT and BEGIN:VTODO inside a vCalendar leave no trace.
        if (!strValue.IsEmpty() && strValue.CompareNoCase(m_pszFrame) == 0) {
            m_listProperty.ClearPropertyList();
            m_bItemEnded = 0;
        }
        return;
    }
    if (m_bEnd) {
        if (!strValue.IsEmpty() && strValue.CompareNoCase(m_pszFrame) == 0) m_bItemEnded = 1;
        return;
    }
    if (m_bItemEnded) return;
    if (!strValue.IsEmpty()) {
        StoreValue(strValue);
        m_nValueStored = 1;
    } else if (m_nValueStored == 0) {
        StoreValue(strValue);
        m_nValueStored = 2;
    }
}

int CVObjectParser::Parse(CString strText) {
    m_listProperty.ClearPropertyList();
    m_curProperty.ClearProperty();
    m_bBegin = 0;
    m_bEnd = 0;
    m_bItemEnded = 0;
    m_nValueStored = 0;

    VOBJ_TOKENIZER* pCtx = VObjTokenizerNew(GetDecodeMode());
    if (!pCtx) return 1;
    VObjSetUserData(pCtx, this);
    VObjSetPropertyHandler(pCtx, [](void* p, const char* pszName, const VOBJ_PARAM* pParams) {
        static_cast<CVObjectParser*>(p)->OnPropertyBegin(pszName, pParams);
    });
    VObjSetValueHandler(pCtx, [](void* p, const char* pBytes, int nLength) {
        static_cast<CVObjectParser*>(p)->OnPropertyValue(pBytes, nLength);
    });
    int ok = 1;
    if (!strText.IsEmpty()) ok = VObjParse(pCtx, strText.GetString(), strText.GetLength(), 0);
    if (ok) ok = VObjParse(pCtx, "", 0, 1);
    VObjTokenizerFree(pCtx);
    return ok ? 0 : 1;
}
