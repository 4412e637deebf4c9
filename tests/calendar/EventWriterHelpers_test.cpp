// The writer helpers: the escape and cut of a value per family, the task
// date form, and the anniversary rewrite of the capability-less model.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"
#include "calendar/EventWriterHelpers_p.h"
#include "datetime/KeywordTables.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// Tests the writer's helpers, most of them by direct calls: EscapeForModel, FormatTaskDate and
// IsAnniversaryAsDescription. Each takes the phone from the current PhoneScope and not from an
// argument, so a phone is set up before every call. The later tests reach the anniversary rewrite
// through CalItemToVCal, because it shows only in the written object and in the flag it clears.
// They fix zone and clock, as the rewritten dates come from the current time.
TEST(EscapeForModel, EscapesByFamily) {
    struct Row {
        const char* name;
        PHONE_MODEL_ family;
        std::vector<ModelPredicate> predicates;
        const char* expected;
    };
    // The same text runs through each phone, so a row differs just in which characters gain a
    // backslash. Families 0 and 1 escape the semicolon unless one of the two Tarn predicates
    // holds. A family value outside the known ones yields an empty string, not the text unchanged.
    const Row rows[] = {
        {"family 4 escapes four characters", PHONE_FAMILY_4, {}, "a\\:b\\;c\\,d\\\\e"},
        {"family 0 escapes semicolons", PHONE_FAMILY_0, {}, "a:b\\;c,d\\e"},
        {"family 1 escapes semicolons", PHONE_FAMILY_1, {}, "a:b\\;c,d\\e"},
        {"Tarn 3 escapes nothing", PHONE_FAMILY_1, {P::IsTarn3OfQuillBased}, "a:b;c,d\\e"},
        {"Tarn 2.5 escapes nothing", PHONE_FAMILY_0, {P::IsTarn25OfQuillBased}, "a:b;c,d\\e"},
        {"family 2", PHONE_FAMILY_2, {}, "a:b;c,d\\e"},
        {"family 3", PHONE_FAMILY_3, {}, "a:b;c,d\\e"},
        {"family 5", PHONE_FAMILY_5, {}, "a:b;c,d\\e"},
        {"HSP", PHONE_MODEL_HSP, {}, "a:b;c,d\\e"},
        {"unknown family drops everything", PHONE_MODEL_(0x50007), {}, ""},
    };
    for (const Row& r : rows) {
        PhoneScope phone(Phone(r.family, {}, r.predicates));
        // The text has nine characters, so the limit of 100 never cuts and only the escaping is
        // seen.
        EXPECT_EQ(EscapeForModel("a:b;c,d\\e", 100).str(), r.expected) << r.name;
    }
}

// The limit counts characters of the unescaped text, so the result may be longer than the limit:
// four semicolons cut to two come out as four characters with their backslashes.
TEST(EscapeForModel, CutsCharactersBeforeEscaping) {
    struct Row {
        const char* name;
        std::string text;
        int limit;
        std::string expected;
    };
    // Characters are counted in UTF-16 units, not in bytes. A two-byte or three-byte UTF-8
    // character counts as one, an emoji as two. So a and an emoji need a limit of 3; at 2 the
    // emoji is dropped whole and only a is left. A negative limit acts like 0.
    const Row rows[] = {
        {"escape after the cut", ";;;;", 2, "\\;\\;"},
        {"two-byte characters", Repeat("\xC3\xA9", 5), 3, Repeat("\xC3\xA9", 3)},
        {"three-byte characters", Repeat("\xE2\x82\xAC", 4), 2, Repeat("\xE2\x82\xAC", 2)},
        {"a pair whose second half falls past the limit is dropped", "a\xF0\x9F\x98\x80", 2, "a"},
        {"a whole pair fits", "a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80"},
        {"limit 0", "abc", 0, ""},
        {"negative limit", "abc", -5, ""},
        {"shorter than the limit", "ab", 15, "ab"},
    };
    // Family 0 is chosen because it escapes semicolons, which the first row needs to show that the
    // cut comes first.
    PhoneScope phone{Phone(PHONE_FAMILY_0)};
    for (const Row& r : rows) EXPECT_EQ(EscapeForModel(r.text.c_str(), r.limit).str(), r.expected) << r.name;
}

TEST(FormatTaskDate, LocalFieldsWithoutConversion) {
    // Tokyo is nine hours ahead of UTC, so any conversion would be visible in the hour. The
    // expected text keeps 17:45:30 even where it ends in Z.
    ZoneScope zone(TokyoZone());
    const DateTimeValue due = Dt(2008, 7, 5, 17, 45, 30);
    {
        PhoneScope phone(Phone(PHONE_FAMILY_2, {}, {P::IsUseUTCA}));
        EXPECT_EQ(FormatTaskDate(due, 0).str(), "20080705T174530Z");
        // The second argument set to 1 clears the time of day to midnight while the date stays.
        EXPECT_EQ(FormatTaskDate(due, 1).str(), "20080705T000000Z");
    }
    {
        // Family 4 writes no Z and ignores the second argument, so both calls give the same text.
        PhoneScope phone{Phone(PHONE_FAMILY_4)};
        EXPECT_EQ(FormatTaskDate(due, 0).str(), "20080705T174530");
        EXPECT_EQ(FormatTaskDate(due, 1).str(), "20080705T174530");
    }
}

// Family 4 says yes unless it is the extended card. Families 0 and 1 say yes only inside
// DescriptionSwapModels, and the group has no effect on the others tested.
TEST(AnniversaryAsDescription, ByFamilyAndGroup) {
    struct Row {
        const char* name;
        PHONE_MODEL_ family;
        std::vector<ModelGroup> groups;
        bool expected;
    };
    const Row rows[] = {
        {"family 4", PHONE_FAMILY_4, {}, true},
        {"family 4 extended card", PHONE_FAMILY_4, {G::ExtendedCardModels}, false},
        {"family 0 swap model", PHONE_FAMILY_0, {G::DescriptionSwapModels}, true},
        {"family 1 swap model", PHONE_FAMILY_1, {G::DescriptionSwapModels}, true},
        {"family 1", PHONE_FAMILY_1, {}, false},
        {"family 2 swap model", PHONE_FAMILY_2, {G::DescriptionSwapModels}, false},
        {"HSP", PHONE_MODEL_HSP, {G::DescriptionSwapModels}, false},
    };
    for (const Row& r : rows) {
        PhoneScope phone(Phone(r.family, r.groups));
        EXPECT_EQ(IsAnniversaryAsDescription(), r.expected) << r.name;
    }
}

// The capability-less model's anniversary: dates of today, RRULE -1.
struct RewriteRow {
    const char* name;
    TIME_ZONE_INFORMATION zone;
    // Whether the item already recurs. The result is RRULE:-1 both ways, added when there was no
    // rule and replacing the one that was there.
    bool recurring;
    // The lines between CATEGORIES and END, which are the same for all zones and are added by the
    // test.
    std::vector<std::string> lines;
};

class AnniversaryRewrite : public ::testing::TestWithParam<RewriteRow> {};

void PrintTo(const RewriteRow& r, std::ostream* os) { *os << r.name; }

// The item is dated 1990, yet no expected line mentions that year: both dates are rebuilt from the
// fixed clock and the row's zone.
TEST_P(AnniversaryRewrite, WritesTodayAndAnEndlessRule) {
    const RewriteRow& r = GetParam();
    // The rewrite needs this pairing of family and group together with the anniversary flag set
    // below.
    PhoneScope phone(Phone(PHONE_FAMILY_0, {G::CapabilityLessModels}));
    ZoneScope zone(r.zone);
    NowScope now(2008, 6, 10, 18, 30, 40);
    CVCalParser parser;
    parser.SetCapability(BuildCap(FullCap()));
    CVCalItem item;
    item.m_nCategory = CATEGORY_ANNIVERSARY;
    item.m_calendar.m_bAnniversary = 1;
    item.m_calendar.m_dtStart = Dt(1990, 3, 4);
    item.m_calendar.m_dtEnd = Dt(1990, 3, 5);
    item.m_calendar.m_strSubject = "Wedding";
    item.m_calendar.m_bIsRecurring = r.recurring;
    // Type 5 with interval 1 is a yearly rule. It matters only in the row where recurring is true,
    // and there RRULE:-1 must replace it.
    item.m_calendar.m_nRecurrenceType = 5;
    item.m_calendar.m_nInterval = 1;
    item.m_calendar.m_nOccurrences = 0;

    // Text already in the caller's string is not the writer's to rewrite.
    CString out = "DTSTART:19000101T000000\r\n";
    ASSERT_EQ(parser.CalItemToVCal(&item, out), 0);
    std::vector<std::string> lines{"BEGIN:VEVENT", "CATEGORIES:ANNIVERSARY"};
    lines.insert(lines.end(), r.lines.begin(), r.lines.end());
    lines.push_back("END:VEVENT");
    // The old text begins with a DTSTART line of its own, so a rewrite that searched the whole
    // string would change the wrong line.
    EXPECT_EQ(out.str(), "DTSTART:19000101T000000\r\n" + VCal(lines));
    // The writer clears the flag in the caller's item. A second call with the same item would
    // therefore write it without the rewrite.
    EXPECT_EQ(item.m_calendar.m_bAnniversary, 0);
}

// The start has today's local date and an hour that equals the standard offset plus 10, wrapped at
// 24: Tokyo 9 + 10 = 19, New York -5 + 10 = 5, UTC-11 gives -1 and so 23. The end has the local
// time of the clock, 18:30:40 UTC shifted by the zone with daylight saving included; in Tokyo that
// is 03:30:40 on the 11th. Both end in Z although they are local.
const RewriteRow kRewriteRows[] = {
    // 2008-06-11 03:30:40 local; +9 hours gives the start hour 19.
    {"TokyoWithoutDaylightSaving",
     TokyoZone(),
     false,
     {"DTSTART:20080611T190000Z", "DTEND:20080611T033040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    // 20:30:40 local in summer; a zone with daylight saving ends tomorrow.
    {"BerlinWithDaylightSavingReplacesTheRule",
     BerlinZone(),
     true,
     {"DTSTART:20080610T110000Z", "DTEND:20080611T203040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"NewYork",
     NewYorkZone(),
     false,
     {"DTSTART:20080610T050000Z", "DTEND:20080611T143040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"UtcMinus11",
     OffsetZone(-11),
     false,
     {"DTSTART:20080610T230000Z", "DTEND:20080610T073040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"UtcMinus10",
     OffsetZone(-10),
     false,
     {"DTSTART:20080610T000000Z", "DTEND:20080610T083040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"UtcPlus12",
     OffsetZone(12),
     false,
     {"DTSTART:20080611T220000Z", "DTEND:20080611T063040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    // Beyond -11..+12 the hour goes on around the clock.
    {"UtcPlus13",
     OffsetZone(13),
     false,
     {"DTSTART:20080611T230000Z", "DTEND:20080611T073040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"UtcPlus14",
     OffsetZone(14),
     false,
     {"DTSTART:20080611T000000Z", "DTEND:20080611T083040Z", "SUMMARY:Wedding", "RRULE:-1"}},
    {"UtcMinus12",
     OffsetZone(-12),
     false,
     {"DTSTART:20080610T220000Z", "DTEND:20080610T063040Z", "SUMMARY:Wedding", "RRULE:-1"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AnniversaryRewrite, ::testing::ValuesIn(kRewriteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row meets two of the three conditions and misses one: the family, the group or the flag.
// The 1990 date must then come out unchanged.
TEST(AnniversaryRewriteScope, OnlyTheCapabilityLessModelOfFamily0) {
    struct Row {
        const char* name;
        PHONE_MODEL_ family;
        std::vector<ModelGroup> groups;
        int anniversaryFlag;
    };
    const Row rows[] = {
        {"family 1 in the group", PHONE_FAMILY_1, {G::CapabilityLessModels}, 1},
        {"family 0 outside the group", PHONE_FAMILY_0, {}, 1},
        {"flag not set", PHONE_FAMILY_0, {G::CapabilityLessModels}, 0},
    };
    // Same zone and clock as the first rewrite row, so a rewrite that should not happen would show
    // up as 20080611T190000Z.
    ZoneScope zone(TokyoZone());
    NowScope now(2008, 6, 10, 18, 30, 40);
    for (const Row& r : rows) {
        PhoneScope phone(Phone(r.family, r.groups));
        CVCalParser parser;
        // Declaring DTSTART alone keeps the object to two property lines. CATEGORIES is written
        // without being declared.
        parser.SetCapability(BuildCap(Cap{{"DTSTART"}}));
        CVCalItem item;
        item.m_nCategory = CATEGORY_ANNIVERSARY;
        item.m_calendar.m_bAnniversary = r.anniversaryFlag;
        item.m_calendar.m_dtStart = Dt(1990, 3, 4);
        CString out;
        ASSERT_EQ(parser.CalItemToVCal(&item, out), 0) << r.name;
        EXPECT_EQ(out.str(), VCal({"BEGIN:VEVENT", "CATEGORIES:ANNIVERSARY", "DTSTART:19900304T000000", "END:VEVENT"}))
            << r.name;
        // Outside the rewrite the writer leaves the flag as it was, set or not.
        EXPECT_EQ(item.m_calendar.m_bAnniversary, r.anniversaryFlag) << r.name;
    }
}

}  // namespace
