#include "pimconv/ItemSplitter.h"

#include <algorithm>
#include <cstring>

namespace pimconv {
namespace {

// The line without its line end and surrounding blanks.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// ASCII case only (the tool keeps the "C" locale): every line of the text
// is compared with the frame lines, so no call per byte.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A trimmed line that is the frame line `frame` ("BEGIN:VCARD"), in any
// case, with nothing after it but the ':' and blanks some tools leave
// ("BEGIN:VEVENT:").
bool IsFrameLine(std::string_view line, std::string_view frame) {
    return line.size() >= frame.size() && EqualsNoCase(line.substr(0, frame.size()), frame) &&
           line.find_first_not_of(": \t", frame.size()) == std::string_view::npos;
}

}  // namespace

ItemScanner::ItemScanner(std::string_view frame)
    : m_begin("BEGIN:" + std::string(frame)), m_end("END:" + std::string(frame)) {}

void ItemScanner::Line(std::string_view rawLine, std::uint64_t offset, std::vector<Range>& done) {
    std::string_view line = Trimmed(rawLine);
    ++m_lines;
    // A UTF-8 byte-order mark is no part of the line it starts (files
    // joined into one backup keep each one's mark).
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line = Trimmed(line.substr(3));
    const bool begin = IsFrameLine(line, m_begin);
    const bool end = !begin && IsFrameLine(line, m_end);
    if (begin) {
        m_sawBegin = true;
        // A BEGIN inside an open item is nested when it is the value of the
        // line before ("AGENT:" then "BEGIN:VCARD"); otherwise the open item
        // lost its END line and a new item starts here.
        if (m_depth > 0 && !m_previousOpen) {
            done.push_back({m_itemBegin, offset, m_itemLine, m_lines - m_itemLine});
            m_depth = 0;
        }
        if (m_depth == 0) {
            m_itemBegin = offset;
            m_itemLine = m_lines;
        }
        ++m_depth;
    } else if (m_depth > 0 && end) {
        if (--m_depth == 0)
            done.push_back({m_itemBegin, offset + rawLine.size(), m_itemLine, m_lines - m_itemLine + 1});
    }
    // A frame line's stray ':' opens no value.
    if (!line.empty()) m_previousOpen = !begin && !end && line.back() == ':';
}

bool ItemScanner::TakePlainLine(std::string_view rawLine) {
    std::string_view line = Trimmed(rawLine);
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line = Trimmed(line.substr(3));
    if (IsFrameLine(line, m_begin) || IsFrameLine(line, m_end)) return false;
    ++m_lines;
    if (!line.empty()) m_previousOpen = line.back() == ':';
    return true;
}

void ItemScanner::Finish(std::uint64_t offset, bool textIsBlank, std::vector<Range>& done) {
    if (m_depth > 0) {
        done.push_back({m_itemBegin, offset, m_itemLine, m_lines - m_itemLine + 1});
        m_depth = 0;
    } else if (!m_sawBegin && !textIsBlank) {
        done.push_back({0, offset, 1, m_lines});
    }
}

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame) {
    ItemScanner scanner(frame);
    std::vector<ItemScanner::Range> ranges;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = text.find('\n', pos);
        next = next == std::string_view::npos ? text.size() : next + 1;
        scanner.Line(text.substr(pos, next - pos), pos, ranges);
        pos = next;
    }
    scanner.Finish(text.size(), IsBlank(text), ranges);
    std::vector<std::string_view> items;
    items.reserve(ranges.size());
    for (const auto& r : ranges) items.push_back(text.substr(size_t(r.begin), size_t(r.end - r.begin)));
    return items;
}

ItemReader::ItemReader(std::istream& in, std::string_view frame, std::uint64_t maxItemBytes)
    : m_in(in), m_scanner(frame), m_limit(maxItemBytes) {}

bool ItemReader::Next(Item& item) {
    while (m_readyNext >= m_ready.size()) {
        m_ready.clear();
        m_readyNext = 0;
        if (m_finished || !Fill()) return false;
    }
    item = std::move(m_ready[m_readyNext++]);
    return true;
}

namespace {

constexpr size_t kReadBlock = 1 << 16;

}  // namespace

// Takes what the stream has at hand, `most` bytes at most, without waiting
// for more (a pipe gives its items as they come). false at its end.
bool ItemReader::ReadBlock(std::uint64_t most) {
    std::streambuf& in = *m_in.rdbuf();
    m_blockPos = 0;
    m_block.clear();
    if (in.sgetc() == std::char_traits<char>::eof()) return false;
    const std::streamsize ready = std::max<std::streamsize>(in.in_avail(), 1);
    m_block.resize(size_t(std::min<std::uint64_t>(std::uint64_t(ready), std::min<std::uint64_t>(most, kReadBlock))));
    const std::streamsize n = in.sgetn(m_block.data(), std::streamsize(m_block.size()));
    m_block.resize(size_t(n > 0 ? n : 0));
    return n > 0;
}

// One line with its line end, found with memchr in the block read: a view
// into the block, or into m_spill for a line that runs over blocks, which
// keeps at most `keep` bytes of it; `length` is its whole length. A line
// still open after `stopAfter` bytes is left there, `cut` set. false at
// the end of the stream.
bool ItemReader::ReadLine(std::uint64_t keep, std::uint64_t stopAfter, std::string_view& line, std::uint64_t& length,
                          bool& cut) {
    length = 0;
    cut = false;
    bool spilled = false;
    for (;;) {
        // Not past where the line is cut: a stream that need not end is read no further.
        if (m_blockPos == m_block.size() && !ReadBlock(stopAfter == UINT64_MAX ? kReadBlock : stopAfter - length + 1)) {
            if (length == 0) return false;
            line = m_spill;
            return true;
        }
        const char* const start = m_block.data() + m_blockPos;
        const size_t ready = m_block.size() - m_blockPos;
        const void* const found = std::memchr(start, '\n', ready);
        size_t take = found ? size_t(static_cast<const char*>(found) - start) + 1 : ready;
        const std::uint64_t content = take - (found ? 1 : 0);
        if (length + content > stopAfter) {
            take = size_t(stopAfter + 1 - length);
            cut = true;
        }
        m_blockPos += take;
        if (!spilled && (found || cut)) {
            line = std::string_view(start, size_t(std::min<std::uint64_t>(take, keep)));
            length = take;
            return true;
        }
        if (!spilled) {
            m_spill.clear();
            spilled = true;
        }
        if (m_spill.size() < keep) m_spill.append(start, size_t(std::min<std::uint64_t>(take, keep - m_spill.size())));
        length += take;
        if (found || cut) {
            line = m_spill;
            return true;
        }
    }
}

// The lines of an item between its frame lines only go into the item:
// those whole in the block read are taken here many at a time, as Fill
// would take them one by one, as long as the item stays within the limit
// (so that no line is long or cut and nothing is dropped). Called inside
// an item that is kept.
void ItemReader::TakePlainLines() {
    if (m_buffer.size() >= m_limit) return;
    const std::uint64_t room = m_limit - m_buffer.size();
    const char* const block = m_block.data();
    const size_t size = m_block.size();
    size_t pos = m_blockPos;
    while (pos < size) {
        const void* const found = std::memchr(block + pos, '\n', size - pos);
        if (!found) break;
        const size_t next = size_t(static_cast<const char*>(found) - block) + 1;
        if (next - m_blockPos > room || !m_scanner.TakePlainLine(std::string_view(block + pos, next - pos))) break;
        pos = next;
    }
    m_buffer.append(block + m_blockPos, pos - m_blockPos);
    m_offset += pos - m_blockPos;
    m_blockPos = pos;
}

// A line outside any item: a row of its own, or one more of the run it
// continues. A blank line holds nothing; a byte-order mark alone does.
void ItemReader::NoteOutside(std::string_view line) {
    const std::uint64_t number = m_scanner.Lines();
    std::string_view text = Trimmed(line);
    if (text.empty()) return;
    if (text.substr(0, 3) == "\xEF\xBB\xBF" && Trimmed(text.substr(3)).empty()) text = "(byte-order mark)";
    if (!m_outside.empty() && m_outsideEnd == number) {
        ++m_outside.back().lines;
    } else {
        m_outside.push_back({number, 1, std::string(text.substr(0, 200))});
    }
    m_outsideEnd = number + 1;
}

// An item whose bytes were dropped on the way (it passed the limit): its
// size and first line only. The line that ended it may start the next.
ItemReader::Item ItemReader::DroppedItem(const ItemScanner::Range& r, const LineRead& l) {
    Item item = RangeItem(r);
    item.tooLarge = true;
    item.firstLine = m_droppedFirstLine;
    m_dropping = false;
    if (r.end < m_offset && !l.longLine) {
        m_buffer.assign(l.text);
        m_bufferBegin = l.offset;
    } else {
        m_buffer.clear();
        m_bufferBegin = m_offset;
    }
    return item;
}

// An item in the buffer: its text, or too large when it is over the limit.
ItemReader::Item ItemReader::KeptItem(const ItemScanner::Range& r, bool last) {
    Item item = RangeItem(r);
    const std::string_view text = std::string_view(m_buffer).substr(size_t(r.begin - m_bufferBegin), size_t(item.size));
    item.firstLine = FirstLine(text);
    if (item.size > m_limit) {
        item.tooLarge = true;
    } else if (item.size > kReadBlock && last && r.begin == m_bufferBegin && r.end == m_offset) {
        // A large item that is all the buffer holds is handed over rather
        // than copied; the buffer then holds nothing up to where the
        // reading stands.
        item.text = std::move(m_buffer);
        m_buffer = std::string();
        m_bufferBegin = m_offset;
    } else {
        item.text.assign(text);
    }
    return item;
}

ItemReader::Item ItemReader::RangeItem(const ItemScanner::Range& r) const {
    Item item;
    item.size = r.end - r.begin;
    item.line = r.line;
    item.lineCount = r.lines;
    return item;
}

// The items that ended with the line read, in the order they ended.
void ItemReader::HandOverDone(const LineRead& l) {
    for (const ItemScanner::Range& r : m_done) {
        if (r.begin < m_bufferBegin) {
            m_ready.push_back(DroppedItem(r, l));
        } else if (l.longLine && r.end > l.offset) {
            // It holds the line past the limit, which was not kept.
            Item item = RangeItem(r);
            item.tooLarge = true;
            item.firstLine = FirstLine(std::string_view(m_buffer).substr(size_t(r.begin - m_bufferBegin)));
            m_ready.push_back(std::move(item));
        } else {
            m_ready.push_back(KeptItem(r, &r == &m_done.back()));
        }
    }
    m_done.clear();
}

// The line alone is past the limit: so is the item it is in, which is not
// kept from here on.
void ItemReader::DropItemOfLongLine(const LineRead& l) {
    const std::uint64_t from = m_scanner.InsideItem() ? m_scanner.ItemBegin() : 0;
    m_droppedFirstLine = from < l.offset && from >= m_bufferBegin
                             ? FirstLine(std::string_view(m_buffer).substr(size_t(from - m_bufferBegin)))
                             : FirstLine(l.text);
    StartDropping();
}

void ItemReader::StartDropping() {
    m_dropping = true;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_bufferBegin = m_offset;
}

// A stream that may not end (a device, a pipe) was cut at a long line:
// the reading stops, and the item open there is too large.
void ItemReader::StopAtCut() {
    m_stopped = true;
    m_finished = true;
    m_scanner.Finish(m_offset, m_blank, m_done);
    for (const ItemScanner::Range& r : m_done) {
        Item item = RangeItem(r);
        item.tooLarge = true;
        item.firstLine = m_droppedFirstLine;
        m_ready.push_back(std::move(item));
    }
    m_done.clear();
}

// Drops from the buffer what no item can still need; an item (or a text
// without BEGIN) past the limit is not kept.
void ItemReader::TrimBuffer() {
    std::uint64_t keepFrom = m_offset;
    if (m_scanner.InsideItem())
        keepFrom = m_scanner.ItemBegin();
    else if (!m_scanner.SawBegin())
        keepFrom = 0;
    if (keepFrom > m_bufferBegin) {
        m_buffer.erase(0, size_t(std::min<std::uint64_t>(keepFrom - m_bufferBegin, m_buffer.size())));
        m_bufferBegin = keepFrom;
    }
    if (m_buffer.size() > m_limit) {
        m_droppedFirstLine = FirstLine(m_buffer);
        StartDropping();
    }
}

// Reads one line into the scanner (and the buffer, unless dropping); false
// at the end of the stream, which ends the open item.
bool ItemReader::ReadNextLine(LineRead& l) {
    // A line past the limit is cut, but its start must still show whether
    // it is a BEGIN or END line.
    const std::uint64_t keep = std::max<std::uint64_t>(m_limit, 256);
    l.offset = m_offset;
    std::uint64_t length = 0;
    l.longLine = false;
    l.cut = false;
    const std::uint64_t stopAfter = m_stopAtLongLine ? m_limit : UINT64_MAX;
    if (!ReadLine(keep, stopAfter, l.text, length, l.cut)) {
        m_finished = true;
        m_scanner.Finish(m_offset, m_blank, m_done);
        return false;
    }
    if (m_blank && !IsBlank(l.text)) m_blank = false;
    const bool sawBegin = m_scanner.SawBegin();
    const bool wasInside = m_scanner.InsideItem();
    const std::size_t done = m_done.size();
    m_scanner.Line(l.text, l.offset, m_done);
    if (!wasInside && !m_scanner.InsideItem() && m_done.size() == done) NoteOutside(l.text);
    m_offset += length;
    // A first BEGIN after an over-long preamble: the preamble was no item.
    if (!sawBegin && m_scanner.SawBegin() && m_dropping) {
        m_dropping = false;
        m_buffer.clear();
        m_bufferBegin = l.offset;
    }
    l.longLine = length > m_limit;
    if (!m_dropping && !l.longLine) m_buffer += l.text;
    return true;
}

// Reads lines until at least one item is complete or the stream ends. While
// not dropping, m_buffer holds the bytes from m_bufferBegin to m_offset.
bool ItemReader::Fill() {
    LineRead l;
    while (m_ready.empty() && !m_finished) {
        if (!m_dropping && m_scanner.InsideItem()) TakePlainLines();
        ReadNextLine(l);
        HandOverDone(l);
        if (l.longLine && !m_dropping && (m_scanner.InsideItem() || !m_scanner.SawBegin())) DropItemOfLongLine(l);
        if (l.cut) {
            StopAtCut();
            break;
        }
        if (!m_dropping) TrimBuffer();
        // A line over many blocks is in the item now (or dropped): its own
        // copy goes, so that a large item is not held once more while it is
        // converted.
        if (l.text.data() == m_spill.data() && m_spill.capacity() > kReadBlock) std::string().swap(m_spill);
    }
    return !m_ready.empty();
}

namespace {

// "BEGIN:X" or "END:X" (case-insensitive) of a trimmed line: X upper-cased,
// named by its kind alone (the ':' or parameters some tools put after it
// are no part of it: "BEGIN:VEVENT:" frames a VEVENT).
bool FrameLine(std::string_view line, std::string_view word, std::string& name) {
    if (line.size() <= word.size() || !EqualsNoCase(line.substr(0, word.size()), word)) return false;
    name.clear();
    for (char c : line.substr(word.size())) {
        if (c == ':' || c == ';' || c == ' ' || c == '\t') break;
        name += UpperAscii(c);
    }
    return true;
}

// Where the parts of a calendar lie: its BEGIN line, its own lines before
// the first component, each component and its END line.
struct CalendarLayout {
    struct Component {
        size_t begin, end;  // byte range
        std::uint64_t line;
        std::string name;
    };
    std::vector<Component> components;
    size_t frameEnd = 0;       // end of the BEGIN:VCALENDAR line
    size_t headerEnd = 0;      // end of the calendar's own lines before the first component
    std::string_view endLine;  // the calendar's END line, when it has one
};

CalendarLayout ScanCalendar(std::string_view calendar, std::uint64_t firstLine) {
    CalendarLayout layout;
    auto& components = layout.components;
    int depth = 0;  // 1 inside the calendar, 2 and more inside a component
    std::string name;
    std::uint64_t lineNumber = firstLine;
    for (size_t pos = 0; pos < calendar.size(); ++lineNumber) {
        size_t next = calendar.find('\n', pos);
        next = next == std::string_view::npos ? calendar.size() : next + 1;
        const std::string_view raw = calendar.substr(pos, next - pos);
        const std::string_view line = Trimmed(raw);
        if (FrameLine(line, "BEGIN:", name)) {
            if (depth == 0) {
                layout.frameEnd = layout.headerEnd = next;
            } else if (depth == 1) {
                components.push_back({pos, calendar.size(), lineNumber, name});
            }
            ++depth;
        } else if (FrameLine(line, "END:", name) && depth > 0) {
            --depth;
            if (depth == 1 && !components.empty() && components.back().end == calendar.size())
                components.back().end = next;
            else if (depth == 0)
                layout.endLine = raw;
        } else if (depth == 1 && components.empty()) {
            layout.headerEnd = next;
        }
        pos = next;
    }
    return layout;
}

// Each component of a calendar of several as a calendar of its own: the
// calendar's header, the component, the calendar's END line.
std::vector<CalendarPart> ComponentCalendars(std::string_view calendar, const CalendarLayout& layout,
                                             std::uint64_t firstLine) {
    // An END line lost at the end of the text: close each part in the
    // calendar's own line-end style.
    const std::string_view beginLine = calendar.substr(0, layout.frameEnd);
    const char* lineEnd = beginLine.size() >= 2 && beginLine[beginLine.size() - 2] == '\r' ? "\r\n" : "\n";
    std::string closing(layout.endLine);
    if (closing.empty()) closing = std::string("END:VCALENDAR") + lineEnd;
    const std::string_view header = calendar.substr(0, layout.headerEnd);
    std::vector<CalendarPart> parts;
    parts.reserve(layout.components.size());
    for (const CalendarLayout::Component& c : layout.components) {
        CalendarPart part;
        part.text.reserve(header.size() + (c.end - c.begin) + closing.size());
        part.text.append(header);
        part.text.append(calendar.substr(c.begin, c.end - c.begin));
        if (!part.text.empty() && part.text.back() != '\n') part.text += lineEnd;
        part.text.append(closing);
        part.component = c.name;
        part.line = c.line;
        part.lines = {firstLine, std::uint64_t(std::count(header.begin(), header.end(), '\n')), c.line};
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace

std::vector<CalendarPart> SplitCalendar(std::string_view calendar, std::uint64_t firstLine) {
    const CalendarLayout layout = ScanCalendar(calendar, firstLine);
    const auto& components = layout.components;
    if (components.size() <= 1) {
        CalendarPart whole;
        whole.text.assign(calendar);
        whole.component = components.empty() ? "" : components.front().name;
        whole.line = components.empty() ? firstLine : components.front().line;
        whole.lines.headLine = firstLine;
        return {std::move(whole)};
    }
    return ComponentCalendars(calendar, layout, firstLine);
}

std::string FirstLine(std::string_view item) {
    const size_t end = item.find_first_of("\r\n");
    std::string line(item.substr(0, end));
    if (line.size() > 60) line = line.substr(0, 57) + "...";
    return line;
}

}  // namespace pimconv
