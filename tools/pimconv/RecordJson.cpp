#include "pimconv/RecordJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "capability/QuotedPrintable.h"
#include "pimconv/JsonPath.h"
#include "platform/CodePage.h"
#include "platform/Time.h"
#include "records/RecordMembers.h"

namespace pimconv {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

template <class R>
ordered_json ToJson(const R& item, std::span<const RecordMember<R>> fields) {
    ordered_json out = ordered_json::object();
    // The member names are distinct: each is appended without the search
    // for an equal key that operator[] makes.
    auto& members = out.get_ref<ordered_json::object_t&>();
    members.reserve(fields.size());
    for (const RecordMember<R>& f : fields) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>)
                    members.emplace_back(f.name, (item.*member).str());
                else if constexpr (std::is_same_v<T, const DateTimeValue>)
                    members.emplace_back(f.name, DateToJson(item.*member));
                else
                    members.emplace_back(f.name, item.*member);
            },
            f.member);
    }
    return out;
}

// Booleans become 1 or 0, and floating-point numbers are refused. The range is tested before the
// cast: for a 16-bit T, 40000 gives false rather than wrapping to -25536.
template <class T>
bool IntegerFromJson(const json& value, T& out) {
    if (value.is_boolean()) {
        out = value.get<bool>() ? 1 : 0;
        return true;
    }
    if (value.is_number_integer()) {
        // The library tells unsigned from signed numbers. One above the signed 64-bit range would
        // turn negative if it were read as std::int64_t, so it is compared as unsigned.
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
              std::string& error) {
    if (!value.is_object()) {
        error = JsonPathText(path) + ": expected a record object";
        return false;
    }
    // The members by name, built once per member table: a record is read
    // key by key, in whatever order its object keeps them.
    static const std::unordered_map<std::string_view, const RecordMember<R>*> byName = [&] {
        std::unordered_map<std::string_view, const RecordMember<R>*> map;
        for (const RecordMember<R>& f : fields) map.emplace(f.name, &f);
        return map;
    }();
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        const auto found = byName.find(key);
        const RecordMember<R>* field = found == byName.end() ? nullptr : found->second;
        if (field == nullptr) {
            error = JsonChild(path, key) + ": unknown key";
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
                    if (!IntegerFromJson(*it, item.*member)) {
                        ok = false;
                        reason = "expected an integer in range";
                    }
                }
            },
            field->member);
        if (!ok) {
            error = JsonChild(path, key) + ": " + reason;
            return false;
        }
    }
    return true;
}

}  // namespace

// The inverse of ItemKindName, so the two lists of words must agree. `kind` is unchanged when the
// answer is false.
bool ParseItemKind(const std::string& text, ItemKind& kind) {
    if (text == "contact")
        kind = ItemKind::Contact;
    else if (text == "event")
        kind = ItemKind::Event;
    else if (text == "task")
        kind = ItemKind::Task;
    else if (text == "memo")
        kind = ItemKind::Memo;
    else
        return false;
    return true;
}

// Memo leaves the switch and shares the last return, which also answers for a value outside the
// enumeration.
SYNC_ITEM_TYPE SyncItemType(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact:
        return SYNC_ITEM_CONTACT;
    case ItemKind::Event:
        return SYNC_ITEM_CALENDAR;
    case ItemKind::Task:
        return SYNC_ITEM_TASK;
    case ItemKind::Memo:
        break;
    }
    return SYNC_ITEM_MEMO;
}

const char* ItemKindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact:
        return "contact";
    case ItemKind::Event:
        return "event";
    case ItemKind::Task:
        return "task";
    case ItemKind::Memo:
        return "memo";
    }
    return "";
}

namespace {

// The text of a record date, or null for the no-date value.
const char* DateText(const DateTimeValue& value, char (&text)[64]) {
    SYSTEMTIME st{};
    switch (DateFormOf(value, st)) {
    case DateForm::NoDate:
        return nullptr;
    case DateForm::Invalid:
        return "invalid";
    case DateForm::Empty:
        return "empty";
    case DateForm::Time:
        break;
    }
    // "YYYY-MM-DDTHH:MM:SS", each field zero-padded to at least its width:
    // written by hand, as import writes one or more per record.
    const struct {
        unsigned value;
        int width;
        char after;
    } fields[] = {{st.wYear, 4, '-'}, {st.wMonth, 2, '-'},  {st.wDay, 2, 'T'},
                  {st.wHour, 2, ':'}, {st.wMinute, 2, ':'}, {st.wSecond, 2, '\0'}};
    char* p = text;
    for (const auto& f : fields) {
        char digits[8];
        int n = 0;
        unsigned v = f.value;
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        for (int i = n; i < f.width; ++i) *p++ = '0';
        while (n > 0) *p++ = digits[--n];
        *p++ = f.after;
    }
    return text;
}

}  // namespace

DateForm DateFormOf(const DateTimeValue& value, SYSTEMTIME& time) {
    if (value.m_status == DateTimeValue::invalid) return DateForm::Invalid;
    if (value.m_status == DateTimeValue::null) return DateForm::Empty;
    if (value.m_dt == kNoDateValue) return DateForm::NoDate;
    if (!VariantTimeToSystemTime(value.m_dt, &time)) return DateForm::Invalid;
    return DateForm::Time;
}

std::string JsonStringText(const std::string& text) {
    return json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
}

// The no-date value becomes JSON null, which DateFromJson reads back as kNoDateValue.
ordered_json DateToJson(const DateTimeValue& value) {
    char buffer[64];
    const char* text = DateText(value, buffer);
    if (text == nullptr) return nullptr;
    return text;
}

bool DateFromJson(const json& value, DateTimeValue& out, std::string& reason) {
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

namespace {
// Declared ahead because DateFromText uses it before its definition, which stands in a later
// unnamed namespace of the same file and is the same function.
bool DateFromFields(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, DateTimeValue& out,
                    std::string& reason);
}  // namespace

bool DateThroughJson(DateTimeValue& value, std::string& reason) {
    // DateFromJson of what DateToJson writes, without the text between.
    SYSTEMTIME st{};
    switch (DateFormOf(value, st)) {
    case DateForm::NoDate:
        value = DateTimeValue(kNoDateValue);
        return true;
    case DateForm::Invalid:
        value = DateTimeValue(0.0, DateTimeValue::invalid);
        return true;
    case DateForm::Empty:
        value = DateTimeValue(0.0, DateTimeValue::null);
        return true;
    case DateForm::Time:
        break;
    }
    // A field wider than the text's reads back otherwise (or not at all).
    if (st.wYear > 9999 || st.wMonth > 99 || st.wDay > 99 || st.wHour > 99 || st.wMinute > 99 || st.wSecond > 99)
        return DateFromJson(DateToJson(value), value, reason);
    return DateFromFields(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, value, reason);
}

// Accepts the full form, or the date alone with a time of midnight, and the two words DateText
// writes for the special states.
bool DateFromText(const std::string& text, DateTimeValue& out, std::string& reason) {
    if (text == "invalid" || text == "empty") {
        out = DateTimeValue(0.0, text == "invalid" ? DateTimeValue::invalid : DateTimeValue::null);
        return true;
    }
    unsigned y, mo, d, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not part of sscanf's count, hence 6 here and
    // 3 below. Comparing it with the size of the text refuses trailing characters, and also a zero
    // byte inside the text.
    const bool full = std::sscanf(text.c_str(), "%4u-%2u-%2uT%2u:%2u:%2u%n", &y, &mo, &d, &h, &mi, &s, &consumed) == 6;
    if (!full) {
        consumed = 0;
        // The failed first attempt may have set the hour or minute already. That does no harm:
        // such a text goes on after the date, and the length test refuses it.
        if (std::sscanf(text.c_str(), "%4u-%2u-%2u%n", &y, &mo, &d, &consumed) != 3) consumed = -1;
    }
    if (consumed <= 0 || size_t(consumed) != text.size()) {
        reason = "expected a date as YYYY-MM-DDTHH:MM:SS";
        return false;
    }
    return DateFromFields(y, mo, d, h, mi, s, out, reason);
}

namespace {

bool DateFromFields(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, DateTimeValue& out,
                    std::string& reason) {
    // February stands at 29, and a day is taken off outside leap years: 2024-02-29 passes and
    // 2023-02-29 does not; 2000 is a leap year and 1900 is not. The month is tested first, so that
    // kDays is not read outside its twelve entries.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo < 1 || mo > 12 || d < 1 || int(d) > kDays[mo - 1] - (mo == 2 && !leap ? 1 : 0) || h > 23 || mi > 59 ||
        s > 59) {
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
    // `out` is set only after the conversion has succeeded, so a refused date leaves the old value
    // in place.
    if (!SystemTimeToVariantTime(&st, &dt)) {
        reason = "date out of range (years 100 to 9999)";
        return false;
    }
    out = DateTimeValue(dt);
    return true;
}

}  // namespace

ordered_json RecordToJson(const CContactItem& item) { return ToJson(item, RecordMembers<CContactItem>()); }
ordered_json RecordToJson(const CCalendarItem& item) { return ToJson(item, RecordMembers<CCalendarItem>()); }
ordered_json RecordToJson(const CTaskItem& item) { return ToJson(item, RecordMembers<CTaskItem>()); }
ordered_json RecordToJson(const CMemoItem& item) { return ToJson(item, RecordMembers<CMemoItem>()); }

bool RecordFromJson(const json& v, const std::string& p, CContactItem& item, std::string& e) {
    return FromJson(v, p, item, RecordMembers<CContactItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CCalendarItem& item, std::string& e) {
    return FromJson(v, p, item, RecordMembers<CCalendarItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CTaskItem& item, std::string& e) {
    return FromJson(v, p, item, RecordMembers<CTaskItem>(), e);
}
bool RecordFromJson(const json& v, const std::string& p, CMemoItem& item, std::string& e) {
    return FromJson(v, p, item, RecordMembers<CMemoItem>(), e);
}

namespace {

// Starts from a default record, lays the given keys over it and writes the whole record out, so
// keys left out appear with their defaults. `out` is untouched when reading fails.
template <class R>
bool Complete(const json& value, const std::string& path, ordered_json& out, std::string& error) {
    R item;
    if (!RecordFromJson(value, path, item, error)) return false;
    out = RecordToJson(item);
    return true;
}

}  // namespace

bool CompleteRecordJson(ItemKind kind, const json& value, const std::string& path, ordered_json& out,
                        std::string& error) {
    // The lambda receives a tag whose `type` names the record type for `kind`; that is how a
    // runtime kind selects a template instance.
    return VisitRecordKind(kind, [&](auto r) { return Complete<typename decltype(r)::type>(value, path, out, error); });
}

const ordered_json& DefaultRecordJson(ItemKind kind) {
    // Built once per kind: every check of a record compares with it.
    static const ordered_json defaults[] = {RecordToJson(CContactItem()), RecordToJson(CCalendarItem()),
                                            RecordToJson(CTaskItem()), RecordToJson(CMemoItem())};
    return defaults[size_t(kind)];
}

}  // namespace pimconv

namespace pimconv {
namespace {

// Some byte of the eight is not plain ASCII (below 0x20, '"', '\\' or from
// 0x80 on); may answer true for plain bytes too, never false for one that
// is not. Lets the scan below step over runs of plain text eight at a time.
bool MayNeedCare(std::uint64_t v) {
    // Subtracting from a byte that is too small borrows and sets its top bit: 0x0A - 0x20 leaves
    // 0xEA, a control byte found. The `& ~v` drops bytes whose top bit was set before, which the
    // first term reports. XOR with a repeated quote or backslash turns that character into a zero
    // byte, which hasZero finds the same way.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const auto hasZero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    return ((v & kHigh) | ((v - 0x20 * kOnes) & ~v & kHigh) | hasZero(v ^ ('"' * kOnes)) |
            hasZero(v ^ ('\\' * kOnes))) != 0;
}

// The bytes a text takes as a JSON string, as WriteString below writes it.
size_t StringSize(const std::string& s) {
    size_t n = 2 + s.size();
    const auto* q = reinterpret_cast<const unsigned char*>(s.data());
    const auto* const end = q + s.size();
    while (q < end) {
        const unsigned char c = *q;
        if (c >= 0x80) {
            const size_t k = ValidUtf8Length(q, size_t(end - q), 0);
            if (k == 0) return json(s).dump(-1, ' ', false, json::error_handler_t::replace).size();
            q += k;
            continue;
        }
        if (c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r')
            n += 1;
        else if (c < 0x20)
            n += 5;
        ++q;
    }
    return n;
}

// Room for a text as a JSON string: the most it can take, its quotes and
// six per byte ("\u001f"; a byte that is no UTF-8 takes three as U+FFFD),
// or for a long text (a note or a photo of megabytes) what it takes, so
// that its record is not given several times its size.
size_t StringBound(const std::string& s) {
    // A text of 100 bytes gets 602 bytes of room. A plain one of 1,000,000 bytes gets 1,000,002
    // rather than 6,000,002, at the price of being scanned twice.
    constexpr size_t kLongText = 64 * 1024;
    return s.size() > kLongText ? StringSize(s) : 2 + 6 * s.size();
}

// A text that is not UTF-8, written at p as dump() writes it, each byte
// that is no UTF-8 a U+FFFD; returns the end. Never inlined: WriteString's
// loop then keeps its constants in registers (3% of import's JSON).
[[gnu::noinline]] char* WriteDumped(const std::string& s, char* p) {
    const std::string dumped = json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    std::memcpy(p, dumped.data(), dumped.size());
    return p + dumped.size();
}

// The escape of a byte that JSON does not take as it stands, written at p;
// returns the end.
char* WriteEscape(unsigned char c, char* p) {
    *p++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *p++ = char(c);
        break;
    case '\b':
        *p++ = 'b';
        break;
    case '\t':
        *p++ = 't';
        break;
    case '\n':
        *p++ = 'n';
        break;
    case '\f':
        *p++ = 'f';
        break;
    case '\r':
        *p++ = 'r';
        break;
    default: {
        static const char kHex[] = "0123456789abcdef";
        const char escape[] = {'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        std::memcpy(p, escape, sizeof escape);
        p += sizeof escape;
    }
    }
    return p;
}

// A text as a JSON string, escaped as dump() escapes it, written at p with
// room for StringBound bytes; returns the end. A text that is not UTF-8 (a
// charset the phone did not declare) goes through dump() with
// error_handler_t::replace, so that its U+FFFD stand exactly where dump()
// puts them.
char* WriteString(const std::string& s, char* p) {
    if (s.empty()) {
        std::memcpy(p, "\"\"", 2);
        return p + 2;
    }
    char* const start = p;
    *p++ = '"';
    const auto* q = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = q + s.size();
    const auto* run = q;
    while (q < end) {
        std::uint64_t v;
        if (end - q >= 8) {
            std::memcpy(&v, q, sizeof v);
            if (!MayNeedCare(v)) {
                q += 8;
                continue;
            }
        } else if (s.size() >= 8) {
            // The last bytes, with some already seen before them.
            std::memcpy(&v, end - 8, sizeof v);
            if (!MayNeedCare(v)) {
                q = end;
                break;
            }
        }
        const unsigned char c = *q;
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++q;
            continue;
        }
        if (c >= 0x80) {
            const size_t n = ValidUtf8Length(q, size_t(end - q), 0);
            if (n == 0) return WriteDumped(s, start);
            q += n;
            continue;
        }
        std::memcpy(p, run, size_t(q - run));
        p = WriteEscape(c, p + (q - run));
        run = ++q;
    }
    std::memcpy(p, run, size_t(q - run));
    p += q - run;
    *p++ = '"';
    return p;
}

// The members of a record by key: one bucket per key length and first
// letter, holding the few members that share both.
template <class R>
class KeyTable {
public:
    // Member names must begin with a letter from a to z, since Slot counts from 'a'. A bucket
    // keeps a member's index in one byte, so a record type can have at most 256 members.
    KeyTable() {
        const auto fields = RecordMembers<R>();
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string_view name = fields[i].name;
            Bucket& bucket = m_buckets[Slot(name.size(), static_cast<unsigned char>(name[0]))];
            if (name.size() >= kLengths || bucket.count == kBucket) throw std::logic_error("record key table");
            bucket.members[bucket.count++] = std::uint8_t(i);
        }
    }

    // Returns null for an unknown key. Lengths and first letters without a bucket are turned away
    // before Slot computes an index from them, which also covers the empty key.
    const RecordMember<R>* Find(const char* key, size_t length) const {
        const unsigned char first = length ? static_cast<unsigned char>(key[0]) : 0;
        if (length >= kLengths || first < 'a' || first > 'z') return nullptr;
        const Bucket& bucket = m_buckets[Slot(length, first)];
        for (size_t i = 0; i < bucket.count; ++i) {
            const RecordMember<R>& f = RecordMembers<R>()[bucket.members[i]];
            if (SameBytes(f.name, key, length)) return &f;
        }
        return nullptr;
    }

private:
    // Keys are a few letters: compared in line rather than by a call.
    static bool SameBytes(const char* a, const char* b, size_t length) {
        // Needs no length test of its own: the names in a bucket all have the length that was
        // looked up, so reading `length` bytes stays within each.
        for (size_t i = 0; i < length; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    static constexpr size_t kLengths = 32;
    // A seventh member with the same length and first letter makes the constructor throw, which
    // shows at the first read of that record type. The number has to be raised then.
    static constexpr size_t kBucket = 6;
    // The key "start" has length 5 and its "s" is letter 18 counted from 0, so it falls in slot 5
    // * 26 + 18 = 148.
    static size_t Slot(size_t length, unsigned char first) { return length * 26 + (first - 'a'); }
    struct Bucket {
        std::uint8_t count = 0;
        std::uint8_t members[kBucket] = {};
    };
    std::array<Bucket, kLengths * 26> m_buckets{};
};

// The four hex digits at p as a number, -1 when they are not.
long Hex4(const char* p) {
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = HexDigitValue(p[i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// A date text as DateFromText reads it; the layout the records are written
// in is read without sscanf.
bool DateFromView(std::string_view text, DateTimeValue& out) {
    // A text of exactly this shape fills the six fields directly, with `n` moving on at each
    // separator. Other texts, such as "invalid" or a date without a time, go to DateFromText, so
    // both paths accept the same dates. The reason is discarded, as the reader answers just
    // Refused.
    static constexpr char kLayout[] = "dddd-dd-ddTdd:dd:dd";
    std::string reason;
    if (text.size() != sizeof kLayout - 1) return DateFromText(std::string(text), out, reason);
    unsigned field[6] = {};
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (kLayout[i] == 'd') {
            if (c < '0' || c > '9') return DateFromText(std::string(text), out, reason);
            field[n] = field[n] * 10 + unsigned(c - '0');
        } else if (c != kLayout[i]) {
            return DateFromText(std::string(text), out, reason);
        } else {
            ++n;
        }
    }
    return DateFromFields(field[0], field[1], field[2], field[3], field[4], field[5], out, reason);
}

// Reads one flat record object straight from its bytes, finding its end
// as it goes, and fills the record's members by key. Refused: anything a
// record's JSON does not need (escaped keys, floats, nesting, odd escapes,
// bytes that are not UTF-8, wrong types), left to the tree, which tells
// what is wrong. Incomplete: the bytes end before the record does.
template <class R>
class RecordObjectReader {
public:
    // Holds pointers into `bytes` and a reference to the record, so both must outlive the reader.
    // The position moves forward only, and one reader reads one object.
    RecordObjectReader(std::string_view bytes, R& item)
        : m_begin(bytes.data()), m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_item(item) {}

    // `end` is filled only along with Filled. After another result the record may already hold the
    // members read so far, so the caller should not go on with it as if it were fresh. When a key
    // comes twice, the later value stands.
    RecordRead Read(RecordReadEnd& end) {
        // Built at the first read of this record type and shared by the later ones.
        static const KeyTable<R> keys;
        SkipBlanks();
        if (m_p == m_end) return RecordRead::Incomplete;
        if (*m_p++ != '{') return RecordRead::Refused;
        SkipBlanks();
        if (m_p == m_end) return RecordRead::Incomplete;
        if (*m_p == '}') {
            ++m_p;
        } else {
            // On each pass m_p is before m_end here, thanks to the end tests before the loop and
            // after a comma, so the next byte can be read at once. A key must follow a comma: "}"
            // there is refused.
            for (;;) {
                if (*m_p++ != '"') return RecordRead::Refused;
                // A key with an escape or a byte no member name has is not found.
                const char* const key = m_p;
                m_p = static_cast<const char*>(std::memchr(m_p, '"', size_t(m_end - m_p)));
                if (m_p == nullptr) return RecordRead::Incomplete;
                const RecordMember<R>* field = keys.Find(key, size_t(m_p - key));
                if (field == nullptr) return RecordRead::Refused;
                ++m_p;
                SkipBlanks();
                if (m_p == m_end) return RecordRead::Incomplete;
                if (*m_p++ != ':') return RecordRead::Refused;
                SkipBlanks();
                if (m_p == m_end) return RecordRead::Incomplete;
                // The member's type selects the overload: text and dates have their own, and the
                // rest go to the integer template. Each is entered with at least one byte left and
                // leaves m_p behind the value.
                const RecordRead value = std::visit([&](auto member) { return Value(m_item.*member); }, field->member);
                if (value != RecordRead::Filled) return value;
                SkipBlanks();
                if (m_p == m_end) return RecordRead::Incomplete;
                const char c = *m_p++;
                if (c == '}') break;
                if (c != ',') return RecordRead::Refused;
                SkipBlanks();
                if (m_p == m_end) return RecordRead::Incomplete;
            }
        }
        // Offsets count from the start of the bytes given. lineStart is the place after the last
        // line break in the object, or 0 when it had none.
        end.length = size_t(m_p - m_begin);
        end.newlines = m_newlines;
        end.lineStart = m_lineStart ? size_t(m_lineStart - m_begin) : 0;
        return RecordRead::Filled;
    }

private:
    void SkipBlanks() {
        while (m_p < m_end) {
            const char c = *m_p;
            // Counting here catches each line break of a filled record, because String refuses a
            // raw one inside a text.
            if (c == '\n') {
                ++m_newlines;
                m_lineStart = m_p + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++m_p;
        }
    }

    RecordRead Word(std::string_view word) {
        // The length is tested before the bytes, so "nu" at the end of the input is Incomplete and
        // may still become "null".
        if (size_t(m_end - m_p) < word.size()) return RecordRead::Incomplete;
        if (std::memcmp(m_p, word.data(), word.size()) != 0) return RecordRead::Refused;
        m_p += word.size();
        return RecordRead::Filled;
    }

    RecordRead Value(CString& member) {
        if (*m_p != '"') return RecordRead::Refused;
        // Decodes straight into the member's own string, without a copy in between.
        return String(member.str());
    }

    RecordRead Value(DateTimeValue& member) {
        if (*m_p == 'n') {
            const RecordRead word = Word("null");
            if (word == RecordRead::Filled) member = DateTimeValue(kNoDateValue);
            return word;
        }
        if (*m_p != '"') return RecordRead::Refused;
        // A date's text goes into m_text, which is used again for each date of the record, and is
        // then parsed from there.
        const RecordRead text = String(m_text);
        if (text != RecordRead::Filled) return text;
        return DateFromView(m_text, member) ? RecordRead::Filled : RecordRead::Refused;
    }

    template <class T>
    RecordRead Value(T& member) {
        // Accepts true and false as 1 and 0, as IntegerFromJson does, so both routes fill integer
        // members alike.
        if (*m_p == 't' || *m_p == 'f') {
            const bool value = *m_p == 't';
            const RecordRead word = Word(value ? "true" : "false");
            if (word == RecordRead::Filled) member = value ? 1 : 0;
            return word;
        }
        const bool negative = *m_p == '-';
        if (negative) ++m_p;
        if (m_p == m_end) return RecordRead::Incomplete;
        if (*m_p < '0' || *m_p > '9') return RecordRead::Refused;
        // A leading zero stands alone: "01" is refused by what follows it.
        std::uint64_t magnitude = 0;
        bool tooLarge = false;
        if (*m_p == '0') {
            ++m_p;
        } else {
            for (; m_p < m_end && *m_p >= '0' && *m_p <= '9'; ++m_p) {
                // The flag is set before a multiplication could wrap. At the largest value let
                // through, 922337203685477580, ten times it plus 9 still fits 64 unsigned bits.
                // Once set, the flag stays, whatever `magnitude` becomes after that.
                if (magnitude > (std::uint64_t(1) << 63) / 10) tooLarge = true;
                magnitude = magnitude * 10 + std::uint64_t(*m_p - '0');
            }
        }
        // A number that touches the end may go on in bytes still to come, so "12" there is
        // Incomplete and not 12.
        if (m_p == m_end) return RecordRead::Incomplete;
        if (*m_p == '.' || *m_p == 'e' || *m_p == 'E') return RecordRead::Refused;
        // The lowest value has no positive counterpart in T, so 1 is added before negating and
        // again afterwards: for 32 bits, -2147483648 + 1 gives 2147483647, and 1 more gives the
        // limit 2147483648.
        const std::uint64_t limit = negative ? std::uint64_t(-(std::numeric_limits<T>::min() + 1)) + 1
                                             : std::uint64_t(std::numeric_limits<T>::max());
        if (tooLarge || magnitude > limit) return RecordRead::Refused;
        member = T(std::int64_t(negative ? 0 - magnitude : magnitude));
        return RecordRead::Filled;
    }

    // A string from its opening quote, decoded into out.
    RecordRead String(std::string& out) {
        out.clear();
        const char* run = ++m_p;
        for (;;) {
            // Plain text eight bytes at a time, then byte by byte.
            for (std::uint64_t v; m_end - m_p >= 8; m_p += 8) {
                std::memcpy(&v, m_p, sizeof v);
                if (MayNeedCare(v)) break;
            }
            while (m_p < m_end) {
                const unsigned char c = static_cast<unsigned char>(*m_p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++m_p;
            }
            if (m_p == m_end) return RecordRead::Incomplete;
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.append(run, m_p);
                ++m_p;
                return RecordRead::Filled;
            }
            if (c >= 0x80) {
                const size_t n = ValidUtf8Length(reinterpret_cast<const unsigned char*>(m_p), size_t(m_end - m_p), 0);
                if (n == 0) return m_end - m_p < 4 ? RecordRead::Incomplete : RecordRead::Refused;
                m_p += n;
                continue;
            }
            if (c < 0x20) return RecordRead::Refused;
            out.append(run, m_p);
            const RecordRead escaped = Escape(out);
            if (escaped != RecordRead::Filled) return escaped;
            run = m_p;
        }
    }

    // The escape at m_p (its backslash), decoded onto out.
    RecordRead Escape(std::string& out) {
        if (m_end - m_p < 2) return RecordRead::Incomplete;
        const char escape = m_p[1];
        m_p += 2;
        switch (escape) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u':
            return UnicodeEscape(out);
        default:
            return RecordRead::Refused;
        }
        return RecordRead::Filled;
    }

    // A Unicode escape from its four hex digits on; a high surrogate takes
    // its low half with it.
    RecordRead UnicodeEscape(std::string& out) {
        if (m_end - m_p < 4) return RecordRead::Incomplete;
        const long unit = Hex4(m_p);
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return RecordRead::Refused;
        m_p += 4;
        std::uint32_t cp = std::uint32_t(unit);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (m_end - m_p < 6) return RecordRead::Incomplete;
            const long low = m_p[0] == '\\' && m_p[1] == 'u' ? Hex4(m_p + 2) : -1;
            if (low < 0xDC00 || low > 0xDFFF) return RecordRead::Refused;
            m_p += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + std::uint32_t(low - 0xDC00);
        }
        AppendUtf8(cp, out);
        return RecordRead::Filled;
    }

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
    R& m_item;
    size_t m_newlines = 0;
    const char* m_lineStart = nullptr;
    std::string m_text;  // a date's text
};
}  // namespace

namespace {

// The text before each member's value in one layout, the opening brace and
// the separator with it, made once: one append per member.
template <class R>
std::vector<std::string> KeyTexts(bool arrayElement) {
    // The first key carries the opening brace and the others the comma, so the writer needs no
    // special case for the first member. In the compact layout two members named a and b give
    // {"a": and ,"b": as their texts.
    const char* const open = arrayElement ? "  {\n    \"" : "{\"";
    const char* const between = arrayElement ? ",\n    \"" : ",\"";
    const char* const colon = arrayElement ? "\": " : "\":";
    std::vector<std::string> keys;
    for (const RecordMember<R>& f : RecordMembers<R>())
        keys.push_back((keys.empty() ? open : between) + std::string(f.name) + colon);
    return keys;
}

}  // namespace

// The record is written straight into room made for the most it can take,
// rather than appended piece by piece: import writes some fifty members
// per record.
template <class R>
void AppendRecordJson(const R& item, bool arrayElement, std::string& out) {
    // Made once per record type, one list for each layout, in the order of the member table.
    static const std::vector<std::string> kKeys[2] = {KeyTexts<R>(false), KeyTexts<R>(true)};
    // A date takes at most the 64 bytes of DateText's buffer and two quotes. A 64-bit integer
    // takes at most 20 characters, sign included.
    constexpr size_t kDateBound = 64 + 2, kIntegerBound = 24;
    const std::vector<std::string>& keys = kKeys[arrayElement ? 1 : 0];
    const std::string_view close = arrayElement ? "\n  }" : "}";
    // The first pass adds up the room and the second writes. Both walk the same table in the same
    // order, so keys[k] belongs to the member at hand, and a bound too small for one kind of
    // member would let the second pass run past the end.
    size_t bound = close.size(), k = 0;
    for (const RecordMember<R>& f : RecordMembers<R>()) {
        bound += keys[k++].size();
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>)
                    bound += StringBound((item.*member).str());
                else if constexpr (std::is_same_v<T, const DateTimeValue>)
                    bound += kDateBound;
                else
                    bound += kIntegerBound;
            },
            f.member);
    }
    const size_t old = out.size();
    // Resized once, before p is taken: growing `out` while writing could move its bytes and leave
    // p pointing at the old ones. What `out` held before stays in front.
    out.resize(old + bound);
    char* p = out.data() + old;
    k = 0;
    for (const RecordMember<R>& f : RecordMembers<R>()) {
        const std::string& key = keys[k++];
        std::memcpy(p, key.data(), key.size());
        p += key.size();
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(item.*member)>;
                if constexpr (std::is_same_v<T, const CString>) {
                    p = WriteString((item.*member).str(), p);
                } else if constexpr (std::is_same_v<T, const DateTimeValue>) {
                    char buffer[64];
                    const char* text = DateText(item.*member, buffer);
                    if (text == nullptr) {
                        std::memcpy(p, "null", 4);
                        p += 4;
                    } else {
                        const size_t n = std::strlen(text);
                        *p++ = '"';
                        std::memcpy(p, text, n);
                        p += n;
                        *p++ = '"';
                    }
                } else {
                    // to_chars writes no closing zero byte and returns the position behind the
                    // last digit, which is where the next key goes.
                    p = std::to_chars(p, p + kIntegerBound, item.*member).ptr;
                }
            },
            f.member);
    }
    std::memcpy(p, close.data(), close.size());
    p += close.size();
    // Cuts off the room that was not used.
    out.resize(size_t(p - out.data()));
}

template <class R>
RecordRead ReadRecordObject(std::string_view bytes, R& item, RecordReadEnd& end) {
    return RecordObjectReader<R>(bytes, item).Read(end);
}

// True only when the text is one record object with nothing but blanks behind it. On false the
// item may be partly filled, as ReadRecordObject gives up in the middle.
template <class R>
bool FillRecordFromText(std::string_view text, R& item) {
    RecordReadEnd end;
    if (ReadRecordObject(text, item, end) != RecordRead::Filled) return false;
    return text.find_first_not_of(" \t\r\n", end.length) == std::string_view::npos;
}
// The templates are defined in this file, so other files can link only to the instances listed
// here. A new record type needs its own line in each of the three groups.
template void AppendRecordJson(const CContactItem&, bool, std::string&);
template void AppendRecordJson(const CCalendarItem&, bool, std::string&);
template void AppendRecordJson(const CTaskItem&, bool, std::string&);
template void AppendRecordJson(const CMemoItem&, bool, std::string&);
template bool FillRecordFromText(std::string_view, CContactItem&);
template bool FillRecordFromText(std::string_view, CCalendarItem&);
template bool FillRecordFromText(std::string_view, CTaskItem&);
template bool FillRecordFromText(std::string_view, CMemoItem&);
template RecordRead ReadRecordObject(std::string_view, CContactItem&, RecordReadEnd&);
template RecordRead ReadRecordObject(std::string_view, CCalendarItem&, RecordReadEnd&);
template RecordRead ReadRecordObject(std::string_view, CTaskItem&, RecordReadEnd&);
template RecordRead ReadRecordObject(std::string_view, CMemoItem&, RecordReadEnd&);

}  // namespace pimconv
