/*
 * Runs whole conversions through a converter: texts into records, records into texts, and several
 * converters with different zones side by side. A converter is set up once from its options, and a
 * scope object then puts its zone, clock and model state in force on the current thread for as
 * long as the scope lives. Reading goes from an input file through a reader that hands out one
 * item at a time, and Finish ends it with notes about the input as a whole. Writing takes a record
 * either as JSON text or as a parsed tree, and both must give the same result.
 */
#include "pimconv/Converter.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace {

using nlohmann::json;
using pimconv::ItemKind;

class ConverterTest : public tooltest::PhoneTest {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. An empty tz or now
    // leaves that setting to the process, and the default limit of 1 << 20 bytes is far above the
    // texts used here.
    static void SetUpConverter(pimconv::Converter& c, const pimconv::PhoneOptions& phone, const std::string& tz = "",
                               const std::string& now = "", std::uint64_t limit = 1 << 20) {
        pimconv::ConverterOptions o;
        o.phone = phone;
        o.tz = tz;
        o.now = now;
        o.maxItemBytes = limit;
        std::vector<std::string> warnings;
        pimconv::PhoneSetupError error;
        ASSERT_TRUE(c.Setup(o, warnings, error)) << error.option << ": " << error.message;
    }

    // A text in memory, read through the input's function.
    static void OpenText(pimconv::InputFile& file, const std::string& text) {
        // The lambda holds the text by reference and its own read position by value, so the text
        // must outlive all reading from the file.
        file.Open(
            "<text>",
            [&text, pos = size_t(0)](char* buffer, size_t size) mutable {
                // Hands out at most what is left: ten bytes read through a buffer of four come as
                // 4, 4 and 2, and after that each call returns 0.
                const size_t n = std::min(size, text.size() - pos);
                std::memcpy(buffer, text.data() + pos, n);
                pos += n;
                return long(n);
            },
            true);
    }

    static std::vector<pimconv::ConverterReader::Item> ReadAll(pimconv::Converter& c, ItemKind kind,
                                                               const std::string& text, std::vector<std::string>& notes,
                                                               bool report = true) {
        pimconv::InputFile file;
        OpenText(file, text);
        pimconv::ConverterReader reader(c, kind, file, report);
        std::vector<pimconv::ConverterReader::Item> items;
        {
            // The scope covers only the reading and closes with the inner block, so Finish runs
            // after the thread has its former state back.
            pimconv::ConverterScope scope(c);
            // One item object serves every round. Its contents are moved out after each read, so
            // Next has to fill it anew and may not count on what it held.
            pimconv::ConverterReader::Item item;
            while (reader.Next(item)) items.push_back(std::move(item));
        }
        std::string error;
        EXPECT_TRUE(reader.Finish(notes, error)) << error;
        return items;
    }
};

const char kCards[] =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna;;;\r\nX-UNKNOWN:kept nowhere\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Long;Note;;;\r\nNOTE:0123456789012345678901234567890123456789\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Svensson;Lars;;;\r\nEND:VCARD\r\n";

// Items as import reads them: records, losses at their input lines, and a
// failed item with its place and reason, the others still read.
TEST_F(ConverterTest, ReaderGivesRecordsLossesAndFailedItems) {
    pimconv::Converter c;
    // The limit of 90 bytes lies between the cards: with their line ends they take 77, 100 and 57
    // bytes, so only the second is too large.
    SetUpConverter(c, tooltest::ExamplePhone("", "Demo-F4"), "", "", 90);
    std::vector<std::string> notes;
    const auto items = ReadAll(c, ItemKind::Contact, kCards, notes);
    ASSERT_EQ(3u, items.size());
    EXPECT_TRUE(items[0].converted);
    EXPECT_EQ("Berg", pimconv::RecordJsonOf(items[0].record)["lastName"]);
    ASSERT_EQ(1u, items[0].losses.size());
    EXPECT_EQ(4u, items[0].losses[0].line);
    EXPECT_EQ("X-UNKNOWN", items[0].losses[0].property);
    EXPECT_FALSE(items[1].converted);
    // Items count from 0, so the second card is item 1. The error names input, item and line
    // before the reason, while the reason field holds the last part alone.
    EXPECT_EQ(0u, items[1].error.find("<text>: item 1 (line 6, BEGIN:VCARD): too large ("));
    EXPECT_EQ(0u, items[1].reason.find("too large ("));
    EXPECT_EQ(6u, items[1].line);
    EXPECT_TRUE(items[2].converted);
    EXPECT_EQ("Svensson", pimconv::RecordJsonOf(items[2].record)["lastName"]);
    // A failed item is told in the item itself and leaves no note about the input.
    EXPECT_TRUE(notes.empty());

    // The end of a text as the tool words it.
    ReadAll(c, ItemKind::Contact, "no card here\n", notes);
    EXPECT_EQ(std::vector<std::string>{"<text>: no vCard in the input (no BEGIN:VCARD line)"}, notes);
    notes.clear();
    pimconv::Converter calendar;
    SetUpConverter(calendar, tooltest::ExamplePhone("", "Demo-F4"));
    // The calendar holds one VEVENT and one VTODO. Reading for events returns the first and only
    // counts the second, which shows up in the notes.
    const auto events = ReadAll(calendar, ItemKind::Event,
                                "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:a\r\nEND:VEVENT\r\n"
                                "BEGIN:VTODO\r\nSUMMARY:b\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
                                notes, false);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("a", pimconv::RecordJsonOf(events[0].record)["subject"]);
    EXPECT_EQ(std::vector<std::string>{"<text>: skipped 1 VTODO (not of --type event)"}, notes);
}

// A record's JSON text is read as export reads it: the same text as from
// its tree, and the same reasons for a record that is not valid.
TEST_F(ConverterTest, JsonTextAndTreeWriteAlike) {
    pimconv::Converter c;
    SetUpConverter(c, tooltest::ExamplePhone("", "Generic"));
    pimconv::ConverterScope scope(c);
    for (const char* record : {R"({"lastName": "Berg", "birthday": "1979-09-21T00:00:00", "sensitivity": 1})",
                               R"({"last\u004eame": "Escaped key"})", R"({"birthday": "soon"})", R"({"nickName": "x"})",
                               R"({"sensitivity": 1e3})", R"([1])"}) {
        std::string fromText, fromTree, textError, treeError;
        bool textInvalid = false, treeInvalid = false;
        const bool a = c.WriteJsonText(ItemKind::Contact, record, "/0", fromText, textError, textInvalid);
        const bool b = c.Write(ItemKind::Contact, json::parse(record), "/0", fromTree, treeError, treeInvalid);
        // These four checks ask only that both ways agree, not which result is right; the fixed
        // expectations follow after the loop.
        EXPECT_EQ(a, b) << record;
        EXPECT_EQ(fromTree, fromText) << record;
        EXPECT_EQ(treeError, textError) << record;
        EXPECT_EQ(treeInvalid, textInvalid) << record;
    }
    std::string text, error;
    bool invalid = false;
    EXPECT_FALSE(c.WriteJsonText(ItemKind::Contact, R"({"birthday": "soon"})", "/3", text, error, invalid));
    EXPECT_TRUE(invalid);
    EXPECT_EQ("/3/birthday: expected a date as YYYY-MM-DDTHH:MM:SS", error);
    EXPECT_TRUE(c.WriteJsonText(ItemKind::Memo, R"({"text": "a memo"})", "", text, error, invalid));
    EXPECT_EQ("a memo\n", text);
}

// Each scope sets its converter's zone and clock, and a converter without
// them gets the process's own back.
TEST_F(ConverterTest, ScopesSetEachConvertersZoneAndClock) {
    // Copied into a string because the pointer from getenv may not outlast a change of the
    // environment. An unset TZ and an empty one both become "", here and in the comparison below.
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    const json event = json::parse(R"({"subject": "Meeting", "start": "2024-06-01T09:00:00",
                                        "end": "2024-06-01T10:00:00"})");
    pimconv::Converter berlin, tokyo, plain;
    // This clock stands in winter time, a day before Berlin changes to summer time, while the
    // event is in June. The offset must therefore follow the event's date and not the clock.
    SetUpConverter(berlin, tooltest::ExamplePhone("", "Sample-IsUseUTCA"), "Europe/Berlin", "2024-03-30T12:00:00");
    SetUpConverter(tokyo, tooltest::ExamplePhone("", "Sample-IsUseUTCA"), "Asia/Tokyo");
    SetUpConverter(plain, tooltest::ExamplePhone("", "Sample-IsUseUTCA"));
    // Each call opens a scope and closes it on return, so no two converters are in force on one
    // thread at the same time.
    auto write = [&](pimconv::Converter& c) {
        pimconv::ConverterScope scope(c);
        std::string text, error;
        bool invalid = false;
        EXPECT_TRUE(c.Write(ItemKind::Event, event, "", text, error, invalid)) << error;
        return text;
    };
    const std::string b = write(berlin), t = write(tokyo);
    // 09:00 in Berlin is two hours ahead of UTC in June and becomes 07:00Z; in Tokyo, nine hours
    // ahead, it becomes 00:00Z.
    EXPECT_NE(std::string::npos, b.find("DTSTART:20240601T070000Z")) << b;
    EXPECT_NE(std::string::npos, t.find("DTSTART:20240601T000000Z")) << t;
    // Berlin is written again after Tokyo, so anything Tokyo's scope left behind would show as a
    // different text.
    EXPECT_EQ(b, write(berlin));
    EXPECT_EQ(t, write(tokyo));
    write(plain);
    EXPECT_EQ(saved, std::getenv("TZ") ? std::getenv("TZ") : "");
    // The scopes set the thread's state only, and put back what it had.
    EXPECT_EQ(nullptr, platform::GetThreadClock());
    EXPECT_EQ(nullptr, GetThreadModelState());

    // On two threads at once, each converter in its own zone and clock.
    std::string onThread[2];
    // Each thread has its own converter and its own string to append to; the event they share is
    // only read.
    std::thread a([&] {
        for (int i = 0; i < 50; ++i) onThread[0] += write(berlin);
    });
    std::thread c([&] {
        for (int i = 0; i < 50; ++i) onThread[1] += write(tokyo);
    });
    // Both threads must end before their strings are read, and a std::thread destroyed without a
    // join would end the program.
    a.join();
    c.join();
    std::string b50, t50;
    for (int i = 0; i < 50; ++i) b50 += b, t50 += t;
    EXPECT_EQ(b50, onThread[0]);
    EXPECT_EQ(t50, onThread[1]);

    pimconv::Converter bad;
    pimconv::ConverterOptions o;
    o.phone = tooltest::ExamplePhone("", "Demo-F4");
    std::vector<std::string> warnings;
    pimconv::PhoneSetupError error;
    o.tz = "Mars/Olympus_Mons";
    EXPECT_FALSE(bad.Setup(o, warnings, error));
    EXPECT_EQ("tz", error.option);
    // The zone is cleared first, so that the clock is the only wrong option left and the error
    // must name it.
    o.tz.clear();
    o.now = "yesterday";
    EXPECT_FALSE(bad.Setup(o, warnings, error));
    EXPECT_EQ("now", error.option);
    EXPECT_EQ("expected a local time as YYYY-MM-DDTHH:MM:SS", error.message);
}

}  // namespace
