/*
 * Checks conversion between bytes and UTF-16 through the two Windows-style calls, and the UTF-8
 * helpers beside them. ToWide and ToBytes wrap the calls so that a test row is one comparison of
 * strings. Invalid input is seen from two sides: the converters replace it and go on, while the
 * validity functions report it.
 */
#include "platform/CodePage.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Converts in two passes: a call with a null buffer returns the length, and the second call must
// return the same number after filling the buffer. The size is passed rather than -1, so no
// terminator is counted.
std::u16string ToWide(UINT cp, const std::string& s) {
    const int n = MultiByteToWideChar(cp, 0, s.data(), int(s.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    EXPECT_EQ(n, MultiByteToWideChar(cp, 0, s.data(), int(s.size()), out.data(), n));
    return out;
}

std::string ToBytes(UINT cp, const std::u16string& w) {
    const int n = WideCharToMultiByte(cp, 0, w.data(), int(w.size()), nullptr, 0);
    std::string out(size_t(n), '\0');
    EXPECT_EQ(n, WideCharToMultiByte(cp, 0, w.data(), int(w.size()), out.data(), n));
    return out;
}

TEST(CodePage, Utf8BothWays) {
    EXPECT_EQ(u"a\u00E4\u20AC\U0001F600", ToWide(CP_UTF8, "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"));
    EXPECT_EQ("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", ToBytes(CP_UTF8, u"a\u00E4\u20AC\U0001F600"));
}

// The one test of UTF-8 validity, for the decoders, the record JSON and the
// reports alike: the forms the UTF-8 code page refuses are refused, the
// overlong C0 80 among them (a lead-byte count alone would take it).
TEST(CodePage, ValidUtf8FollowsTheCodePage) {
    struct Row {
        const char* name;
        std::string text;
        bool valid;
    } rows[] = {
        {"ASCII", "plain text, longer than eight bytes", true},
        {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"after an ASCII run", "0123456789\xC3\xA4", true},
        {"overlong NUL", std::string("a\xC0\x80", 3), false},
        {"overlong three bytes", "\xE0\x80\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut at the end", "0123456789\xE2\x82", false},
        {"stray continuation byte", "a\x80", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.valid, IsValidUtf8(row.text)) << row.name;
        const auto* bytes = reinterpret_cast<const unsigned char*>(row.text.data());
        std::size_t i = 0;
        // Walks the text one sequence at a time; a length of 0 marks an invalid sequence and ends
        // the walk. For "a\x80" it stops at i = 1 of 2, so reaching the end must agree with
        // IsValidUtf8.
        while (i < row.text.size() && ValidUtf8Length(bytes, row.text.size(), i))
            i += ValidUtf8Length(bytes, row.text.size(), i);
        EXPECT_EQ(row.valid, i == row.text.size()) << row.name;
    }
}

// The one UTF-8 encoder: each length at its first and last code point.
TEST(CodePage, AppendUtf8AtEachLength) {
    const std::pair<std::uint32_t, std::string> rows[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [cp, bytes] : rows) {
        std::string out = "x";
        AppendUtf8(cp, out);
        EXPECT_EQ("x" + bytes, out) << cp;
    }
}

TEST(CodePage, InvalidSequencesBecomeReplacementCharacters) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and b is
    // one.
    EXPECT_EQ(u"a\uFFFDb", ToWide(CP_UTF8,
                                  "a\x80"
                                  "b"));
    // Only the first unit is compared, so the number of replacement characters for the two bytes
    // is left open.
    EXPECT_EQ(u"\uFFFD", ToWide(CP_UTF8, "\xC0\xAF").substr(0, 1));  // overlong '/'
    EXPECT_EQ(u"x\uFFFD", ToWide(CP_UTF8, "x\xE2\x82"));             // truncated
    const std::u16string lone{u'a', char16_t(0xD83D)};
    EXPECT_EQ("a\xEF\xBF\xBD", ToBytes(CP_UTF8, lone));
}

TEST(CodePage, Windows1252) {
    EXPECT_EQ(u"\u20AC\u00E9\u201C", ToWide(CP_WINDOWS_1252, "\x80\xE9\x93"));
    // U+4E2D has no byte in this code page and comes out as a question mark.
    EXPECT_EQ("\x80\xE9?", ToBytes(CP_WINDOWS_1252, u"\u20AC\u00E9\u4E2D"));
}

TEST(CodePage, LengthsAndBufferRules) {
    // -1 counts the terminating zero.
    EXPECT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0));
    WCHAR small[2];
    // Three characters do not fit in two: the call returns 0, not a partial count.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2));
    // A code page no charset name gave is unknown.
    EXPECT_EQ(0, MultiByteToWideChar(4242, 0, "abc", 3, nullptr, 0));
}

}  // namespace
