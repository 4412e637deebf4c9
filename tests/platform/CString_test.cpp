#include <gtest/gtest.h>

#include "platform/CString.h"

TEST(CString, MidOutOfRangeIsClamped)
{
    CString s("abcdef");
    EXPECT_EQ(CString("cdef"), s.Mid(2));
    EXPECT_EQ(CString(""), s.Mid(10));
    EXPECT_EQ(CString("abcde"), s.Mid(-3, 5));  // a negative start counts from 0
    EXPECT_EQ(CString(""), s.Left(-1));
    EXPECT_EQ(CString("abcdef"), s.Right(100));
}
