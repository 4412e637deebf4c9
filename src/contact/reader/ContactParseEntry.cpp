// The contact parse entries: the text is tokenized into the parser object's
// property list, then the reader of the phone's family fills the record. The
// choice of reader sits here, beside the readers, so that vobject/ calls
// nothing of contact/.
#include "models/ConfigA.h"
#include "platform/DeviceProfile.h"
#include "vobject/DecodeMode.h"
#include "vobject/TakeRecord.h"
#include "vobject/VCardParser.h"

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
