// Building the working item of a calendar writer test: a test's base item (a
// function filling an appointment or a task), what one case changes on top
// of it, and the members every recurring rule needs.
#pragma once

#include <functional>

#include "records/ItemRecords.h"

namespace testsupport {

using ItemSetup = std::function<void(CVCalItem&)>;

// The item base fills, then changed by more.
inline ItemSetup Then(void (*base)(CVCalItem&), ItemSetup more) {
    return [base, more](CVCalItem& item) {
        base(item);
        more(item);
    };
}

// A recurring rule of the type, every period (interval 1), with no count of
// occurrences.
inline void SetRule(CCalendarItem& c, int type) {
    c.m_bIsRecurring = 1;
    c.m_nRecurrenceType = type;
    c.m_nInterval = 1;
    c.m_nOccurrences = 0;
}

}  // namespace testsupport
