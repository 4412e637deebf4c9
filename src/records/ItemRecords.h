// The item records shared with the item store library. Member order, types
// and constructor values are a contract with that library: do not reorder.
// Text members hold UTF-8; "store" members belong to the item store and are
// only kept and copied here.
#pragma once

#include <cstdint>

#include "platform/DateTimeValue.h"
#include "platform/CString.h"

class CContactItem {
public:
    CString m_strItemKey;
    DateTimeValue m_dtItemTime{0.0};
    CString m_strStore1;
    CString m_strStore2;
    CString m_strFirstName;
    CString m_strLastName;
    CString m_strFullName;
    CString m_strMobilePhone;
    CString m_strHomePhone;
    CString m_strBusinessPhone;
    CString m_strPager;
    CString m_strHomeFax;
    CString m_strHomeMobile;
    CString m_strBusinessFax;
    CString m_strOtherFax;
    CString m_strEmail1;
    CString m_strEmail2;
    CString m_strEmail3;
    CString m_strEmail4;
    CString m_strCompany;
    CString m_strJobTitle;
    CString m_strHomeUrl;
    CString m_strBusinessUrl;
    CString m_strNote;
    CString m_strDepartment;
    CString m_strNickname;
    CString m_strLastNameYomi;
    CString m_strFirstNameYomi;
    CString m_strBusinessMobile;
    CString m_strStore3;
    CString m_strHomeCity;
    CString m_strHomeCountry;
    CString m_strHomePostalCode;
    CString m_strHomeExtended;
    CString m_strHomeRegion;
    CString m_strHomeStreet;
    CString m_strStore4;
    CString m_strBusinessCity;
    CString m_strBusinessCountry;
    CString m_strBusinessPostalCode;
    CString m_strBusinessExtended;
    CString m_strBusinessRegion;
    CString m_strBusinessStreet;
    CString m_strPrimaryPhone;
    DateTimeValue m_dtBirthday{kNoDateValue};
    CString m_strMessenger;
    CString m_strHobby;
    std::int32_t m_nSensitivity = 0;

    CContactItem() = default;
    ~CContactItem() = default;
    // The library never copies a contact record.
    CContactItem(const CContactItem&) = delete;
    CContactItem& operator=(const CContactItem&) = delete;
};

class CCalendarItem {
public:
    CString m_strItemKey;
    DateTimeValue m_dtItemTime{0.0};
    CString m_strStore1;
    CString m_strStore2;
    CString m_strBody;
    CString m_strSubject;
    DateTimeValue m_dtStart{0.0};
    DateTimeValue m_dtEnd{kNoDateValue};
    std::int32_t m_bReminderSet = 0;
    DateTimeValue m_dtReminder{0.0};
    std::int64_t m_nStore3 = 0;
    std::int32_t m_bAnniversary = 0;
    CString m_strCategories;
    CString m_strLocation;
    std::int32_t m_bIsRecurring = 0;
    std::int32_t m_nRecurrenceType = 0;
    std::int32_t m_nInterval = 0;
    std::int32_t m_nOccurrences = -1;
    DateTimeValue m_dtPatternEnd{kNoDateValue};
    std::int32_t m_nDayOfWeekMask = 0;
    std::int32_t m_nInstance = 0;
    std::int32_t m_nMonthOfYear = 0;
    std::int32_t m_nDayOfMonth = 0;
    std::int32_t m_nReminderUnit = 0;
    std::int32_t m_nReminderLead = 0;
    std::int32_t m_nSensitivity = 0;

    CCalendarItem() = default;
    ~CCalendarItem() = default;
    CCalendarItem(const CCalendarItem&) = default;
    CCalendarItem& operator=(const CCalendarItem&) = default;
    CCalendarItem(CCalendarItem&&) = default;
    CCalendarItem& operator=(CCalendarItem&&) = default;
};

class CTaskItem {
public:
    CString m_strItemKey;
    DateTimeValue m_dtItemTime{0.0};
    CString m_strStore1;
    CString m_strStore2;
    CString m_strSubject;
    CString m_strBody;
    DateTimeValue m_dtStart{kNoDateValue};
    DateTimeValue m_dtDue{kNoDateValue};
    std::int32_t m_nPriority = 0;
    std::int32_t m_nStore3 = 0;
    std::int32_t m_bComplete = 0;
    CString m_strStatus;
    std::int32_t m_bReminderSet = 0;
    DateTimeValue m_dtReminder{kNoDateValue};
    std::int32_t m_nStore4 = 0;
    std::int32_t m_nStore5 = 0;
    std::int32_t m_nSensitivity = 0;
    DateTimeValue m_dtCompleted{kNoDateValue};

    CTaskItem() = default;
    ~CTaskItem() = default;
    CTaskItem(const CTaskItem&) = default;
    CTaskItem& operator=(const CTaskItem&) = default;
    CTaskItem(CTaskItem&&) = default;
    CTaskItem& operator=(CTaskItem&&) = default;
};

class CMemoItem {
public:
    CString m_strItemKey;
    DateTimeValue m_dtItemTime{0.0};
    CString m_strStore1;
    CString m_strStore2;
    CString m_strStore3;
    CString m_strText;
    DateTimeValue m_dtStore4{0.0};

    CMemoItem() = default;
    ~CMemoItem() = default;
    CMemoItem(const CMemoItem&) = default;
    CMemoItem& operator=(const CMemoItem&) = default;
};

// Working object of the vCalendar writers and readers: a category code (an
// index into the category keywords, -1 none, 2 a task) and the three parts.
class CVCalItem {
public:
    CVCalItem() = default;
    // Code 0 or 1 copies a CCalendarItem, 2 a CTaskItem, 3 a CMemoItem; any
    // other code copies nothing and the source may be null.
    CVCalItem(int code, const void* source);
    virtual ~CVCalItem() = default;

    std::int32_t m_nCategory = -1;
    CCalendarItem m_calendar;
    CTaskItem m_task;
    CMemoItem m_memo;
};
