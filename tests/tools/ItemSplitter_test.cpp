#include "pimconv/ItemSplitter.h"

#include <gtest/gtest.h>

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
    };
    for (const SplitRow& row : rows) {
        const auto items = pimconv::SplitItems(row.text, "VCARD");
        std::vector<std::string> got(items.begin(), items.end());
        EXPECT_EQ(row.items, got) << row.name;
    }
}

}  // namespace
