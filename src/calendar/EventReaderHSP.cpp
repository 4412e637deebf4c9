// CVCalParser::PostParseProcess_HSP: the HSP twin of the event reader, with
// its own category step and a walk without model groups.
#include "calendar/EventReader_p.h"
#include "datetime/KeywordTables.h"
#include "models/ConfigA.h"
#include "records/ItemRecords.h"
#include "vobject/VCalParser.h"

namespace {

// The HSP twin's category step: five words, everything else an appointment.
void ReadHSPCategory(const CParsedPropertyList& list, CVCalItem& item) {
    if (item.m_nCategory != CATEGORY_NONE) return;
    item.m_nCategory = CATEGORY_APPOINTMENT;
    item.m_calendar.m_bReminderSet = 0;
    CString word;
    if (!CategoryWord(list, word)) return;
    static const int kWords[] = {CATEGORY_APPOINTMENT, CATEGORY_ANNIVERSARY, CATEGORY_HOLIDAY, CATEGORY_IMPORTANT,
                                 CATEGORY_PRIVATE};
    for (int code : kWords) {
        if (!SameText(word, g_strCategoryWords[code])) continue;
        item.m_nCategory = code;
        if (code == CATEGORY_ANNIVERSARY) item.m_calendar.m_bAnniversary = 1;
        return;
    }
}

}  // namespace

int CVCalParser::PostParseProcess_HSP(CVCalItem* pItem) {
    const CConfigA* model = GetCurrentModel();
    if (pItem == nullptr || model == nullptr) return 1;
    ReadHSPCategory(m_listProperty, *pItem);
    WalkList(m_listProperty, *model, *pItem, WalkOptions{false, false});
    return 0;
}
