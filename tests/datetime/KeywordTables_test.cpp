/*
 * Pins down the words and indexes of the status, class, category, weekday and property tables. The
 * first test ties fixed indexes to literal words, the second runs over the tables and checks
 * reverse lookup, letter case and duplicates, and the third checks CategoryCodeOf on literal
 * input. The tables are read directly, so no phone model or zone is set up first.
 */
#include "datetime/KeywordTables.h"

#include <gtest/gtest.h>

namespace {

// The bare indexes such as 7, 10 and 6 hold a word's position apart from the named constants. If a
// table and its constants were reordered together, these lines would still fail.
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

// Every category word's code maps back to it, and nothing but the word
// whole and in its case does: the words of each table are distinct,
// non-empty and upper case, so an index names one word and a word one index.
TEST(KeywordTables, EveryWordsCodeMapsBackToIt) {
    for (int code = 0; code < kCategoryWordCount; ++code) {
        const CString& word = g_strCategoryWords[code];
        EXPECT_EQ(code, CategoryCodeOf(word)) << word.GetString();
        // Three near misses follow: other case, a trailing space, the last letter cut off. The
        // third also means that no category word may equal another one less its last letter.
        CString lower = word;
        lower.MakeLower();
        EXPECT_EQ(-1, CategoryCodeOf(lower)) << word.GetString();
        EXPECT_EQ(-1, CategoryCodeOf(word + " ")) << word.GetString();
        EXPECT_EQ(-1, CategoryCodeOf(word.Left(word.GetLength() - 1))) << word.GetString();
    }
    struct Table {
        const char* name;
        const CString* words;
        int count;
    } tables[] = {{"status", g_strStatusWords, kStatusWordCount},
                  {"class", g_strClassWords, kClassWordCount},
                  {"category", g_strCategoryWords, kCategoryWordCount},
                  {"weekday", g_strWeekdayCodes, kWeekdayCodeCount},
                  {"property", g_strVCalProperties, kVCalPropertyCount}};
    for (const Table& t : tables) {
        for (int i = 0; i < t.count; ++i) {
            const CString& word = t.words[i];
            if (word.IsEmpty()) continue;  // an index the data model leaves unused
            CString upper = word;
            upper.MakeUpper();
            EXPECT_EQ(upper, word) << t.name << " " << i;
            // Looking back at earlier entries compares each pair once; an unused slot before i is
            // empty and cannot equal the non-empty word.
            for (int j = 0; j < i; ++j) EXPECT_NE(t.words[j], word) << t.name << " " << i << " and " << j;
        }
    }
}

TEST(KeywordTables, CategoryCodeOfComparesWholeAndExactly) {
    EXPECT_EQ(CATEGORY_PHONE_CALL, CategoryCodeOf(CString("PHONE CALL")));
    EXPECT_EQ(CATEGORY_X_ANNIVERSARY, CategoryCodeOf(CString("X-ANNIVERSARY")));
    EXPECT_EQ(-1, CategoryCodeOf(CString("phone call")));
    EXPECT_EQ(-1, CategoryCodeOf(CString("PHONE")));
    EXPECT_EQ(-1, CategoryCodeOf(CString("")));
}

}  // namespace
