#include "pimconv/ReadLossReport.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/CString.h"
#include "platform/Collections.h"
#include "vobject/DecodeMode.h"
#include "vobject/SplitValue.h"
#include "vobject/Tokenizer.h"
#include "vobject/ValueDecoder.h"

namespace pimconv {
namespace {

using nlohmann::ordered_json;

// Frame and bookkeeping: the item's frame, the format's version, who wrote
// it, when and under which key, and the zone the times are given in. None
// is a value of the item.
constexpr std::array<std::string_view, 14> kBookkeeping = {
    "BEGIN", "END",      "VERSION",  "PRODID",        "REV",      "UID",          "X-IRMC-LUID",
    "TZ",    "DAYLIGHT", "DCREATED", "LAST-MODIFIED", "SEQUENCE", "X-WR-CALNAME", "X-WR-TIMEZONE",
};

// Properties whose value is no text: they arrived when one of their
// members holds something other than the record's default. A value equal
// to `plain` is the default itself and always arrives.
struct CodedProperty {
    std::string_view name;
    std::array<std::string_view, 3> members;
    std::string_view plain;
    bool date;  // the first component is a date or date-time
};

constexpr std::array<CodedProperty, 14> kCoded = {{
    {"DTSTART", {"start"}, "", true},
    {"DTEND", {"end"}, "", true},
    {"DUE", {"due"}, "", true},
    {"COMPLETED", {"completed", "complete"}, "", true},
    {"BDAY", {"birthday"}, "", true},
    {"AALARM", {"reminderSet", "reminder", "reminderLead"}, "", true},
    {"DALARM", {"reminderSet", "reminder", "reminderLead"}, "", true},
    {"PALARM", {"reminderSet", "reminder", "reminderLead"}, "", true},
    {"MALARM", {"reminderSet", "reminder", "reminderLead"}, "", true},
    {"RRULE", {"recurrenceType", "isRecurring"}, "", false},
    {"EXDATE", {}, "", true},
    {"RDATE", {}, "", true},
    {"CLASS", {"sensitivity"}, "PUBLIC", false},
    {"PRIORITY", {"priority"}, "", false},
}};

const CodedProperty* CodedOf(const std::string& name) {
    for (const CodedProperty& c : kCoded)
        if (c.name == name) return &c;
    return nullptr;
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The item store's own members never come from the text.
bool IsStoreMember(const std::string& key) {
    if (key == "itemKey" || key == "itemTime") return true;
    return key.rfind("store", 0) == 0 && key.size() > 5 &&
           std::all_of(key.begin() + 5, key.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Line breaks as LF, whatever the writer used.
std::string Normalised(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

// A telephone number as the readers keep it: its dial characters.
std::string DialCharacters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+*#pPwW", c)) out += c;
    return out;
}

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x80; });
}

// A charset the library's decoder does not know, converted here; false
// when the text is not in that charset.
bool ConvertCharset(const std::string& charset, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1)) return false;
    std::string buffer(in.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != std::size_t(-1) && srcLeft == 0;
    iconv_close(cd);
    if (ok) out.assign(buffer.data(), buffer.size() - dstLeft);
    return ok;
}

bool KnownCharset(const std::string& charset) {
    const std::string c = Upper(charset);
    return c.empty() || c == "UTF-8" || c == "ISO-8859-1" || c == "US-ASCII" || c == "ASCII";
}

// What the tokenizer hands over for one item, line by line.
struct Collector {
    const std::vector<std::size_t>* chunkLine = nullptr;
    const std::vector<std::string>* chunkRaw = nullptr;
    std::size_t chunk = 0;
    std::vector<PropertyLine> lines;
    std::vector<bool> chunkHasProperty;
    std::vector<std::string> charsets;  // per entry of lines
    std::vector<bool> base64;
    std::string value;
    bool open = false;
    bool profileDriven = false;

    void Close() {
        if (!open) return;
        open = false;
        PropertyLine& p = lines.back();
        CStringArray params;
        params.Add(CString(p.name.c_str()));
        for (const std::string& t : p.params) params.Add(CString(t.c_str()));
        CStringArray parts;
        CString whole(value.data(), int(value.size()));
        if (GetDecodeMode() == '0')
            SplitValueByModel(whole, parts);
        else
            SplitValue(whole, parts);
        for (int i = 0; i < parts.GetSize(); ++i) {
            CString decoded;
            if (profileDriven)
                DecodeCalendarValue12(params, parts.ElementAt(i), decoded);
            else
                DecodeCalendarValue(params, parts.ElementAt(i), decoded);
            p.components.push_back(decoded.str());
        }
        value.clear();
    }
};

std::string HeadOf(const std::string& raw) {
    std::string head;
    for (char c : raw) {
        if (c == ':') break;
        if (c != '\r' && c != '\n') head += c;
    }
    // A folded head continues after its line break's space.
    return head;
}

void OnProperty(void* user, const char* name, const VOBJ_PARAM* params) {
    Collector& c = *static_cast<Collector*>(user);
    c.Close();
    PropertyLine p;
    p.line = (*c.chunkLine)[c.chunk];
    p.raw = (*c.chunkRaw)[c.chunk];
    p.head = HeadOf(p.raw);
    std::string n = Upper(name ? name : "");
    const std::size_t dot = n.rfind('.');
    if (dot != std::string::npos && dot + 1 < n.size()) n = n.substr(dot + 1);
    p.name = n;
    std::string charset;
    bool b64 = false;
    for (const VOBJ_PARAM* q = params; q && q->pszName; ++q) {
        const std::string text = q->pszValue ? q->pszValue : q->pszName;
        p.params.push_back(text);
        if (q->pszValue && Upper(q->pszName) == "CHARSET") charset = q->pszValue;
        const std::string u = Upper(text);
        if (u == "BASE64" || u == "B") b64 = true;
    }
    c.lines.push_back(std::move(p));
    c.charsets.push_back(charset);
    c.base64.push_back(b64);
    c.chunkHasProperty[c.chunk] = true;
    c.open = true;
}

void OnValue(void* user, const char* bytes, int length) {
    Collector& c = *static_cast<Collector*>(user);
    if (!c.open || !bytes || length <= 0) return;
    c.value.append(bytes, strnlen(bytes, std::size_t(length)));
}

struct ItemLines {
    std::vector<PropertyLine> lines;
    std::vector<std::string> charsets;
    std::vector<bool> base64;
};

ItemLines ReadItemLines(const std::string& text, bool profileDriven) {
    // Logical lines as the tokenizer joins them: a line starting with a
    // space continues the one before, and so does every line after one
    // ending in "=" CR LF (the soft break it removes before reading).
    std::vector<std::size_t> chunkLine;
    std::vector<std::string> chunkRaw;
    std::size_t pos = 0, lineNo = 0;
    bool joinNext = false;
    const std::size_t end = std::min(text.size(), std::strlen(text.c_str()));  // a zero byte ends the text
    while (pos < end) {
        std::size_t nl = text.find('\n', pos);
        nl = nl == std::string::npos || nl >= end ? end : nl + 1;
        const std::string physical = text.substr(pos, nl - pos);
        ++lineNo;
        const bool continues = !chunkRaw.empty() && (joinNext || physical[0] == ' ');
        if (continues) {
            chunkRaw.back() += physical;
        } else {
            chunkRaw.push_back(physical);
            chunkLine.push_back(lineNo);
        }
        joinNext = physical.size() >= 3 && physical.compare(physical.size() - 3, 3, "=\r\n") == 0;
        pos = nl;
    }
    Collector c;
    c.chunkLine = &chunkLine;
    c.chunkRaw = &chunkRaw;
    c.profileDriven = profileDriven;
    c.chunkHasProperty.assign(chunkRaw.size(), false);
    std::size_t broken = chunkRaw.size();
    VOBJ_TOKENIZER* t = VObjTokenizerNew(GetDecodeMode());
    if (t) {
        VObjSetUserData(t, &c);
        VObjSetPropertyHandler(t, OnProperty);
        VObjSetValueHandler(t, OnValue);
        for (std::size_t i = 0; i < chunkRaw.size(); ++i) {
            c.chunk = i;
            if (!VObjParse(t, chunkRaw[i].c_str(), int(chunkRaw[i].size()), 0)) {
                broken = i;
                break;
            }
        }
        if (broken == chunkRaw.size()) VObjParse(t, "", 0, 1);
        VObjTokenizerFree(t);
    } else {
        broken = 0;
    }
    c.Close();
    ItemLines out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < chunkRaw.size(); ++i) {
        if (i < broken && c.chunkHasProperty[i]) {
            while (next < c.lines.size() && c.lines[next].line == chunkLine[i]) {
                out.lines.push_back(std::move(c.lines[next]));
                out.charsets.push_back(c.charsets[next]);
                out.base64.push_back(c.base64[next]);
                ++next;
            }
            continue;
        }
        if (Trimmed(chunkRaw[i]).empty()) continue;
        PropertyLine p;
        p.line = chunkLine[i];
        p.raw = chunkRaw[i];
        p.head = Trimmed(HeadOf(p.raw));
        p.name = Upper(p.head.substr(0, p.head.find(';')));
        p.dropped = true;
        // Lines after a broken one are never read; their values are still shown.
        const std::size_t colon = p.raw.find(':');
        if (colon != std::string::npos) p.components.push_back(Normalised(Trimmed(p.raw.substr(colon + 1))));
        out.lines.push_back(std::move(p));
        out.charsets.emplace_back();
        out.base64.push_back(false);
    }
    return out;
}

// The text members of a record, line breaks as LF.
std::vector<std::string> TextPool(const ordered_json& record) {
    std::vector<std::string> pool;
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it->is_string() && !IsStoreMember(it.key())) pool.push_back(Normalised(it->get<std::string>()));
    return pool;
}

// The texts to look for: the decoded components, trimmed, empty ones left out.
std::vector<std::string> Wanted(const PropertyLine& p, const std::string& charset) {
    std::vector<std::string> out;
    for (const std::string& component : p.components) {
        std::string text = component;
        std::string converted;
        if (!KnownCharset(charset) && !IsAscii(text) && ConvertCharset(charset, text, converted)) text = converted;
        text = Trimmed(Normalised(text));
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

bool Found(const std::string& wanted, const std::vector<std::string>& pool, bool telephone) {
    if (telephone) {
        const std::string dial = DialCharacters(wanted);
        if (!dial.empty()) {
            for (const std::string& s : pool)
                if (DialCharacters(s).find(dial) != std::string::npos) return true;
            return false;
        }
    }
    // A text is found as whole lines of a member ("Design" is not in
    // "Designer"): a reader may join lines, as the two address lines in one
    // street member, but keeps each one whole.
    for (const std::string& s : pool) {
        for (std::size_t at = s.find(wanted); at != std::string::npos; at = s.find(wanted, at + 1)) {
            const std::size_t after = at + wanted.size();
            if ((at == 0 || s[at - 1] == '\n') && (after == s.size() || s[after] == '\n')) return true;
        }
    }
    return false;
}

enum class Arrival { Yes, No, NoMember };

Arrival Arrived(ItemKind kind, const PropertyLine& p, const std::string& charset, const ordered_json& record) {
    const std::vector<std::string> wanted = Wanted(p, charset);
    if (wanted.empty()) return Arrival::Yes;  // nothing to lose
    if (const CodedProperty* coded = CodedOf(p.name)) {
        if (!coded->plain.empty() && Upper(Trimmed(p.components.empty() ? "" : p.components[0])) == coded->plain)
            return Arrival::Yes;
        const ordered_json& defaults = DefaultRecordJson(kind);
        bool anyMember = false;
        for (std::string_view m : coded->members) {
            if (m.empty()) continue;
            const auto it = record.find(std::string(m));
            if (it == record.end()) continue;
            anyMember = true;
            const auto def = defaults.find(std::string(m));
            // A date the reader could not read is held as "invalid": nothing arrived.
            if (*it == "invalid") continue;
            if (def == defaults.end() || *def != *it) return Arrival::Yes;
        }
        return anyMember ? Arrival::No : Arrival::NoMember;
    }
    const std::vector<std::string> pool = TextPool(record);
    const bool telephone = p.name == "TEL";
    for (const std::string& w : wanted)
        if (!Found(w, pool, telephone)) return Arrival::No;
    return Arrival::Yes;
}

// A quoted-printable "=" not followed by two hex digits or a line end.
bool BrokenQuotedPrintable(const PropertyLine& p) {
    const bool qp = std::any_of(p.params.begin(), p.params.end(),
                                [](const std::string& t) { return Upper(t) == "QUOTED-PRINTABLE"; });
    if (!qp) return false;
    const std::size_t colon = p.raw.find(':');
    if (colon == std::string::npos) return false;
    const std::string v = p.raw.substr(colon + 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '=') continue;
        if (i + 1 >= v.size() || v[i + 1] == '\r' || v[i + 1] == '\n') continue;
        if (i + 2 >= v.size() || !std::isxdigit(static_cast<unsigned char>(v[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(v[i + 2])))
            return true;
    }
    return false;
}

// A date, date-time or date list: digits with the separators of the forms.
bool DateForm(const std::string& text) {
    std::size_t digits = 0;
    for (char c : Trimmed(text)) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (!std::strchr("TZtz-:+.,", c))
            return false;
    }
    return digits >= 8;
}

bool Undecodable(const PropertyLine& p, const std::string& charset, bool base64) {
    if (BrokenQuotedPrintable(p)) return true;
    const CodedProperty* coded = CodedOf(p.name);
    if (coded && coded->date && !p.components.empty() && !Trimmed(p.components[0]).empty() &&
        !DateForm(p.components[0]))
        return true;
    if (base64) return false;
    for (const std::string& component : p.components) {
        if (IsAscii(component)) continue;
        std::string converted;
        if (!KnownCharset(charset)) {
            if (!ConvertCharset(charset, component, converted)) return true;
        } else if (!ValidUtf8(component) && Upper(charset) != "ISO-8859-1") {
            return true;
        }
    }
    return false;
}

// The item with only its frame and the one line: what the reader makes of
// the line when nothing else competes for its member.
std::string AloneItem(ItemKind kind, const std::vector<PropertyLine>& lines, const PropertyLine& only) {
    std::string text;
    bool placed = false;
    for (const PropertyLine& p : lines) {
        if (p.dropped || !IsBookkeepingProperty(p.name)) continue;
        if (!placed && p.name == "END") {
            text += only.raw;
            if (text.back() != '\n') text += "\r\n";
            placed = true;
        }
        text += p.raw;
        if (text.back() != '\n') text += "\r\n";
    }
    if (!placed) {
        // No frame in the item: one of its own.
        const char* begin = kind == ItemKind::Contact ? "BEGIN:VCARD\r\nVERSION:2.1\r\n"
                            : kind == ItemKind::Task  ? "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
                                                      : "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
        const char* end = kind == ItemKind::Contact ? "END:VCARD\r\n"
                          : kind == ItemKind::Task  ? "END:VTODO\r\nEND:VCALENDAR\r\n"
                                                    : "END:VEVENT\r\nEND:VCALENDAR\r\n";
        text = begin + only.raw + (only.raw.empty() || only.raw.back() != '\n' ? "\r\n" : "") + end;
    }
    return text;
}

std::string Shortened(const PropertyLine& p, bool base64) {
    constexpr std::size_t kWidth = 40;
    if (base64) {
        // Binary data is shown by its size as written (a decoded zero byte
        // would end it).
        std::size_t chars = 0;
        const std::size_t colon = p.raw.find(':');
        for (std::size_t i = colon == std::string::npos ? p.raw.size() : colon + 1; i < p.raw.size(); ++i)
            if (std::isalnum(static_cast<unsigned char>(p.raw[i])) || std::strchr("+/=", p.raw[i])) ++chars;
        return "(Base64, " + std::to_string(chars) + " characters)";
    }
    std::string text;
    for (std::size_t i = 0; i < p.components.size(); ++i) {
        if (i) text += ';';
        text += p.components[i];
    }
    std::string shown;
    for (char c : Normalised(text)) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
    if (!ValidUtf8(shown))
        for (char& c : shown)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if ((static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 && ++chars > kWidth) return out + "...";
        out += shown[i];
    }
    return out;
}

}  // namespace

const char* ReadLossReasonName(ReadLossReason reason) {
    switch (reason) {
    case ReadLossReason::NoMember:
        return "no member";
    case ReadLossReason::MemberTaken:
        return "member taken";
    case ReadLossReason::Undecodable:
        return "undecodable";
    case ReadLossReason::Rule:
        return "rule";
    case ReadLossReason::Dropped:
        return "dropped";
    }
    return "";
}

const char* ReadLossReasonText(ReadLossReason reason) {
    switch (reason) {
    case ReadLossReason::NoMember:
        return "no member for it on this family or model";
    case ReadLossReason::MemberTaken:
        return "its member and the spare ones taken";
    case ReadLossReason::Undecodable:
        return "a value that could not be decoded";
    case ReadLossReason::Rule:
        return "a rule the record cannot hold";
    case ReadLossReason::Dropped:
        return "a line the parser dropped";
    }
    return "";
}

bool IsBookkeepingProperty(std::string_view name) {
    return std::find(kBookkeeping.begin(), kBookkeeping.end(), name) != kBookkeeping.end();
}

std::vector<std::string> BookkeepingProperties() { return {kBookkeeping.begin(), kBookkeeping.end()}; }

std::vector<PropertyLine> PropertyLinesOf(const std::string& itemText, bool profileDriven) {
    return ReadItemLines(itemText, profileDriven).lines;
}

std::vector<ReadLoss> FindReadLosses(Phone& phone, ItemKind kind, const std::string& itemText,
                                     const ordered_json& record, std::size_t item) {
    std::vector<ReadLoss> losses;
    if (kind == ItemKind::Memo) return losses;  // a memo is its text whole
    const ItemLines read = ReadItemLines(itemText, phone.UsesProfile());
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        const PropertyLine& p = read.lines[i];
        if (!p.dropped && IsBookkeepingProperty(p.name)) continue;
        ReadLoss loss;
        loss.item = item;
        loss.line = p.line;
        loss.property = p.head;
        loss.value = Shortened(p, read.base64[i]);
        if (p.dropped) {
            if (p.components.empty() || p.components[0].empty()) loss.value = "";
            loss.reason = ReadLossReason::Dropped;
            losses.push_back(std::move(loss));
            continue;
        }
        const Arrival arrival = Arrived(kind, p, read.charsets[i], record);
        if (arrival == Arrival::Yes) continue;
        if (arrival == Arrival::NoMember) {
            loss.reason = ReadLossReason::NoMember;
        } else if (p.name == "RRULE") {
            loss.reason = ReadLossReason::Rule;
        } else if (Undecodable(p, read.charsets[i], read.base64[i])) {
            loss.reason = ReadLossReason::Undecodable;
        } else {
            ordered_json alone;
            const bool arrivesAlone = phone.Import(kind, AloneItem(kind, read.lines, p), alone) &&
                                      Arrived(kind, p, read.charsets[i], alone) == Arrival::Yes;
            loss.reason = arrivesAlone ? ReadLossReason::MemberTaken : ReadLossReason::NoMember;
        }
        losses.push_back(std::move(loss));
    }
    return losses;
}

namespace {

constexpr std::array<ReadLossReason, 5> kReasons = {ReadLossReason::NoMember, ReadLossReason::MemberTaken,
                                                    ReadLossReason::Undecodable, ReadLossReason::Rule,
                                                    ReadLossReason::Dropped};

std::size_t CountOf(const std::vector<ReadLoss>& losses, ReadLossReason reason) {
    return std::size_t(
        std::count_if(losses.begin(), losses.end(), [&](const ReadLoss& l) { return l.reason == reason; }));
}

}  // namespace

std::string ReadLossText(const std::vector<ReadLoss>& losses, const std::string& input) {
    std::string out;
    for (const ReadLoss& l : losses) {
        out += "pimconv: " + input + ": item " + std::to_string(l.item) + " line " + std::to_string(l.line) + ": " +
               l.property;
        if (!l.value.empty()) out += " \"" + l.value + "\"";
        out += std::string(": not read: ") + ReadLossReasonText(l.reason) + "\n";
    }
    out += "pimconv: " + input + ": " + std::to_string(losses.size()) +
           (losses.size() == 1 ? " line not read" : " lines not read");
    std::string totals;
    for (ReadLossReason r : kReasons) {
        if (!totals.empty()) totals += ", ";
        totals += std::to_string(CountOf(losses, r)) + " " + ReadLossReasonName(r);
    }
    return out + " (" + totals + ")\n";
}

ordered_json ReadLossRow(const ReadLoss& l) {
    ordered_json j;
    j["item"] = l.item;
    j["line"] = l.line;
    j["property"] = l.property;
    j["value"] = l.value;
    j["reason"] = ReadLossReasonName(l.reason);
    j["why"] = ReadLossReasonText(l.reason);
    return j;
}

ordered_json ReadLossJson(const std::vector<ReadLoss>& losses) {
    ordered_json rows = ordered_json::array();
    for (const ReadLoss& l : losses) rows.push_back(ReadLossRow(l));
    ordered_json totals;
    totals["lines"] = losses.size();
    for (ReadLossReason r : kReasons) totals[ReadLossReasonName(r)] = CountOf(losses, r);
    ordered_json out;
    out["losses"] = std::move(rows);
    out["totals"] = std::move(totals);
    return out;
}

}  // namespace pimconv
