// The record JSON of pimconv: keys are the member names without "m_" and
// the type prefix, in lowerCamel; dates are local ISO 8601 text to the
// second, null for the no-date value, "invalid" / "empty" for the two
// non-valid statuses.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "manager/SMLParseManager.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"

namespace pimconv {

enum class ItemKind { Contact, Event, Task, Memo };

// The record type of an item kind, as a tag: visit(RecordOf<CContactItem>{})
// and so on, so that code written once over the record type serves every kind.
template <class R>
struct RecordOf {
    using type = R;
};
template <class Visit>
auto VisitRecordKind(ItemKind kind, Visit&& visit) {
    switch (kind) {
    case ItemKind::Contact:
        return visit(RecordOf<CContactItem>{});
    case ItemKind::Event:
        return visit(RecordOf<CCalendarItem>{});
    case ItemKind::Task:
        return visit(RecordOf<CTaskItem>{});
    case ItemKind::Memo:
        break;
    }
    return visit(RecordOf<CMemoItem>{});
}

bool ParseItemKind(const std::string& text, ItemKind& kind);
const char* ItemKindName(ItemKind kind);
// The item type the library's manager takes for the kind.
SYNC_ITEM_TYPE SyncItemType(ItemKind kind);

// Every member of the record, in member order.
nlohmann::ordered_json RecordToJson(const CContactItem& item);
nlohmann::ordered_json RecordToJson(const CCalendarItem& item);
nlohmann::ordered_json RecordToJson(const CTaskItem& item);
nlohmann::ordered_json RecordToJson(const CMemoItem& item);

// Fills a record from a JSON object; members left out keep their values.
// false with "JSON path: reason" in error for an unknown key or a wrong type.
bool RecordFromJson(const nlohmann::json& value, const std::string& path, CContactItem& item, std::string& error);
bool RecordFromJson(const nlohmann::json& value, const std::string& path, CCalendarItem& item, std::string& error);
bool RecordFromJson(const nlohmann::json& value, const std::string& path, CTaskItem& item, std::string& error);
bool RecordFromJson(const nlohmann::json& value, const std::string& path, CMemoItem& item, std::string& error);

// The whole record a JSON object stands for: every member, in member order,
// members left out at their constructor values. false with "JSON path:
// reason" as RecordFromJson.
bool CompleteRecordJson(ItemKind kind, const nlohmann::json& value, const std::string& path,
                        nlohmann::ordered_json& out, std::string& error);
// A record of the kind as constructed, as JSON (built once per kind).
const nlohmann::ordered_json& DefaultRecordJson(ItemKind kind);

// The record's JSON straight from its members, appended to out: as an
// element of the array import writes (the layout of dump(2), each line
// indented by two more, no separator) or as one JSON Lines line (the
// layout of dump(), no newline). The same bytes as dumping RecordToJson
// with error_handler_t::replace.
template <class R>
void AppendRecordJson(const R& item, bool arrayElement, std::string& out);

// Reads a record object from the start of bytes (blanks before it
// skipped) straight into the record's members, finding its end as it
// goes. Filled: a flat object of known keys whose values all have the
// right type; end tells where it ended. Refused: anything else, the record
// then partly filled: RecordFromJson over the parsed text tells what is
// wrong, or takes it (a key written with escapes).
// Incomplete: the bytes end before the object does.
enum class RecordRead { Filled, Refused, Incomplete };
struct RecordReadEnd {
    size_t length = 0;     // bytes up to and with the closing brace
    size_t newlines = 0;   // line ends among them
    size_t lineStart = 0;  // offset after the last of them
};
template <class R>
RecordRead ReadRecordObject(std::string_view bytes, R& item, RecordReadEnd& end);

// Fills a record from the text of one JSON value without a document tree:
// true when ReadRecordObject fills it and only blanks follow; false for
// anything else, the record then partly filled, as there.
template <class R>
bool FillRecordFromText(std::string_view text, R& item);

// The forms of a record date in the record JSON: the no-date value (null),
// the two non-valid statuses ("invalid", "empty"), and a local time to the
// second, filled in time (a value out of the calendar's range is invalid).
enum class DateForm { NoDate, Invalid, Empty, Time };
DateForm DateFormOf(const DateTimeValue& value, SYSTEMTIME& time);

// The text of a string member as the record JSON holds it: the bytes
// themselves when they are UTF-8, else with U+FFFD where dump() puts them.
std::string JsonStringText(const std::string& text);

// A record date as JSON and back.
nlohmann::ordered_json DateToJson(const DateTimeValue& value);
bool DateFromJson(const nlohmann::json& value, DateTimeValue& out, std::string& reason);
// A date text (not null) to a record date, with DateFromJson's reasons.
bool DateFromText(const std::string& text, DateTimeValue& out, std::string& reason);
// A record date as its record JSON gives it back (DateFromJson of
// DateToJson): to the second. false, the date unchanged, with DateFromJson's
// reason when that does not read it.
bool DateThroughJson(DateTimeValue& value, std::string& reason);

}  // namespace pimconv
