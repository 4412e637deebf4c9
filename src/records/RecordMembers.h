// The members of each item record, in member order, with the name the
// record JSON gives each one: the member name without "m_" and the type
// prefix, in lowerCamel (m_strFirstName: "firstName"). One table serves the
// JSON layer of the tool and the tests that walk every member.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "records/ItemRecords.h"

// Whether a record JSON name is one of the item store's own members: the
// common head (itemKey, itemTime) and the unnamed store-only members
// (store1, store2, ...). They stay on the computer and never travel in a
// phone's text.
inline bool IsStoreMember(std::string_view name) {
    if (name == "itemKey" || name == "itemTime") return true;
    // The length test rejects a bare "store", which would otherwise pass because the digit loop
    // below has nothing to check.
    if (name.size() <= 5 || name.substr(0, 5) != "store") return false;
    // Only digits may follow, so "store12" is a store member while "store1a" or "storeName" is
    // not. A record member given a name of this form counts as the store's own and must not be one
    // meant for the phone.
    for (char c : name.substr(5))
        if (c < '0' || c > '9') return false;
    return true;
}

// One member: its name and a pointer to it, of one of the four member
// types the records use.
template <class R>
struct RecordMember {
    // Points to a string literal in the tables below, so it stays valid for the whole run and is
    // never freed.
    const char* name;
    // The alternative held follows from the member's declared type, so code that walks a table can
    // visit it and apply the pointer to a record of type R. A record member of another type needs
    // a new alternative here and a case in each visitor. Flags are plain 32-bit integers in the
    // records, so the variant cannot tell them from numbers.
    std::variant<CString R::*, DateTimeValue R::*, std::int32_t R::*, std::int64_t R::*> member;
};

// Nothing ties the table to the class at compile time: a member added to CContactItem but not here
// still compiles and is simply not visited. Add it at the same position as in the class. Texts
// dominate; the dates are itemTime and birthday, and sensitivity is the one number.
inline constexpr RecordMember<CContactItem> kContactMembers[] = {
    {"itemKey", &CContactItem::m_strItemKey},
    {"itemTime", &CContactItem::m_dtItemTime},
    {"store1", &CContactItem::m_strStore1},
    {"store2", &CContactItem::m_strStore2},
    {"firstName", &CContactItem::m_strFirstName},
    {"lastName", &CContactItem::m_strLastName},
    {"fullName", &CContactItem::m_strFullName},
    {"mobilePhone", &CContactItem::m_strMobilePhone},
    {"homePhone", &CContactItem::m_strHomePhone},
    {"businessPhone", &CContactItem::m_strBusinessPhone},
    {"pager", &CContactItem::m_strPager},
    {"homeFax", &CContactItem::m_strHomeFax},
    {"homeMobile", &CContactItem::m_strHomeMobile},
    {"businessFax", &CContactItem::m_strBusinessFax},
    {"otherFax", &CContactItem::m_strOtherFax},
    {"email1", &CContactItem::m_strEmail1},
    {"email2", &CContactItem::m_strEmail2},
    {"email3", &CContactItem::m_strEmail3},
    {"email4", &CContactItem::m_strEmail4},
    {"company", &CContactItem::m_strCompany},
    {"jobTitle", &CContactItem::m_strJobTitle},
    {"homeUrl", &CContactItem::m_strHomeUrl},
    {"businessUrl", &CContactItem::m_strBusinessUrl},
    {"note", &CContactItem::m_strNote},
    {"department", &CContactItem::m_strDepartment},
    {"nickname", &CContactItem::m_strNickname},
    {"lastNameYomi", &CContactItem::m_strLastNameYomi},
    {"firstNameYomi", &CContactItem::m_strFirstNameYomi},
    {"businessMobile", &CContactItem::m_strBusinessMobile},
    {"store3", &CContactItem::m_strStore3},
    {"homeCity", &CContactItem::m_strHomeCity},
    {"homeCountry", &CContactItem::m_strHomeCountry},
    {"homePostalCode", &CContactItem::m_strHomePostalCode},
    {"homeExtended", &CContactItem::m_strHomeExtended},
    {"homeRegion", &CContactItem::m_strHomeRegion},
    {"homeStreet", &CContactItem::m_strHomeStreet},
    {"store4", &CContactItem::m_strStore4},
    {"businessCity", &CContactItem::m_strBusinessCity},
    {"businessCountry", &CContactItem::m_strBusinessCountry},
    {"businessPostalCode", &CContactItem::m_strBusinessPostalCode},
    {"businessExtended", &CContactItem::m_strBusinessExtended},
    {"businessRegion", &CContactItem::m_strBusinessRegion},
    {"businessStreet", &CContactItem::m_strBusinessStreet},
    {"primaryPhone", &CContactItem::m_strPrimaryPhone},
    {"birthday", &CContactItem::m_dtBirthday},
    {"messenger", &CContactItem::m_strMessenger},
    {"hobby", &CContactItem::m_strHobby},
    {"sensitivity", &CContactItem::m_nSensitivity},
};

// The one table that uses the 64-bit alternative, for store3. The flags reminderSet, anniversary
// and isRecurring are held as 32-bit integers beside real numbers such as interval, so a reader
// that wants true or false must go by the name.
inline constexpr RecordMember<CCalendarItem> kCalendarMembers[] = {
    {"itemKey", &CCalendarItem::m_strItemKey},
    {"itemTime", &CCalendarItem::m_dtItemTime},
    {"store1", &CCalendarItem::m_strStore1},
    {"store2", &CCalendarItem::m_strStore2},
    {"body", &CCalendarItem::m_strBody},
    {"subject", &CCalendarItem::m_strSubject},
    {"start", &CCalendarItem::m_dtStart},
    {"end", &CCalendarItem::m_dtEnd},
    {"reminderSet", &CCalendarItem::m_bReminderSet},
    {"reminder", &CCalendarItem::m_dtReminder},
    {"store3", &CCalendarItem::m_nStore3},
    {"anniversary", &CCalendarItem::m_bAnniversary},
    {"categories", &CCalendarItem::m_strCategories},
    {"location", &CCalendarItem::m_strLocation},
    {"isRecurring", &CCalendarItem::m_bIsRecurring},
    {"recurrenceType", &CCalendarItem::m_nRecurrenceType},
    {"interval", &CCalendarItem::m_nInterval},
    {"occurrences", &CCalendarItem::m_nOccurrences},
    {"patternEnd", &CCalendarItem::m_dtPatternEnd},
    {"dayOfWeekMask", &CCalendarItem::m_nDayOfWeekMask},
    {"instance", &CCalendarItem::m_nInstance},
    {"monthOfYear", &CCalendarItem::m_nMonthOfYear},
    {"dayOfMonth", &CCalendarItem::m_nDayOfMonth},
    {"reminderUnit", &CCalendarItem::m_nReminderUnit},
    {"reminderLead", &CCalendarItem::m_nReminderLead},
    {"sensitivity", &CCalendarItem::m_nSensitivity},
};

// A store name tells nothing about the type: store1 and store2 are texts here, while store3 to
// store5 are 32-bit integers, and store3 is a 64-bit one in the calendar table. Go by the variant,
// not by the name.
inline constexpr RecordMember<CTaskItem> kTaskMembers[] = {
    {"itemKey", &CTaskItem::m_strItemKey},
    {"itemTime", &CTaskItem::m_dtItemTime},
    {"store1", &CTaskItem::m_strStore1},
    {"store2", &CTaskItem::m_strStore2},
    {"subject", &CTaskItem::m_strSubject},
    {"body", &CTaskItem::m_strBody},
    {"start", &CTaskItem::m_dtStart},
    {"due", &CTaskItem::m_dtDue},
    {"priority", &CTaskItem::m_nPriority},
    {"store3", &CTaskItem::m_nStore3},
    {"complete", &CTaskItem::m_bComplete},
    {"status", &CTaskItem::m_strStatus},
    {"reminderSet", &CTaskItem::m_bReminderSet},
    {"reminder", &CTaskItem::m_dtReminder},
    {"store4", &CTaskItem::m_nStore4},
    {"store5", &CTaskItem::m_nStore5},
    {"sensitivity", &CTaskItem::m_nSensitivity},
    {"completed", &CTaskItem::m_dtCompleted},
};

// Here store1 to store3 are texts and store4 is a date. By IsStoreMember's test, "text" is the
// only member of a memo that does not belong to the store.
inline constexpr RecordMember<CMemoItem> kMemoMembers[] = {
    {"itemKey", &CMemoItem::m_strItemKey}, {"itemTime", &CMemoItem::m_dtItemTime}, {"store1", &CMemoItem::m_strStore1},
    {"store2", &CMemoItem::m_strStore2},   {"store3", &CMemoItem::m_strStore3},    {"text", &CMemoItem::m_strText},
    {"store4", &CMemoItem::m_dtStore4},
};

// The table of a record type.
template <class R>
std::span<const RecordMember<R>> RecordMembers();
// The general template is declared without a body, so asking for a record type that has no
// specialization compiles but fails to link. A new record type needs its table and a
// specialization like these.
template <>
inline std::span<const RecordMember<CContactItem>> RecordMembers<CContactItem>() {
    // The span refers to the table without copying it; the table has static storage, so the span
    // may be kept.
    return kContactMembers;
}
// A full specialization is an ordinary function, so it needs inline for the header to be included
// in several source files.
template <>
inline std::span<const RecordMember<CCalendarItem>> RecordMembers<CCalendarItem>() {
    return kCalendarMembers;
}
// The specialization has to be declared before its first use in a source file; placing it beside
// its table in this header ensures that.
template <>
inline std::span<const RecordMember<CTaskItem>> RecordMembers<CTaskItem>() {
    return kTaskMembers;
}
template <>
inline std::span<const RecordMember<CMemoItem>> RecordMembers<CMemoItem>() {
    // The span carries the table's length, so a caller's loop follows when an entry is added.
    return kMemoMembers;
}
