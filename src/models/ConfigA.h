// The model configuration interface: the connected phone's family, model
// name and ordered e-mail setting, the seven static predicates, and the
// process-wide current model that SetModelInfo sets. The predicates and the
// model groups answer from the process-wide ModelConfiguration that the host
// (or pimconv) loads.
//
// Ownership: the current model is a pointer to the host's CConfigA, never a
// copy; the host keeps it alive while conversions run and clears it
// (SetCurrentModel(nullptr)) before it goes. The predicates return non-zero
// for yes and 0 for no; a group answers true for a member.
//
// Threads: the current model and the configuration are process-wide, and a
// thread may install its own (SetThreadModelState), which then win on that
// thread: GetCurrentModel, SetCurrentModel (and so SetModelInfo) and
// GetModelConfiguration act on the thread's. A thread without one reads and
// sets the process-wide ones, exactly as a single-threaded host does. The
// process-wide setters are not synchronised with conversions on other
// threads: set them while no other thread converts. A CConfigA is read,
// never changed, by the conversions; several threads may share one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "models/ModelGroups.h"
#include "platform/CString.h"

enum PHONE_MODEL_ : std::int32_t {
    PHONE_FAMILY_0 = 0x50000,
    PHONE_FAMILY_1 = 0x50001,
    PHONE_FAMILY_2 = 0x50002,
    PHONE_FAMILY_3 = 0x50003,
    PHONE_FAMILY_4 = 0x50004,
    PHONE_FAMILY_5 = 0x50005,
    PHONE_MODEL_HSP = 0x50006,
};

enum class ModelPredicate : int {
    IsUseUTCA,
    IsUseTimeZoneProperty,
    ISTaskHaveDesc,
    IsAbleToTaskNoDateEnc,
    ISRRuleEnc_FullApply,
    IsTarn3OfQuillBased,
    IsTarn25OfQuillBased,
    Count
};

const char* ModelPredicateKey(ModelPredicate predicate);
ModelPredicate ModelPredicateFromKey(const char* key);  // Count when none

class CConfigA {
public:
    CConfigA() = default;
    CConfigA(PHONE_MODEL_ model, const CString& name, std::int32_t orderedEmail = 0)
        : m_nPhoneModel(model), m_strModelName(name), m_nOrderedEmail(orderedEmail) {}

    void SetMemoSupport(int support) { m_nMemoSupport = support; }
    // The code page of text from this phone that declares no charset and is
    // no valid UTF-8 (a code page CodePageFromCharsetName gives); 0, the
    // default, reads such text as Windows-1252.
    void SetUndeclaredCodePage(std::uint32_t codePage) { m_nUndeclaredCodePage = codePage; }

    static int IsUseUTCA(PHONE_MODEL_ model, CString name);
    static int IsUseTimeZoneProperty(PHONE_MODEL_ model, CString name);
    static int ISTaskHaveDesc(PHONE_MODEL_ model, CString name);
    static int IsAbleToTaskNoDateEnc(PHONE_MODEL_ model, CString name);
    static int ISRRuleEnc_FullApply(PHONE_MODEL_ model, CString name);
    static int IsTarn3OfQuillBased(PHONE_MODEL_ model, CString name);
    static int IsTarn25OfQuillBased(PHONE_MODEL_ model, CString name);

    PHONE_MODEL_ m_nPhoneModel = PHONE_FAMILY_0;
    CString m_strModelName;
    std::int32_t m_nOrderedEmail = 0;
    std::int32_t m_nMemoSupport = 0;
    std::uint32_t m_nUndeclaredCodePage = 0;
};

// A model built on the Tarn 3 or Tarn 2.5 platform (either predicate): it
// writes and reads text in the platform's general way rather than its
// family's own.
bool IsPlatformBased(PHONE_MODEL_ family, const CString& name);
inline bool IsPlatformBased(const CConfigA& config) {
    return IsPlatformBased(config.m_nPhoneModel, config.m_strModelName);
}

// The current model: the CConfigA last passed to SetModelInfo, or null.
CConfigA* GetCurrentModel();
void SetCurrentModel(CConfigA* config);

struct ModelConfiguration;

// The model state of one thread: its current model (null: none) and its
// configuration (null: the process-wide one). Installed, it is the caller's
// and must outlive its installation; SetCurrentModel on that thread changes
// its model member.
struct ThreadModelState {
    CConfigA* model = nullptr;
    std::shared_ptr<const ModelConfiguration> configuration;
};
// Installs the calling thread's model state (null: the process-wide ones)
// and returns the one it replaces.
ThreadModelState* SetThreadModelState(ThreadModelState* state);
ThreadModelState* GetThreadModelState();

// Configuration data of the model library: for each predicate and each group
// the model names it holds for, and an optional catalogue of models.
struct ModelConfiguration {
    struct Model {
        std::string name;
        PHONE_MODEL_ family = PHONE_FAMILY_0;
        std::int32_t orderedEmail = 0;
        // The DevInf Man/Mod texts of the phones this model stands for
        // ("Acme P100"); only the tool's model ranking reads them.
        std::vector<std::string> devinfNames;
    };
    std::array<std::unordered_set<std::string>, size_t(ModelPredicate::Count)> predicates;
    std::array<std::unordered_set<std::string>, size_t(ModelGroup::Count)> groups;
    std::vector<Model> models;

    const Model* FindModel(const std::string& name) const;
};

// Which groups and predicates were asked about on this thread while the
// log was set: two models that answer these alike (and share family and
// ordered e-mail setting) convert the same items alike.
struct ModelQueryLog {
    std::array<bool, size_t(ModelGroup::Count)> groups{};
    std::array<bool, size_t(ModelPredicate::Count)> predicates{};
};
// Sets the calling thread's log (null: none); returns the one before.
ModelQueryLog* SetModelQueryLog(ModelQueryLog* log);

// Replaces the process-wide configuration (an empty one holds for no model).
void SetModelConfiguration(std::shared_ptr<const ModelConfiguration> config);
// The calling thread's configuration, else the process-wide one.
const ModelConfiguration& GetModelConfiguration();
