#include <gtest/gtest.h>

#include "platform/CString.h"

TEST(CString, MidOutOfRangeIsClamped) {
    CString s("abcdef");
    EXPECT_EQ(CString("cdef"), s.Mid(2));
    EXPECT_EQ(CString(""), s.Mid(10));
    EXPECT_EQ(CString("abcde"), s.Mid(-3, 5));  // a negative start counts from 0
    EXPECT_EQ(CString(""), s.Left(-1));
    EXPECT_EQ(CString("abcdef"), s.Right(100));
}

TEST(CString, FindOneOfGivesTheFirstByteOfTheSet) {
    const struct {
        const char* name;
        CString text;
        const char* set;
        int expected;
    } rows[] = {
        {"first of several", CString("ab;c:d"), ":;", 2},
        {"none of the set", CString("abc"), "\r\n", -1},
        {"empty set", CString("abc"), "", -1},
        {"null set", CString("abc"), nullptr, -1},
        {"empty text", CString(""), "a", -1},
        {"byte past an embedded NUL", CString("a\0b\n", 4), "\n", 3},
        {"high bytes in the set", CString("x\xC3\xA4"), "\xA4", 2},
    };
    for (const auto& row : rows) EXPECT_EQ(row.expected, row.text.FindOneOf(row.set)) << row.name;
}

// The in-line comparisons answer as memcmp and strncasecmp in the C locale
// would for texts of one length: only ASCII letters are equal across case.
TEST(CString, SameShortTextAsTheCLibrary) {
    const struct {
        std::string_view a, b;
        bool same, sameNoCase;
    } rows[] = {
        {"TEL", "TEL", true, true},
        {"TEL", "tel", false, true},
        {"TEL", "TELX", false, false},
        {"", "", true, true},
        {"@", "`", false, false},        // 0x40 and 0x60: not letters
        {"[", "{", false, false},        // 0x5B and 0x7B
        {"\xC4", "\xE4", false, false},  // Latin-1 Ä and ä stay apart
        {std::string_view("A\0B", 3), std::string_view("a\0b", 3), false, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.same, SameShortText(row.a, row.b)) << row.a;
        EXPECT_EQ(row.sameNoCase, SameShortTextNoCase(row.a, row.b)) << row.a;
    }
}
