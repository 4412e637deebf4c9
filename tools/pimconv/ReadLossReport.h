// What a phone's reader did not take from a phone text, from what the
// reader itself recorded while it read (the library's take record): one
// row per property line, or per component of a structured one, that went
// to no member, and one per line the parser dropped. The tool adds the
// text outside any item and the items not read at all, so that every line
// of the input is part of a read item, blank, bookkeeping, or a row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vobject/TakeRecord.h"

namespace pimconv {

enum class ReadLossReason {
    NoMember,     // the family or model has no member for this property
    MemberTaken,  // its member and the spare ones were taken by earlier lines
    Replaced,     // a later line wrote its member again (replacedBy names it)
    Undecodable,  // the value could not be decoded (encoding, charset, date form)
    Rule,         // a recurrence rule or alarm the record cannot hold
    Dropped,      // the parser dropped the line (no ":", a bad Base64 value, after the item's end)
    Outside,      // text outside any item
    ItemNotRead,  // an item skipped as too large or not converted: all its lines
};

// Short key for tables and JSON ("no member", "member taken", "replaced", ...).
const char* ReadLossReasonName(ReadLossReason reason);
// The sentence for people.
const char* ReadLossReasonText(ReadLossReason reason);

// Frame and bookkeeping lines (BEGIN, END, VERSION, PRODID, REV, UID,
// X-IRMC-LUID, ...): they carry no value of the item and are never losses.
bool IsBookkeepingProperty(std::string_view name);
// The names of that list, in its order, for the documentation and tests.
std::vector<std::string> BookkeepingProperties();

// Components of a partly read line that did not arrive, for one reason.
struct LostComponents {
    int first = 0;  // from 0
    int last = 0;
    ReadLossReason reason = ReadLossReason::NoMember;
    std::size_t replacedBy = 0;  // Replaced: the line whose value the member holds
};

struct ReadLoss {
    std::size_t item = 0;
    bool inItem = true;     // false for text outside any item
    std::size_t line = 0;   // line of the item, 1 for its first line (the tool moves it to the input's)
    std::size_t lines = 1;  // input lines it stands for
    std::string property;   // name with parameters as written
    std::string value;      // shortened for reading; binary data by its size
    std::string fullValue;  // not shortened (JSON)
    ReadLossReason reason = ReadLossReason::NoMember;
    std::size_t replacedBy = 0;              // Replaced: the line whose value the member holds
    std::vector<LostComponents> components;  // a partly read line: what did not arrive
};

// The rows of one item from the take record its import filled. Lines
// count from the item's first.
std::vector<ReadLoss> ReadLossesOf(const CTakeRecord& take, std::size_t item);

// "components 3-5 (middle name, prefix, suffix): no member" for a partly
// read line; empty for a whole one.
std::string ComponentsText(const ReadLoss& loss);

// A value as a row shows it: line breaks as \n, at most `width` characters.
std::string ShortValue(std::string_view text, std::size_t width);

// The report on standard error: one line per loss and the totals.
std::string ReadLossText(const std::vector<ReadLoss>& losses, const std::string& input);
nlohmann::ordered_json ReadLossJson(const std::vector<ReadLoss>& losses);
// One loss as JSON (the rows of both reports).
nlohmann::ordered_json ReadLossRow(const ReadLoss& loss);
// Input lines not read, over all rows.
std::size_t LinesNotRead(const std::vector<ReadLoss>& losses);

}  // namespace pimconv
