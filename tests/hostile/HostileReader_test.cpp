// Hostile phone texts through ParseDataToOutlook: each row names the text
// and the whole record it must give (the members that differ from a new
// record), or that the entry refuses it. None may crash, hang, leak or
// trip a sanitizer, and what could be read before and after the damage is
// kept. The largest texts are in the rows instantiated as "Slow", which
// ./run test runs once, in the normal build.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "hostile/HostileHarness.h"
#include "pimconv/ItemSplitter.h"

using namespace hostile;

namespace {

// One case of the read test. The text and the expected record are functions, so a row with a huge
// text can build it when the row runs; the tables themselves are filled before main starts.
struct ReadRow {
    // Becomes the last part of the GoogleTest name through RowName, so it may hold only letters,
    // digits and underscores and must be unique within its table.
    const char* name;
    ItemKind kind;
    PHONE_MODEL_ family;
    // Called once per run of the row. The string may hold zero bytes, since its length travels
    // with it.
    std::function<std::string()> text;
    // The changed members; null when the entry must not convert the text.
    std::function<ordered_json()> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of ReadRow.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ReadRow& row, std::ostream* os) { *os << row.name; }

// Record JSON with any byte shown, for failure messages.
std::string Show(const std::optional<ordered_json>& value) {
    if (!value) return "(not converted)";
    return value->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// A record as the C++ initializer of a row, for writing new rows.
std::string AsCode(const std::optional<ordered_json>& value) {
    // The name of the constant below, so that the printed text can stand in a row as its expected
    // member.
    if (!value) return "kRefused";
    std::string out = "Members(J{";
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (it != value->begin()) out += ", ";
        out += "{\"" + it.key() + "\", ";
        // Strings are escaped by hand here because a JSON dump writes JSON escapes and not C++
        // ones, and by default throws on bytes that are not UTF-8.
        if (it->is_string()) {
            const std::string& text = it->get_ref<const std::string&>();
            // A long string is shown by its size alone, so such a row cannot be pasted as printed:
            // the note of soft_breaks_100000 comes out as "(100001 bytes)" and has to be written
            // with Repeat.
            if (text.size() > 200) {
                out += "\"(" + std::to_string(text.size()) + " bytes)\"";
            } else {
                out += '"';
                bool hex = false;
                // The byte must be unsigned. As a signed char, 0xC3 would be negative: it would
                // pass as below 0x20, print as FFFFFFC3, and be no valid argument for isxdigit.
                for (unsigned char c : text) {
                    // The quote and the backslash go out as hexadecimal too, so the literal needs
                    // no second kind of escape.
                    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
                        // Room enough: an escape such as \xC3 takes four characters and the
                        // closing zero.
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\x%02X", c);
                        out += buf;
                        hex = true;
                    } else {
                        // A hexadecimal escape in C++ takes in all the hexadecimal digits that
                        // follow it. The bytes C3 A9 61 are therefore written as "\xC3\xA9" "a",
                        // closing and reopening the literal, since \xA9a would be read as one
                        // escape. The flag is cleared after that, so a further digit needs no new
                        // split.
                        if (hex && std::isxdigit(c)) out += "\" \"";
                        out += char(c);
                        hex = false;
                    }
                }
                out += '"';
            }
        } else {
            // What is not a string is a number in these records, and an integer reads the same in
            // JSON and in C++.
            out += it->dump();
        }
        out += "}";
    }
    // A record with two members comes out as Members(J{{"lastName", "Doe"}, {"mobilePhone",
    // "1"}}), the form used in the tables.
    return out + "})";
}

// Holds no state of its own. Each table below is attached to it under a prefix, which gives test
// names such as QuotedPrintable/HostileRead.GivesTheRecord/bad_hex.
class HostileRead : public ::testing::TestWithParam<ReadRow> {};

TEST_P(HostileRead, GivesTheRecord) {
    const ReadRow& row = GetParam();
    // Declared before the read and alive until the end of the test, because the manager used by
    // Read belongs to it.
    HostilePhone phone(row.family);
    const std::optional<ordered_json> actual = Read(phone.Manager(), row.kind, row.text());
    // The variable counts as set whatever its value, even an empty one. The row is printed before
    // the comparison, so passing rows are printed as well.
    if (std::getenv("HOSTILE_PRINT")) std::cout << "ROW " << row.name << " " << AsCode(actual) << "\n";
    // A null function turns into an empty optional, so a refusal is checked by the same comparison
    // as a record. That differs from J::object(), which means that the text was converted and left
    // the record as new.
    const std::optional<ordered_json> expected =
        row.expected ? std::optional<ordered_json>(row.expected()) : std::nullopt;
    // Compared inside EXPECT_TRUE so that the message comes from Show, which copes with bad UTF-8.
    // ordered_json keeps its members in a sequence and compares them in that order, so a row must
    // list them in the order in which Read gives them.
    EXPECT_TRUE(actual == expected) << "actual:   " << Show(actual) << "\nexpected: " << Show(expected);
}

std::string RowName(const ::testing::TestParamInfo<ReadRow>& info) { return info.param.name; }

using J = ordered_json;
constexpr ItemKind kContact = ItemKind::Contact;
constexpr ItemKind kEvent = ItemKind::Event;
constexpr ItemKind kTask = ItemKind::Task;
constexpr PHONE_MODEL_ F0 = PHONE_FAMILY_0;
constexpr PHONE_MODEL_ F2 = PHONE_FAMILY_2;
constexpr PHONE_MODEL_ F4 = PHONE_FAMILY_4;
constexpr PHONE_MODEL_ HSP = PHONE_MODEL_HSP;

// A literal with its zero bytes.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the closing zero of the literal, hence N - 1. "TE\0L" has N = 5 and gives 4 bytes,
    // whereas a string made from the plain pointer would end after "TE".
    return std::string(text, N - 1);
}

// The lambda keeps its own copy, so the row does not depend on the argument. The text is built
// while the table is filled; a row with a very large text uses a lambda that builds it on call
// instead.
auto Text(std::string text) {
    return [text] { return text; };
}
// The same for a record: built once with the table and copied out on each call.
auto Members(J members) {
    return [members] { return members; };
}
// An empty function: GivesTheRecord tests it before calling, as a call would throw
// std::bad_function_call. It stands above the tables because objects in one source file are
// initialized in the order of their definitions.
const std::function<ordered_json()> kRefused;

// A "=" is resolved by what follows it. At the end of the text it stays ("Doe="); in "=4x" and
// "=ZZ" it stays with its characters. A lone CR is dropped and does not make a soft break, so
// "a=", CR, "b" gives "a=b". Lines are joined before the charset is applied: in
// multibyte_split_over_soft_break the bytes C3 and A9 come from two lines and still form one
// character. In soft_break_on_last_line the card loses its END line to the note and is read all
// the same.
const ReadRow kQuotedPrintable[] = {
    {"equals_at_end_of_text", kContact, F2, Text("BEGIN:VCARD\r\nTEL;CELL:1\r\nN;ENCODING=QUOTED-PRINTABLE:Doe="),
     Members(J{{"lastName", "Doe="}, {"mobilePhone", "1"}})},
    // "=" CR LF joins the next line whatever it is, END:VCARD too.
    {"soft_break_on_last_line", kContact, F2, Text(Card("TEL;CELL:1\nNOTE;ENCODING=QUOTED-PRINTABLE:abc=\n")),
     Members(J{{"mobilePhone", "1"}, {"note", "abcEND:VCARD"}})},
    // An escape without two hexadecimal digits stays as it stands.
    {"bad_hex", kContact, F2, Text(Card("N;ENCODING=QUOTED-PRINTABLE:D=4xe;J=ZZohn\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J=ZZohn"}, {"lastName", "D=4xe"}, {"mobilePhone", "1"}})},
    {"lower_case_hex", kContact, F2, Text(Card("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=c3=a9\n")),
     Members(J{{"lastName", "Caf\xC3\xA9"}})},
    {"multibyte_split_over_soft_break", kContact, F2,
     Text(Card("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=\n=A9;Jo=\nhn\nTEL;CELL:1\n")),
     Members(J{{"firstName", "John"}, {"lastName", "Caf\xC3\xA9"}, {"mobilePhone", "1"}})},
    {"equals_then_cr_alone", kContact, F2, Text(Card("NOTE;ENCODING=QUOTED-PRINTABLE:a=\rb\nTEL;CELL:1\n")),
     Members(J{{"mobilePhone", "1"}, {"note", "a=b"}})},
    {"soft_breaks_100000", kContact, F2,
     [] { return Card("NOTE;ENCODING=QUOTED-PRINTABLE:" + Repeat("a=\n", 100000) + "b\nTEL;CELL:1\n"); },
     [] {
         // Each "a=" plus line end leaves one "a", so the note is 100,000 of them and the final
         // "b", all from one logical line.
         return J{{"mobilePhone", "1"}, {"note", Repeat("a", 100000) + "b"}};
     }},
};
// RowName makes the test names from the rows; without it GoogleTest would number them, and a
// filter would have to use an index that shifts when a row is added.
INSTANTIATE_TEST_SUITE_P(QuotedPrintable, HostileRead, ::testing::ValuesIn(kQuotedPrintable), RowName);

// Each row puts one fault into the photo and expects the name and the number around it, with no
// further member. The number follows the photo in four rows, which shows that reading resumes
// after the data; in no_empty_line_before_end both stand before it, and the END line follows the
// data directly. QUJDRA is six characters, two short of a full group.
const ReadRow kBase64[] = {
    // An undecodable group fails the whole parse: the entry refuses the item
    // rather than hand back part of it.
    {"bad_padding", kContact, F2, Text(Card("N:Doe\nPHOTO;ENCODING=BASE64;TYPE=JPEG:QUJD=A==\n\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"length_not_multiple_of_4", kContact, F2, Text(Card("N:Doe\nPHOTO;ENCODING=BASE64:QUJDRA\n\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"no_empty_line_before_end", kContact, F2, Text(Card("N:Doe\nTEL;CELL:1\nPHOTO;ENCODING=BASE64:QUJD\n RA==\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"colon_inside_data", kContact, F2, Text(Card("N:Doe\nPHOTO;ENCODING=BASE64:QU:JD\n\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"lower_case_encoding_word", kContact, F2, Text(Card("PHOTO;encoding=base64:QUJD\n\nN:Doe\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
};
INSTANTIATE_TEST_SUITE_P(Base64, HostileRead, ::testing::ValuesIn(kBase64), RowName);

// Without a CHARSET the bytes of the utf8_ rows come out as Windows-1252 characters written in
// UTF-8: 80 becomes E2 82 AC, C3 becomes C3 83. After a zero byte nothing is read, so nul_in_value
// has no number and the two rows after it give an empty record. In mixed_line_ends the dropped CR
// joins "John" and "TEL" into the first name, and the number is lost as a further part of N. The
// text of utf16_text ends at its fourth byte, the first zero.
const ReadRow kBytes[] = {
    // Bytes that are not UTF-8 are kept as they came.
    {"utf8_lone_continuation", kContact, F2, Text(Card("N:D\x80o;J\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J"}, {"lastName", "D\xE2\x82\xACo"}, {"mobilePhone", "1"}})},
    {"utf8_truncated_at_value_end", kContact, F2, Text(Card("N:Do\xC3;J\xE2\x82\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J\xC3\xA2\xE2\x80\x9A"}, {"lastName", "Do\xC3\x83"}, {"mobilePhone", "1"}})},
    {"utf8_overlong", kContact, F2, Text(Card("N:\xC0\xAF\xE0\x80\xAF;J\nTEL;CELL:1\n")),
     Members(
         J{{"firstName", "J"}, {"lastName", "\xC3\x80\xC2\xAF\xC3\xA0\xE2\x82\xAC\xC2\xAF"}, {"mobilePhone", "1"}})},
    {"utf8_surrogate", kContact, F2, Text(Card("N:\xED\xA0\x80;J\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J"}, {"lastName", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, {"mobilePhone", "1"}})},
    {"utf8_beyond_last_code_point", kContact, F2, Text(Card("N:\xF4\x90\x80\x80\xFF\xFE;J\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J"},
               {"lastName", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC\xC3\xBF\xC3\xBE"},
               {"mobilePhone", "1"}})},
    {"utf8_clamped_name_on_family_4", kContact, F4,
     Text(Card("N;CHARSET=UTF-8:" + Repeat("\xC3\xA9", 40) + "\xC3;J\n")),
     [] {
         // With CHARSET=UTF-8 the 40 good pairs stay as they are, while the lone C3 at the end
         // becomes C3 83. The name is 82 bytes long and is expected whole.
         return J{{"firstName", "J"}, {"lastName", Repeat("\xC3\xA9", 40) + "\xC3\x83"}};
     }},
    // The text ends at its first zero byte, as the host hands it over.
    {"nul_in_value", kContact, F2, Text(Card(Bytes("N:Do\0e;John\nTEL;CELL:1\n"))), Members(J{{"lastName", "Do"}})},
    {"nul_in_property_name", kContact, F2, Text(Card(Bytes("TE\0L;CELL:1\nN:Doe\n"))), Members(J::object())},
    {"nul_in_parameter", kContact, F2, Text(Card(Bytes("TEL;CE\0LL:1\nN:Doe\n"))), Members(J::object())},
    // Only a line feed ends a line; a carriage return alone is dropped.
    {"cr_only_line_ends", kContact, F2, Text("BEGIN:VCARD\rVERSION:2.1\rN:Doe;John\rTEL;CELL:1\rEND:VCARD\r"),
     Members(J::object())},
    {"mixed_line_ends", kContact, F2,
     Text("BEGIN:VCARD\r\nVERSION:2.1\nN:Doe;John\rTEL;CELL:1\r\nEMAIL;INTERNET:a@b.example\nEND:VCARD\r"),
     Members(J{{"firstName", "JohnTEL"}, {"lastName", "Doe"}, {"email1", "a@b.example"}})},
    {"empty_lines_inside_item", kContact, F2, Text(Card("N:Doe\n\n\r\n\nTEL;CELL:1\n\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"koi8r_charset", kContact, F2, Text(Card("N;CHARSET=KOI8-R:\xE4\xF5;J\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J"}, {"lastName", "\xD0\x94\xD0\xA3"}, {"mobilePhone", "1"}})},
    {"latin1_charset", kContact, F2, Text(Card("N;CHARSET=ISO-8859-1:M\xFCller;J\n")),
     Members(J{{"firstName", "J"}, {"lastName", "M\xC3\xBCller"}})},
    {"utf16_text", kContact, F2,
     Text(Bytes("\xFF\xFE"
                "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\r\0\n\0")),
     Members(J::object())},
};
// The prefix has the same name as the function template Bytes above. They do not clash, since the
// macro pastes the prefix into longer identifiers.
INSTANTIATE_TEST_SUITE_P(Bytes, HostileRead, ::testing::ValuesIn(kBytes), RowName);

// Each row repeats one element many times and sets a plain property behind it, or a value in the
// same line, to show that reading got past the mass. Repeated CELL words count as one; the empty
// parts after "Doe" change no member; the unknown X-P lines are passed over. The long parameter is
// 1 << 20, or 1,048,576, characters.
const ReadRow kSizes[] = {
    {"parameters_100000", kContact, F2, [] { return Card("TEL" + Repeat(";CELL", 100000) + ":1\nN:Doe\n"); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"semicolons_100000_in_one_value", kContact, F2,
     [] { return Card("N:Doe" + Repeat(";", 100000) + "\nTEL;CELL:1\n"); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"properties_100000_in_one_item", kContact, F2,
     [] { return Card("N:Doe\n" + Repeat("X-P:1\n", 100000) + "TEL;CELL:1\n"); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    // The long parameter names no telephone type, so the number has the
    // default type VOICE.
    {"long_parameter_value", kContact, F2, [] { return Card("TEL;TYPE=" + Repeat("C", 1 << 20) + ":1\nN:Doe\n"); },
     Members(J{{"lastName", "Doe"}, {"primaryPhone", "1"}})},
};
INSTANTIATE_TEST_SUITE_P(Sizes, HostileRead, ::testing::ValuesIn(kSizes), RowName);

// Frame lines are not needed for a record: a missing BEGIN, a missing END and an END of another
// type all leave the properties readable, also those after the wrong END. A backslash with nothing
// behind it is dropped, so "Doe\" gives "Doe". An empty text is converted to an unchanged record
// and is not refused.
const ReadRow kStructure[] = {
    {"nested_begin_10000", kContact, F2,
     [] { return Crlf(Repeat("BEGIN:VCARD\n", 10000) + "N:Doe\n" + Repeat("END:VCARD\n", 10000)); },
     Members(J{{"lastName", "Doe"}})},
    {"begin_without_end", kContact, F2, Text(Crlf("BEGIN:VCARD\nN:Doe\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"end_without_begin", kContact, F2, Text(Crlf("N:Doe\nTEL;CELL:1\nEND:VCARD\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"mismatched_end", kContact, F2, Text(Crlf("BEGIN:VCARD\nN:Doe\nEND:VCALENDAR\nTEL;CELL:1\nEND:VCARD\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"dangling_backslash_at_value_end", kContact, F2, Text(Card("N:Doe\\\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"dangling_backslash_at_text_end", kContact, F2, Text("BEGIN:VCARD\r\nTEL;CELL:1\r\nN:Doe\\"),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"empty_property_name", kContact, F2, Text(Card(":value\n;CELL:1\nN:Doe\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"event_begin_without_end", kEvent, F2,
     Text(Crlf("BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:Meet\nDTSTART:20080701T120000\n")),
     Members(J{{"subject", "Meet"}, {"start", "2008-07-01T12:00:00"}})},
    {"event_nested_begin_10000", kEvent, F2,
     [] {
         // The summary stands 10,000 levels deep, so a reader that called itself once per level
         // would need that much stack.
         return Crlf("BEGIN:VCALENDAR\n" + Repeat("BEGIN:VEVENT\n", 10000) + "SUMMARY:Meet\n" +
                     Repeat("END:VEVENT\n", 10000) + "END:VCALENDAR\n");
     },
     Members(J{{"subject", "Meet"}})},
    {"empty_text", kContact, F2, Text(""), Members(J::object())},
};
INSTANTIATE_TEST_SUITE_P(Structure, HostileRead, ::testing::ValuesIn(kStructure), RowName);

// "invalid" differs from a missing date, which has no member at all. An interval of 99999999999 is
// capped at 2147483647, but a count of that size drops the whole rule. A bad day, month, weekday
// or position loses just that part: "W1 XX" keeps type 2 and has no dayOfWeekMask, where "W1 MO"
// has 2. "#0" gives occurrences 0, listed because a new record holds another value. A bad alarm
// adds no member and leaves the start alone. COMPLETED with a bad date still marks the task
// complete.
const ReadRow kDatesAndRules[] = {
    // A date that is no calendar date is kept as an invalid date.
    {"date_all_nines", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:99999999T999999\nDTEND:99999999T999999Z\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}, {"end", "invalid"}})},
    {"date_year_0", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:00000101T120000\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}})},
    {"date_february_30", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080230T120000\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}})},
    {"date_hour_24", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T240000\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}})},
    {"date_second_60", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T235960\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}})},
    {"dtend_before_dtstart", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nDTEND:20080630T120000\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}, {"end", "2008-06-30T12:00:00"}})},
    {"rrule_interval_0", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:D0 #5\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 1},
               {"occurrences", 5}})},
    {"rrule_huge_interval", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:D99999999999 #1\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 1},
               {"interval", 2147483647},
               {"occurrences", 1}})},
    {"rrule_huge_count", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:D1 #99999999999\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}})},
    {"rrule_count_0_forever", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:W1 MO #0\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 2},
               {"interval", 1},
               {"occurrences", 0},
               {"dayOfWeekMask", 2}})},
    {"rrule_month_day_32", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:MD1 32+ #0\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 3},
               {"interval", 1},
               {"occurrences", 0}})},
    {"rrule_month_13", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:YM1 13 #0\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 6},
               {"interval", 1},
               {"occurrences", 0}})},
    {"rrule_unknown_weekday", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:W1 XX #0\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 2},
               {"interval", 1},
               {"occurrences", 0}})},
    {"rrule_position_9", kEvent, F4, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:MP1 9+ MO #0\n")),
     Members(J{{"subject", "S"},
               {"start", "2008-07-01T12:00:00"},
               {"isRecurring", 1},
               {"recurrenceType", 4},
               {"interval", 1},
               {"occurrences", 0},
               {"dayOfWeekMask", 2}})},
    {"rrule_empty_and_bare_words", kEvent, F0, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nRRULE:\nRRULE:W\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}})},
    {"aalarm_garbage", kEvent, F2, Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nAALARM:;;;;;;;;\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}})},
    {"aalarm_duration_garbage", kEvent, F4,
     Text(Event("SUMMARY:S\nDTSTART:20080701T120000\nAALARM:20080701T110000;-PXYZ;1;\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}})},
    {"dalarm_on_task_bad_date", kTask, F2, Text(Todo("SUMMARY:T\nDUE:20080705T170000\nDALARM:2008\n")),
     Members(J{{"subject", "T"}, {"due", "2008-07-05T17:00:00"}})},
    {"task_due_all_nines", kTask, HSP, Text(Todo("SUMMARY:T\nDUE:99999999T999999\nCOMPLETED:00000000T000000\n")),
     Members(J{{"subject", "T"}, {"due", "invalid"}, {"complete", 1}, {"completed", "invalid"}})},
};
INSTANTIATE_TEST_SUITE_P(DatesAndRules, HostileRead, ::testing::ValuesIn(kDatesAndRules), RowName);

// The largest texts; not run in the sanitizer build.
const ReadRow kSlow[] = {
    {"photo_20_mb", kContact, F2,
     [] {
         // Two million lines of 10 bytes make 20 MB. Each begins with a space, which marks it as a
         // continuation, and the empty line after them ends the data so that the number can be
         // read.
         return Card("N:Doe\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\n" + Repeat(" QUJDRA==\n", 2'000'000) + "\nTEL;CELL:1\n");
     },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"line_10_mb_without_colon", kContact, F2,
     [] { return Card("N:Doe\n" + std::string(10'000'000, 'x') + "\nTEL;CELL:1\n"); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"items_100000_in_one_text", kContact, F2, [] { return Repeat(Card("N:Doe\nTEL;CELL:1\n"), 100000); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"qp_line_10_mb", kContact, F2,
     [] { return Card("NOTE;ENCODING=QUOTED-PRINTABLE:" + Repeat("=41", 3'000'000) + "\nTEL;CELL:1\n"); },
     [] {
         // Three characters of text give one byte of note: 9,000,000 in, 3,000,000 out, each "=41"
         // being an "A".
         return J{{"mobilePhone", "1"}, {"note", std::string(3'000'000, 'A')}};
     }},
};
// The test SlowSplit below begins with the same word as this prefix, so a filter such as Slow*
// selects both. Renaming either one takes it out of that pattern.
INSTANTIATE_TEST_SUITE_P(Slow, HostileRead, ::testing::ValuesIn(kSlow), RowName);

}  // namespace

namespace {

// A backup of 100,000 cards splits into its 100,000 items, the last one
// whole, and each item reads on its own.
TEST(SlowSplit, HundredThousandItems) {
    const std::string card = Card("N:Doe\nTEL;CELL:1\n");
    // The last card differs from the others, so that a lost, doubled or shifted item shows up at
    // the end and not just in the count.
    const std::string text = Repeat(card, 99999) + Card("N:Last\n");
    // The items are views into text and copy nothing, so text must stay alive and unchanged as
    // long as they are used.
    const std::vector<std::string_view> items = pimconv::SplitItems(text, "VCARD");
    // Must stop the test on failure, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(items.size(), 100000u);
    // An item spans the whole card, with its BEGIN and END lines and the last line end.
    EXPECT_EQ(items.front(), card);
    EXPECT_EQ(items.back(), Card("N:Last\n"));
    HostilePhone phone(PHONE_FAMILY_2);
    const std::optional<ordered_json> last = Read(phone.Manager(), ItemKind::Contact, std::string(items.back()));
    // The last card has no telephone line, so a number here would have come from a neighbouring
    // card.
    EXPECT_TRUE(last == std::optional<ordered_json>(J{{"lastName", "Last"}})) << Show(last);
}

}  // namespace
