/*
 * Checks that the keyword tables keep their order, since a status, class, category or property
 * number is used directly as an index into its table. A second test goes the other way, from a
 * category word to its code.
 */
#include "datetime/KeywordTables.h"

#include <gtest/gtest.h>

namespace {

TEST(KeywordTables, IndexesAreTheDataModel) {
    EXPECT_EQ(CString("NEEDS ACTION"), g_strStatusWords[STATUS_NEEDS_ACTION]);
    EXPECT_EQ(CString("COMPLETED"), g_strStatusWords[STATUS_COMPLETED]);
    EXPECT_EQ(CString("DELEGATED"), g_strStatusWords[7]);
    EXPECT_EQ(CString("PUBLIC"), g_strClassWords[CLASS_PUBLIC]);
    EXPECT_EQ(CString("PERSONAL"), g_strClassWords[1]);
    EXPECT_EQ(CString("PRIVATE"), g_strClassWords[CLASS_PRIVATE]);
    EXPECT_EQ(CString("PRIVATE"), g_strCategoryWords[CATEGORY_PRIVATE]);
    EXPECT_EQ(CString("PERSONAL"), g_strCategoryWords[CATEGORY_PERSONAL]);
    EXPECT_EQ(CString("SPECIAL OCCASION"), g_strCategoryWords[10]);
    EXPECT_EQ(CString("SU"), g_strWeekdayCodes[0]);
    EXPECT_EQ(CString("SA"), g_strWeekdayCodes[6]);
    EXPECT_EQ(CString("BEGIN"), g_strVCalProperties[VCAL_BEGIN]);
    EXPECT_EQ(CString("DCREATED"), g_strVCalProperties[VCAL_DCREATED]);
    EXPECT_EQ(CString("COMPLETED"), g_strVCalProperties[VCAL_COMPLETED]);
}

TEST(KeywordTables, CategoryCodeOfComparesWholeAndExactly) {
    EXPECT_EQ(CATEGORY_PHONE_CALL, CategoryCodeOf(CString("PHONE CALL")));
    EXPECT_EQ(CATEGORY_X_ANNIVERSARY, CategoryCodeOf(CString("X-ANNIVERSARY")));
    // The lookup is case-sensitive and takes no part of a word, so PHONE does not find PHONE CALL.
    // These misses give -1, which is no index into the table.
    EXPECT_EQ(-1, CategoryCodeOf(CString("phone call")));
    EXPECT_EQ(-1, CategoryCodeOf(CString("PHONE")));
    EXPECT_EQ(-1, CategoryCodeOf(CString("")));
}

}  // namespace
