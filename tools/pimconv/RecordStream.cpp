#include "pimconv/RecordStream.h"

#include "pimconv/JsonPath.h"

#include <string_view>

namespace pimconv {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

JsonRecordReader::JsonRecordReader(std::istream& in, bool jsonLines, std::uint64_t maxRecordBytes)
    : m_in(*in.rdbuf()), m_lines(jsonLines), m_limit(maxRecordBytes)
{
}

int JsonRecordReader::Peek() { return m_in.sgetc(); }

int JsonRecordReader::Take()
{
    const int c = m_in.sbumpc();
    if (c == '\n') {
        ++m_line;
        m_column = 1;
    } else if (c != kEnd) {
        ++m_column;
    }
    return c;
}

void JsonRecordReader::SkipBlanks()
{
    while (IsBlank(Peek())) Take();
}

std::string JsonRecordReader::Position(std::uint64_t line, std::uint64_t column)
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool JsonRecordReader::Fail(const std::string& reason)
{
    m_error = reason;
    m_state = State::Done;
    return false;
}

// The bytes of one value, from the current byte: an object or array to its
// matching close, a string to its closing quote, anything else up to the
// next separator. Its syntax is checked when it is parsed.
bool JsonRecordReader::ScanValue(std::string& text)
{
    text.clear();
    int depth = 0;
    bool inString = false, escaped = false;
    for (;;) {
        const int c = Peek();
        if (c == kEnd) return !text.empty() && depth == 0 && !inString;
        if (!inString && depth == 0 && !text.empty() &&
            (c == ',' || c == ']' || c == '}' || IsBlank(c)))
            return true;
        text += char(Take());
        if (text.size() > m_limit) return false;
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') {
                inString = false;
                if (depth == 0) return true;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth <= 0) return depth == 0;
        }
    }
}

bool JsonRecordReader::ParseElement(const std::string& text, std::uint64_t line, std::uint64_t column,
                                    nlohmann::json& record)
{
    if (!m_parse) return true;
    try {
        record = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The position within the element, moved to the element's place.
        size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') { ++line; column = 1; }
            else ++column;
        }
        return Fail(Position(line, column) + ": not valid JSON");
    } catch (const nlohmann::json::out_of_range& e) {
        return Fail(JsonOutOfRangeReason(e));
    }
}

size_t JsonRecordReader::CountRemaining()
{
    m_parse = false;
    nlohmann::json unused;
    std::string path;
    size_t count = 0;
    while (Next(unused, path)) ++count;
    m_parse = true;
    return count;
}

bool JsonRecordReader::NextLine(nlohmann::json& record, std::string& path)
{
    std::string text;
    for (;;) {
        if (Peek() == kEnd) {
            m_state = State::Done;
            return false;
        }
        const std::uint64_t line = m_line;
        text.clear();
        while (Peek() != kEnd && Peek() != '\n') {
            text += char(Take());
            if (text.size() > m_limit)
                return Fail("line " + std::to_string(line) + ": record larger than " + std::to_string(m_limit) +
                            " bytes (see --max-item-bytes)");
        }
        Take();
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        m_where = "line " + std::to_string(line) + ": ";
        path.clear();
        ++m_index;
        return ParseElement(text, line, 1, record);
    }
}

bool JsonRecordReader::Next(nlohmann::json& record, std::string& path)
{
    if (m_state == State::Done) return false;
    if (m_lines) return NextLine(record, path);
    if (m_state == State::Start) {
        // A UTF-8 byte-order mark is no part of the JSON.
        if (Peek() == 0xEF) {
            Take();
            if (Take() != 0xBB || Take() != 0xBF) return FailHere();
        }
        SkipBlanks();
        if (Peek() == '[') {
            Take();
            SkipBlanks();
            if (Peek() == ']') {
                Take();
                SkipBlanks();
                if (Peek() != kEnd) return FailHere();
                m_state = State::Done;
                return false;
            }
            m_state = State::InArray;
        } else {
            // One record: the whole text.
            const std::uint64_t line = m_line, column = m_column;
            std::string text;
            if (!ScanValue(text)) {
                if (text.size() > m_limit)
                    return Fail("record larger than " + std::to_string(m_limit) + " bytes (see --max-item-bytes)");
                return FailHere();
            }
            SkipBlanks();
            if (Peek() != kEnd) return FailHere();
            m_state = State::Done;
            path.clear();
            return ParseElement(text, line, column, record);
        }
    } else if (m_state == State::AfterElement) {
        SkipBlanks();
        const int c = Take();
        if (c == ']') {
            SkipBlanks();
            if (Peek() != kEnd) return FailHere();
            m_state = State::Done;
            return false;
        }
        if (c != ',') {
            if (c != kEnd) --m_column;
            return FailHere();
        }
        SkipBlanks();
    }
    const std::uint64_t line = m_line, column = m_column;
    std::string text;
    if (!ScanValue(text)) {
        if (text.size() > m_limit)
            return Fail(Position(line, column) + ": record " + std::to_string(m_index) + " larger than " +
                        std::to_string(m_limit) + " bytes (see --max-item-bytes)");
        return FailHere();
    }
    path = JsonChild("", m_index++);
    m_state = State::AfterElement;
    return ParseElement(text, line, column, record);
}

RecordInput::RecordInput(InputFile& file, bool jsonLines, std::uint64_t maxRecordBytes)
    : m_file(file), m_in(&file), m_reader(m_in, jsonLines, maxRecordBytes)
{
}

bool RecordInput::Next(ItemKind kind, nlohmann::json& record, std::string& path, std::string& error)
{
    if (!m_reader.Next(record, path)) {
        if (m_file.Failed()) error = m_file.ErrorLine();
        else if (!m_reader.Error().empty()) error = m_file.Name() + ": " + m_reader.Error();
        return false;
    }
    nlohmann::ordered_json complete;
    std::string why;
    if (!CompleteRecordJson(kind, record, path, complete, why)) {
        error = m_file.Name() + ": " + m_reader.Where() + why;
        return false;
    }
    return true;
}

void JsonArrayWriter::Add(const nlohmann::ordered_json& value)
{
    m_out << (m_count++ ? ",\n" : "[\n");
    // A phone text may hold bytes that are not UTF-8 (a charset it did
    // not declare); they come out as U+FFFD rather than ending the run.
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        m_out << "  " << std::string_view(text).substr(start, end - start);
        if (end == text.size()) break;
        m_out << "\n";
        start = end + 1;
    }
}

void RecordOutput::Add(const nlohmann::ordered_json& record)
{
    if (!m_lines) return m_array.Add(record);
    m_out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace pimconv
