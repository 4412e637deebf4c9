#include "platform/DeviceProfile.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(DeviceProfile, StartsWithThePropertyNamesAndNothingEnabled) {
    CDeviceProfile profile;
    const char* const calendar[] = {"CATEGORIES",  "DTSTART", "DTEND",  "LOCATION",
                                    "DESCRIPTION", "SUMMARY", "AALARM", "RRULE"};
    for (int i = 0; i < DEV_CAL_LINE_COUNT; ++i) {
        EXPECT_EQ(profile.m_calendarLines[i].m_strName, calendar[i]);
        EXPECT_FALSE(profile.m_calendarLines[i].IsWritten());
    }
    const char* const task[] = {"DTSTART", "DUE", "SUMMARY", "AALARM", "STATUS", "DESCRIPTION", "PRIORITY"};
    for (int i = 0; i < DEV_TASK_LINE_COUNT; ++i) {
        EXPECT_EQ(profile.m_taskLines[i].m_strName, task[i]);
        EXPECT_FALSE(profile.m_taskLines[i].IsWritten());
    }
    const char* const fields[] = {"EMAIL", "EMAIL", "EMAIL",    "TEL", "TEL", "TEL",  "TEL",
                                  "TEL",   "TEL",   "FN",       "TEL", "N",   "URL",  "URL",
                                  "ORG",   "TITLE", "NICKNAME", "ADR", "ADR", "BDAY", "NOTE"};
    for (int i = 0; i < DEV_FIELD_COUNT; ++i) {
        EXPECT_EQ(profile.m_contactFields[i].m_strName, fields[i]) << i;
        EXPECT_FALSE(profile.m_contactFields[i].IsEnabled());
    }
    EXPECT_EQ(profile.m_mapScheduleCategories.GetCount(), 0);
}

TEST(DeviceProfile, TableLookupTakesTheFirstEqualName) {
    DEV_PROPERTY_TABLE table;
    table.m_entries[0] = {8, "SUMMARY"};
    table.m_entries[1] = {3, "SUMMARY"};
    table.m_entries[2] = {3, "DESCRIPTION"};
    EXPECT_EQ(table.Lookup("SUMMARY"), 8);
    EXPECT_EQ(table.Lookup("DESCRIPTION"), 3);
    // Property names are matched without regard to case.
    EXPECT_EQ(table.Lookup("description"), 3);
    EXPECT_EQ(table.Lookup("DESCRIPTIONS"), 0);
    // The entries not given are (0, ""): an empty name finds code 0.
    EXPECT_EQ(table.Lookup(""), 0);
}

// The profile owns its categories: a replaced one and the rest at the end
// are deleted (the sanitizer build reports a leak or a double delete
// otherwise).
TEST(DeviceProfile, OwnsItsScheduleCategories) {
    CDeviceProfile profile;
    auto* first = new CDevSchCategory;
    first->m_tableProperties.m_entries[0] = {8, "SUMMARY"};
    profile.AddScheduleCategory("MEETING", first);
    profile.AddScheduleCategory("MEETING", first);  // the same object again is kept
    auto* second = new CDevSchCategory;
    second->m_tableProperties.m_entries[0] = {3, "SUMMARY"};
    profile.AddScheduleCategory("MEETING", second);
    profile.AddScheduleCategory("HOLIDAY", new CDevSchCategory);
    EXPECT_EQ(profile.m_mapScheduleCategories.GetCount(), 2);
    CString used;
    const CDevSchCategory* found = profile.FindScheduleCategory("Meeting", used);
    ASSERT_EQ(found, second);
    EXPECT_EQ(used, "MEETING");
}

}  // namespace
