// CVCalParser::PostParseProcess and its HSP twin: the parsed property list of
// one vCalendar object into a CVCalItem. The category is settled first (it
// decides whether a property fills the event or the task part), then the
// list is walked once in text order.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "calendar/EventWriterHelpers.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "models/ConfigA.h"
#include "records/ItemRecords.h"
#include "models/ModelGroups.h"
#include "platform/Debug.h"
#include "vobject/ValueDecoder.h"
#include "vobject/VCalParser.h"

namespace {

const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

// The property name followed by each parameter's value text, in an array
// kept from call to call so that its strings keep their storage.
const CStringArray& ParamTexts(const CParsedProperty& property)
{
    static thread_local CStringArray texts;
    texts.SetSize(property.GetSize());
    for (int i = 0; i < property.GetSize(); ++i) texts.ElementAt(i) = property.GetEntry(i)->m_strValue;
    return texts;
}

CString Decode(const CParsedProperty& property, const CString& raw)
{
    CString out;
    DecodeCalendarValue(ParamTexts(property), raw, out);
    return out;
}

// A text property's whole value. The splitter cut it at every unescaped ';',
// but SUMMARY, DESCRIPTION and the other texts have no components: a phone
// that does not escape writes "Lunch; Bob" and means all of it.
CString DecodedText(const CParsedProperty& property)
{
    const CStringArray& values = property.m_arrValues;
    if (values.GetSize() == 1) return Decode(property, values.ElementAt(0));
    CString raw;
    for (int i = 0; i < values.GetSize(); ++i) {
        if (i > 0) raw += ';';
        raw += values.ElementAt(i);
    }
    return Decode(property, raw);
}

CString DecodedFirst(const CParsedProperty& property)
{
    if (property.m_arrValues.IsEmpty()) return Decode(property, CString());
    return Decode(property, property.m_arrValues.ElementAt(0));
}

CStringArray DecodedComponents(const CParsedProperty& property)
{
    CStringArray out;
    for (int i = 0; i < property.m_arrValues.GetSize(); ++i)
        out.Add(Decode(property, property.m_arrValues.GetAt(i)));
    return out;
}

// Leading decimal digits (with an optional sign) as atoi reads them, held to
// the int range.
int DecimalOf(const CString& text)
{
    errno = 0;
    const long value = std::strtol(text.GetString(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

const CParsedProperty* FindPropertyNoCase(const CParsedPropertyList& list, const CString& name)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (property->GetName().CompareNoCase(name) == 0 && property->m_arrValues.GetSize() > 0) return property;
    }
    return nullptr;
}

bool IsFamily01(const CConfigA& model)
{
    return model.m_nPhoneModel == PHONE_FAMILY_0 || model.m_nPhoneModel == PHONE_FAMILY_1;
}

// The first category word of the item, trimmed and upper-cased; false when
// the item has no CATEGORIES.
bool CategoryWord(const CParsedPropertyList& list, CString& word)
{
    const CParsedProperty* property = FindPropertyNoCase(list, PropertyName(VCAL_CATEGORIES));
    if (property == nullptr) return false;
    word = DecodedFirst(*property);
    word.Trim();
    word.MakeUpper();
    return true;
}

// Returns true when step 4 named the item's category text MISCELLANEOUS, so
// that the walk keeps that text instead of the phone's unknown word.
bool ReadCategory(const CParsedPropertyList& list, const CConfigA& model, CVCalItem& item)
{
    bool categoryTextSet = false;
    if (item.m_nCategory == CATEGORY_NONE) {
        CString word;
        if (!CategoryWord(list, word)) {
            item.m_calendar.m_bReminderSet = 0;
            item.m_nCategory = model.m_nPhoneModel == PHONE_FAMILY_4 ? CATEGORY_MISCELLANEOUS : CATEGORY_APPOINTMENT;
        } else {
            static const int kOrder[] = {
                CATEGORY_APPOINTMENT, CATEGORY_ANNIVERSARY, CATEGORY_X_ANNIVERSARY, CATEGORY_MEETING,
                CATEGORY_HOLIDAY,     CATEGORY_PERSONAL,    CATEGORY_MISCELLANEOUS, CATEGORY_BIRTHDAY,
                CATEGORY_SPECIAL_OCCASION, CATEGORY_BUSINESS, CATEGORY_PHONE_CALL, CATEGORY_DATE,
                CATEGORY_TRAVEL,      CATEGORY_IMPORTANT,   CATEGORY_PRIVATE,
            };
            bool matched = false;
            for (int code : kOrder) {
                if (word != g_strCategoryWords[code]) continue;
                matched = true;
                item.m_nCategory = code;
                item.m_calendar.m_bReminderSet = 0;
                if (code == CATEGORY_ANNIVERSARY || code == CATEGORY_X_ANNIVERSARY)
                    item.m_calendar.m_bAnniversary = 1;
                else if (code == CATEGORY_MEETING)
                    item.m_calendar.m_bAnniversary = 0;
                break;
            }
            if (!matched && model.m_nPhoneModel == PHONE_FAMILY_4 &&
                IsInModelGroup(ModelGroup::MiscDefaultModels, model.m_strModelName)) {
                item.m_calendar.m_strCategories = g_strCategoryWords[CATEGORY_MISCELLANEOUS];
                categoryTextSet = true;
            }
        }
    }

    const bool keepsCategory =
        !IsFamily01(model) && IsInModelGroup(ModelGroup::MiscEndModels, model.m_strModelName);
    if ((model.m_nPhoneModel == PHONE_FAMILY_2 || IsPlatformBased(model)) && !keepsCategory && item.m_nCategory != CATEGORY_TASK) {
        item.m_nCategory = CATEGORY_APPOINTMENT;
        item.m_calendar.m_bReminderSet = 0;
        item.m_calendar.m_bAnniversary = 0;
    }
    return categoryTextSet;
}

// The HSP twin's category step: five words, everything else an appointment.
void ReadHspCategory(const CParsedPropertyList& list, CVCalItem& item)
{
    if (item.m_nCategory != CATEGORY_NONE) return;
    item.m_nCategory = CATEGORY_APPOINTMENT;
    item.m_calendar.m_bReminderSet = 0;
    CString word;
    if (!CategoryWord(list, word)) return;
    static const int kWords[] = {CATEGORY_APPOINTMENT, CATEGORY_ANNIVERSARY, CATEGORY_HOLIDAY, CATEGORY_IMPORTANT,
                                 CATEGORY_PRIVATE};
    for (int code : kWords) {
        if (word != g_strCategoryWords[code]) continue;
        item.m_nCategory = code;
        if (code == CATEGORY_ANNIVERSARY) item.m_calendar.m_bAnniversary = 1;
        return;
    }
}

// The UTC offset in minutes of a TZ value such as "+09:00" or "-05:30".
int TimeZoneOffsetMinutes(const CString& value)
{
    int plusCount = 0;
    for (int i = 0; i < value.GetLength(); ++i)
        if (value[i] == '+') ++plusCount;
    const int sign = (value[0] == '+' && plusCount == 1) ? 1 : -1;
    const int hours = DecimalOf(value.Mid(1, 2));
    const int minutes = DecimalOf(value.Mid(4, 2));
    return sign * (hours * 60 + minutes);
}

void Walk(const CParsedPropertyList& list, const CConfigA& model, CVCalItem& item, bool withModelGroups,
          bool keepCategoryText)
{
    CCalendarItem& cal = item.m_calendar;
    CTaskItem& task = item.m_task;
    const bool useTimeZone = CConfigA::IsUseTimeZoneProperty(model.m_nPhoneModel, model.m_strModelName) != 0;

    int tzOffset = 0;
    bool startRead = false;
    DateTimeValue shiftedStart;
    // RRULE and AALARM are read after the walk: both are relative to the
    // start (the weekday shift, the alarm's lead time), which a phone may
    // send after them.
    const CParsedProperty* rrule = nullptr;
    const CParsedProperty* alarm = nullptr;
    bool hasSummary = false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (property->GetName() == PropertyName(VCAL_SUMMARY) && property->m_arrValues.GetSize() > 0) hasSummary = true;
    }

    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (property->m_arrValues.GetSize() == 0) continue;
        const CString name = property->GetName();
        const bool isTask = item.m_nCategory == CATEGORY_TASK;

        if (name == "TZ") {
            tzOffset = TimeZoneOffsetMinutes(DecodedFirst(*property));
        } else if (name == PropertyName(VCAL_DTSTART)) {
            if (item.m_nCategory == CATEGORY_MEMO) continue;
            const CString text = DecodedFirst(*property);
            const DateTimeValue start = ParseDateTimeForModel(text);
            (isTask ? task.m_dtStart : cal.m_dtStart) = start;
            startRead = true;
            shiftedStart = start;
            if (useTimeZone) {
                const int hour = DecimalOf(text.Mid(9, 2)) + tzOffset / 60;
                if (hour != 0 && hour != 24) shiftedStart = start + DateTimeSpan(tzOffset / 1440.0);
            }
        } else if (name == PropertyName(VCAL_DTEND)) {
            cal.m_dtEnd = ParseDateTimeForModel(DecodedFirst(*property));
        } else if (name == PropertyName(VCAL_DUE)) {
            task.m_dtDue = ParseDateTimeForModel(DecodedFirst(*property));
        } else if (name == PropertyName(VCAL_RRULE)) {
            rrule = property;
        } else if (name == PropertyName(VCAL_AALARM)) {
            alarm = property;
        } else if (name == PropertyName(VCAL_PRIORITY)) {
            task.m_nPriority = DecimalOf(DecodedFirst(*property));
        } else if (name == PropertyName(VCAL_CLASS)) {
            CString value = DecodedFirst(*property);
            value.Trim();
            value.MakeUpper();
            if (value == g_strClassWords[CLASS_PRIVATE]) {
                cal.m_nSensitivity = 1;
                task.m_nSensitivity = 1;
            }
        } else if (name == PropertyName(VCAL_STATUS)) {
            task.m_strStatus = DecodedText(*property);
            if (task.m_strStatus == g_strStatusWords[STATUS_COMPLETED]) task.m_bComplete = 1;
        } else if (name == PropertyName(VCAL_COMPLETED)) {
            const CString value = DecodedFirst(*property);
            if (value.IsEmpty()) {
                // An empty COMPLETED withdraws the completion; there is no
                // date to keep.
                task.m_bComplete = 0;
            } else {
                task.m_bComplete = 1;
                task.m_dtCompleted = ParseDateTimeForModel(value);
            }
        } else if (name == PropertyName(VCAL_LOCATION)) {
            cal.m_strLocation = DecodedText(*property);
        } else if (name == PropertyName(VCAL_SUMMARY)) {
            (isTask ? task.m_strSubject : cal.m_strSubject) = DecodedText(*property);
        } else if (name == PropertyName(VCAL_DESCRIPTION)) {
            const CString text = DecodedText(*property);
            if (isTask) {
                task.m_strBody = text;
            } else if (withModelGroups && !hasSummary &&
                       ((item.m_nCategory == CATEGORY_ANNIVERSARY && IsAnniversaryAsDescription()) ||
                        (item.m_nCategory == CATEGORY_MISCELLANEOUS && IsFamily01(model) &&
                         IsInModelGroup(ModelGroup::MiscDescriptionModels, model.m_strModelName)))) {
                // These phones show such an item's title as its DESCRIPTION.
                // An item that also has a SUMMARY keeps that as the subject
                // and its DESCRIPTION as the body, so that neither is lost.
                cal.m_strSubject = text;
            } else {
                cal.m_strBody = text;
            }
        } else if (name == PropertyName(VCAL_CATEGORIES)) {
            if (!keepCategoryText) cal.m_strCategories = DecodedText(*property);
        }
    }

    if (rrule != nullptr) {
        const bool shiftsEventStart = startRead && item.m_nCategory != CATEGORY_TASK;
        ParseRRuleForModel(DecodedFirst(*rrule), cal, shiftsEventStart ? shiftedStart : cal.m_dtStart);
    }
    if (alarm != nullptr) ParseAlarmForModel(DecodedComponents(*alarm), item);
}

}  // namespace

int CVCalParser::PostParseProcess(CVCalItem* pItem)
{
    OutputDebugStringA("Tessaly : PostParseProcess(VCalender)");
    const CConfigA* model = GetCurrentModel();
    if (pItem == nullptr || model == nullptr) return 1;
    const bool keepCategoryText = ReadCategory(m_listProperty, *model, *pItem);
    Walk(m_listProperty, *model, *pItem, true, keepCategoryText);
    return 0;
}

int CVCalParser::PostParseProcess_HSP(CVCalItem* pItem)
{
    const CConfigA* model = GetCurrentModel();
    if (pItem == nullptr || model == nullptr) return 1;
    ReadHspCategory(m_listProperty, *pItem);
    Walk(m_listProperty, *model, *pItem, false, false);
    return 0;
}
