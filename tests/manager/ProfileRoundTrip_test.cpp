// Records through the shipped example profiles and back: every field the
// profile declares comes back as it went out.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "records/ItemRecords.h"
#include "support/DateTimes.h"
#include "support/PhoneScope.h"
#include "support/ProfileFixture.h"
#include "support/RoundTrip.h"
#include "support/Zones.h"

namespace {

using profiletest::LoadExample;
using testsupport::BerlinZone;
using testsupport::DateText;
using testsupport::Dt;
using testsupport::RoundTrip;
using testsupport::ZoneScope;

// Fills the fields that both contact tests compare. Each value is different, so a field that comes
// back in another's place shows up as a mismatch.
void FillContact(CContactItem& r) {
    // The bytes C3 BC are the UTF-8 form of one letter. A hex escape takes in every hex digit
    // after it, so a following letter from a to f would need a split literal; "l" ends it here.
    r.m_strLastName = "M\xC3\xBCller";
    // ";" also separates the parts of a name, so an unescaped one would push "Maria" into the next
    // part.
    r.m_strFirstName = "Anna;Maria";
    r.m_strBusinessFax = "030222";
    r.m_strBusinessPhone = "030333";
    r.m_strHomePhone = "030444";
    r.m_strMobilePhone = "+49170555";
    r.m_strPrimaryPhone = "030777";
    r.m_strEmail1 = "anna@example.org";
    r.m_strCompany = "Acme, Inc.";
    r.m_strHomeStreet = "Hauptstr. 1";
    r.m_strHomeCity = "K\xC3\xB6ln";
    r.m_strHomeRegion = "NRW";
    r.m_strHomePostalCode = "50667";
    r.m_strHomeCountry = "DE";
    // Mixes a line break with "=", the escape sign of quoted-printable, and with ":" and ";",
    // which have a meaning in the property syntax. All must come back as plain text.
    r.m_strNote = "Line 1\r\nLine 2: a=b; c";
}

// The fuller of the two contact tests: besides the common fields it fills the ones that only this
// profile is expected to bring back, such as the nickname and the business address.
TEST(ProfileRoundTrip, ContactThroughDecodeModeP) {
    auto profile = LoadExample("example-p.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CContactItem r;
    FillContact(r);
    r.m_strFullName = "Anna M\xC3\xBCller";
    r.m_strBusinessMobile = "0171666";
    r.m_strEmail2 = "am@example.net";
    r.m_strBusinessUrl = "http://www.example.org/a,b";
    r.m_strHomeUrl = "http://home.example.org";
    r.m_strJobTitle = "Chemist";
    r.m_strNickname = "Anni";
    r.m_strHomeExtended = "c/o Schmidt";
    r.m_strBusinessStreet = "Ring 2";
    r.m_strBusinessCity = "Bonn";
    r.m_strBusinessPostalCode = "53111";
    // Midnight is given because the check at the end compares the time of day as well as the date.
    r.m_dtBirthday = Dt(1980, 5, 17, 0, 0);

    auto back = RoundTrip(manager, SYNC_ITEM_CONTACT, r);
    // The loop dereferences the result, so the test must stop when nothing was read.
    ASSERT_NE(back, nullptr);
    // Pointers to members let one loop compare every text field with the record that was sent, so
    // no expected value is written twice. A new field has to be both filled above and listed here
    // to be tested.
    for (auto member : {&CContactItem::m_strLastName,
                        &CContactItem::m_strFirstName,
                        &CContactItem::m_strFullName,
                        &CContactItem::m_strBusinessFax,
                        &CContactItem::m_strBusinessPhone,
                        &CContactItem::m_strHomePhone,
                        &CContactItem::m_strMobilePhone,
                        &CContactItem::m_strBusinessMobile,
                        &CContactItem::m_strPrimaryPhone,
                        &CContactItem::m_strEmail1,
                        &CContactItem::m_strEmail2,
                        &CContactItem::m_strBusinessUrl,
                        &CContactItem::m_strHomeUrl,
                        &CContactItem::m_strCompany,
                        &CContactItem::m_strJobTitle,
                        &CContactItem::m_strNickname,
                        &CContactItem::m_strHomeExtended,
                        &CContactItem::m_strHomeStreet,
                        &CContactItem::m_strHomeCity,
                        &CContactItem::m_strHomeRegion,
                        &CContactItem::m_strHomePostalCode,
                        &CContactItem::m_strHomeCountry,
                        &CContactItem::m_strBusinessStreet,
                        &CContactItem::m_strBusinessCity,
                        &CContactItem::m_strBusinessPostalCode,
                        &CContactItem::m_strNote})
        EXPECT_EQ(((*back).*member).str(), (r.*member).str());
    // The birthday is a date and not a string, so it cannot join the list above and is compared
    // through its text form.
    EXPECT_EQ(DateText(back->m_dtBirthday), "1980-05-17 00:00:00");
}

TEST(ProfileRoundTrip, ContactThroughDecodeModeZero) {
    // Decode mode '0' follows the current model, so the family has to be set before the round trip
    // and stay set until the end of the test.
    testsupport::CurrentModelScope model(PHONE_FAMILY_3, "Profile-Test");
    auto profile = LoadExample("example-0.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CContactItem r;
    FillContact(r);
    // This and the next field are filled on purpose although the profile does not declare them.
    // Left empty, they would come back empty in any case and the checks at the end would prove
    // nothing.
    r.m_strFullName = "not declared";
    r.m_strHomeExtended = "not declared";

    auto back = RoundTrip(manager, SYNC_ITEM_CONTACT, r);
    ASSERT_NE(back, nullptr);
    for (auto member :
         {&CContactItem::m_strLastName, &CContactItem::m_strFirstName, &CContactItem::m_strBusinessFax,
          &CContactItem::m_strBusinessPhone, &CContactItem::m_strHomePhone, &CContactItem::m_strMobilePhone,
          &CContactItem::m_strPrimaryPhone, &CContactItem::m_strEmail1, &CContactItem::m_strCompany,
          &CContactItem::m_strHomeStreet, &CContactItem::m_strHomeCity, &CContactItem::m_strHomeRegion,
          &CContactItem::m_strHomePostalCode, &CContactItem::m_strHomeCountry, &CContactItem::m_strNote})
        EXPECT_EQ(((*back).*member).str(), (r.*member).str());
    EXPECT_EQ(back->m_strFullName, "");
    EXPECT_EQ(back->m_strHomeExtended, "");
}

TEST(ProfileRoundTrip, EventThroughDecodeModeP) {
    // Fixes the local zone, because the expected text below holds UTC times. In May Berlin is two
    // hours ahead, so 09:00 goes out as 070000Z and 10:30 as 083000Z.
    ZoneScope zone(BerlinZone());
    auto profile = LoadExample("example-p.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CCalendarItem e;
    e.m_strCategories = "MEETING";
    e.m_strSubject = "Review: Q3, final";
    e.m_strBody = "Agenda\r\n1. Numbers";
    e.m_strLocation = "Room 101";
    e.m_dtStart = Dt(2008, 5, 1, 9, 0);
    e.m_dtEnd = Dt(2008, 5, 1, 10, 30);
    e.m_bReminderSet = 1;
    // Unit 2 counts hours, so a lead of 1 is written as "-PT1H", and the alarm time is 060000Z,
    // one hour before the start.
    e.m_nReminderUnit = 2;
    e.m_nReminderLead = 1;
    e.m_bIsRecurring = 1;
    // Type 2 is the weekly rule: with interval 1 it gives "W1". In the mask 2 stands for Monday
    // and 8 for Wednesday, hence "MO WE", and the ten occurrences become "#10".
    e.m_nRecurrenceType = 2;
    e.m_nInterval = 1;
    e.m_nDayOfWeekMask = 2 | 8;
    e.m_nOccurrences = 10;

    std::string text;
    // The last argument also hands out the text between writing and reading, so that both
    // directions are checked. An error made the same way in each would otherwise cancel out.
    auto back = RoundTrip(manager, SYNC_ITEM_CALENDAR, e, &text);
    ASSERT_NE(back, nullptr);
    // Compared as a whole, so the order of the properties and every blank count, including the two
    // before "#10". The body's line break is coded as =0D=0A, while ":" and "," in the summary
    // stay as they are.
    EXPECT_EQ(text,
              "BEGIN:VCALENDAR\r\nPROGID:TESSALY SYNCML BRANTIS\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
              "CATEGORIES:MEETING\r\nDTSTART:20080501T070000Z\r\nDTEND:20080501T083000Z\r\n"
              "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Room 101\r\n"
              "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Agenda=0D=0A1. Numbers\r\n"
              "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Review: Q3, final\r\n"
              "AALARM:20080501T060000Z;-PT1H;1;\r\nRRULE:W1 MO WE  #10\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(back->m_strCategories, "MEETING");
    EXPECT_EQ(back->m_strSubject, e.m_strSubject);
    EXPECT_EQ(back->m_strBody, e.m_strBody);
    EXPECT_EQ(back->m_strLocation, e.m_strLocation);
    // The UTC times are turned back into Berlin time. The start is a Thursday, which is not a day
    // of the rule, and it must not be moved to one.
    EXPECT_EQ(DateText(back->m_dtStart), "2008-05-01 09:00:00");
    EXPECT_EQ(DateText(back->m_dtEnd), "2008-05-01 10:30:00");
    EXPECT_EQ(back->m_bReminderSet, 1);
    // The duration in the alarm entry lets the reader recover hours as the unit; the test for mode
    // zero shows what happens without it.
    EXPECT_EQ(back->m_nReminderUnit, 2);
    EXPECT_EQ(back->m_nReminderLead, 1);
    EXPECT_EQ(back->m_bIsRecurring, 1);
    EXPECT_EQ(back->m_nRecurrenceType, 2);
    EXPECT_EQ(back->m_nInterval, 1);
    EXPECT_EQ(back->m_nDayOfWeekMask, 2 | 8);
    EXPECT_EQ(back->m_nOccurrences, 10);
}

// No zone is fixed here, so only the records are compared and not the text, whose times could
// depend on the machine.
TEST(ProfileRoundTrip, EventThroughDecodeModeZero) {
    testsupport::CurrentModelScope model(PHONE_FAMILY_3, "Profile-Test");
    auto profile = LoadExample("example-0.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CCalendarItem e;
    e.m_strCategories = "MEETING";
    e.m_strSubject = "Lunch; with Bob";
    e.m_strBody = "Bring the plan";
    e.m_strLocation = "Cafe";
    e.m_dtStart = Dt(2008, 12, 1, 12, 0);
    e.m_dtEnd = Dt(2008, 12, 1, 13, 0);
    e.m_bReminderSet = 1;
    // The same one-hour reminder as in the test above, so that the two results can be set side by
    // side.
    e.m_nReminderUnit = 2;
    e.m_nReminderLead = 1;

    auto back = RoundTrip(manager, SYNC_ITEM_CALENDAR, e);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strSubject, e.m_strSubject);
    EXPECT_EQ(back->m_strBody, e.m_strBody);
    EXPECT_EQ(back->m_strLocation, e.m_strLocation);
    EXPECT_EQ(DateText(back->m_dtStart), "2008-12-01 12:00:00");
    EXPECT_EQ(DateText(back->m_dtEnd), "2008-12-01 13:00:00");
    // An alarm entry shorter than 16 has no duration: the lead comes back
    // in minutes.
    EXPECT_EQ(back->m_bReminderSet, 1);
    // One hour has become 60 minutes: the same moment, but not the same unit and lead as were
    // sent.
    EXPECT_EQ(back->m_nReminderUnit, 1);
    EXPECT_EQ(back->m_nReminderLead, 60);
}

TEST(ProfileRoundTrip, TaskThroughDecodeModeP) {
    // The task's times are local as well. In January Berlin is one hour ahead of UTC, so this test
    // covers winter time where the event test covers summer time.
    ZoneScope zone(BerlinZone());
    auto profile = LoadExample("example-p.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CTaskItem t;
    t.m_strSubject = "Write the report";
    // The three bytes are the euro sign in UTF-8, which takes more bytes than the accented letters
    // in the contact tests.
    t.m_strBody = "Chapter 3 \xE2\x82\xAC";
    t.m_dtStart = Dt(2008, 1, 15, 9, 0);
    t.m_dtDue = Dt(2008, 1, 16, 17, 0);
    t.m_bReminderSet = 1;
    // A task's reminder is a point in time of its own, not a lead before the start as with an
    // event, so it must come back as that very time.
    t.m_dtReminder = Dt(2008, 1, 16, 8, 0);
    t.m_bComplete = 1;
    t.m_nPriority = 1;

    auto back = RoundTrip(manager, SYNC_ITEM_TASK, t);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strSubject, t.m_strSubject);
    EXPECT_EQ(back->m_strBody, t.m_strBody);
    EXPECT_EQ(DateText(back->m_dtStart), "2008-01-15 09:00:00");
    EXPECT_EQ(DateText(back->m_dtDue), "2008-01-16 17:00:00");
    EXPECT_EQ(back->m_bReminderSet, 1);
    EXPECT_EQ(DateText(back->m_dtReminder), "2008-01-16 08:00:00");
    EXPECT_EQ(back->m_bComplete, 1);
    // The status text was never set on the record that was sent. It is filled in on the way back,
    // to match the completed flag.
    EXPECT_EQ(back->m_strStatus, "COMPLETED");
    EXPECT_EQ(back->m_nPriority, 1);
}

TEST(ProfileRoundTrip, TaskThroughDecodeModeZero) {
    testsupport::CurrentModelScope model(PHONE_FAMILY_3, "Profile-Test");
    auto profile = LoadExample("example-0.json");
    CSMLParseManager12 manager;
    profiletest::SetUp(manager, profile.get());
    CTaskItem t;
    t.m_strSubject = "Call; Bob";
    // The body and the start are set although the profile does not bring them back, so that the
    // checks below show them being left out.
    t.m_strBody = "not declared";
    t.m_dtStart = Dt(2008, 1, 15, 9, 0);
    t.m_dtDue = Dt(2008, 1, 16, 17, 0);
    t.m_nPriority = 2;

    auto back = RoundTrip(manager, SYNC_ITEM_TASK, t);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strSubject, t.m_strSubject);
    EXPECT_EQ(back->m_strBody, "");
    // A start that was not carried over reads as the no-date value, not as a copy of the due date.
    EXPECT_EQ(back->m_dtStart.GetValue(), kNoDateValue);
    EXPECT_EQ(DateText(back->m_dtDue), "2008-01-16 17:00:00");
    EXPECT_EQ(back->m_bComplete, 0);
    // The counterpart of "COMPLETED" above: the task was not marked complete, and the record read
    // back says so both in the flag and in the status text.
    EXPECT_EQ(back->m_strStatus, "NEEDS ACTION");
    EXPECT_EQ(back->m_nPriority, 2);
}

}  // namespace
