// How a row of the read-loss report shows a value: line breaks as \n, at
// most the width in characters, and a value that is not UTF-8 by the code
// page's rules with its high bytes as "?" (so an overlong form or a
// surrogate never reaches a terminal or a JSON row as it stands).
#include <gtest/gtest.h>

#include <string>

#include "pimconv/ReadLossReport.h"

namespace pimconv {
namespace {

TEST(ReadLossValue, ShownAsTheRowShowsIt) {
    struct Row {
        const char* name;
        std::string text;
        std::size_t width;
        std::string shown;
    };
    const Row rows[] = {
        {"plain", "Smith", 40, "Smith"},
        {"line breaks", "a\r\nb\nc\rd", 40, "a\\nb\\nc\\nd"},
        {"cut after the width", "abcdef", 3, "abc..."},
        {"characters, not bytes", "\xC3\xA9\xC3\xA9\xC3\xA9x", 3, "\xC3\xA9\xC3\xA9\xC3\xA9..."},
        {"Latin-1 bytes", "caf\xE9", 40, "caf?"},
        // A lead-byte count alone takes these two; the code page does not.
        {"overlong NUL", std::string("a\xC0\x80", 3), 40, "a??"},
        {"surrogate", "\xED\xA0\x80", 40, "???"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.shown, ShortValue(row.text, row.width)) << row.name;
}

}  // namespace
}  // namespace pimconv
