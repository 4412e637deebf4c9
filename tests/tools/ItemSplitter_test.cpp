#include "pimconv/ItemSplitter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct SplitRow {
    const char* name;
    const char* text;
    std::vector<std::string> items;
};

TEST(SplitItems, Table) {
    const SplitRow rows[] = {
        {"two items, junk around",
         "junk\r\nBEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nbetween\r\nbegin:vcard\r\nN:B\r\nend:VCARD\r\ntrailer",
         {"BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n", "begin:vcard\r\nN:B\r\nend:VCARD\r\n"}},
        {"no BEGIN: one item", "N:A\nTEL:1\n", {"N:A\nTEL:1\n"}},
        {"empty", "", {}},
        {"open item runs to the end", "BEGIN:VCARD\nN:A\n", {"BEGIN:VCARD\nN:A\n"}},
        {"missing END, next BEGIN starts a new item",
         "BEGIN:VCARD\nN:A\nBEGIN:VCARD\nN:B\nEND:VCARD\n",
         {"BEGIN:VCARD\nN:A\n", "BEGIN:VCARD\nN:B\nEND:VCARD\n"}},
        {"nested agent stays inside",
         "BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nN:A\nEND:VCARD\n",
         {"BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nN:A\nEND:VCARD\n"}},
        {"no BEGIN of this frame: one item", "BEGIN:VCALENDAR\nEND:VCALENDAR\n", {"BEGIN:VCALENDAR\nEND:VCALENDAR\n"}},
        // Some tools leave a ':' or blanks after the frame word: the line
        // still frames its item, and its ':' opens no nested value.
        {"frame lines with trailing noise",
         "BEGIN:VCARD:\nN:A\nEND:VCARD \t\nBEGIN:VCARD : \nN:B\nBEGIN:VCARD\nN:C\nend:vcard:\n",
         {"BEGIN:VCARD:\nN:A\nEND:VCARD \t\n", "BEGIN:VCARD : \nN:B\n", "BEGIN:VCARD\nN:C\nend:vcard:\n"}},
        {"another word after the frame is no frame",
         "BEGIN:VCARDS\nN:A\nBEGIN:VCARD;X\n",
         {"BEGIN:VCARDS\nN:A\nBEGIN:VCARD;X\n"}},
        // The first item keeps the mark; the tokenizer skips it.
        {"byte-order mark before the first item",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\nN:A\nEND:VCARD\nBEGIN:VCARD\nN:B\nEND:VCARD\n",
         {"\xEF\xBB\xBF"
          "BEGIN:VCARD\nN:A\nEND:VCARD\n",
          "BEGIN:VCARD\nN:B\nEND:VCARD\n"}},
    };
    for (const SplitRow& row : rows) {
        const auto items = pimconv::SplitItems(row.text, "VCARD");
        std::vector<std::string> got(items.begin(), items.end());
        EXPECT_EQ(row.items, got) << row.name;
    }
}

}  // namespace

namespace {

std::vector<pimconv::ItemReader::Item> ReadAll(const std::string& text, std::uint64_t limit) {
    std::istringstream in(text);
    pimconv::ItemReader reader(in, "VCARD", limit);
    std::vector<pimconv::ItemReader::Item> items;
    pimconv::ItemReader::Item item;
    while (reader.Next(item)) items.push_back(item);
    return items;
}

// The streaming reader splits exactly as the in-memory split does.
TEST(ItemReader, SplitsAsTheInMemorySplit) {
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

// Lines that run over the reader's read blocks (64 KB), a line of more
// than a block, a last line without its end, items from a few kilobytes to
// past the size that is handed over whole: split as in memory too.
TEST(ItemReader, SplitsAsTheInMemorySplitOverReadBlocks) {
    std::string text = "preamble\n";
    for (int i = 0; i < 60; ++i)
        text += "BEGIN:VCARD\r\nN:" + std::to_string(i) +
                "\r\nNOTE:" + std::string(3000 + size_t(i) * 1977, 'a' + i % 26) + "\r\nEND:VCARD\r\n";
    text += "BEGIN:VCARD\nNOTE:" + std::string(150000, 'z') + "\nEND:VCARD\nBEGIN:VCARD\nN:last\nEND:VCARD";
    const auto expected = pimconv::SplitItems(text, "VCARD");
    const auto items = ReadAll(text, 1 << 20);
    ASSERT_EQ(62u, expected.size());
    ASSERT_EQ(expected.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_FALSE(items[i].tooLarge);
        EXPECT_EQ(std::string(expected[i]), items[i].text) << i;
    }
}

TEST(ItemReader, TooLargeItemsAreSkippedAndTheOthersKept) {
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

namespace {

// Items start at the line of their BEGIN, counted from 1; a line past the
// limit makes its item too large without being held, and the items around
// it keep their texts.
TEST(ItemReader, LineNumbersAndLinesPastTheLimit) {
    const std::string small = "BEGIN:VCARD\nN:A\nEND:VCARD\n";
    const std::string longLine = "BEGIN:VCARD\nNOTE:" + std::string(5000, 'x') + "\nEND:VCARD\n";
    const auto items = ReadAll("junk\n" + small + longLine + small, 1000);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(2u, items[0].line);
    EXPECT_EQ(small, items[0].text);
    EXPECT_EQ(5u, items[1].line);
    EXPECT_TRUE(items[1].tooLarge);
    EXPECT_EQ(longLine.size(), items[1].size);
    EXPECT_EQ("BEGIN:VCARD", items[1].firstLine);
    EXPECT_EQ(8u, items[2].line);
    EXPECT_EQ(small, items[2].text);
}

// The lines between an item's frame lines are taken many at a time: at
// every limit, from the first line to past the largest item, each item is
// kept or too large by its size alone, with its text and its first line's
// number; frame lines in any case and with blanks, a nested BEGIN and a lost
// END still end the runs of plain lines.
TEST(ItemReader, ItemsAtEveryLimitKeptOrTooLargeBySize) {
    struct Expected {
        std::string text;
        std::uint64_t line;
    } expected[] = {
        {"BEGIN:VCARD\nN:A\nNOTE:0123456789\n  end:vcard  \r\n", 2},
        {"Begin:VCard\nAGENT:\nBEGIN:VCARD\nN:B\nEND:VCARD\nTEL:2\nEND:VCARD\n", 7},
        {"BEGIN:VCARD\nN:C\nX-LONG:" + std::string(40, 'c') + "\n", 14},
        {"\tBEGIN:VCARD\nN:D\nEND:VCARD\n", 17},
    };
    std::string text = "junk\n";
    text += expected[0].text;
    text += "TEL:1\n";
    for (size_t i = 1; i < 4; ++i) text += expected[i].text;
    for (std::uint64_t limit = 1; limit <= 80; ++limit) {
        const auto items = ReadAll(text, limit);
        ASSERT_EQ(4u, items.size()) << limit;
        for (size_t i = 0; i < 4; ++i) {
            const std::string& want = expected[i].text;
            EXPECT_EQ(want.size() > limit, items[i].tooLarge) << limit << " " << i;
            EXPECT_EQ(want.size(), items[i].size) << limit << " " << i;
            EXPECT_EQ(items[i].tooLarge ? std::string() : want, items[i].text) << limit << " " << i;
            EXPECT_EQ(expected[i].line, items[i].line) << limit << " " << i;
        }
    }
}

// A stream that need not end: the reading stops at a line past the limit.
TEST(ItemReader, StopsAtAnEndlessLine) {
    std::istringstream in("BEGIN:VCARD\nN:A\nEND:VCARD\nBEGIN:VCARD\nNOTE:" + std::string(5000, 'z'));
    pimconv::ItemReader reader(in, "VCARD", 1000);
    reader.StopAtLongLine(true);
    pimconv::ItemReader::Item item;
    ASSERT_TRUE(reader.Next(item));
    EXPECT_EQ("BEGIN:VCARD\nN:A\nEND:VCARD\n", item.text);
    ASSERT_TRUE(reader.Next(item));
    EXPECT_TRUE(item.tooLarge);
    EXPECT_EQ(4u, item.line);
    EXPECT_FALSE(reader.Next(item));
    EXPECT_TRUE(reader.Stopped());
    // Less than the limit and some more was read, not the whole line.
    EXPECT_LT(in.tellg(), std::streampos(1100));
}

struct CalendarRow {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> parts;  // component, text
};

// A calendar gives one item per component, each with the calendar's own
// lines before its first component; one component stands as it is.
TEST(SplitCalendar, Table) {
    const char* head =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nTZ:+01\r\nDAYLIGHT:TRUE;+02;20240331T020000;20241027T030000;;\r\n";
    const std::string h(head);
    const CalendarRow rows[] = {
        {"one event, as it stands, even its odd lines",
         "BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nX-AFTER:1\nEND:VCALENDAR\n",
         {{"VEVENT", "BEGIN:VCALENDAR\nVERSION:1.0\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nX-AFTER:1\nEND:VCALENDAR\n"}}},
        {"no component",
         "BEGIN:VCALENDAR\nVERSION:1.0\nEND:VCALENDAR\n",
         {{"", "BEGIN:VCALENDAR\nVERSION:1.0\nEND:VCALENDAR\n"}}},
        {"events and a task between them, each with TZ and DAYLIGHT",
         nullptr,
         {{"VEVENT", h + "BEGIN:VEVENT\r\nSUMMARY:A\r\nBEGIN:VALARM\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
          {"VTODO", h + "begin:vtodo\r\nSUMMARY:T\r\nend:vtodo\r\nEND:VCALENDAR\r\n"},
          {"VEVENT", h + "BEGIN:VEVENT\r\nSUMMARY:B\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"}}},
        // A component is named by its kind alone, whatever stands after it.
        {"frame lines with trailing noise",
         "BEGIN:VCALENDAR:\nBEGIN:VEVENT:\nSUMMARY:A\nEND:VEVENT:\nBEGIN:vtodo ;X=1\nEND:VTODO \nEND:VCALENDAR:\n",
         {{"VEVENT", "BEGIN:VCALENDAR:\nBEGIN:VEVENT:\nSUMMARY:A\nEND:VEVENT:\nEND:VCALENDAR:\n"},
          {"VTODO", "BEGIN:VCALENDAR:\nBEGIN:vtodo ;X=1\nEND:VTODO \nEND:VCALENDAR:\n"}}},
        {"lost END lines",
         "BEGIN:VCALENDAR\nPRODID:x\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nBEGIN:VTODO\nSUMMARY:T",
         {{"VEVENT", "BEGIN:VCALENDAR\nPRODID:x\nBEGIN:VEVENT\nSUMMARY:A\nEND:VEVENT\nEND:VCALENDAR\n"},
          {"VTODO", "BEGIN:VCALENDAR\nPRODID:x\nBEGIN:VTODO\nSUMMARY:T\nEND:VCALENDAR\n"}}},
    };
    const std::string several = h +
                                "BEGIN:VEVENT\r\nSUMMARY:A\r\nBEGIN:VALARM\r\nEND:VALARM\r\nEND:VEVENT\r\n"
                                "begin:vtodo\r\nSUMMARY:T\r\nend:vtodo\r\nX-BETWEEN:dropped\r\n"
                                "BEGIN:VEVENT\r\nSUMMARY:B\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    for (const CalendarRow& row : rows) {
        const std::string text = row.text ? row.text : several;
        std::vector<std::pair<std::string, std::string>> got;
        for (const pimconv::CalendarPart& part : pimconv::SplitCalendar(text, 1))
            got.emplace_back(part.component, part.text);
        EXPECT_EQ(row.parts, got) << row.name;
    }
    // Each part is numbered by its component's line in the input.
    std::vector<std::uint64_t> lines;
    for (const pimconv::CalendarPart& part : pimconv::SplitCalendar(several, 10)) lines.push_back(part.line);
    EXPECT_EQ((std::vector<std::uint64_t>{14, 19, 23}), lines);
}

}  // namespace
