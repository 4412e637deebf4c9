/*
 * Checks how CSMLParseManager12 turns host item records into text and text into records under a
 * device profile. The conversion tests build a profile from JSON or leave one out, hand it to the
 * manager, then call LoadDataFromOutlook with an array of record pointers or ParseDataToOutlook
 * with a text. A result of 1 means done and 0 means not done, while an empty record array raises
 * an exception. The manager keeps a pointer to the profile, so the profile is declared before the
 * manager and outlives it. Parsed records come back through a void pointer and belong to the test,
 * which casts them to their real type before deleting them.
 */
#include "manager/SMLParseManager12.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "capability/ContentsCap.h"
#include "platform/Exceptions.h"
#include "records/ItemRecords.h"
#include "support/PhoneScope.h"
#include "support/ProfileFixture.h"
#include "support/TraceCapture.h"

namespace {

using profiletest::MakeProfile;
using testsupport::CurrentModelScope;

// Serves the event and task rows alike, in tests that expect the parse not to be done.
const char* const kMinimalEvent =
    "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nSUMMARY:Lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

TEST(SMLParseManager12, InitDeviceProfileDropsTheModelConfiguration) {
    CConfigA config(PHONE_FAMILY_1, "X");
    CDeviceProfile profile;
    CSMLParseManager12 manager;
    // Set by hand first, so that the null found afterwards shows InitDeviceProfile clearing the
    // pointer and not merely its starting value.
    manager.m_pConfig = &config;
    manager.InitDeviceProfile(&profile);
    EXPECT_EQ(manager.m_pConfig, nullptr);
    EXPECT_EQ(manager.m_pProfile, &profile);
}

TEST(SMLParseManager12, SetContentsCapablityByContentType) {
    CDeviceProfile profile;
    CSMLParseManager12 manager;
    manager.InitDeviceProfile(&profile);

    // Content types are compared with regard to case: the capital C alone makes this one unknown.
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vCard"), 0);
    EXPECT_EQ(manager.m_vCard.GetCapability(), nullptr);
    // Still null although InitDeviceProfile has run: the vCard parser gets the profile from an
    // accepted SetContentsCapablity call, so the two calls are needed in that order.
    EXPECT_EQ(manager.m_vCard.m_pProfile, nullptr);
    EXPECT_EQ(manager.SetContentsCapablity("text/plain"), 0);

    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcalendar"), 1);
    EXPECT_EQ(manager.m_vCal.m_pProfile, &profile);
    // The calendar parser gets the profile but no capability object; the built-in one is made for
    // vCard.
    EXPECT_EQ(manager.m_vCal.GetCapability(), nullptr);

    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcard"), 1);
    EXPECT_EQ(manager.m_vCard.m_pProfile, &profile);
    // Valid only until the next accepted vCard call, which deletes the object. The later checks
    // therefore fetch the pointer again instead of using this one.
    const CContentsCap* first = manager.m_vCard.GetCapability();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strContentType, "");
    EXPECT_EQ(first->m_listProperty.GetCount(), 12);

    // A second set-up replaces the built-in capability; the one before is
    // deleted by the parser object (the sanitizer build reports a leak
    // otherwise).
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcard"), 1);
    ASSERT_NE(manager.m_vCard.GetCapability(), nullptr);
    EXPECT_EQ(manager.m_vCard.GetCapability()->m_listProperty.GetCount(), 12);
}

// Every item type, both directions, before InitDeviceProfile: not done, and
// nothing handed back.
TEST(SMLParseManager12, ConversionsBeforeInitDeviceProfileAreNotDone) {
    // A current model is in place, so the results of 0 below come from the absent profile and not
    // from an absent model.
    CurrentModelScope model(PHONE_FAMILY_3, "Profile-Test");
    CSMLParseManager12 manager;
    // Choosing content types is accepted without a profile; it is the conversions that need one.
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcard"), 1);
    EXPECT_EQ(manager.SetContentsCapablity("text/x-vcalendar"), 1);

    CContactItem contact;
    contact.m_strFirstName = "Ann";
    CCalendarItem event;
    CTaskItem task;
    CMemoItem memo;
    memo.m_strText = "note";
    // Indexed by type - 1. Types 1 and 5 are both contact codes, so the contact stands first and
    // last.
    void* records[] = {&contact, &event, &task, &memo, &contact};
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        CPtrArray items;
        items.Add(records[type - 1]);
        // Starts with text, so an output that was emptied could be told from one left alone.
        CString out("kept");
        EXPECT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_TYPE(type), items, out), 0);
        EXPECT_EQ(out, "kept");

        void* record = nullptr;
        const CString text = type == 4                ? "memo"
                             : type == 2 || type == 3 ? kMinimalEvent
                                                      : "BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n";
        EXPECT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_TYPE(type), text, &record), 0);
        EXPECT_EQ(record, nullptr);
    }
    CString name("x");
    // Unlike LoadDataFromOutlook, which leaves the caller's text as it was, a failed category
    // lookup empties the name it was given.
    EXPECT_EQ(manager.GetValidSchInfoFromCatg("MEETING", name), nullptr);
    EXPECT_EQ(name, "");
}

// Decode mode '0' parses by the current model: without one, contacts,
// events and tasks are not parsed; memos and the other decode modes are.
TEST(SMLParseManager12, DecodeModeZeroNeedsACurrentModelToParse) {
    CurrentModelScope none;
    auto zero = MakeProfile(R"({"decodeMode": "0", "memoLengthLimit": 10,
        "contactCapacities": {"familyName": 10}})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, zero.get());
    const char* const texts[] = {"BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n", kMinimalEvent, kMinimalEvent};
    const SYNC_ITEM_TYPE types[] = {SYNC_ITEM_CONTACT, SYNC_ITEM_CALENDAR, SYNC_ITEM_TASK};
    for (int i = 0; i < 3; ++i) {
        void* record = nullptr;
        EXPECT_EQ(manager.ParseDataToOutlook(types[i], texts[i], &record), 0) << types[i];
        EXPECT_EQ(record, nullptr);
    }
    // A memo needs no model even in mode '0'. The cast before the delete matters, because deleting
    // through a void pointer would not run the record's destructor.
    void* memo = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_MEMO, "text", &memo), 1);
    delete static_cast<CMemoItem*>(memo);

    // Differs from the first profile in the decode mode alone, so the same vCard text being parsed
    // now, still without a current model, is due to the mode.
    auto p = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 10,
        "contactCapacities": {"familyName": 10}})");
    CSMLParseManager12 other;
    profiletest::SetUp(other, p.get());
    void* record = nullptr;
    ASSERT_EQ(other.ParseDataToOutlook(SYNC_ITEM_CONTACT, texts[0], &record), 1);
    auto contact = std::unique_ptr<CContactItem>(static_cast<CContactItem*>(record));
    // The first field of N is the family name, so N:A fills the last name.
    EXPECT_EQ(contact->m_strLastName, "A");
}

// Tries the values next to the valid range, 0 and 6, and a negative one. The profile is set up and
// the memo is valid, which leaves the type as the only cause of a 0.
TEST(SMLParseManager12, ItemTypesOutsideOneToFiveAreNotDone) {
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 10})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CMemoItem memo;
    CPtrArray items;
    items.Add(&memo);
    CString out("kept");
    void* record = nullptr;
    for (int type : {0, 6, -1}) {
        EXPECT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_TYPE(type), items, out), 0);
        EXPECT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_TYPE(type), "x", &record), 0);
    }
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(record, nullptr);
}

// An empty array is treated as a caller's mistake: it raises an exception instead of returning 0,
// even with a valid type and a profile in place.
TEST(SMLParseManager12, EmptyRecordArrayRaisesInvalidArgument) {
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 10})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CPtrArray items;
    CString out;
    EXPECT_THROW(manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, items, out), CInvalidArgException);
}

struct MemoCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    int limit;
    const char* text;
    const char* expected;
};

class MemoLimit : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoLimit, CutsToTheProfileLimit) {
    const MemoCase& c = GetParam();
    // The number is joined on as plain digits: a limit of 3 gives {"decodeMode": "P",
    // "memoLengthLimit": 3}.
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": )" + std::to_string(c.limit) + "}");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CMemoItem memo;
    memo.m_strText = c.text;
    CPtrArray items;
    items.Add(&memo);
    // Only the first record of the array is written, so this text must not turn up in the output.
    CMemoItem second;
    second.m_strText = "second";
    items.Add(&second);
    // Memo output replaces what the string held. Calendar output is added behind it, as
    // CalendarItemsAndTasksTakeTheirBlocks shows.
    CString out("old");
    EXPECT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, items, out), 1);
    EXPECT_EQ(out, c.expected);
}

// A limit of 3 keeps "abc" of "abcdef", a limit above the length keeps the whole text, and zero or
// less leaves nothing. In the character row a limit of 2 keeps two letters, which are four bytes.
const MemoCase kMemoCases[] = {
    {"ShorterThanLimit", 10, "abc", "abc"},
    {"CutAtLimit", 3, "abcdef", "abc"},
    {"ZeroLimitEmpties", 0, "abc", ""},
    {"NegativeLimitEmpties", -5, "abc", ""},
    // "é" is one UTF-16 unit of two UTF-8 bytes: cut by characters.
    {"CutByCharacters", 2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
    {"LargestLimit", 32767, "abc", "abc"},
};

// The lambda names each test after its row, so a failure reads CutAtLimit instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Table, MemoLimit, ::testing::ValuesIn(kMemoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SMLParseManager12, MemoIsStoredUnchangedWithoutTraceLines) {
    // The limit of 2 is far below the length of the text: it holds for writing a memo, not for
    // reading one.
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 2})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    // Started after the set-up, so that only lines traced by the parse are counted.
    TraceCapture trace;
    // Looks like the start of a vCard, to show that memo text is not interpreted.
    const CString text("BEGIN:VCARD\r\nlonger than the limit\r\n");
    void* record = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_MEMO, text, &record), 1);
    std::unique_ptr<CMemoItem> memo(static_cast<CMemoItem*>(record));
    EXPECT_EQ(memo->m_strText, text);
    EXPECT_TRUE(trace.Lines().empty());
}

struct CategoryCase {
    const char* name;
    const char* defaultCategory;
    const char* category;
    const char* expectedName;
    std::int32_t expectedSummaryCode;  // of the found category; 0 for null
};

class ValidSchInfo : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(ValidSchInfo, FindsTheCategoryOrTheDefault) {
    const CategoryCase& c = GetParam();
    // Each category gives SUMMARY a different code (8, 3 or 5), so that code alone tells which
    // category was found.
    auto profile = MakeProfile(std::string(R"({"decodeMode": "P", "memoLengthLimit": 1,
        "defaultScheduleCategory": ")") +
                               c.defaultCategory + R"(",
        "scheduleCategories": {
          "MEETING": {"properties": [[8, "SUMMARY"]]},
          "APPOINTMENT": {"properties": [[3, "SUMMARY"]]},
          "SPECIAL OCCASION": {"properties": [[5, "SUMMARY"]]}
        }})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    // Overwritten in every row: with the name of the category found, or with an empty string when
    // the result is null.
    CString used("before");
    // Points to an object the profile owns, so the test must not delete it.
    const CDevSchCategory* found = manager.GetValidSchInfoFromCatg(c.category, used);
    EXPECT_EQ(used, c.expectedName);
    if (c.expectedSummaryCode == 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->m_tableProperties.Lookup("SUMMARY"), c.expectedSummaryCode);
    }
}

// With the default APPOINTMENT, "holiday" is not in the profile, so the default's entry is
// returned with code 3 and its name. With the default HOLIDAY, "birthday" fails and so does the
// default, which gives null and an empty name.
const CategoryCase kCategoryCases[] = {
    {"LowerCaseFindsUpperCaseEntry", "", "meeting", "MEETING", 8},
    {"ExactEntry", "APPOINTMENT", "SPECIAL OCCASION", "SPECIAL OCCASION", 5},
    {"UnknownTakesTheDefault", "APPOINTMENT", "holiday", "APPOINTMENT", 3},
    {"EmptyTakesTheDefault", "APPOINTMENT", "", "APPOINTMENT", 3},
    {"UnknownWithoutDefault", "", "holiday", "", 0},
    {"DefaultNotInProfile", "HOLIDAY", "birthday", "", 0},
    // The default name is looked up as written, not upper-cased.
    {"DefaultLookedUpAsWritten", "meeting", "birthday", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ValidSchInfo, ::testing::ValuesIn(kCategoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shared by the two tests below. The sizes leave room for their texts: "anniversary" has 11
// characters and "Wedding" 7 against a size of 20, so no text is cut.
const char* const kEventProfile = R"({"decodeMode": "P", "memoLengthLimit": 10,
    "scheduleCategories": {"ANNIVERSARY": {"properties": [[8, "SUMMARY"], [3, "DESCRIPTION"]]}},
    "defaultScheduleCategory": "ANNIVERSARY",
    "taskProperties": [[8, "SUMMARY"]],
    "calendarLines": {"CATEGORIES": {"size": 20}, "SUMMARY": {"size": 20}, "DTSTART": {"size": 20}},
    "taskLines": {"SUMMARY": {"size": 20}, "PRIORITY": {"size": 2}}})";

// Calendar items are written without category mapping (a VEVENT whatever
// the category text), tasks as a VTODO; the host's record keeps its text.
TEST(SMLParseManager12, CalendarItemsAndTasksTakeTheirBlocks) {
    auto profile = MakeProfile(kEventProfile);
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());

    CCalendarItem event;
    event.m_strCategories = "anniversary";
    event.m_strSubject = "Wedding";
    // Leaves the event without a start, so no DTSTART line is expected although the profile has an
    // entry for it.
    event.m_dtStart = DateTimeValue(kNoDateValue);
    CPtrArray events;
    events.Add(&event);
    // Must still stand in front of the calendar afterwards: the writer appends.
    CString out("X\r\n");
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CALENDAR, events, out), 1);
    EXPECT_EQ(out,
              "X\r\nBEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
              "CATEGORIES:anniversary\r\nSUMMARY:Wedding\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Lower case on purpose: CSMLParseManager upper-cases this field in the caller's record, and
    // the same change here would show.
    EXPECT_EQ(event.m_strCategories, "anniversary");

    CTaskItem task;
    task.m_strSubject = "Call";
    task.m_nPriority = 2;
    CPtrArray tasks;
    tasks.Add(&task);
    // Needed because the task is appended too; without it the event's calendar would stand before
    // the expected text.
    out.Empty();
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_TASK, tasks, out), 1);
    EXPECT_EQ(out,
              "BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\nBEGIN:VTODO\r\n"
              "SUMMARY:Call\r\nPRIORITY:2\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
}

// An event read on this path keeps its fields: the reader fills calendar
// items of code 0, which is the code the manager parses events with.
TEST(SMLParseManager12, EventRoundTripKeepsTheEvent) {
    auto profile = MakeProfile(kEventProfile);
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());

    CCalendarItem event;
    event.m_strCategories = "ANNIVERSARY";
    event.m_strSubject = "Wedding";
    // A real start this time, so that DTSTART is written and can be compared after reading.
    event.m_dtStart.SetDateTime(2008, 5, 1, 9, 0, 0);
    CPtrArray events;
    events.Add(&event);
    CString text;
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CALENDAR, events, text), 1);

    TraceCapture trace;
    void* record = nullptr;
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_CALENDAR, text, &record), 1);
    std::unique_ptr<CCalendarItem> back(static_cast<CCalendarItem*>(record));
    EXPECT_EQ(back->m_strSubject, "Wedding");
    EXPECT_EQ(back->m_strCategories, "ANNIVERSARY");
    EXPECT_EQ(back->m_dtStart.GetValue(), event.m_dtStart.GetValue());
    EXPECT_TRUE(back->m_dtStart.IsValid());
    EXPECT_TRUE(trace.Lines().empty());

    CTaskItem task;
    task.m_strSubject = "Call";
    task.m_nPriority = 3;
    CPtrArray tasks;
    tasks.Add(&task);
    // Otherwise the parser would be given the event's calendar followed by the task's.
    text.Empty();
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_TASK, tasks, text), 1);
    // The pointer still holds the event's address, which `back` owns, so overwriting it here loses
    // nothing.
    ASSERT_EQ(manager.ParseDataToOutlook(SYNC_ITEM_TASK, text, &record), 1);
    std::unique_ptr<CTaskItem> backTask(static_cast<CTaskItem*>(record));
    EXPECT_EQ(backTask->m_strSubject, "Call");
    EXPECT_EQ(backTask->m_nPriority, 3);
}

TEST(SMLParseManager12, ContactWithoutCapabilityIsNotDone) {
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 10})");
    CSMLParseManager12 manager;
    // Calls InitDeviceProfile alone, with no SetContentsCapablity after it, so the contact writer
    // has a profile but no capability.
    manager.InitDeviceProfile(profile.get());
    CContactItem contact;
    contact.m_strLastName = "Doe";
    CPtrArray items;
    items.Add(&contact);
    CString out("kept");
    EXPECT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, items, out), 0);
    EXPECT_EQ(out, "kept");
}

TEST(SMLParseManager12, ContactTypesOneAndFiveAgree) {
    auto profile = MakeProfile(R"({"decodeMode": "P", "memoLengthLimit": 10,
        "contactCapacities": {"familyName": 10, "givenName": 10}})");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CContactItem contact;
    contact.m_strLastName = "Doe";
    contact.m_strFirstName = "Jo";
    CPtrArray items;
    items.Add(&contact);
    // One string for each call, so that the two outputs can be compared whole.
    CString one, five;
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, items, one), 1);
    ASSERT_EQ(manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT2, items, five), 1);
    // N has five fields parted by semicolons. Only family and given name are filled, so three
    // empty ones follow: Doe;Jo;;;
    EXPECT_EQ(one, "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Doe;Jo;;;\r\nEND:VCARD\r\n");
    EXPECT_EQ(five, one);
}

}  // namespace
