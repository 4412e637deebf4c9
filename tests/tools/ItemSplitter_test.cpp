#include "pimconv/ItemSplitter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct SplitRow {
    const char* name;
    const char* text;
    std::vector<std::string> items;
};

TEST(SplitItems, Table)
{
    const SplitRow rows[] = {
        {"two items, junk around",
         "junk\r\nBEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nbetween\r\nbegin:vcard\r\nN:B\r\nend:VCARD\r\ntrailer",
         {"BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n", "begin:vcard\r\nN:B\r\nend:VCARD\r\n"}},
        {"no BEGIN: one item", "N:A\nTEL:1\n", {"N:A\nTEL:1\n"}},
        {"empty", "", {}},
        {"open item runs to the end", "BEGIN:VCARD\nN:A\n", {"BEGIN:VCARD\nN:A\n"}},
        {"missing END, next BEGIN starts a new item", "BEGIN:VCARD\nN:A\nBEGIN:VCARD\nN:B\nEND:VCARD\n",
         {"BEGIN:VCARD\nN:A\n", "BEGIN:VCARD\nN:B\nEND:VCARD\n"}},
        {"nested agent stays inside", "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nN:A\nEND:VCARD\n",
         {"BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nN:A\nEND:VCARD\n"}},
        {"no BEGIN of this frame: one item", "BEGIN:VCALENDAR\nEND:VCALENDAR\n",
         {"BEGIN:VCALENDAR\nEND:VCALENDAR\n"}},
        // The first item keeps the mark; the tokenizer skips it.
        {"byte-order mark before the first item", "\xEF\xBB\xBF" "BEGIN:VCARD\nN:A\nEND:VCARD\nBEGIN:VCARD\nN:B\nEND:VCARD\n",
         {"\xEF\xBB\xBF" "BEGIN:VCARD\nN:A\nEND:VCARD\n", "BEGIN:VCARD\nN:B\nEND:VCARD\n"}},
    };
    for (const SplitRow& row : rows) {
        const auto items = pimconv::SplitItems(row.text, "VCARD");
        std::vector<std::string> got(items.begin(), items.end());
        EXPECT_EQ(row.items, got) << row.name;
    }
}

}  // namespace

namespace {

std::vector<pimconv::ItemReader::Item> ReadAll(const std::string& text, std::uint64_t limit)
{
    std::istringstream in(text);
    pimconv::ItemReader reader(in, "VCARD", limit);
    std::vector<pimconv::ItemReader::Item> items;
    pimconv::ItemReader::Item item;
    while (reader.Next(item)) items.push_back(item);
    return items;
}

// The streaming reader splits exactly as the in-memory split does.
TEST(ItemReader, SplitsAsTheInMemorySplit)
{
    const char* texts[] = {
        "junk\r\nBEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nbetween\r\nbegin:vcard\r\nN:B\r\nend:VCARD\r\ntrailer",
        "N:A\nTEL:1\n",
        "N:A\nTEL:1",
        "",
        "\r\n\r\n",
        "BEGIN:VCARD\nN:A\n",
        "BEGIN:VCARD\nN:A\nBEGIN:VCARD\nN:B\nEND:VCARD\n",
        "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nN:A\nEND:VCARD\n",
        "x\nBEGIN:VCARD\nEND:VCARD",
    };
    for (const char* text : texts) {
        const auto expected = pimconv::SplitItems(text, "VCARD");
        const auto items = ReadAll(text, 1 << 20);
        ASSERT_EQ(expected.size(), items.size()) << text;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_FALSE(items[i].tooLarge);
            EXPECT_EQ(std::string(expected[i]), items[i].text) << text;
        }
    }
}

TEST(ItemReader, TooLargeItemsAreSkippedAndTheOthersKept)
{
    const std::string big = "BEGIN:VCARD\nNOTE:" + std::string(500, 'x') + "\nEND:VCARD\n";
    const std::string small = "BEGIN:VCARD\nN:A\nEND:VCARD\n";
    const std::string unterminated = "BEGIN:VCARD\nNOTE:" + std::string(500, 'y') + "\n";
    const auto items = ReadAll(small + big + unterminated + small + big, 100);
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(small, items[0].text);
    EXPECT_TRUE(items[1].tooLarge);
    EXPECT_EQ(big.size(), items[1].size);
    EXPECT_EQ("BEGIN:VCARD", items[1].firstLine);
    EXPECT_TRUE(items[1].text.empty());
    EXPECT_TRUE(items[2].tooLarge);  // lost its END: ends at the next BEGIN
    EXPECT_EQ(small, items[3].text);
    EXPECT_TRUE(items[4].tooLarge);

    // A long preamble before the first BEGIN is not an item.
    const auto afterJunk = ReadAll(std::string(300, 'j') + "\n" + small, 100);
    ASSERT_EQ(1u, afterJunk.size());
    EXPECT_EQ(small, afterJunk[0].text);
    // A long text without any BEGIN is one item, too large.
    const auto noBegin = ReadAll(std::string(300, 'j') + "\n", 100);
    ASSERT_EQ(1u, noBegin.size());
    EXPECT_TRUE(noBegin[0].tooLarge);
}

}  // namespace
