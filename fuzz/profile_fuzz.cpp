// JSON text through the device profile loader of pimconv. A profile it
// accepts drives the profile-driven entry class: a full contact, event, task
// and memo are written with it and the texts read back. Byte 0 picks the
// family of the current model (or none); the rest is the profile.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSetup.h"
#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"
#include "platform/DeviceProfile.h"

namespace {

template <class R>
void WriteAndRead(CSMLParseManager12& manager, SYNC_ITEM_TYPE type, R& record) {
    CPtrArray records;
    records.Add(&record);
    CString text;
    if (manager.LoadDataFromOutlook(type, records, text) != 1) return;
    void* back = nullptr;
    if (manager.ParseDataToOutlook(type, text, &back) == 1) delete static_cast<R*>(back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzzsetup::InstallModelConfiguration();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CDeviceProfile profile;
    std::string error;
    if (!pimconv::ParseDeviceProfileJson(text, "profile.json", profile, error)) return 0;

    CConfigA config(fuzzsetup::kFamilies[data[0] % fuzzsetup::kFamilyCount], fuzzsetup::ModelName(data[0] >> 4));
    CSMLParseManager12 manager;
    manager.InitDeviceProfile(&profile);
    manager.SetContentsCapablity(CString("text/x-vcard"));
    manager.SetContentsCapablity(CString("text/x-vcalendar"));
    SetCurrentModel(data[0] % 8 == 7 ? nullptr : &config);

    CContactItem contact;
    fuzzsetup::FillContact(contact);
    WriteAndRead(manager, SYNC_ITEM_CONTACT, contact);
    CCalendarItem event;
    fuzzsetup::FillEvent(event);
    WriteAndRead(manager, SYNC_ITEM_CALENDAR, event);
    CCalendarItem personal;
    fuzzsetup::FillEvent(personal);
    personal.m_strCategories = "PERSONAL";
    WriteAndRead(manager, SYNC_ITEM_CALENDAR, personal);
    CTaskItem task;
    task.m_strSubject = "Aufgabe \xC3\xBC";
    task.m_strBody = "Zeile\r\nzwei";
    task.m_nPriority = 2;
    task.m_strStatus = "NEEDS ACTION";
    task.m_dtDue.SetDateTime(2008, 7, 2, 0, 0, 0);
    task.m_bReminderSet = 1;
    task.m_dtReminder.SetDateTime(2008, 7, 1, 8, 0, 0);
    WriteAndRead(manager, SYNC_ITEM_TASK, task);
    CMemoItem memo;
    memo.m_strText = "Notiz \xE2\x82\xAC mit einem l\xC3\xA4ngeren Text, der gek\xC3\xBCrzt werden kann";
    WriteAndRead(manager, SYNC_ITEM_MEMO, memo);
    CString nameUsed;
    manager.GetValidSchInfoFromCatg(CString("meeting"), nameUsed);
    SetCurrentModel(nullptr);
    return 0;
}
