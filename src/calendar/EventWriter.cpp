// CVCalParser::CalItemToVCal: one calendar item or task to one vCalendar 1.0
// object, shaped by the current model's family, predicates and groups and
// by what the phone declared. Family 4 has a layout of its own
// (EventWriterFamily4.cpp).
#include <climits>
#include <cstdint>

#include "calendar/EventLineWriter.h"
#include "calendar/EventWriterHelpers.h"
#include "calendar/EventWriterInternal.h"
#include "capability/ContentsCap.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "manager/ConfigA.h"
#include "manager/ItemRecords.h"
#include "manager/ModelGroups.h"
#include "platform/Debug.h"
#include "vobject/VCalParser.h"

namespace {

const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

bool IsTarnBased(const CConfigA& model)
{
    return CConfigA::IsTarn3OfQuillBased(model.m_nPhoneModel, model.m_strModelName) ||
           CConfigA::IsTarn25OfQuillBased(model.m_nPhoneModel, model.m_strModelName);
}

bool IsFamily01(const CConfigA& model)
{
    return model.m_nPhoneModel == PHONE_FAMILY_0 || model.m_nPhoneModel == PHONE_FAMILY_1;
}

bool In(ModelGroup group, const CConfigA& model) { return IsInModelGroup(group, model.m_strModelName); }

void WriteEventBlock(CEventLineWriter& w, const CConfigA& model, CVCalItem& item)
{
    const CCalendarItem& cal = item.m_calendar;
    const int category = item.m_nCategory;
    const bool family01 = IsFamily01(model);
    const bool capabilityLess = model.m_nPhoneModel == PHONE_FAMILY_0 && In(ModelGroup::CapabilityLessModels, model);
    const bool asDescription = IsAnniversaryAsDescription();

    w.Append("BEGIN:VEVENT\r\n");

    // CATEGORIES: the category word; an undeclared property still carries
    // the word, or the record's own text on family 2 and the Tarn models.
    const CString& categoryName = PropertyName(VCAL_CATEGORIES);
    const CString word = CategoryWordOf(category);
    if (w.IsDeclared(categoryName)) {
        if (!word.IsEmpty()) w.WriteDeclared(categoryName, word);
    } else {
        const CString value =
            (model.m_nPhoneModel == PHONE_FAMILY_2 || IsTarnBased(model)) ? cal.m_strCategories : word;
        if (!value.IsEmpty()) w.WriteUndeclaredDefault(categoryName, value);
    }

    w.WriteDeclared(PropertyName(VCAL_DTSTART), FormatDateTimeForModel(cal.m_dtStart));
    if (category != CATEGORY_MISCELLANEOUS || In(ModelGroup::MiscEndModels, model))
        w.WriteDeclared(PropertyName(VCAL_DTEND), FormatDateTimeForModel(cal.m_dtEnd));

    if (In(ModelGroup::ClassAndCountModels, model))
        w.WriteFixed(PropertyName(VCAL_CLASS), g_strClassWords[cal.m_nSensitivity == 0 ? CLASS_PUBLIC : CLASS_PRIVATE]);

    const CString& locationName = PropertyName(VCAL_LOCATION);
    if (!cal.m_strLocation.IsEmpty()) {
        if (capabilityLess)
            w.WriteFixed(locationName, EscapeForModel(cal.m_strLocation, w.FieldSize(locationName, 100)));
        else
            w.WriteDeclared(locationName, EscapeForModel(cal.m_strLocation, w.FieldSize(locationName, 15)));
    }

    const CString& descriptionName = PropertyName(VCAL_DESCRIPTION);
    if (!cal.m_strBody.IsEmpty()) {
        if (family01 && category == CATEGORY_ANNIVERSARY) {
            if (In(ModelGroup::AnniversaryDescriptionModels, model))
                w.WriteDeclared(descriptionName, EscapeForModel(cal.m_strBody, w.FieldSize(descriptionName, 100)));
        } else if (family01 && category == CATEGORY_MISCELLANEOUS) {
            if (In(ModelGroup::MiscDescriptionModels, model))
                w.WriteDeclared(descriptionName, EscapeForModel(cal.m_strBody, w.FieldSize(descriptionName, 100)));
        } else if (capabilityLess) {
            w.WriteFixed(descriptionName, EscapeForModel(cal.m_strBody, w.FieldSize(descriptionName, 500)));
        } else {
            w.WriteDeclared(descriptionName, EscapeForModel(cal.m_strBody, w.FieldSize(descriptionName, 500)));
        }
    }

    const CString& summaryName = PropertyName(VCAL_SUMMARY);
    if (!cal.m_strSubject.IsEmpty()) {
        CString name = summaryName;
        int limit = 0;
        if (In(ModelGroup::ShortSummaryModels, model)) {
            limit = 50;
        } else if (capabilityLess) {
            limit = w.FieldSize(summaryName, 100);
        } else if (model.m_nPhoneModel == PHONE_FAMILY_0 && category == CATEGORY_ANNIVERSARY &&
                   In(ModelGroup::AnniversarySummaryModels, model)) {
            limit = 100;
        } else if (family01 && category == CATEGORY_ANNIVERSARY) {
            if (asDescription) {
                name = descriptionName;
                limit = 100;
            } else if (In(ModelGroup::AnniversaryLongSummaryModels, model)) {
                limit = 160;
            } else if (In(ModelGroup::AnniversaryMidSummaryModels, model)) {
                limit = 100;
            } else {
                limit = 15;
            }
        } else if (family01 && category == CATEGORY_MISCELLANEOUS) {
            if (asDescription) {
                name = descriptionName;
                limit = 100;
            } else if (In(ModelGroup::MiscSummaryModels, model)) {
                limit = 100;
            } else {
                limit = w.FieldSize(summaryName, 100);
            }
        } else {
            limit = w.FieldSize(summaryName, 15);
        }
        w.WriteDeclared(name, EscapeForModel(cal.m_strSubject, limit));
    }

    if (cal.m_bReminderSet) w.WriteDeclared(PropertyName(VCAL_AALARM), BuildEventAlarmForModel(cal));

    if (CConfigA::IsUseTimeZoneProperty(model.m_nPhoneModel, model.m_strModelName))
        w.WritePlain("TZ", FormatUtcOffset(), 50, CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE);

    if (cal.m_bIsRecurring) w.WriteDeclared(PropertyName(VCAL_RRULE), BuildRRuleForModel(cal));

    w.Append("END:VEVENT\r\n");
}

void WriteTaskDate(CEventLineWriter& w, const CConfigA& model, VCalProperty property, DateTimeValue value)
{
    const CString& name = PropertyName(property);
    const bool missing = value.GetValue() == kNoDateValue;
    if (In(ModelGroup::TaskLocalDateModels, model)) {
        if (!missing) w.WriteDeclared(name, FormatDateTimeForModel(value));
    } else if (In(ModelGroup::TaskMidnightDateModels, model)) {
        DateTimeValue midnight;
        midnight.SetDateTime(std::uint16_t(value.GetYear()), std::uint16_t(value.GetMonth()),
                             std::uint16_t(value.GetDay()), 0, 0, 0);
        w.WriteDeclared(name, FormatDateTimeForModel(midnight));
    } else if (CConfigA::IsAbleToTaskNoDateEnc(model.m_nPhoneModel, model.m_strModelName)) {
        if (!missing) w.WriteDeclared(name, FormatTaskDate(value, 0));
    } else {
        w.WriteDeclared(name, FormatTaskDate(value, 0));
    }
}

void WriteTaskBlock(CEventLineWriter& w, const CConfigA& model, CVCalItem& item)
{
    const CTaskItem& task = item.m_task;
    w.Append("BEGIN:VTODO\r\n");

    DateTimeValue start = task.m_dtStart;
    DateTimeValue due = task.m_dtDue;
    if (In(ModelGroup::TaskTodayModels, model)) {
        const DateTimeValue now = DateTimeValue::Now();
        DateTimeValue today;
        today.SetDateTime(std::uint16_t(now.GetYear()), std::uint16_t(now.GetMonth()), std::uint16_t(now.GetDay()),
                          0, 0, 0);
        if (start.GetValue() == kNoDateValue) start = today;
        if (due.GetValue() == kNoDateValue) due = today;
    }
    WriteTaskDate(w, model, VCAL_DTSTART, start);
    WriteTaskDate(w, model, VCAL_DUE, due);

    const CString& summaryName = PropertyName(VCAL_SUMMARY);
    const CString& descriptionName = PropertyName(VCAL_DESCRIPTION);
    if (!task.m_strSubject.IsEmpty()) {
        if (IsFamily01(model) && IsAnniversaryAsDescription()) {
            w.WriteDeclared(descriptionName, EscapeForModel(task.m_strSubject, w.FieldSize(descriptionName, 100)));
        } else {
            const int limit = In(ModelGroup::TaskSummaryModels, model) ? 100 : w.FieldSize(summaryName, 15);
            w.WriteDeclared(summaryName, EscapeForModel(task.m_strSubject, limit));
        }
    }

    if (task.m_bReminderSet) {
        bool withDAlarm = false;
        const CString value = BuildTaskAlarmForModel(task, &withDAlarm);
        if (withDAlarm) w.WriteDeclared(PropertyName(VCAL_DALARM), value);
        w.WriteDeclared(PropertyName(VCAL_AALARM), value);
    }

    w.WriteDeclared(PropertyName(VCAL_STATUS), g_strStatusWords[task.m_bComplete ? STATUS_COMPLETED : STATUS_NEEDS_ACTION]);

    if (!task.m_strBody.IsEmpty() && CConfigA::ISTaskHaveDesc(model.m_nPhoneModel, model.m_strModelName))
        w.WriteDeclared(descriptionName, EscapeForModel(task.m_strBody, w.FieldSize(descriptionName, 100)));

    if (In(ModelGroup::ClassAndCountModels, model))
        w.WriteFixed(PropertyName(VCAL_CLASS), g_strClassWords[task.m_nSensitivity == 0 ? CLASS_PUBLIC : CLASS_PRIVATE]);

    CString priority;
    priority.Format("%d", task.m_nPriority);
    w.WriteDeclared(PropertyName(VCAL_PRIORITY), priority);

    w.Append("END:VTODO\r\n");
}

}  // namespace

CString CategoryWordOf(int category)
{
    if (category < 0 || category >= kCategoryWordCount) return CString();
    return g_strCategoryWords[category];
}

int CVCalParser::CalItemToVCal(CVCalItem* pItem, CString& strOut)
{
    OutputDebugStringA("Tessaly : CalItemToVCal");
    const CConfigA* model = GetCurrentModel();
    if (m_pCap == nullptr || model == nullptr || pItem == nullptr) return 1;
    if (model->m_nPhoneModel == PHONE_FAMILY_4) return WriteFamily4Object(*m_pCap, *pItem, strOut);

    const int category = pItem->m_nCategory;
    const bool task = category == CATEGORY_TASK;
    const bool event = category == CATEGORY_NONE || category == CATEGORY_APPOINTMENT ||
                       category == CATEGORY_ANNIVERSARY ||
                       (category >= CATEGORY_HOLIDAY && category < kCategoryWordCount);
    if (!task && !event) return 1;

    CEventLineWriter w(*m_pCap);
    w.Append("BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\n");
    if (task) {
        WriteTaskBlock(w, *model, *pItem);
    } else {
        WriteEventBlock(w, *model, *pItem);
        // The capability-less model shows an anniversary only in the form the
        // rewrite gives it (today's dates and an RRULE of -1).
        if (model->m_nPhoneModel == PHONE_FAMILY_0 && In(ModelGroup::CapabilityLessModels, *model) &&
            pItem->m_calendar.m_bAnniversary) {
            w.Append("END:VCALENDAR\r\n");
            ApplyAnniversaryRewrite(w.Text());
            pItem->m_calendar.m_bAnniversary = 0;
            w.AppendTo(strOut);
            return 0;
        }
    }
    w.Append("END:VCALENDAR\r\n");
    w.AppendTo(strOut);
    return 0;
}

int CVCalParser::CalItemToVCal_HSP(CVCalItem* pItem, CString& strOut)
{
    OutputDebugStringA("Tessaly : CalItemToVCal_HSP");
    const CConfigA* model = GetCurrentModel();
    if (m_pCap == nullptr || model == nullptr || pItem == nullptr) return 1;
    // Family 4 has no HSP layout: nothing is written, and that is reported.
    if (model->m_nPhoneModel == PHONE_FAMILY_4) return 1;
    return WriteHspObject(*m_pCap, *pItem, strOut);
}

DateTimeValue ReminderRunTime(const CCalendarItem& calendar)
{
    DateTimeSpan lead;
    switch (calendar.m_nReminderUnit) {
    case 1:
        lead.Set(0, 0, calendar.m_nReminderLead, 0);
        break;
    case 2:
        lead.Set(0, calendar.m_nReminderLead, 0, 0);
        break;
    case 3:
        lead.Set(calendar.m_nReminderLead, 0, 0, 0);
        break;
    case 4: {
        // A lead of more weeks than a span can hold gives an invalid span
        // either way; the product must not overflow on the way there.
        const std::int64_t days = std::int64_t(calendar.m_nReminderLead) * 7;
        lead.Set(days > INT32_MAX ? INT32_MAX : days < INT32_MIN ? INT32_MIN : std::int32_t(days), 0, 0, 0);
        break;
    }
        break;
    default:
        break;
    }
    return calendar.m_dtStart - lead;
}
