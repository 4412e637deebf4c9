// The exported entry class: converts one item record to the phone's text
// (LoadDataFromOutlook) or one phone text to a new record
// (ParseDataToOutlook), following the current model and the capabilities it
// was given. Results are 1 for done and 0 for not done.
//
// Ownership: a capability handed to SetContentsCapablity belongs to the
// parser object that takes it; the CConfigA passed to SetModelInfo stays the
// host's and must outlive the conversions; a record returned by
// ParseDataToOutlook is the caller's. The capability passes only when
// SetContentsCapablity returns 1 (on 0 it is still the caller's), and a
// record only when ParseDataToOutlook returns 1 (on 0 *ppItem is left as it
// was). manager/HostWrappers.h holds both in owners.
#pragma once

#include "models/ConfigA.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "vobject/VCalParser.h"
#include "vobject/VCardParser.h"

class CContentsCap;
class CTakeRecord;

// Item types of a conversion.
enum SYNC_ITEM_TYPE : int {
    SYNC_ITEM_CONTACT = 1,
    SYNC_ITEM_CALENDAR = 2,
    SYNC_ITEM_TASK = 3,
    SYNC_ITEM_MEMO = 4,
    SYNC_ITEM_CONTACT2 = 5,  // handled exactly as a contact
};

class CSMLParseManager {
public:
    CSMLParseManager();
    virtual ~CSMLParseManager();
    CSMLParseManager(const CSMLParseManager&) = delete;
    CSMLParseManager& operator=(const CSMLParseManager&) = delete;

    int SetModelInfo(CConfigA* pConfig);
    int SetContentsCapablity(CContentsCap* pCap);
    // Converts element 0 of the array; an empty array raises
    // CInvalidArgException.
    int LoadDataFromOutlook(SYNC_ITEM_TYPE type, CPtrArray& arrItems, CString& strOut);
    // With a take record, it holds afterwards what the parse and the reader
    // made of each line of the text (see vobject/TakeRecord.h).
    int ParseDataToOutlook(SYNC_ITEM_TYPE type, const CString& strText, void** ppItem, CTakeRecord* pTake = nullptr);

    CVCardParser m_vCard;
    CVCalParser m_vCal;
    CConfigA* m_pConfig = nullptr;
};

// The category code of a calendar item's (upper-cased) category text for a
// model: an index into the category keywords, or -1.
int CategoryCodeForModel(PHONE_MODEL_ family, const CString& modelName, const CString& categoryText);

// The memo length limit of a model (UTF-16 code units).
int MemoLimitForModel(const CString& modelName);
