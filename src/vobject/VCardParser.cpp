#include "vobject/VCardParser.h"

#include "capability/ContentsCap.h"
#include "models/ConfigA.h"
#include "platform/DeviceProfile.h"
#include "vobject/DecodeMode.h"
#include "vobject/TakeRecord.h"

CVCardParser::CVCardParser() : CVObjectParser("VCARD") {}

CVCardParser::~CVCardParser() = default;

int CVCardParser::ParseToContact(const CString& strText, CContactItem* pItem) {
    if (!pItem) return 1;
    SetDecodeMode('0');
    if (Parse(strText) != 0) return 1;
    const CConfigA* pModel = GetCurrentModel();
    const int result =
        (pModel && pModel->m_nPhoneModel == PHONE_MODEL_HSP) ? PostParseProcess_HSP(pItem) : PostParseProcess(pItem);
    if (m_pTake) m_pTake->Finish(m_listProperty);
    return result;
}

int CVCardParser::ParseToContact12(const CString& strText, CContactItem* pItem) {
    if (!pItem || !m_pProfile) return 1;
    SetDecodeMode(m_pProfile->m_cDecodeMode);
    if (Parse(strText) != 0) return 1;
    const int result = PostParseProcess12(pItem);
    if (m_pTake) m_pTake->Finish(m_listProperty);
    return result;
}
