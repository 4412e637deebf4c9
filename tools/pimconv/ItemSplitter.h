// Splits a phone backup text into its items: an item starts at a top-level
// line "BEGIN:<frame>" (case-insensitive) and runs to its matching "END:"
// line, to the next top-level BEGIN of the same frame, or to the end of the
// text. A nested BEGIN of the same frame (the value of the line before it,
// as in "AGENT:" followed by "BEGIN:VCARD") stays in the item it is in;
// text outside items is dropped; a text without any BEGIN line of the frame
// is one item. A UTF-8 byte-order mark at the start of the text is skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace pimconv {

// The splitting rules as a line-by-line state machine over offsets, shared
// by the in-memory split and the streaming reader.
class ItemScanner {
public:
    struct Range {
        std::uint64_t begin;
        std::uint64_t end;
    };

    explicit ItemScanner(std::string_view frame);

    // One line of the text, with its line end, starting at `offset`. Items
    // that end with it (or just before it) are appended to `done`.
    void Line(std::string_view line, std::uint64_t offset, std::vector<Range>& done);
    // The end of the text at `offset`: an open item ends here; a text that
    // had no BEGIN line of the frame and is not blank is one item.
    void Finish(std::uint64_t offset, bool textIsBlank, std::vector<Range>& done);

    bool InsideItem() const { return m_depth > 0; }
    std::uint64_t ItemBegin() const { return m_itemBegin; }
    bool SawBegin() const { return m_sawBegin; }

private:
    std::string m_begin;
    std::string m_end;
    std::string m_previous;  // the last non-blank line, trimmed
    std::uint64_t m_itemBegin = 0;
    int m_depth = 0;
    bool m_sawBegin = false;
};

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame);

// Reads the items of a stream one at a time, so that memory stays bounded
// by the largest item rather than the whole file. An item longer than the
// limit is not kept: it is returned with `tooLarge` set, its size and its
// first line, and reading goes on after it.
class ItemReader {
public:
    struct Item {
        std::string text;       // empty when too large
        std::string firstLine;  // for messages
        std::uint64_t size = 0;
        bool tooLarge = false;
    };

    ItemReader(std::istream& in, std::string_view frame, std::uint64_t maxItemBytes);
    // The next item; false at the end of the stream.
    bool Next(Item& item);

private:
    bool Fill();

    std::istream& m_in;
    ItemScanner m_scanner;
    std::uint64_t m_limit;
    std::uint64_t m_offset = 0;       // stream offset of the next line
    std::uint64_t m_bufferBegin = 0;  // stream offset of m_buffer[0]
    std::string m_buffer;             // bytes of the current item (or of a text without BEGIN)
    bool m_dropping = false;          // the current item passed the limit
    std::string m_droppedFirstLine;
    bool m_blank = true;
    bool m_finished = false;
    std::vector<ItemScanner::Range> m_done;
    std::vector<Item> m_ready;
    size_t m_readyNext = 0;
};

// The first line of an item, without its line end, for error messages.
std::string FirstLine(std::string_view item);

}  // namespace pimconv
