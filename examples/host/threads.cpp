// Two phones on two threads, as a sync server serves two sessions at once:
// each thread opens a CPhoneScope with its phone's model, configuration,
// zone and clock, and converts with its own entry-class object. The
// process-wide settings are not touched, so neither session sees the other's.
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "capability/BuiltInCapability.h"
#include "manager/PhoneScope.h"
#include "manager/SMLParseManager.h"
#include "records/ItemRecords.h"

namespace {

// One session: a contact and a memo for the phone, the texts as written.
std::string Session(PHONE_MODEL_ family, const char* name, int memoGroupLimit, const char* memoText) {
    CConfigA model(family, CString(name));
    auto configuration = std::make_shared<ModelConfiguration>();
    if (memoGroupLimit == 200) configuration->groups[size_t(ModelGroup::Memo200Models)].insert(name);

    PhoneSettings settings;
    settings.model = &model;
    settings.configuration = configuration;
    settings.zone = platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3));
    settings.now = 1700000000;  // 2023-11-14 22:13:20 UTC
    CPhoneScope scope(std::move(settings));

    CSMLParseManager manager;  // one per session, used by this thread only
    manager.SetModelInfo(&model);
    CContentsCap* capability = CreateBuiltInVCardCapability();
    capability->m_strContentType = "text/x-vcard";
    manager.SetContentsCapablity(capability);

    CContactItem contact;
    contact.m_strFirstName = "Anna";
    contact.m_strLastName = name;
    CPtrArray contacts;
    contacts.Add(&contact);
    CString card;
    manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, contacts, card);

    CMemoItem memo;
    memo.m_strText = memoText;
    CPtrArray memos;
    memos.Add(&memo);
    CString cut;
    manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, memos, cut);
    return std::string(card.GetString()) + "memo: " + std::to_string(cut.GetLength()) + " characters\n";
}

}  // namespace

int main() {
    const std::string longMemo(250, 'x');
    std::string first, second;
    std::thread a([&] { first = Session(PHONE_FAMILY_0, "Phone-A", 200, longMemo.c_str()); });
    std::thread b([&] { second = Session(PHONE_MODEL_HSP, "Phone-B", 100, longMemo.c_str()); });
    a.join();
    b.join();
    std::printf("%s%s", first.c_str(), second.c_str());
    return 0;
}
