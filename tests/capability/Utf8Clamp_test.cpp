/*
 * Checks how UTF-8 text is cut to a limit counted in UTF-16 units, and how chosen bytes get a
 * backslash after the cut. Tables pair a text and a limit with the exact bytes expected. Malformed
 * bytes before the cut turn into replacement characters, while those behind it have no effect on
 * the result. Texts that hold zero bytes are passed with an explicit length.
 */
#include "capability/Utf8Clamp.h"

#include <gtest/gtest.h>

namespace {

struct ClampRow {
    const char* name;
    std::string text;
    // A four-byte character uses two units and shorter ones use one. Zero and negative limits give
    // an empty text.
    int limit;
    std::string expected;
};

TEST(Utf8Clamp, CountsUtf16UnitsAndNeverSplitsACharacter) {
    const std::string grin = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    // In "a", grin, "b" with limit 2, the "a" takes one unit and grin would need two, so the cut
    // falls before grin. The "b" is not pulled forward to fill the unit left over.
    const ClampRow rows[] = {
        {"ascii", "abcdef", 3, "abc"},
        {"shorter than limit", "abc", 10, "abc"},
        {"two-byte characters", "\xC3\xA4\xC3\xB6\xC3\xBC", 2, "\xC3\xA4\xC3\xB6"},
        {"three-byte characters", "\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"non-BMP fits", "a" + grin + "b", 3, "a" + grin},
        {"non-BMP half past the limit is dropped", "a" + grin + "b", 2, "a"},
        {"non-BMP at the start, limit 1", grin, 1, ""},
        {"zero limit", "abc", 0, ""},
        {"negative limit", "abc", -5, ""},
        {"empty", "", 5, ""},
    };
    for (const ClampRow& row : rows)
        EXPECT_EQ(row.expected, Utf8Clamp(CString(row.text.c_str()), row.limit).str()) << row.name;
}

// Invalid sequences become U+FFFD and count as one unit each; the result is
// valid UTF-8 and the call ends.
TEST(Utf8Clamp, InvalidInputDoesNotCrashOrLoop) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part
    // of the \xFF escape.
    EXPECT_EQ("a" + replacement + "b", Utf8Clamp(CString("a\xFF"
                                                         "b"),
                                                 10)
                                           .str());
    EXPECT_EQ("a" + replacement, Utf8Clamp(CString("a\xC3"), 10).str());
    // The "a" uses up the limit, so the encoded surrogate behind it leaves no replacement
    // character.
    EXPECT_EQ("a", Utf8Clamp(CString("a\xED\xA0\x80zzz"), 1).str());
    std::string noise;
    // In falling order no lead byte is followed by a byte that completes it, so everything from
    // 255 down to 128 is invalid. The limit of 1000 is larger than the input and never cuts it.
    for (int i = 0; i < 256; ++i) noise += char(255 - i);
    const std::string out = Utf8Clamp(CString(noise.data(), int(noise.size())), 1000).str();
    EXPECT_FALSE(out.empty());
}

}  // namespace

namespace {

// The cut of valid text and the cut of text whose invalid bytes lie past the
// limit both keep the original bytes; an invalid byte before the cut is
// replaced wherever it stands.
TEST(Utf8Clamp, KeepsOriginalBytesUpToTheCut) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The overlong pair C0 AF gives two replacements, one for each byte. In the row with FF first,
    // the replacement takes one unit and the two-byte character the second, which leaves "z"
    // outside the limit of 2.
    const ClampRow rows[] = {
        {"invalid byte past the cut", "ab\xFF", 2, "ab"},
        {"truncated sequence past the cut", "ab\xE2\x82", 2, "ab"},
        {"surrogate encoding past the cut", "\xC3\xA4\xED\xA0\x80", 1, "\xC3\xA4"},
        {"invalid byte before the cut", "\xFF\xC3\xA4z", 2, replacement + "\xC3\xA4"},
        {"overlong form before the cut", "\xC0\xAFz", 5, replacement + replacement + "z"},
        {"four-byte character exactly at the limit", "\xF0\x9F\x98\x80", 2, "\xF0\x9F\x98\x80"},
        {"text exactly at the limit",
         "\xE2\x82\xAC"
         "ab",
         3,
         "\xE2\x82\xAC"
         "ab"},
    };
    for (const ClampRow& row : rows)
        EXPECT_EQ(row.expected, Utf8Clamp(CString(row.text.data(), int(row.text.size())), row.limit).str()) << row.name;
    // The length keeps the zero byte in the string; it counts as one unit like other ASCII bytes.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(withNul, Utf8Clamp(CString(withNul.data(), 3), 3).str());
    EXPECT_EQ(std::string("a\0", 2), Utf8Clamp(CString(withNul.data(), 3), 2).str());
}

}  // namespace

namespace {

TEST(Utf8ClampAndEscape, EscapesTheChosenBytesAfterTheCut) {
    EXPECT_EQ("a\\;b\\:c", Utf8ClampAndEscape(CString("a;b:c"), 10, ":;").str());
    EXPECT_EQ("a;b", Utf8ClampAndEscape(CString("a;b"), 10, nullptr).str());
    // Limit 2 keeps "a;" and the backslash comes on top, so the result can be longer than the
    // limit.
    EXPECT_EQ("a\\;", Utf8ClampAndEscape(CString("a;b"), 2, ";").str());  // the cut comes first
    // A backslash is doubled here because the set names it; it is not escaped on its own account.
    EXPECT_EQ("\\\\x", Utf8ClampAndEscape(CString("\\x"), 10, "\\").str());
    EXPECT_EQ(std::string("a\0;", 3), Utf8ClampAndEscape(CString("a\0;", 3), 10, "").str());
}

}  // namespace
