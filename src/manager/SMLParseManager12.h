// The profile-driven entry class: converts the same items in the same
// directions as CSMLParseManager, but takes the phone's quirks from a device
// profile instead of from model names. Results are 1 for done and 0 for not
// done.
//
// Set-up: InitDeviceProfile first, then SetContentsCapablity("text/x-vcard")
// and SetContentsCapablity("text/x-vcalendar"). The profile stays the
// host's and must outlive the conversions. A profile whose decode mode is
// '0' makes parsing follow the current model, so the host must then also have
// set one (CSMLParseManager::SetModelInfo or SetCurrentModel).
#pragma once

#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "platform/DeviceProfile.h"
#include "vobject/VCalParser.h"
#include "vobject/VCardParser.h"

class CSMLParseManager12 {
public:
    CSMLParseManager12();
    virtual ~CSMLParseManager12();
    CSMLParseManager12(const CSMLParseManager12&) = delete;
    CSMLParseManager12& operator=(const CSMLParseManager12&) = delete;

    // Keeps the profile pointer (not owned) and drops the model configuration.
    void InitDeviceProfile(CDeviceProfile* pProfile);
    // "text/x-vcard": the vCard parser object gets the profile and a new
    // built-in vCard capability (a capability held before is deleted).
    // "text/x-vcalendar": the vCalendar parser object gets the profile.
    // Anything else: 0.
    int SetContentsCapablity(CString strContentType);
    // Converts element 0 of the array; an empty array raises
    // CInvalidArgException. 0 before InitDeviceProfile.
    int LoadDataFromOutlook(SYNC_ITEM_TYPE type, CPtrArray& arrItems, CString& strOut);
    // 0 before InitDeviceProfile, and for contacts, events and tasks when
    // the decode mode is '0' and there is no current model.
    // With a take record, it holds afterwards what the parse and the reader
    // made of each line of the text (see vobject/TakeRecord.h).
    int ParseDataToOutlook(SYNC_ITEM_TYPE type, const CString& strText, void** ppItem, CTakeRecord* pTake = nullptr);
    // The schedule category a category text stands for (see
    // CDeviceProfile::FindScheduleCategory); null without a profile.
    CDevSchCategory* GetValidSchInfoFromCatg(CString strCategory, CString& strNameUsed);

    CVCardParser m_vCard;
    CVCalParser m_vCal;
    CConfigA* m_pConfig = nullptr;
    CDeviceProfile* m_pProfile = nullptr;
};
