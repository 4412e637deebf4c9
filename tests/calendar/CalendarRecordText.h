// The members of a CVCalItem that the calendar readers write, as
// "member=value" texts, so that a test compares a whole record at once and a
// failure names the member.
#pragma once

#include <map>
#include <string>

#include "CalendarTestSupport.h"
#include "records/ItemRecords.h"

namespace caltest {

using Members = std::map<std::string, std::string>;

// The "cal." prefix keeps these keys apart from the "task." keys, so that ItemMembers can join
// both maps without one hiding the other. Dates pass through Fields, so a missing date reads
// "none" and differs from an invalid one, and times compare to the second. A mask of Monday (2)
// and Wednesday (8) reads "10".
inline Members CalendarMembers(const CCalendarItem& c) {
    return {
        {"cal.subject", c.m_strSubject.str()},
        {"cal.body", c.m_strBody.str()},
        {"cal.location", c.m_strLocation.str()},
        {"cal.categories", c.m_strCategories.str()},
        {"cal.start", Fields(c.m_dtStart)},
        {"cal.end", Fields(c.m_dtEnd)},
        {"cal.reminderSet", std::to_string(c.m_bReminderSet)},
        {"cal.reminderUnit", std::to_string(c.m_nReminderUnit)},
        {"cal.reminderLead", std::to_string(c.m_nReminderLead)},
        {"cal.anniversary", std::to_string(c.m_bAnniversary)},
        {"cal.sensitivity", std::to_string(c.m_nSensitivity)},
        {"cal.recurring", std::to_string(c.m_bIsRecurring)},
        {"cal.recurrenceType", std::to_string(c.m_nRecurrenceType)},
        {"cal.interval", std::to_string(c.m_nInterval)},
        {"cal.occurrences", std::to_string(c.m_nOccurrences)},
        {"cal.patternEnd", Fields(c.m_dtPatternEnd)},
        {"cal.dayOfWeekMask", std::to_string(c.m_nDayOfWeekMask)},
        {"cal.instance", std::to_string(c.m_nInstance)},
        {"cal.monthOfYear", std::to_string(c.m_nMonthOfYear)},
        {"cal.dayOfMonth", std::to_string(c.m_nDayOfMonth)},
    };
}

// Uses the same text forms as CalendarMembers under its own prefix.
inline Members TaskMembers(const CTaskItem& t) {
    return {
        {"task.subject", t.m_strSubject.str()},
        {"task.body", t.m_strBody.str()},
        {"task.start", Fields(t.m_dtStart)},
        {"task.due", Fields(t.m_dtDue)},
        {"task.priority", std::to_string(t.m_nPriority)},
        {"task.complete", std::to_string(t.m_bComplete)},
        {"task.status", t.m_strStatus.str()},
        {"task.reminderSet", std::to_string(t.m_bReminderSet)},
        {"task.reminder", Fields(t.m_dtReminder)},
        {"task.sensitivity", std::to_string(t.m_nSensitivity)},
        {"task.completed", Fields(t.m_dtCompleted)},
    };
}

// The merge moves over the entries whose key is not there yet; the differing prefixes mean that no
// task entry is left behind.
inline Members ItemMembers(const CVCalItem& item) {
    Members m = CalendarMembers(item.m_calendar);
    m.merge(TaskMembers(item.m_task));
    m["category"] = std::to_string(item.m_nCategory);
    return m;
}

// The members of a fresh item with code `category`, changed by `changes`.
inline Members ExpectedMembers(int category, const Members& changes) {
    // The constructor's defaults are the baseline, so a reader that writes a member not named in
    // the changes fails the comparison.
    CVCalItem fresh;
    fresh.m_nCategory = category;
    Members m = ItemMembers(fresh);
    // A key that no member has is added as an extra entry, so a misspelt one makes the comparison
    // fail instead of being ignored.
    for (const auto& [key, value] : changes) m[key] = value;
    return m;
}

}  // namespace caltest
