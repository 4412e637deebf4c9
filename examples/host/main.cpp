// The way a host uses the library: one entry class, the phone's model and
// capabilities, then one call per item. Writes a contact for a phone, reads
// the text back into a new record, and cuts a memo to the model's limit.
#include <cstdio>
#include <memory>

#include "capability/BuiltInCapability.h"
#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "records/ItemRecords.h"

int main() {
    // The model configuration the host loads: this model takes 200-character memos.
    auto configuration = std::make_shared<ModelConfiguration>();
    configuration->groups[size_t(ModelGroup::Memo200Models)].insert("Host-Phone");
    SetModelConfiguration(configuration);

    CConfigA model(PHONE_FAMILY_0, CString("Host-Phone"));
    CSMLParseManager manager;
    manager.SetModelInfo(&model);
    // The parser object owns the capability from now on.
    CContentsCap* capability = CreateBuiltInVCardCapability();
    capability->m_strContentType = "text/x-vcard";
    manager.SetContentsCapablity(capability);

    CContactItem contact;
    contact.m_strFirstName = "Anna";
    contact.m_strLastName = "Berg";
    contact.m_strMobilePhone = "+46 70 123 45 67";
    CPtrArray items;
    items.Add(&contact);
    CString text;
    if (manager.LoadDataFromOutlook(SYNC_ITEM_CONTACT, items, text) != 1) {
        std::fprintf(stderr, "contact not converted\n");
        return 1;
    }
    std::printf("%s", text.GetString());

    void* parsed = nullptr;
    if (manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, text, &parsed) != 1 || parsed == nullptr) {
        std::fprintf(stderr, "text not read back\n");
        return 1;
    }
    std::unique_ptr<CContactItem> back(static_cast<CContactItem*>(parsed));
    std::printf("read back: %s %s, %s\n", back->m_strFirstName.GetString(), back->m_strLastName.GetString(),
                back->m_strMobilePhone.GetString());

    CMemoItem memo;
    memo.m_strText = CString('x', 250);
    CPtrArray memos;
    memos.Add(&memo);
    CString memoText;
    if (manager.LoadDataFromOutlook(SYNC_ITEM_MEMO, memos, memoText) != 1) return 1;
    std::printf("memo: %d characters\n", memoText.GetLength());
    return 0;
}
