// Reads record JSON one record at a time, so that memory is bounded by the
// largest record rather than the file: a JSON array of records, one record,
// or JSON Lines (one record per line). The bytes of each element are found
// by a scan that follows strings and nesting only; the element alone is
// then parsed.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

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
    // The records left, found without parsing them (for a progress total).
    size_t CountRemaining();
    // Where a record's own errors stand: "" or "line 4: " for JSON Lines.
    const std::string& Where() const { return m_where; }
    // The error that ended the reading ("line L, column C: not valid JSON",
    // ...), empty at a clean end.
    const std::string& Error() const { return m_error; }

private:
    int Peek();
    int Take();
    void SkipBlanks();
    bool ScanValue(std::string& text);
    bool ParseElement(const std::string& text, std::uint64_t line, std::uint64_t column, nlohmann::json& record);
    bool Fail(const std::string& reason);
    bool FailHere() { return Fail(Position(m_line, m_column) + ": not valid JSON"); }
    static std::string Position(std::uint64_t line, std::uint64_t column);
    bool NextLine(nlohmann::json& record, std::string& path);

    std::streambuf& m_in;
    bool m_lines;
    std::uint64_t m_limit;
    std::uint64_t m_line = 1;
    std::uint64_t m_column = 1;
    enum class State { Start, InArray, AfterElement, Done } m_state = State::Start;
    size_t m_index = 0;
    bool m_parse = true;
    std::string m_where;
    std::string m_error;
};

// Records of a JSON input one at a time: each is checked as a whole
// record (a JSON path and what is wrong) before it is converted. An input
// that is not valid ends the reading with an error line.
class RecordInput {
public:
    // Reads from an opened input.
    RecordInput(InputFile& file, bool jsonLines, std::uint64_t maxRecordBytes);

    // The next valid record; false at the end, or with error set.
    bool Next(ItemKind kind, nlohmann::json& record, std::string& path, std::string& error);

private:
    InputFile& m_file;
    std::istream m_in;
    JsonRecordReader m_reader;
};

// Writes a JSON array one element at a time, in the layout of dump(2).
class JsonArrayWriter {
public:
    explicit JsonArrayWriter(std::ostream& out) : m_out(out) {}
    void Add(const nlohmann::ordered_json& value);
    void Finish() { m_out << (m_count ? "\n]\n" : "[]\n"); }

private:
    std::ostream& m_out;
    size_t m_count = 0;
};

// Writes records as a JSON array one element at a time, or as JSON Lines.
class RecordOutput {
public:
    RecordOutput(std::ostream& out, bool jsonLines) : m_array(out), m_out(out), m_lines(jsonLines) {}
    void Add(const nlohmann::ordered_json& record);
    void Finish()
    {
        if (!m_lines) m_array.Finish();
    }

private:
    JsonArrayWriter m_array;
    std::ostream& m_out;
    bool m_lines;
};

}  // namespace pimconv
