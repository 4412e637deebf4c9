#include "pimconv/ReadLossReport.h"

#include <algorithm>
#include <array>

#include "platform/CodePage.h"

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

constexpr std::array<ReadLossReason, 8> kReasons = {
    ReadLossReason::NoMember, ReadLossReason::MemberTaken, ReadLossReason::Replaced, ReadLossReason::Undecodable,
    ReadLossReason::Rule,     ReadLossReason::Dropped,     ReadLossReason::Outside,  ReadLossReason::ItemNotRead};

constexpr std::size_t kValueWidth = 40;

ReadLossReason ReasonOf(TAKE_OUTCOME outcome) {
    switch (outcome) {
    case TAKE_MEMBER_TAKEN:
        return ReadLossReason::MemberTaken;
    case TAKE_REPLACED:
        return ReadLossReason::Replaced;
    case TAKE_UNDECODABLE:
        return ReadLossReason::Undecodable;
    case TAKE_RULE:
        return ReadLossReason::Rule;
    case TAKE_DROPPED:
        return ReadLossReason::Dropped;
    default:
        return ReadLossReason::NoMember;
    }
}

// The name without a group prefix ("A.TEL" is TEL).
std::string_view BaseName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot + 1 >= name.size() ? name : name.substr(dot + 1);
}

// What the components of the structured properties hold, for the rows.
const char* ComponentName(std::string_view property, int i) {
    static constexpr const char* kName[] = {"family name", "given name", "middle name", "prefix", "suffix"};
    static constexpr const char* kSound[] = {"phonetic family name", "phonetic given name"};
    static constexpr const char* kAddress[] = {"post-office box", "extended address", "street", "city",
                                               "region",          "postal code",      "country"};
    static constexpr const char* kOrganisation[] = {"organisation", "unit"};
    if (i < 0) return nullptr;
    const std::size_t n = std::size_t(i);
    if (property == "N") return n < std::size(kName) ? kName[n] : nullptr;
    if (property == "SOUND") return n < std::size(kSound) ? kSound[n] : nullptr;
    if (property == "ADR") return n < std::size(kAddress) ? kAddress[n] : nullptr;
    if (property == "ORG") return kOrganisation[std::min<std::size_t>(n, 1)];
    return nullptr;
}

// The sentence of a row: a replaced line names the line the member holds.
std::string WhyText(ReadLossReason reason, std::size_t replacedBy) {
    if (reason == ReadLossReason::Replaced && replacedBy > 0) return "replaced by line " + std::to_string(replacedBy);
    return ReadLossReasonText(reason);
}

std::size_t CountOf(const std::vector<ReadLoss>& losses, ReadLossReason reason) {
    std::size_t n = 0;
    for (const ReadLoss& l : losses)
        if (l.reason == reason) n += l.lines;
    return n;
}

}  // namespace

const char* ReadLossReasonName(ReadLossReason reason) {
    switch (reason) {
    case ReadLossReason::NoMember:
        return "no member";
    case ReadLossReason::MemberTaken:
        return "member taken";
    case ReadLossReason::Replaced:
        return "replaced";
    case ReadLossReason::Undecodable:
        return "undecodable";
    case ReadLossReason::Rule:
        return "rule";
    case ReadLossReason::Dropped:
        return "dropped";
    case ReadLossReason::Outside:
        return "outside";
    case ReadLossReason::ItemNotRead:
        return "item not read";
    }
    return "";
}

const char* ReadLossReasonText(ReadLossReason reason) {
    switch (reason) {
    case ReadLossReason::NoMember:
        return "no member for it on this family or model";
    case ReadLossReason::MemberTaken:
        return "its member and the spare ones taken";
    case ReadLossReason::Replaced:
        return "replaced by a later line";
    case ReadLossReason::Undecodable:
        return "a value that could not be decoded";
    case ReadLossReason::Rule:
        return "a rule or alarm the record cannot hold";
    case ReadLossReason::Dropped:
        return "a line the parser dropped";
    case ReadLossReason::Outside:
        return "text outside any item";
    case ReadLossReason::ItemNotRead:
        return "the item was not read";
    }
    return "";
}

bool IsBookkeepingProperty(std::string_view name) {
    return std::find(kBookkeeping.begin(), kBookkeeping.end(), name) != kBookkeeping.end();
}

std::vector<std::string> BookkeepingProperties() { return {kBookkeeping.begin(), kBookkeeping.end()}; }

std::string ShortValue(std::string_view text, std::size_t width) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            shown += "\\n";
        } else if (c == '\n') {
            shown += "\\n";
        } else {
            shown += c;
        }
    }
    if (!IsValidUtf8(shown))
        for (char& c : shown)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if ((static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80 && ++chars > width) return out + "...";
        out += shown[i];
    }
    return out;
}

std::vector<ReadLoss> ReadLossesOf(const CTakeRecord& take, std::size_t item) {
    std::vector<ReadLoss> losses;
    const auto row = [&](const TAKE_LINE& line, ReadLossReason reason) {
        ReadLoss loss;
        loss.item = item;
        loss.line = line.nLine;
        loss.property = line.strHead;
        loss.reason = reason;
        if (line.bBinary) {
            loss.value = loss.fullValue = "(Base64, " + std::to_string(line.nBytes) + " bytes)";
        } else {
            loss.fullValue = line.strValue;
            loss.value = ShortValue(line.strValue, kValueWidth);
        }
        return loss;
    };
    for (const TAKE_LINE& line : take.Properties()) {
        if (!line.bLoss || IsBookkeepingProperty(BaseName(line.strName))) continue;
        const TAKE_PART* parts = take.Parts(line);
        bool partly = false;
        for (std::uint32_t p = 0; p < line.nParts; ++p) partly = partly || IsTaken(parts[p].outcome);
        ReadLoss loss;
        bool first = true;
        for (std::uint32_t p = 0; p < line.nParts; ++p) {
            if (IsTaken(parts[p].outcome)) continue;
            if (first) {
                loss = row(line, ReasonOf(parts[p].outcome));
                loss.replacedBy = parts[p].nReplacedBy;
            }
            first = false;
            if (partly)
                loss.components.push_back(
                    {parts[p].nFirst, parts[p].nLast, ReasonOf(parts[p].outcome), parts[p].nReplacedBy});
        }
        losses.push_back(std::move(loss));
    }
    for (const TAKE_LINE& line : take.DroppedLines()) losses.push_back(row(line, ReasonOf(line.dropReason)));
    std::stable_sort(losses.begin(), losses.end(),
                     [](const ReadLoss& a, const ReadLoss& b) { return a.line < b.line; });
    return losses;
}

std::string ComponentsText(const ReadLoss& loss) {
    const std::string property(BaseName(loss.property.substr(0, loss.property.find(';'))));
    std::string upper;
    for (char c : property) upper += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    std::string out;
    for (const LostComponents& c : loss.components) {
        if (!out.empty()) out += "; ";
        out += c.first == c.last ? "component " + std::to_string(c.first + 1)
                                 : "components " + std::to_string(c.first + 1) + "-" + std::to_string(c.last + 1);
        std::string names;
        for (int i = c.first; i <= c.last; ++i) {
            const char* name = ComponentName(upper, i);
            if (!name) continue;
            if (!names.empty()) names += ", ";
            names += name;
        }
        if (!names.empty()) out += " (" + names + ")";
        out += std::string(": ") + ReadLossReasonName(c.reason);
        if (c.reason == ReadLossReason::Replaced && c.replacedBy > 0) out += " by line " + std::to_string(c.replacedBy);
    }
    return out;
}

std::size_t LinesNotRead(const std::vector<ReadLoss>& losses) {
    std::size_t n = 0;
    for (const ReadLoss& l : losses) n += l.lines;
    return n;
}

std::string ReadLossText(const std::vector<ReadLoss>& losses, const std::string& input) {
    std::string out;
    for (const ReadLoss& l : losses) {
        out += "pimconv: " + input + ": ";
        if (l.inItem) out += "item " + std::to_string(l.item) + " ";
        out += "line " + std::to_string(l.line) + ": " + l.property;
        if (!l.value.empty()) out += (l.property.empty() ? "\"" : " \"") + l.value + "\"";
        if (!l.components.empty())
            out += ": " + ComponentsText(l) + "\n";
        else if (l.reason == ReadLossReason::ItemNotRead)
            out += ": " + std::to_string(l.lines) + (l.lines == 1 ? " line" : " lines") +
                   " not read: " + ReadLossReasonText(l.reason) + "\n";
        else
            out += ": not read: " + WhyText(l.reason, l.replacedBy) + "\n";
    }
    const std::size_t lines = LinesNotRead(losses);
    out += "pimconv: " + input + ": " + std::to_string(lines) + (lines == 1 ? " line not read" : " lines not read");
    std::string totals;
    for (ReadLossReason r : kReasons) {
        if (!totals.empty()) totals += ", ";
        totals += std::to_string(CountOf(losses, r)) + " " + ReadLossReasonName(r);
    }
    return out + " (" + totals + ")\n";
}

ordered_json ReadLossRow(const ReadLoss& l) {
    ordered_json j;
    if (l.inItem)
        j["item"] = l.item;
    else
        j["item"] = nullptr;
    j["line"] = l.line;
    j["lines"] = l.lines;
    j["property"] = l.property;
    j["value"] = l.fullValue.empty() ? l.value : l.fullValue;
    j["reason"] = ReadLossReasonName(l.reason);
    j["why"] = WhyText(l.reason, l.replacedBy);
    if (l.replacedBy > 0) j["replacedBy"] = l.replacedBy;
    if (!l.components.empty()) {
        ordered_json components = ordered_json::array();
        for (const LostComponents& c : l.components) {
            ordered_json one;
            one["first"] = c.first + 1;
            one["last"] = c.last + 1;
            one["reason"] = ReadLossReasonName(c.reason);
            if (c.replacedBy > 0) one["replacedBy"] = c.replacedBy;
            components.push_back(std::move(one));
        }
        j["components"] = std::move(components);
    }
    return j;
}

ordered_json ReadLossJson(const std::vector<ReadLoss>& losses) {
    ordered_json rows = ordered_json::array();
    for (const ReadLoss& l : losses) rows.push_back(ReadLossRow(l));
    ordered_json totals;
    totals["lines"] = LinesNotRead(losses);
    for (ReadLossReason r : kReasons) totals[ReadLossReasonName(r)] = CountOf(losses, r);
    ordered_json out;
    out["losses"] = std::move(rows);
    out["totals"] = std::move(totals);
    return out;
}

}  // namespace pimconv
