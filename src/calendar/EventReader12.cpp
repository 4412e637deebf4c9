// The calendar and task reader of the profile-driven path. Dates are read in
// the profile's forms; which record member a DESCRIPTION or SUMMARY fills is
// the field code the profile gives the property name: for a calendar item in
// the table of its schedule category, for a task in the task property table.
#include <cstdlib>
#include <vector>

#include "datetime/DateTimeForms.h"
#include "datetime/RecurrenceCodec.h"
#include "platform/DeviceProfile.h"
#include "records/ItemRecords.h"
#include "vobject/TakeRecord.h"
#include "vobject/VCalParser.h"
#include "vobject/ValueDecoder.h"

namespace {

constexpr int kCalendarCode = 0;
constexpr int kTaskCode = 2;

class ProfileEventReader {
public:
    ProfileEventReader(const CDeviceProfile& profile, CVCalItem& item) : m_profile(profile), m_item(item) {}

    void Read(const CParsedProperty& property);
    // After the walk: the rules, which read the start, and the DALARM that
    // stands for an AALARM the item does not have.
    void Finish();

private:
    // The whole text of a value: a phone that does not escape ";" in a text
    // has it split into components, which are joined again here.
    CString Text() const {
        CString raw;
        for (int i = 0; i < m_pProperty->m_arrValues.GetSize(); ++i) {
            if (i > 0) raw += ';';
            raw += m_pProperty->m_arrValues.GetAt(i);
        }
        CString out;
        DecodeCalendarValue12(m_params, raw, out);
        return out;
    }
    CString Component(int i) const { return m_pProperty->m_arrValues.GetAt(i); }

    // The field code the profile gives a text property of this item.
    std::int32_t FieldCode(const CString& name) const {
        if (m_item.m_nCategory == kTaskCode) return m_profile.m_tableTaskProperties.Lookup(name);
        CString used;
        const CDevSchCategory* category = m_profile.FindScheduleCategory(m_item.m_calendar.m_strCategories, used);
        return category ? category->m_tableProperties.Lookup(name) : 0;
    }

    void Take(const CParsedProperty& property);
    void ReadEvent(const CString& name);
    void ReadTask(const CString& name);
    // The property went into the member named as in the record JSON.
    void Took(const char* member, TAKE_OUTCOME outcome = TAKE_TAKEN) const {
        NoteTake(m_pTake, *m_pProperty, -1, outcome, member);
    }
    void TookDate(const char* member, const DateTimeValue& value) const {
        Took(member, value.IsValid() ? TAKE_TAKEN : TAKE_UNDECODABLE);
    }
    // A text for the field the profile gives the name: body or subject.
    void TookText(std::int32_t code) const {
        if (code == kDevFieldBody) Took("body");
        if (code == kDevFieldSubject) Took("subject");
    }

public:
    CTakeRecord* m_pTake = nullptr;

private:
    const CDeviceProfile& m_profile;
    CVCalItem& m_item;
    const CParsedProperty* m_pProperty = nullptr;
    CStringArray m_params;
    std::vector<const CParsedProperty*> m_rules;    // in text order
    std::vector<const CParsedProperty*> m_dAlarms;  // in text order
    bool m_bAAlarm = false;
};

void ProfileEventReader::Take(const CParsedProperty& property) {
    m_pProperty = &property;
    m_params.RemoveAll();
    for (int i = 0; i < property.GetSize(); ++i) m_params.Add(CString(property.GetEntry(i)->m_strValue));
}

void ProfileEventReader::Read(const CParsedProperty& property) {
    Take(property);
    const CString name = property.GetName();
    if (m_item.m_nCategory != kCalendarCode && m_item.m_nCategory != kTaskCode) return;
    if (name == "RRULE") {
        m_rules.push_back(&property);
        return;
    }
    if (name == "AALARM") m_bAAlarm = true;
    if (name == "DALARM") {
        m_dAlarms.push_back(&property);
        return;
    }

    if (name == "CLASS") {
        CString value = Text();
        value.Trim();
        value.MakeUpper();
        if (value == "PRIVATE") {
            m_item.m_calendar.m_nSensitivity = 1;
            m_item.m_task.m_nSensitivity = 1;
        }
        if (value == "PRIVATE" || value == "PUBLIC") Took("sensitivity", TAKE_JOINED);
        return;
    }
    if (m_item.m_nCategory == kCalendarCode)
        ReadEvent(name);
    else
        ReadTask(name);
}

void ProfileEventReader::Finish() {
    if (m_item.m_nCategory != kCalendarCode && m_item.m_nCategory != kTaskCode) return;
    for (const CParsedProperty* rule : m_rules) {
        Take(*rule);
        if (m_item.m_nCategory == kCalendarCode) ReadEvent("RRULE");
    }
    // Many phones give a reminder as DALARM alone; with an AALARM beside it
    // the AALARM is the reminder. Of several DALARMs the last is read.
    if (m_dAlarms.empty()) return;
    const CParsedProperty& last = *m_dAlarms.back();
    for (const CParsedProperty* alarm : m_dAlarms) {
        Take(*alarm);
        if (m_bAAlarm)
            Took(nullptr, TAKE_MEMBER_TAKEN);
        else if (alarm != &last && m_pTake)
            m_pTake->Replaced(*alarm, last, m_item.m_nCategory == kCalendarCode ? "reminderSet" : "reminder");
    }
    if (m_bAAlarm) return;
    Take(last);
    if (m_item.m_nCategory == kCalendarCode)
        ReadEvent("AALARM");
    else
        ReadTask("AALARM");
}

void ProfileEventReader::ReadEvent(const CString& name) {
    CCalendarItem& e = m_item.m_calendar;
    const int utc = m_profile.m_bCalendarUtc;
    if (name == "DESCRIPTION" || name == "SUMMARY") {
        const std::int32_t code = FieldCode(name);
        if (code == kDevFieldBody)
            e.m_strBody = Text();
        else if (code == kDevFieldSubject)
            e.m_strSubject = Text();
        TookText(code);
    } else if (name == "DTSTART") {
        e.m_dtStart = ParseDateTimeForProfile(Component(0), utc);
        TookDate("start", e.m_dtStart);
    } else if (name == "DTEND") {
        e.m_dtEnd = ParseDateTimeForProfile(Component(0), utc);
        TookDate("end", e.m_dtEnd);
    } else if (name == "RRULE") {
        e.m_bIsRecurring = ParseRRuleForProfile(Component(0), e, utc) ? 1 : 0;
        Took("isRecurring", e.m_bIsRecurring ? TAKE_TAKEN : TAKE_RULE);
    } else if (name == "AALARM") {
        CReminderValue reminder;
        e.m_bReminderSet = ParseAlarmForProfile(Component(0), Component(1), e.m_dtStart, utc, reminder);
        if (e.m_bReminderSet) {
            e.m_nReminderUnit = reminder.m_nUnit;
            e.m_nReminderLead = reminder.m_nLead;
        }
        Took("reminderSet", e.m_bReminderSet ? TAKE_TAKEN : TAKE_RULE);
    } else if (name == "LOCATION") {
        e.m_strLocation = Text();
        Took("location");
    } else if (name == "CATEGORIES") {
        DecodeCalendarValue12(m_params, Component(0), e.m_strCategories);
        NoteTake(m_pTake, *m_pProperty, 0, TAKE_TAKEN, "categories");
    }
}

void ProfileEventReader::ReadTask(const CString& name) {
    CTaskItem& t = m_item.m_task;
    const int utc = m_profile.m_bTaskUtc;
    if (name == "DESCRIPTION" || name == "SUMMARY") {
        const std::int32_t code = FieldCode(name);
        if (code == kDevFieldBody)
            t.m_strBody = Text();
        else if (code == kDevFieldSubject)
            t.m_strSubject = Text();
        TookText(code);
    } else if (name == "DTSTART") {
        t.m_dtStart = ParseDateTimeForProfile(Component(0), utc);
        TookDate("start", t.m_dtStart);
    } else if (name == "DTEND" || name == "DUE") {
        t.m_dtDue = ParseDateTimeForProfile(Component(0), utc);
        TookDate("due", t.m_dtDue);
    } else if (name == "AALARM") {
        // A task keeps the absolute run time, with or without a duration.
        CReminderValue reminder;
        ParseAlarmForProfile(Component(0), Component(1), t.m_dtStart, utc, reminder);
        t.m_dtReminder = reminder.m_dtRunTime;
        t.m_bReminderSet = 1;
        TookDate("reminder", t.m_dtReminder);
    } else if (name == "PRIORITY") {
        t.m_nPriority = std::atoi(Component(0).GetString());
        Took("priority");
    } else if (name == "STATUS") {
        t.m_strStatus = Text();
        if (t.m_strStatus.CompareNoCase("COMPLETED") == 0) t.m_bComplete = 1;
        Took("status");
    } else if (name == "COMPLETED") {
        if (Component(0).IsEmpty()) {
            t.m_bComplete = 0;
        } else {
            t.m_bComplete = 1;
            t.m_dtCompleted = ParseDateTimeForProfile(Component(0), utc);
            TookDate("completed", t.m_dtCompleted);
        }
    }
}

}  // namespace

int CVCalParser::PostParseProcess12(CVCalItem* pItem) {
    if (m_pProfile == nullptr || pItem == nullptr) return 1;
    ProfileEventReader reader(*m_pProfile, *pItem);
    reader.m_pTake = m_pTake;

    // The category decides the field table of an event, so it is taken
    // before the walk, whatever its place in the text.
    POSITION pos = m_listProperty.GetHeadPosition();
    while (pos != nullptr) {
        const auto* pProperty = static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos));
        if (pProperty != nullptr && pProperty->GetName().CompareNoCase("CATEGORIES") == 0) {
            CStringArray params;
            for (int i = 0; i < pProperty->GetSize(); ++i) params.Add(CString(pProperty->GetEntry(i)->m_strValue));
            DecodeCalendarValue12(params, pProperty->m_arrValues.GetAt(0), pItem->m_calendar.m_strCategories);
            break;
        }
    }

    pos = m_listProperty.GetHeadPosition();
    while (pos != nullptr) {
        const auto* pProperty = static_cast<const CParsedProperty*>(m_listProperty.GetNext(pos));
        if (pProperty != nullptr && pProperty->GetSize() > 0) reader.Read(*pProperty);
    }
    reader.Finish();
    return 0;
}
