// XML text through the DevInf loader of pimconv, and the capabilities it
// builds handed to a manager that writes a full contact and a full event
// with them and reads the texts back. A hash of the input (TextSelector.h)
// picks the family and the model with its byte 0; the whole input is the
// document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSetup.h"
#include "TextSelector.h"
#include "pimconv/DevInfLoader.h"

namespace {

template <class R>
void WriteAndRead(CSMLParseManager& manager, SYNC_ITEM_TYPE type, R& record) {
    CPtrArray records;
    records.Add(&record);
    CString text;
    if (manager.LoadDataFromOutlook(type, records, text) != 1) return;
    void* back = nullptr;
    if (manager.ParseDataToOutlook(type, text, &back) == 1) delete static_cast<R*>(back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsetup::InstallModelConfiguration();
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    pimconv::DevInfCapabilities caps;
    std::string error;
    if (!pimconv::ParseDevInfText(text, "devinf.xml", caps, error)) return 0;

    CConfigA config(fuzzsetup::kFamilies[pick[0] % fuzzsetup::kFamilyCount], fuzzsetup::ModelName(pick[0] >> 4));
    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    if (caps.vcard) manager.SetContentsCapablity(caps.vcard.release());
    if (caps.vcalendar) manager.SetContentsCapablity(caps.vcalendar.release());
    CContactItem contact;
    fuzzsetup::FillContact(contact);
    WriteAndRead(manager, SYNC_ITEM_CONTACT, contact);
    CCalendarItem event;
    fuzzsetup::FillEvent(event);
    WriteAndRead(manager, SYNC_ITEM_CALENDAR, event);
    CTaskItem task;
    task.m_strSubject = "Aufgabe";
    task.m_dtDue.SetDateTime(2008, 7, 2, 0, 0, 0);
    WriteAndRead(manager, SYNC_ITEM_TASK, task);
    SetCurrentModel(nullptr);
    return 0;
}
