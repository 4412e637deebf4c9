#include "pimconv/LossReport.h"

#include <algorithm>
#include <cctype>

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

std::vector<FieldLoss> CompareRecords(ItemKind kind, const ordered_json& sent, const ordered_json& received)
{
    const ordered_json defaults = DefaultRecordJson(kind);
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
            if (r.empty() || backIsDefault) loss.fate = FieldFate::NotReceived;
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
    item.fields = CompareRecords(kind, sent, received);
    return item;
}

namespace {

struct Totals {
    std::size_t whole = 0, withLosses = 0, notConverted = 0, notReceived = 0, cut = 0, changed = 0;
};

Totals Count(const std::vector<ItemLoss>& items)
{
    Totals t;
    for (const ItemLoss& item : items) {
        if (!item.converted) ++t.notConverted;
        else if (item.fields.empty()) ++t.whole;
        else ++t.withLosses;
        for (const FieldLoss& f : item.fields) {
            if (f.fate == FieldFate::NotReceived) ++t.notReceived;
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
           " not converted; fields: " + std::to_string(t.notReceived) + " not received, " + std::to_string(t.cut) +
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
    summary["fieldsNotReceived"] = t.notReceived;
    summary["fieldsCut"] = t.cut;
    summary["fieldsChanged"] = t.changed;
    ordered_json out;
    out["items"] = std::move(list);
    out["summary"] = std::move(summary);
    return out;
}

}  // namespace pimconv
