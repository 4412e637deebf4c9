// The calendar and task writer of the profile-driven path: one VEVENT or
// VTODO object whose every line (name, parameters, encoding, charset, size
// limit) comes from the device profile's calendar or task line entries, with
// date-times in the profile's forms ("20080501T090000Z" also for local time).
#include "calendar/EventWriterHelpers_p.h"
#include "capability/ClampAndEscape.h"
#include "capability/ContentsCap.h"
#include "datetime/DateTimeForms.h"
#include "datetime/RecurrenceCodec.h"
#include "platform/DeviceProfile.h"
#include "records/ItemRecords.h"
#include "vobject/VCalParser.h"

namespace {

// A date worth writing: set (not the no-date value) and valid.
bool HasDate(const DateTimeValue& value) { return value.GetValue() != kNoDateValue && value.IsValid(); }
// An event's start or end worth writing: also not the start a record has
// when none was set.
bool HasEventDate(const DateTimeValue& value) { return HasDate(value) && IsEventDateHeld(value); }

class ProfileEventWriter {
public:
    explicit ProfileEventWriter(char mode) : m_cMode(mode), m_escape(EventModeEscapeSet(mode)) {}

    // One line when the entry's size is above 0.
    void Line(const DEV_LINE_ENTRY& entry, const CString& value) {
        if (!entry.IsWritten()) return;
        m_builder.MakePropertyLine12(m_cMode, m_text, value, entry.m_strName, CString(), entry.m_strParam1,
                                     entry.m_strParam2, entry.m_strValueKind, UINT(entry.m_nSize),
                                     CONTENTS_ENCODING_TYPE(entry.m_nEncoding),
                                     CONTENTS_CHARSET_TYPE(entry.m_nCharset));
    }

    void Text(const DEV_LINE_ENTRY& entry, const CString& text) {
        Line(entry, ClampAndEscape(text, entry.m_nSize, m_escape));
    }

    CString m_text;

private:
    // The line builder reads nothing of the capability it belongs to; the
    // vCalendar parser object holds none on this path.
    CContentsCap m_builder;
    const char m_cMode;
    const EscapeSet m_escape;  // kEventModeRows
};

void WriteTask(const CDeviceProfile& profile, const CTaskItem& task, ProfileEventWriter& w) {
    const DEV_LINE_ENTRY* lines = profile.m_taskLines;
    const int utc = profile.m_bTaskUtc;
    w.m_text += "BEGIN:VTODO\r\n";
    if (HasDate(task.m_dtStart)) w.Line(lines[DEV_TASK_DTSTART], FormatDateTimeForProfile(task.m_dtStart, utc));
    if (HasDate(task.m_dtDue)) w.Line(lines[DEV_TASK_DUE], FormatDateTimeForProfile(task.m_dtDue, utc));
    w.Text(lines[DEV_TASK_SUMMARY], task.m_strSubject);
    // A task reminder is an absolute time with no duration or repeat count.
    if (task.m_bReminderSet && HasDate(task.m_dtReminder))
        w.Line(lines[DEV_TASK_AALARM], FormatDateTimeForProfile(task.m_dtReminder, utc) + ";;;");
    w.Line(lines[DEV_TASK_STATUS], task.m_bComplete ? "COMPLETED" : "NEEDS ACTION");
    w.Text(lines[DEV_TASK_DESCRIPTION], task.m_strBody);
    CString priority;
    priority.Format("%d", task.m_nPriority);
    w.Line(lines[DEV_TASK_PRIORITY], priority);
    w.m_text += "END:VTODO\r\n";
}

void WriteEvent(const CDeviceProfile& profile, const CCalendarItem& event, ProfileEventWriter& w) {
    const DEV_LINE_ENTRY* lines = profile.m_calendarLines;
    const int utc = profile.m_bCalendarUtc;
    w.m_text += "BEGIN:VEVENT\r\n";
    w.Line(lines[DEV_CAL_CATEGORIES], event.m_strCategories);
    if (HasEventDate(event.m_dtStart)) w.Line(lines[DEV_CAL_DTSTART], FormatDateTimeForProfile(event.m_dtStart, utc));
    if (HasEventDate(event.m_dtEnd)) w.Line(lines[DEV_CAL_DTEND], FormatDateTimeForProfile(event.m_dtEnd, utc));
    if (!event.m_strLocation.IsEmpty()) w.Text(lines[DEV_CAL_LOCATION], event.m_strLocation);
    if (!event.m_strBody.IsEmpty()) w.Text(lines[DEV_CAL_DESCRIPTION], event.m_strBody);
    if (!event.m_strSubject.IsEmpty()) w.Text(lines[DEV_CAL_SUMMARY], event.m_strSubject);
    const DEV_LINE_ENTRY& alarm = lines[DEV_CAL_AALARM];
    if (event.m_bReminderSet && alarm.IsWritten() && IsEventDateHeld(event.m_dtStart)) {
        // An entry of 16 or more characters has room for the duration.
        const int withDuration = alarm.m_nSize >= 16 ? 1 : 0;
        w.Line(alarm, BuildEventAlarmForProfile(event.m_dtStart, event.m_nReminderUnit, event.m_nReminderLead,
                                                withDuration, utc));
    }
    if (event.m_bIsRecurring) {
        // A recurrence type the rule has no form for gives no line.
        const CString rule = BuildRRuleForProfile(event, utc);
        if (!rule.IsEmpty()) w.Line(lines[DEV_CAL_RRULE], rule);
    }
    w.m_text += "END:VEVENT\r\n";
}

}  // namespace

int CVCalParser::CalItemToVCal12(CVCalItem* pItem, CString& strOut) {
    if (m_pProfile == nullptr || pItem == nullptr) return 1;
    ProfileEventWriter w(m_pProfile->m_cDecodeMode);
    w.m_text = "BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n";
    if (pItem->m_nCategory == 2)
        WriteTask(*m_pProfile, pItem->m_task, w);
    else
        WriteEvent(*m_pProfile, pItem->m_calendar, w);
    w.m_text += "END:VCALENDAR\r\n";
    strOut += w.m_text;
    return 0;
}
