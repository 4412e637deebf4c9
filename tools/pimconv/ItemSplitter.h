// Splits a phone backup text into its items: an item starts at a top-level
// line "BEGIN:<frame>" (case-insensitive; a ':' or blanks after the frame
// word, as in "BEGIN:VCARD:", are left by some tools and still frame the
// item) and runs to its matching "END:"
// line, to the next top-level BEGIN of the same frame, or to the end of the
// text. A nested BEGIN of the same frame (the value of the line before it,
// as in "AGENT:" followed by "BEGIN:VCARD") stays in the item it is in;
// text outside items is no item (the reader tells where it was). A text
// without any BEGIN line of the frame comes back whole as one range
// (SawBegin() false), so a caller can still show it; as a phone text it
// holds no item, and PhoneTextItems converts none of it. A UTF-8 byte-order
// mark at the start of any line is skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pimconv {

// The splitting rules as a line-by-line state machine over offsets, shared
// by the in-memory split and the streaming reader.
class ItemScanner {
public:
    struct Range {
        std::uint64_t begin;
        std::uint64_t end;
        std::uint64_t line;   // of its first line, from 1
        std::uint64_t lines;  // how many lines it holds
    };

    explicit ItemScanner(std::string_view frame);

    // One line of the text, with its line end, starting at `offset`. Items
    // that end with it (or just before it) are appended to `done`.
    void Line(std::string_view line, std::uint64_t offset, std::vector<Range>& done);
    // The end of the text at `offset`: an open item ends here; a text that
    // had no BEGIN line of the frame and is not blank is one item.
    void Finish(std::uint64_t offset, bool textIsBlank, std::vector<Range>& done);

    // Inside an item, a line that is no BEGIN or END line of the frame:
    // taken as Line takes it (it ends nothing), true; false, nothing
    // taken, for a frame line.
    bool TakePlainLine(std::string_view line);

    bool InsideItem() const { return m_depth > 0; }
    // Lines seen so far.
    std::uint64_t Lines() const { return m_lines; }
    std::uint64_t ItemBegin() const { return m_itemBegin; }
    bool SawBegin() const { return m_sawBegin; }

private:
    std::string m_begin;
    std::string m_end;
    bool m_previousOpen = false;  // the last non-blank line ends with ':' (its value follows)
    std::uint64_t m_itemBegin = 0;
    std::uint64_t m_itemLine = 1;
    std::uint64_t m_lines = 0;  // lines seen
    int m_depth = 0;
    bool m_sawBegin = false;
};

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame);

// Reads the items of a stream one at a time, so that memory stays bounded
// by the largest item rather than the whole file. An item longer than the
// limit is not kept: it is returned with `tooLarge` set, its size and its
// first line, and reading goes on after it. A single line is held only up
// to the limit too, so that a text without line ends cannot grow memory.
class ItemReader {
public:
    struct Item {
        std::string text;       // empty when too large
        std::string firstLine;  // for messages
        std::uint64_t size = 0;
        std::uint64_t line = 1;  // of its first line in the input, from 1
        std::uint64_t lineCount = 0;
        bool tooLarge = false;
    };

    // A run of lines outside any item that are not blank (a byte-order mark
    // of its own, text before the first item or between two).
    struct OutsideLine {
        std::uint64_t line = 0;
        std::uint64_t lines = 0;
        std::string text;  // its first line, without the line end, up to 200 bytes
    };

    ItemReader(std::istream& in, std::string_view frame, std::uint64_t maxItemBytes);
    // The next item; false at the end of the stream.
    bool Next(Item& item);
    // Some line of the text was a BEGIN line of the frame; a text without
    // one is returned as one item.
    bool SawBegin() const { return m_scanner.SawBegin(); }
    // A line past the limit ends the reading instead of being skipped to
    // its end: for a stream that need not end, such as /dev/zero.
    void StopAtLongLine(bool stop) { m_stopAtLongLine = stop; }
    // Reading ended at such a line; the rest of the input was not read.
    bool Stopped() const { return m_stopped; }
    // The text outside items read so far, handed over once.
    std::vector<OutsideLine> TakeOutsideLines() { return std::exchange(m_outside, {}); }

private:
    // One line as Fill reads it: a view of its kept bytes, its offset, and
    // whether it was past the limit or cut where the reading stops.
    struct LineRead {
        std::string_view text;
        std::uint64_t offset = 0;
        bool longLine = false;
        bool cut = false;
    };

    bool Fill();
    bool ReadNextLine(LineRead& l);
    void HandOverDone(const LineRead& l);
    Item RangeItem(const ItemScanner::Range& r) const;
    Item DroppedItem(const ItemScanner::Range& r, const LineRead& l);
    Item KeptItem(const ItemScanner::Range& r, bool last);
    void DropItemOfLongLine(const LineRead& l);
    void StartDropping();
    void StopAtCut();
    void TrimBuffer();
    void NoteOutside(std::string_view line);
    void TakePlainLines();
    bool ReadBlock(std::uint64_t most);
    bool ReadLine(std::uint64_t keep, std::uint64_t stopAfter, std::string_view& line, std::uint64_t& length,
                  bool& cut);

    std::istream& m_in;
    std::string m_block;  // bytes read from the stream, from m_blockPos on not yet split into lines
    size_t m_blockPos = 0;
    std::string m_spill;  // a line over blocks, as far as it is kept
    ItemScanner m_scanner;
    std::uint64_t m_limit;
    std::uint64_t m_offset = 0;       // stream offset of the next line
    std::uint64_t m_bufferBegin = 0;  // stream offset of m_buffer[0]
    std::string m_buffer;             // bytes of the current item (or of a text without BEGIN)
    bool m_dropping = false;          // the current item passed the limit
    std::string m_droppedFirstLine;
    bool m_blank = true;
    bool m_finished = false;
    bool m_stopAtLongLine = false;
    bool m_stopped = false;
    std::vector<ItemScanner::Range> m_done;
    std::vector<OutsideLine> m_outside;
    std::uint64_t m_outsideEnd = 0;  // the line after the last outside run
    std::vector<Item> m_ready;
    size_t m_readyNext = 0;
};

// The items of one calendar: one per VEVENT / VTODO component, framed
// with BEGIN:VCALENDAR, the calendar's own lines before its first
// component (VERSION, PRODID, TZ, DAYLIGHT, ...) and END:VCALENDAR. A
// calendar with at most one component is returned as it stands.
// Where an item's lines stand in the input: its first headLines lines from
// headLine on, the rest from restLine on (a calendar part is its calendar's
// own lines followed by its component's).
struct ItemLines {
    std::uint64_t headLine = 1;
    std::uint64_t headLines = UINT64_MAX;
    std::uint64_t restLine = 1;

    // The input line of line n (from 1) of the item.
    std::uint64_t InputLine(std::uint64_t n) const {
        return n <= headLines ? headLine + n - 1 : restLine + (n - headLines - 1);
    }
};

struct CalendarPart {
    std::string text;
    std::string component;   // "VEVENT", "VTODO", another name, or "" for none
    std::uint64_t line = 1;  // of the component's BEGIN line (of the calendar when it has none)
    ItemLines lines;
};
std::vector<CalendarPart> SplitCalendar(std::string_view calendar, std::uint64_t firstLine);

// The first line of an item, without its line end, for error messages.
std::string FirstLine(std::string_view item);

}  // namespace pimconv
