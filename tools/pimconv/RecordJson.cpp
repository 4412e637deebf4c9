#include "pimconv/RecordJson.h"

#include <cmath>
#include <cstdio>
#include <variant>
#include <vector>

#include "pimconv/JsonPath.h"
#include "platform/Time.h"

namespace pimconv {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// One member of a record: its JSON key and a member pointer of one of the
// four member kinds the records use.
template <class R>
struct Field {
    const char* key;
    std::variant<CString R::*, DateTimeValue R::*, std::int32_t R::*, std::int64_t R::*> member;
};

#define F(R, key, member) Field<R>{key, &R::member}

const std::vector<Field<CContactItem>>& ContactFields()
{
    using R = CContactItem;
    static const std::vector<Field<R>> fields = {
        F(R, "itemKey", m_strItemKey), F(R, "itemTime", m_dtItemTime), F(R, "store1", m_strStore1),
        F(R, "store2", m_strStore2), F(R, "firstName", m_strFirstName), F(R, "lastName", m_strLastName),
        F(R, "fullName", m_strFullName), F(R, "mobilePhone", m_strMobilePhone), F(R, "homePhone", m_strHomePhone),
        F(R, "businessPhone", m_strBusinessPhone), F(R, "pager", m_strPager), F(R, "homeFax", m_strHomeFax),
        F(R, "homeMobile", m_strHomeMobile), F(R, "businessFax", m_strBusinessFax), F(R, "otherFax", m_strOtherFax),
        F(R, "email1", m_strEmail1), F(R, "email2", m_strEmail2), F(R, "email3", m_strEmail3),
        F(R, "email4", m_strEmail4), F(R, "company", m_strCompany), F(R, "jobTitle", m_strJobTitle),
        F(R, "homeUrl", m_strHomeUrl), F(R, "businessUrl", m_strBusinessUrl), F(R, "note", m_strNote),
        F(R, "department", m_strDepartment), F(R, "nickname", m_strNickname),
        F(R, "lastNameYomi", m_strLastNameYomi), F(R, "firstNameYomi", m_strFirstNameYomi),
        F(R, "businessMobile", m_strBusinessMobile), F(R, "store3", m_strStore3), F(R, "homeCity", m_strHomeCity),
        F(R, "homeCountry", m_strHomeCountry), F(R, "homePostalCode", m_strHomePostalCode),
        F(R, "homeExtended", m_strHomeExtended), F(R, "homeRegion", m_strHomeRegion),
        F(R, "homeStreet", m_strHomeStreet), F(R, "store4", m_strStore4), F(R, "businessCity", m_strBusinessCity),
        F(R, "businessCountry", m_strBusinessCountry), F(R, "businessPostalCode", m_strBusinessPostalCode),
        F(R, "businessExtended", m_strBusinessExtended), F(R, "businessRegion", m_strBusinessRegion),
        F(R, "businessStreet", m_strBusinessStreet), F(R, "primaryPhone", m_strPrimaryPhone),
        F(R, "birthday", m_dtBirthday), F(R, "messenger", m_strMessenger), F(R, "hobby", m_strHobby),
        F(R, "sensitivity", m_nSensitivity),
    };
    return fields;
}

const std::vector<Field<CCalendarItem>>& CalendarFields()
{
    using R = CCalendarItem;
    static const std::vector<Field<R>> fields = {
        F(R, "itemKey", m_strItemKey), F(R, "itemTime", m_dtItemTime), F(R, "store1", m_strStore1),
        F(R, "store2", m_strStore2), F(R, "body", m_strBody), F(R, "subject", m_strSubject),
        F(R, "start", m_dtStart), F(R, "end", m_dtEnd), F(R, "reminderSet", m_bReminderSet),
        F(R, "reminder", m_dtReminder), F(R, "store3", m_nStore3), F(R, "anniversary", m_bAnniversary),
        F(R, "categories", m_strCategories), F(R, "location", m_strLocation), F(R, "isRecurring", m_bIsRecurring),
        F(R, "recurrenceType", m_nRecurrenceType), F(R, "interval", m_nInterval),
        F(R, "occurrences", m_nOccurrences), F(R, "patternEnd", m_dtPatternEnd),
        F(R, "dayOfWeekMask", m_nDayOfWeekMask), F(R, "instance", m_nInstance),
        F(R, "monthOfYear", m_nMonthOfYear), F(R, "dayOfMonth", m_nDayOfMonth),
        F(R, "reminderUnit", m_nReminderUnit), F(R, "reminderLead", m_nReminderLead),
        F(R, "sensitivity", m_nSensitivity),
    };
    return fields;
}

const std::vector<Field<CTaskItem>>& TaskFields()
{
    using R = CTaskItem;
    static const std::vector<Field<R>> fields = {
        F(R, "itemKey", m_strItemKey), F(R, "itemTime", m_dtItemTime), F(R, "store1", m_strStore1),
        F(R, "store2", m_strStore2), F(R, "subject", m_strSubject), F(R, "body", m_strBody),
        F(R, "start", m_dtStart), F(R, "due", m_dtDue), F(R, "priority", m_nPriority), F(R, "store3", m_nStore3),
        F(R, "complete", m_bComplete), F(R, "status", m_strStatus), F(R, "reminderSet", m_bReminderSet),
        F(R, "reminder", m_dtReminder), F(R, "store4", m_nStore4), F(R, "store5", m_nStore5),
        F(R, "sensitivity", m_nSensitivity), F(R, "completed", m_dtCompleted),
    };
    return fields;
}

const std::vector<Field<CMemoItem>>& MemoFields()
{
    using R = CMemoItem;
    static const std::vector<Field<R>> fields = {
        F(R, "itemKey", m_strItemKey), F(R, "itemTime", m_dtItemTime), F(R, "store1", m_strStore1),
        F(R, "store2", m_strStore2), F(R, "store3", m_strStore3), F(R, "text", m_strText),
        F(R, "store4", m_dtStore4),
    };
    return fields;
}

#undef F

template <class R>
ordered_json ToJson(const R& item, const std::vector<Field<R>>& fields)
{
    ordered_json out = ordered_json::object();
    for (const Field<R>& f : fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>) out[f.key] = (item.*member).str();
                else if constexpr (std::is_same_v<T, const DateTimeValue>) out[f.key] = DateToJson(item.*member);
                else out[f.key] = item.*member;
            },
            f.member);
    }
    return out;
}

template <class T>
bool IntegerFromJson(const json& value, T& out)
{
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > std::uint64_t(std::numeric_limits<T>::max())) return false;
            out = T(v);
            return true;
        }
        const auto v = value.get<std::int64_t>();
        if (v < std::int64_t(std::numeric_limits<T>::min()) || v > std::int64_t(std::numeric_limits<T>::max()))
            return false;
        out = T(v);
        return true;
    }
    return false;
}

template <class R>
bool FromJson(const json& value, const std::string& path, R& item, const std::vector<Field<R>>& fields,
              std::string& error)
{
    if (!value.is_object()) {
        error = JsonPathText(path) + ": expected a record object";
        return false;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string where = JsonChild(path, it.key());
        const Field<R>* field = nullptr;
        for (const Field<R>& f : fields)
            if (it.key() == f.key) field = &f;
        if (field == nullptr) {
            error = where + ": unknown key";
            return false;
        }
        bool ok = true;
        std::string reason;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, CString>) {
                    if (it->is_string()) {
                        // Every byte, "\u0000" included, so that nothing after a zero byte is lost.
                        const std::string& text = it->template get_ref<const std::string&>();
                        item.*member = CString(text.data(), int(text.size()));
                    } else {
                        ok = false;
                        reason = "expected a string";
                    }
                } else if constexpr (std::is_same_v<T, DateTimeValue>) {
                    ok = DateFromJson(*it, item.*member, reason);
                } else {
                    if (!IntegerFromJson(*it, item.*member)) { ok = false; reason = "expected an integer in range"; }
                }
            },
            field->member);
        if (!ok) {
            error = where + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseItemKind(const std::string& text, ItemKind& kind)
{
    if (text == "contact") kind = ItemKind::Contact;
    else if (text == "event") kind = ItemKind::Event;
    else if (text == "task") kind = ItemKind::Task;
    else if (text == "memo") kind = ItemKind::Memo;
    else return false;
    return true;
}

const char* ItemKindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Contact: return "contact";
    case ItemKind::Event: return "event";
    case ItemKind::Task: return "task";
    case ItemKind::Memo: return "memo";
    }
    return "";
}

ordered_json DateToJson(const DateTimeValue& value)
{
    if (value.m_status == DateTimeValue::invalid) return "invalid";
    if (value.m_status == DateTimeValue::null) return "empty";
    if (value.m_dt == kNoDateValue) return nullptr;
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(value.m_dt, &st)) return "invalid";
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned(st.wYear), unsigned(st.wMonth),
                  unsigned(st.wDay), unsigned(st.wHour), unsigned(st.wMinute), unsigned(st.wSecond));
    return text;
}

bool DateFromJson(const json& value, DateTimeValue& out, std::string& reason)
{
    if (value.is_null()) {
        out = DateTimeValue(kNoDateValue);
        return true;
    }
    if (!value.is_string()) {
        reason = "expected a date text, null, \"invalid\" or \"empty\"";
        return false;
    }
    const std::string text = value.get<std::string>();
    if (text == "invalid" || text == "empty") {
        out = DateTimeValue(0.0, text == "invalid" ? DateTimeValue::invalid : DateTimeValue::null);
        return true;
    }
    unsigned y, mo, d, h = 0, mi = 0, s = 0;
    int consumed = 0;
    const bool full = std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%n", &y, &mo, &d, &h, &mi, &s, &consumed) == 6;
    if (!full) {
        consumed = 0;
        if (std::sscanf(text.c_str(), "%4u-%2u-%2u%n", &y, &mo, &d, &consumed) != 3) consumed = -1;
    }
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (consumed <= 0 || size_t(consumed) != text.size() || mo < 1 || mo > 12 || d < 1 ||
        int(d) > kDays[mo - 1] - (mo == 2 && !leap ? 1 : 0) || h > 23 || mi > 59 || s > 59) {
        reason = "expected a date as YYYY-MM-DDTHH:MM:SS";
        return false;
    }
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    double dt = 0;
    if (!SystemTimeToVariantTime(&st, &dt)) {
        reason = "date out of range (years 100 to 9999)";
        return false;
    }
    out = DateTimeValue(dt);
    return true;
}

ordered_json RecordToJson(const CContactItem& item) { return ToJson(item, ContactFields()); }
ordered_json RecordToJson(const CCalendarItem& item) { return ToJson(item, CalendarFields()); }
ordered_json RecordToJson(const CTaskItem& item) { return ToJson(item, TaskFields()); }
ordered_json RecordToJson(const CMemoItem& item) { return ToJson(item, MemoFields()); }

bool RecordFromJson(const json& v, const std::string& p, CContactItem& item, std::string& e)
{
    return FromJson(v, p, item, ContactFields(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CCalendarItem& item, std::string& e)
{
    return FromJson(v, p, item, CalendarFields(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CTaskItem& item, std::string& e)
{
    return FromJson(v, p, item, TaskFields(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CMemoItem& item, std::string& e)
{
    return FromJson(v, p, item, MemoFields(), e);
}

namespace {

template <class R>
bool Complete(const json& value, const std::string& path, ordered_json& out, std::string& error)
{
    R item;
    if (!RecordFromJson(value, path, item, error)) return false;
    out = RecordToJson(item);
    return true;
}

}  // namespace

bool CompleteRecordJson(ItemKind kind, const json& value, const std::string& path, ordered_json& out,
                        std::string& error)
{
    switch (kind) {
    case ItemKind::Contact: return Complete<CContactItem>(value, path, out, error);
    case ItemKind::Event: return Complete<CCalendarItem>(value, path, out, error);
    case ItemKind::Task: return Complete<CTaskItem>(value, path, out, error);
    case ItemKind::Memo: return Complete<CMemoItem>(value, path, out, error);
    }
    return false;
}

ordered_json DefaultRecordJson(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Contact: return RecordToJson(CContactItem());
    case ItemKind::Event: return RecordToJson(CCalendarItem());
    case ItemKind::Task: return RecordToJson(CTaskItem());
    case ItemKind::Memo: return RecordToJson(CMemoItem());
    }
    return ordered_json::object();
}

}  // namespace pimconv
