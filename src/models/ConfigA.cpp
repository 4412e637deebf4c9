/*
 * Answers yes/no questions about a model by looking its name up in sets held per group and per
 * predicate. The enum value is the index into the key tables, the sets and the query log alike, so
 * their order has to agree. Lookups fetch their set through GetModelConfiguration, which puts the
 * calling thread's configuration before the process-wide one, and first mark the question in the
 * thread's log if one is set. The current model is chosen per thread in a similar way, and
 * IsCurrentModelIn feeds its name into the group lookup.
 */
#include "models/ConfigA.h"

#include <cstring>

namespace {

// Position is the only link to ModelGroup: entry 0 is Memo300Models, entry 2 Memo1000Models. A new
// group needs its key at the same place here as in the enum.
const char* const kGroupKeys[] = {
    "Memo300Models",
    "Memo200Models",
    "Memo1000Models",
    "ExtendedCategoryModels",
    "MeetingDefaultCategoryModels",
    "HolidayCategoryModels",
    "CapabilityLessModels",
    "WeekdayW1Models",
    "ClassAndCountModels",
    "TaskDAlarmModels",
    "MiscEndModels",
    "AnniversaryDescriptionModels",
    "MiscDescriptionModels",
    "ShortSummaryModels",
    "AnniversarySummaryModels",
    "AnniversaryLongSummaryModels",
    "AnniversaryMidSummaryModels",
    "MiscSummaryModels",
    "DescriptionSwapModels",
    "TaskTodayModels",
    "TaskDateModels",
    "TaskLocalDateModels",
    "TaskMidnightDateModels",
    "TaskSummaryModels",
    "AnniversaryEndModels",
    "Location30Models",
    "Summary30Models",
    "SummaryKeepModels",
    "RRuleEventEndModels",
    "MiscDefaultModels",
    "ExtendedCardModels",
    "EarlyBirthdayModels",
    "MessengerModels",
    "PhoneticNameModels",
    "DepartmentWritingModels",
    "TypedUrlModels",
    "ShortNameModels",
    "CellSlotEmailModels",
    "HomeSlotEmailModels",
    "InternetSlotEmailModels",
    "FixedCompanySizeModels",
    "MidLengthCompanyModels",
    "LongNoteModels",
    "EtcPhoneModels",
    "VideoPhoneModels",
    "WorkUrlFamily4Models",
    "TypedInternetEmailModels",
    "MailServiceEmailModels",
    "SingleEmailModels",
    "StandardLayoutHomeAddressModels",
    "StandardLayoutBusinessAddressModels",
    "ShortPostalCodeModels",
    "SlotEmailModels",
    "HomeFirstEmailModels",
    "SplitHomeFirstModels",
    "SplitMailboxModels",
    "NarrowSplitMailboxModels",
    "NoRegionAddressModels",
    "AddressLimitClass1Models",
    "AddressLimitClass2Models",
    "AddressLimitClass3Models",
    "AddressLimitClass4Models",
    "AddressLimitClass5Models",
    "DepartmentModels",
    "SecondLineAddressModels",
};
// Stops the build when a key is missing or extra. Two swapped keys still pass, since the count
// stays the same.
static_assert(sizeof(kGroupKeys) / sizeof(kGroupKeys[0]) == size_t(ModelGroup::Count));

const char* const kPredicateKeys[] = {
    "IsUseUTCA",           "IsUseTimeZoneProperty", "ISTaskHaveDesc", "IsAbleToTaskNoDateEnc", "ISRRuleEnc_FullApply",
    "IsTarn3OfQuillBased", "IsTarn25OfQuillBased"};
static_assert(sizeof(kPredicateKeys) / sizeof(kPredicateKeys[0]) == size_t(ModelPredicate::Count));

CConfigA* g_pCurrentModel = nullptr;
// Null means this thread uses the process-wide model and configuration.
thread_local ThreadModelState* t_modelState = nullptr;

// The slot is built on first use and starts with an empty configuration, so it can be dereferenced
// before the host has loaded one.
std::shared_ptr<const ModelConfiguration>& ConfigSlot() {
    static std::shared_ptr<const ModelConfiguration> slot = std::make_shared<ModelConfiguration>();
    return slot;
}

// The calling thread's log of the groups and predicates asked about, when
// one is set (SetModelQueryLog).
thread_local ModelQueryLog* t_queryLog = nullptr;

// An empty set (most groups of most configurations) answers without
// hashing the name.
int Holds(ModelPredicate p, const CString& name) {
    // Marked before the lookup, so a question answered with no is logged too.
    if (t_queryLog) t_queryLog->predicates[size_t(p)] = true;
    const auto& models = GetModelConfiguration().predicates[size_t(p)];
    return !models.empty() && models.count(name.str()) ? 1 : 0;
}

}  // namespace

const char* ModelGroupKey(ModelGroup group) {
    int i = int(group);
    return (i >= 0 && i < int(ModelGroup::Count)) ? kGroupKeys[i] : "";
}

// The match is exact, including case. A null key matches nothing and gives Count, which is one
// past the last valid index, so test for it before indexing an array.
ModelGroup ModelGroupFromKey(const char* key) {
    for (int i = 0; i < int(ModelGroup::Count); ++i)
        if (key && std::strcmp(kGroupKeys[i], key) == 0) return ModelGroup(i);
    return ModelGroup::Count;
}

const char* ModelPredicateKey(ModelPredicate predicate) {
    int i = int(predicate);
    return (i >= 0 && i < int(ModelPredicate::Count)) ? kPredicateKeys[i] : "";
}

ModelPredicate ModelPredicateFromKey(const char* key) {
    for (int i = 0; i < int(ModelPredicate::Count); ++i)
        if (key && std::strcmp(kPredicateKeys[i], key) == 0) return ModelPredicate(i);
    return ModelPredicate::Count;
}

bool IsInModelGroup(ModelGroup group, const CString& modelName) {
    int i = int(group);
    // Turns away Count, the result of a failed key lookup, before it can index past the log or the
    // sets.
    if (i < 0 || i >= int(ModelGroup::Count)) return false;
    if (t_queryLog) t_queryLog->groups[size_t(i)] = true;
    const auto& models = GetModelConfiguration().groups[size_t(i)];
    return !models.empty() && models.count(modelName.str()) != 0;
}

bool IsCurrentModelIn(ModelGroup group) {
    const CConfigA* model = GetCurrentModel();
    return model && IsInModelGroup(group, model->m_strModelName);
}

// The predicates answer by model name only; the family argument is part of
// the model library's interface.
int CConfigA::IsUseUTCA(PHONE_MODEL_, CString name) { return Holds(ModelPredicate::IsUseUTCA, name); }
int CConfigA::IsUseTimeZoneProperty(PHONE_MODEL_, CString name) {
    return Holds(ModelPredicate::IsUseTimeZoneProperty, name);
}
int CConfigA::ISTaskHaveDesc(PHONE_MODEL_, CString name) { return Holds(ModelPredicate::ISTaskHaveDesc, name); }
int CConfigA::IsAbleToTaskNoDateEnc(PHONE_MODEL_, CString name) {
    return Holds(ModelPredicate::IsAbleToTaskNoDateEnc, name);
}
int CConfigA::ISRRuleEnc_FullApply(PHONE_MODEL_, CString name) {
    return Holds(ModelPredicate::ISRRuleEnc_FullApply, name);
}
int CConfigA::IsTarn3OfQuillBased(PHONE_MODEL_, CString name) {
    return Holds(ModelPredicate::IsTarn3OfQuillBased, name);
}
int CConfigA::IsTarn25OfQuillBased(PHONE_MODEL_, CString name) {
    return Holds(ModelPredicate::IsTarn25OfQuillBased, name);
}

// When the first predicate holds, the second is not asked and so not marked in the query log.
bool IsPlatformBased(PHONE_MODEL_ family, const CString& name) {
    return CConfigA::IsTarn3OfQuillBased(family, name) || CConfigA::IsTarn25OfQuillBased(family, name);
}

ModelQueryLog* SetModelQueryLog(ModelQueryLog* log) {
    ModelQueryLog* before = t_queryLog;
    t_queryLog = log;
    return before;
}

// The test is on the thread's state, not on its model: an installed state with a null model means
// no current model, without falling back to the process-wide one.
CConfigA* GetCurrentModel() { return t_modelState ? t_modelState->model : g_pCurrentModel; }
void SetCurrentModel(CConfigA* config) {
    if (t_modelState)
        t_modelState->model = config;
    else
        g_pCurrentModel = config;
}

ThreadModelState* SetThreadModelState(ThreadModelState* state) {
    ThreadModelState* old = t_modelState;
    t_modelState = state;
    return old;
}

ThreadModelState* GetThreadModelState() { return t_modelState; }

// With duplicate names the first entry wins. The pointer refers into the models vector and lives
// only as long as that does.
const ModelConfiguration::Model* ModelConfiguration::FindModel(const std::string& name) const {
    for (const Model& m : models)
        if (m.name == name) return &m;
    return nullptr;
}

// Null is replaced by an empty configuration, because GetModelConfiguration dereferences the slot
// unchecked. A thread's own configuration stays in force.
void SetModelConfiguration(std::shared_ptr<const ModelConfiguration> config) {
    ConfigSlot() = config ? std::move(config) : std::make_shared<ModelConfiguration>();
}

// Unlike the current model, a null configuration in the thread's state does fall back. The
// reference shares no ownership, so don't keep it across a replacement.
const ModelConfiguration& GetModelConfiguration() {
    if (t_modelState && t_modelState->configuration) return *t_modelState->configuration;
    return *ConfigSlot();
}
