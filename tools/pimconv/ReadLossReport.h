// What a phone's reader did not take from a phone text: one row per
// property line whose value is in no member of the record read from it.
// The lines come from the library's own tokenizer, fed one logical line at
// a time so that each property keeps its line number, under the decode mode
// and model of the import that just ran. A value arrived when its decoded
// text, or each component of a structured value, stands in some text member
// of the record (line breaks and telephone numbers reduced as the readers
// reduce them); dates, alarms, rules and codes arrived when their members
// hold something. The reason of a loss comes from the reader too: the line
// is read once more alone in an item of its own, and a value that arrives
// then had its member taken in the full item.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pimconv/Phone.h"
#include "pimconv/RecordJson.h"

namespace pimconv {

enum class ReadLossReason {
    NoMember,     // the family or model has no member for this property
    MemberTaken,  // read alone it arrives: its member and the spare ones were taken
    Undecodable,  // the value could not be decoded (encoding, charset, date form)
    Rule,         // a recurrence rule the record's pattern cannot hold
    Dropped,      // the parser dropped the line (no ":", after a broken line, after a zero byte)
};

// Short key for tables and JSON ("no member", "member taken", ...).
const char* ReadLossReasonName(ReadLossReason reason);
// The sentence for people.
const char* ReadLossReasonText(ReadLossReason reason);

// Frame and bookkeeping lines (BEGIN, END, VERSION, PRODID, REV, UID,
// X-IRMC-LUID, ...): they carry no value of the item and are never losses.
bool IsBookkeepingProperty(std::string_view name);
// The names of that list, in its order, for the documentation and tests.
std::vector<std::string> BookkeepingProperties();

// One logical line of an item as the tokenizer reads it.
struct PropertyLine {
    std::size_t line = 0;                 // 1-based line of the item where it starts
    std::string raw;                      // the text as written, folded lines included
    std::string name;                     // upper case, without a group prefix
    std::string head;                     // name and parameters as written ("TEL;CELL")
    std::vector<std::string> params;      // parameter texts as the readers see them ("CELL", "QUOTED-PRINTABLE")
    std::vector<std::string> components;  // decoded components
    bool dropped = false;                 // no property came of it
};

// The logical lines of an item. The decode mode and model of the import
// that read the item must still be current.
std::vector<PropertyLine> PropertyLinesOf(const std::string& itemText, bool profileDriven);

struct ReadLoss {
    std::size_t item = 0;
    std::size_t line = 0;  // line of the item, 1 for its first line (the tool moves it to the input's)
    std::string property;  // name with parameters
    std::string value;     // shortened for reading
    ReadLossReason reason = ReadLossReason::NoMember;
};

// The lines of an item whose value did not arrive in its record. Call right
// after phone.Import read `record` from `itemText`.
std::vector<ReadLoss> FindReadLosses(Phone& phone, ItemKind kind, const std::string& itemText,
                                     const nlohmann::ordered_json& record, std::size_t item);

// The report on standard error: one line per loss and a total per reason.
std::string ReadLossText(const std::vector<ReadLoss>& losses, const std::string& input);
nlohmann::ordered_json ReadLossJson(const std::vector<ReadLoss>& losses);
// One loss as JSON (the rows of both reports).
nlohmann::ordered_json ReadLossRow(const ReadLoss& loss);

}  // namespace pimconv
