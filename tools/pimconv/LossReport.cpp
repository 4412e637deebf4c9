#include "pimconv/LossReport.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "capability/ContentsCap.h"
#include "pimconv/JsonPath.h"
#include "records/RecordMembers.h"
#include "vobject/SplitValue.h"
#include "vobject/Tokenizer.h"

namespace pimconv {
namespace {

using nlohmann::ordered_json;

// A read-loss row's line and property, and its reason, in a table.
constexpr std::size_t kFieldWidth = 36;
constexpr std::size_t kLossWidth = 44;

// The first `chars` characters of a UTF-8 text and "...".
std::string CutWithDots(const std::string& text, std::size_t chars) {
    std::size_t end = 0, n = 0;
    for (; end < text.size(); ++end)
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && ++n > chars) break;
    std::string out;
    out.reserve(end + 3);
    return out.append(text, 0, end).append("...");
}

// A value for the table: JSON text, clipped to a readable width.
std::string Shown(const ordered_json& value) {
    constexpr std::size_t kWidth = 32;
    std::string text;
    if (value.is_string()) {
        // Line breaks as \n, so that a row stays one line.
        const std::string& raw = value.get_ref<const std::string&>();
        text.reserve(raw.size() + 2);
        text += '"';
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
            if (c == '\r' || c == '\n')
                text += "\\n";
            else
                text += c == '\t' ? ' ' : c;
        }
        text += '"';
    } else {
        text = value.dump();
    }
    if (Utf8Length(text) <= kWidth) return text;
    return CutWithDots(text, kWidth - 3);
}

// The text in at most width characters, "..." marking a cut.
std::string Clipped(const std::string& text, std::size_t width) {
    if (Utf8Length(text) <= width) return text;
    return CutWithDots(text, width > 3 ? width - 3 : 0);
}

}  // namespace

// The names appear in the table and as the "loss" value of the JSON, so a change of wording
// changes both outputs. The return after the switch covers a value outside the enumerators.
const char* FieldFateName(FieldFate fate) {
    switch (fate) {
    case FieldFate::NotReceived:
        return "not received";
    case FieldFate::NotReadBack:
        return "not read back";
    case FieldFate::Cut:
        return "cut";
    case FieldFate::CutByPhone:
        return "cut by the phone";
    case FieldFate::Changed:
        return "changed";
    }
    return "";
}

// Unknown gives an empty name: LossTable tests for it first and prints no brackets, while LossJson
// writes the empty string as the reason.
const char* MissingReasonName(MissingReason reason) {
    switch (reason) {
    case MissingReason::Unknown:
        return "";
    case MissingReason::NotDeclared:
        return "not declared";
    case MissingReason::SizeZero:
        return "size zero";
    case MissingReason::NotInLayout:
        return "not in the layout";
    case MissingReason::NotInProfile:
        return "not in the profile";
    }
    return "";
}

// Counts code points by leaving out the continuation bytes (10xxxxxx): "é" takes two bytes and
// counts as one. Lengths, clipping and column widths all rest on this count.
std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

// The values of a text as the library's tokenizer hands them over, lines
// unfolded; decode mode 'P' decodes quoted-printable while it reads,
// whatever the family.
struct TextValues {
    std::vector<std::string> values;
    std::string value;

    static void OnProperty(void*, const char*, const VOBJ_PARAM*) {}
    static void OnValue(void* user, const char* bytes, int length) {
        auto& self = *static_cast<TextValues*>(user);
        if (bytes) {
            self.value.append(bytes, std::size_t(length));
            return;
        }
        self.values.push_back(std::move(self.value));  // the end of a value
        self.value.clear();
    }
};

// The values of a text, each whole, as the tokenizer reads them.
std::vector<std::string> TokenizedValues(const std::string& text) {
    TextValues read;
    VOBJ_TOKENIZER* t = VObjTokenizerNew('P');
    if (!t) return {};
    VObjSetUserData(t, &read);
    VObjSetPropertyHandler(t, TextValues::OnProperty);
    VObjSetValueHandler(t, TextValues::OnValue);
    if (VObjParse(t, text.c_str(), int(text.size()), 1) == 0) read.values.clear();
    VObjTokenizerFree(t);
    return std::move(read.values);
}

}  // namespace

std::vector<std::string> TextValueComponents(const std::string& text) {
    std::vector<std::string> values = TokenizedValues(text);
    std::vector<std::string> out;
    out.reserve(values.size() * 2);
    CStringArray parts;
    for (std::string& value : values) {
        parts.RemoveAll();
        SplitValue(CString(value.data(), int(value.size())), parts);
        for (int i = 0; i < parts.GetSize(); ++i) out.push_back(std::move(parts.ElementAt(i).str()));
        out.push_back(std::move(value));  // a value that holds ";" unescaped stands whole too
    }
    return out;
}

namespace {

// Whether a value stands whole as a property value of a written text, one
// of TextValueComponents; the text's values are read at the first
// question, and only those with a backslash split by SplitValue: the
// components of the others are what lies between their ";".
class ValuesOfText {
public:
    explicit ValuesOfText(const std::string& text) : m_text(text) {}
    bool Holds(const std::string& value) {
        if (!m_read) Read();
        std::string crlf;  // the writers end note lines with CR LF
        crlf.reserve(value.size());
        for (char c : value) c == '\n' ? crlf.append("\r\n") : crlf.append(1, c);
        return std::find(m_components.begin(), m_components.end(), value) != m_components.end() ||
               std::find(m_components.begin(), m_components.end(), crlf) != m_components.end();
    }

private:
    void Read() {
        m_read = true;
        m_values = TokenizedValues(m_text);
        CStringArray parts;
        for (const std::string& value : m_values) {
            if (value.find('\\') == std::string::npos) continue;
            parts.RemoveAll();
            SplitValue(CString(value.data(), int(value.size())), parts);
            for (int i = 0; i < parts.GetSize(); ++i) m_split.push_back(std::move(parts.ElementAt(i).str()));
        }
        for (const std::string& split : m_split) m_components.push_back(split);
        for (const std::string_view value : m_values) {
            m_components.push_back(value);
            if (value.find('\\') != std::string_view::npos || value.find(';') == std::string_view::npos) continue;
            for (std::size_t at = 0;;) {
                const std::size_t end = std::min(value.find(';', at), value.size());
                m_components.push_back(value.substr(at, end - at));
                if (end == value.size()) break;
                at = end + 1;
            }
        }
    }

    const std::string& m_text;
    bool m_read = false;
    std::vector<std::string> m_values, m_split;
    std::vector<std::string_view> m_components;  // of the two
};

// The row of a member whose value came back neither as sent nor as it
// was (def: the member's constructor value).
FieldLoss MemberLoss(const std::string& key, ordered_json value, ordered_json back, const ordered_json* def,
                     ValuesOfText& text) {
    FieldLoss loss;
    loss.field = key;
    loss.sent = std::move(value);
    loss.received = std::move(back);
    const bool backIsDefault = def && *def == loss.received;
    if (loss.sent.is_string() && loss.received.is_string()) {
        const std::string& s = loss.sent.get_ref<const std::string&>();
        const std::string& r = loss.received.get_ref<const std::string&>();
        loss.sentLength = Utf8Length(s);
        loss.receivedLength = Utf8Length(r);
        loss.inText = text.Holds(s);
        if (r.empty() || backIsDefault)
            loss.fate = loss.inText ? FieldFate::NotReadBack : FieldFate::NotReceived;
        else if (r.size() < s.size() && s.compare(0, r.size(), r) == 0)
            loss.fate = FieldFate::Cut;
        else
            loss.fate = FieldFate::Changed;
    } else {
        loss.fate = backIsDefault ? FieldFate::NotReceived : FieldFate::Changed;
    }
    return loss;
}

// A member as the record JSON holds it.
template <class R>
ordered_json MemberJson(const R& item, const RecordMember<R>& m) {
    return std::visit(
        [&](auto member) -> ordered_json {
            using T = std::remove_cv_t<std::remove_reference_t<decltype(item.*member)>>;
            if constexpr (std::is_same_v<T, CString>)
                return (item.*member).str();
            else if constexpr (std::is_same_v<T, DateTimeValue>)
                return DateToJson(item.*member);
            else
                return item.*member;
        },
        m.member);
}

// Whether two records give a member the same record JSON: texts and
// numbers by value, dates by their text (to the second).
template <class R>
bool SameMember(const R& a, const R& b, const RecordMember<R>& m) {
    return std::visit(
        [&](auto member) {
            using T = std::remove_cv_t<std::remove_reference_t<decltype(a.*member)>>;
            if constexpr (std::is_same_v<T, DateTimeValue>) {
                const DateTimeValue &x = a.*member, &y = b.*member;
                return (x.m_status == y.m_status && x.m_dt == y.m_dt) || DateToJson(x) == DateToJson(y);
            } else {
                return a.*member == b.*member;
            }
        },
        m.member);
}

template <class R>
constexpr ItemKind KindOfRecord() {
    if constexpr (std::is_same_v<R, CContactItem>)
        return ItemKind::Contact;
    else if constexpr (std::is_same_v<R, CCalendarItem>)
        return ItemKind::Event;
    else if constexpr (std::is_same_v<R, CTaskItem>)
        return ItemKind::Task;
    else
        return ItemKind::Memo;
}

// A record as constructed: its members hold nothing to lose.
template <class R>
const R& DefaultRecord() {
    static const R record;
    return record;
}

// The member of a record JSON key; the key is one of a row's.
template <class R>
std::size_t MemberIndex(const std::string& key) {
    const auto members = RecordMembers<R>();
    return std::size_t(
        std::find_if(members.begin(), members.end(), [&](const RecordMember<R>& m) { return key == m.name; }) -
        members.begin());
}

// Every member of from into to, but except's.
template <class R>
void CopyMembers(const R& from, R& to, const RecordMember<R>* except = nullptr) {
    for (const RecordMember<R>& m : RecordMembers<R>())
        if (&m != except) std::visit([&](auto field) { to.*field = from.*field; }, m.member);
}

// The record written by the phone from a copy: the library's writer may
// change the record it is handed (an event's categories to upper case),
// and the record checked stays as it was sent.
template <class R>
bool ExportCopy(Phone& phone, const R& record, std::string& text, std::string& error,
                const RecordMember<R>* except = nullptr) {
    R copy;
    CopyMembers(record, copy, except);
    return phone.Export(copy, text, error);
}

// CompareRecords over the records themselves: a member costs its JSON
// only when it is a row.
template <class R>
std::vector<FieldLoss> CompareRecordsOf(const R& sent, const R& received, ValuesOfText& text) {
    const R& defaults = DefaultRecord<R>();
    std::vector<FieldLoss> losses;
    for (const RecordMember<R>& m : RecordMembers<R>()) {
        if (IsStoreMember(m.name) || SameMember(sent, defaults, m) || SameMember(sent, received, m)) continue;
        const ordered_json def = MemberJson(defaults, m);
        losses.push_back(MemberLoss(m.name, MemberJson(sent, m), MemberJson(received, m), &def, text));
    }
    return losses;
}

}  // namespace

std::vector<FieldLoss> CompareRecords(ItemKind kind, const ordered_json& sent, const ordered_json& received,
                                      const std::string& text) {
    const ordered_json& defaults = DefaultRecordJson(kind);
    ValuesOfText values(text);
    std::vector<FieldLoss> losses;
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const std::string& key = it.key();
        if (IsStoreMember(key)) continue;
        const ordered_json& value = *it;
        const auto def = defaults.find(key);
        if (def != defaults.end() && *def == value) continue;  // nothing to lose
        const auto got = received.find(key);
        ordered_json back = got != received.end() ? *got : ordered_json();
        if (back == value) continue;
        losses.push_back(MemberLoss(key, value, std::move(back), def != defaults.end() ? &*def : nullptr, values));
    }
    return losses;
}

namespace {

// A property line as the writer asked the capability for it:
// "TEL;HOME;VOICE:0401" is TEL with HOME and VOICE. The charset and encoding
// parameters are the line builder's, not part of the question.
struct AskedProperty {
    std::string_view head;  // the line up to its ":"
    std::string_view name, param1, param2;
    // Name and the asked parameters, as the line has them.
    std::string Shown() const;
};

bool IsLineBuilderParameter(std::string_view part) {
    const auto startsWith = [&](std::string_view word) {
        if (part.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(part[i])) != word[i]) return false;
        return true;
    };
    return startsWith("CHARSET=") || startsWith("ENCODING=");
}

// Calls each(part) for the name (its first part that is not empty) and
// then for each asked parameter after it.
template <class Each>
void ForEachAskedPart(std::string_view head, Each&& each) {
    bool named = false;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(head.find(';', start), head.size());
        const std::string_view part = head.substr(start, end - start);
        if (named ? !IsLineBuilderParameter(part) : !part.empty()) each(part);
        named = named || !part.empty();
        if (end == head.size()) break;
        start = end + 1;
    }
}

std::string AskedProperty::Shown() const {
    std::string shown(name);
    bool first = true;
    ForEachAskedPart(head, [&](std::string_view part) {
        if (!first) (shown += ';') += part;
        first = false;
    });
    return shown;
}

// The asked property of a line; its texts are the line's.
AskedProperty AskedPropertyOf(std::string_view line) {
    AskedProperty h;
    h.head = line.substr(0, line.find(':'));
    int n = 0;
    ForEachAskedPart(h.head, [&](std::string_view part) {
        if (n == 0) h.name = part;
        if (n == 1) h.param1 = part;
        if (n == 2) h.param2 = part;
        ++n;
    });
    return h;
}

CString Text(std::string_view text) { return CString(text.data(), int(text.size())); }

// The lines of a text the writers wrote: they fold no line, so a line is
// what lies between two line ends. The lines are the text's.
template <class Each>
void ForEachWrittenLine(std::string_view text, Each&& each) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        each(line);
        pos = end + 1;
    }
}

// The lines of text that other does not have (each as often as it is missing).
std::vector<std::string> LinesNotIn(const std::string& text, const std::string& other) {
    std::multiset<std::string_view> rest;
    ForEachWrittenLine(other, [&](std::string_view line) { rest.insert(line); });
    std::vector<std::string> out;
    ForEachWrittenLine(text, [&](std::string_view line) {
        const auto it = rest.find(line);
        if (it != rest.end())
            rest.erase(it);
        else
            out.emplace_back(line);
    });
    return out;
}

// The lines that carry a member: those that change when the member is back
// at its constructor value. false when the writer converts neither record.
// withText: the record's text as the phone writes it, when already known.
template <class R>
bool CarryingLines(Phone& phone, const R& sent, const RecordMember<R>& member, std::vector<std::string>& lines,
                   const std::string* withText = nullptr) {
    std::string with, other, error;
    if (!withText && !ExportCopy(phone, sent, with, error)) return false;
    if (!ExportCopy(phone, sent, other, error, &member)) return false;
    lines = LinesNotIn(withText ? *withText : with, other);
    return true;
}

bool IsDeclared(const CContentsCap& cap, const AskedProperty& h, UINT& size) {
    CString dataType;
    CONTENTS_ENCODING_TYPE encoding;
    CONTENTS_CHARSET_TYPE charset;
    return cap.FindProperty(Text(h.name), CString(), Text(h.param1), Text(h.param2), dataType, size, encoding,
                            charset) == 1;
}

// Why the text does not carry a member the full capability's text carries.
// fullText: the record as the full phone writes it, written at the first
// call (empty until then).
template <class R>
void ExplainMissing(Phone& phone, Phone& full, const R& sent, const RecordMember<R>& member, std::string& fullText,
                    FieldLoss& loss) {
    std::vector<std::string> lines;
    std::string error;
    if (fullText.empty() && !ExportCopy(full, sent, fullText, error)) return;
    if (!CarryingLines(full, sent, member, lines, &fullText)) return;  // no answer from the full phone
    if (lines.empty()) {
        loss.reason = MissingReason::NotInLayout;
        return;
    }
    const CContentsCap* cap = phone.Capability(KindOfRecord<R>());
    if (!cap) return;
    // The first carrying line the phone cannot take names the reason; a
    // member whose lines are all declared with a size stays unexplained.
    for (const std::string& line : lines) {
        const AskedProperty h = AskedPropertyOf(line);
        UINT found = 0;
        if (!IsDeclared(*cap, h, found)) {
            loss.reason = MissingReason::NotDeclared;
            loss.property = h.Shown();
            return;
        }
        if (found == 0 || phone.DeclaredSize(KindOfRecord<R>(), h.name, h.param1, h.param2) == 0u) {
            loss.reason = MissingReason::SizeZero;
            loss.property = h.Shown();
            return;
        }
    }
}

// The smallest size declared for a line of the text whose value is longer
// than it. A member no longer than that fits every line it can be in (its
// received text stands in the value of a line, which is at least as long).
UINT SmallestOverrunSize(Phone& phone, ItemKind kind, const std::string& text) {
    UINT smallest = UINT_MAX;
    ForEachWrittenLine(text, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const AskedProperty h = AskedPropertyOf(line);
        const std::optional<UINT> size = phone.DeclaredSize(kind, h.name, h.param1, h.param2);
        if (size && line.size() - colon - 1 > *size) smallest = std::min(smallest, *size);
    });
    return smallest;
}

// Text members the writer put whole (or cut to more than the phone keeps)
// into a property whose declared size is smaller: the phone cuts them.
template <class R>
void FindCutsByPhone(Phone& phone, const R& sent, const R& received, const std::string& text,
                     std::vector<FieldLoss>& losses) {
    const CContentsCap* cap = phone.Capability(KindOfRecord<R>());
    if (!cap) return;
    // Writing the record again for a member that fits every line it can be
    // in would tell nothing.
    const UINT smallest = SmallestOverrunSize(phone, KindOfRecord<R>(), text);
    bool added = false;
    for (const RecordMember<R>& m : RecordMembers<R>()) {
        const auto* member = std::get_if<CString R::*>(&m.member);
        if (!member || IsStoreMember(m.name) || SameMember(sent, DefaultRecord<R>(), m)) continue;
        const std::string& got = (received.**member).str();
        if (got.empty()) continue;
        const std::size_t length = Utf8Length(got);
        if (length <= smallest) continue;
        auto row = std::find_if(losses.begin(), losses.end(), [&](const FieldLoss& f) { return f.field == m.name; });
        if (row != losses.end() && row->fate != FieldFate::Cut) continue;
        std::vector<std::string> lines;
        if (!CarryingLines(phone, sent, m, lines, &text)) continue;
        for (const std::string& line : lines) {
            const AskedProperty h = AskedPropertyOf(line);
            const std::optional<UINT> declared = phone.DeclaredSize(KindOfRecord<R>(), h.name, h.param1, h.param2);
            if (!declared || length <= *declared) continue;
            const UINT size = *declared;
            if (row == losses.end()) {
                FieldLoss loss;
                loss.field = m.name;
                loss.sent = (sent.**member).str();
                loss.received = got;
                loss.sentLength = Utf8Length((sent.**member).str());
                loss.receivedLength = length;
                loss.inText = true;
                row = losses.insert(losses.end(), std::move(loss));
                added = true;
            }
            row->fate = FieldFate::CutByPhone;
            row->property = h.Shown();
            row->declaredSize = size;
            break;
        }
    }
    if (!added) return;
    // The rows in the record's member order.
    std::stable_sort(losses.begin(), losses.end(), [](const FieldLoss& a, const FieldLoss& b) {
        return MemberIndex<R>(a.field) < MemberIndex<R>(b.field);
    });
}

}  // namespace

bool SetupFullCapabilityPhone(const PhoneOptions& target, ItemKind kind, Phone& full) {
    // CheckRecord has no use for a full phone in these cases: it returns before the reasons for a
    // memo, and names the profile as the reason when there is one.
    if (kind == ItemKind::Memo || !target.profilePath.empty()) return false;
    PhoneOptions options = target;
    // Everything but the device information path and the capability flag stays as for the target,
    // so that differences between the two phones' texts come from the capability.
    options.devinfPath.clear();
    options.needsCapabilities = true;
    std::vector<std::string> warnings;  // already shown for the target
    PhoneSetupError error;
    return full.Setup(options, warnings, error);
}

bool IsFullCapabilityPhone(const PhoneOptions& target, ItemKind kind) {
    return kind != ItemKind::Memo && target.profilePath.empty() && target.devinfPath.empty() &&
           target.needsCapabilities;
}

template <class R>
ItemLoss CheckRecord(Phone& phone, const R& record, Phone* full) {
    ItemLoss item;
    if (!ExportCopy(phone, record, item.text, item.error)) return item;
    const std::unique_ptr<R> received = phone.Import<R>(item.text);
    if (!received) {
        item.error = "written, but the phone's own reader does not read the text back";
        return item;
    }
    item.converted = true;
    ValuesOfText values(item.text);
    item.fields = CompareRecordsOf(record, *received, values);
    if constexpr (std::is_same_v<R, CMemoItem>) {
        return item;
    } else {
        std::string fullText = full == &phone ? item.text : std::string();
        for (FieldLoss& f : item.fields) {
            if (f.fate != FieldFate::NotReceived) continue;
            if (phone.UsesProfile()) {
                f.reason = MissingReason::NotInProfile;
            } else if (full) {
                ExplainMissing(phone, *full, record, RecordMembers<R>()[MemberIndex<R>(f.field)], fullText, f);
            }
        }
        FindCutsByPhone(phone, record, *received, item.text, item.fields);
        return item;
    }
}

template ItemLoss CheckRecord(Phone&, const CContactItem&, Phone*);
template ItemLoss CheckRecord(Phone&, const CCalendarItem&, Phone*);
template ItemLoss CheckRecord(Phone&, const CTaskItem&, Phone*);
template ItemLoss CheckRecord(Phone&, const CMemoItem&, Phone*);

ItemLoss CheckRecord(Phone& phone, ItemKind kind, const nlohmann::json& record, const std::string& path, Phone* full) {
    ItemLoss item = VisitRecordKind(kind, [&](auto r) {
        typename decltype(r)::type filled;
        ItemLoss loss;
        if (RecordFromJson(record, path, filled, loss.error)) loss = CheckRecord(phone, filled, full);
        return loss;
    });
    item.where = JsonPathText(path);
    return item;
}

namespace {

// clip: on a terminal a cell wider than its column is cut to it; elsewhere
// (a row after the widths were set) it keeps two blanks before the next one.
std::string TableRow(const std::vector<std::string>& row, const std::vector<std::size_t>& widths, bool clip) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
        std::string clipped;
        const std::string& cell = clip ? (clipped = Clipped(row[c], widths[c])) : row[c];
        line += cell;
        // Padded to its column and two blanks.
        const std::size_t length = Utf8Length(cell);
        if (c + 1 < row.size()) line.append(std::max(widths[c], length) + 2 - length, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line += '\n';
}

// A JSON text from dump(2) set in at a depth: its line ends are its own
// (strings hold theirs escaped).
std::string Indented(const std::string& text, const std::string& indent) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out;
}

std::string Dumped(const ordered_json& j) { return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

void LossReportWriter::Totals::Count(const ItemLoss& item) {
    ++items;
    linesNotRead += item.readLosses.size();
    if (!item.converted)
        ++notConverted;
    else if (item.fields.empty() && item.readLosses.empty())
        ++whole;
    else
        ++withLosses;
    for (const FieldLoss& f : item.fields) {
        if (f.fate == FieldFate::NotReceived)
            ++notReceived;
        else if (f.fate == FieldFate::NotReadBack)
            ++notReadBack;
        else if (f.fate == FieldFate::Cut)
            ++cut;
        else if (f.fate == FieldFate::CutByPhone)
            ++cutByPhone;
        else
            ++changed;
    }
}

LossReportWriter::LossReportWriter(std::ostream& out, bool json, std::size_t terminalWidth)
    : m_out(out), m_json(json), m_terminalWidth(terminalWidth) {
    if (!m_json) m_pending.push_back({"ITEM", "FIELD", "LOSS", "SENT", "RECEIVED"});
}

void LossReportWriter::Add(const ItemLoss& item) {
    m_totals.Count(item);
    if (m_json) {
        m_out << (m_totals.items == 1 ? "{\n  \"items\": [\n    " : ",\n    ")
              << Indented(Dumped(LossItemJson(item)), "    ");
        return;
    }
    const std::string index = std::to_string(item.index);
    if (!item.converted) {
        AddRow({index, "-", "not converted", item.error, ""});
        return;
    }
    // What the source phone's reader did not take comes first: whole
    // means whole from the old phone's text to the new phone's.
    for (const ReadLoss& r : item.readLosses) {
        const std::string why = r.components.empty() ? ReadLossReasonName(r.reason) : ComponentsText(r);
        AddRow({index, Clipped("line " + std::to_string(r.line) + " " + r.property, kFieldWidth),
                Clipped("not read (" + why + ")", kLossWidth),
                r.fullValue.empty() && r.value.empty() ? "" : Shown(r.fullValue.empty() ? r.value : r.fullValue), ""});
    }
    for (const FieldLoss& f : item.fields) {
        std::string fate = FieldFateName(f.fate);
        if (f.fate == FieldFate::Cut)
            fate += " (" + std::to_string(f.sentLength) + " -> " + std::to_string(f.receivedLength) + ")";
        else if (f.fate == FieldFate::CutByPhone)
            fate += " (" + f.property + " " + std::to_string(f.receivedLength) + " -> " +
                    std::to_string(f.declaredSize) + ")";
        else if (f.reason == MissingReason::NotDeclared || f.reason == MissingReason::SizeZero)
            fate += std::string(" (") + f.property + " " + MissingReasonName(f.reason) + ")";
        else if (f.reason != MissingReason::Unknown)
            fate += std::string(" (") + MissingReasonName(f.reason) + ")";
        AddRow({index, f.field, fate, Shown(f.sent), Shown(f.received)});
    }
}

void LossReportWriter::AddRow(std::vector<std::string> row) {
    if (!m_widths.empty()) {
        m_out << TableRow(row, m_widths, m_terminalWidth > 0);
        return;
    }
    m_pending.push_back(std::move(row));
    if (m_pending.size() == kAlignedRows + 1) WritePending();  // the header and the rows that set the widths
}

void LossReportWriter::WritePending() {
    m_widths.assign(m_pending[0].size(), 0);
    for (const auto& row : m_pending)
        for (std::size_t c = 0; c < row.size(); ++c) m_widths[c] = std::max(m_widths[c], Utf8Length(row[c]));
    // On a terminal the widest of the text columns gives way, a character at
    // a time, until a row fits its width.
    if (m_terminalWidth > 0) {
        constexpr std::size_t kNarrowest = 12;
        const auto total = [&] {
            std::size_t n = 0;
            for (std::size_t w : m_widths) n += w + 2;
            return n - 2;
        };
        while (total() > m_terminalWidth) {
            std::size_t widest = 1;
            for (std::size_t c = 2; c < m_widths.size(); ++c)
                if (m_widths[c] > m_widths[widest]) widest = c;
            if (m_widths[widest] <= kNarrowest) break;
            --m_widths[widest];
        }
    }
    for (const auto& row : m_pending) m_out << TableRow(row, m_widths, m_terminalWidth > 0);
    m_pending.clear();
    m_pending.shrink_to_fit();
}

void LossReportWriter::Finish() {
    const Totals& t = m_totals;
    if (m_json) {
        m_out << (t.items == 0 ? "{\n  \"items\": [],\n" : "\n  ],\n")
              << "  \"summary\": " << Indented(Dumped(SummaryJson()), "  ") << "\n}\n";
        return;
    }
    if (m_pending.size() > 1) WritePending();  // the header alone is not written
    m_out << std::to_string(t.items) << (t.items == 1 ? " item: " : " items: ") << t.whole << " received whole, "
          << t.withLosses << " with losses, " << t.notConverted << " not converted; lines not read: " << t.linesNotRead
          << "; fields: " << t.notReceived << " not received, " << t.notReadBack << " not read back, " << t.cut
          << " cut, " << t.cutByPhone << " cut by the phone, " << t.changed << " changed\n";
}

ordered_json LossReportWriter::SummaryJson() const {
    const Totals& t = m_totals;
    ordered_json summary;
    summary["items"] = t.items;
    summary["receivedWhole"] = t.whole;
    summary["withLosses"] = t.withLosses;
    summary["notConverted"] = t.notConverted;
    summary["linesNotRead"] = t.linesNotRead;
    summary["fieldsNotReceived"] = t.notReceived;
    summary["fieldsNotReadBack"] = t.notReadBack;
    summary["fieldsCut"] = t.cut;
    summary["fieldsCutByPhone"] = t.cutByPhone;
    summary["fieldsChanged"] = t.changed;
    return summary;
}

ordered_json LossItemJson(const ItemLoss& item) {
    ordered_json j;
    j["index"] = item.index;
    j["where"] = item.where;
    j["converted"] = item.converted;
    if (!item.converted) j["error"] = item.error;
    ordered_json read = ordered_json::array();
    for (const ReadLoss& r : item.readLosses) read.push_back(ReadLossRow(r));
    j["readLosses"] = std::move(read);
    ordered_json fields = ordered_json::array();
    for (const FieldLoss& f : item.fields) {
        ordered_json jf;
        jf["field"] = f.field;
        jf["loss"] = FieldFateName(f.fate);
        jf["sent"] = f.sent;
        jf["received"] = f.received;
        if (f.sent.is_string()) {
            jf["sentLength"] = f.sentLength;
            jf["receivedLength"] = f.receivedLength;
            jf["inText"] = f.inText;
        }
        if (f.fate == FieldFate::NotReceived) {
            jf["reason"] = MissingReasonName(f.reason);
            if (!f.property.empty()) jf["property"] = f.property;
        }
        if (f.fate == FieldFate::CutByPhone) {
            jf["property"] = f.property;
            jf["declaredSize"] = f.declaredSize;
        }
        fields.push_back(std::move(jf));
    }
    j["fields"] = std::move(fields);
    return j;
}

std::string LossTable(const std::vector<ItemLoss>& items, std::size_t terminalWidth) {
    std::ostringstream out;
    LossReportWriter writer(out, false, terminalWidth);
    for (const ItemLoss& item : items) writer.Add(item);
    writer.Finish();
    return out.str();
}

ordered_json LossJson(const std::vector<ItemLoss>& items) {
    std::ostringstream out;
    LossReportWriter writer(out, true);
    for (const ItemLoss& item : items) writer.Add(item);
    writer.Finish();
    return ordered_json::parse(out.str());
}

}  // namespace pimconv
