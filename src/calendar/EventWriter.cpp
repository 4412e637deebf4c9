// CVCalParser::CalItemToVCal: one calendar item or task to one vCalendar 1.0
// object, shaped by the current model's family, predicates and groups and
// by what the phone declared. Family 4 has a layout of its own
// (EventWriterFamily4.cpp).
#include <climits>
#include <cstdint>

#include "calendar/EventLineWriter_p.h"
#include "calendar/EventWriterHelpers_p.h"
#include "calendar/EventWriter_p.h"
#include "capability/ContentsCap.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "platform/Debug.h"
#include "records/ItemRecords.h"
#include "vobject/VCalParser.h"

namespace {

const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

bool IsFamily01(const CConfigA& model) {
    return model.m_nPhoneModel == PHONE_FAMILY_0 || model.m_nPhoneModel == PHONE_FAMILY_1;
}

bool In(ModelGroup group, const CConfigA& model) { return IsInModelGroup(group, model.m_strModelName); }

// What an event's text fields depend on besides the record.
struct EventContext {
    const CConfigA& model;
    int category;
    bool family01;
    bool capabilityLess;
    bool asDescription;  // the anniversary text goes to the body (IsAnniversaryAsDescription)

    bool In(ModelGroup group) const { return ::In(group, model); }
    bool Anniversary01() const { return family01 && category == CATEGORY_ANNIVERSARY; }
    bool Misc01() const { return family01 && category == CATEGORY_MISCELLANEOUS; }
};

// How a text field's length limit is found: a fixed length, or the size the
// phone declares with the row's length when it declares none.
enum class Limit { Fixed, DeclaredOr };
// How the field is written: as declared (dropped when undeclared), always,
// or not at all.
enum class Write { Declared, Always, Never };

struct TextFieldRow {
    bool (*when)(const EventContext&);
    VCalProperty property;
    Limit limit;
    int length;
    Write write;
};

// The event's subject: the first row that holds gives the line and its limit.
const TextFieldRow kSummaryRows[] = {
    // The short-summary models cut at 50 whatever the phone declares.
    {[](const EventContext& c) { return c.In(ModelGroup::ShortSummaryModels); }, VCAL_SUMMARY, Limit::Fixed, 50,
     Write::Declared},
    {[](const EventContext& c) { return c.capabilityLess; }, VCAL_SUMMARY, Limit::DeclaredOr, 100, Write::Declared},
    // Family-0 anniversary-summary models take the long anniversary title.
    {[](const EventContext& c) {
         return c.model.m_nPhoneModel == PHONE_FAMILY_0 && c.category == CATEGORY_ANNIVERSARY &&
                c.In(ModelGroup::AnniversarySummaryModels);
     },
     VCAL_SUMMARY, Limit::Fixed, 100, Write::Declared},
    // An anniversary whose text is its body: the subject is written as the DESCRIPTION.
    {[](const EventContext& c) { return c.Anniversary01() && c.asDescription; }, VCAL_DESCRIPTION, Limit::Fixed, 100,
     Write::Declared},
    {[](const EventContext& c) { return c.Anniversary01() && c.In(ModelGroup::AnniversaryLongSummaryModels); },
     VCAL_SUMMARY, Limit::Fixed, 160, Write::Declared},
    {[](const EventContext& c) { return c.Anniversary01() && c.In(ModelGroup::AnniversaryMidSummaryModels); },
     VCAL_SUMMARY, Limit::Fixed, 100, Write::Declared},
    {[](const EventContext& c) { return c.Anniversary01(); }, VCAL_SUMMARY, Limit::Fixed, 15, Write::Declared},
    // A miscellaneous item whose text is its body, as for anniversaries.
    {[](const EventContext& c) { return c.Misc01() && c.asDescription; }, VCAL_DESCRIPTION, Limit::Fixed, 100,
     Write::Declared},
    {[](const EventContext& c) { return c.Misc01() && c.In(ModelGroup::MiscSummaryModels); }, VCAL_SUMMARY,
     Limit::Fixed, 100, Write::Declared},
    {[](const EventContext& c) { return c.Misc01(); }, VCAL_SUMMARY, Limit::DeclaredOr, 100, Write::Declared},
    // Every other event.
    {[](const EventContext&) { return true; }, VCAL_SUMMARY, Limit::DeclaredOr, 15, Write::Declared},
};

// The event's body.
const TextFieldRow kDescriptionRows[] = {
    // Family-0/1 anniversaries and miscellaneous items carry a body only on
    // the models of their description group.
    {[](const EventContext& c) { return c.Anniversary01() && c.In(ModelGroup::AnniversaryDescriptionModels); },
     VCAL_DESCRIPTION, Limit::DeclaredOr, 100, Write::Declared},
    {[](const EventContext& c) { return c.Anniversary01(); }, VCAL_DESCRIPTION, Limit::Fixed, 0, Write::Never},
    {[](const EventContext& c) { return c.Misc01() && c.In(ModelGroup::MiscDescriptionModels); }, VCAL_DESCRIPTION,
     Limit::DeclaredOr, 100, Write::Declared},
    {[](const EventContext& c) { return c.Misc01(); }, VCAL_DESCRIPTION, Limit::Fixed, 0, Write::Never},
    // A capability-less phone gets the body even though it declares nothing.
    {[](const EventContext& c) { return c.capabilityLess; }, VCAL_DESCRIPTION, Limit::DeclaredOr, 500, Write::Always},
    {[](const EventContext&) { return true; }, VCAL_DESCRIPTION, Limit::DeclaredOr, 500, Write::Declared},
};

template <size_t N>
const TextFieldRow& FirstRow(const TextFieldRow (&rows)[N], const EventContext& context) {
    for (const TextFieldRow& row : rows)
        if (row.when(context)) return row;
    return rows[N - 1];
}

// Writes one text field by the first row that holds for the event.
template <size_t N>
void WriteTextField(CEventLineWriter& w, const TextFieldRow (&rows)[N], const EventContext& context,
                    const CString& text) {
    const TextFieldRow& row = FirstRow(rows, context);
    if (row.write == Write::Never) return;
    const CString& name = PropertyName(row.property);
    const int limit = row.limit == Limit::Fixed ? row.length : w.FieldSize(name, row.length);
    const CString value = EscapeForModel(text, limit);
    if (row.write == Write::Always)
        w.WriteFixed(name, value);
    else
        w.WriteDeclared(name, value);
}

void WriteEventBlock(CEventLineWriter& w, const CConfigA& model, CVCalItem& item) {
    const CCalendarItem& cal = item.m_calendar;
    const int category = item.m_nCategory;
    const bool family01 = IsFamily01(model);
    const bool capabilityLess = model.m_nPhoneModel == PHONE_FAMILY_0 && In(ModelGroup::CapabilityLessModels, model);
    w.Append("BEGIN:VEVENT\r\n");

    // CATEGORIES: the category word; an undeclared property still carries
    // the word, or the record's own text on family 2 and the Tarn models.
    const CString& categoryName = PropertyName(VCAL_CATEGORIES);
    const CString word = CategoryWordOf(category);
    if (w.IsDeclared(categoryName)) {
        if (!word.IsEmpty()) w.WriteDeclared(categoryName, word);
    } else {
        const CString value =
            (model.m_nPhoneModel == PHONE_FAMILY_2 || IsPlatformBased(model)) ? cal.m_strCategories : word;
        if (!value.IsEmpty()) w.WriteUndeclaredDefault(categoryName, value);
    }

    // A date is written when the record holds one and the model has a form
    // for it. The anniversary rewrite puts today's dates into both lines
    // whatever the record holds, so there they are always written.
    const bool datesRewritten = capabilityLess && cal.m_bAnniversary;
    const bool writesDates = ModelWritesDates();
    const auto writeDate = [&](VCalProperty property, const DateTimeValue& value) {
        if (datesRewritten || (writesDates && IsEventDateHeld(value)))
            w.WriteDeclared(PropertyName(property), FormatDateTimeForModel(value));
    };
    writeDate(VCAL_DTSTART, cal.m_dtStart);
    if (category != CATEGORY_MISCELLANEOUS || In(ModelGroup::MiscEndModels, model)) writeDate(VCAL_DTEND, cal.m_dtEnd);

    if (In(ModelGroup::ClassAndCountModels, model))
        w.WriteFixed(PropertyName(VCAL_CLASS), g_strClassWords[cal.m_nSensitivity == 0 ? CLASS_PUBLIC : CLASS_PRIVATE]);

    const CString& locationName = PropertyName(VCAL_LOCATION);
    if (!cal.m_strLocation.IsEmpty()) {
        if (capabilityLess)
            w.WriteFixed(locationName, EscapeForModel(cal.m_strLocation, w.FieldSize(locationName, 100)));
        else
            w.WriteDeclared(locationName, EscapeForModel(cal.m_strLocation, w.FieldSize(locationName, 15)));
    }

    const EventContext context{model, category, family01, capabilityLess, IsAnniversaryAsDescription()};
    if (!cal.m_strBody.IsEmpty()) WriteTextField(w, kDescriptionRows, context, cal.m_strBody);
    if (!cal.m_strSubject.IsEmpty()) WriteTextField(w, kSummaryRows, context, cal.m_strSubject);

    // The run time is the start less the lead: without a start there is none.
    if (cal.m_bReminderSet && writesDates && IsEventDateHeld(cal.m_dtStart))
        w.WriteDeclared(PropertyName(VCAL_AALARM), BuildEventAlarmForModel(cal));

    if (CConfigA::IsUseTimeZoneProperty(model.m_nPhoneModel, model.m_strModelName))
        w.WritePlain("TZ", FormatUtcOffset(), 50, CONTENTS_ENCODING_NONE, CONTENTS_CHARSET_NONE);

    // A rule that ends on a date the model cannot write would repeat for ever.
    if (cal.m_bIsRecurring && (writesDates || cal.m_dtPatternEnd.GetValue() == kNoDateValue))
        w.WriteDeclared(PropertyName(VCAL_RRULE), BuildRRuleForModel(cal));

    w.Append("END:VEVENT\r\n");
}

void WriteTaskDate(CEventLineWriter& w, const CConfigA& model, VCalProperty property, DateTimeValue value) {
    const CString& name = PropertyName(property);
    const bool missing = value.GetValue() == kNoDateValue;
    if (In(ModelGroup::TaskLocalDateModels, model)) {
        if (!missing && ModelWritesDates()) w.WriteDeclared(name, FormatDateTimeForModel(value));
    } else if (In(ModelGroup::TaskMidnightDateModels, model)) {
        if (!ModelWritesDates()) return;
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

void WriteTaskBlock(CEventLineWriter& w, const CConfigA& model, CVCalItem& item) {
    const CTaskItem& task = item.m_task;
    w.Append("BEGIN:VTODO\r\n");

    DateTimeValue start = task.m_dtStart;
    DateTimeValue due = task.m_dtDue;
    if (In(ModelGroup::TaskTodayModels, model)) {
        const DateTimeValue now = DateTimeValue::Now();
        DateTimeValue today;
        today.SetDateTime(std::uint16_t(now.GetYear()), std::uint16_t(now.GetMonth()), std::uint16_t(now.GetDay()), 0,
                          0, 0);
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

    if (task.m_bReminderSet && ModelWritesDates()) {
        bool withDAlarm = false;
        const CString value = BuildTaskAlarmForModel(task, &withDAlarm);
        if (withDAlarm) w.WriteDeclared(PropertyName(VCAL_DALARM), value);
        w.WriteDeclared(PropertyName(VCAL_AALARM), value);
    }

    w.WriteDeclared(PropertyName(VCAL_STATUS),
                    g_strStatusWords[task.m_bComplete ? STATUS_COMPLETED : STATUS_NEEDS_ACTION]);

    if (!task.m_strBody.IsEmpty() && CConfigA::ISTaskHaveDesc(model.m_nPhoneModel, model.m_strModelName))
        w.WriteDeclared(descriptionName, EscapeForModel(task.m_strBody, w.FieldSize(descriptionName, 100)));

    if (In(ModelGroup::ClassAndCountModels, model))
        w.WriteFixed(PropertyName(VCAL_CLASS),
                     g_strClassWords[task.m_nSensitivity == 0 ? CLASS_PUBLIC : CLASS_PRIVATE]);

    CString priority;
    priority.Format("%d", task.m_nPriority);
    w.WriteDeclared(PropertyName(VCAL_PRIORITY), priority);

    w.Append("END:VTODO\r\n");
}

}  // namespace

CString CategoryWordOf(int category) {
    if (category < 0 || category >= kCategoryWordCount) return CString();
    return g_strCategoryWords[category];
}

int CVCalParser::CalItemToVCal(CVCalItem* pItem, CString& strOut) {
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

DateTimeValue ReminderRunTime(const CCalendarItem& calendar) {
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
    } break;
    default:
        break;
    }
    return calendar.m_dtStart - lead;
}
