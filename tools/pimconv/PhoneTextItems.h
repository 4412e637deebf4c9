// The items of a phone text read one at a time, so that memory stays
// bounded by the largest item and not the file. A calendar gives one item
// per component, and only those of the kind asked for; the others are
// counted. With a total wanted (a progress line), the items of a file are
// counted first (a scan without keeping them); otherwise the file is read
// once.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pimconv/InputFile.h"
#include "pimconv/ItemSplitter.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"

namespace pimconv {

// The name of a kind's items in messages, and the component a calendar
// item of the kind holds.
struct KindWords {
    const char* items;      // "vCard", ...
    const char* beginLine;  // the line an item must hold
    const char* component;  // of a calendar, or null
};

KindWords WordsOf(ItemKind kind);

using OutsideLine = ItemReader::OutsideLine;

class PhoneTextItems {
public:
    struct Item {
        std::string text;       // empty when too large
        std::string firstLine;  // for messages
        std::uint64_t size = 0;
        std::uint64_t line = 1;
        bool tooLarge = false;
        bool cut = false;             // not read to its end: size is only what was read
        ItemLines lines;              // where its lines stand in the input
        std::uint64_t lineCount = 0;  // of the input it stands for
    };

    // Reads from an opened input, items of at most limit bytes; countFirst
    // counts the items before the first is read (see Total).
    void Open(InputFile& file, ItemKind kind, std::uint64_t limit, bool countFirst);

    // Items in the file when counted first, else 0.
    size_t Total() const { return m_total; }
    const std::string& Name() const { return m_file->Name(); }

    bool Next(Item& item);
    // The text outside any item that the reading passed so far, once.
    std::vector<OutsideLine> TakeOutsideLines() {
        return m_reader ? m_reader->TakeOutsideLines() : std::vector<OutsideLine>();
    }

    // After the last item: one line about the components of another kind,
    // and the reasons the input was not read whole. false with a line when
    // the input could not be read.
    bool Finish(std::string& skipped, std::string& notRead, std::string& error) const;

private:
    const char* Frame() const { return m_kind == ItemKind::Contact ? "VCARD" : "VCALENDAR"; }
    bool NextMemo(Item& item);

    ItemKind m_kind = ItemKind::Contact;
    std::uint64_t m_limit = 0;
    InputFile* m_file = nullptr;
    std::unique_ptr<std::istream> m_in;
    std::unique_ptr<ItemReader> m_reader;
    std::vector<Item> m_parts;
    size_t m_partNext = 0;
    std::map<std::string, size_t> m_skipped;
    size_t m_total = 0;
    bool m_memoDone = false;
};

// Read losses count lines from the item's first; the report gives them in
// the input.
void InInput(std::vector<ReadLoss>& losses, const PhoneTextItems::Item& item);
// The rows of one imported item, lines in the input.
std::vector<ReadLoss> ItemReadLosses(const CTakeRecord& take, const PhoneTextItems::Item& item, size_t index);
// The row of an item not read at all (too large, not converted): all its lines.
ReadLoss ItemNotRead(const PhoneTextItems::Item& item, size_t index);
// The rows of one item in input order, appended to losses: the text before
// it that is in no item, then its own rows when it was read, or the whole
// item when it was not.
void AddItemRows(std::vector<ReadLoss>& losses, const std::vector<ReadLoss>& outside, bool read,
                 const std::vector<ReadLoss>& rows, const PhoneTextItems::Item& item, size_t index);
// The rows of the text outside items that the reading has passed.
void AddOutsideLines(PhoneTextItems& items, std::vector<ReadLoss>& losses);

// One item on its way through a worker of import or convert, with the text
// before it that is in no item.
struct ItemTask {
    size_t index;
    PhoneTextItems::Item item;
    std::vector<ReadLoss> outside;
};

// Hands the items to the work in input order, each with the text before it
// when a report is asked for, until the output fails; the items handed.
template <class Work>
size_t AddItemTasks(PhoneTextItems& items, const std::ostream& out, bool report, Work& work) {
    size_t i = 0;
    for (PhoneTextItems::Item item; out && items.Next(item); ++i) {
        const std::size_t bytes = std::size_t(item.size);
        ItemTask task{i, std::move(item), {}};
        if (report) AddOutsideLines(items, task.outside);
        work.Add(std::move(task), bytes);
    }
    return i;
}

// The place of a read item in messages: "FILE: item 3 (line 41, BEGIN:VCARD)".
std::string ItemPlace(const std::string& name, size_t index, const PhoneTextItems::Item& item);
// An input without an item of the kind: "FILE: no vCard in the input (no BEGIN:VCARD line)".
std::string NoItemLine(const std::string& name, ItemKind kind);
// Why an item was not read: "too large (N bytes, the limit is L; see --max-item-bytes)".
std::string TooLarge(const PhoneTextItems::Item& item, std::uint64_t limit);

}  // namespace pimconv
