/*
 * Checks that a JSON device profile is read into a CDeviceProfile member by member, and that bad
 * input is refused with the file name, the place and the reason. Most cases parse text held in the
 * test and pass a made-up file name that serves the message alone; a few load real paths. Two
 * cases reuse one profile for two loads, since a failed load must leave the earlier content as it
 * was and a successful one must replace it. The profiles kept in the source tree have to load as
 * well.
 */
#include "pimconv/ProfileLoader.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using pimconv::LoadDeviceProfileFile;
using pimconv::ParseDeviceProfileJson;

TEST(ProfileLoader, ReadsEveryMember) {
    // Many values sit at the edge of their range, such as 32767 and -32768 for capacities and both
    // ends of 32 bits for table codes. One of each kind of member is given and others are left
    // out, so defaults are checked too.
    const std::string text = R"({
      "decodeMode": "C",
      "memoLengthLimit": -12,
      "defaultScheduleCategory": "MEETING",
      "scheduleCategories": {
        "MEETING": { "properties": [[8, "SUMMARY"], [3, "NOTE"]] },
        "A/B~C": {}
      },
      "taskProperties": [[3, "DESCRIPTION"], [-2147483648, "X"], [2147483647, ""]],
      "calendarUtc": 1,
      "taskUtc": 0,
      "calendarLines": {
        "AALARM": { "size": 16, "name": "X-ALARM", "param1": "P1", "param2": "P2",
                    "valueKind": "chr", "encoding": 3, "charset": 2 }
      },
      "taskLines": { "PRIORITY": { "size": 1 } },
      "contactCapacities": { "familyName": 32767, "department": -32768,
                             "homeAddress": [1, 2, 3, 4, 5, 6] },
      "contactFields": {
        "email3": { "name": "EMAIL", "group": "G", "param1": "INTERNET", "param2": "PREF",
                    "dataType": "chr", "capacity": 40, "encoding": 1, "charset": 1 }
      }
    })";
    CDeviceProfile profile;
    std::string error;
    ASSERT_TRUE(ParseDeviceProfileJson(text, "p.json", profile, error)) << error;

    EXPECT_EQ(profile.m_cDecodeMode, 'C');
    // Negative limits are kept as they are; the loader checks the 16-bit range, not the sign.
    EXPECT_EQ(profile.m_nMemoLengthLimit, -12);
    EXPECT_EQ(profile.m_strDefaultScheduleCategory, "MEETING");
    EXPECT_EQ(profile.m_mapScheduleCategories.GetCount(), 2);
    CObject* found = nullptr;
    // The map hands out plain CObject pointers, so the entry has to be cast back to the category
    // type before its table can be used.
    ASSERT_TRUE(profile.m_mapScheduleCategories.Lookup("MEETING", found));
    const auto* meeting = static_cast<CDevSchCategory*>(found);
    EXPECT_EQ(meeting->m_tableProperties.Lookup("SUMMARY"), 8);
    EXPECT_EQ(meeting->m_tableProperties.Lookup("NOTE"), 3);
    // Two pairs were given, so index 2 is the first unused slot and reads as code 0.
    EXPECT_EQ(meeting->m_tableProperties.m_entries[2].m_nCode, 0);
    // The last of the seven slots; unused ones have an empty name.
    EXPECT_EQ(meeting->m_tableProperties.m_entries[6].m_strName, "");
    // "/" and "~" are special in the paths of error messages, but the stored key must keep them
    // unescaped.
    ASSERT_TRUE(profile.m_mapScheduleCategories.Lookup("A/B~C", found));

    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(profile.m_tableTaskProperties.m_entries[1].m_nCode, -2147483647 - 1);
    EXPECT_EQ(profile.m_tableTaskProperties.m_entries[2].m_nCode, 2147483647);
    EXPECT_EQ(profile.m_bCalendarUtc, 1);
    EXPECT_EQ(profile.m_bTaskUtc, 0);

    const DEV_LINE_ENTRY& alarm = profile.m_calendarLines[DEV_CAL_AALARM];
    EXPECT_EQ(alarm.m_nSize, 16);
    EXPECT_EQ(alarm.m_strName, "X-ALARM");
    EXPECT_EQ(alarm.m_strParam1, "P1");
    EXPECT_EQ(alarm.m_strParam2, "P2");
    EXPECT_EQ(alarm.m_strValueKind, "chr");
    EXPECT_EQ(alarm.m_nEncoding, 3);
    EXPECT_EQ(alarm.m_nCharset, 2);
    // Lines left out keep their property name and are not written.
    EXPECT_EQ(profile.m_calendarLines[DEV_CAL_RRULE].m_strName, "RRULE");
    EXPECT_EQ(profile.m_calendarLines[DEV_CAL_RRULE].m_nSize, 0);
    EXPECT_EQ(profile.m_taskLines[DEV_TASK_PRIORITY].m_strName, "PRIORITY");
    EXPECT_EQ(profile.m_taskLines[DEV_TASK_PRIORITY].m_nSize, 1);

    // Both ends of the signed 16-bit range are still accepted; the table of rejected profiles has
    // the values just beyond for the memo limit.
    EXPECT_EQ(profile.m_contactCapacities.m_nFamilyName, 32767);
    EXPECT_EQ(profile.m_contactCapacities.m_nDepartment, -32768);
    // A capacity left out is 0.
    EXPECT_EQ(profile.m_contactCapacities.m_nGivenName, 0);
    // The six numbers keep the order of the array: extended, street, city, region, postal code,
    // country. First and last are checked here; the other address was not given and stays 0.
    EXPECT_EQ(profile.m_contactCapacities.m_nHomeAddress[0], 1);
    EXPECT_EQ(profile.m_contactCapacities.m_nHomeAddress[5], 6);
    EXPECT_EQ(profile.m_contactCapacities.m_nWorkAddress[5], 0);

    const DEV_FIELD_DESCRIPTOR& email3 = profile.m_contactFields[DEV_FIELD_EMAIL3];
    EXPECT_EQ(email3.m_strName, "EMAIL");
    EXPECT_EQ(email3.m_strGroup, "G");
    EXPECT_EQ(email3.m_strParam1, "INTERNET");
    EXPECT_EQ(email3.m_strParam2, "PREF");
    EXPECT_EQ(email3.m_strDataType, "chr");
    EXPECT_EQ(email3.m_nCapacity, 40);
    EXPECT_EQ(email3.m_nEncoding, 1);
    EXPECT_EQ(email3.m_nCharset, 1);
    // A role left out is disabled and keeps its usual property name.
    EXPECT_FALSE(profile.m_contactFields[DEV_FIELD_BIRTHDAY].IsEnabled());
    EXPECT_EQ(profile.m_contactFields[DEV_FIELD_BIRTHDAY].m_strName, "BDAY");
}

// name becomes part of the gtest test name, so it must be unique and consist of letters, digits
// and underscores. error is the complete message, not just its beginning.
struct BadProfile {
    const char* name;
    const char* text;
    const char* error;
};

class ProfileLoaderRejects : public ::testing::TestWithParam<BadProfile> {};

TEST_P(ProfileLoaderRejects, WithFilePathAndReason) {
    CDeviceProfile profile;
    std::string error;
    // "p.json" is not opened; it is the name that must stand at the front of the message.
    EXPECT_FALSE(ParseDeviceProfileJson(GetParam().text, "p.json", profile, error));
    EXPECT_EQ(error, GetParam().error);
}

// The two required members without the braces, so that a row can open the object before it and add
// its own members after it. The row's addition is then the one thing wrong with the text.
#define BASE R"("decodeMode": "P", "memoLengthLimit": 10)"

const BadProfile kBadProfiles[] = {
    {"NotJson", "{\n \"decodeMode\": }", "p.json: line 2, column 16: not valid JSON"},
    {"NotAnObject", "[]", "p.json: /: expected an object"},
    {"MissingDecodeMode", R"({"memoLengthLimit": 1})", "p.json: /: missing \"decodeMode\""},
    {"MissingMemoLimit", R"({"decodeMode": "P"})", "p.json: /: missing \"memoLengthLimit\""},
    {"DecodeModeTwoCharacters", R"({"decodeMode": "PA", "memoLengthLimit": 1})",
     "p.json: /decodeMode: expected a string of one character"},
    {"DecodeModeEmpty", R"({"decodeMode": "", "memoLengthLimit": 1})",
     "p.json: /decodeMode: expected a string of one character"},
    {"DecodeModeNumber", R"({"decodeMode": 0, "memoLengthLimit": 1})",
     "p.json: /decodeMode: expected a string of one character"},
    {"MemoLimitAbove16Bits", R"({"decodeMode": "P", "memoLengthLimit": 32768})",
     "p.json: /memoLengthLimit: out of range (signed 16-bit, -32768 to 32767)"},
    {"MemoLimitBelow16Bits", R"({"decodeMode": "P", "memoLengthLimit": -32769})",
     "p.json: /memoLengthLimit: out of range (signed 16-bit, -32768 to 32767)"},
    {"MemoLimitHuge", R"({"decodeMode": "P", "memoLengthLimit": 18446744073709551615})",
     "p.json: /memoLengthLimit: out of range (signed 16-bit, -32768 to 32767)"},
    {"MemoLimitFraction", R"({"decodeMode": "P", "memoLengthLimit": 1.5})",
     "p.json: /memoLengthLimit: expected an integer"},
    {"DuplicateTopKey", R"({"decodeMode": "P", "memoLengthLimit": 1, "decodeMode": "A"})",
     "p.json: /decodeMode: key given twice"},
    {"DuplicateNestedKey", "{" BASE R"(, "taskProperties": [[1, "A"]],
        "contactFields": {"note": {"capacity": 1, "capacity": 2}}})",
     "p.json: /contactFields/note/capacity: key given twice"},
    {"DuplicateKeyInsideATable", "{" BASE R"(, "taskProperties": [[1, "A"], [2, {"x": 1, "x": 2}]]})",
     "p.json: /taskProperties/1/1/x: key given twice"},
    {"UnknownTopKey", "{" BASE R"(, "memoLimit": 3})", "p.json: /memoLimit: unknown key"},
    {"DefaultCategoryNotString", "{" BASE R"(, "defaultScheduleCategory": null})",
     "p.json: /defaultScheduleCategory: expected a string"},
    {"CategoryLowerCase", "{" BASE R"(, "scheduleCategories": {"Meeting": {}}})",
     "p.json: /scheduleCategories/Meeting: category name is not upper case"},
    {"CategoryUnknownKey", "{" BASE R"(, "scheduleCategories": {"A/B": {"props": []}}})",
     "p.json: /scheduleCategories/A~1B/props: unknown key"},
    {"TableTooLong",
     "{" BASE R"(, "taskProperties": [[1,"A"],[2,"B"],[3,"C"],[4,"D"],[5,"E"],[6,"F"],[7,"G"],[8,"H"]]})",
     "p.json: /taskProperties: too many entries (8, at most 7)"},
    {"TableEntryNotPair", "{" BASE R"(, "taskProperties": [[1, "A", 2]]})",
     "p.json: /taskProperties/0: expected a [code, name] pair"},
    {"TableCodeNotInteger", "{" BASE R"(, "scheduleCategories": {"M": {"properties": [["8", "SUMMARY"]]}}})",
     "p.json: /scheduleCategories/M/properties/0/0: expected an integer"},
    {"TableCodeAbove32Bits", "{" BASE R"(, "taskProperties": [[2147483648, "A"]]})",
     "p.json: /taskProperties/0/0: out of range (signed 32-bit, -2147483648 to 2147483647)"},
    {"TableNameNotString", "{" BASE R"(, "taskProperties": [[8, 8]]})",
     "p.json: /taskProperties/0/1: expected a string"},
    {"UtcFlagTwo", "{" BASE R"(, "calendarUtc": 2})", "p.json: /calendarUtc: out of range (flag, 0 to 1)"},
    {"UtcFlagBoolean", "{" BASE R"(, "taskUtc": true})", "p.json: /taskUtc: expected an integer"},
    {"CalendarLineUnknown", "{" BASE R"(, "calendarLines": {"DUE": {"size": 1}}})",
     "p.json: /calendarLines/DUE: unknown property"},
    {"TaskLineUnknown", "{" BASE R"(, "taskLines": {"DTEND": {"size": 1}}})",
     "p.json: /taskLines/DTEND: unknown property"},
    {"LineUnknownKey", "{" BASE R"(, "taskLines": {"DUE": {"sizes": 1}}})",
     "p.json: /taskLines/DUE/sizes: unknown key"},
    {"LineEncodingFour", "{" BASE R"(, "calendarLines": {"SUMMARY": {"encoding": 4}}})",
     "p.json: /calendarLines/SUMMARY/encoding: out of range (encoding, 0 to 3)"},
    {"LineCharsetThree", "{" BASE R"(, "calendarLines": {"SUMMARY": {"charset": 3}}})",
     "p.json: /calendarLines/SUMMARY/charset: out of range (charset, 0 to 2)"},
    {"LineNotObject", "{" BASE R"(, "calendarLines": {"RRULE": 5}})",
     "p.json: /calendarLines/RRULE: expected an object"},
    {"CapacityUnknown", "{" BASE R"(, "contactCapacities": {"pagers": 1}})",
     "p.json: /contactCapacities/pagers: unknown key"},
    {"CapacityAbove16Bits", "{" BASE R"(, "contactCapacities": {"fax": 40000}})",
     "p.json: /contactCapacities/fax: out of range (signed 16-bit, -32768 to 32767)"},
    {"AddressOfFive", "{" BASE R"(, "contactCapacities": {"workAddress": [1,2,3,4,5]}})",
     "p.json: /contactCapacities/workAddress: expected an array of 6 integers (extended, street, city, region, "
     "postal code, country)"},
    {"AddressPartNotInteger", "{" BASE R"(, "contactCapacities": {"homeAddress": [1,2,3,4,"5",6]}})",
     "p.json: /contactCapacities/homeAddress/4: expected an integer"},
    {"FieldUnknownRole", "{" BASE R"(, "contactFields": {"email4": {}}})",
     "p.json: /contactFields/email4: unknown field"},
    {"FieldCapacityNotInteger", "{" BASE R"(, "contactFields": {"email1": {"capacity": "40"}}})",
     "p.json: /contactFields/email1/capacity: expected an integer"},
    {"FieldUnknownKey", "{" BASE R"(, "contactFields": {"note": {"size": 40}}})",
     "p.json: /contactFields/note/size: unknown key"},
    {"FieldEncodingNegative", "{" BASE R"(, "contactFields": {"note": {"encoding": -1}}})",
     "p.json: /contactFields/note/encoding: out of range (encoding, 0 to 3)"},
};

// Uses the row's name in place of a running number, so a failing case can be found in the table
// directly.
INSTANTIATE_TEST_SUITE_P(Table, ProfileLoaderRejects, ::testing::ValuesIn(kBadProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileLoader, LeavesTheProfileAsItWasOnError) {
    CDeviceProfile profile;
    std::string error;
    ASSERT_TRUE(ParseDeviceProfileJson(R"({"decodeMode": "A", "memoLengthLimit": 7,
        "scheduleCategories": {"MEETING": {}}})",
                                       "a.json", profile, error))
        << error;
    // The first members are valid and differ from those loaded before; calendarUtc is out of
    // range. A loader that filled the profile while reading would already have stored 'P', 9 or
    // OTHER by then.
    EXPECT_FALSE(ParseDeviceProfileJson(R"({"decodeMode": "P", "memoLengthLimit": 9,
        "scheduleCategories": {"OTHER": {}}, "calendarUtc": 5})",
                                        "b.json", profile, error));
    EXPECT_EQ(profile.m_cDecodeMode, 'A');
    EXPECT_EQ(profile.m_nMemoLengthLimit, 7);
    CObject* found = nullptr;
    // The old category has to be still there and the new one absent, so neither clearing nor
    // adding may happen before the whole text is accepted.
    EXPECT_TRUE(profile.m_mapScheduleCategories.Lookup("MEETING", found));
    EXPECT_FALSE(profile.m_mapScheduleCategories.Lookup("OTHER", found));
}

TEST(ProfileLoader, ReloadReplacesTheCategories) {
    CDeviceProfile profile;
    std::string error;
    ASSERT_TRUE(ParseDeviceProfileJson(R"({"decodeMode": "A", "memoLengthLimit": 7,
        "scheduleCategories": {"MEETING": {}}})",
                                       "a.json", profile, error))
        << error;
    // Both loads succeed on the same profile, and the categories of the second must not be merged
    // with those of the first.
    ASSERT_TRUE(ParseDeviceProfileJson(R"({"decodeMode": "A", "memoLengthLimit": 7,
        "scheduleCategories": {"OTHER": {}}})",
                                       "b.json", profile, error))
        << error;
    CObject* found = nullptr;
    EXPECT_FALSE(profile.m_mapScheduleCategories.Lookup("MEETING", found));
    EXPECT_TRUE(profile.m_mapScheduleCategories.Lookup("OTHER", found));
}

TEST(ProfileLoader, MissingFileNamesTheFile) {
    CDeviceProfile profile;
    std::string error;
    EXPECT_FALSE(LoadDeviceProfileFile("/nonexistent/p.json", profile, error));
    // The reason in brackets is the system's own text for a missing file, so this line depends on
    // the platform's wording.
    EXPECT_EQ(error, "/nonexistent/p.json: cannot read (No such file or directory)");
}

class ExampleProfile : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleProfile, Loads) {
    CDeviceProfile profile;
    std::string error;
    // PIMCONV_SOURCE_DIR must be defined by the build; with it the test finds the profiles
    // whatever directory it runs in.
    const std::string path = std::string(PIMCONV_SOURCE_DIR) + "/config/profiles/" + GetParam();
    EXPECT_TRUE(LoadDeviceProfileFile(path, profile, error)) << error;
}

// A profile added here is loaded by the test above, but it also needs its own name in the function
// below.
INSTANTIATE_TEST_SUITE_P(Shipped, ExampleProfile, ::testing::Values("example-p.json", "example-0.json"),
                         [](const auto& info) {
                             // File names contain "-" and ".", which gtest does not allow in test
                             // names. "example-" has 8 characters, so for "example-p.json" the dot
                             // is at 9 and substr(8, 1) gives "p". Every other name becomes
                             // DecodeMode0, and since names must be unique, a third file would
                             // need a branch of its own.
                             std::string name = info.param;
                             return name.substr(8, name.find('.') - 8) == "p" ? std::string("DecodeModeP")
                                                                              : std::string("DecodeMode0");
                         });

}  // namespace
