#include "pimconv/LossReport.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pimconv {
namespace {

using nlohmann::ordered_json;

// The item store's own members: they stay on the computer and never travel.
bool IsStoreOnly(const std::string& key)
{
    if (key == "itemKey" || key == "itemTime") return true;
    if (key.rfind("store", 0) != 0 || key.size() == 5) return false;
    return std::all_of(key.begin() + 5, key.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A value for the table: JSON text, clipped to a readable width.
std::string Shown(const ordered_json& value)
{
    constexpr std::size_t kWidth = 32;
    std::string text = value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    if (Utf8Length(text) <= kWidth) return text;
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > kWidth - 3) break;
        out += text[i];
    }
    return out + "...";
}

std::string Padded(const std::string& text, std::size_t width)
{
    const std::size_t length = Utf8Length(text);
    return length >= width ? text : text + std::string(width - length, ' ');
}

}  // namespace

const char* FieldFateName(FieldFate fate)
{
    switch (fate) {
    case FieldFate::NotReceived: return "not received";
    case FieldFate::NotReadBack: return "not read back";
    case FieldFate::Cut: return "cut";
    case FieldFate::Changed: return "changed";
    }
    return "";
}

std::size_t Utf8Length(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 && HexDigit(value[i + 2]) >= 0) {
            out += char(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A value split at unescaped ";", each component unescaped.
void AddComponents(const std::string& value, std::vector<std::string>& out)
{
    std::string current;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            current += (n == 'n' || n == 'N') ? '\n' : n;
        } else if (c == ';') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    out.push_back(value);  // a value that holds ";" unescaped stands whole too
}

// A quoted-printable line ending in "=" goes on in the next line.
bool SoftBreakAtEnd(const std::string& line)
{
    if (line.empty() || line.back() != '=') return false;
    std::string head = line.substr(0, line.find(':'));
    for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
    return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

}  // namespace

std::vector<std::string> TextValueComponents(const std::string& text)
{
    // Logical lines: a line starting with a space or tab continues the one
    // before; a quoted-printable line ending in "=" continues on the next.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        const bool continues = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (!lines.empty() && (continues || SoftBreakAtEnd(lines.back()))) {
            if (!continues) lines.back().pop_back();  // the soft line break
            lines.back() += continues ? line.substr(1) : line;
        } else {
            lines.push_back(line);
        }
    }
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string head = line.substr(0, colon);
        for (char& c : head) c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::string value = line.substr(colon + 1);
        AddComponents(head.find("QUOTED-PRINTABLE") != std::string::npos ? DecodeQuotedPrintable(value) : value, out);
    }
    return out;
}

std::vector<FieldLoss> CompareRecords(ItemKind kind, const ordered_json& sent, const ordered_json& received,
                                      const std::string& text)
{
    const ordered_json defaults = DefaultRecordJson(kind);
    const std::vector<std::string> components = TextValueComponents(text);
    const auto inText = [&](const std::string& value) {
        std::string crlf;  // the writers end note lines with CR LF
        for (char c : value) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return std::find(components.begin(), components.end(), value) != components.end() ||
               std::find(components.begin(), components.end(), crlf) != components.end();
    };
    std::vector<FieldLoss> losses;
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const std::string& key = it.key();
        if (IsStoreOnly(key)) continue;
        const ordered_json& value = *it;
        const auto def = defaults.find(key);
        if (def != defaults.end() && *def == value) continue;  // nothing to lose
        const auto got = received.find(key);
        const ordered_json back = got != received.end() ? *got : ordered_json();
        if (back == value) continue;
        FieldLoss loss;
        loss.field = key;
        loss.sent = value;
        loss.received = back;
        const bool backIsDefault = def != defaults.end() && *def == back;
        if (value.is_string() && back.is_string()) {
            const std::string s = value.get<std::string>(), r = back.get<std::string>();
            loss.sentLength = Utf8Length(s);
            loss.receivedLength = Utf8Length(r);
            loss.inText = inText(s);
            if (r.empty() || backIsDefault) loss.fate = loss.inText ? FieldFate::NotReadBack : FieldFate::NotReceived;
            else if (r.size() < s.size() && s.compare(0, r.size(), r) == 0) loss.fate = FieldFate::Cut;
            else loss.fate = FieldFate::Changed;
        } else {
            loss.fate = backIsDefault ? FieldFate::NotReceived : FieldFate::Changed;
        }
        losses.push_back(std::move(loss));
    }
    return losses;
}

ItemLoss CheckRecord(Phone& phone, ItemKind kind, const nlohmann::json& record, const std::string& path)
{
    ItemLoss item;
    item.where = path.empty() ? "/" : path;
    ordered_json sent;
    if (!CompleteRecordJson(kind, record, path, sent, item.error)) return item;
    std::string error;
    if (!phone.Export(kind, record, path, item.text, error)) {
        item.error = error;
        return item;
    }
    ordered_json received;
    if (!phone.Import(kind, item.text, received)) {
        item.error = "written, but the phone's own reader does not read the text back";
        return item;
    }
    item.converted = true;
    item.fields = CompareRecords(kind, sent, received, item.text);
    return item;
}

namespace {

struct Totals {
    std::size_t linesNotRead = 0;
    std::size_t whole = 0, withLosses = 0, notConverted = 0, notReceived = 0, notReadBack = 0, cut = 0, changed = 0;
};

Totals Count(const std::vector<ItemLoss>& items)
{
    Totals t;
    for (const ItemLoss& item : items) {
        t.linesNotRead += item.readLosses.size();
        if (!item.converted) ++t.notConverted;
        else if (item.fields.empty() && item.readLosses.empty()) ++t.whole;
        else ++t.withLosses;
        for (const FieldLoss& f : item.fields) {
            if (f.fate == FieldFate::NotReceived) ++t.notReceived;
            else if (f.fate == FieldFate::NotReadBack) ++t.notReadBack;
            else if (f.fate == FieldFate::Cut) ++t.cut;
            else ++t.changed;
        }
    }
    return t;
}

}  // namespace

std::string LossTable(const std::vector<ItemLoss>& items)
{
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"ITEM", "FIELD", "LOSS", "SENT", "RECEIVED"});
    for (const ItemLoss& item : items) {
        const std::string index = std::to_string(item.index);
        if (!item.converted) {
            rows.push_back({index, "-", "not converted", item.error, ""});
            continue;
        }
        // What the source phone's reader did not take comes first: whole
        // means whole from the old phone's text to the new phone's.
        for (const ReadLoss& r : item.readLosses)
            rows.push_back({index, "line " + std::to_string(r.line) + " " + r.property,
                            std::string("not read (") + ReadLossReasonName(r.reason) + ")", Shown(r.value), ""});
        for (const FieldLoss& f : item.fields) {
            std::string fate = FieldFateName(f.fate);
            if (f.fate == FieldFate::Cut)
                fate += " (" + std::to_string(f.sentLength) + " -> " + std::to_string(f.receivedLength) + ")";
            rows.push_back({index, f.field, fate, Shown(f.sent), Shown(f.received)});
        }
    }
    std::string out;
    if (rows.size() > 1) {
        std::vector<std::size_t> widths(rows[0].size(), 0);
        for (const auto& row : rows)
            for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
        for (const auto& row : rows) {
            std::string line;
            for (std::size_t c = 0; c < row.size(); ++c)
                line += c + 1 < row.size() ? Padded(row[c], widths[c] + 2) : row[c];
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
    }
    const Totals t = Count(items);
    out += std::to_string(items.size()) + (items.size() == 1 ? " item: " : " items: ") + std::to_string(t.whole) +
           " received whole, " + std::to_string(t.withLosses) + " with losses, " + std::to_string(t.notConverted) +
           " not converted; lines not read: " + std::to_string(t.linesNotRead) + "; fields: " + std::to_string(t.notReceived) + " not received, " +
           std::to_string(t.notReadBack) + " not read back, " + std::to_string(t.cut) +
           " cut, " + std::to_string(t.changed) + " changed\n";
    return out;
}

ordered_json LossJson(const std::vector<ItemLoss>& items)
{
    ordered_json list = ordered_json::array();
    for (const ItemLoss& item : items) {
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
            fields.push_back(std::move(jf));
        }
        j["fields"] = std::move(fields);
        list.push_back(std::move(j));
    }
    const Totals t = Count(items);
    ordered_json summary;
    summary["items"] = items.size();
    summary["receivedWhole"] = t.whole;
    summary["withLosses"] = t.withLosses;
    summary["notConverted"] = t.notConverted;
    summary["linesNotRead"] = t.linesNotRead;
    summary["fieldsNotReceived"] = t.notReceived;
    summary["fieldsNotReadBack"] = t.notReadBack;
    summary["fieldsCut"] = t.cut;
    summary["fieldsChanged"] = t.changed;
    ordered_json out;
    out["items"] = std::move(list);
    out["summary"] = std::move(summary);
    return out;
}

}  // namespace pimconv
