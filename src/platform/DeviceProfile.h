// The host's device profile types, as plain structures holding the members
// the profile-driven converters read.
#pragma once

#include <cstdint>

#include "platform/Collections.h"
#include "platform/CString.h"

class CDevSchCategory : public CObject {
public:
};

class CDeviceProfile {
public:
    char m_cDecodeMode = '0';
    std::int16_t m_nMemoLengthLimit = 0;
    CString m_strDefaultScheduleCategory;
    CMapStringToOb m_mapScheduleCategories;  // upper-case name -> CDevSchCategory*, not owned
};

// The item store's item description; the library only passes pointers on.
struct DB_ITEM_INFO_;
