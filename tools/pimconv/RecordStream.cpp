#include "pimconv/RecordStream.h"

#include "pimconv/JsonPath.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace pimconv {

namespace {

constexpr size_t kBlock = 1 << 16;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

JsonRecordReader::JsonRecordReader(std::istream& in, bool jsonLines, std::uint64_t maxRecordBytes)
    : m_in(*in.rdbuf()), m_lines(jsonLines), m_limit(maxRecordBytes) {}

// Reads the next block, after dropping the bytes no longer needed: memory
// stays at the largest record plus a block.
bool JsonRecordReader::Fill() {
    const size_t from = m_keep == std::string::npos ? m_pos : m_keep;
    if (from > 0) {
        m_buffer.erase(0, from);
        m_dropped += from;
        m_pos -= from;
        if (m_keep != std::string::npos) m_keep -= from;
    }
    const size_t size = m_buffer.size();
    m_buffer.resize(size + kBlock);
    const std::streamsize n = m_in.sgetn(m_buffer.data() + size, std::streamsize(kBlock));
    m_buffer.resize(size + size_t(n > 0 ? n : 0));
    if (m_dropped == 0 && m_head.size() < 4096) m_head = m_buffer.substr(0, 4096);
    return n > 0;
}

int JsonRecordReader::Take() {
    const int c = Peek();
    if (c == kEnd) return c;
    ++m_pos;
    // m_lineStart is an input offset rather than an index, so it stays right when Fill drops
    // bytes.
    if (c == '\n') {
        ++m_line;
        m_lineStart = m_dropped + m_pos;
    }
    return c;
}

void JsonRecordReader::SkipBlanks() {
    while (IsBlank(Peek())) Take();
}

std::string JsonRecordReader::Position(std::uint64_t line, std::uint64_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Done makes each later NextText return false, so the first error is the one that stays.
bool JsonRecordReader::Fail(const std::string& reason) {
    m_error = reason;
    m_state = State::Done;
    return false;
}

// The bytes of one value, from the current byte: an object or array to its
// matching close, a string to its closing quote, anything else up to the
// next separator. Its syntax is checked when it is parsed. text holds what
// was taken, a byte over the limit included, also when false.
bool JsonRecordReader::ScanValue(std::string_view& text) {
    m_keep = m_pos;
    std::uint64_t length = 0;
    int depth = 0;
    bool inString = false, escaped = false, result = false;
    for (;;) {
        if (m_pos == m_buffer.size() && !Fill()) {
            // The end of the input may close only a bare value such as 42; an open string or
            // bracket, or no byte at all, is a failure.
            result = length > 0 && depth == 0 && !inString;
            break;
        }
        const char* const bytes = m_buffer.data();
        const size_t size = m_buffer.size();
        size_t i = m_pos;
        bool done = false;
        for (; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            // A bare value stops before its separator, which is left for the caller. The length
            // test makes the first byte part of the value whatever it is: in [1,] the scan after
            // the comma takes the ], depth falls to -1 and the result is false.
            if (!inString && depth == 0 && length > 0 && (c == ',' || c == ']' || c == '}' || IsBlank(c))) {
                result = done = true;
                break;
            }
            ++length;
            if (c == '\n') {
                ++m_line;
                m_lineStart = m_dropped + i + 1;
            }
            // The byte over the limit is taken too, so callers can tell a record too large from a
            // malformed one by text.size() > m_limit: a limit of 10 stops with 11 bytes.
            if (length > m_limit) {
                ++i;
                done = true;
                break;
            }
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"') {
                    inString = false;
                    if (depth == 0) {
                        ++i;
                        result = done = true;
                        break;
                    }
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // Both kinds of bracket share one depth, so [1} passes here and is refused by the
                // parser.
                if (--depth <= 0) {
                    ++i;
                    result = depth == 0;
                    done = true;
                    break;
                }
            }
        }
        // The cursor must be stored before the next Fill, which relies on it and shifts it; i
        // would be stale afterwards.
        m_pos = i;
        if (done) break;
    }
    text = std::string_view(m_buffer).substr(m_keep, m_pos - m_keep);
    return result;
}

bool JsonRecordReader::ParseText(std::string_view text, nlohmann::json& record) {
    try {
        record = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The position within the element, moved to the element's place.
        std::uint64_t line = m_textLine, column = m_textColumn;
        const size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else
                ++column;
        }
        return FailSyntax(Position(line, column));
    } catch (const nlohmann::json::out_of_range& e) {
        return Fail(JsonOutOfRangeReason(e));
    }
}

// Uses the reader up: no record can be read from it afterwards. An error also ends the loop, and
// the count then covers the records before it.
size_t JsonRecordReader::CountRemaining() {
    std::string_view unused;
    std::string path;
    size_t count = 0;
    while (NextText(unused, path)) ++count;
    return count;
}

bool JsonRecordReader::NextLine(std::string_view& text, std::string& path) {
    for (;;) {
        // Unpins the line before, so that a run of blank lines does not pile up in the buffer.
        m_keep = std::string::npos;
        if (Peek() == kEnd) {
            m_state = State::Done;
            return false;
        }
        const std::uint64_t line = m_line;
        m_keep = m_pos;
        std::uint64_t length = 0;
        for (;;) {
            // The last line may end with the input instead of a newline.
            if (m_pos == m_buffer.size() && !Fill()) break;
            const size_t size = m_buffer.size();
            const void* found = std::memchr(m_buffer.data() + m_pos, '\n', size - m_pos);
            const size_t stop = found ? size_t(static_cast<const char*>(found) - m_buffer.data()) : size;
            length += stop - m_pos;
            m_pos = stop;
            // Tested after each block, so an overlong line is refused without reading all of it.
            // The count includes blanks and a carriage return, but not the newline.
            if (length > m_limit)
                return Fail("line " + std::to_string(line) + ": record larger than " + std::to_string(m_limit) +
                            " bytes (see --max-item-bytes)");
            if (found) break;
        }
        const size_t size = m_pos - m_keep;
        Take();  // may read on: the view is taken after it
        text = std::string_view(m_buffer).substr(m_keep, size);
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        m_where = "line " + std::to_string(line) + ": ";
        m_textLine = line;
        m_textColumn = 1;
        path.clear();
        ++m_index;
        return true;
    }
}

bool JsonRecordReader::Next(nlohmann::json& record, std::string& path) {
    std::string_view text;
    return NextText(text, path) && ParseText(text, record);
}

// The start of the input: a byte-order mark and an array's '[' are taken.
// false at the end of an empty array, or with the error of a start that is
// not JSON.
bool JsonRecordReader::OpenInput() {
    // A UTF-8 byte-order mark is no part of the JSON.
    if (Peek() == 0xEF) {
        Take();
        if (Take() != 0xBB || Take() != 0xBF) return FailHere();
    }
    SkipBlanks();
    if (Peek() != '[') return true;  // one record: the whole text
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
    return true;
}

// A lone record: the whole text, nothing but blanks after it.
bool JsonRecordReader::WholeRecord(std::string_view& text, std::string& path) {
    m_textLine = m_line;
    m_textColumn = Column();
    if (!ScanValue(text)) {
        if (text.size() > m_limit)
            return Fail("record larger than " + std::to_string(m_limit) + " bytes (see --max-item-bytes)");
        return FailHere();
    }
    const size_t size = text.size();
    SkipBlanks();
    if (Peek() != kEnd) return FailHere();
    text = std::string_view(m_buffer).substr(m_keep, size);  // where the reads after it left it
    m_state = State::Done;
    path.clear();
    return true;
}

// After an element: the ',' before the next one (true), or the array's ']'
// and the end of the input (false).
bool JsonRecordReader::TakeSeparator() {
    SkipBlanks();
    const int c = Take();
    if (c == ']') {
        SkipBlanks();
        if (Peek() != kEnd) return FailHere();
        m_state = State::Done;
        return false;
    }
    if (c != ',') {
        if (c != kEnd) --m_pos;
        return FailHere();
    }
    SkipBlanks();
    return true;
}

bool JsonRecordReader::NextText(std::string_view& text, std::string& path) {
    m_keep = std::string::npos;
    if (m_state == State::Done) return false;
    if (m_lines) return NextLine(text, path);
    if (m_state == State::Start) {
        if (!OpenInput()) return false;
        if (m_state == State::Start) return WholeRecord(text, path);
    } else if (m_state == State::AfterElement) {
        if (!TakeSeparator()) return false;
    }
    m_textLine = m_line;
    m_textColumn = Column();
    if (!ScanValue(text)) {
        if (text.size() > m_limit)
            return Fail(Position(m_textLine, m_textColumn) + ": record " + std::to_string(m_index) + " larger than " +
                        std::to_string(m_limit) + " bytes (see --max-item-bytes)");
        return FailHere();
    }
    path = JsonChild("", m_index++);
    m_state = State::AfterElement;
    return true;
}

// Works on local copies of the position and stores them only once the record is filled, so after
// false NextText starts from the same input byte. The first record always goes through NextText,
// because the state is still Start until the opening bracket is read.
template <class R>
bool JsonRecordReader::TakeRecord(R& item, std::string& path) {
    if (m_lines || (m_state != State::InArray && m_state != State::AfterElement)) return false;
    m_keep = std::string::npos;
    // Most records then lie whole in the bytes read.
    if (m_buffer.size() - m_pos < kBlock / 2) Fill();
    // Taken only after the Fill above, which may move the buffer.
    const char* const bytes = m_buffer.data();
    const size_t size = m_buffer.size();
    size_t at = m_pos;
    std::uint64_t lines = 0;
    size_t lineStart = std::string::npos;
    auto skipBlanks = [&] {
        for (; at < size && IsBlank(static_cast<unsigned char>(bytes[at])); ++at) {
            if (bytes[at] == '\n') {
                ++lines;
                lineStart = at + 1;
            }
        }
    };
    if (m_state == State::AfterElement) {
        skipBlanks();
        // A closing bracket, a wrong byte or the end of the buffer is left to NextText, which can
        // read on and report errors.
        if (at == size || bytes[at] != ',') return false;
        ++at;
        skipBlanks();
    }
    RecordReadEnd end;
    // Clipping to the limit hides the end of a larger object, so it is not taken here and NextText
    // reports its size.
    const std::string_view text(bytes + at, size_t(std::min<std::uint64_t>(size - at, m_limit)));
    if (ReadRecordObject(text, item, end) != RecordRead::Filled) return false;
    // end.lineStart counts from the record's first byte: with at 20 and a lineStart of 6, the line
    // begins at buffer index 26. It replaces a line start found among the blanks, as it comes
    // later.
    if (end.newlines > 0) {
        lines += end.newlines;
        lineStart = at + end.lineStart;
    }
    m_pos = at + end.length;
    m_line += lines;
    if (lineStart != std::string::npos) m_lineStart = m_dropped + lineStart;
    path = JsonChild("", m_index++);
    m_state = State::AfterElement;
    return true;
}

// The template's body is in this file, so other files can link it for these record types only.
template bool JsonRecordReader::TakeRecord(CContactItem&, std::string&);
template bool JsonRecordReader::TakeRecord(CCalendarItem&, std::string&);
template bool JsonRecordReader::TakeRecord(CTaskItem&, std::string&);
template bool JsonRecordReader::TakeRecord(CMemoItem&, std::string&);

namespace {

// The bytes from offset to the end of their line, and where the next line starts.
std::string_view LineAt(std::string_view text, size_t offset, size_t& next) {
    const size_t end = std::min(text.find('\n', offset), text.size());
    next = end + 1;
    return text.substr(offset, end - offset);
}

// One whole JSON value on a line of its own.
bool IsJsonValue(std::string_view line) { return nlohmann::json::accept(line.begin(), line.end()); }

}  // namespace

std::string RecordInputHint(std::string_view head, bool jsonLines) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return "";
    std::string word(head.substr(start, 6));
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (word == "BEGIN:")
        return "did you mean pimconv import? The input is a phone text (" +
               std::string(head.substr(start, std::min(head.find_first_of("\r\n", start), head.size()) - start)) +
               "), not records";
    size_t next = 0;
    const std::string_view first = LineAt(head, start, next);
    if (jsonLines) {
        if (head[start] == '[' || !IsJsonValue(first))
            return std::string("did you mean to leave out --jsonl? The input is ") +
                   (head[start] == '[' ? "a JSON array" : "a record over several lines") + ", not one record per line";
        return "";
    }
    // Without --jsonl: a record on the first line and another after it.
    if (head[start] != '{' || !IsJsonValue(first)) return "";
    while (next < head.size()) {
        const std::string_view line = LineAt(head, next, next);
        const size_t c = line.find_first_not_of(" \t\r");
        if (c == std::string_view::npos) continue;
        if (line[c] == '{') return "did you mean --jsonl? The input looks like JSON Lines, one record per line";
        break;
    }
    return "";
}

std::string JsonRecordReader::Hint() const { return m_syntaxError ? RecordInputHint(m_head, m_lines) : ""; }

RecordInput::RecordInput(InputFile& file, bool jsonLines, std::uint64_t maxRecordBytes)
    : m_file(file), m_in(&file), m_reader(m_in, jsonLines, maxRecordBytes) {}

std::string RecordInput::WithHint(const std::string& error) const {
    const std::string hint = m_reader.Hint();
    return hint.empty() ? error : error + "\npimconv: " + m_file.Name() + ": " + hint;
}

bool RecordInput::Next(ItemKind kind, nlohmann::json& record, std::string& path, std::string& error) {
    if (!m_reader.Next(record, path)) {
        if (m_file.Failed())
            error = m_file.ErrorLine();
        else if (!m_reader.Error().empty())
            error = WithHint(m_file.Name() + ": " + m_reader.Error());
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

template <class R>
bool RecordInput::Next(R& record, std::string& path, std::string& error) {
    if (m_reader.TakeRecord(record, path)) return true;
    std::string_view text;
    nlohmann::json tree;
    bool filled = false;
    if (!m_reader.NextText(text, path) ||
        (!(filled = FillRecordFromText(text, record)) && !m_reader.ParseText(text, tree))) {
        if (m_file.Failed())
            error = m_file.ErrorLine();
        else if (!m_reader.Error().empty())
            error = WithHint(m_file.Name() + ": " + m_reader.Error());
        return false;
    }
    if (filled) return true;
    // Not filled straight: the tree tells what is wrong, with the reason a
    // tree reading gives, or takes the record as it is.
    std::string why;
    if (!RecordFromJson(tree, path, record, why)) {
        error = m_file.Name() + ": " + m_reader.Where() + why;
        return false;
    }
    return true;
}

template bool RecordInput::Next(CContactItem&, std::string&, std::string&);
template bool RecordInput::Next(CCalendarItem&, std::string&, std::string&);
template bool RecordInput::Next(CTaskItem&, std::string&, std::string&);
template bool RecordInput::Next(CMemoItem&, std::string&, std::string&);

void JsonArrayWriter::Add(const nlohmann::ordered_json& value) {
    // No newline is written after an element; the next separator or Finish supplies it.
    m_out << (m_count++ ? ",\n" : "[\n");
    // A phone text may hold bytes that are not UTF-8 (a charset it did
    // not declare); they come out as U+FFFD rather than ending the run.
    const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // Indents each line of the dump by two spaces to nest it in the array. Newlines inside strings
    // are escaped in JSON, so those found here are layout only.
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

void RecordOutput::Flush() {
    m_out.write(m_text.data(), std::streamsize(m_text.size()));
    m_text.clear();
}

void RecordOutput::Add(const nlohmann::ordered_json& record) {
    // Gathered records go out first, since the lines below write to the stream directly and would
    // overtake them.
    Flush();
    if (!m_lines) return m_array.Add(record);
    m_out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace pimconv
