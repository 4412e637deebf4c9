/*
 * Converts one item record to phone text and back, dispatching on the item type to the vCard or
 * vCalendar parser object; memos bypass both. Each direction asks GetCurrentModel() at the time of
 * the call instead of reading m_pConfig, and gives 0 when no model is current. The parser objects
 * report success as 0, which is turned into 1 here. The rule tables map a calendar's category text
 * to a code by phone family and model group, and the code goes into the working item before the
 * writer runs.
 */
#include "manager/SMLParseManager.h"

#include "manager/ParseEntry_p.h"

#include <initializer_list>
#include <utility>

#include "capability/ContentsCap.h"
#include "capability/Utf8Clamp.h"
#include "datetime/KeywordTables.h"
#include "platform/Debug.h"
#include "platform/Exceptions.h"
#include "records/ItemRecords.h"

namespace {

// One row of a family's category rules: the keywords that map to a code,
// and the code of every other text.
struct CategoryRule {
    // The list does not own its pairs. Their array lives as long as the rule only because each
    // rule is brace-initialised directly as a namespace-scope object; a constructor taking the
    // list would leave it dangling.
    std::initializer_list<std::pair<int, int>> matches;  // keyword index -> code
    int otherwise;
};

// Rows are tried in order and the whole text must match. With kPersonalRule the anniversary
// keyword gives 1, while a text that matches neither row gives CATEGORY_PERSONAL.
int ApplyRule(const CategoryRule& rule, const CString& text) {
    for (const auto& [keyword, code] : rule.matches)
        if (text == g_strCategoryWords[keyword]) return code;
    return rule.otherwise;
}

const CategoryRule kPersonalRule{{{CATEGORY_ANNIVERSARY, 1}, {CATEGORY_MISCELLANEOUS, 6}}, CATEGORY_PERSONAL};
// The only rule that falls back to CATEGORY_NONE, so an unknown text gets no category here instead
// of a default one.
const CategoryRule kExtendedRule{{{CATEGORY_APPOINTMENT, 0},
                                  {CATEGORY_HOLIDAY, 4},
                                  {CATEGORY_BIRTHDAY, 9},
                                  {CATEGORY_SPECIAL_OCCASION, 10},
                                  {CATEGORY_BUSINESS, 11},
                                  {CATEGORY_PHONE_CALL, 12},
                                  {CATEGORY_DATE, 13},
                                  {CATEGORY_TRAVEL, 14},
                                  {CATEGORY_MEETING, 7},
                                  {CATEGORY_MISCELLANEOUS, 6}},
                                 CATEGORY_NONE};
const CategoryRule kMeetingDefaultRule{{{CATEGORY_MISCELLANEOUS, 6}, {CATEGORY_ANNIVERSARY, 1}}, CATEGORY_MEETING};
const CategoryRule kHolidayRule{{{CATEGORY_ANNIVERSARY, 1},
                                 {CATEGORY_APPOINTMENT, 0},
                                 {CATEGORY_HOLIDAY, 4},
                                 {CATEGORY_IMPORTANT, 15},
                                 {CATEGORY_PRIVATE, 16}},
                                CATEGORY_APPOINTMENT};
// The miscellaneous keyword needs no row of its own, since the fallback already yields its code.
const CategoryRule kMiscellaneousRule{{{CATEGORY_MEETING, 7}, {CATEGORY_ANNIVERSARY, 1}}, CATEGORY_MISCELLANEOUS};
const CategoryRule kHSPRule{
    {{CATEGORY_ANNIVERSARY, 1}, {CATEGORY_HOLIDAY, 4}, {CATEGORY_IMPORTANT, 15}, {CATEGORY_PRIVATE, 16}},
    CATEGORY_APPOINTMENT};

// The record lent to the writer's working object for one conversion: its
// texts are moved there and back instead of copied. The writer's one change
// to the working object, the anniversary flag its rewrite clears, stays
// there; the record keeps its own.
class CLentCalendar {
public:
    CLentCalendar(CCalendarItem& record, CCalendarItem& working)
        : m_record(record), m_working(working), m_nAnniversary(record.m_bAnniversary) {
        // From here until the destructor runs, the record is moved-from, so anything needed from
        // it must be read beforehand.
        m_working = std::move(m_record);
    }
    // Also runs when the writer throws, so the host's record gets its contents back on every path.
    ~CLentCalendar() {
        m_record = std::move(m_working);
        // Must follow the move, which overwrites the record's flag with the working object's.
        m_record.m_bAnniversary = m_nAnniversary;
    }
    CLentCalendar(const CLentCalendar&) = delete;
    CLentCalendar& operator=(const CLentCalendar&) = delete;

private:
    CCalendarItem& m_record;
    CCalendarItem& m_working;
    std::int32_t m_nAnniversary;
};

}  // namespace

// The family picks the rule, and for some families the model name refines it. Platform-based
// models of families 0 and 1, and family 5 or an unknown family, get a fixed code whatever the
// text says.
int CategoryCodeForModel(PHONE_MODEL_ family, const CString& modelName, const CString& categoryText) {
    switch (family) {
    case PHONE_FAMILY_0:
    case PHONE_FAMILY_1:
        if (IsPlatformBased(family, modelName)) return CATEGORY_NONE;
        return ApplyRule(kPersonalRule, categoryText);
    case PHONE_FAMILY_2:
        if (IsInModelGroup(ModelGroup::ExtendedCategoryModels, modelName))
            return ApplyRule(kExtendedRule, categoryText);
        return CATEGORY_NONE;
    case PHONE_FAMILY_3:
    case PHONE_FAMILY_4:
        // The order of the two group tests matters: a model listed in both groups gets the meeting
        // rule.
        if (IsInModelGroup(ModelGroup::MeetingDefaultCategoryModels, modelName))
            return ApplyRule(kMeetingDefaultRule, categoryText);
        if (IsInModelGroup(ModelGroup::HolidayCategoryModels, modelName)) return ApplyRule(kHolidayRule, categoryText);
        return ApplyRule(kMiscellaneousRule, categoryText);
    case PHONE_MODEL_HSP:
        return ApplyRule(kHSPRule, categoryText);
    case PHONE_FAMILY_5:
    default:
        return CATEGORY_APPOINTMENT;
    }
}

int MemoLimitForModel(const CString& modelName) {
    static const std::pair<ModelGroup, int> kLimits[] = {
        {ModelGroup::Memo300Models, 300},
        {ModelGroup::Memo200Models, 200},
        {ModelGroup::Memo1000Models, 1000},
    };
    // The first group containing the model wins, so one listed under both 300 and 1000 would get
    // 300; a model in no group gets 100.
    for (const auto& [group, limit] : kLimits)
        if (IsInModelGroup(group, modelName)) return limit;
    return 100;
}

CSMLParseManager::CSMLParseManager() = default;

CSMLParseManager::~CSMLParseManager() = default;

int CSMLParseManager::SetModelInfo(CConfigA* pConfig) {
    // A null leaves the stored pointer and the current model as they were.
    if (pConfig == nullptr) return 0;
    m_pConfig = pConfig;
    SetCurrentModel(pConfig);
    return 1;
}

int CSMLParseManager::SetContentsCapablity(CContentsCap* pCap) {
    if (pCap == nullptr) return 0;
    // A replaced capability is deleted by the parser object (the held one
    // would otherwise leak on every repeated set-up); the same pointer again
    // changes nothing.
    if (pCap->m_strContentType.Compare("text/x-vcard") == 0) {
        m_vCard.SetCapability(pCap);
        return 1;
    }
    if (pCap->m_strContentType.Compare("text/x-vcalendar") == 0) {
        m_vCal.SetCapability(pCap);
        return 1;
    }
    return 0;
}

int CSMLParseManager::LoadDataFromOutlook(SYNC_ITEM_TYPE type, CPtrArray& arrItems, CString& strOut) {
    // Relies on the item types being contiguous from 1 to 5. This test comes before the one for an
    // empty array, so a bad type returns 0 even then and does not throw.
    if (type < SYNC_ITEM_CONTACT || type > SYNC_ITEM_CONTACT2) return 0;
    if (arrItems.GetSize() == 0) AfxThrowInvalidArgException();
    // Without a current model every converter would read nothing: not done.
    const CConfigA* current = GetCurrentModel();
    if (current == nullptr) return 0;
    const bool hsp = current->m_nPhoneModel == PHONE_MODEL_HSP;
    void* pRecord = arrItems.GetAt(0);
    if (pRecord == nullptr) return 0;

    switch (type) {
    case SYNC_ITEM_CONTACT:
    case SYNC_ITEM_CONTACT2: {
        // The array holds untyped pointers, so the caller's type argument must match the record's
        // real class.
        auto* pContact = static_cast<CContactItem*>(pRecord);
        const int result =
            hsp ? m_vCard.ContactToVCard_HSP(pContact, strOut) : m_vCard.ContactToVCard(pContact, strOut);
        return result == 0 ? 1 : 0;
    }
    case SYNC_ITEM_CALENDAR: {
        auto* pCalendar = static_cast<CCalendarItem*>(pRecord);
        CVCalItem item;
        // Changes the host's record in place, and the upper-cased text stays there after the
        // conversion.
        pCalendar->m_strCategories.MakeUpper();
        item.m_nCategory =
            CategoryCodeForModel(current->m_nPhoneModel, current->m_strModelName, pCalendar->m_strCategories);
        // Declared after item so that it is destroyed first, while item.m_calendar still exists to
        // be moved back. The category code is computed above because the record's texts are gone
        // from here on.
        const CLentCalendar lent(*pCalendar, item.m_calendar);
        const int result = hsp ? m_vCal.CalItemToVCal_HSP(&item, strOut) : m_vCal.CalItemToVCal(&item, strOut);
        return result == 0 ? 1 : 0;
    }
    case SYNC_ITEM_TASK: {
        CVCalItem item;
        item.m_nCategory = CATEGORY_TASK;
        // Copied, not lent as a calendar is, so the writer works on its own task and the host's
        // record needs no restoring.
        item.m_task = *static_cast<CTaskItem*>(pRecord);
        const int result = hsp ? m_vCal.CalItemToVCal_HSP(&item, strOut) : m_vCal.CalItemToVCal(&item, strOut);
        return result == 0 ? 1 : 0;
    }
    case SYNC_ITEM_MEMO:
        strOut = Utf8Clamp(static_cast<CMemoItem*>(pRecord)->m_strText, MemoLimitForModel(current->m_strModelName));
        return 1;
    }
    return 0;
}

int CSMLParseManager::ParseDataToOutlook(SYNC_ITEM_TYPE type, const CString& strText, void** ppItem,
                                         CTakeRecord* pTake) {
    if (type < SYNC_ITEM_CONTACT || type > SYNC_ITEM_CONTACT2 || ppItem == nullptr) return 0;
    if (GetCurrentModel() == nullptr) return 0;
    // Lent to both parser objects before the type is examined. The destructors clear the pointers
    // on every exit, exceptions included, so neither parser keeps the caller's record beyond this
    // call.
    const CTakeLent lentCard(m_vCard, pTake), lentCalendar(m_vCal, pTake);

    int done = 0;
    switch (type) {
    case SYNC_ITEM_CONTACT:
    case SYNC_ITEM_CONTACT2:
        OutputDebugStringA("Tessaly : ParseDataToOutlook");
        done = ParseNewRecord<CContactItem>(
            ppItem, [&](CContactItem& contact) { return m_vCard.ParseToContact(strText, &contact) == 0; });
        break;
    case SYNC_ITEM_CALENDAR:
        done = ParseNewCalendarRecord(ppItem, -1, &CVCalItem::m_calendar,
                                      [&](CVCalItem& item) { return m_vCal.ParseToCalendar(strText, &item) == 0; });
        break;
    // Uses the same parser call as a calendar; only the preset category and the member taken out
    // of the working item differ.
    case SYNC_ITEM_TASK:
        done = ParseNewCalendarRecord(ppItem, CATEGORY_TASK, &CVCalItem::m_task,
                                      [&](CVCalItem& item) { return m_vCal.ParseToCalendar(strText, &item) == 0; });
        break;
    case SYNC_ITEM_MEMO:
        // The text is stored as received: the model's memo limit applies only on the way to the
        // phone.
        done = NewMemoRecord(ppItem, strText);
        break;
    }
    if (!done) return 0;
    OutputDebugStringA("Tessaly : ~ParseDataToOutlook");
    return 1;
}
