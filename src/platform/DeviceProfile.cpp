/*
 * Gives a new profile its default property names and manages the schedule categories it owns. The
 * constructor and the name getters read the same three tables, so both agree on the defaults.
 * Pointers from a category lookup stay owned by the profile and die when their entry is replaced
 * or cleared.
 */
#include "platform/DeviceProfile.h"

namespace {

// Indexed by DEV_CAL_LINE, so the order must follow that enum: entry 3, LOCATION, belongs to
// DEV_CAL_LOCATION.
const char* const kCalLineKeys[DEV_CAL_LINE_COUNT] = {
    "CATEGORIES", "DTSTART", "DTEND", "LOCATION", "DESCRIPTION", "SUMMARY", "AALARM", "RRULE",
};

const char* const kTaskLineKeys[DEV_TASK_LINE_COUNT] = {
    "DTSTART", "DUE", "SUMMARY", "AALARM", "STATUS", "DESCRIPTION", "PRIORITY",
};

// The vCard property each contact field is usually written as.
const char* const kContactFieldNames[DEV_FIELD_COUNT] = {
    "EMAIL", "EMAIL", "EMAIL", "TEL", "TEL",   "TEL",      "TEL", "TEL", "TEL",  "FN",   "TEL",
    "N",     "URL",   "URL",   "ORG", "TITLE", "NICKNAME", "ADR", "ADR", "BDAY", "NOTE",
};

}  // namespace

const char* DevContactFieldName(DEV_CONTACT_FIELD field) {
    return (field >= 0 && field < DEV_FIELD_COUNT) ? kContactFieldNames[field] : "";
}

const char* DevCalLineKey(DEV_CAL_LINE line) {
    return (line >= 0 && line < DEV_CAL_LINE_COUNT) ? kCalLineKeys[line] : "";
}

const char* DevTaskLineKey(DEV_TASK_LINE line) {
    return (line >= 0 && line < DEV_TASK_LINE_COUNT) ? kTaskLineKeys[line] : "";
}

CDeviceProfile::CDeviceProfile() {
    for (int i = 0; i < DEV_CAL_LINE_COUNT; ++i) m_calendarLines[i].m_strName = kCalLineKeys[i];
    for (int i = 0; i < DEV_TASK_LINE_COUNT; ++i) m_taskLines[i].m_strName = kTaskLineKeys[i];
    for (int i = 0; i < DEV_FIELD_COUNT; ++i) m_contactFields[i].m_strName = kContactFieldNames[i];
}

CDeviceProfile::~CDeviceProfile() { RemoveAllScheduleCategories(); }

void CDeviceProfile::AddScheduleCategory(const CString& name, CDevSchCategory* pCategory) {
    CObject* pOld = nullptr;
    // Storing the same object again under its name must not delete it, or the map would keep a
    // dangling pointer.
    if (m_mapScheduleCategories.Lookup(name, pOld) && pOld != pCategory) delete pOld;
    m_mapScheduleCategories.SetAt(name, pCategory);
}

void CDeviceProfile::RemoveAllScheduleCategories() {
    for (const auto& item : m_mapScheduleCategories.Items()) delete item.second;
    m_mapScheduleCategories.RemoveAll();
}

// With entries WORK and MISC and MISC as the default, "work" finds WORK and "home" falls back to
// MISC; without a MISC entry, "home" gives null and an empty name.
CDevSchCategory* CDeviceProfile::FindScheduleCategory(const CString& category, CString& strNameUsed) const {
    CString upper = category;
    upper.MakeUpper();
    strNameUsed = upper;
    CObject* pFound = nullptr;
    if (m_mapScheduleCategories.Lookup(upper, pFound)) return static_cast<CDevSchCategory*>(pFound);
    // The default is looked up by its name as the profile stores it.
    if (m_mapScheduleCategories.Lookup(m_strDefaultScheduleCategory, pFound)) {
        strNameUsed = m_strDefaultScheduleCategory;
        return static_cast<CDevSchCategory*>(pFound);
    }
    strNameUsed.Empty();
    return nullptr;
}
