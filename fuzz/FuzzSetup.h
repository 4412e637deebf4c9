// Shared set-up of the fuzz targets that drive whole conversions: the phone
// families, a model configuration of invented model names that covers the
// model groups and predicates in many combinations, the full capability of
// config/capability-full.xml, a fixed zone and clock, and the deletion of a
// record of any item type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "pimconv/ConfigLoader.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/InputFile.h"
#include "pimconv/Phone.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"

namespace fuzzsetup {

inline constexpr PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                             PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};
inline constexpr std::size_t kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);

// Sixteen model names: "M0" is in no group and has no predicate, "M15" is in
// every group and has every predicate, and the others each hold a different
// quarter or so of them, so that neighbouring groups meet in one model.
inline constexpr std::size_t kModelCount = 16;

inline const char* ModelName(std::size_t i) {
    static const char* const kNames[kModelCount] = {"M0", "M1", "M2",  "M3",  "M4",  "M5",  "M6",  "M7",
                                                    "M8", "M9", "M10", "M11", "M12", "M13", "M14", "M15"};
    return kNames[i % kModelCount];
}

inline bool ModelHolds(std::size_t model, std::size_t key) {
    if (model == 0) return false;
    if (model == kModelCount - 1) return true;
    return (key * 7 + model * 13 + (key * model) % 5) % 4 == 0;
}

inline void InstallModelConfiguration() {
    static bool installed = false;
    if (installed) return;
    auto config = std::make_shared<ModelConfiguration>();
    for (std::size_t m = 0; m < kModelCount; ++m) {
        for (std::size_t g = 0; g < std::size_t(ModelGroup::Count); ++g)
            if (ModelHolds(m, g)) config->groups[g].insert(ModelName(m));
        for (std::size_t p = 0; p < std::size_t(ModelPredicate::Count); ++p)
            if (ModelHolds(m, p + 100)) config->predicates[p].insert(ModelName(m));
    }
    SetModelConfiguration(config);
    // A zone with daylight saving and a fixed clock keep a run repeatable.
    platform::SetFixedZone(
        platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3)));
    platform::SetFixedNow(1214678400);  // 2008-06-28 18:40 UTC
    installed = true;
}

// The text of config/capability-full.xml, read once.
inline const std::string& FullCapabilityText() {
    static const std::string text = [] {
        std::string contents, error;
        pimconv::ReadSettingsFile(pimconv::DataDirectory() + "/config/capability-full.xml", contents, error);
        return contents;
    }();
    return text;
}

// Hands a new full vCard and vCalendar capability to the manager.
inline void GiveFullCapabilities(CSMLParseManager& manager) {
    pimconv::DevInfCapabilities caps;
    std::string error;
    if (!pimconv::ParseDevInfText(FullCapabilityText(), "capability-full.xml", caps, error)) return;
    if (caps.vcard) manager.SetContentsCapablity(caps.vcard.release());
    if (caps.vcalendar) manager.SetContentsCapablity(caps.vcalendar.release());
}

inline void DeleteRecord(int type, void* record) {
    switch (type) {
    case SYNC_ITEM_CONTACT:
    case SYNC_ITEM_CONTACT2:
        delete static_cast<CContactItem*>(record);
        break;
    case SYNC_ITEM_CALENDAR:
        delete static_cast<CCalendarItem*>(record);
        break;
    case SYNC_ITEM_TASK:
        delete static_cast<CTaskItem*>(record);
        break;
    case SYNC_ITEM_MEMO:
        delete static_cast<CMemoItem*>(record);
        break;
    default:
        break;
    }
}

// A contact and an event with a value in the fields most writers take.
inline void FillContact(CContactItem& c) {
    c.m_strFirstName = "Anna";
    c.m_strLastName = "Berg";
    c.m_strFullName = "Anna Berg";
    c.m_strMobilePhone = "+49 170 1234567";
    c.m_strHomePhone = "030 123";
    c.m_strBusinessPhone = "(030) 456";
    c.m_strEmail1 = "anna@example.org";
    c.m_strEmail2 = "berg@example.org";
    c.m_strCompany = "Firma";
    c.m_strDepartment = "Abteilung";
    c.m_strNote = "Zeile 1\r\nZeile 2 \xC3\xA4\xC3\xB6\xC3\xBC";
    c.m_strHomeStreet = "Weg 1";
    c.m_strHomeCity = "Berlin";
    c.m_strBusinessUrl = "http://example.org";
    c.m_dtBirthday.SetDateTime(1970, 5, 1, 0, 0, 0);
}

inline void FillEvent(CCalendarItem& e) {
    e.m_strSubject = "Treffen \xC3\xA4";
    e.m_strBody = "Text\r\nmit Umbruch";
    e.m_strLocation = "Raum 1";
    e.m_strCategories = "MEETING";
    e.m_dtStart.SetDateTime(2008, 7, 1, 9, 30, 0);
    e.m_dtEnd.SetDateTime(2008, 7, 1, 10, 30, 0);
    e.m_bReminderSet = 1;
    e.m_dtReminder.SetDateTime(2008, 7, 1, 9, 15, 0);
    e.m_bIsRecurring = 1;
    e.m_nRecurrenceType = 2;
    e.m_nInterval = 1;
    e.m_nDayOfWeekMask = 0x02;
}

}  // namespace fuzzsetup
