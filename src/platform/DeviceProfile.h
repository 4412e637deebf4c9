// The host's device profile types, as plain structures holding the members
// the profile-driven converters read: the decode mode, the memo limit, the
// schedule categories with their property tables, the task property table,
// the calendar and task property lines with their UTC flags, and the contact
// capacities and field descriptors.
//
// Ownership: the profile owns the CDevSchCategory objects held in its
// schedule-category map and deletes them with itself (AddScheduleCategory
// replaces and deletes an entry of the same name). It is therefore neither
// copyable nor movable; the host keeps one and hands out its address.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Collections.h"

// One entry of a seven-entry property table: a field code and the property
// name that carries it. Code 3 is an item's description, 8 its summary.
struct DEV_PROPERTY_CODE {
    std::int32_t m_nCode = 0;
    CString m_strName;
};

constexpr int kDevPropertyTableSize = 7;
constexpr std::int32_t kDevFieldBody = 3;
constexpr std::int32_t kDevFieldSubject = 8;

// A seven-entry table; a lookup takes the first entry whose name equals the
// wanted text (without regard to case, as property names are read) and gives
// its code, 0 when none does.
struct DEV_PROPERTY_TABLE {
    DEV_PROPERTY_CODE m_entries[kDevPropertyTableSize];

    std::int32_t Lookup(const CString& name) const {
        for (const DEV_PROPERTY_CODE& e : m_entries)
            if (e.m_strName.EqualsNoCase(name)) return e.m_nCode;
        return 0;
    }
};

// One schedule category of the profile.
class CDevSchCategory : public CObject {
public:
    DEV_PROPERTY_TABLE m_tableProperties;
};

// How one vCalendar property is written for an item kind. A size of 0 or
// less means the phone does not take the property. Encoding and charset hold
// CONTENTS_ENCODING_TYPE (0-3) and CONTENTS_CHARSET_TYPE (0-2) values.
struct DEV_LINE_ENTRY {
    std::int32_t m_nSize = 0;
    CString m_strName;
    CString m_strParam1;
    CString m_strParam2;
    CString m_strValueKind;
    std::int32_t m_nEncoding = 0;
    std::int32_t m_nCharset = 0;

    bool IsWritten() const { return m_nSize > 0; }
};

// Property lines of a calendar item, by property.
enum DEV_CAL_LINE : int {
    DEV_CAL_CATEGORIES,
    DEV_CAL_DTSTART,
    DEV_CAL_DTEND,
    DEV_CAL_LOCATION,
    DEV_CAL_DESCRIPTION,
    DEV_CAL_SUMMARY,
    DEV_CAL_AALARM,
    DEV_CAL_RRULE,
    DEV_CAL_LINE_COUNT
};

// Property lines of a task, by property.
enum DEV_TASK_LINE : int {
    DEV_TASK_DTSTART,
    DEV_TASK_DUE,
    DEV_TASK_SUMMARY,
    DEV_TASK_AALARM,
    DEV_TASK_STATUS,
    DEV_TASK_DESCRIPTION,
    DEV_TASK_PRIORITY,
    DEV_TASK_LINE_COUNT
};

// The vCalendar property name of a line (its default name).
const char* DevCalLineKey(DEV_CAL_LINE line);
const char* DevTaskLineKey(DEV_TASK_LINE line);

// One contact field as the phone declares it. Enabled when the capacity is
// above 0. Encoding and charset as for DEV_LINE_ENTRY; a data type "tel"
// makes the line builder filter the telephone number.
struct DEV_FIELD_DESCRIPTOR {
    CString m_strName;
    CString m_strGroup;
    CString m_strParam1;
    CString m_strParam2;
    CString m_strDataType;
    std::int32_t m_nCapacity = 0;
    std::int32_t m_nEncoding = 0;
    std::int32_t m_nCharset = 0;

    bool IsEnabled() const { return m_nCapacity > 0; }
};

// The contact field descriptors, in the contact writer's order.
enum DEV_CONTACT_FIELD : int {
    DEV_FIELD_EMAIL1,
    DEV_FIELD_EMAIL2,
    DEV_FIELD_EMAIL3,
    DEV_FIELD_OTHER_PHONE,
    DEV_FIELD_MOBILE_PHONE,
    DEV_FIELD_WORK_MOBILE,
    DEV_FIELD_HOME_PHONE,
    DEV_FIELD_WORK_PHONE,
    DEV_FIELD_FAX,
    DEV_FIELD_FULL_NAME,
    DEV_FIELD_HOME_FAX,
    DEV_FIELD_NAME,
    DEV_FIELD_WORK_WEB_PAGE,
    DEV_FIELD_HOME_WEB_PAGE,
    DEV_FIELD_COMPANY,
    DEV_FIELD_JOB_TITLE,
    DEV_FIELD_NICKNAME,
    DEV_FIELD_HOME_ADDRESS,
    DEV_FIELD_WORK_ADDRESS,
    DEV_FIELD_BIRTHDAY,
    DEV_FIELD_NOTE,
    DEV_FIELD_COUNT
};

// The vCard property a contact field is usually written as (its default
// name): EMAIL, TEL, FN, N, URL, ORG, TITLE, NICKNAME, ADR, BDAY or NOTE.
const char* DevContactFieldName(DEV_CONTACT_FIELD field);

// The parts of a postal address, in vCard component order after the
// post-office box.
enum DEV_ADDRESS_PART : int {
    DEV_ADR_EXTENDED,
    DEV_ADR_STREET,
    DEV_ADR_CITY,
    DEV_ADR_REGION,
    DEV_ADR_POSTAL_CODE,
    DEV_ADR_COUNTRY,
    DEV_ADR_PART_COUNT
};

// Length limits of single contact fields (UTF-16 code units).
struct DEV_CONTACT_CAPACITIES {
    std::int16_t m_nFamilyName = 0;
    std::int16_t m_nGivenName = 0;
    std::int16_t m_nFullName = 0;
    std::int16_t m_nPager = 0;
    std::int16_t m_nHomeFax = 0;
    std::int16_t m_nFax = 0;
    std::int16_t m_nWorkPhone = 0;
    std::int16_t m_nHomePhone = 0;
    std::int16_t m_nMobilePhone = 0;
    std::int16_t m_nWorkMobile = 0;
    std::int16_t m_nOtherPhone = 0;
    std::int16_t m_nCompany = 0;
    std::int16_t m_nDepartment = 0;
    std::int16_t m_nHomeAddress[DEV_ADR_PART_COUNT] = {};
    std::int16_t m_nWorkAddress[DEV_ADR_PART_COUNT] = {};
};

class CDeviceProfile {
public:
    // Line names start as the vCalendar property names and field names as
    // the usual vCard property names; everything else starts empty, 0 or
    // disabled.
    CDeviceProfile();
    ~CDeviceProfile();
    CDeviceProfile(const CDeviceProfile&) = delete;
    CDeviceProfile& operator=(const CDeviceProfile&) = delete;

    // Takes ownership of the category and stores it under the name as given
    // (the host passes upper-case names); an entry of the same name is
    // deleted first.
    void AddScheduleCategory(const CString& name, CDevSchCategory* pCategory);
    // Deletes every schedule category.
    void RemoveAllScheduleCategories();

    // The schedule category a category text stands for: the entry stored
    // under the upper-cased text, else the default category, else null.
    // strNameUsed receives the upper-cased text, the default's name, or ""
    // when null is returned.
    CDevSchCategory* FindScheduleCategory(const CString& category, CString& strNameUsed) const;

    char m_cDecodeMode = '0';
    std::int16_t m_nMemoLengthLimit = 0;
    CString m_strDefaultScheduleCategory;
    CMapStringToOb m_mapScheduleCategories;  // upper-case name -> owned CDevSchCategory*

    DEV_PROPERTY_TABLE m_tableTaskProperties;

    std::int32_t m_bCalendarUtc = 0;
    std::int32_t m_bTaskUtc = 0;
    DEV_LINE_ENTRY m_calendarLines[DEV_CAL_LINE_COUNT];
    DEV_LINE_ENTRY m_taskLines[DEV_TASK_LINE_COUNT];

    DEV_CONTACT_CAPACITIES m_contactCapacities;
    DEV_FIELD_DESCRIPTOR m_contactFields[DEV_FIELD_COUNT];
};
