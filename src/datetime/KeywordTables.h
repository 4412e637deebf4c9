// The calendar keyword tables. Writers and readers never spell vCalendar
// property names, status, class, category or weekday words inline: they
// index these tables. The indexes are part of the data model (a record's
// category code indexes the category table; the weekday table's order gives
// the recurrence weekday mask bits). Built at load, never changed.
#pragma once

#include "platform/CString.h"

constexpr int kStatusWordCount = 8;
constexpr int kClassWordCount = 4;
constexpr int kCategoryWordCount = 17;
constexpr int kWeekdayCodeCount = 7;
constexpr int kVCalPropertyCount = 18;

extern const CString g_strStatusWords[kStatusWordCount];      // 1 NEEDS ACTION, 6 COMPLETED
extern const CString g_strClassWords[kClassWordCount];        // 0 PUBLIC, 2 PRIVATE
extern const CString g_strCategoryWords[kCategoryWordCount];  // 0 APPOINTMENT ... 16 PRIVATE
extern const CString g_strWeekdayCodes[kWeekdayCodeCount];    // 0 SU ... 6 SA
extern const CString g_strVCalProperties[kVCalPropertyCount];

// Indexes of the category table.
enum CalendarCategory : int {
    CATEGORY_NONE = -1,
    CATEGORY_APPOINTMENT = 0,
    CATEGORY_ANNIVERSARY = 1,
    CATEGORY_TASK = 2,
    CATEGORY_MEMO = 3,
    CATEGORY_HOLIDAY = 4,
    CATEGORY_PERSONAL = 5,
    CATEGORY_MISCELLANEOUS = 6,
    CATEGORY_MEETING = 7,
    CATEGORY_X_ANNIVERSARY = 8,
    CATEGORY_BIRTHDAY = 9,
    CATEGORY_SPECIAL_OCCASION = 10,
    CATEGORY_BUSINESS = 11,
    CATEGORY_PHONE_CALL = 12,
    CATEGORY_DATE = 13,
    CATEGORY_TRAVEL = 14,
    CATEGORY_IMPORTANT = 15,
    CATEGORY_PRIVATE = 16,
};

// Indexes of the vCalendar property-name table.
enum VCalProperty : int {
    VCAL_BEGIN = 0,
    VCAL_END,
    VCAL_CATEGORIES,
    VCAL_DTSTART,
    VCAL_DTEND,
    VCAL_DESCRIPTION,
    VCAL_DALARM,
    VCAL_AALARM,
    VCAL_PRIORITY,
    VCAL_DUE,
    VCAL_DCREATED,
    VCAL_SUMMARY,
    VCAL_LOCATION,
    VCAL_RRULE,
    VCAL_STATUS,
    VCAL_TRANSP,
    VCAL_CLASS,
    VCAL_COMPLETED,
};

constexpr int STATUS_NEEDS_ACTION = 1;
constexpr int STATUS_COMPLETED = 6;
constexpr int CLASS_PUBLIC = 0;
constexpr int CLASS_PRIVATE = 2;

// The category code of a word (compared whole and exactly), -1 when none.
int CategoryCodeOf(const CString& word);
