#include "pimconv/PhoneTextItems.h"

#include <algorithm>

namespace pimconv {

// A null component tells Next to pass an item on whole instead of splitting it as a calendar.
KindWords WordsOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact:
        return {"vCard", "BEGIN:VCARD", nullptr};
    case ItemKind::Event:
        return {"event", "BEGIN:VEVENT", "VEVENT"};
    case ItemKind::Task:
        return {"task", "BEGIN:VTODO", "VTODO"};
    case ItemKind::Memo:
        return {"memo", "", nullptr};
    }
    return {"item", "", nullptr};
}

void PhoneTextItems::Open(InputFile& file, ItemKind kind, std::uint64_t limit, bool countFirst) {
    m_kind = kind;
    m_limit = limit;
    m_file = &file;
    m_in = std::make_unique<std::istream>(&file);
    if (countFirst) {
        if (kind == ItemKind::Memo) {
            m_total = 1;
        } else {
            ItemReader counter(*m_in, Frame(), 0);
            ItemReader::Item item;
            while (counter.Next(item)) ++m_total;
            file.Rewind();
            // Counting has run the stream to its end; unless its state is cleared as well as the
            // file rewound, the real reader would get nothing.
            m_in->clear();
        }
    }
    if (kind != ItemKind::Memo) {
        m_reader = std::make_unique<ItemReader>(*m_in, Frame(), m_limit);
        m_reader->StopAtLongLine(!file.IsRegular());
    }
}

bool PhoneTextItems::Next(Item& item) {
    if (!m_reader) return NextMemo(item);
    while (m_partNext >= m_parts.size()) {
        m_parts.clear();
        m_partNext = 0;
        ItemReader::Item whole;
        if (!m_reader->Next(whole)) return false;
        // A text without a BEGIN line of the frame holds no item.
        if (!m_reader->SawBegin()) continue;
        if (whole.tooLarge || !WordsOf(m_kind).component) {
            item = Item{std::move(whole.text),
                        std::move(whole.firstLine),
                        whole.size,
                        whole.line,
                        whole.tooLarge,
                        false,
                        ItemLines{whole.line},
                        whole.lineCount};
            return true;
        }
        for (CalendarPart& part : SplitCalendar(whole.text, whole.line)) {
            if (part.component == WordsOf(m_kind).component) {
                m_parts.push_back(Item{std::move(part.text), "", 0, part.line, false, false, part.lines});
                m_parts.back().firstLine = FirstLine(m_parts.back().text);
                m_parts.back().size = m_parts.back().text.size();
                m_parts.back().lineCount =
                    std::uint64_t(std::count(m_parts.back().text.begin(), m_parts.back().text.end(), '\n'));
            } else {
                ++m_skipped[part.component.empty() ? "" : part.component];
            }
        }
    }
    item = std::move(m_parts[m_partNext++]);
    return true;
}

bool PhoneTextItems::Finish(std::string& skipped, std::string& notRead, std::string& error) const {
    for (const auto& [component, count] : m_skipped) {
        skipped += std::string(skipped.empty() ? "" : ", ") + std::to_string(count) + " " +
                   (component.empty() ? "calendar(s) without a component" : component);
    }
    if (!skipped.empty()) skipped = Name() + ": skipped " + skipped + " (not of --type " + ItemKindName(m_kind) + ")";
    if (m_reader && m_reader->Stopped())
        notRead = Name() + ": a line longer than " + std::to_string(m_limit) +
                  " bytes without its end; the rest of the input is not read (see --max-item-bytes)";
    if (m_file->Failed()) {
        error = m_file->ErrorLine();
        return false;
    }
    return true;
}

// A memo file is always one item, read up to the limit.
bool PhoneTextItems::NextMemo(Item& item) {
    if (m_memoDone) return false;
    m_memoDone = true;
    item = Item();
    char chunk[1 << 16];
    for (;;) {
        const std::streamsize n = m_file->sgetn(chunk, sizeof chunk);
        if (n <= 0) break;
        item.size += std::uint64_t(n);
        // With a limit of 100000 bytes, a first chunk of 65536 is kept; a full second one makes
        // 131072, so the text is dropped. A regular file is still read on, so that size ends as
        // the whole length.
        if (item.size > m_limit) {
            item.tooLarge = true;
            item.text.clear();
            item.text.shrink_to_fit();
            // A stream that need not end (a device) is not read on.
            if (!m_file->IsRegular()) {
                item.cut = true;
                break;
            }
            continue;
        }
        item.text.append(chunk, size_t(n));
    }
    item.firstLine = FirstLine(item.text);
    return item.tooLarge || !item.text.empty();
}

void InInput(std::vector<ReadLoss>& losses, const PhoneTextItems::Item& item) {
    const auto input = [&](std::size_t& line) {
        if (line > 0) line = std::size_t(item.lines.InputLine(line));
    };
    for (ReadLoss& loss : losses) {
        input(loss.line);
        input(loss.replacedBy);
        for (LostComponents& c : loss.components) input(c.replacedBy);
    }
}

std::string ItemPlace(const std::string& name, size_t index, const PhoneTextItems::Item& item) {
    return name + ": item " + std::to_string(index) + " (line " + std::to_string(item.line) +
           (item.firstLine.empty() ? "" : ", " + item.firstLine) + ")";
}

std::string NoItemLine(const std::string& name, ItemKind kind) {
    const KindWords words = WordsOf(kind);
    std::string line = name + ": no " + words.items + " in the input";
    if (*words.beginLine) line += " (no " + std::string(words.beginLine) + " line)";
    return line;
}

std::string TooLarge(const PhoneTextItems::Item& item, std::uint64_t limit) {
    return "too large (" + std::string(item.cut ? "more than " + std::to_string(limit) : std::to_string(item.size)) +
           " bytes, the limit is " + std::to_string(limit) + "; see --max-item-bytes)";
}

std::vector<ReadLoss> ItemReadLosses(const CTakeRecord& take, const PhoneTextItems::Item& item, size_t index) {
    std::vector<ReadLoss> losses = ReadLossesOf(take, index);
    InInput(losses, item);
    return losses;
}

ReadLoss ItemNotRead(const PhoneTextItems::Item& item, size_t index) {
    ReadLoss loss;
    loss.item = index;
    loss.line = std::size_t(item.line);
    loss.lines = std::size_t(std::max<std::uint64_t>(item.lineCount, 1));
    loss.property = item.firstLine;
    loss.reason = ReadLossReason::ItemNotRead;
    return loss;
}

void AddItemRows(std::vector<ReadLoss>& losses, const std::vector<ReadLoss>& outside, bool read,
                 const std::vector<ReadLoss>& rows, const PhoneTextItems::Item& item, size_t index) {
    losses.insert(losses.end(), outside.begin(), outside.end());
    if (read)
        losses.insert(losses.end(), rows.begin(), rows.end());
    else
        losses.push_back(ItemNotRead(item, index));
}

void AddOutsideLines(PhoneTextItems& items, std::vector<ReadLoss>& losses) {
    for (const OutsideLine& text : items.TakeOutsideLines()) {
        ReadLoss loss;
        loss.inItem = false;
        loss.line = std::size_t(text.line);
        loss.lines = std::size_t(text.lines);
        loss.property = "";
        loss.value = ShortValue(text.text, 40);
        loss.fullValue = text.text;
        loss.reason = ReadLossReason::Outside;
        losses.push_back(std::move(loss));
    }
}

}  // namespace pimconv
