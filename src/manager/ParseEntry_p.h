// The one way both entry classes hand a parsed record to the host: a new
// record is filled by the parse and becomes the caller's only when the parse
// succeeds; on failure it is deleted and *ppItem is left as it was.
#pragma once

#include <memory>
#include <utility>

#include "records/ItemRecords.h"
#include "vobject/VObjectParser.h"

// parse(Record&) returns true when the record was filled. 1 done, 0 not done.
template <class Record, class Parse>
int ParseNewRecord(void** ppItem, Parse&& parse) {
    auto pRecord = std::make_unique<Record>();
    if (!parse(*pRecord)) return 0;
    *ppItem = pRecord.release();
    return 1;
}

// A calendar text goes through the working item: parseItem(CVCalItem&)
// parses into it with the category code given (-1, the working item's
// default, for none), and the event or the task (member) is taken out.
template <class Record, class ParseItem>
int ParseNewCalendarRecord(void** ppItem, int category, Record CVCalItem::*member, ParseItem&& parseItem) {
    return ParseNewRecord<Record>(ppItem, [&](Record& record) {
        CVCalItem item;
        item.m_nCategory = category;
        if (!parseItem(item)) return false;
        record = std::move(item.*member);
        return true;
    });
}

inline int NewMemoRecord(void** ppItem, const CString& strText) {
    return ParseNewRecord<CMemoItem>(ppItem, [&](CMemoItem& memo) {
        memo.m_strText = strText;
        return true;
    });
}

// Lends the caller's take record to a parser object for one parse call.
class CTakeLent {
public:
    CTakeLent(CVObjectParser& parser, CTakeRecord* pTake) : m_parser(parser) { m_parser.m_pTake = pTake; }
    ~CTakeLent() { m_parser.m_pTake = nullptr; }
    CTakeLent(const CTakeLent&) = delete;
    CTakeLent& operator=(const CTakeLent&) = delete;

private:
    CVObjectParser& m_parser;
};
