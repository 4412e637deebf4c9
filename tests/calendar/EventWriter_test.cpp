// CalItemToVCal on the families other than 4: one row per family branch,
// model group and predicate that changes the text, each with the exact text.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalendarTestSupport.h"
#include "datetime/KeywordTables.h"
#include "support/CalendarItems.h"
#include "support/TraceCapture.h"
#include "vobject/VCalParser.h"

using namespace caltest;

namespace {

using G = ModelGroup;
using P = ModelPredicate;

// One row of the table: a whole phone with family, groups and predicates, a function that fills
// the item, the expected lines, the capability and the time zone. WritesTheObject sets up phone
// and zone, runs CalItemToVCal and compares the complete text, so a missing, extra or misplaced
// line fails the row.
struct WriterCase {
    // Rows may stop after the lines and then get the full capability and UTC. To give a zone a row
    // must also spell out the capability, as those with Berlin and Tokyo do.
    WriterCase(const char* n, Phone ph, std::function<void(CVCalItem&)> f, std::vector<std::string> l,
               Cap c = FullCap(), TIME_ZONE_INFORMATION z = UtcZone())
        : name(n), phone(std::move(ph)), fill(std::move(f)), lines(std::move(l)), cap(std::move(c)), zone(z) {}
    // Used as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Phone phone;
    std::function<void(CVCalItem&)> fill;
    // BEGIN and END are added by the test.
    std::vector<std::string> lines;  // the expected object's property lines
    // The constructor sets this and zone from its own arguments, so a changed default belongs
    // there and not here.
    Cap cap = FullCap();
    // Matters where a date is converted: the 12:00 start becomes 100000Z for Berlin in July and
    // 030000Z for Tokyo. It also feeds the TZ line, which is +09:00 for Tokyo and -00:00 for UTC.
    TIME_ZONE_INFORMATION zone = UtcZone();
};

// An appointment of 2008-07-01 12:00 to 13:30.
void Appointment(CVCalItem& item) {
    item.m_nCategory = CATEGORY_APPOINTMENT;
    item.m_calendar.m_dtStart = Dt(2008, 7, 1, 12, 0);
    item.m_calendar.m_dtEnd = Dt(2008, 7, 1, 13, 30);
    item.m_calendar.m_strSubject = "Lunch";
    item.m_calendar.m_strBody = "Menu";
    // Has nothing to escape, so rows about escaping put in their own location.
    item.m_calendar.m_strLocation = "Room 1";
}

// The row's changes come after Appointment, so they win over its values.
testsupport::ItemSetup With(testsupport::ItemSetup more) { return testsupport::Then(Appointment, std::move(more)); }

// A task due 2008-07-05, started 2008-07-02 08:30.
void Task(CVCalItem& item) {
    item.m_nCategory = CATEGORY_TASK;
    item.m_task.m_strSubject = "Report";
    item.m_task.m_strBody = "Quarterly";
    // In Tokyo 08:30 falls on the day before in UTC. TaskLocalDateModels converts it to
    // 20080701T233000Z, whereas without that group the local fields are written unshifted, with a
    // Z on UTC models.
    item.m_task.m_dtStart = Dt(2008, 7, 2, 8, 30);
    item.m_task.m_dtDue = Dt(2008, 7, 5, 17, 0);
    item.m_task.m_nPriority = 2;
}

// The same order as in With: Task first, then the row's changes.
testsupport::ItemSetup TaskWith(testsupport::ItemSetup more) { return testsupport::Then(Task, std::move(more)); }

// Two hundred characters exceed the limits of 15, 50, 100 and 160 that the rows expect, so the
// length of the result shows which limit applied. It must stay above kCases, which uses it while
// being initialised.
const std::string k200 = Repeat("abcdefghij", 20);

// Lines are expected in the writer's order, whatever the order in a row's capability. Rows with a
// short Cap narrow the output to the property they are about: an undeclared property is mostly
// left out, with exceptions such as CATEGORIES that have rows of their own.
const WriterCase kCases[] = {
    {"Family0Appointment",
     {PHONE_FAMILY_0},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "DESCRIPTION:Menu", "SUMMARY:Lunch"}},
    {"Family1ReminderAndWeeklyRule",
     {PHONE_FAMILY_1},
     With([](CVCalItem& i) {
         i.m_calendar.m_bReminderSet = 1;
         i.m_calendar.m_nReminderUnit = 1;
         // Fifteen minutes before 12:00 is 11:45. On this phone the alarm also carries the lead as
         // -PT15M and a closing 1.
         i.m_calendar.m_nReminderLead = 15;
         i.m_calendar.m_bIsRecurring = 1;
         i.m_calendar.m_nRecurrenceType = 2;
         i.m_calendar.m_nInterval = 1;
         // A count of 0, with no end date set, is written as #0.
         i.m_calendar.m_nOccurrences = 0;
         // The bits 2 and 8 give MO WE. The event starts on a Tuesday, and that day is not added.
         i.m_calendar.m_nDayOfWeekMask = 2 | 8;
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "DESCRIPTION:Menu", "SUMMARY:Lunch", "AALARM:20080701T114500;-PT15M;1;", "RRULE:W1 MO WE #0"}},
    {"OnlyStartAndSummaryDeclared",
     {PHONE_FAMILY_1},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "SUMMARY:Lunch"},
     Cap{{"DTSTART"}, {"SUMMARY"}}},
    {"Family0EscapesSemicolons",
     {PHONE_FAMILY_0},
     With([](CVCalItem& i) { i.m_calendar.m_strLocation = "a;b,c:d"; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:a\\;b,c:d",
      "DESCRIPTION:Menu", "SUMMARY:Lunch"}},
    {"TarnModelEscapesNothing",
     {PHONE_FAMILY_0, {}, {P::IsTarn3OfQuillBased}},
     With([](CVCalItem& i) { i.m_calendar.m_strLocation = "a;b"; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:a;b", "DESCRIPTION:Menu",
      "SUMMARY:Lunch"}},
    {"Family2UtcModelInDaylightTime",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T100000Z", "DTEND:20080701T113000Z", "LOCATION:Room 1",
      "DESCRIPTION:Menu", "SUMMARY:Lunch"},
     FullCap(),
     BerlinZone()},
    {"Family3LocalModelWritesNoDateLines",
     {PHONE_FAMILY_3},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "LOCATION:Room 1", "DESCRIPTION:Menu", "SUMMARY:Lunch"}},
    {"UndeclaredCategoriesCarryTheRecordTextOnFamily2",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_NONE;
         // Family 2 copies this text as it stands, semicolon included, when CATEGORIES is not
         // declared. The category code plays no part, as CATEGORY_NONE shows.
         i.m_calendar.m_strCategories = "BUSINESS;TRAVEL";
     }),
     {"CATEGORIES:BUSINESS;TRAVEL", "DTSTART:20080701T120000Z"},
     Cap{{"DTSTART"}}},
    {"UndeclaredCategoriesCarryTheWordElsewhere",
     {PHONE_FAMILY_5, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_MEETING;
         // Must not appear: outside family 2 the word for the category code is written and the
         // record's own text is ignored.
         i.m_calendar.m_strCategories = "OWN TEXT";
     }),
     {"CATEGORIES:MEETING", "DTSTART:20080701T120000Z"},
     Cap{{"DTSTART"}}},
    {"NoCategoryCodeWritesNoCategories",
     {PHONE_FAMILY_3, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) { i.m_nCategory = CATEGORY_NONE; }),
     {"DTSTART:20080701T120000Z", "SUMMARY:Lunch"},
     Cap{{"CATEGORIES"}, {"DTSTART"}, {"SUMMARY"}}},
    {"DeclaredCharsetAndEncodingShapeTheLine",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) { i.m_calendar.m_strSubject = "Caf\xC3\xA9"; }),
     {"SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9"},
     Cap{{"SUMMARY", 0, {{"CHARSET=UTF-8"}, {"ENCODING", {"QUOTED-PRINTABLE"}}}}}},
    {"SummaryCutToFifteenCharacters",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) { i.m_calendar.m_strSubject = Repeat("\xC3\xA9", 20).c_str(); }),
     {"SUMMARY:" + Repeat("\xC3\xA9", 15)},
     Cap{{"SUMMARY"}}},
    {"SummaryCutToDeclaredSize",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) { i.m_calendar.m_strSubject = "abcdefghij"; }),
     {"SUMMARY:abcd"},
     Cap{{"SUMMARY", 4}}},
    {"SummaryCutNeverSplitsASurrogatePair",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     // "ab" and two characters outside the BMP: the limit 3 falls inside the
     // first of them, which is left out whole.
     With([](CVCalItem& i) { i.m_calendar.m_strSubject = "ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80"; }),
     {"SUMMARY:ab"},
     Cap{{"SUMMARY", 3}}},
    {"MiscellaneousOutsideMiscEndModelsHasNoEnd",
     {PHONE_FAMILY_1},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_MISCELLANEOUS;
         // The subject of this category is cut to 100. Without the groups of the next row neither
         // DTEND nor DESCRIPTION is written, although both are declared.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:MISCELLANEOUS", "DTSTART:20080701T120000", "LOCATION:Room 1", "SUMMARY:" + k200.substr(0, 100)}},
    {"MiscellaneousInMiscEndAndDescriptionModels",
     {PHONE_FAMILY_0, {G::MiscEndModels, G::MiscDescriptionModels, G::MiscSummaryModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_MISCELLANEOUS;
         // MiscSummaryModels puts the limit at 100 even though the capability declares a size of
         // 20.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:MISCELLANEOUS", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "DESCRIPTION:Menu", "SUMMARY:" + k200.substr(0, 100)},
     Cap{{"CATEGORIES"}, {"DTSTART"}, {"DTEND"}, {"LOCATION"}, {"DESCRIPTION"}, {"SUMMARY", 20}}},
    {"MiscellaneousSummaryAsDescriptionOnSwapModels",
     {PHONE_FAMILY_1, {G::DescriptionSwapModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_MISCELLANEOUS;
         // On swap models the subject moves to DESCRIPTION, cut to 100. The body "Menu" and the
         // SUMMARY line both disappear.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:MISCELLANEOUS", "DTSTART:20080701T120000", "LOCATION:Room 1", "DESCRIPTION:" + k200.substr(0, 100)}},
    {"ClassAndCountModelsWriteClassAndCountedRule",
     {PHONE_FAMILY_0, {G::ClassAndCountModels}},
     With([](CVCalItem& i) {
         // The value 1 gives PRIVATE. The CLASS line has fixed charset and encoding parameters
         // that do not come from the capability.
         i.m_calendar.m_nSensitivity = 1;
         i.m_calendar.m_bIsRecurring = 1;
         i.m_calendar.m_nRecurrenceType = 1;
         i.m_calendar.m_nInterval = 2;
         i.m_calendar.m_nOccurrences = 5;
         // Both a count and an end date are set, to show that the count wins on these models: the
         // rule is D2 #5 and the end date is not written.
         i.m_calendar.m_dtPatternEnd = Dt(2008, 7, 9, 12, 0);
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "DTEND:20080701T133000",
      "CLASS;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:PRIVATE", "LOCATION:Room 1", "DESCRIPTION:Menu", "SUMMARY:Lunch",
      "RRULE:D2 #5"}},
    {"ClassWrittenWithoutDeclaration",
     {PHONE_FAMILY_1, {G::ClassAndCountModels}},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000", "CLASS;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:PUBLIC"},
     Cap{{"DTSTART"}}},
    {"CapabilityLessModelWritesTextsWithFixedArguments",
     {PHONE_FAMILY_0, {G::CapabilityLessModels}},
     With([](CVCalItem& i) {
         // LOCATION and DESCRIPTION are not declared, yet these models write them with fixed
         // parameters, here cut to 100. SUMMARY is declared and stays plain, while the undeclared
         // DTEND is still left out.
         i.m_calendar.m_strLocation = k200.c_str();
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000",
      "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + k200.substr(0, 100),
      "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Menu", "SUMMARY:" + k200.substr(0, 100)},
     Cap{{"DTSTART"}, {"SUMMARY"}}},
    {"AnniversaryOnFamily1LosesItsDescription",
     {PHONE_FAMILY_1},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         // Cut to 15 here. The groups AnniversaryLongSummaryModels and AnniversaryMidSummaryModels
         // raise that limit to 160 and 100.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:ANNIVERSARY", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "SUMMARY:" + k200.substr(0, 15)}},
    {"AnniversaryDescriptionModelsKeepTheBody",
     {PHONE_FAMILY_1, {G::AnniversaryDescriptionModels}},
     With([](CVCalItem& i) { i.m_nCategory = CATEGORY_ANNIVERSARY; }),
     {"CATEGORIES:ANNIVERSARY", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "DESCRIPTION:Menu", "SUMMARY:Lunch"}},
    {"AnniversarySummaryAsDescriptionOnSwapModels",
     {PHONE_FAMILY_0, {G::DescriptionSwapModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         // An anniversary is swapped like a miscellaneous event, with the subject as DESCRIPTION
         // cut to 100, but it keeps its DTEND.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:ANNIVERSARY", "DTSTART:20080701T120000", "DTEND:20080701T133000", "LOCATION:Room 1",
      "DESCRIPTION:" + k200.substr(0, 100)}},
    {"AnniversaryLongSummaryModels",
     {PHONE_FAMILY_1, {G::AnniversaryLongSummaryModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         // Of the 200 characters 160 remain; the declaration of SUMMARY gives no size.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:ANNIVERSARY", "SUMMARY:" + k200.substr(0, 160)},
     Cap{{"SUMMARY"}}},
    {"AnniversaryMidSummaryModels",
     {PHONE_FAMILY_1, {G::AnniversaryMidSummaryModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:ANNIVERSARY", "SUMMARY:" + k200.substr(0, 100)},
     Cap{{"SUMMARY"}}},
    {"AnniversarySummaryModelsOnFamily0",
     {PHONE_FAMILY_0, {G::AnniversarySummaryModels, G::DescriptionSwapModels}},
     With([](CVCalItem& i) {
         i.m_nCategory = CATEGORY_ANNIVERSARY;
         // The phone is in both groups, and the subject still goes out as SUMMARY, cut to 100.
         i.m_calendar.m_strSubject = k200.c_str();
     }),
     {"CATEGORIES:ANNIVERSARY", "SUMMARY:" + k200.substr(0, 100)},
     Cap{{"SUMMARY"}}},
    {"ShortSummaryModelsWinOverEveryOtherLimit",
     {PHONE_FAMILY_0, {G::ShortSummaryModels, G::CapabilityLessModels}},
     With([](CVCalItem& i) { i.m_calendar.m_strSubject = k200.c_str(); }),
     {"CATEGORIES:APPOINTMENT", "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Room 1",
      "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Menu", "SUMMARY:" + k200.substr(0, 50)},
     Cap{{"SUMMARY", 200}}},
    {"TimeZonePropertyGivesTheStandardOffset",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA, P::IsUseTimeZoneProperty}},
     Appointment,
     {"DTSTART:20080701T030000Z", "TZ:+09:00"},
     Cap{{"DTSTART"}},
     TokyoZone()},
    {"UtcZoneOffsetIsWrittenAsMinusZero",
     {PHONE_FAMILY_1, {}, {P::IsUseTimeZoneProperty}},
     Appointment,
     {"CATEGORIES:APPOINTMENT", "TZ:-00:00"},
     Cap{}},
    // A break in a value the phone takes unencoded would end the line early.
    {"LineBreaksTravelQuotedPrintable",
     Phone(PHONE_FAMILY_2, {}, {P::IsUseUTCA}),
     With([](CVCalItem& i) {
         // Written raw, the second half would read as the end of the object. Encoded it becomes
         // a=0D=0AEND=3AVEVENT, with the colon as =3A too.
         i.m_calendar.m_strBody = "a\r\nEND:VEVENT";
         // The declaration names a charset but no encoding. The charset is kept, and the encoding
         // is added because of the break.
         i.m_calendar.m_strSubject = "b\nc";
         // A lone carriage return counts as a break as well and becomes =0D.
         i.m_calendar.m_strLocation = "d\re";
     }),
     {"LOCATION;ENCODING=QUOTED-PRINTABLE:d=0De", "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=0D=0AEND=3AVEVENT",
      "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:b=0Ac"},
     Cap{{"LOCATION"}, {"DESCRIPTION"}, {"SUMMARY", 0, {{"CHARSET=UTF-8"}}}}},
    {"HSPFamilyThroughTheGeneralWriter",
     {PHONE_MODEL_HSP, {}, {P::IsUseUTCA}},
     With([](CVCalItem& i) { i.m_calendar.m_strLocation = "a;b"; }),
     {"CATEGORIES:APPOINTMENT", "DTSTART:20080701T120000Z", "DTEND:20080701T133000Z", "LOCATION:a;b",
      "DESCRIPTION:Menu", "SUMMARY:Lunch"}},

    // Tasks.
    {"TaskWithoutDatesOnNoDateModel",
     {PHONE_FAMILY_2, {}, {P::IsAbleToTaskNoDateEnc}},
     TaskWith([](CVCalItem& i) {
         // With both dates missing and IsAbleToTaskNoDateEnc set, neither date line is written.
         // Without that predicate a missing start comes out as 45010101T000000Z.
         i.m_task.m_dtStart = DateTimeValue(kNoDateValue);
         i.m_task.m_dtDue = DateTimeValue(kNoDateValue);
     }),
     {"SUMMARY:Report", "STATUS:NEEDS ACTION", "PRIORITY:2"}},
    {"TaskDatesAsLocalFieldsWithZ",
     {PHONE_FAMILY_1, {}, {P::IsUseUTCA}},
     TaskWith([](CVCalItem& i) { i.m_task.m_dtStart = DateTimeValue(kNoDateValue); }),
     {"DTSTART:45010101T000000Z", "DUE:20080705T170000Z", "SUMMARY:Report", "STATUS:NEEDS ACTION", "PRIORITY:2"},
     FullCap(),
     TokyoZone()},
    {"TaskNoDateModelKeepsThePresentDate",
     {PHONE_FAMILY_2, {}, {P::IsAbleToTaskNoDateEnc}},
     TaskWith([](CVCalItem& i) { i.m_task.m_dtStart = DateTimeValue(kNoDateValue); }),
     {"DUE:20080705T170000Z", "SUMMARY:Report", "STATUS:NEEDS ACTION", "PRIORITY:2"}},
    {"TaskLocalDateModels",
     {PHONE_FAMILY_2, {G::TaskLocalDateModels}, {P::IsUseUTCA}},
     TaskWith([](CVCalItem& i) { i.m_task.m_dtDue = DateTimeValue(kNoDateValue); }),
     {"DTSTART:20080701T233000Z", "SUMMARY:Report", "STATUS:NEEDS ACTION", "PRIORITY:2"},
     FullCap(),
     TokyoZone()},
    {"TaskMidnightDateModels",
     {PHONE_FAMILY_0, {G::TaskMidnightDateModels}},
     Task,
     {"DTSTART:20080702T000000", "DUE:20080705T000000", "SUMMARY:Report", "STATUS:NEEDS ACTION", "PRIORITY:2"}},
    {"TaskTodayModelsFillMissingDates",
     Phone(PHONE_FAMILY_1, {G::TaskTodayModels}),
     TaskWith([](CVCalItem& i) {
         // Missing dates become today's local date at midnight: 18:30:40 UTC on 10 June is already
         // 11 June in Tokyo, hence 20080611T000000Z.
         i.m_task.m_dtStart = DateTimeValue(kNoDateValue);
         i.m_task.m_dtDue = DateTimeValue(kNoDateValue);
     }),
     {"DTSTART:20080611T000000Z", "DUE:20080611T000000Z"},
     Cap{{"DTSTART"}, {"DUE"}},
     TokyoZone()},
    {"TaskTodayAndMidnightModels",
     Phone(PHONE_FAMILY_0, {G::TaskTodayModels, G::TaskMidnightDateModels}),
     TaskWith([](CVCalItem& i) { i.m_task.m_dtDue = DateTimeValue(kNoDateValue); }),
     {"DTSTART:20080702T000000", "DUE:20080611T000000"},
     Cap{{"DTSTART"}, {"DUE"}},
     TokyoZone()},
    {"TaskSummaryModels",
     {PHONE_FAMILY_2, {G::TaskSummaryModels}, {P::IsAbleToTaskNoDateEnc}},
     TaskWith([](CVCalItem& i) { i.m_task.m_strSubject = k200.c_str(); }),
     {"SUMMARY:" + k200.substr(0, 100)},
     Cap{{"SUMMARY", 10}}},
    {"TaskSummaryAsDescriptionOnSwapModels",
     {PHONE_FAMILY_1, {G::DescriptionSwapModels, G::TaskSummaryModels}},
     TaskWith([](CVCalItem& i) { i.m_task.m_strSubject = k200.c_str(); }),
     {"DESCRIPTION:" + k200.substr(0, 30)},
     Cap{{"DESCRIPTION", 30}, {"SUMMARY"}}},
    {"TaskReminderWithDAlarmOnTaskDAlarmModels",
     {PHONE_FAMILY_2, {G::TaskDAlarmModels}, {P::IsUseUTCA}},
     TaskWith([](CVCalItem& i) {
         // TaskDAlarmModels writes the one reminder as DALARM and then as AALARM, both ending in
         // three semicolons.
         i.m_task.m_bReminderSet = 1;
         i.m_task.m_dtReminder = Dt(2008, 7, 5, 9, 0);
     }),
     {"DALARM:20080705T090000Z;;;", "AALARM:20080705T090000Z;;;"},
     Cap{{"DALARM"}, {"AALARM"}}},
    {"TaskReminderAsAAlarmElsewhere",
     {PHONE_FAMILY_2, {}, {P::IsUseUTCA}},
     TaskWith(
         [](CVCalItem& i) {
             // DALARM is declared here too, but outside TaskDAlarmModels just AALARM is written,
             // and its tail is ;;1; instead of ;;;.
             i.m_task.m_bReminderSet = 1;
             i.m_task.m_dtReminder = Dt(2008, 7, 5, 9, 0);
         }),
     {"AALARM:20080705T090000Z;;1;"},
     Cap{{"DALARM"}, {"AALARM"}}},
    {"CompletedPrivateTaskWithDescription",
     {PHONE_FAMILY_0, {G::ClassAndCountModels}, {P::ISTaskHaveDesc, P::IsAbleToTaskNoDateEnc}},
     TaskWith([](CVCalItem& i) {
         // Changes the status to COMPLETED. The two dates are present in the item but not
         // declared, so they give no line.
         i.m_task.m_bComplete = 1;
         // CLASS is written although the capability does not name it, because the phone is in
         // ClassAndCountModels. In a task it stands between DESCRIPTION and PRIORITY.
         i.m_task.m_nSensitivity = 1;
     }),
     {"SUMMARY:Report", "STATUS:COMPLETED", "DESCRIPTION:Quarterly",
      "CLASS;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:PRIVATE", "PRIORITY:2"},
     Cap{{"SUMMARY"}, {"STATUS"}, {"DESCRIPTION"}, {"PRIORITY"}}},
};

// Needed by gtest to show a row by its name; it must live in the namespace of WriterCase to be
// found.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class EventWriter : public ::testing::TestWithParam<WriterCase> {};

// Runs one row. Phone, zone and clock are set up ahead of the call and stay in scope until the
// comparison, since the expected text depends on them.
TEST_P(EventWriter, WritesTheObject) {
    const WriterCase& c = GetParam();
    PhoneScope phone(c.phone);
    ZoneScope zone(c.zone);
    NowScope now(2008, 6, 10, 18, 30, 40);  // 2008-06-11 03:30:40 in Tokyo
    CVCalParser parser;
    parser.SetCapability(BuildCap(c.cap));
    CVCalItem item;
    // The item is fresh for each row, so a field that no filler sets keeps its default.
    c.fill(item);

    CString out;
    // An ASSERT, since comparing the text makes no sense once the call has refused the item.
    ASSERT_EQ(parser.CalItemToVCal(&item, out), 0);
    // Read after fill, because the row's function decides whether the item is a task.
    const bool task = item.m_nCategory == CATEGORY_TASK;
    std::vector<std::string> lines{task ? "BEGIN:VTODO" : "BEGIN:VEVENT"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(task ? "END:VTODO" : "END:VEVENT");
    EXPECT_EQ(out.str(), VCal(lines));
}

INSTANTIATE_TEST_SUITE_P(Rows, EventWriter, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventWriterResult, RefusedCategoriesAppendNothing) {
    // Braces keep this from being parsed as the declaration of a function with a parameter named
    // PHONE_FAMILY_1.
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    CVCalParser parser;
    parser.SetCapability(BuildCap(FullCap()));
    // The cast gives the braced list a single element type, int, which the loop needs to deduce
    // it. The values are a memo and one code below and one above the accepted range; CATEGORY_NONE
    // is not among them because events with it are written.
    for (int category : {int(CATEGORY_MEMO), -2, 17}) {
        CVCalItem item;
        Appointment(item);
        item.m_nCategory = category;
        // Starts with text in it, so that clearing the string would be noticed as well as
        // appending to it.
        CString out = "kept";
        EXPECT_EQ(parser.CalItemToVCal(&item, out), 1) << category;
        EXPECT_EQ(out.str(), "kept") << category;
    }
}

TEST(EventWriterResult, WithoutCapabilityNothingIsWritten) {
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    CVCalParser parser;
    // The item is complete and its category is accepted, which leaves the missing capability as
    // the reason for the result 1.
    CVCalItem item;
    Appointment(item);
    CString out = "kept";
    TraceCapture trace;
    EXPECT_EQ(parser.CalItemToVCal(&item, out), 1);
    EXPECT_EQ(out.str(), "kept");
    // The trace line appears for a refused call too, so it does not show that something was
    // written.
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Tessaly : CalItemToVCal"});
}

TEST(EventWriterResult, AppendsToTheCallersTextAndTraces) {
    PhoneScope phone{Phone(PHONE_FAMILY_1)};
    CVCalParser parser;
    // With just SUMMARY declared the object shrinks to the category and the subject, since
    // CATEGORIES is written without a declaration.
    parser.SetCapability(BuildCap(Cap{{"SUMMARY"}}));
    CVCalItem item;
    Appointment(item);
    // The text ends in a line break so that BEGIN:VEVENT starts on a line of its own. The object
    // is expected right behind it, with nothing replaced.
    CString out = "before\r\n";
    TraceCapture trace;
    EXPECT_EQ(parser.CalItemToVCal(&item, out), 0);
    EXPECT_EQ(out.str(),
              "before\r\n" + VCal({"BEGIN:VEVENT", "CATEGORIES:APPOINTMENT", "SUMMARY:Lunch", "END:VEVENT"}));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Tessaly : CalItemToVCal"});
}

}  // namespace
