// JSON text through the record JSON reader of pimconv, and every record it
// accepts written for a phone with the full capability and read back, the
// way export and the loss report drive the library. The record read back is
// turned into JSON text again, as import prints it.
//
// Byte 0: the item kind (low two bits) and the family (the rest). Byte 1:
// the model name (low four bits) and the ordered e-mail setting (bit 4).
// The rest is the JSON text: one record or an array of records.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSetup.h"
#include "pimconv/RecordJson.h"

namespace {

using pimconv::ItemKind;

template <class R>
void ExportAndImport(CSMLParseManager& manager, ItemKind kind, const nlohmann::json& value) {
    R record;
    std::string error;
    if (!pimconv::RecordFromJson(value, "/", record, error)) return;
    nlohmann::ordered_json complete;
    pimconv::CompleteRecordJson(kind, value, "/", complete, error);
    (void)pimconv::RecordToJson(record).dump();

    CPtrArray records;
    records.Add(&record);
    CString text;
    if (manager.LoadDataFromOutlook(pimconv::SyncItemType(kind), records, text) != 1) return;
    void* back = nullptr;
    if (manager.ParseDataToOutlook(pimconv::SyncItemType(kind), text, &back) != 1 || !back) return;
    const std::string json = pimconv::RecordToJson(*static_cast<R*>(back)).dump(2);
    delete static_cast<R*>(back);
    (void)json;
}

void Convert(CSMLParseManager& manager, ItemKind kind, const nlohmann::json& value) {
    switch (kind) {
    case ItemKind::Contact:
        ExportAndImport<CContactItem>(manager, kind, value);
        break;
    case ItemKind::Event:
        ExportAndImport<CCalendarItem>(manager, kind, value);
        break;
    case ItemKind::Task:
        ExportAndImport<CTaskItem>(manager, kind, value);
        break;
    case ItemKind::Memo:
        ExportAndImport<CMemoItem>(manager, kind, value);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    fuzzsetup::InstallModelConfiguration();
    const ItemKind kind = ItemKind(data[0] & 3);
    const PHONE_MODEL_ family = fuzzsetup::kFamilies[(data[0] >> 2) % fuzzsetup::kFamilyCount];
    CConfigA config(family, fuzzsetup::ModelName(data[1] & 15), (data[1] >> 4) & 1);

    const nlohmann::json value = nlohmann::json::parse(data + 2, data + size, nullptr, false);
    if (value.is_discarded()) return 0;

    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    fuzzsetup::GiveFullCapabilities(manager);
    if (value.is_array()) {
        for (const auto& element : value) Convert(manager, kind, element);
    } else {
        Convert(manager, kind, value);
    }
    SetCurrentModel(nullptr);
    return 0;
}
