/*
 * Builds the working object by copying the one record the code selects, leaving the other parts at
 * their defaults.
 */
#include "records/ItemRecords.h"

CVCalItem::CVCalItem(int code, const void* source) {
    if (source) {
        if (code == 0 || code == 1)
            m_calendar = *static_cast<const CCalendarItem*>(source);
        else if (code == 2)
            m_task = *static_cast<const CTaskItem*>(source);
        else if (code == 3)
            m_memo = *static_cast<const CMemoItem*>(source);
    }
    m_nCategory = code;
}
