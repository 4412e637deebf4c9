#include "pimconv/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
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

namespace {

// The text of a record date, or null for the no-date value.
const char* DateText(const DateTimeValue& value, char (&text)[64])
{
    if (value.m_status == DateTimeValue::invalid) return "invalid";
    if (value.m_status == DateTimeValue::null) return "empty";
    if (value.m_dt == kNoDateValue) return nullptr;
    SYSTEMTIME st{};
    if (!VariantTimeToSystemTime(value.m_dt, &st)) return "invalid";
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned(st.wYear), unsigned(st.wMonth),
                  unsigned(st.wDay), unsigned(st.wHour), unsigned(st.wMinute), unsigned(st.wSecond));
    return text;
}

}  // namespace

ordered_json DateToJson(const DateTimeValue& value)
{
    char buffer[64];
    const char* text = DateText(value, buffer);
    if (text == nullptr) return nullptr;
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
    return DateFromText(value.get_ref<const std::string&>(), out, reason);
}

bool DateFromText(const std::string& text, DateTimeValue& out, std::string& reason)
{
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

namespace pimconv {
namespace {

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), 0 when there is
// none.
size_t Utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    auto tail = [&](size_t i, unsigned char lo, unsigned char hi) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return tail(1, 0x80, 0xBF) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return tail(1, lo, hi) && tail(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return tail(1, lo, hi) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// A text as a JSON string, escaped as dump() escapes it. A text that is
// not UTF-8 (a charset the phone did not declare) goes through dump() with
// error_handler_t::replace, so that its U+FFFD stand exactly where dump()
// puts them.
void AppendString(const std::string& s, std::string& out)
{
    const size_t start = out.size();
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    const auto* run = p;
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const size_t n = Utf8Length(p, end);
            if (n == 0) {
                out.resize(start);
                out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
                return;
            }
            p += n;
            continue;
        }
        out.append(reinterpret_cast<const char*>(run), size_t(p - run));
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: {
            static const char kHex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, sizeof escape);
        }
        }
        run = ++p;
    }
    out.append(reinterpret_cast<const char*>(run), size_t(p - run));
    out += '"';
}

template <class T>
void AppendInteger(T value, std::string& out)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// Reads one record object through the parser's events, straight into the
// record's members; any event a valid record does not have stops it.
template <class R>
class RecordFiller {
public:
    RecordFiller(R& item, std::span<const RecordMember<R>> fields) : m_item(item), m_fields(fields) {}

    bool null()
    {
        return Member([&](auto member) {
            using T = std::remove_reference_t<decltype(m_item.*member)>;
            if constexpr (std::is_same_v<T, DateTimeValue>) {
                m_item.*member = DateTimeValue(kNoDateValue);
                return true;
            }
            return false;
        });
    }
    bool boolean(bool value) { return Integer(value ? 1 : 0, false); }
    bool number_integer(json::number_integer_t value) { return Integer(value, false); }
    bool number_unsigned(json::number_unsigned_t value) { return Integer(std::int64_t(value), value > INT64_MAX); }
    bool number_float(json::number_float_t, const json::string_t&) { return false; }
    bool string(json::string_t& value)
    {
        return Member([&](auto member) {
            using T = std::remove_reference_t<decltype(m_item.*member)>;
            if constexpr (std::is_same_v<T, CString>) {
                m_item.*member = CString(value.data(), int(value.size()));
                return true;
            } else if constexpr (std::is_same_v<T, DateTimeValue>) {
                std::string reason;
                return DateFromText(value, m_item.*member, reason);
            }
            return false;
        });
    }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return m_depth++ == 0; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return false; }
    bool end_array() { return false; }
    bool key(json::string_t& name)
    {
        // Keys mostly come in member order: the next member first.
        const size_t count = m_fields.size();
        for (size_t i = 0; i < count; ++i) {
            const size_t at = (m_next + i) % count;
            if (name == m_fields[at].name) {
                m_field = &m_fields[at];
                m_next = at + 1;
                return true;
            }
        }
        return false;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    template <class F>
    bool Member(F&& f)
    {
        if (m_field == nullptr) return false;  // a lone value, not a record
        const RecordMember<R>* field = m_field;
        m_field = nullptr;
        return std::visit(f, field->member);
    }
    bool Integer(std::int64_t value, bool tooLarge)
    {
        return Member([&](auto member) {
            using T = std::remove_reference_t<decltype(m_item.*member)>;
            if constexpr (std::is_integral_v<T>) {
                if (tooLarge || value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                    return false;
                m_item.*member = T(value);
                return true;
            }
            return false;
        });
    }

    R& m_item;
    std::span<const RecordMember<R>> m_fields;
    const RecordMember<R>* m_field = nullptr;
    size_t m_next = 0;
    int m_depth = 0;
};

}  // namespace

template <class R>
void AppendRecordJson(const R& item, bool arrayElement, std::string& out)
{
    const char* const open = arrayElement ? "  {\n    \"" : "{\"";
    const char* const between = arrayElement ? ",\n    \"" : ",\"";
    const char* const colon = arrayElement ? "\": " : "\":";
    const char* separator = open;
    for (const RecordMember<R>& f : RecordMembers<R>()) {
        out += separator;
        separator = between;
        out += f.name;
        out += colon;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>) {
                    AppendString((item.*member).str(), out);
                } else if constexpr (std::is_same_v<T, const DateTimeValue>) {
                    char buffer[64];
                    const char* text = DateText(item.*member, buffer);
                    if (text == nullptr) out += "null";
                    else {
                        out += '"';
                        out += text;
                        out += '"';
                    }
                } else {
                    AppendInteger(item.*member, out);
                }
            },
            f.member);
    }
    out += arrayElement ? "\n  }" : "}";
}

template <class R>
bool FillRecordFromText(std::string_view text, R& item)
{
    RecordFiller<R> filler(item, RecordMembers<R>());
    return json::sax_parse(text.begin(), text.end(), &filler);
}

template void AppendRecordJson(const CContactItem&, bool, std::string&);
template void AppendRecordJson(const CCalendarItem&, bool, std::string&);
template void AppendRecordJson(const CTaskItem&, bool, std::string&);
template void AppendRecordJson(const CMemoItem&, bool, std::string&);
template bool FillRecordFromText(std::string_view, CContactItem&);
template bool FillRecordFromText(std::string_view, CCalendarItem&);
template bool FillRecordFromText(std::string_view, CTaskItem&);
template bool FillRecordFromText(std::string_view, CMemoItem&);

}  // namespace pimconv
