#include "pimconv/RecordJson.h"

#include <cmath>
#include <cstdio>
#include <span>
#include <variant>

#include "pimconv/JsonPath.h"
#include "records/RecordMembers.h"
#include "platform/Time.h"

namespace pimconv {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

template <class R>
ordered_json ToJson(const R& item, std::span<const RecordMember<R>> fields)
{
    ordered_json out = ordered_json::object();
    for (const RecordMember<R>& f : fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>) out[f.name] = (item.*member).str();
                else if constexpr (std::is_same_v<T, const DateTimeValue>) out[f.name] = DateToJson(item.*member);
                else out[f.name] = item.*member;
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
bool FromJson(const json& value, const std::string& path, R& item, std::span<const RecordMember<R>> fields,
              std::string& error)
{
    if (!value.is_object()) {
        error = JsonPathText(path) + ": expected a record object";
        return false;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string where = JsonChild(path, it.key());
        const RecordMember<R>* field = nullptr;
        for (const RecordMember<R>& f : fields)
            if (it.key() == f.name) field = &f;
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

ordered_json RecordToJson(const CContactItem& item) { return ToJson(item, RecordMembers<CContactItem>()); }
ordered_json RecordToJson(const CCalendarItem& item) { return ToJson(item, RecordMembers<CCalendarItem>()); }
ordered_json RecordToJson(const CTaskItem& item) { return ToJson(item, RecordMembers<CTaskItem>()); }
ordered_json RecordToJson(const CMemoItem& item) { return ToJson(item, RecordMembers<CMemoItem>()); }

bool RecordFromJson(const json& v, const std::string& p, CContactItem& item, std::string& e)
{
    return FromJson(v, p, item, RecordMembers<CContactItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CCalendarItem& item, std::string& e)
{
    return FromJson(v, p, item, RecordMembers<CCalendarItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CTaskItem& item, std::string& e)
{
    return FromJson(v, p, item, RecordMembers<CTaskItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CMemoItem& item, std::string& e)
{
    return FromJson(v, p, item, RecordMembers<CMemoItem>(), e);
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
