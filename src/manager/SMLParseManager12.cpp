#include "manager/SMLParseManager12.h"

#include "manager/ParseEntry_p.h"

#include "capability/BuiltInCapability.h"
#include "capability/ContentsCap.h"
#include "capability/Utf8Clamp.h"
#include "platform/Exceptions.h"
#include "records/ItemRecords.h"

namespace {

// Category codes of the working item on this path: no category mapping for
// calendar items, the task code for tasks.
constexpr int kCalendarCode = 0;
constexpr int kTaskCode = 2;

}  // namespace

CSMLParseManager12::CSMLParseManager12() = default;

CSMLParseManager12::~CSMLParseManager12() = default;

void CSMLParseManager12::InitDeviceProfile(CDeviceProfile* pProfile) {
    m_pConfig = nullptr;
    m_pProfile = pProfile;
}

int CSMLParseManager12::SetContentsCapablity(CString strContentType) {
    if (strContentType.Compare("text/x-vcard") == 0) {
        m_vCard.m_pProfile = m_pProfile;
        // The parser object deletes the capability it held before.
        m_vCard.SetCapability(CreateBuiltInVCardCapability());
        return 1;
    }
    if (strContentType.Compare("text/x-vcalendar") == 0) {
        m_vCal.m_pProfile = m_pProfile;
        return 1;
    }
    return 0;
}

int CSMLParseManager12::LoadDataFromOutlook(SYNC_ITEM_TYPE type, CPtrArray& arrItems, CString& strOut) {
    if (type < SYNC_ITEM_CONTACT || type > SYNC_ITEM_CONTACT2) return 0;
    if (arrItems.GetSize() == 0) AfxThrowInvalidArgException();
    // Every conversion reads the profile; without one there is nothing to go by.
    if (m_pProfile == nullptr) return 0;
    void* pRecord = arrItems.GetAt(0);
    if (pRecord == nullptr) return 0;

    switch (type) {
    case SYNC_ITEM_CONTACT:
    case SYNC_ITEM_CONTACT2:
        return m_vCard.ContactToVCard12(static_cast<CContactItem*>(pRecord), strOut) == 0 ? 1 : 0;
    case SYNC_ITEM_CALENDAR: {
        CVCalItem item;
        item.m_nCategory = kCalendarCode;
        item.m_calendar = *static_cast<CCalendarItem*>(pRecord);
        return m_vCal.CalItemToVCal12(&item, strOut) == 0 ? 1 : 0;
    }
    case SYNC_ITEM_TASK: {
        CVCalItem item;
        item.m_nCategory = kTaskCode;
        item.m_task = *static_cast<CTaskItem*>(pRecord);
        return m_vCal.CalItemToVCal12(&item, strOut) == 0 ? 1 : 0;
    }
    case SYNC_ITEM_MEMO:
        strOut = Utf8Clamp(static_cast<CMemoItem*>(pRecord)->m_strText, int(m_pProfile->m_nMemoLengthLimit));
        return 1;
    }
    return 0;
}

int CSMLParseManager12::ParseDataToOutlook(SYNC_ITEM_TYPE type, const CString& strText, void** ppItem,
                                           CTakeRecord* pTake) {
    if (type < SYNC_ITEM_CONTACT || type > SYNC_ITEM_CONTACT2) return 0;
    if (m_pProfile == nullptr || ppItem == nullptr) return 0;
    // Decode mode '0' makes the tokenizer and the value splitter follow the
    // current model; without one the parse would read nothing.
    if (type != SYNC_ITEM_MEMO && m_pProfile->m_cDecodeMode == '0' && GetCurrentModel() == nullptr) return 0;
    const CTakeLent lentCard(m_vCard, pTake), lentCalendar(m_vCal, pTake);

    switch (type) {
    case SYNC_ITEM_CONTACT:
    case SYNC_ITEM_CONTACT2:
        return ParseNewRecord<CContactItem>(
            ppItem, [&](CContactItem& contact) { return m_vCard.ParseToContact12(strText, &contact) == 0; });
    case SYNC_ITEM_CALENDAR:
        // The profile-driven reader fills only calendar (0) and task (2)
        // items, so the event is parsed as this path's writer writes it.
        return ParseNewCalendarRecord(ppItem, kCalendarCode, &CVCalItem::m_calendar,
                                      [&](CVCalItem& item) { return m_vCal.ParseToCalendar12(strText, &item) == 0; });
    case SYNC_ITEM_TASK:
        return ParseNewCalendarRecord(ppItem, kTaskCode, &CVCalItem::m_task,
                                      [&](CVCalItem& item) { return m_vCal.ParseToCalendar12(strText, &item) == 0; });
    case SYNC_ITEM_MEMO:
        return NewMemoRecord(ppItem, strText);
    }
    return 0;
}

CDevSchCategory* CSMLParseManager12::GetValidSchInfoFromCatg(CString strCategory, CString& strNameUsed) {
    if (m_pProfile == nullptr) {
        strNameUsed.Empty();
        return nullptr;
    }
    return m_pProfile->FindScheduleCategory(strCategory, strNameUsed);
}
