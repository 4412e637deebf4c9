// Pieces shared by the event writers' source files (not for other folders).
#pragma once

#include "capability/ContentsCap.h"
#include "platform/DateTimeValue.h"
#include "platform/CString.h"

class CVCalItem;
class CCalendarItem;

// The category word of a code, "" for -1 and codes outside the table.
CString CategoryWordOf(int category);

// The event's start minus its reminder lead (unit 1 minutes, 2 hours,
// 3 days, 4 weeks; any other unit no lead).
DateTimeValue ReminderRunTime(const CCalendarItem& calendar);

// The family-4 layout: appends one object and returns 0, or returns 1
// (nothing appended) for a category it cannot place.
int WriteFamily4Object(const CContentsCap& cap, CVCalItem& item, CString& strOut);
