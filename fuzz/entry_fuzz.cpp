// Phone text of any item type through ParseDataToOutlook of either entry
// class, and every record handed back written out again for the same phone
// and then deleted (a leak shows up in the sanitizer build).
//
// The setting comes from a hash of the input (TextSelector.h). Its byte 0:
// the entry class (bit 0) and the item type (1 to 5, and the unknown types 0
// and 6). Byte 1: the family. Byte 2: the model name (low four bits), the
// ordered e-mail setting (bit 4) and, for the profile-driven class, whether
// there is a current model at all (bit 5). Byte 3, profile-driven class
// only: the profile (config/profiles/example-0.json, example-p.json, or one
// with defaults only), a decode mode that replaces the profile's, and the
// two UTC flags. The whole input is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSetup.h"
#include "TextSelector.h"
#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"
#include "platform/DeviceProfile.h"

namespace {

const int kTypes[] = {SYNC_ITEM_CONTACT, SYNC_ITEM_CALENDAR, SYNC_ITEM_TASK, SYNC_ITEM_MEMO, SYNC_ITEM_CONTACT2, 0, 6};
constexpr std::size_t kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
const char kModes[] = {0, '0', 'P', 'A', 'C', 'M', 'X'};  // 0: keep the profile's

const std::string& ProfileText(unsigned which) {
    static const std::string texts[2] = {
        [] {
            std::string t, e;
            pimconv::ReadSettingsFile(pimconv::DataDirectory() + "/config/profiles/example-0.json", t, e);
            return t;
        }(),
        [] {
            std::string t, e;
            pimconv::ReadSettingsFile(pimconv::DataDirectory() + "/config/profiles/example-p.json", t, e);
            return t;
        }(),
    };
    return texts[which % 2];
}

void ParseAndWriteBack(CSMLParseManager& manager, int type, const CString& text) {
    void* record = nullptr;
    if (manager.ParseDataToOutlook(SYNC_ITEM_TYPE(type), text, &record) != 1 || !record) return;
    CPtrArray records;
    records.Add(record);
    CString out;
    manager.LoadDataFromOutlook(SYNC_ITEM_TYPE(type), records, out);
    fuzzsetup::DeleteRecord(type, record);
}

void ParseAndWriteBack(CSMLParseManager12& manager, int type, const CString& text) {
    void* record = nullptr;
    if (manager.ParseDataToOutlook(SYNC_ITEM_TYPE(type), text, &record) != 1 || !record) return;
    CPtrArray records;
    records.Add(record);
    CString out;
    manager.LoadDataFromOutlook(SYNC_ITEM_TYPE(type), records, out);
    fuzzsetup::DeleteRecord(type, record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsetup::InstallModelConfiguration();
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const bool profileDriven = pick[0] & 1;
    const int type = kTypes[(pick[0] >> 1) % kTypeCount];
    const PHONE_MODEL_ family = fuzzsetup::kFamilies[pick[1] % fuzzsetup::kFamilyCount];
    CConfigA config(family, fuzzsetup::ModelName(pick[2] & 15), (pick[2] >> 4) & 1);
    const CString text(reinterpret_cast<const char*>(data), int(size));

    if (!profileDriven) {
        CSMLParseManager manager;
        manager.SetModelInfo(&config);
        fuzzsetup::GiveFullCapabilities(manager);
        ParseAndWriteBack(manager, type, text);
    } else {
        CDeviceProfile profile;
        const unsigned which = pick[3] % 3;
        std::string error;
        if (which < 2) pimconv::ParseDeviceProfileJson(ProfileText(which), "profile", profile, error);
        if (const char mode = kModes[(pick[3] >> 2) % sizeof(kModes)]) profile.m_cDecodeMode = mode;
        if (pick[3] & 0x20) profile.m_bCalendarUtc = !profile.m_bCalendarUtc;
        if (pick[3] & 0x40) profile.m_bTaskUtc = !profile.m_bTaskUtc;
        CSMLParseManager12 manager;
        manager.InitDeviceProfile(&profile);
        manager.SetContentsCapablity(CString("text/x-vcard"));
        manager.SetContentsCapablity(CString("text/x-vcalendar"));
        SetCurrentModel((pick[2] & 0x20) ? nullptr : &config);
        ParseAndWriteBack(manager, type, text);
        CString nameUsed;
        manager.GetValidSchInfoFromCatg(text.Left(16), nameUsed);
    }
    SetCurrentModel(nullptr);
    return 0;
}
