// The HSP layout of the event and task writer (CalItemToVCal_HSP): the
// mechanics of CalItemToVCal without model groups and with fewer properties;
// alarms are the run time alone.
#include "calendar/EventLineWriter_p.h"
#include "calendar/EventWriterHelpers_p.h"
#include "calendar/EventWriter_p.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "models/ConfigA.h"
#include "platform/Debug.h"
#include "records/ItemRecords.h"
#include "vobject/VCalParser.h"

namespace {

// Writes one calendar item as a VEVENT or VTODO inside a VCALENDAR. CalItemToVCal_HSP checks its
// inputs and the phone family, then WriteHSPObject sorts by category and passes one
// CEventLineWriter to WriteHSPEvent or WriteHSPTask. Default text sizes are offered to FieldSize,
// questions about the model's abilities go to CConfigA, and HSPRecurrenceValue supplies the repeat
// rule of an event. The text is appended to the caller's string only when the object is complete.
const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

CString HSPRecurrenceValue(const CCalendarItem& original, const CConfigA& model) {
    CCalendarItem scratch;
    const CCalendarItem& cal = WeeklyFormOfEveryWeekday(original, scratch);
    CString end;
    if (cal.m_dtPatternEnd.GetValue() != kNoDateValue)
        end = FormatDateTimeForModel(cal.m_dtPatternEnd);
    else
        end = RuleCountText(cal.m_nOccurrences);

    const int n = cal.m_nInterval;
    CString value;
    switch (cal.m_nRecurrenceType) {
    case 1:
        value.Format("D%d %s", n, end.GetString());
        break;
    case 2: {
        const CString days = WeekdayMaskToList(cal.m_nDayOfWeekMask);
        // Every working day of every week is the phone's W0 form; only the
        // interval-1 rule is that, so "W10" stays as it is.
        if (n == 1 && days == "MO TU WE TH FR")
            value.Format("W0 %s %s", days.GetString(), end.GetString());
        else
            value.Format("W%d %s %s", n, days.GetString(), end.GetString());
        break;
    }
    case 3:
        if (CConfigA::ISRRuleEnc_FullApply(model.m_nPhoneModel, model.m_strModelName))
            value.Format("MD%d %d %s", n, cal.m_nDayOfMonth, end.GetString());
        else
            value.Format("MD%d %s", n, end.GetString());
        break;
    case 4:
        value.Format("MD%d %s", n, end.GetString());
        break;
    case 5:
    case 6:
        value.Format("YD%d %s", n, end.GetString());
        break;
    default:
        break;
    }
    return value;
}

void WriteHSPEvent(CEventLineWriter& w, const CConfigA& model, const CVCalItem& item) {
    const CCalendarItem& cal = item.m_calendar;
    w.Append("BEGIN:VEVENT\r\n");

    const CString& categoryName = PropertyName(VCAL_CATEGORIES);
    const CString word = CategoryWordOf(item.m_nCategory);
    if (!word.IsEmpty()) {
        if (w.IsDeclared(categoryName))
            w.WriteDeclared(categoryName, word);
        else
            w.WriteUndeclaredDefault(categoryName, word);
    }

    // As CalItemToVCal: only dates the record holds, and only in a form the
    // model has.
    const bool writesDates = ModelWritesDates();
    for (const VCalProperty property : {VCAL_DTSTART, VCAL_DTEND}) {
        const DateTimeValue& value = property == VCAL_DTSTART ? cal.m_dtStart : cal.m_dtEnd;
        if (writesDates && IsEventDateHeld(value))
            w.WriteDeclared(PropertyName(property), FormatDateTimeForModel(value));
    }

    const struct {
        VCalProperty property;
        const CString& text;
        int defaultSize;
    } texts[] = {
        {VCAL_LOCATION, cal.m_strLocation, 15},
        {VCAL_DESCRIPTION, cal.m_strBody, 500},
        {VCAL_SUMMARY, cal.m_strSubject, 15},
    };
    for (const auto& t : texts) {
        if (t.text.IsEmpty()) continue;
        const CString& name = PropertyName(t.property);
        w.WriteDeclared(name, EscapeForModel(t.text, w.FieldSize(name, t.defaultSize)));
    }

    if (cal.m_bReminderSet && writesDates && IsEventDateHeld(cal.m_dtStart))
        w.WriteDeclared(PropertyName(VCAL_AALARM), FormatDateTimeForModel(ReminderRunTime(cal)));
    if (cal.m_bIsRecurring && (writesDates || cal.m_dtPatternEnd.GetValue() == kNoDateValue))
        w.WriteDeclared(PropertyName(VCAL_RRULE), HSPRecurrenceValue(cal, model));
    w.Append("END:VEVENT\r\n");
}

void WriteHSPTask(CEventLineWriter& w, const CConfigA& model, const CVCalItem& item) {
    const CTaskItem& task = item.m_task;
    w.Append("BEGIN:VTODO\r\n");

    const bool skipMissing = CConfigA::IsAbleToTaskNoDateEnc(model.m_nPhoneModel, model.m_strModelName) != 0;
    const struct {
        VCalProperty property;
        const DateTimeValue& value;
    } dates[] = {{VCAL_DTSTART, task.m_dtStart}, {VCAL_DUE, task.m_dtDue}};
    for (const auto& d : dates) {
        if (skipMissing && d.value.GetValue() == kNoDateValue) continue;
        w.WriteDeclared(PropertyName(d.property), FormatTaskDate(d.value, 0));
    }

    const CString& summaryName = PropertyName(VCAL_SUMMARY);
    if (!task.m_strSubject.IsEmpty())
        w.WriteDeclared(summaryName, EscapeForModel(task.m_strSubject, w.FieldSize(summaryName, 15)));
    if (task.m_bReminderSet && ModelWritesDates())
        w.WriteDeclared(PropertyName(VCAL_AALARM), FormatDateTimeForModel(task.m_dtReminder));
    w.WriteDeclared(PropertyName(VCAL_STATUS),
                    g_strStatusWords[task.m_bComplete ? STATUS_COMPLETED : STATUS_NEEDS_ACTION]);
    const CString& descriptionName = PropertyName(VCAL_DESCRIPTION);
    if (!task.m_strBody.IsEmpty() && CConfigA::ISTaskHaveDesc(model.m_nPhoneModel, model.m_strModelName))
        w.WriteDeclared(descriptionName, EscapeForModel(task.m_strBody, w.FieldSize(descriptionName, 100)));
    CString priority;
    priority.Format("%d", task.m_nPriority);
    w.WriteDeclared(PropertyName(VCAL_PRIORITY), priority);
    w.Append("END:VTODO\r\n");
}

// Appends one object and returns 0, or returns 1 (nothing appended) for a
// category the layout cannot place.
int WriteHSPObject(const CContentsCap& cap, CVCalItem& item, CString& strOut) {
    const CConfigA* model = GetCurrentModel();
    if (model == nullptr) return 1;
    const int category = item.m_nCategory;
    const bool task = category == CATEGORY_TASK;
    // The upper bound keeps out numbers past the category words. The task flag is tested first
    // below, so a task is written as a VTODO even if its number lies in this range.
    const bool event = category == CATEGORY_NONE || category == CATEGORY_APPOINTMENT ||
                       category == CATEGORY_ANNIVERSARY ||
                       (category >= CATEGORY_HOLIDAY && category < kCategoryWordCount);
    if (!task && !event) return 1;

    CEventLineWriter w(cap);
    w.Append("BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n");
    if (task)
        WriteHSPTask(w, *model, item);
    else
        WriteHSPEvent(w, *model, item);
    w.Append("END:VCALENDAR\r\n");
    w.AppendTo(strOut);
    return 0;
}

}  // namespace

int CVCalParser::CalItemToVCal_HSP(CVCalItem* pItem, CString& strOut) {
    OutputDebugStringA("Tessaly : CalItemToVCal_HSP");
    const CConfigA* model = GetCurrentModel();
    // The null tests come first because the family test reads the model, and the final call
    // dereferences m_pCap and pItem.
    if (m_pCap == nullptr || model == nullptr || pItem == nullptr) return 1;
    // Family 4 has no HSP layout: nothing is written, and that is reported.
    if (model->m_nPhoneModel == PHONE_FAMILY_4) return 1;
    return WriteHSPObject(*m_pCap, *pItem, strOut);
}
