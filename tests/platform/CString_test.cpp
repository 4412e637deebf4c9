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
