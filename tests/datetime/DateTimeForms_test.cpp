/*
 * Checks how date-time values become the text a phone gets and how such texts are read back.
 * Tables of cases run in a chosen time zone and, where the phone matters, under a model scope;
 * zone and model together decide between local and UTC text. The profile functions take a flag for
 * that choice instead. Parsed values are compared through a readable text in which a refused input
 * shows as "invalid", and the last test sends values through writer and reader in turn.
 */
#include "datetime/DateTimeForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DateTimeTestSupport.h"

using dttest::Dt;
using dttest::Text;

namespace {

// Copying into std::string makes EXPECT_EQ compare characters with the tables' const char* texts,
// not pointers.
std::string Str(const CString& s) { return s.GetString(); }

// Family and model name are separate columns because the written form depends on both.
struct FormatCase {
    const char* name;
    PHONE_MODEL_ family;
    const char* model;
    DateTimeValue value;
    const char* expected;
};

// A UTC model name decides first, whatever the family. Without it, families 0, 1 and 4 write local
// time and the other families listed give an empty text. Berlin is two hours ahead of UTC in
// summer, so 12:00 becomes 10:00Z; in winter it is one hour, so 00:30 on January 1 becomes 23:30Z
// on December 31 of the year before.
TEST(FormatDateTimeForModelTest, FormByModel) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    const DateTimeValue summerNoon = Dt(2008, 7, 1, 12);
    // The number itself is a good date, so the odd expected text comes from the status alone: each
    // field reads as -1, which prints as "-001" at four digits and "-1" at two.
    const DateTimeValue invalid(39630.5, DateTimeValue::invalid);
    const std::vector<FormatCase> cases = {
        {"UTC model", PHONE_FAMILY_2, dttest::kUtcModel, summerNoon, "20080701T100000Z"},
        {"UTC model of a local family", PHONE_FAMILY_0, dttest::kUtcModel, summerNoon, "20080701T100000Z"},
        {"UTC model in winter", PHONE_FAMILY_2, dttest::kUtcModel, Dt(2008, 1, 1, 0, 30), "20071231T233000Z"},
        {"local family 0x50000", PHONE_FAMILY_0, dttest::kLocalModel, summerNoon, "20080701T120000"},
        {"local family 0x50001", PHONE_FAMILY_1, dttest::kLocalModel, summerNoon, "20080701T120000"},
        {"local family 0x50004", PHONE_FAMILY_4, dttest::kLocalModel, summerNoon, "20080701T120000"},
        {"family 0x50002 without UTC", PHONE_FAMILY_2, dttest::kLocalModel, summerNoon, ""},
        {"family 0x50003 without UTC", PHONE_FAMILY_3, dttest::kLocalModel, summerNoon, ""},
        {"family 0x50005 without UTC", PHONE_FAMILY_5, dttest::kLocalModel, summerNoon, ""},
        {"HSP without UTC", PHONE_MODEL_HSP, dttest::kLocalModel, summerNoon, ""},
        {"invalid date, local form", PHONE_FAMILY_1, dttest::kLocalModel, invalid, "-001-1-1T-1-1-1"},
        {"invalid date, UTC form", PHONE_FAMILY_2, dttest::kUtcModel, invalid, "-001-1-1T-1-1-1Z"},
        {"null date", PHONE_FAMILY_0, dttest::kLocalModel, DateTimeValue(0.0, DateTimeValue::null), "-001-1-1T-1-1-1"},
        {"no-date value", PHONE_FAMILY_0, dttest::kLocalModel, DateTimeValue(kNoDateValue), "45010101T000000"},
        {"year with leading zeros", PHONE_FAMILY_4, dttest::kLocalModel, Dt(105, 3, 4, 5, 6, 7), "01050304T050607"},
        {"last second of the range", PHONE_FAMILY_4, dttest::kLocalModel, Dt(9999, 12, 31, 23, 59, 59),
         "99991231T235959"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so one row's model is put back before the next is installed.
        dttest::ModelScope model(c.family, c.model);
        EXPECT_EQ(Str(FormatDateTimeForModel(c.value)), c.expected);
    }
}

// With no model there is neither a name nor a family to choose a form by, and the result is empty.
// The reader differs: it falls back to local time.
TEST(FormatDateTimeForModelTest, NoCurrentModelGivesNoText) {
    SetCurrentModel(nullptr);
    EXPECT_EQ(Str(FormatDateTimeForModel(Dt(2008, 7, 1, 12))), "");
}

// The flag decides whether the value is converted, not whether the Z is written. With 0 the local
// 12:00 goes out as 120000Z; with 1 it is first moved to UTC and goes out as 100000Z.
TEST(FormatDateTimeForProfileTest, AlwaysEndsInZ) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    EXPECT_EQ(Str(FormatDateTimeForProfile(Dt(2008, 7, 1, 12), 0)), "20080701T120000Z");
    EXPECT_EQ(Str(FormatDateTimeForProfile(Dt(2008, 7, 1, 12), 1)), "20080701T100000Z");
    EXPECT_EQ(Str(FormatDateTimeForProfile(Dt(2008, 5, 1, 9), 0)), "20080501T090000Z");
    EXPECT_EQ(Str(FormatDateTimeForProfile(Dt(2008, 1, 1, 0, 30), 1)), "20071231T233000Z");
}

struct ParseCase {
    const char* name;
    const char* text;
    std::string expected;
};

// The fixed columns, read on a local-time model so no zone applies.
TEST(ParseDateTimeTest, FixedColumnsAndBadTexts) {
    // Tokyo is nine hours ahead of UTC, so an unwanted conversion would show: the row ending in Z
    // would read 08:59:59 on January 1.
    dttest::ZoneScope zone(dttest::TokyoZone());
    dttest::ModelScope model(PHONE_FAMILY_1, dttest::kLocalModel);
    // Year, month and day take the first 4, 2 and 2 characters, one character is skipped, then
    // hour, minute and second take 2 each. Fewer than eight characters is invalid, while missing
    // time columns count as zero. Digits stop at a letter, so day "1x" is 1 but "0A" is 0 and
    // refused. The five-digit year fails because its month column reads 90.
    const std::vector<ParseCase> cases = {
        {"full form", "20080701T123456", "2008-07-01 12:34:56"},
        {"trailing Z ignored on a local model", "20081231T235959Z", "2008-12-31 23:59:59"},
        {"date only is midnight", "20080101", "2008-01-01 00:00:00"},
        {"short time fills zeros", "20080101T1234", "2008-01-01 12:34:00"},
        {"hour only", "20080101T12", "2008-01-01 12:00:00"},
        {"separator not looked at", "20080101X123456", "2008-01-01 12:34:56"},
        {"leap day", "20080229T000000", "2008-02-29 00:00:00"},
        {"blanks before a column's digits", "2008 1 1T 1 2 3", "2008-01-01 01:02:03"},
        {"a column's digits stop at a letter", "2008011xT000000", "2008-01-01 00:00:00"},
        {"empty", "", "invalid"},
        {"year only", "2008", "invalid"},
        {"seven characters", "2008010", "invalid"},
        {"dashes", "2008-01-01T00:00:00", "invalid"},
        {"letters", "ABCDEFGHIJKLMNO", "invalid"},
        {"month 13", "20081301T000000", "invalid"},
        {"month 00", "20080001T000000", "invalid"},
        {"day 32", "20080132T000000", "invalid"},
        {"day 00", "20080100T000000", "invalid"},
        {"February 30", "20080230T000000", "invalid"},
        {"February 29 of a common year", "20070229T000000", "invalid"},
        {"April 31", "20080431T120000", "invalid"},
        {"year 0", "00000101T000000", "invalid"},
        {"year 99", "00990101T000000", "invalid"},
        {"five-digit year", "999990101T000000", "invalid"},
        {"hour 24", "20080101T240000", "invalid"},
        {"hour 25", "20080101T250000", "invalid"},
        {"minute 60", "20080101T126000", "invalid"},
        {"second 60", "20080101T120060", "invalid"},
        {"negative hour", "20080101T-10000", "invalid"},
        {"day with a letter", "2008010AT000000", "invalid"},
        {"sign in a column of a full-length text", "2008+7+1T+1+2+3", "2008-07-01 01:02:03"},
        {"byte past ASCII in a column",
         "2008\xC3\xA9"
         "01T000000",
         "invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On a local model and with flag 0, all three readers must agree on each row.
        EXPECT_EQ(Text(ParseDateTimeForModel(c.text)), c.expected);
        EXPECT_EQ(Text(ParseDateTimeColumns(c.text)), c.expected);
        EXPECT_EQ(Text(ParseDateTimeForProfile(c.text, 0)), c.expected);
    }
}

struct ModelParseCase {
    const char* name;
    PHONE_MODEL_ family;
    const char* model;
    const char* text;
    const char* expected;
};

// Conversion needs both a UTC model and a trailing Z: 23:59:59Z becomes 08:59:59 the next day in
// Tokyo. The exception is the capability-less name together with family 0, which converts even
// without the Z.
TEST(ParseDateTimeForModelTest, UtcTextsOfUtcModelsBecomeLocal) {
    dttest::ZoneScope zone(dttest::TokyoZone());
    const std::vector<ModelParseCase> cases = {
        {"UTC model with Z, across the new year", PHONE_FAMILY_2, dttest::kUtcModel, "20081231T235959Z",
         "2009-01-01 08:59:59"},
        {"UTC model without Z stays", PHONE_FAMILY_2, dttest::kUtcModel, "20081231T235959", "2008-12-31 23:59:59"},
        {"local model ignores Z", PHONE_FAMILY_2, dttest::kLocalModel, "20081231T235959Z", "2008-12-31 23:59:59"},
        {"capability-less model converts without Z", PHONE_FAMILY_0, dttest::kCapabilityLessModel, "20081231T235959",
         "2009-01-01 08:59:59"},
        {"capability-less name on another family needs the Z", PHONE_FAMILY_1, dttest::kCapabilityLessModel,
         "20081231T235959", "2008-12-31 23:59:59"},
        {"invalid text stays invalid", PHONE_FAMILY_2, dttest::kUtcModel, "20080230T000000Z", "invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dttest::ModelScope model(c.family, c.model);
        EXPECT_EQ(Text(ParseDateTimeForModel(c.text)), c.expected);
    }
}

TEST(ParseDateTimeForModelTest, NoCurrentModelReadsLocalTime) {
    dttest::ZoneScope zone(dttest::TokyoZone());
    SetCurrentModel(nullptr);
    EXPECT_EQ(Text(ParseDateTimeForModel("20081231T235959Z")), "2008-12-31 23:59:59");
}

// Flag and Z are both needed; if either is missing, 10:00 stays 10:00.
TEST(ParseDateTimeForProfileTest, ConvertsOnlyFlaggedUtcTexts) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    EXPECT_EQ(Text(ParseDateTimeForProfile("20080701T100000Z", 1)), "2008-07-01 12:00:00");
    EXPECT_EQ(Text(ParseDateTimeForProfile("20080701T100000Z", 0)), "2008-07-01 10:00:00");
    EXPECT_EQ(Text(ParseDateTimeForProfile("20080701T100000", 1)), "2008-07-01 10:00:00");
}

// Sydney has its summer time in January, so the dates cover both offsets. On the UTC model July 1
// 00:00:01 is written as June 30 14:00:01Z and must come back to July.
TEST(DateTimeFormsTest, WrittenTextReadsBackToTheSameValue) {
    dttest::ZoneScope zone(dttest::SydneyZone());
    for (const char* name : {dttest::kUtcModel, dttest::kLocalModel}) {
        SCOPED_TRACE(name);
        // Family 1 writes local text for a name without UTC; a family such as 2 would give an
        // empty text and nothing to read back.
        dttest::ModelScope model(PHONE_FAMILY_1, name);
        for (const DateTimeValue& v : {Dt(2026, 1, 15, 12), Dt(2026, 7, 1, 0, 0, 1), Dt(2026, 12, 31, 23, 59, 59)})
            EXPECT_EQ(Text(ParseDateTimeForModel(FormatDateTimeForModel(v))), Text(v));
    }
}

}  // namespace
