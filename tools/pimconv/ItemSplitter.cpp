#include "pimconv/ItemSplitter.h"

#include <algorithm>
#include <cctype>

namespace pimconv {
namespace {

// The line without its line end and surrounding blanks.
std::string_view Trimmed(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

ItemScanner::ItemScanner(std::string_view frame)
    : m_begin("BEGIN:" + std::string(frame)), m_end("END:" + std::string(frame))
{
}

void ItemScanner::Line(std::string_view rawLine, std::uint64_t offset, std::vector<Range>& done)
{
    std::string_view line = Trimmed(rawLine);
    // A UTF-8 byte-order mark before the first line is no part of it.
    if (offset == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line = Trimmed(line.substr(3));
    if (EqualsNoCase(line, m_begin)) {
        m_sawBegin = true;
        // A BEGIN inside an open item is nested when it is the value of the
        // line before ("AGENT:" then "BEGIN:VCARD"); otherwise the open item
        // lost its END line and a new item starts here.
        if (m_depth > 0 && !(!m_previous.empty() && m_previous.back() == ':')) {
            done.push_back({m_itemBegin, offset});
            m_depth = 0;
        }
        if (m_depth == 0) m_itemBegin = offset;
        ++m_depth;
    } else if (m_depth > 0 && EqualsNoCase(line, m_end)) {
        if (--m_depth == 0) done.push_back({m_itemBegin, offset + rawLine.size()});
    }
    if (!line.empty()) m_previous.assign(line.substr(line.size() > 64 ? line.size() - 64 : 0));
}

void ItemScanner::Finish(std::uint64_t offset, bool textIsBlank, std::vector<Range>& done)
{
    if (m_depth > 0) {
        done.push_back({m_itemBegin, offset});
        m_depth = 0;
    } else if (!m_sawBegin && !textIsBlank) {
        done.push_back({0, offset});
    }
}

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame)
{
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
    : m_in(in), m_scanner(frame), m_limit(maxItemBytes)
{
}

bool ItemReader::Next(Item& item)
{
    while (m_readyNext >= m_ready.size()) {
        m_ready.clear();
        m_readyNext = 0;
        if (m_finished || !Fill()) return false;
    }
    item = std::move(m_ready[m_readyNext++]);
    return true;
}

// Reads lines until at least one item is complete or the stream ends. While
// not dropping, m_buffer holds the bytes from m_bufferBegin to m_offset.
bool ItemReader::Fill()
{
    std::string line;
    while (m_ready.empty() && !m_finished) {
        const std::uint64_t lineOffset = m_offset;
        line.clear();
        if (!std::getline(m_in, line)) {
            m_finished = true;
            m_scanner.Finish(m_offset, m_blank, m_done);
        } else {
            if (!m_in.eof()) line += '\n';
            if (m_blank && !IsBlank(line)) m_blank = false;
            const bool sawBegin = m_scanner.SawBegin();
            m_scanner.Line(line, lineOffset, m_done);
            m_offset += line.size();
            // A first BEGIN after an over-long preamble: the preamble was no item.
            if (!sawBegin && m_scanner.SawBegin() && m_dropping) {
                m_dropping = false;
                m_buffer.clear();
                m_bufferBegin = lineOffset;
            }
            if (!m_dropping) m_buffer += line;
        }
        for (const ItemScanner::Range& r : m_done) {
            Item item;
            item.size = r.end - r.begin;
            if (r.begin < m_bufferBegin) {
                item.tooLarge = true;
                item.firstLine = m_droppedFirstLine;
                m_dropping = false;
                // The line that ended the dropped item may start the next.
                if (r.end < m_offset) {
                    m_buffer = line;
                    m_bufferBegin = lineOffset;
                } else {
                    m_buffer.clear();
                    m_bufferBegin = m_offset;
                }
            } else {
                const std::string_view text =
                    std::string_view(m_buffer).substr(size_t(r.begin - m_bufferBegin), size_t(item.size));
                item.firstLine = FirstLine(text);
                if (item.size > m_limit) item.tooLarge = true;
                else item.text.assign(text);
            }
            m_ready.push_back(std::move(item));
        }
        m_done.clear();
        // Drop what no item can still need.
        if (!m_dropping) {
            std::uint64_t keepFrom = m_offset;
            if (m_scanner.InsideItem()) keepFrom = m_scanner.ItemBegin();
            else if (!m_scanner.SawBegin()) keepFrom = 0;
            if (keepFrom > m_bufferBegin) {
                m_buffer.erase(0, size_t(std::min<std::uint64_t>(keepFrom - m_bufferBegin, m_buffer.size())));
                m_bufferBegin = keepFrom;
            }
            // An item (or a text without BEGIN) past the limit is not kept.
            if (m_buffer.size() > m_limit) {
                m_dropping = true;
                m_droppedFirstLine = FirstLine(m_buffer);
                m_buffer.clear();
                m_buffer.shrink_to_fit();
                m_bufferBegin = m_offset;
            }
        }
    }
    return !m_ready.empty();
}

std::string FirstLine(std::string_view item)
{
    const size_t end = item.find_first_of("\r\n");
    std::string line(item.substr(0, end));
    if (line.size() > 60) line = line.substr(0, 57) + "...";
    return line;
}

}  // namespace pimconv
