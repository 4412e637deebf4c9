/*
 * Builds the place and wording of JSON errors: JsonChild extends a pointer path by one step, while
 * ParseJsonText turns the parser's own exceptions into a false result and a message, with line and
 * column where the parser gives a byte position.
 */
#include "pimconv/JsonPath.h"

#include <algorithm>

namespace pimconv {

std::string JsonChild(const std::string& path, const std::string& key) {
    // A root written "/" is emptied first, so that a child of "/" and a child of "" both become
    // "/key" and not "//key".
    std::string out = path == "/" ? std::string() : path;
    out += '/';
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonChild(const std::string& path, std::size_t index) { return JsonChild(path, std::to_string(index)); }

std::string JsonPathText(const std::string& path) { return path.empty() ? "/" : path; }

std::string LineColumnOf(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonOutOfRangeReason(const std::exception& e) {
    std::string what = e.what();
    const std::size_t end = what.find("] ");  // after "[json.exception.out_of_range.406"
    if (end != std::string::npos) what.erase(0, end + 2);
    return "not valid JSON: " + what;
}

bool ParseJsonText(const std::string& text, const std::string& name, nlohmann::json& doc, std::string& error,
                   const nlohmann::json::parser_callback_t& callback) {
    try {
        doc = nlohmann::json::parse(text, callback);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1, LineColumnOf from 0, so byte 1 becomes offset 0; a byte
        // of 0 stays 0 instead of wrapping round.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = name + ": " + LineColumnOf(text, offset) + ": not valid JSON";
        return false;
    } catch (const nlohmann::json::out_of_range& e) {
        error = name + ": " + JsonOutOfRangeReason(e);
        return false;
    }
    return true;
}

}  // namespace pimconv
