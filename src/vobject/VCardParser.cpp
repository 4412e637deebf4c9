#include "vobject/VCardParser.h"

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "platform/DeviceProfile.h"
#include "vobject/DecodeMode.h"
#include "vobject/ParserHandlers_p.h"

CVCardParser::CVCardParser() = default;

CVCardParser::~CVCardParser() { delete m_pCap; }

void CVCardParser::SetCapability(CContentsCap* pCap) {
    if (pCap == m_pCap) return;
    delete m_pCap;
    m_pCap = pCap;
}

int CVCardParser::Parse(CString strText) { return vobject_detail::Parse(*this, strText); }

void CVCardParser::OnPropertyBegin(const char* pszName, const VOBJ_PARAM* pParams) {
    vobject_detail::OnPropertyBegin(*this, pszName, pParams);
}

void CVCardParser::OnPropertyValue(const char* pBytes, int nLength) {
    vobject_detail::OnPropertyValue(*this, pBytes, nLength, "VCARD");
}

int CVCardParser::ParseToContact(CString strText, CContactItem* pItem) {
    if (!pItem) return 1;
    SetDecodeMode('0');
    if (Parse(strText) != 0) return 1;
    const CConfigA* pModel = GetCurrentModel();
    if (pModel && pModel->m_nPhoneModel == PHONE_MODEL_HSP) return PostParseProcess_HSP(pItem);
    return PostParseProcess(pItem);
}

int CVCardParser::ParseToContact12(CString strText, CContactItem* pItem) {
    if (!pItem || !m_pProfile) return 1;
    SetDecodeMode(m_pProfile->m_cDecodeMode);
    if (Parse(strText) != 0) return 1;
    return PostParseProcess12(pItem);
}
