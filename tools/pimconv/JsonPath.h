// Where in a JSON text an error stands, written one way for every loader
// (model configuration, device profile, records): a JSON pointer path
// ("/models/3/name", keys with "~" and "/" escaped as "~0" and "~1"), or
// the line and column of a syntax error.
#pragma once

#include <cstddef>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

namespace pimconv {

// The path of a member or an element below path; "" and "/" are the root.
std::string JsonChild(const std::string& path, const std::string& key);
std::string JsonChild(const std::string& path, std::size_t index);
// A path as the messages show it: "/" for the root.
std::string JsonPathText(const std::string& path);

// "line L, column C" of a byte offset into a text.
std::string LineColumnOf(const std::string& text, std::size_t offset);

// The reason of a JSON text the parser cannot hold (a number beyond the
// double range, such as 1e400), which it reports without a position:
// "not valid JSON: number overflow parsing '1e400'".
std::string JsonOutOfRangeReason(const std::exception& e);

// Parses a whole JSON text (with the callback, when given); false with
// "NAME: line L, column C: not valid JSON" or "NAME: not valid JSON: ...".
// What the callback throws is not caught.
bool ParseJsonText(const std::string& text, const std::string& name, nlohmann::json& doc, std::string& error,
                   const nlohmann::json::parser_callback_t& callback = nullptr);

}  // namespace pimconv
