// The calendar parse entries: the text is tokenized into the parser object's
// property list, then the reader of the phone's family fills the working
// item. The choice of reader sits here, beside the readers, so that vobject/
// calls nothing of calendar/.
#include "models/ConfigA.h"
#include "platform/DeviceProfile.h"
#include "vobject/DecodeMode.h"
#include "vobject/TakeRecord.h"
#include "vobject/VCalParser.h"

int CVCalParser::ParseToCalendar(const CString& strText, CVCalItem* pItem) {
    if (!pItem) return 1;
    SetDecodeMode('0');
    if (Parse(strText) != 0) return 1;
    // The HSP phones' own calendar forms are read first; the ordinary reader
    // then fills the rest of the same item and its result counts.
    const CConfigA* pModel = GetCurrentModel();
    if (pModel && pModel->m_nPhoneModel == PHONE_MODEL_HSP) {
        // What the twin takes, the ordinary reader takes again or undoes.
        CTakeRecord* const pTake = m_pTake;
        m_pTake = nullptr;
        PostParseProcess_HSP(pItem);
        m_pTake = pTake;
    }
    const int result = PostParseProcess(pItem);
    if (m_pTake) m_pTake->Finish(m_listProperty);
    return result;
}

int CVCalParser::ParseToCalendar12(const CString& strText, CVCalItem* pItem) {
    if (!pItem || !m_pProfile) return 1;
    SetDecodeMode(m_pProfile->m_cDecodeMode);
    if (Parse(strText) != 0) return 1;
    const int result = PostParseProcess12(pItem);
    if (m_pTake) m_pTake->Finish(m_listProperty);
    return result;
}
