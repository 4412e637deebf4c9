// How a row of the read-loss report shows a value: line breaks as \n, at
// most the width in characters, and a value that is not UTF-8 by the code
// page's rules with its high bytes as "?" (so an overlong form or a
// surrogate never reaches a terminal or a JSON row as it stands); and how a
// replaced line names the line that replaced it.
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

// A replaced line names the line whose value its member holds, in the text
// row, in a component's text and in the JSON row.
TEST(ReadLossValue, ReplacedNamesTheLaterLine) {
    ReadLoss whole;
    whole.line = 4;
    whole.property = "SUMMARY";
    whole.value = "Lunch";
    whole.reason = ReadLossReason::Replaced;
    whole.replacedBy = 11;
    ReadLoss partly = whole;
    partly.property = "N";
    partly.value = "Roe;Ann";
    partly.replacedBy = 0;
    partly.components = {{0, 0, ReadLossReason::Replaced, 9}, {1, 1, ReadLossReason::NoMember, 0}};
    EXPECT_EQ(ReadLossText({whole, partly}, "day.vcs"),
              "pimconv: day.vcs: item 0 line 4: SUMMARY \"Lunch\": not read: replaced by line 11\n"
              "pimconv: day.vcs: item 0 line 4: N \"Roe;Ann\": component 1 (family name): replaced by line 9; "
              "component 2 (given name): no member\n"
              "pimconv: day.vcs: 2 lines not read (0 no member, 0 member taken, 2 replaced, 0 undecodable, 0 rule, "
              "0 dropped, 0 outside, 0 item not read)\n");
    const nlohmann::ordered_json row = ReadLossRow(whole);
    EXPECT_EQ(row["reason"], "replaced");
    EXPECT_EQ(row["why"], "replaced by line 11");
    EXPECT_EQ(row["replacedBy"], 11);
    const nlohmann::ordered_json components = ReadLossRow(partly)["components"];
    EXPECT_EQ(components[0]["replacedBy"], 9);
    EXPECT_FALSE(components[1].contains("replacedBy"));
}

}  // namespace
}  // namespace pimconv
