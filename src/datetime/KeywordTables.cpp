/*
 * Defines the constant calendar word tables, whose positions serve as codes, and finds a
 * category's code by searching its table from the start.
 */
#include "datetime/KeywordTables.h"

const CString g_strStatusWords[kStatusWordCount] = {"ACCEPTED",  "NEEDS ACTION", "SENT",      "TENTATIVE",
                                                    "CONFIRMED", "DECLINED",     "COMPLETED", "DELEGATED"};

const CString g_strClassWords[kClassWordCount] = {"PUBLIC", "PERSONAL", "PRIVATE", "CONFIDENTIAL"};

const CString g_strCategoryWords[kCategoryWordCount] = {
    "APPOINTMENT",   "ANNIVERSARY", "TASK",          "MEMO",      "HOLIDAY",          "PERSONAL",
    "MISCELLANEOUS", "MEETING",     "X-ANNIVERSARY", "BIRTHDAY",  "SPECIAL OCCASION", "BUSINESS",
    "PHONE CALL",    "DATE",        "TRAVEL",        "IMPORTANT", "PRIVATE"};

// Position i is bit i of the weekday mask, so MO is 2 and MO to FR together are 0x3E.
const CString g_strWeekdayCodes[kWeekdayCodeCount] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Must keep the order of VCalProperty; a word inserted midway would shift the later names.
const CString g_strVCalProperties[kVCalPropertyCount] = {
    "BEGIN", "END",      "CATEGORIES", "DTSTART",  "DTEND", "DESCRIPTION", "DALARM", "AALARM", "PRIORITY",
    "DUE",   "DCREATED", "SUMMARY",    "LOCATION", "RRULE", "STATUS",      "TRANSP", "CLASS",  "COMPLETED"};

int CategoryCodeOf(const CString& word) {
    for (int i = 0; i < kCategoryWordCount; ++i)
        if (word == g_strCategoryWords[i]) return i;
    return -1;
}
