// Hostile phone texts through the profile-driven entry class, for the
// profile of config/profiles/example-p.json under each decode mode: each row
// names the whole record the text gives, or that the entry refuses it.
#include <cstdlib>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "hostile/HostileHarness.h"
#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"
#include "platform/DeviceProfile.h"

using namespace hostile;

namespace {

struct ProfileRow {
    const char* name;
    // Replaces the mode read from the profile file, so one file serves the rows of every mode.
    char decodeMode;
    bool currentModel;  // a current model of family 2 is set
    ItemKind kind;
    std::function<std::string()> text;
    std::function<ordered_json()> expected;  // null: refused
};

void PrintTo(const ProfileRow& row, std::ostream* os) { *os << row.name; }

// Text for failure messages. Rows can hold bytes that are not UTF-8, such as the \xFF of the memo,
// and a plain dump() would throw on them; the replace handler substitutes them, and other
// non-ASCII characters are escaped.
std::string Show(const std::optional<ordered_json>& value) {
    if (!value) return "(not converted)";
    return value->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// R must be the record class that belongs to kind, since the entry hands back a void pointer and
// the cast is unchecked. The unique_ptr takes over the record and deletes it after conversion. The
// text is passed with its length, so a zero byte does not cut it short.
template <class R>
std::optional<ordered_json> ParseWith(CSMLParseManager12& manager, ItemKind kind, const std::string& text) {
    void* item = nullptr;
    if (manager.ParseDataToOutlook(pimconv::SyncItemType(kind), CString(text.data(), int(text.size())), &item) != 1 ||
        !item)
        return std::nullopt;
    std::unique_ptr<R> record(static_cast<R*>(item));
    return Changed(kind, pimconv::RecordToJson(*record));
}

class HostileProfileRead : public ::testing::TestWithParam<ProfileRow> {};

TEST_P(HostileProfileRead, GivesTheRecord) {
    const ProfileRow& row = GetParam();
    HostilePhone phone(PHONE_FAMILY_2);  // zone, clock and configuration
    // Has to follow the construction of phone, which sets up the family 2 model that this row
    // wants absent.
    if (!row.currentModel) SetCurrentModel(nullptr);
    // Declared before the manager, which is given its address, so that the profile is destroyed
    // after it.
    CDeviceProfile profile;
    std::string error;
    ASSERT_TRUE(pimconv::LoadDeviceProfileFile(std::string(PIMCONV_SOURCE_DIR) + "/config/profiles/example-p.json",
                                               profile, error))
        << error;
    // Done before InitDeviceProfile, so the manager sees the row's mode from the start.
    profile.m_cDecodeMode = row.decodeMode;
    CSMLParseManager12 manager;
    manager.InitDeviceProfile(&profile);
    manager.SetContentsCapablity(CString("text/x-vcard"));
    manager.SetContentsCapablity(CString("text/x-vcalendar"));
    std::optional<ordered_json> actual;
    switch (row.kind) {
    case ItemKind::Contact:
        actual = ParseWith<CContactItem>(manager, row.kind, row.text());
        break;
    case ItemKind::Event:
        actual = ParseWith<CCalendarItem>(manager, row.kind, row.text());
        break;
    case ItemKind::Task:
        actual = ParseWith<CTaskItem>(manager, row.kind, row.text());
        break;
    case ItemKind::Memo:
        actual = ParseWith<CMemoItem>(manager, row.kind, row.text());
        break;
    }
    // With HOSTILE_PRINT set, every row prints what it actually gave, passing or not.
    if (std::getenv("HOSTILE_PRINT")) std::cout << "ROW " << row.name << " " << Show(actual) << "\n";
    // An empty function becomes nullopt, which differs from an empty object: a refused text is not
    // the same as a record with nothing changed.
    const std::optional<ordered_json> expected =
        row.expected ? std::optional<ordered_json>(row.expected()) : std::nullopt;
    // ordered_json compares members in order, so a row must list them in the order of the record
    // JSON. EXPECT_TRUE with Show keeps gtest from printing the values itself.
    EXPECT_TRUE(actual == expected) << "actual:   " << Show(actual) << "\nexpected: " << Show(expected);
}

using J = ordered_json;
auto Text(std::string text) {
    return [text] { return text; };
}
auto Members(J members) {
    return [members] { return members; };
}
// Must stay above the table, which copies it during static initialization in order of definition.
const std::function<ordered_json()> kRefused;
// A memo is stored as it came, zero byte and all.
std::string MemoBytes() { return std::string("memo\0tail\xFF\r\nline", 16); }

// In "D=4xe" the "=4x" is not a pair of hex digits, so the text stays as it is. Each "a=" line end
// is a soft break, so 100000 of them join into one run of a's before the b. In the escaped name
// only the bare semicolon splits, giving last name "a;b:c,d\e" and first name "J". Unusable dates
// read as "invalid" while the rest of the record is still converted. The memo's 16 bytes are
// counted by hand, because its zero byte would otherwise end the string.
const ProfileRow kProfileRows[] = {
    {"p_qp_bad_hex", 'P', true, ItemKind::Contact,
     Text(Card("N;ENCODING=QUOTED-PRINTABLE:D=4xe;J=ZZohn\nTEL;CELL:1\n")),
     Members(J{{"firstName", "J=ZZohn"}, {"lastName", "D=4xe"}, {"mobilePhone", "1"}})},
    {"p_qp_soft_breaks_100000", 'P', true, ItemKind::Contact,
     [] { return Card("NOTE;ENCODING=QUOTED-PRINTABLE:" + Repeat("a=\n", 100000) + "b\n"); },
     [] {
         return J{{"note", Repeat("a", 100000) + "b"}};
     }},
    {"a_parameters_100000", 'A', true, ItemKind::Contact,
     [] { return Card("TEL" + Repeat(";CELL", 100000) + ":1\nN:Doe\n"); },
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"m_dangling_backslash", 'M', true, ItemKind::Contact, Text(Card("N:Doe\\\nTEL;CELL:1\n")),
     Members(J{{"lastName", "Doe"}, {"mobilePhone", "1"}})},
    {"m_escaped_marks", 'M', true, ItemKind::Contact, Text(Card("N:a\\;b\\:c\\,d\\\\e;J\n")),
     Members(J{{"firstName", "J"}, {"lastName", "a;b:c,d\\e"}})},
    {"c_nested_begin_10000", 'C', true, ItemKind::Contact,
     [] { return Crlf(Repeat("BEGIN:VCARD\n", 10000) + "N:Doe\n" + Repeat("END:VCARD\n", 10000)); },
     Members(J{{"lastName", "Doe"}})},
    {"zero_mode_without_current_model", '0', false, ItemKind::Contact, Text(Card("N:Doe\n")), kRefused},
    {"other_mode_without_current_model", 'X', false, ItemKind::Contact, Text(Card("N:Doe\n")),
     Members(J{{"lastName", "Doe"}})},
    {"p_event_dates_out_of_range", 'P', true, ItemKind::Event,
     Text(Event("SUMMARY:S\nDTSTART:99999999T999999Z\nDTEND:00000230T240060Z\nRRULE:D0 #99999999999\n")),
     Members(J{{"subject", "S"}, {"start", "invalid"}, {"end", "invalid"}})},
    {"p_event_rule_garbage", 'P', true, ItemKind::Event,
     Text(Event("SUMMARY:S\nDTSTART:20080701T120000Z\nRRULE:MP1 9+ XX 1- #0\nAALARM:;-PXYZ;;\n")),
     Members(J{{"subject", "S"}, {"start", "2008-07-01T12:00:00"}})},
    {"a_task_alarm_without_start", 'A', true, ItemKind::Task,
     Text(Todo("SUMMARY:T\nAALARM:20080701T120000Z;;;\nDUE:2008\n")),
     Members(J{{"subject", "T"}, {"due", "invalid"}, {"reminderSet", 1}, {"reminder", "2008-07-01T12:00:00"}})},
    {"p_memo_bytes", 'P', true, ItemKind::Memo, Text(MemoBytes()),
     [] {
         return J{{"text", MemoBytes()}};
     }},
};
// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Profile, HostileProfileRead, ::testing::ValuesIn(kProfileRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
