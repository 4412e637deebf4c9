// Phone vCalendar text into a calendar item or task through the exported
// entry, and the record read back out to text again. A hash of the input
// (TextSelector.h) gives the setting: its byte 0 picks the family and the
// item type (2 or 3), byte 1 the model name (its groups and predicates); the
// whole input is the text. Every record handed back is deleted, so
// a leak shows up in the sanitizer build.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "TextSelector.h"
#include "capability/ContentsCap.h"
#include "manager/SMLParseManager.h"
#include "models/ConfigA.h"
#include "platform/Time.h"
#include "records/ItemRecords.h"

namespace {

struct FuzzModel {
    const char* name;
    ModelGroup groups[3];
    ModelPredicate predicates[2];
};

constexpr ModelGroup kNoGroup = ModelGroup::Count;
constexpr ModelPredicate kNoPredicate = ModelPredicate::Count;

// Invented model names, each in the groups and predicates of one reader or
// writer decision.
const FuzzModel kModels[] = {
    {"Plain", {kNoGroup, kNoGroup, kNoGroup}, {kNoPredicate, kNoPredicate}},
    {"Utc", {ModelGroup::ClassAndCountModels, kNoGroup, kNoGroup}, {ModelPredicate::IsUseUTCA, kNoPredicate}},
    {"Zone",
     {ModelGroup::MiscDescriptionModels, ModelGroup::MiscEndModels, kNoGroup},
     {ModelPredicate::IsUseTimeZoneProperty, ModelPredicate::ISRRuleEnc_FullApply}},
    {"CapLess",
     {ModelGroup::CapabilityLessModels, ModelGroup::TaskTodayModels, kNoGroup},
     {ModelPredicate::IsUseUTCA, kNoPredicate}},
    {"Swap",
     {ModelGroup::DescriptionSwapModels, ModelGroup::TaskMidnightDateModels, ModelGroup::WeekdayW1Models},
     {ModelPredicate::ISTaskHaveDesc, kNoPredicate}},
    {"Tarn",
     {ModelGroup::TaskLocalDateModels, kNoGroup, kNoGroup},
     {ModelPredicate::IsTarn3OfQuillBased, ModelPredicate::IsAbleToTaskNoDateEnc}},
    {"MiscDefault",
     {ModelGroup::MiscDefaultModels, ModelGroup::RRuleEventEndModels, ModelGroup::TaskDAlarmModels},
     {kNoPredicate, kNoPredicate}},
    {"Extended",
     {ModelGroup::ExtendedCardModels, ModelGroup::AnniversaryEndModels, kNoGroup},
     {kNoPredicate, kNoPredicate}},
};
constexpr size_t kModelCount = sizeof(kModels) / sizeof(kModels[0]);

const PHONE_MODEL_ kFamilies[] = {PHONE_FAMILY_0, PHONE_FAMILY_1, PHONE_FAMILY_2, PHONE_FAMILY_3,
                                  PHONE_FAMILY_4, PHONE_FAMILY_5, PHONE_MODEL_HSP};

void InstallModels() {
    static bool installed = false;
    if (installed) return;
    auto config = std::make_shared<ModelConfiguration>();
    for (const FuzzModel& model : kModels) {
        for (ModelGroup group : model.groups)
            if (group != kNoGroup) config->groups[size_t(group)].insert(model.name);
        for (ModelPredicate predicate : model.predicates)
            if (predicate != kNoPredicate) config->predicates[size_t(predicate)].insert(model.name);
    }
    SetModelConfiguration(config);
    // A zone with daylight saving and a fixed clock keep a run repeatable.
    platform::SetFixedZone(
        platform::MakeZone(-60, -60, platform::ZoneRule(3, 5, 0, 2), platform::ZoneRule(10, 5, 0, 3)));
    platform::SetFixedNow(1214678400);  // 2008-06-28 18:40 UTC
    installed = true;
}

// Every property the calendar writers can write, bare, with a quoted-printable
// DESCRIPTION and a size on SUMMARY.
CContentsCap* CalendarCapability() {
    auto* cap = new CContentsCap;
    cap->m_strContentType = "text/x-vcalendar";
    for (const char* name : {"CATEGORIES", "DTSTART", "DTEND", "DESCRIPTION", "DALARM", "AALARM", "PRIORITY", "DUE",
                             "SUMMARY", "LOCATION", "RRULE", "STATUS", "CLASS", "COMPLETED", "TRANSP"}) {
        auto* property = new CContentsProperty;
        property->m_strName = name;
        if (property->m_strName == "SUMMARY") {
            property->m_nSize = 20;
            property->m_bSizeSet = 1;
        }
        if (property->m_strName == "DESCRIPTION") {
            auto* param = new CContentsParam;
            param->m_strName = "ENCODING";
            param->m_arrValEnum.Add("QUOTED-PRINTABLE");
            property->m_listParam.AddTail(param);
        }
        cap->m_listProperty.AddTail(property);
    }
    return cap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    InstallModels();
    const fuzzsetup::TextSelector pick = fuzzsetup::SelectorOf(data, size);
    const PHONE_MODEL_ family = kFamilies[pick[0] % 7];
    const SYNC_ITEM_TYPE type = (pick[0] / 7) % 2 ? SYNC_ITEM_TASK : SYNC_ITEM_CALENDAR;
    const FuzzModel& model = kModels[pick[1] % kModelCount];

    CConfigA config(family, model.name);
    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    manager.SetContentsCapablity(CalendarCapability());
    const CString text(reinterpret_cast<const char*>(data), int(size));
    void* record = nullptr;
    if (manager.ParseDataToOutlook(type, text, &record) == 1) {
        CPtrArray records;
        records.Add(record);
        CString out;
        manager.LoadDataFromOutlook(type, records, out);
        if (type == SYNC_ITEM_TASK)
            delete static_cast<CTaskItem*>(record);
        else
            delete static_cast<CCalendarItem*>(record);
    }
    SetCurrentModel(nullptr);
    return 0;
}
