// The way a host uses the library: one entry class, the phone's model and
// capabilities, then one call per item. The capabilities come from the
// phone's DevInf, read with the conversion core's loader (pimconv::core);
// the conversions themselves are the library's (pimconv::pimconv). Writes a
// contact for the phone, reads the text back into a new record, and cuts a
// memo to the model's limit.
#include <cstdio>
#include <memory>
#include <string>

#include "manager/HostWrappers.h"
#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "pimconv/DevInfLoader.h"
#include "records/ItemRecords.h"

namespace {

// The device information a phone sends when the host asks for it (here a
// bare DevInf; a whole SyncML message with the DevInf inside reads alike).
const char kPhoneDevInf[] = R"(<DevInf xmlns="syncml:devinf">
  <VerDTD>1.2</VerDTD><Man>Host</Man><Mod>Host-Phone</Mod>
  <DataStore>
    <SourceRef>./contacts</SourceRef>
    <CTCap>
      <CTType>text/x-vcard</CTType><VerCT>2.1</VerCT>
      <Property><PropName>N</PropName><MaxSize>30</MaxSize></Property>
      <Property><PropName>TEL</PropName><MaxSize>20</MaxSize>
        <PropParam><ParamName>TYPE</ParamName><ValEnum>CELL</ValEnum></PropParam></Property>
    </CTCap>
  </DataStore>
</DevInf>)";

}  // namespace

int main() {
    // The model configuration the host loads: this model takes 200-character memos.
    auto configuration = std::make_shared<ModelConfiguration>();
    configuration->groups[size_t(ModelGroup::Memo200Models)].insert("Host-Phone");
    SetModelConfiguration(configuration);

    pimconv::DevInfCapabilities capabilities;
    std::string error;
    if (!pimconv::ParseDevInfText(kPhoneDevInf, "phone DevInf", capabilities, error) || !capabilities.vcard) {
        std::fprintf(stderr, "%s\n", error.empty() ? "the DevInf declares no vCard" : error.c_str());
        return 1;
    }
    std::printf("devinf: %d vCard properties\n", int(capabilities.vcard->m_listProperty.GetCount()));

    CConfigA model(PHONE_FAMILY_0, CString("Host-Phone"));
    CSMLParseManager manager;
    manager.SetModelInfo(&model);
    // The parser object owns the capability once the manager took it.
    if (HandCapabilityTo(manager, capabilities.vcard) != 1) return 1;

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

    // The new record is ours.
    const std::unique_ptr<CContactItem> back = ParseRecord<CContactItem>(manager, text);
    if (!back) {
        std::fprintf(stderr, "text not read back\n");
        return 1;
    }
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
