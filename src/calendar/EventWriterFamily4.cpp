// The family-4 layout of CalItemToVCal. The phone's declarations are not
// asked (apart from TRANSP and a task's DESCRIPTION): dates, category, class
// and alarm go plain, the texts quoted-printable in UTF-8.
#include <initializer_list>
#include <string>
#include <string_view>

#include "calendar/EventLineWriter_p.h"
#include "calendar/EventWriterHelpers_p.h"
#include "calendar/EventWriter_p.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "records/ItemRecords.h"

namespace {

// Turns one calendar item into a complete VCALENDAR text holding a VEVENT or a VTODO.
// WriteFamily4Object takes the current model, sorts the item by category and hands the model name
// to WriteEvent or WriteTask, which use it to choose properties and size limits. Both add their
// lines to one CEventLineWriter in output order, and RecurrenceValue builds the value of the RRULE
// line. The finished text reaches the caller's string in a single step at the end, so an item
// refused with 1 leaves that string unchanged.
constexpr UINT kLineSize = 1024;

const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

void WritePlain(CEventLineWriter& w, VCalProperty property, const CString& value) {
    w.WritePlain(PropertyName(property), value, kLineSize, CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE);
}

// Weekday codes of a weekly rule on the extended-card models: MO to SA each
// followed by a space, then SU, so "MO WE " for Monday and Wednesday and
// "MO SU" with Sunday.
CString ExtendedCardWeekdays(std::int32_t mask) {
    // Bit 0 of the mask is Sunday and bits 1 to 6 are Monday to Saturday, the same numbers that
    // index the code table. Mask 10 gives "MO WE " and mask 3 gives "MO SU".
    static const int kOrder[] = {1, 2, 3, 4, 5, 6};
    CString days;
    for (int day : kOrder)
        if (mask & (1 << day)) days += g_strWeekdayCodes[day] + " ";
    if (mask & 1) days += g_strWeekdayCodes[0];
    return days;
}

// The pieces of a rule joined; printf was most of the cost of a rule line.
CString Concat(std::initializer_list<std::string_view> pieces) {
    CString value;
    std::string& out = value.str();
    // The sizes are summed first so that one reserve covers the appends. The pieces are views and
    // own nothing: temporaries such as Number(n) in a caller's list last until the end of that
    // full expression, long enough because the text is copied here.
    size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    out.reserve(size);
    for (const std::string_view piece : pieces) out.append(piece);
    return value;
}

std::string Number(std::int32_t n) { return std::to_string(n); }

CString RecurrenceValue(const CCalendarItem& original, int category, bool extendedCard, const CString& modelName) {
    CCalendarItem scratch;
    const CCalendarItem& cal = WeeklyFormOfEveryWeekday(original, scratch);
    if (category == CATEGORY_ANNIVERSARY || category == CATEGORY_HOLIDAY) return "YM1 #0";
    CString end;
    if (cal.m_dtPatternEnd.GetValue() != kNoDateValue)
        end = FormatDateTimeForModel(cal.m_dtPatternEnd);
    else if (IsInModelGroup(ModelGroup::RRuleEventEndModels, modelName))
        end = FormatDateTimeForModel(cal.m_dtEnd);
    else
        end = RuleCountText(cal.m_nOccurrences);

    // The daily, weekly and monthly-by-day forms carry interval 1 unless the
    // record repeats less often: an interval of 2 or more is kept, so that
    // the phone does not show a fortnightly rule as a weekly one.
    const int n = cal.m_nInterval > 1 ? cal.m_nInterval : 1;
    CString value;
    switch (cal.m_nRecurrenceType) {
    case 1:
        value = Concat({"D", Number(n), " ", end.str()});
        break;
    case 2: {
        CString days;
        if (extendedCard) {
            days = ExtendedCardWeekdays(cal.m_nDayOfWeekMask);
        } else {
            const int weekday = cal.m_dtStart.GetDayOfWeek();
            if (weekday >= 0 && weekday < kWeekdayCodeCount) days = g_strWeekdayCodes[weekday];
        }
        value = Concat({"W", Number(n), " ", days.str(), " ", end.str()});
        break;
    }
    case 3:
        value = Concat({"MD", Number(n), " ", end.str()});
        break;
    case 4: {
        const std::string position = cal.m_nInstance == 5 ? "1-" : Number(cal.m_nInstance) + "+";
        value = Concat({"MP", Number(cal.m_nInterval), " ", position, " ",
                        WeekdayMaskToList(cal.m_nDayOfWeekMask).str(), " ", end.str()});
        break;
    }
    case 5:
        value = Concat({"YM1 ", end.str()});
        break;
    case 6:
        value = Concat({"YD", Number(cal.m_nInterval), " ", end.str()});
        break;
    default:
        break;
    }
    return value;
}

void WriteEvent(CEventLineWriter& w, CVCalItem& item, const CString& modelName) {
    const CCalendarItem& cal = item.m_calendar;
    const int category = item.m_nCategory;
    const bool anniversary = category == CATEGORY_ANNIVERSARY;
    const bool extendedCard = IsInModelGroup(ModelGroup::ExtendedCardModels, modelName);

    w.Append("BEGIN:VEVENT\r\n");
    WritePlain(w, VCAL_CATEGORIES, CategoryWordOf(category));
    if (anniversary && w.IsDeclared(PropertyName(VCAL_TRANSP))) WritePlain(w, VCAL_TRANSP, "1");
    if (IsEventDateHeld(cal.m_dtStart)) w.WriteDate(PropertyName(VCAL_DTSTART), cal.m_dtStart);
    if (!anniversary || IsInModelGroup(ModelGroup::AnniversaryEndModels, modelName)) {
        if (IsEventDateHeld(cal.m_dtEnd)) w.WriteDate(PropertyName(VCAL_DTEND), cal.m_dtEnd);
        if (!cal.m_strBody.IsEmpty()) w.WriteClampedText(PropertyName(VCAL_DESCRIPTION), cal.m_strBody, 100);
    }
    if (!cal.m_strLocation.IsEmpty()) {
        const int limit = IsInModelGroup(ModelGroup::Location30Models, modelName) ? 30 : 15;
        w.WriteClampedText(PropertyName(VCAL_LOCATION), cal.m_strLocation, limit);
    }
    if (!cal.m_strSubject.IsEmpty()) {
        if (anniversary && !IsInModelGroup(ModelGroup::SummaryKeepModels, modelName)) {
            w.WriteClampedText(PropertyName(VCAL_DESCRIPTION), cal.m_strSubject, 100);
        } else {
            const int limit = IsInModelGroup(ModelGroup::Summary30Models, modelName) ? 30 : 15;
            w.WriteClampedText(PropertyName(VCAL_SUMMARY), cal.m_strSubject, limit);
        }
    }
    if (cal.m_bReminderSet && IsEventDateHeld(cal.m_dtStart))
        w.WriteDate(PropertyName(VCAL_AALARM), ReminderRunTime(cal));
    if (!extendedCard)
        WritePlain(w, VCAL_CLASS, g_strClassWords[cal.m_nSensitivity != 0 ? CLASS_PRIVATE : CLASS_PUBLIC]);
    // An anniversary or holiday repeats only yearly on this phone: no other
    // rule is written for it.
    const bool yearlyOnly = category == CATEGORY_ANNIVERSARY || category == CATEGORY_HOLIDAY;
    if (cal.m_bIsRecurring && (!yearlyOnly || cal.m_nRecurrenceType == 5 || cal.m_nRecurrenceType == 6))
        WritePlain(w, VCAL_RRULE, RecurrenceValue(cal, category, extendedCard, modelName));
    w.Append("END:VEVENT\r\n");
}

void WriteTask(CEventLineWriter& w, CVCalItem& item, const CString& modelName) {
    const CTaskItem& task = item.m_task;
    // Both date lines of a task are written in any case: a missing date is replaced by the present
    // time.
    const auto dateOrNow = [](const DateTimeValue& value) {
        return FormatDateTimeForModel(value.GetValue() == kNoDateValue ? DateTimeValue::Now() : value);
    };

    w.Append("BEGIN:VTODO\r\n");
    WritePlain(w, VCAL_DTSTART, dateOrNow(task.m_dtStart));
    WritePlain(w, VCAL_DUE, dateOrNow(task.m_dtDue));
    if (task.m_bComplete) WritePlain(w, VCAL_COMPLETED, FormatDateTimeForModel(task.m_dtCompleted));
    if (task.m_bReminderSet) {
        const CString reminder = FormatDateTimeForModel(task.m_dtReminder);
        WritePlain(w, VCAL_AALARM, reminder);
        WritePlain(w, VCAL_DALARM, reminder);
    }
    // Extended-card models get the subject as SUMMARY and the body as DESCRIPTION if declared, 90
    // being the default size. On the others the subject takes the DESCRIPTION line and the body is
    // not sent.
    if (IsInModelGroup(ModelGroup::ExtendedCardModels, modelName)) {
        if (!task.m_strSubject.IsEmpty()) w.WriteClampedText(PropertyName(VCAL_SUMMARY), task.m_strSubject, 30);
        const CString& descriptionName = PropertyName(VCAL_DESCRIPTION);
        if (!task.m_strBody.IsEmpty() && w.IsDeclared(descriptionName))
            w.WriteClampedText(PropertyName(VCAL_DESCRIPTION), task.m_strBody, w.FieldSize(descriptionName, 90));
    } else if (!task.m_strSubject.IsEmpty()) {
        w.WriteClampedText(PropertyName(VCAL_DESCRIPTION), task.m_strSubject, 100);
    }
    CString priority;
    priority.Format("%d", task.m_nPriority);
    WritePlain(w, VCAL_PRIORITY, priority);
    w.Append("END:VTODO\r\n");
}

}  // namespace

int WriteFamily4Object(const CContentsCap& cap, CVCalItem& item, CString& strOut) {
    const CConfigA* model = GetCurrentModel();
    if (model == nullptr) return 1;
    const int category = item.m_nCategory;
    bool event = false;
    // The accepted categories are listed by name, so any other value is refused before a writer
    // exists. A task leaves event false, which selects the VTODO below.
    switch (category) {
    case CATEGORY_APPOINTMENT:
    case CATEGORY_ANNIVERSARY:
    case CATEGORY_HOLIDAY:
    case CATEGORY_MISCELLANEOUS:
    case CATEGORY_MEETING:
    case CATEGORY_IMPORTANT:
    case CATEGORY_PRIVATE:
        event = true;
        break;
    case CATEGORY_TASK:
        break;
    default:
        return 1;
    }

    CEventLineWriter w(cap);
    w.Append("BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n");
    if (event)
        WriteEvent(w, item, model->m_strModelName);
    else
        WriteTask(w, item, model->m_strModelName);
    w.Append("END:VCALENDAR\r\n");
    w.AppendTo(strOut);
    return 0;
}
