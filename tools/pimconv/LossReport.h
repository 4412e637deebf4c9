// What a target phone does not receive of a record. The record is written
// for the phone with the phone's own writer, exactly as export writes it,
// and the text is read back with the phone's own reader; every member whose
// value does not come back is reported. So the report follows the writers'
// real decisions (a property the capability does not declare, a value cut
// to its declared size, a field the family's layout does not write) instead
// of a second list of rules that could drift from them.
//
// Members the record did not carry (still at their constructor values) and
// the item store's own members (itemKey, itemTime, storeN) never travel and
// are not reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pimconv/Phone.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"

namespace pimconv {

enum class FieldFate {
    NotReceived,  // the value is not in the text at all
    NotReadBack,  // the value is in the text, but the phone's reader does not
                  // read it into this member (a reader/writer asymmetry)
    Cut,          // a shorter beginning of the value comes back
    CutByPhone,   // written longer than the size the phone's capability
                  // declares for its property: the phone keeps the beginning
    Changed,      // something else comes back (a filtered number, another form)
};

// "not received", "not read back", "cut", "cut by the phone", "changed"
const char* FieldFateName(FieldFate fate);

// Why a value is not in the text the phone receives. The record is written
// again with the full capability (config/capability-full.xml) for the same
// family and model; the lines that change with the member are the ones that
// carry it, and the target's capability is asked about each of them.
enum class MissingReason {
    Unknown,       // the carrying property is declared, with a size
    NotDeclared,   // the capability does not declare the property (with its parameters)
    SizeZero,      // the capability declares the property with size 0
    NotInLayout,   // the family's layout never writes the member, whatever is declared
    NotInProfile,  // a device profile drives the writer and gives the member no line
};

// "", "not declared", "size zero", "not in the layout", "not in the profile"
const char* MissingReasonName(MissingReason reason);

struct FieldLoss {
    std::string field;  // record JSON key
    FieldFate fate = FieldFate::Changed;
    nlohmann::ordered_json sent;      // the record's value
    nlohmann::ordered_json received;  // the value read back
    std::size_t sentLength = 0;       // characters, for text members; else 0
    std::size_t receivedLength = 0;
    bool inText = false;  // a text value stands whole in a property value of the text
    // Not received: why, and the property (name and parameters, as the
    // full capability's text writes it) that would carry the value.
    MissingReason reason = MissingReason::Unknown;
    std::string property;
    // Cut by the phone: the carrying property and the size declared for it;
    // receivedLength is then what the text carries.
    std::size_t declaredSize = 0;
};

struct ItemLoss {
    std::size_t index = 0;
    std::string where;                 // JSON path of the record, or the item's first line
    bool converted = false;            // false: the writer (or the reader) did not convert it
    std::string error;                 // why not, when not converted
    std::string text;                  // the text the phone receives
    std::vector<ReadLoss> readLosses;  // a phone text: the lines the source phone's reader did not take
    std::size_t firstLine = 0;         // a phone text: the item's first line in the input
    std::vector<FieldLoss> fields;
};

// The number of characters of a UTF-8 text.
std::size_t Utf8Length(const std::string& text);

// Compares a record (complete JSON, every member) with what was read back
// from text (the written text; empty: no text to look into).
std::vector<FieldLoss> CompareRecords(ItemKind kind, const nlohmann::ordered_json& sent,
                                      const nlohmann::ordered_json& received, const std::string& text = "");

// The value components of a vCard / vCalendar text, to tell a value the
// writer left out from one the reader does not read back: each value as the
// library's tokenizer reads it (lines unfolded, quoted-printable decoded),
// then its components as SplitValue gives them, then the value whole. Only a
// hint for the report; the fates come from the reader.
std::vector<std::string> TextValueComponents(const std::string& text);

// The target's family and model with the full capability, to learn which
// property carries a member and whether the layout writes it at all. false
// (and no reasons to give) for a profile-driven target or memos.
bool SetupFullCapabilityPhone(const PhoneOptions& target, ItemKind kind, Phone& full);
// Whether the target is that phone already (no DevInf: it has the full
// capability), so that it can stand for it: the text it writes of a record
// is then the full one, written once.
bool IsFullCapabilityPhone(const PhoneOptions& target, ItemKind kind);

// Writes the record for the phone and reads it back. A record that is not
// valid JSON for its kind is reported as not converted with the JSON path.
// With full (see SetupFullCapabilityPhone) a field not received says why;
// a text value written longer than the size its property declares on the
// phone is reported as cut by the phone.
ItemLoss CheckRecord(Phone& phone, ItemKind kind, const nlohmann::json& record, const std::string& path,
                     Phone* full = nullptr);
// The same for a record of its class (CContactItem ...), with no JSON
// between but the rows' values; where is left empty.
template <class R>
ItemLoss CheckRecord(Phone& phone, const R& record, Phone* full = nullptr);

// The report written as it goes, for a table (people) or JSON (programs):
// each item's rows leave as soon as the item is added, and only the counts
// of the summary stay, so the memory does not grow with the number of
// items. The table's columns are as wide as the header and the first
// kAlignedRows rows need; a wider cell after them moves the rest of its row
// right. terminalWidth: the columns of the terminal the table goes to (0:
// not a terminal; only long values and reasons are shortened then); on a
// terminal the widest text columns give way until a row fits, and a later
// cell is cut to its column. The JSON is one object, "items" and then
// "summary", exactly as nlohmann's dump(2) sets it out.
class LossReportWriter {
public:
    static constexpr std::size_t kAlignedRows = 200;

    LossReportWriter(std::ostream& out, bool json, std::size_t terminalWidth = 0);
    LossReportWriter(const LossReportWriter&) = delete;
    LossReportWriter& operator=(const LossReportWriter&) = delete;

    void Add(const ItemLoss& item);
    // The rows still held and the summary; call once, after the last Add.
    void Finish();

private:
    struct Totals {
        std::size_t items = 0, linesNotRead = 0;
        std::size_t whole = 0, withLosses = 0, notConverted = 0, notReceived = 0, notReadBack = 0, cut = 0,
                    cutByPhone = 0, changed = 0;
        void Count(const ItemLoss& item);
    };

    void AddRow(std::vector<std::string> row);
    void WritePending();
    nlohmann::ordered_json SummaryJson() const;

    std::ostream& m_out;
    bool m_json;
    std::size_t m_terminalWidth;
    Totals m_totals;
    std::vector<std::vector<std::string>> m_pending;  // table rows before the widths are set, header first
    std::vector<std::size_t> m_widths;                // empty until set
};

// One item of the JSON report.
nlohmann::ordered_json LossItemJson(const ItemLoss& item);

// The whole report of a list of items at once.
std::string LossTable(const std::vector<ItemLoss>& items, std::size_t terminalWidth = 0);
nlohmann::ordered_json LossJson(const std::vector<ItemLoss>& items);

}  // namespace pimconv
