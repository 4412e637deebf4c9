// Rule and alarm values in the shapes phones and desktop suites send, and a
// pass over the real phone texts of the shared corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DateTimeTestSupport.h"
#include "datetime/DateTimeForms.h"
#include "datetime/RecurrenceCodec.h"
#include "datetime/TimeZone.h"

using dttest::Dt;
using dttest::Text;

namespace {

std::string Str(const CString& s) { return s.GetString(); }

// Flattens the rule members into one line, so a single comparison covers them and a failure shows
// the whole rule. The weekday mask is printed as codes; m_bIsRecurring is not printed here.
std::string Fields(const CCalendarItem& r) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "type=%d interval=%d count=%d until=%s mask=%s week=%d day=%d month=%d",
                  int(r.m_nRecurrenceType), int(r.m_nInterval), int(r.m_nOccurrences), Text(r.m_dtPatternEnd).c_str(),
                  Str(WeekdayMaskToList(r.m_nDayOfWeekMask)).c_str(), int(r.m_nInstance), int(r.m_nDayOfMonth),
                  int(r.m_nMonthOfYear));
    return buf;
}

TEST(PhoneRulesTest, ShapesPhonesSend) {
    // The rule with a UTC end needs this zone: 20070630T220000Z is midnight on 2007-07-01 in
    // Berlin summer time, two hours ahead of UTC. End dates without the Z stay as written.
    dttest::ZoneScope zone(dttest::BerlinZone());
    dttest::ModelScope model(PHONE_FAMILY_2, dttest::kUtcModel);
    struct Case {
        const char* name;
        const char* value;
        const char* expected;
    };
    // An end of 4501-01-01 stands for no end date, and a count of -1 for a value without a # part.
    // Two kinds of bad day differ: MD1 32 keeps the monthly rule with day 0, while MD1 1- gives
    // type 0.
    const std::vector<Case> cases = {
        {"daily with a count", "D2 #30",
         "type=1 interval=2 count=30 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"daily until a local time", "D2 20070331T000000",
         "type=1 interval=2 count=-1 until=2007-03-31 00:00:00 mask= week=0 day=0 month=0"},
        {"weekly on two days", "W3 MO TH #12",
         "type=2 interval=3 count=12 until=4501-01-01 00:00:00 mask=MO TH week=0 day=0 month=0"},
        {"weekly until UTC", "W1 TU FR 20070630T220000Z",
         "type=2 interval=1 count=-1 until=2007-07-01 00:00:00 mask=TU FR week=0 day=0 month=0"},
        {"monthly on a day", "MD2 12 #6",
         "type=3 interval=2 count=6 until=4501-01-01 00:00:00 mask= week=0 day=12 month=0"},
        {"monthly on a day until", "MD1 28 20071231T000000",
         "type=3 interval=1 count=-1 until=2007-12-31 00:00:00 mask= week=0 day=28 month=0"},
        // The record has no member for a day counted back: no rule is read.
        {"monthly on the last day is no rule", "MD1 1- #0",
         "type=0 interval=0 count=-1 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"monthly on two days is no rule", "MD1 1 15 #0",
         "type=0 interval=0 count=-1 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"monthly on day 15+", "MD1 15+ #0",
         "type=3 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=15 month=0"},
        {"monthly on day 32 is no day", "MD1 32 #0",
         "type=3 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"third Wednesday", "MP2 3+ WE #8",
         "type=4 interval=2 count=8 until=4501-01-01 00:00:00 mask=WE week=3 day=0 month=0"},
        // Nor for the second-to-last week: no rule rather than the last week.
        {"second to last Monday is no rule", "MP1 2- MO #8",
         "type=0 interval=0 count=-1 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"last Sunday until", "MP1 1- SU 20081130T000000",
         "type=4 interval=1 count=-1 until=2008-11-30 00:00:00 mask=SU week=5 day=0 month=0"},
        {"yearly in a month", "YM1 3 #10",
         "type=6 interval=1 count=10 until=4501-01-01 00:00:00 mask= week=0 day=0 month=3"},
        {"yearly without a month", "YM1 #0",
         "type=6 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"yearly on a day of the year is no month", "YD1 60 #5",
         "type=5 interval=1 count=5 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"month 13 is no month", "YM1 13 #0",
         "type=6 interval=1 count=0 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
        {"a mail address is no rule", "MAILTO:someone@example.org#3",
         "type=0 interval=0 count=-1 until=4501-01-01 00:00:00 mask= week=0 day=0 month=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCalendarItem record;
        record.m_dtStart = Dt(2007, 1, 10, 9);
        // The record's own start also goes in as the shifted start, so the day shift is zero and
        // weekday codes stay as sent.
        ParseRRuleForModel(c.value, record, record.m_dtStart);
        EXPECT_EQ(Fields(record), c.expected);
    }
}

TEST(PhoneRulesTest, AlarmShapesPhonesSend) {
    dttest::ZoneScope zone(dttest::BerlinZone());
    dttest::ModelScope model(PHONE_FAMILY_2, dttest::kUtcModel);
    struct Case {
        const char* name;
        std::vector<const char*> components;
        const char* expected;
    };
    // With an empty or absent duration the lead is start minus run time, in minutes:
    // 20070110T070000Z is 08:00 in Berlin, 60 minutes before 09:00, and stays unit 1 with lead 60,
    // not one hour. The later components leave the lead unchanged.
    const std::vector<Case> cases = {
        // Run time alone, the lead taken from the start (09:00 local, 08:00 UTC).
        {"run time only", {"20070110T074500Z"}, "set=1 unit=1 lead=15"},
        {"snooze, repeat and a sound file",
         {"20070110T075000Z", "", "0", "c:\\sounds\\reminder.mp3"},
         "set=1 unit=1 lead=10"},
        {"repeat count and a sound id", {"20070110T070000Z", "", "0", "0x1000"}, "set=1 unit=1 lead=60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStringArray components;
        for (const char* p : c.components) components.Add(p);
        CVCalItem item;
        item.m_nCategory = 0;
        item.m_calendar.m_dtStart = Dt(2007, 1, 10, 9);
        ParseAlarmForModel(components, item);
        char got[80];
        std::snprintf(got, sizeof got, "set=%d unit=%d lead=%d", int(item.m_calendar.m_bReminderSet),
                      int(item.m_calendar.m_nReminderUnit), int(item.m_calendar.m_nReminderLead));
        EXPECT_EQ(std::string(got), c.expected);
    }
}

// ---- the shared corpus ----

// The value of every line of the given property names, after unfolding.
std::vector<std::pair<std::string, std::string>> ValuesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only, so the carriage return of a CRLF file is still there
        // and would end up in the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A leading space or tab marks a continuation; that one character is dropped and the rest
        // joins the line before. The check for an empty list keeps back() from being called when
        // the text opens with such a line.
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    static const char* const kNames[] = {"DTSTART",       "DTEND", "DUE",    "COMPLETED", "DCREATED",
                                         "LAST-MODIFIED", "RRULE", "AALARM", "DALARM",    "BDAY"};
    std::vector<std::pair<std::string, std::string>> values;
    for (const std::string& l : lines) {
        const size_t colon = l.find(':');
        if (colon == std::string::npos) continue;
        // Parameters are cut off the name: DTSTART;VALUE=DATE:20070110 is listed under DTSTART
        // with the value 20070110. The colon found above means that find_first_of has a match
        // here.
        std::string name = l.substr(0, l.find_first_of(";:"));
        for (const char* n : kNames)
            if (name == n) values.emplace_back(name, l.substr(colon + 1));
    }
    return values;
}

// An invalid value counts as a refusal and passes. The same 0 goes to the writer and the reader,
// so both use one form and the two texts must come out equal.
void ExpectRealDate(const DateTimeValue& v, const std::string& where) {
    if (!v.IsValid()) return;
    // A date read as valid writes and reads back to the same fields.
    EXPECT_EQ(Text(ParseDateTimeForProfile(FormatDateTimeForProfile(v, 0), 0)), Text(v)) << where;
}

// Zero means a member the rule did not set, so each range starts there. The mask has seven day
// bits, and week 5 is the last week of the month. An invalid end date is accepted.
void ExpectRuleInRange(const CCalendarItem& r, const std::string& where) {
    EXPECT_TRUE(r.m_nRecurrenceType >= 0 && r.m_nRecurrenceType <= 7) << where;
    EXPECT_TRUE(r.m_nDayOfWeekMask >= 0 && r.m_nDayOfWeekMask <= 0x7F) << where;
    EXPECT_TRUE(r.m_nInstance >= 0 && r.m_nInstance <= 5) << where;
    EXPECT_TRUE(r.m_nDayOfMonth >= 0 && r.m_nDayOfMonth <= 31) << where;
    EXPECT_TRUE(r.m_nMonthOfYear >= 0 && r.m_nMonthOfYear <= 12) << where;
    ExpectRealDate(r.m_dtPatternEnd, where);
}

TEST(PhoneRulesTest, CorpusValuesReadWithinRange) {
    namespace fs = std::filesystem;
    const fs::path corpus(PIMCONV_CORPUS_DIR);
    // Without the corpus folder the test is skipped, not failed, and the directory walk below does
    // not throw on a missing path.
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
    dttest::ZoneScope zone(dttest::SydneyZone());
    for (const char* name : {dttest::kUtcModel, dttest::kLocalModel}) {
        dttest::ModelScope model(PHONE_FAMILY_1, name);
        for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Each value goes to each reader whatever its property, so a date also reaches the
            // rule reader and a rule the alarm reader. A value of the wrong kind must still leave
            // members in range.
            for (const auto& [property, value] : ValuesOf(text)) {
                const std::string where = entry.path().filename().string() + " " + property + ":" + value;
                const CString v(value);
                ExpectRealDate(ParseDateTimeForModel(v), where);
                ExpectRealDate(ParseDateTimeForProfile(v, 1), where);
                CCalendarItem record;
                // This start and the one passed below are an hour apart but on two dates, which
                // makes the reader move weekday codes one day on.
                record.m_dtStart = Dt(2007, 1, 10, 23, 30);
                ParseRRuleForModel(v, record, Dt(2007, 1, 11, 0, 30));
                ExpectRuleInRange(record, where);
                CCalendarItem profileRecord;
                ParseRRuleForProfile(v, profileRecord, 1);
                ExpectRuleInRange(profileRecord, where);
                CStringArray components;
                std::string rest = value;
                // Splits at semicolons and keeps empty parts, as the position of a part gives its
                // meaning: a;;b gives a, an empty part and b. The last part has no semicolon after
                // it and is added after the loop.
                for (size_t at = rest.find(';'); at != std::string::npos; at = rest.find(';')) {
                    components.Add(CString(rest.substr(0, at)));
                    rest = rest.substr(at + 1);
                }
                components.Add(CString(rest));
                CVCalItem item;
                item.m_nCategory = property == "DALARM" ? 2 : 0;
                item.m_calendar.m_dtStart = record.m_dtStart;
                ParseAlarmForModel(components, item);
                // The event reminder is kept as a unit and a lead, so the task reminder is the
                // date to check here.
                ExpectRealDate(item.m_task.m_dtReminder, where);
            }
        }
    }
}

}  // namespace
