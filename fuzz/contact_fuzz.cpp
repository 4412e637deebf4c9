// Phone vCard text into a contact record through the exported entry.
// A hash of the input (TextSelector.h) gives the setting: its byte 0 picks
// the family (and item type 1 or 5), byte 1 the model name and the ordered
// e-mail setting; the whole input is the text. Every record handed back
// is deleted, so a leak shows up in the sanitizer build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "TextSelector.h"
#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "records/ItemRecords.h"

namespace {

struct FuzzModel {
    const char* name;
    ModelGroup groups[3];
};

// Invented model names, each in the groups of one reader decision.
const FuzzModel kModels[] = {
    {"Plain", {ModelGroup::Count, ModelGroup::Count, ModelGroup::Count}},
    {"Slot", {ModelGroup::SlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::Count}},
    {"CellSlot", {ModelGroup::CellSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels}},
    {"HomeSlot", {ModelGroup::HomeSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels}},
    {"InetSlot", {ModelGroup::InternetSlotEmailModels, ModelGroup::PhoneticNameModels, ModelGroup::TypedUrlModels}},
    {"TypedInet", {ModelGroup::TypedInternetEmailModels, ModelGroup::DepartmentModels, ModelGroup::Count}},
    {"MailSvc", {ModelGroup::MailServiceEmailModels, ModelGroup::NoRegionAddressModels, ModelGroup::Count}},
    {"HomeFirst", {ModelGroup::HomeFirstEmailModels, ModelGroup::SecondLineAddressModels, ModelGroup::Count}},
    {"Extended", {ModelGroup::ExtendedCardModels, ModelGroup::DepartmentModels, ModelGroup::SecondLineAddressModels}},
};
constexpr size_t kModelCount = sizeof(kModels) / sizeof(kModels[0]);

const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

void InstallModels() {
    static bool installed = false;
    if (installed) return;
    auto config = std::make_shared<ModelConfiguration>();
    for (const FuzzModel& model : kModels)
        for (ModelGroup group : model.groups)
            if (group != ModelGroup::Count) config->groups[size_t(group)].insert(model.name);
    SetModelConfiguration(config);
    installed = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    InstallModels();
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const PHONE_MODEL_ family = kFamilies[pick[0] % 7];
    const SYNC_ITEM_TYPE type = (pick[0] / 7) % 2 ? SYNC_ITEM_CONTACT2 : SYNC_ITEM_CONTACT;
    const FuzzModel& model = kModels[pick[1] % kModelCount];
    const std::int32_t ordered = (pick[1] / kModelCount) % 2;

    CConfigA config(family, model.name, ordered);
    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    const CString text(reinterpret_cast<const char*>(data), int(size));
    void* record = nullptr;
    if (manager.ParseDataToOutlook(type, text, &record) == 1) delete static_cast<CContactItem*>(record);
    SetCurrentModel(nullptr);
    return 0;
}
