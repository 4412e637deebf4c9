// Reads record JSON one record at a time, so that memory is bounded by the
// largest record rather than the file: a JSON array of records, one record,
// or JSON Lines (one record per line). The bytes of each element are found
// by a scan that follows strings and nesting only, over blocks read from
// the input; the element alone is then parsed, straight into a record (or
// into a tree for the commands that look at the JSON).
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pimconv/InputFile.h"
#include "pimconv/RecordJson.h"

namespace pimconv {

class JsonRecordReader {
public:
    JsonRecordReader(std::istream& in, bool jsonLines, std::uint64_t maxRecordBytes);

    // The next record and its JSON path ("/3" in an array, "" for a lone
    // record or a line of JSON Lines); false at the end or on an error.
    bool Next(nlohmann::json& record, std::string& path);
    // The same unparsed: the bytes of the record, valid until the next call.
    bool NextText(std::string_view& text, std::string& path);
    // The text NextText gave as a tree; false with the error that ends the
    // reading ("line L, column C: not valid JSON" at its place in the input).
    bool ParseText(std::string_view text, nlohmann::json& record);
    // The next element of an array read straight into a record in the same
    // pass that finds its end, when it is a flat record within the bytes
    // read; false, nothing taken and the record partly filled, for anything
    // else: NextText then takes it the long way.
    template <class R>
    bool TakeRecord(R& item, std::string& path);
    // The records left, found without parsing them (for a progress total).
    size_t CountRemaining();
    // Where a record's own errors stand: "" or "line 4: " for JSON Lines.
    const std::string& Where() const { return m_where; }
    // The error that ended the reading ("line L, column C: not valid JSON",
    // ...), empty at a clean end.
    const std::string& Error() const { return m_error; }
    // After a syntax error: what the input more likely is, as a hint for
    // the person who gave it ("did you mean --jsonl? ..."); empty when
    // nothing is more likely.
    std::string Hint() const;

private:
    int Peek() { return m_pos < m_buffer.size() || Fill() ? static_cast<unsigned char>(m_buffer[m_pos]) : kEnd; }
    int Take();
    bool Fill();
    void SkipBlanks();
    bool ScanValue(std::string_view& text);
    bool Fail(const std::string& reason);
    bool FailSyntax(const std::string& position) {
        m_syntaxError = true;
        return Fail(position + ": not valid JSON");
    }
    bool FailHere() { return FailSyntax(Position(m_line, Column())); }
    std::uint64_t Column() const { return m_dropped + m_pos - m_lineStart + 1; }
    static std::string Position(std::uint64_t line, std::uint64_t column);
    bool NextLine(std::string_view& text, std::string& path);
    // The steps of NextText: the input's start, a lone record, the ',' or
    // ']' after an element.
    bool OpenInput();
    bool WholeRecord(std::string_view& text, std::string& path);
    bool TakeSeparator();

    static constexpr int kEnd = std::char_traits<char>::eof();
    std::streambuf& m_in;
    bool m_lines;
    std::uint64_t m_limit;
    // The bytes read and not yet dropped: from the record being read (m_keep)
    // or else the current byte (m_pos) on.
    std::string m_buffer;
    size_t m_pos = 0;
    size_t m_keep = std::string::npos;
    std::uint64_t m_dropped = 0;  // bytes of the input before m_buffer[0]
    std::uint64_t m_line = 1;
    std::uint64_t m_lineStart = 0;                   // input offset of the current line's first byte
    std::uint64_t m_textLine = 1, m_textColumn = 1;  // where the last record starts
    enum class State { Start, InArray, AfterElement, Done } m_state = State::Start;
    size_t m_index = 0;
    std::string m_where;
    std::string m_error;
    bool m_syntaxError = false;
    std::string m_head;  // the first bytes of the input, for the hint
};

// The hint of JsonRecordReader::Hint for an input that begins with head.
std::string RecordInputHint(std::string_view head, bool jsonLines);

// Records of a JSON input one at a time: each is checked as a whole
// record (a JSON path and what is wrong) before it is converted. An input
// that is not valid ends the reading with an error line.
class RecordInput {
public:
    // Reads from an opened input.
    RecordInput(InputFile& file, bool jsonLines, std::uint64_t maxRecordBytes);

    // The next valid record; false at the end, or with error set. After
    // an input that is not JSON of the kind expected, error ends with a
    // second line: "FILE: did you mean ...".
    bool Next(ItemKind kind, nlohmann::json& record, std::string& path, std::string& error);
    // The same straight into a record as constructed.
    template <class R>
    bool Next(R& record, std::string& path, std::string& error);

private:
    std::string WithHint(const std::string& error) const;

    InputFile& m_file;
    std::istream m_in;
    JsonRecordReader m_reader;
};

// Writes a JSON array one element at a time, in the layout of dump(2).
class JsonArrayWriter {
public:
    explicit JsonArrayWriter(std::ostream& out) : m_out(out) {}
    void Add(const nlohmann::ordered_json& value);
    // What comes before the next element, appended to text that is written
    // to the stream later.
    void AppendSeparator(std::string& text) { text += m_count++ ? ",\n" : "[\n"; }
    void Finish() { m_out << (m_count ? "\n]\n" : "[]\n"); }

private:
    std::ostream& m_out;
    size_t m_count = 0;
};

// Writes records as a JSON array one element at a time, or as JSON Lines.
// Records made straight from their members are gathered and written a
// batch at a time: one large write rather than a copy through the
// stream's buffer per record.
class RecordOutput {
public:
    RecordOutput(std::ostream& out, bool jsonLines) : m_array(out), m_out(out), m_lines(jsonLines) {}
    void Add(const nlohmann::ordered_json& record);
    // The same straight from the record's members.
    template <class R>
    void Add(const R& record) {
        if (!m_lines) m_array.AppendSeparator(m_text);
        AppendText(record, m_lines, m_text);
        if (m_text.size() >= kBatch) Flush();
    }
    // The text Add writes for a record, without what stands between
    // records: made on any thread, written in order by AddText.
    template <class R>
    static void AppendText(const R& record, bool jsonLines, std::string& text) {
        AppendRecordJson(record, !jsonLines, text);
        if (jsonLines) text += '\n';
    }
    void AddText(const std::string& recordText) {
        if (!m_lines) m_array.AppendSeparator(m_text);
        m_text += recordText;
        if (m_text.size() >= kBatch) Flush();
    }
    void Finish() {
        Flush();
        if (!m_lines) m_array.Finish();
    }

private:
    static constexpr size_t kBatch = size_t(1) << 18;
    void Flush();

    JsonArrayWriter m_array;
    std::ostream& m_out;
    bool m_lines;
    std::string m_text;  // records not yet written, its capacity kept from batch to batch
};

}  // namespace pimconv
