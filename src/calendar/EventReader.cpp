// CVCalParser::PostParseProcess: the parsed property list of one vCalendar
// object into a CVCalItem (the HSP twin is EventReaderHSP.cpp). The category is settled first (it
// decides whether a property fills the event or the task part), then the
// list is walked once in text order.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "calendar/EventReader_p.h"
#include "calendar/EventWriterHelpers_p.h"
#include "datetime/DateTimeForms.h"
#include "datetime/KeywordTables.h"
#include "datetime/RecurrenceCodec.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "platform/CodePage.h"
#include "platform/Debug.h"
#include "records/ItemRecords.h"
#include "vobject/TakeRecord.h"
#include "vobject/VCalParser.h"
#include "vobject/ValueDecoder.h"

namespace {

const CString& PropertyName(VCalProperty property) { return g_strVCalProperties[property]; }

CString Decode(const CParsedProperty& property, const CString& raw) {
    CString out;
    DecodeCodedValue(ScanValueCoding(property), raw, out);
    return out;
}

// The property name (entry 0) without a copy.
std::string_view NameOf(const CParsedProperty& property) { return property.NameView(); }

constexpr int kQuotedPrintable = 1;  // VALUE_CODING::nEncoding

bool IsAscii(const std::string& text) {
    unsigned char high = 0;
    for (const char c : text) high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

// Whether decoding gives an ASCII text back as it is: no quoted-printable
// and a charset whose ASCII is ASCII. Dates, numbers and keywords are such
// texts; they are then read where they are held instead of copied.
bool DecodesAsciiUnchanged(const CParsedProperty& property) {
    const VALUE_CODING coding = ScanValueCoding(property);
    if (coding.nEncoding == kQuotedPrintable) return false;
    switch (coding.nCodePage) {
    case 0:
    case CP_UTF8:
    case CP_US_ASCII:
    case CP_ISO_8859_1:
    case CP_WINDOWS_1252:
        return true;
    default:
        return false;
    }
}

// Component i decoded; the held component itself when decoding would not
// change it (then valid until the property's next component is read).
const CString& DecodedComponentRef(const CParsedProperty& property, int i, CString& scratch) {
    const CString& raw = property.m_arrValues.Ref(i);
    if (IsAscii(raw.str()) && DecodesAsciiUnchanged(property)) return raw;
    scratch = Decode(property, raw);
    return scratch;
}

// A text property's whole value. The splitter cut it at every unescaped ';',
// but SUMMARY, DESCRIPTION and the other texts have no components: a phone
// that does not escape writes "Lunch; Bob" and means all of it.
CString DecodedText(const CParsedProperty& property) {
    const CValueComponents& values = property.m_arrValues;
    if (values.GetSize() == 1) return Decode(property, values.Ref(0));
    CString raw;
    for (int i = 0; i < values.GetSize(); ++i) {
        if (i > 0) raw += ';';
        raw += values.GetAt(i);
    }
    return Decode(property, raw);
}

CString DecodedFirst(const CParsedProperty& property) {
    if (property.m_arrValues.IsEmpty()) return Decode(property, CString());
    return Decode(property, property.m_arrValues.Ref(0));
}

// Leading decimal digits (with an optional sign) as atoi reads them, held to
// the int range.
int DecimalOf(const CString& text) {
    errno = 0;
    const long value = std::strtol(text.GetString(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

const CParsedProperty* FindPropertyNoCase(const CParsedPropertyList& list, const CString& name) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (SameTextNoCase(NameOf(*property), name.str()) && !property->m_arrValues.IsEmpty()) return property;
    }
    return nullptr;
}

bool IsFamily01(const CConfigA& model) {
    return model.m_nPhoneModel == PHONE_FAMILY_0 || model.m_nPhoneModel == PHONE_FAMILY_1;
}

// Returns true when step 4 named the item's category text MISCELLANEOUS, so
// that the walk keeps that text instead of the phone's unknown word.
bool ReadCategory(const CParsedPropertyList& list, const CConfigA& model, CVCalItem& item) {
    bool categoryTextSet = false;
    if (item.m_nCategory == CATEGORY_NONE) {
        CString word;
        if (!CategoryWord(list, word)) {
            item.m_calendar.m_bReminderSet = 0;
            item.m_nCategory = model.m_nPhoneModel == PHONE_FAMILY_4 ? CATEGORY_MISCELLANEOUS : CATEGORY_APPOINTMENT;
        } else {
            static const int kOrder[] = {
                CATEGORY_APPOINTMENT,      CATEGORY_ANNIVERSARY, CATEGORY_X_ANNIVERSARY, CATEGORY_MEETING,
                CATEGORY_HOLIDAY,          CATEGORY_PERSONAL,    CATEGORY_MISCELLANEOUS, CATEGORY_BIRTHDAY,
                CATEGORY_SPECIAL_OCCASION, CATEGORY_BUSINESS,    CATEGORY_PHONE_CALL,    CATEGORY_DATE,
                CATEGORY_TRAVEL,           CATEGORY_IMPORTANT,   CATEGORY_PRIVATE,
            };
            bool matched = false;
            for (int code : kOrder) {
                if (!SameText(word, g_strCategoryWords[code])) continue;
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

    const bool keepsCategory = !IsFamily01(model) && IsInModelGroup(ModelGroup::MiscEndModels, model.m_strModelName);
    if ((model.m_nPhoneModel == PHONE_FAMILY_2 || IsPlatformBased(model)) && !keepsCategory &&
        item.m_nCategory != CATEGORY_TASK) {
        item.m_nCategory = CATEGORY_APPOINTMENT;
        item.m_calendar.m_bReminderSet = 0;
        item.m_calendar.m_bAnniversary = 0;
    }
    return categoryTextSet;
}

// The UTC offset in minutes of a TZ value such as "+09:00" or "-05:30".
int TimeZoneOffsetMinutes(const CString& value) {
    int plusCount = 0;
    for (int i = 0; i < value.GetLength(); ++i)
        if (value[i] == '+') ++plusCount;
    const int sign = (value[0] == '+' && plusCount == 1) ? 1 : -1;
    const int hours = DecimalOf(value.Mid(1, 2));
    const int minutes = DecimalOf(value.Mid(4, 2));
    return sign * (hours * 60 + minutes);
}

// What a walk leaves for the later properties: the start, its shift, and
// the rule and alarm lines kept for the end.
struct Walk {
    Walk(const CConfigA& m, CVCalItem& i, WalkOptions o) : model(m), item(i), options(o) {}

    const CConfigA& model;
    CVCalItem& item;
    WalkOptions options;
    bool hasSummary = false;
    bool hasAlarm = false;  // an AALARM the walk will keep
    bool useTimeZone = false;
    DATE_READING dates;
    int tzOffset = 0;
    bool startRead = false;
    DateTimeValue shiftedStart;
    // RRULE and AALARM are read after the walk: both are relative to the
    // start (the weekday shift, the alarm's lead time), which a phone may
    // send after them.
    const CParsedProperty* rrule = nullptr;
    const CParsedProperty* alarm = nullptr;
    // DALARM: the reminder when there is no AALARM.
    const CParsedProperty* displayAlarm = nullptr;
    CString scratch;  // a decoded component that differs from the held one

    bool IsTask() const { return item.m_nCategory == CATEGORY_TASK; }
    // The property went into the member named as it is in the record JSON.
    void Took(const CParsedProperty& p, const char* member, TAKE_OUTCOME outcome = TAKE_TAKEN) const {
        NoteTake(options.pTake, p, -1, outcome, member);
    }
    // A date-time went into the member, read or not.
    void TookDate(const CParsedProperty& p, const char* member, const DateTimeValue& value) const {
        Took(p, member, value.IsValid() ? TAKE_TAKEN : TAKE_UNDECODABLE);
    }
};

// The first component, decoded; valid until the property's next component
// is read. The walk reads dates and numbers through it.
const CString& FirstRef(Walk& w, const CParsedProperty& p) { return DecodedComponentRef(p, 0, w.scratch); }

void ReadTimeZone(Walk& w, const CParsedProperty& p) {
    w.tzOffset = TimeZoneOffsetMinutes(FirstRef(w, p));
    w.Took(p, "start", TAKE_JOINED);
}

void ReadStart(Walk& w, const CParsedProperty& p) {
    if (w.item.m_nCategory == CATEGORY_MEMO) return;
    const CString& text = FirstRef(w, p);
    const DateTimeValue start = ParseDateTimeForModel(text, w.dates);
    (w.IsTask() ? w.item.m_task.m_dtStart : w.item.m_calendar.m_dtStart) = start;
    w.TookDate(p, "start", start);
    w.startRead = true;
    w.shiftedStart = start;
    if (w.useTimeZone) {
        const int hour = DecimalOf(text.Mid(9, 2)) + w.tzOffset / 60;
        if (hour != 0 && hour != 24) w.shiftedStart = start + DateTimeSpan(w.tzOffset / 1440.0);
    }
}

void ReadEnd(Walk& w, const CParsedProperty& p) {
    w.item.m_calendar.m_dtEnd = ParseDateTimeForModel(FirstRef(w, p), w.dates);
    if (!w.IsTask()) w.TookDate(p, "end", w.item.m_calendar.m_dtEnd);
}
void ReadDue(Walk& w, const CParsedProperty& p) {
    w.item.m_task.m_dtDue = ParseDateTimeForModel(FirstRef(w, p), w.dates);
    if (w.IsTask()) w.TookDate(p, "due", w.item.m_task.m_dtDue);
}
// The last of each is the one read; an earlier one is never read.
void Keep(Walk& w, const CParsedProperty*& kept, const CParsedProperty& p, const char* member) {
    if (kept != nullptr && w.options.pTake) w.options.pTake->Replaced(*kept, p, member);
    kept = &p;
}
void KeepRule(Walk& w, const CParsedProperty& p) {
    if (!w.IsTask()) return Keep(w, w.rrule, p, "isRecurring");
    // A task holds no rule, whichever line.
    if (w.rrule != nullptr) w.Took(*w.rrule, "isRecurring", TAKE_RULE);
    w.rrule = &p;
}
void KeepAlarm(Walk& w, const CParsedProperty& p) { Keep(w, w.alarm, p, "reminderSet"); }
void KeepDisplayAlarm(Walk& w, const CParsedProperty& p) {
    if (!w.hasAlarm) return Keep(w, w.displayAlarm, p, "reminderSet");
    // Beside an AALARM no DALARM is the reminder (the last one is noted so
    // after the walk).
    if (w.displayAlarm != nullptr) w.Took(*w.displayAlarm, "reminderSet", TAKE_MEMBER_TAKEN);
    w.displayAlarm = &p;
}
void ReadPriority(Walk& w, const CParsedProperty& p) {
    w.item.m_task.m_nPriority = DecimalOf(FirstRef(w, p));
    if (w.IsTask()) w.Took(p, "priority");
}

void ReadClass(Walk& w, const CParsedProperty& p) {
    CString value = DecodedFirst(p);
    value.Trim();
    value.MakeUpper();
    if (value == g_strClassWords[CLASS_PRIVATE]) {
        w.item.m_calendar.m_nSensitivity = 1;
        w.item.m_task.m_nSensitivity = 1;
    }
    // Public is what a record without the flag is.
    if (value == g_strClassWords[CLASS_PRIVATE] || value == "PUBLIC") w.Took(p, "sensitivity", TAKE_JOINED);
}

void ReadStatus(Walk& w, const CParsedProperty& p) {
    CTaskItem& task = w.item.m_task;
    task.m_strStatus = DecodedText(p);
    if (task.m_strStatus.CompareNoCase(g_strStatusWords[STATUS_COMPLETED]) == 0) task.m_bComplete = 1;
    if (w.IsTask()) w.Took(p, "status");
}

void ReadCompleted(Walk& w, const CParsedProperty& p) {
    CTaskItem& task = w.item.m_task;
    const CString& value = FirstRef(w, p);
    if (value.IsEmpty()) {
        // An empty COMPLETED withdraws the completion; there is no date to keep.
        task.m_bComplete = 0;
    } else {
        task.m_bComplete = 1;
        task.m_dtCompleted = ParseDateTimeForModel(value, w.dates);
        if (w.IsTask()) w.TookDate(p, "completed", task.m_dtCompleted);
    }
}

void ReadLocation(Walk& w, const CParsedProperty& p) {
    w.item.m_calendar.m_strLocation = DecodedText(p);
    if (!w.IsTask()) w.Took(p, "location");
}

void ReadSummary(Walk& w, const CParsedProperty& p) {
    (w.IsTask() ? w.item.m_task.m_strSubject : w.item.m_calendar.m_strSubject) = DecodedText(p);
    w.Took(p, "subject");
}

// These phones show such an item's title as its DESCRIPTION. An item that
// also has a SUMMARY keeps that as the subject and its DESCRIPTION as the
// body, so that neither is lost.
bool DescriptionIsSubject(const Walk& w) {
    const int category = w.item.m_nCategory;
    return w.options.withModelGroups && !w.hasSummary &&
           ((category == CATEGORY_ANNIVERSARY && IsAnniversaryAsDescription()) ||
            (category == CATEGORY_MISCELLANEOUS && IsFamily01(w.model) &&
             IsInModelGroup(ModelGroup::MiscDescriptionModels, w.model.m_strModelName)));
}

void ReadDescription(Walk& w, const CParsedProperty& p) {
    CString text = DecodedText(p);
    const bool subject = !w.IsTask() && DescriptionIsSubject(w);
    if (w.IsTask())
        w.item.m_task.m_strBody = std::move(text);
    else if (subject)
        w.item.m_calendar.m_strSubject = std::move(text);
    else
        w.item.m_calendar.m_strBody = std::move(text);
    w.Took(p, subject ? "subject" : "body");
}

void ReadCategories(Walk& w, const CParsedProperty& p) {
    if (!w.options.keepCategoryText) w.item.m_calendar.m_strCategories = DecodedText(p);
    // A word the category step named otherwise still chose the category;
    // a task holds no categories.
    if (!w.IsTask()) w.Took(p, "categories", w.options.keepCategoryText ? TAKE_JOINED : TAKE_TAKEN);
}

// The property each name fills (the vCalendar keywords, and the TZ line the
// time-zone models send); a name in no row is not read.
struct WalkRow {
    const CString* name;
    void (*read)(Walk&, const CParsedProperty&);
};

const CString kTimeZoneName("TZ");

const WalkRow kWalkRows[] = {
    {&kTimeZoneName, ReadTimeZone},  // before DTSTART, which it shifts
    {&g_strVCalProperties[VCAL_DTSTART], ReadStart},
    {&g_strVCalProperties[VCAL_DTEND], ReadEnd},
    {&g_strVCalProperties[VCAL_DUE], ReadDue},
    {&g_strVCalProperties[VCAL_RRULE], KeepRule},
    {&g_strVCalProperties[VCAL_AALARM], KeepAlarm},
    {&g_strVCalProperties[VCAL_DALARM], KeepDisplayAlarm},
    {&g_strVCalProperties[VCAL_PRIORITY], ReadPriority},
    {&g_strVCalProperties[VCAL_CLASS], ReadClass},
    {&g_strVCalProperties[VCAL_STATUS], ReadStatus},
    {&g_strVCalProperties[VCAL_COMPLETED], ReadCompleted},
    {&g_strVCalProperties[VCAL_LOCATION], ReadLocation},
    {&g_strVCalProperties[VCAL_SUMMARY], ReadSummary},
    {&g_strVCalProperties[VCAL_DESCRIPTION], ReadDescription},
    {&g_strVCalProperties[VCAL_CATEGORIES], ReadCategories},
};

const WalkRow* RowOf(std::string_view name) {
    for (const WalkRow& row : kWalkRows)
        if (SameText(name, row.name->str())) return &row;
    return nullptr;
}

}  // namespace

// The first category word of the item, trimmed and upper-cased; false when
// the item has no CATEGORIES.
bool CategoryWord(const CParsedPropertyList& list, CString& word) {
    const CParsedProperty* property = FindPropertyNoCase(list, PropertyName(VCAL_CATEGORIES));
    if (property == nullptr) return false;
    word = DecodedFirst(*property);
    word.Trim();
    word.MakeUpper();
    return true;
}

// One pass over the list in text order, then the rule and the alarm.
void WalkList(const CParsedPropertyList& list, const CConfigA& model, CVCalItem& item, WalkOptions options) {
    Walk w{model, item, options};
    w.useTimeZone = CConfigA::IsUseTimeZoneProperty(model.m_nPhoneModel, model.m_strModelName) != 0;
    w.dates = DateReadingForModel();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (property->m_arrValues.IsEmpty()) continue;
        if (SameText(NameOf(*property), PropertyName(VCAL_SUMMARY).str())) w.hasSummary = true;
        if (SameText(NameOf(*property), PropertyName(VCAL_AALARM).str())) w.hasAlarm = true;
    }
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* property = static_cast<const CParsedProperty*>(list.GetNext(pos));
        if (property->m_arrValues.IsEmpty()) continue;
        if (const WalkRow* row = RowOf(NameOf(*property))) row->read(w, *property);
    }
    CCalendarItem& cal = item.m_calendar;
    if (w.rrule != nullptr) {
        const bool shiftsEventStart = w.startRead && item.m_nCategory != CATEGORY_TASK;
        ParseRRuleForModel(FirstRef(w, *w.rrule), cal, shiftsEventStart ? w.shiftedStart : cal.m_dtStart);
        w.Took(*w.rrule, "isRecurring",
               cal.m_bIsRecurring && item.m_nCategory != CATEGORY_TASK ? TAKE_TAKEN : TAKE_RULE);
    }
    // Many phones give a reminder as DALARM alone; with both, AALARM is the
    // reminder.
    if (const CParsedProperty* alarm = w.alarm != nullptr ? w.alarm : w.displayAlarm) {
        // The run time (component 0) is read last: it may be held in the
        // room that reading the duration uses.
        CString duration;
        if (alarm->m_arrValues.GetSize() > 1) duration = Decode(*alarm, alarm->m_arrValues.Ref(1));
        ParseAlarmForModel(FirstRef(w, *alarm), duration, item);
        const bool set = w.IsTask() ? item.m_task.m_bReminderSet != 0 : item.m_calendar.m_bReminderSet != 0;
        w.Took(*alarm, "reminderSet", set ? TAKE_TAKEN : TAKE_RULE);
        // With both, the display alarm is not the reminder.
        if (alarm == w.alarm && w.displayAlarm) w.Took(*w.displayAlarm, "reminderSet", TAKE_MEMBER_TAKEN);
    }
}

int CVCalParser::PostParseProcess(CVCalItem* pItem) {
    OutputDebugStringA("Tessaly : PostParseProcess(VCalender)");
    const CConfigA* model = GetCurrentModel();
    if (pItem == nullptr || model == nullptr) return 1;
    const bool keepCategoryText = ReadCategory(m_listProperty, *model, *pItem);
    WalkList(m_listProperty, *model, *pItem, WalkOptions{true, keepCategoryText, m_pTake});
    return 0;
}
