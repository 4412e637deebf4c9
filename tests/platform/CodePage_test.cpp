/*
 * Checks the conversions between bytes and UTF-16 for UTF-8 and Windows-1252, including bad input
 * and buffer sizes. The helpers call each function twice, first without a buffer to learn the
 * length and then to fill a string of that length, and expect both calls to return the same count.
 */
#include "platform/CodePage.h"

#include <string>

#include <gtest/gtest.h>

namespace {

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

TEST(CodePage, InvalidSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(u"a\uFFFDb", ToWide(CP_UTF8,
                                  "a\x80"
                                  "b"));
    EXPECT_EQ(u"\uFFFD", ToWide(CP_UTF8, "\xC0\xAF").substr(0, 1));  // overlong '/'
    EXPECT_EQ(u"x\uFFFD", ToWide(CP_UTF8, "x\xE2\x82"));             // truncated
    // The first half of a surrogate pair without its second half is written as U+FFFD, which is EF
    // BF BD in UTF-8.
    const std::u16string lone{u'a', char16_t(0xD83D)};
    EXPECT_EQ("a\xEF\xBF\xBD", ToBytes(CP_UTF8, lone));
}

TEST(CodePage, Windows1252) {
    EXPECT_EQ(u"\u20AC\u00E9\u201C", ToWide(CP_WINDOWS_1252, "\x80\xE9\x93"));
    // U+4E2D has no byte in Windows-1252 and becomes a question mark.
    EXPECT_EQ("\x80\xE9?", ToBytes(CP_WINDOWS_1252, u"\u20AC\u00E9\u4E2D"));
}

TEST(CodePage, LengthsAndBufferRules) {
    // -1 counts the terminating zero.
    EXPECT_EQ(4, MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0));
    WCHAR small[2];
    // Three characters do not fit in two places, and the result is 0 instead of a partial count.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2));
    // A code page no charset name gave is unknown.
    EXPECT_EQ(0, MultiByteToWideChar(4242, 0, "abc", 3, nullptr, 0));
}

}  // namespace
