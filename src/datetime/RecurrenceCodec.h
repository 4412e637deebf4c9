// The RRULE, AALARM and DALARM values of vCalendar 1.0 as the writers make
// them and the readers take them, in the model-driven form (the current
// model decides) and the profile-driven form (flags from the device
// profile). Examples: "W1 MO TU WE TH FR #0", "MP1 1- FR 20081231T235900Z",
// "20080101T084500;-PT15M;1;".
#pragma once

#include <cstdint>

#include "platform/DateTimeValue.h"
#include "platform/CString.h"
#include "platform/Collections.h"
#include "records/ItemRecords.h"

// Weekday codes of the set bits (SU 1, MO 2, ... SA 64) in table order,
// separated by one space: "MO WE FR"; "" for an empty mask.
CString WeekdayMaskToList(std::int32_t mask);

// The count end of a rule: "#5"; "#0" (no limit) for a count below 1, since
// the record's -1 (not counted) is no count a phone reads.
CString RuleCountText(std::int32_t occurrences);

// The RRULE value of the record's recurrence members ("" for an unknown
// recurrence type). The caller writes it only when m_bIsRecurring is set.
CString BuildRRuleForModel(const CCalendarItem& record);

// A rule read from the phone's "every weekday" form (type 7, from "W0") has
// no form of its own when written; the writers send it as the weekly
// Monday-to-Friday rule it stands for (interval 1), so it is not lost on the
// way back. Any other record is returned as it is; `scratch` holds the
// changed copy.
const CCalendarItem& WeeklyFormOfEveryWeekday(const CCalendarItem& record, CCalendarItem& scratch);
CString BuildRRuleForProfile(const CCalendarItem& record, int toUtc);

// The AALARM value of an event reminder: run time = start - lead time.
// Units: 1 minutes, 2 hours, 3 days, 4 weeks.
CString BuildEventAlarmForModel(const CCalendarItem& record);
CString BuildEventAlarmForProfile(const DateTimeValue& start, std::int32_t unit, std::int32_t lead, int withDuration,
                                  int toUtc);

// The value of a task reminder ("" when the reminder flag is clear).
// *pbWriteDAlarm (when not null) says whether the value is written as DALARM
// and then also as AALARM (true) or as AALARM only (false).
CString BuildTaskAlarmForModel(const CTaskItem& task, bool* pbWriteDAlarm = nullptr);

// +1 when shiftedStart falls on a later calendar date than start, -1 when on
// an earlier one, 0 otherwise (also when either is not valid).
int DayShiftOf(const DateTimeValue& start, const DateTimeValue& shiftedStart);

// Fills the recurrence members from an RRULE value (its first value
// component). The day shift between record.m_dtStart and shiftedStart moves
// the weekday codes; pass the record's start when the reader shifted nothing.
// An unknown frequency leaves m_bIsRecurring 0 and m_nRecurrenceType 0.
void ParseRRuleForModel(const CString& value, CCalendarItem& record, const DateTimeValue& shiftedStart);
// Returns 1 when a rule was recognised, 0 otherwise (type 0).
int ParseRRuleForProfile(const CString& value, CCalendarItem& record, int fromUtc);

// Reads an AALARM value's components (0 the run time, 1 the duration) into
// the item by its category: the event reminder, the task reminder, or
// nothing for categories 3 and 9-14.
void ParseAlarmForModel(const CStringArray& components, CVCalItem& item);
// The same from the two components themselves.
void ParseAlarmForModel(const CString& runTimeText, const CString& duration, CVCalItem& item);

// The reminder read on the profile-driven path.
struct CReminderValue {
    DateTimeValue m_dtRunTime{kNoDateValue};
    std::int32_t m_nUnit = 0;
    std::int32_t m_nLead = 0;
};
// Returns the reminder flag: 1 when a reminder was read, 0 otherwise.
int ParseAlarmForProfile(const CString& runTime, const CString& duration, const DateTimeValue& start, int fromUtc,
                         CReminderValue& reminder);
