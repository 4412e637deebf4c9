/*
 * Checks the conversion of contact, calendar and task records to and from JSON, mostly by running
 * two paths over the same input and comparing them. Writing goes through the tree of RecordToJson
 * or straight to text with AppendRecordJson, and the bytes must match. Reading goes through
 * json::parse and RecordFromJson or straight from the text with FillRecordFromText, which may
 * refuse a text but must otherwise give the same record. JsonRecordReader cuts a stream into
 * records: TakeRecord may fill one at once, and NextText hands out the text of one not taken. A
 * format change made in only one path fails here.
 */
#include "pimconv/RecordJson.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pimconv/RecordStream.h"

namespace {

using nlohmann::json;

// A date is a count of days from 1899-12-30 with the time of day as its fraction: 45413 is
// 2024-05-01, and 0.3958333 of a day is 9.5 hours, hence 09:30:00.
TEST(RecordJson, DatesAsLocalTextNullAndStatusWords) {
    EXPECT_EQ(json("2024-05-01T09:30:00"), json(pimconv::DateToJson(DateTimeValue(45413.3958333333333))));
    EXPECT_EQ(json(nullptr), json(pimconv::DateToJson(DateTimeValue(kNoDateValue))));
    // The number 0.0 alone is a real date, as the zero-padding check below shows, so the status
    // must decide before the number is looked at.
    EXPECT_EQ(json("invalid"), json(pimconv::DateToJson(DateTimeValue(0.0, DateTimeValue::invalid))));
    EXPECT_EQ(json("empty"), json(pimconv::DateToJson(DateTimeValue(0.0, DateTimeValue::null))));
    // Every field zero-padded to its width, at both ends of the range.
    EXPECT_EQ(json("1899-12-30T00:00:00"), json(pimconv::DateToJson(DateTimeValue(0.0))));
    // Day -657434 is the first day of year 100 and day 2958465 the last of year 9999. The fraction
    // 86399/86400 is that day's last second; rounding it up would need a five-digit year.
    EXPECT_EQ(json("0100-01-01T00:00:00"), json(pimconv::DateToJson(DateTimeValue(-657434.0))));
    EXPECT_EQ(json("9999-12-31T23:59:59"), json(pimconv::DateToJson(DateTimeValue(2958465.0 + 86399.0 / 86400.0))));
    // Each field has a different value, so two swapped fields cannot pass.
    EXPECT_EQ(json("2001-02-03T04:05:06"),
              json(pimconv::DateToJson(DateTimeValue(36925.0 + (4 * 3600 + 5 * 60 + 6) / 86400.0))));

    DateTimeValue v;
    std::string reason;
    // Before day zero the fraction still counts forward from midnight: 1899-12-29 is day -1 and
    // 06:00 a quarter of a day, giving -1.25 and not the -0.75 of plain addition.
    ASSERT_TRUE(pimconv::DateFromJson("1899-12-29T06:00:00", v, reason));
    EXPECT_DOUBLE_EQ(-1.25, v.m_dt);
    ASSERT_TRUE(pimconv::DateFromJson(nullptr, v, reason));
    EXPECT_EQ(kNoDateValue, v.m_dt);
    ASSERT_TRUE(pimconv::DateFromJson("empty", v, reason));
    EXPECT_EQ(DateTimeValue::null, v.m_status);
    // In turn: a day the month does not have, a blank for the T with no seconds, month 13, a year
    // below 100, and a zone letter after a complete time.
    for (const char* bad : {"2024-02-30T00:00:00", "2024-05-01 09:30", "2024-13-01T00:00:00", "0099-01-01T00:00:00",
                            "2024-05-01T09:30:00Z"})
        EXPECT_FALSE(pimconv::DateFromJson(bad, v, reason)) << bad;
}

TEST(RecordJson, DateThroughJsonIsTheDateReadBackFromItsJson) {
    const DateTimeValue dates[] = {
        DateTimeValue(kNoDateValue),
        DateTimeValue(kNoDateValue, DateTimeValue::invalid),
        DateTimeValue(5.5, DateTimeValue::invalid),
        DateTimeValue(7.0, DateTimeValue::null),
        DateTimeValue(45413.3958333333333 + 0.4 / 86400.0),  // a fraction of a second
        DateTimeValue(-1.25 - 0.7 / 86400.0),
        DateTimeValue(2958465.0 + 86399.9 / 86400.0),
        DateTimeValue(-675000.0),  // year 52: written, not read back
        DateTimeValue(1e12),       // no calendar date
        DateTimeValue(0.0),
    };
    for (const DateTimeValue& date : dates) {
        // Both copies start from the same date, so whatever a failed conversion leaves in its
        // argument is compared too, and not just the successful results.
        DateTimeValue direct = date, read = date;
        std::string directReason, readReason;
        const bool directOk = pimconv::DateThroughJson(direct, directReason);
        const bool readOk = pimconv::DateFromJson(json(pimconv::DateToJson(date)), read, readReason);
        const std::string shown = json(pimconv::DateToJson(date)).dump();
        EXPECT_EQ(readOk, directOk) << shown;
        EXPECT_EQ(readReason, directReason) << shown;
        EXPECT_EQ(read.m_status, direct.m_status) << shown;
        // Compared exactly, not within a tolerance: the shortcut has to drop or round the fraction
        // of a second just as writing to text and reading back does, down to the last bit of the
        // double.
        EXPECT_EQ(read.m_dt, direct.m_dt) << shown;
    }
}

TEST(RecordJson, ContactKeysInMemberOrderAndRoundTrip) {
    CContactItem item;
    item.m_strFirstName = "Anna";
    item.m_strStore3 = "kept";
    item.m_nSensitivity = 2;
    const auto j = pimconv::RecordToJson(item);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // An ASSERT, because the checks below index into keys and must not run on a shorter list. A
    // field added to the contact record changes this count.
    ASSERT_EQ(48u, keys.size());
    EXPECT_EQ("itemKey", keys[0]);
    EXPECT_EQ("itemTime", keys[1]);
    EXPECT_EQ("store1", keys[2]);
    EXPECT_EQ("firstName", keys[4]);
    EXPECT_EQ("sensitivity", keys.back());
    // A birthday that was never set is written as null rather than left out. The object is const
    // here, so operator[] cannot add the key and needs it to be present.
    EXPECT_EQ(json(nullptr), json(j["birthday"]));

    CContactItem back;
    std::string error;
    // Parsing into the plain json type sorts the keys by name, so reading a record cannot depend
    // on the member order that the writer keeps.
    ASSERT_TRUE(pimconv::RecordFromJson(json::parse(j.dump()), "", back, error)) << error;
    EXPECT_EQ(CString("Anna"), back.m_strFirstName);
    EXPECT_EQ(CString("kept"), back.m_strStore3);
    EXPECT_EQ(2, back.m_nSensitivity);
}

TEST(RecordJson, ExportAcceptsPartialRecordsAndFlagsAsBooleans) {
    CCalendarItem item;
    std::string error;
    // The value 5000000000 does not fit in 32 bits, so this passes only if the number stays 64
    // bits wide from the parser to the member.
    ASSERT_TRUE(pimconv::RecordFromJson(json::parse(R"({"subject": "S", "reminderSet": true, "store3": 5000000000})"),
                                        "", item, error))
        << error;
    EXPECT_EQ(CString("S"), item.m_strSubject);
    EXPECT_EQ(1, item.m_bReminderSet);
    EXPECT_EQ(5000000000LL, item.m_nStore3);
    EXPECT_EQ(-1, item.m_nOccurrences);  // constructor value kept
    EXPECT_EQ(kNoDateValue, item.m_dtEnd.m_dt);
}

TEST(RecordJson, RejectsUnknownKeysAndWrongTypesWithThePath) {
    struct Row {
        const char* json;
        const char* error;
    } rows[] = {
        {R"({"subjekt": "S"})", "/3/subjekt: unknown key"},
        // A key is a JSON pointer token in the path, as in every loader.
        {R"({"sub/ject~": "S"})", "/3/sub~1ject~0: unknown key"},
        {R"({"subject": 5})", "/3/subject: expected a string"},
        {R"({"priority": "high"})", "/3/priority: expected an integer in range"},
        {R"({"priority": 3000000000})", "/3/priority: expected an integer in range"},
        {R"({"due": "tomorrow"})", "/3/due: expected a date as YYYY-MM-DDTHH:MM:SS"},
        {R"([1])", "/3: expected a record object"},
    };
    // The caller's path "/3" goes in front of the key, and the key is escaped with ~1 for a slash
    // and ~0 for a tilde. An error in the record as a whole, like the array in the last row,
    // carries the caller's path alone.
    for (const Row& row : rows) {
        CTaskItem item;
        std::string error;
        EXPECT_FALSE(pimconv::RecordFromJson(json::parse(row.json), "/3", item, error)) << row.json;
        EXPECT_EQ(row.error, error) << row.json;
    }
}

// The texts a phone hands over: escapes, control bytes, UTF-8 of every
// length, and bytes that are not UTF-8 (each comes out as dump() with
// error_handler_t::replace writes it).
const std::string kHostileTexts[] = {
    "",
    "plain",
    "quote \" backslash \\ slash /",
    std::string("nul \0 inside", 12),
    "\b\f\n\r\t \x01\x1f\x7f",
    "\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80",
    "\xff",
    "a\xc3(b",
    "trail \xc3",
    "\xed\xa0\x80 surrogate",
    "\xe0\x80\x80 overlong",
    "\xf4\x90\x80\x80 past U+10FFFF",
    "cut \xf0\x9f\x98",
    "\xc0\xaf\xe0\x9f\xbf mixed \xc3\xa9\xfe",
    std::string(40, '\x01'),  // every byte at its longest escape
    std::string(40, '\xff'),
};

// dump(2) as an array element: each line indented by two more.
std::string IndentedDump(const nlohmann::ordered_json& value) {
    // The first line follows no line break, so its indent is put in here. An object that dumps as
    // "{", "  "a": 1" and "}" on three lines comes out with 2, 4 and 2 leading blanks.
    std::string out = "  ";
    // Only breaks between members can match the test below, since dump() writes a line break
    // inside a string as an escape. Without the replace handler, dump() would throw on the texts
    // that are not UTF-8.
    for (char c : value.dump(2, ' ', false, json::error_handler_t::replace)) {
        out += c;
        if (c == '\n') out += "  ";
    }
    return out;
}

TEST(RecordJson, StreamedTextIsTheBytesOfTheDump) {
    for (const std::string& text : kHostileTexts) {
        CContactItem contact;
        // The length is passed along because one text has a NUL in its middle; from the pointer
        // alone the string would end there.
        contact.m_strNote = CString(text.data(), int(text.size()));
        contact.m_strFirstName = CString(text.data(), int(text.size()));
        contact.m_dtBirthday = DateTimeValue(45413.3958333333333);
        contact.m_dtItemTime = DateTimeValue(0.0, DateTimeValue::invalid);
        contact.m_nSensitivity = -7;
        std::string element, line;
        // The flag picks the layout: true gives the indented form of an array element, false the
        // compact form on one line. Both append, so each starts from its own empty string to be
        // compared whole.
        pimconv::AppendRecordJson(contact, true, element);
        pimconv::AppendRecordJson(contact, false, line);
        const auto tree = pimconv::RecordToJson(contact);
        EXPECT_EQ(IndentedDump(tree), element) << text;
        EXPECT_EQ(tree.dump(-1, ' ', false, json::error_handler_t::replace), line) << text;
    }
    CCalendarItem event;
    event.m_nStore3 = -5000000000LL;
    event.m_dtEnd = DateTimeValue(0.0, DateTimeValue::null);
    std::string line;
    pimconv::AppendRecordJson(event, false, line);
    // Plain dump() will do here, as this event has no text that is not UTF-8. The store value lies
    // below the 32-bit range and must come out with all its digits.
    EXPECT_EQ(pimconv::RecordToJson(event).dump(), line);
}

// Each byte the text needs care for (an escape, a UTF-8 sequence, a byte
// that is no UTF-8) at every place in and after the runs of plain text
// the writer steps over eight bytes at a time.
TEST(RecordJson, StreamedTextIsTheBytesOfTheDumpAtEveryPlace) {
    const std::string pieces[] = {"\"", "\\", "\x01", "\n", "\x7f", "\xc3\xa9", "\xf0\x9f\x98\x80", "\xff", "\xc3"};
    for (const std::string& piece : pieces) {
        // Up to 17 plain bytes is two full steps of eight and one byte over. With 17 plain bytes
        // and the piece at 8, for example, it comes right after the first full step, with nine
        // bytes behind it.
        for (size_t plain = 0; plain <= 17; ++plain) {
            for (size_t at = 0; at <= plain; ++at) {
                // When at equals plain the piece ends the text, so the lone lead byte \xc3 meets
                // the end of the string as well as a following letter.
                const std::string text = std::string(at, 'a') + piece + std::string(plain - at, 'b');
                CContactItem contact;
                contact.m_strNote = CString(text.data(), int(text.size()));
                std::string line;
                pimconv::AppendRecordJson(contact, false, line);
                EXPECT_EQ(pimconv::RecordToJson(contact).dump(-1, ' ', false, json::error_handler_t::replace), line)
                    << at << " " << text;
            }
        }
    }
}

// A long text is given the room it takes rather than the most it could:
// every piece, and a text that is no UTF-8, still comes out as dump() has it.
TEST(RecordJson, LongTextIsTheBytesOfTheDump) {
    const std::string pieces[] = {"\"", "\\", "\x01", "\n", "\x7f", "\xc3\xa9", "\xf0\x9f\x98\x80", "\xff", "\xc3"};
    for (const std::string& piece : pieces) {
        std::string text;
        while (text.size() < 70000) text += "plain text " + piece;
        CContactItem contact;
        // With a one-byte piece the text is 5834 repeats of 12 bytes, 70008 in all. For \x01, each
        // written as six bytes, the output needs 99178 bytes, far less than the 420048 it would
        // take if every byte were escaped that way.
        contact.m_strNote = CString(text.data(), int(text.size()));
        std::string line;
        pimconv::AppendRecordJson(contact, false, line);
        EXPECT_EQ(pimconv::RecordToJson(contact).dump(-1, ' ', false, json::error_handler_t::replace), line) << piece;
    }
}

// The same pieces of a JSON string at every place around the runs the
// straight filling steps over eight bytes at a time: an escape or UTF-8 is
// read as the tree reads it; a raw control byte or a byte that is no UTF-8
// is refused, left to the tree.
TEST(RecordJson, FilledStraightAtEveryPlaceAsFromTheTree) {
    const struct {
        const char* piece;
        bool straight;
    } pieces[] = {{"\\\"", true},           {"\\\\", true},     {"\\n", true},   {"\\u00e9", true},
                  {"\\ud83d\\ude00", true}, {"\xc3\xa9", true}, {"\x01", false}, {"\xff", false}};
    for (const auto& p : pieces) {
        for (size_t plain = 0; plain <= 17; ++plain) {
            for (size_t at = 0; at <= plain; ++at) {
                // The second member shows that the string ended at the right quote: an escaped
                // quote taken for the closing one, or a step past the real one, would spoil the
                // body.
                const std::string text = R"({"subject": ")" + std::string(at, 'a') + p.piece +
                                         std::string(plain - at, 'b') + R"(", "body": "x"})";
                CTaskItem straight;
                ASSERT_EQ(p.straight, pimconv::FillRecordFromText(text, straight)) << text;
                // The two refused pieces make the text invalid JSON, so json::parse would throw
                // and there is no tree to compare with.
                if (!p.straight) continue;
                CTaskItem fromTree;
                std::string error;
                ASSERT_TRUE(pimconv::RecordFromJson(json::parse(text), "", fromTree, error)) << error;
                EXPECT_EQ(fromTree.m_strSubject, straight.m_strSubject) << text;
                EXPECT_EQ(CString("x"), straight.m_strBody) << text;
            }
        }
    }
}

// A text the straight filling takes gives the record the tree gives; one it
// refuses is left to the tree, which tells why (or takes it).
TEST(RecordJson, FilledStraightAsFromTheTreeOrRefused) {
    struct Row {
        const char* json;
        bool straight;  // filled without the tree
    } rows[] = {
        {R"({"subject": "S\u00e9 \ud83d\ude00 \"q\" \n", "reminderSet": true, "store3": -7,)"
         R"( "start": "2024-05-01T09:30:00", "due": null, "priority": -3, "complete": false})",
         true},
        {R"(  {}  )", true},
        {R"({"subject": "a", "subject": "b"})", true},  // the last one counts, as in the tree
        {R"({"subject": 5, "subject": "b"})", false},
        {R"({"subjekt": "S"})", false},
        {R"({"subject": 5})", false},
        {R"({"priority": 3000000000})", false},
        {R"({"priority": 1.0})", false},
        {R"({"store3": 18446744073709551615})", false},
        {R"({"due": "tomorrow"})", false},
        {R"({"due": 5})", false},
        {R"({"subject": null})", false},
        {R"({"subject": ["S"]})", false},
        {R"({"subject": {"a": 1}})", false},
        {R"([{"subject": "S"}])", false},
        {R"("S")", false},
        {R"(null)", false},
        {R"({"subject": "\udc00"})", false},
        {R"({"subject": "a)"
         "\x01"
         R"("})",
         false},
        {R"({"subject": ")"
         "\xc3("
         R"("})",
         false},
        {R"({"priority": 01})", false},
        {R"({"subject": "S",})", false},
        // The one-pass reader's own cases: escapes, surrogates, numbers, words, dates, layout.
        {R"({"subject": "\/ \b \f \r \t \\ \u0041\u00DF\u20ac"})", true},
        {R"({"subject": "a\u0000b"})", true},
        {"{\"subject\": \"\xf0\x9f\x98\x80 \xe2\x82\xac\"}", true},
        {R"({"subject": "\ud83d"})", false},
        {R"({"subject": "\ud83d\u0041"})", false},
        {R"({"subject": "\ud83d\ud83d"})", false},
        {R"({"subject": "\u00g0"})", false},
        {R"({"subject": "\u00"})", false},
        {R"({"subject": "\x"})", false},
        {"{\"subject\": \"\xed\xa0\x80\"}", false},
        {"{\"subject\": \"\xe2\x82\"}", false},
        {"{\"subject\": \"a\nb\"}", false},
        {R"({"\u0073ubject": "S"})", false},
        {R"({"Subject": "S"})", false},
        {R"({"": "S"})", false},
        {R"({"priority": -0, "store3": 0})", true},
        {R"({"priority": -2147483648, "store4": 2147483647})", true},
        {R"({"priority": 2147483648})", false},
        {R"({"priority": -2147483649})", false},
        {R"({"priority": 99999999999999999999})", false},
        {R"({"priority": true, "store3": false})", true},
        {R"({"priority": -})", false},
        {R"({"priority": 1e3})", false},
        {R"({"priority": 12 3})", false},
        {R"({"priority": +1})", false},
        {R"({"complete": tru})", false},
        {R"({"complete": truex})", false},
        {R"({"complete": null})", false},
        {R"({"due": nul})", false},
        {R"({"due": "invalid", "start": "empty", "reminder": null})", true},
        {R"({"due": "2024-05-01", "start": "2024-02-29T23:59:59"})", true},
        {R"({"due": "2024-02-30T00:00:00"})", false},
        {R"({"due": "2023-02-29T00:00:00"})", false},
        {R"({"due": "2024-05-01T24:00:00"})", false},
        {R"({"due": "2024-05-01T09:30:0x"})", false},
        {R"({"due": "2024-05-01 09:30:00"})", false},
        {R"({"due": "0099-05-01T09:30:00"})", false},
        {"\n\t{ \"subject\" :\r\n \"S\" ,\n \"body\":\"B\"}\n ", true},
        {R"({"subject" "S"})", false},
        {R"({"subject": "S" "body": "B"})", false},
        {R"({"subject": "S"} x)", false},
        {R"({"subject": "S"} {})", false},
        {R"({"subject": "S")", false},
        {R"({"subject": "S)", false},
        {R"({)", false},
        {R"()", false},
    };
    for (const Row& row : rows) {
        CTaskItem straight;
        EXPECT_EQ(row.straight, pimconv::FillRecordFromText(row.json, straight)) << row.json;
        if (!row.straight) continue;
        CTaskItem fromTree;
        std::string error;
        ASSERT_TRUE(pimconv::RecordFromJson(json::parse(row.json), "", fromTree, error)) << error;
        // Comparing the whole dump also covers the members the text does not name, which must keep
        // their constructor values on both paths.
        EXPECT_EQ(pimconv::RecordToJson(fromTree).dump(), pimconv::RecordToJson(straight).dump()) << row.json;
    }
}

// Elements taken straight in the pass that finds their end, and those left
// to the long way, give the records, paths and errors (at their line and
// column) of the long way alone.
TEST(RecordJson, RecordsTakenStraightAsReadTheLongWay) {
    const std::string big = "{\"subject\": \"" + std::string(100000, 'x') + "\"}";
    struct Row {
        std::string input;
        size_t straight;  // elements taken straight
        std::string error;
    } rows[] = {
        {"[\n  {\"subject\": \"a\"},\n  {\"subject\": \"b\",\n   \"body\": \"\\n\"} ,\n {} ]\n", 2, ""},
        {"[{\"subject\": \"a\"},\n {\"subject\": 1},\n {\"body\": \"b\"}]", 1, ""},
        {"[{\"subject\": \"a\"},\n {\"subject\": \"b\"},\n  {\"body\": \"b\"} x]", 2,
         "line 3, column 17: not valid JSON"},
        {"[{\"subject\": \"a\"},\n\n  {\"body\": \"b\" ]", 0, "line 3, column 17: not valid JSON"},
        {"[{\"subject\": \"a\"}, " + big + ",\n" + big + ", {\"body\": \"b\"}]", 1, ""},
        {"[{\"subject\": \"a\"},\n " + big + "x, {}]", 0, "line 2, column 100017: not valid JSON"},
    };
    for (const Row& row : rows) {
        // Each reader consumes its stream, so the two need separate streams over the same input to
        // move in step.
        std::istringstream straightIn(row.input), longIn(row.input);
        pimconv::JsonRecordReader straightReader(straightIn, false, 1 << 20), longReader(longIn, false, 1 << 20);
        size_t taken = 0;
        for (;;) {
            CTaskItem straight, longWay;
            std::string straightPath, longPath;
            std::string_view text;
            // A false result does not tell a refused element from the end of the input or an
            // error. NextText settles that, and after a refusal it must return the very element
            // that was refused, or the two readers would drift apart.
            const bool took = straightReader.TakeRecord(straight, straightPath);
            taken += took;
            // NextText is not called after a successful take, since it would move on and skip an
            // element.
            const bool more = took || straightReader.NextText(text, straightPath);
            // This has to come before the call on longReader below, which overwrites text. The
            // record has already been through TakeRecord, so anything a refused take leaves behind
            // shows in the comparison.
            if (more && !took) pimconv::FillRecordFromText(text, straight);
            ASSERT_EQ(longReader.NextText(text, longPath), more) << row.input.substr(0, 80);
            if (!more) break;
            pimconv::FillRecordFromText(text, longWay);
            EXPECT_EQ(longPath, straightPath);
            EXPECT_EQ(pimconv::RecordToJson(longWay).dump(), pimconv::RecordToJson(straight).dump());
        }
        // The count guards the shortcut itself: a reader that took nothing straight would still
        // give equal records, paths and errors.
        EXPECT_EQ(row.straight, taken) << row.input.substr(0, 80);
        // NextText returns false both at the end and on bad input, so only Error() tells them
        // apart; it is empty after a proper end.
        EXPECT_EQ(row.error, straightReader.Error());
        EXPECT_EQ(row.error, longReader.Error());
    }
}

// Records of more than a read block, and a lone record followed by blanks
// that need another block: each text whole, and errors at their place.
TEST(RecordJson, ReaderKeepsRecordsAcrossBlocks) {
    // The record built from this is 10 + 200000 + 2 = 200012 bytes. In the fourth row it follows
    // one blank, so the x stands at column 200015; in the last row the missing bracket is reported
    // one past the record, at 200013.
    const std::string big(200000, 'x');
    const std::string record = "{\"text\": \"" + big + "\"}";
    struct Row {
        std::string input;
        bool lines;
        std::vector<std::string> texts;
        std::string error;
    } rows[] = {
        {record + std::string(100000, ' ') + "\n", false, {record}, ""},
        {"[" + record + ",\n" + record + "]", false, {record, record}, ""},
        {record + "\n\n" + record, true, {record, record}, ""},
        {"[" + record + ",\n " + record + " x]", false, {record, record}, "line 2, column 200015: not valid JSON"},
        {"[" + record + ",\n" + record, false, {record, record}, "line 2, column 200013: not valid JSON"},
    };
    // The errors come after the last good record, so both texts are expected even in the rows that
    // fail. In the row read by lines, the empty line between the records yields nothing and the
    // last line needs no line break.
    for (const Row& row : rows) {
        std::istringstream in(row.input);
        pimconv::JsonRecordReader reader(in, row.lines, 1 << 20);
        // Each view is copied into a string of its own before the next call, so the comparison
        // does not rely on how long the reader keeps its buffer.
        std::vector<std::string> texts;
        std::string_view text;
        std::string path;
        while (reader.NextText(text, path)) texts.emplace_back(text);
        // EXPECT_TRUE keeps texts of 200000 bytes out of a failure message, which gives the number
        // of records instead.
        EXPECT_TRUE(row.texts == texts) << texts.size() << " records";
        EXPECT_EQ(row.error, reader.Error());
    }
}

}  // namespace
