// Dates, rules and alarms one table per direction. Written: an event without
// an end, without a start, with a reminder but no start, with a rule of the
// record's default count, on every family, the HSP writer and the profile
// path, and on the models without a date form. Read: the rule ends given as
// a day, numeric UTC offsets, and DALARM, on both paths.
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarRecordText.h"
#include "CalendarTestSupport.h"
#include "datetime/KeywordTables.h"
#include "support/ProfileFixture.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using P = ModelPredicate;

// The phone a row writes for or reads from: a model of a family with its
// predicates, or the device profile of the profile path (its UTC flag).
struct Path {
    const char* name;
    PHONE_MODEL_ family;
    std::vector<ModelPredicate> predicates;
    bool profile = false;
    int utc = 1;  // the profile's calendarUtc and taskUtc
};

const Path kF0{"F0", PHONE_FAMILY_0, {}};
const Path kF1{"F1", PHONE_FAMILY_1, {}};
const Path kF2{"F2", PHONE_FAMILY_2, {P::IsUseUTCA}};
const Path kF3{"F3", PHONE_FAMILY_3, {P::IsUseUTCA}};
const Path kF4{"F4", PHONE_FAMILY_4, {}};
const Path kF5{"F5", PHONE_FAMILY_5, {P::IsUseUTCA}};
const Path kHSP{"HSP", PHONE_MODEL_HSP, {P::IsUseUTCA}};
const Path kF3Local{"F3Local", PHONE_FAMILY_3, {}};
const Path kHSPLocal{"HSPLocal", PHONE_MODEL_HSP, {}};
const Path kProfile{"Profile", PHONE_FAMILY_0, {}, true, 1};
const Path kProfileLocal{"ProfileLocal", PHONE_FAMILY_0, {}, true, 0};

std::string ProfileJson(int utc) {
    const std::string flag = std::to_string(utc);
    return R"({"decodeMode": "P", "memoLengthLimit": 1, "defaultScheduleCategory": "APPOINTMENT",
        "scheduleCategories": {"APPOINTMENT": {"properties": [[8, "SUMMARY"]]}},
        "taskProperties": [[8, "SUMMARY"]], "calendarUtc": )" +
           flag + R"(, "taskUtc": )" + flag + R"(,
        "calendarLines": {"DTSTART": {"size": 20}, "DTEND": {"size": 20}, "SUMMARY": {"size": 20},
                          "AALARM": {"size": 20}, "RRULE": {"size": 40}},
        "taskLines": {"DTSTART": {"size": 20}, "DUE": {"size": 20}, "SUMMARY": {"size": 20},
                      "AALARM": {"size": 20}}})";
}

// ---------------------------------------------------------------- writing

struct WriteCase {
    const char* name;
    std::vector<Path> paths;  // each writes the same lines
    std::function<void(CCalendarItem&)> fill;
    std::vector<std::string> lines;  // between BEGIN:VEVENT and END:VEVENT
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// "Dentist" on 6 May 2024 at 18:00 (Berlin, UTC+2), with the members a
// record has when the host leaves them alone.
void NoEnd(CCalendarItem& c) {
    c.m_strSubject = "Dentist";
    c.m_dtStart = Dt(2024, 5, 6, 18, 0);
}
void NoStart(CCalendarItem& c) {
    c.m_strSubject = "Dentist";
    c.m_dtEnd = Dt(2024, 5, 6, 19, 0);
}
void ReminderWithoutStart(CCalendarItem& c) {
    c.m_strSubject = "Dentist";
    c.m_bReminderSet = 1;
    c.m_nReminderUnit = 1;
    c.m_nReminderLead = 15;
}
// Daily, interval 1, the record's count -1 and no end date.
void DefaultCount(CCalendarItem& c) {
    NoEnd(c);
    c.m_dtEnd = Dt(2024, 5, 6, 19, 0);
    c.m_bIsRecurring = 1;
    c.m_nRecurrenceType = 1;
    c.m_nInterval = 1;
}
// Everything dated: start, end, reminder and a rule with an end date.
void AllDated(CCalendarItem& c) {
    DefaultCount(c);
    c.m_bReminderSet = 1;
    c.m_nReminderUnit = 1;
    c.m_nReminderLead = 15;
    c.m_dtPatternEnd = Dt(2024, 6, 30, 18, 0);
}

const std::vector<Path> kLocal{kF0, kF1};
const std::vector<Path> kUtc{kF2, kF3, kF5, kHSP};

const WriteCase kWriteCases[] = {
    {"LocalNoEnd", kLocal, NoEnd, {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T180000", "SUMMARY:Dentist"}},
    {"LocalNoStart", kLocal, NoStart, {"CATEGORIES:APPOINTMENT", "DTEND:20240506T190000", "SUMMARY:Dentist"}},
    {"LocalReminderWithoutStart", kLocal, ReminderWithoutStart, {"CATEGORIES:APPOINTMENT", "SUMMARY:Dentist"}},
    {"LocalDefaultCount",
     kLocal,
     DefaultCount,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T180000", "DTEND:20240506T190000", "SUMMARY:Dentist", "RRULE:D1 #0"}},
    {"UtcNoEnd", kUtc, NoEnd, {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T160000Z", "SUMMARY:Dentist"}},
    {"UtcNoStart", kUtc, NoStart, {"CATEGORIES:APPOINTMENT", "DTEND:20240506T170000Z", "SUMMARY:Dentist"}},
    {"UtcReminderWithoutStart", kUtc, ReminderWithoutStart, {"CATEGORIES:APPOINTMENT", "SUMMARY:Dentist"}},
    {"UtcDefaultCount",
     kUtc,
     DefaultCount,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T160000Z", "DTEND:20240506T170000Z", "SUMMARY:Dentist",
      "RRULE:D1 #0"}},
    {"F4NoEnd",
     {kF4},
     NoEnd,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T180000", "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dentist",
      "CLASS:PUBLIC"}},
    {"F4NoStart",
     {kF4},
     NoStart,
     {"CATEGORIES:APPOINTMENT", "DTEND:20240506T190000", "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dentist",
      "CLASS:PUBLIC"}},
    {"F4ReminderWithoutStart",
     {kF4},
     ReminderWithoutStart,
     {"CATEGORIES:APPOINTMENT", "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dentist", "CLASS:PUBLIC"}},
    {"F4DefaultCount",
     {kF4},
     DefaultCount,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T180000", "DTEND:20240506T190000",
      "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dentist", "CLASS:PUBLIC", "RRULE:D1 #0"}},
    {"ProfileNoEnd", {kProfile}, NoEnd, {"DTSTART:20240506T160000Z", "SUMMARY:Dentist"}},
    {"ProfileNoStart", {kProfile}, NoStart, {"DTEND:20240506T170000Z", "SUMMARY:Dentist"}},
    {"ProfileReminderWithoutStart", {kProfile}, ReminderWithoutStart, {"SUMMARY:Dentist"}},
    {"ProfileDefaultCount",
     {kProfile},
     DefaultCount,
     {"DTSTART:20240506T160000Z", "DTEND:20240506T170000Z", "SUMMARY:Dentist", "RRULE:D1  #0"}},
    // The same record dated throughout, where a date can be written (a
    // count beside an end date stands as the record has it)...
    {"LocalAllDated",
     kLocal,
     AllDated,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20240506T180000", "DTEND:20240506T190000", "SUMMARY:Dentist",
      "AALARM:20240506T174500;-PT15M;1;", "RRULE:D1 20240630T180000"}},
    {"ProfileAllDated",
     {kProfile},
     AllDated,
     {"DTSTART:20240506T160000Z", "DTEND:20240506T170000Z", "SUMMARY:Dentist", "AALARM:20240506T154500Z;-PT15M;1;",
      "RRULE:D1 20240630T160000Z #-1"}},
    // ... and on the models that have no date form: no date, alarm or
    // end-dated rule line at all.
    {"NoDateFormAllDated", {kF3Local, kHSPLocal}, AllDated, {"CATEGORIES:APPOINTMENT", "SUMMARY:Dentist"}},
    {"NoDateFormDefaultCount",
     {kF3Local, kHSPLocal},
     DefaultCount,
     {"CATEGORIES:APPOINTMENT", "SUMMARY:Dentist", "RRULE:D1 #0"}},
};

// The object's text for the row's phone; the block between the frame lines.
std::string Written(const Path& path, CVCalItem& item) {
    CVCalParser parser;
    CString out;
    if (path.profile) {
        auto profile = profiletest::MakeProfile(ProfileJson(path.utc));
        parser.m_pProfile = profile.get();
        EXPECT_EQ(parser.CalItemToVCal12(&item, out), 0);
        parser.m_pProfile = nullptr;
    } else {
        PhoneScope phone(Phone(path.family, {}, path.predicates));
        parser.SetCapability(BuildCap(FullCap()));
        const int result =
            path.family == PHONE_MODEL_HSP ? parser.CalItemToVCal_HSP(&item, out) : parser.CalItemToVCal(&item, out);
        EXPECT_EQ(result, 0);
    }
    return out.str();
}

// Lines whose value is a date (or holds one) that is empty, or whose year
// lies outside 1900 to 4000: the record's "no date" and default start.
std::vector<std::string> BadDateLines(const std::string& text) {
    std::vector<std::string> bad;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string name = line.substr(0, line.find_first_of(":;"));
        if (name != "DTSTART" && name != "DTEND" && name != "DUE" && name != "AALARM" && name != "DALARM" &&
            name != "RRULE")
            continue;
        const std::string value = line.substr(line.find(':') + 1);
        bool fault = value.empty() || value[0] == ';';
        // Each date-time of the value ("20240506T180000Z" in a rule or before
        // an alarm's ';').
        std::istringstream tokens(value);
        for (std::string token; std::getline(tokens, token, ';');) {
            std::istringstream words(token);
            for (std::string word; words >> word;) {
                if (word.size() < 15 || word[8] != 'T') continue;
                const int year = std::atoi(word.substr(0, 4).c_str());
                if (year < 1900 || year > 4000) fault = true;
            }
        }
        if (fault) bad.push_back(line);
    }
    return bad;
}

class EventDatesWritten : public ::testing::TestWithParam<WriteCase> {};

TEST_P(EventDatesWritten, HoldOnlyTheRecordsDates) {
    const WriteCase& c = GetParam();
    ZoneScope zone(BerlinZone());
    std::vector<std::string> lines{"BEGIN:VEVENT"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("END:VEVENT");
    for (const Path& path : c.paths) {
        SCOPED_TRACE(path.name);
        CVCalItem item;
        item.m_nCategory = CATEGORY_APPOINTMENT;
        c.fill(item.m_calendar);
        const std::string text = Written(path, item);
        EXPECT_EQ(text, VCal(lines));
        EXPECT_EQ(BadDateLines(text), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EventDatesWritten, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- reading

struct ReadCase {
    const char* name;
    Path path;
    TIME_ZONE_INFORMATION zone;
    int category;                    // -1 an event, 2 a task (the profile path: 0 an event)
    std::vector<std::string> lines;  // between BEGIN:VEVENT (or VTODO) and its END
    Members expected;                // the members that differ from a fresh item
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

const int kEvent = CATEGORY_NONE;
const int kTask = CATEGORY_TASK;
const int kProfileEvent = 0;

// A start of 1 March 2024, 15:00 UTC: 16:00 in Berlin.
const char* const kStartZ = "DTSTART:20240301T150000Z";

Members Rule(const char* start, int type, const char* end, Members more = {}) {
    Members m{{"cal.start", start},
              {"cal.recurring", "1"},
              {"cal.recurrenceType", std::to_string(type)},
              {"cal.interval", "1"},
              {"cal.patternEnd", end}};
    for (const auto& [key, value] : more) m[key] = value;
    return m;
}

// A start of 15:00 with a reminder of the lead in the unit.
Members Reminder(int unit, int lead) {
    return {{"cal.start", "2024-03-01 15:00:00"},
            {"cal.reminderSet", "1"},
            {"cal.reminderUnit", std::to_string(unit)},
            {"cal.reminderLead", std::to_string(lead)}};
}

// The model path sets the category of an item without CATEGORIES.
Members Event(Members m) {
    m["category"] = "0";
    return m;
}

const ReadCase kReadCases[] = {
    // A rule's end given as a day is that day at the start's time of day,
    // for every rule type.
    {"DailyEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:D1 20240315"},
     Event(Rule("2024-03-01 16:00:00", 1, "2024-03-15 16:00:00"))},
    {"WeeklyEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:W1 FR 20240329"},
     Event(Rule("2024-03-01 16:00:00", 2, "2024-03-29 16:00:00", {{"cal.dayOfWeekMask", "32"}}))},
    {"MonthlyByDayEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:MD1 12 20241212"},
     Event(Rule("2024-03-01 16:00:00", 3, "2024-12-12 16:00:00", {{"cal.dayOfMonth", "12"}}))},
    {"MonthlyByPositionEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:MP1 1+ MO 20241231"},
     Event(Rule("2024-03-01 16:00:00", 4, "2024-12-31 16:00:00", {{"cal.instance", "1"}, {"cal.dayOfWeekMask", "2"}}))},
    {"YearlyByDayEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:YD1 20290301"},
     Event(Rule("2024-03-01 16:00:00", 5, "2029-03-01 16:00:00"))},
    {"YearlyByMonthEndsOnADay",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:YM1 3 20290301"},
     Event(Rule("2024-03-01 16:00:00", 6, "2029-03-01 16:00:00", {{"cal.monthOfYear", "3"}}))},
    // The start may follow the rule; a local model takes the local start.
    {"DayEndAfterTheRuleOnALocalModel",
     kF1,
     BerlinZone(),
     kEvent,
     {"RRULE:D2 20240315", "DTSTART:20240301T093000"},
     Event(Rule("2024-03-01 09:30:00", 1, "2024-03-15 09:30:00", {{"cal.interval", "2"}}))},
    {"DayEndWithoutAStartIsMidnight",
     kF3,
     UtcZone(),
     kEvent,
     {"RRULE:D1 20240315"},
     Event(Rule("1899-12-30 00:00:00", 1, "2024-03-15 00:00:00"))},
    // The end forms read before read as before.
    {"DateTimeEndAsBefore",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:D1 20240315T150000Z"},
     Event(Rule("2024-03-01 16:00:00", 1, "2024-03-15 16:00:00"))},
    {"CountEndAsBefore",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:D1 #5"},
     Event(Rule("2024-03-01 16:00:00", 1, "none", {{"cal.occurrences", "5"}}))},
    {"NotADayIsNoEnd",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:D1 20241332"},
     Event(Rule("2024-03-01 16:00:00", 1, "none"))},
    {"EndWithAnOffset",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "RRULE:D1 20240315T120000-0400"},
     Event(Rule("2024-03-01 16:00:00", 1, "2024-03-15 17:00:00"))},
    {"ProfileDayEnd",
     kProfile,
     BerlinZone(),
     kProfileEvent,
     {"RRULE:MD1 12 20241212", kStartZ},
     Rule("2024-03-01 16:00:00", 3, "2024-12-12 16:00:00", {{"cal.dayOfMonth", "12"}})},

    // A numeric offset names an instant on every model and both paths; a
    // bare Z is UTC only on a UTC model (or with the profile's flag).
    {"OffsetOnAUtcModel",
     kF3,
     UtcZone(),
     kEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     Event({{"cal.start", "2024-03-01 15:00:00"}, {"cal.end", "2024-03-01 16:00:00"}})},
    {"OffsetOnAUtcModelInBerlin",
     kF3,
     BerlinZone(),
     kEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     Event({{"cal.start", "2024-03-01 16:00:00"}, {"cal.end", "2024-03-01 17:00:00"}})},
    {"OffsetOnALocalModel",
     kF1,
     UtcZone(),
     kEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     Event({{"cal.start", "2024-03-01 15:00:00"}, {"cal.end", "2024-03-01 16:00:00"}})},
    {"OffsetOnALocalModelInBerlin",
     kF1,
     BerlinZone(),
     kEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     Event({{"cal.start", "2024-03-01 15:00:00"}, {"cal.end", "2024-03-01 17:00:00"}})},
    {"OffsetForms",
     kF4,
     NewYorkZone(),
     kEvent,
     {"DTSTART:20240301T170000+0200", "DTEND:20240301T203000+05:30"},
     {{"category", "6"}, {"cal.start", "2024-03-01 10:00:00"}, {"cal.end", "2024-03-01 10:00:00"}}},
    {"OffsetOfWholeHours",
     kF0,
     TokyoZone(),
     kEvent,
     {"DTSTART:20240301T120000-03", "DTEND:20240301T120000+00"},
     Event({{"cal.start", "2024-03-02 00:00:00"}, {"cal.end", "2024-03-01 21:00:00"}})},
    {"NotAnOffsetAsBefore",
     kF3,
     UtcZone(),
     kEvent,
     {"DTSTART:20240301T150000+9", "DTEND:20240301T160000+0960"},
     Event({{"cal.start", "2024-03-01 15:00:00"}, {"cal.end", "2024-03-01 16:00:00"}})},
    {"ProfileOffsetWithUtcFlag",
     kProfile,
     BerlinZone(),
     kProfileEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     {{"cal.start", "2024-03-01 16:00:00"}, {"cal.end", "2024-03-01 17:00:00"}}},
    {"ProfileOffsetWithoutUtcFlag",
     kProfileLocal,
     BerlinZone(),
     kProfileEvent,
     {kStartZ, "DTEND:20240301T120000-0400"},
     {{"cal.start", "2024-03-01 15:00:00"}, {"cal.end", "2024-03-01 17:00:00"}}},

    // DALARM is the reminder when there is no AALARM.
    {"DisplayAlarmAlone", kF3, UtcZone(), kEvent, {kStartZ, "DALARM:20240301T144500Z"}, Event(Reminder(1, 15))},
    {"DisplayAlarmWithItsLead",
     kF1,
     UtcZone(),
     kEvent,
     {"DALARM:20240301T140000;-PT1H;1;", "DTSTART:20240301T150000"},
     Event(Reminder(2, 1))},
    {"AudioAlarmWinsOverDisplayAlarm",
     kF3,
     UtcZone(),
     kEvent,
     {kStartZ, "DALARM:20240301T144500Z", "AALARM:20240301T143000Z"},
     Event(Reminder(1, 30))},
    {"DisplayAlarmOfATask",
     kF3,
     UtcZone(),
     kTask,
     {"SUMMARY:Report", "DALARM:20240301T144500Z"},
     {{"task.subject", "Report"}, {"task.reminderSet", "1"}, {"task.reminder", "2024-03-01 14:45:00"}}},
    {"DisplayAlarmOnTheHSPTwin", kHSP, UtcZone(), kEvent, {kStartZ, "DALARM:20240301T144500Z"}, Event(Reminder(1, 15))},
    {"ProfileDisplayAlarmAlone",
     kProfile,
     UtcZone(),
     kProfileEvent,
     {"DALARM:20240301T144500Z", kStartZ},
     Reminder(1, 15)},
    {"ProfileAudioAlarmWins",
     kProfile,
     UtcZone(),
     kProfileEvent,
     {kStartZ, "AALARM:20240301T143000Z", "DALARM:20240301T144500Z"},
     Reminder(1, 30)},
    {"ProfileDisplayAlarmOfATask",
     kProfile,
     UtcZone(),
     kTask,
     {"DALARM:20240301T144500Z"},
     {{"task.reminderSet", "1"}, {"task.reminder", "2024-03-01 14:45:00"}}},
};

class EventDatesRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EventDatesRead, FillTheItem) {
    const ReadCase& c = GetParam();
    ZoneScope zone(c.zone);
    const char* block = c.category == kTask ? "VTODO" : "VEVENT";
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:" + std::string(block) + "\r\n";
    for (const auto& line : c.lines) text += line + "\r\n";
    text += "END:" + std::string(block) + "\r\nEND:VCALENDAR\r\n";

    CVCalParser parser;
    CVCalItem item;
    item.m_nCategory = c.category;
    if (c.path.profile) {
        auto profile = profiletest::MakeProfile(ProfileJson(c.path.utc));
        parser.m_pProfile = profile.get();
        ASSERT_EQ(parser.ParseToCalendar12(CString(text), &item), 0);
        parser.m_pProfile = nullptr;
    } else {
        PhoneScope phone(Phone(c.path.family, {}, c.path.predicates));
        ASSERT_EQ(parser.ParseToCalendar(text.c_str(), &item), 0);
    }
    EXPECT_EQ(ItemMembers(item), ExpectedMembers(c.category, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, EventDatesRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
