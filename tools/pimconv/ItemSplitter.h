// Splits a phone backup text into its items: an item starts at a top-level
// line "BEGIN:<frame>" (case-insensitive) and runs to its matching "END:"
// line, to the next top-level BEGIN of the same frame, or to the end of the
// text. A nested BEGIN of the same frame (the value of the line before it,
// as in "AGENT:" followed by "BEGIN:VCARD") stays in the item it is in;
// text outside items is dropped; a text without any BEGIN line of the frame
// is one item.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pimconv {

std::vector<std::string_view> SplitItems(std::string_view text, std::string_view frame);

// The first line of an item, without its line end, for error messages.
std::string FirstLine(std::string_view item);

}  // namespace pimconv
