// The phone of one test: the model configuration (which models sit in which
// groups and predicates) and the current model the converters read. Every
// scope here puts back the current model and the configuration that were
// there before it, so a test leaves no phone behind for the next one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/ConfigA.h"

namespace testsupport {

// A phone: its family, its model name in the given groups and predicates
// (and in no other), and the ordered e-mail setting.
struct Phone {
    Phone(PHONE_MODEL_ f = PHONE_FAMILY_2, std::vector<ModelGroup> g = {}, std::vector<ModelPredicate> p = {},
          std::int32_t ordered = 0, std::string name = "M")
        : family(f), groups(std::move(g)), predicates(std::move(p)), orderedEmail(ordered), model(std::move(name)) {}
    PHONE_MODEL_ family = PHONE_FAMILY_2;
    std::vector<ModelGroup> groups;
    std::vector<ModelPredicate> predicates;
    std::int32_t orderedEmail = 0;
    std::string model = "M";
};

// The configuration that holds the phone's model in its groups and
// predicates only.
inline std::shared_ptr<const ModelConfiguration> ConfigurationOf(const Phone& phone) {
    auto config = std::make_shared<ModelConfiguration>();
    for (ModelGroup g : phone.groups) config->groups[size_t(g)].insert(phone.model);
    for (ModelPredicate p : phone.predicates) config->predicates[size_t(p)].insert(phone.model);
    return config;
}

// Remembers the current model and the configuration, and puts both back when
// it ends; for code under test that sets them itself.
class SavedModelState {
public:
    SavedModelState()
        : m_previousConfig(std::make_shared<ModelConfiguration>(GetModelConfiguration())),
          m_previousModel(GetCurrentModel()) {}
    ~SavedModelState() {
        SetCurrentModel(m_previousModel);
        SetModelConfiguration(m_previousConfig);
    }
    SavedModelState(const SavedModelState&) = delete;
    SavedModelState& operator=(const SavedModelState&) = delete;

private:
    std::shared_ptr<const ModelConfiguration> m_previousConfig;
    CConfigA* m_previousModel;
};

// Makes a model of its own current, or none (the default), leaving the
// configuration as it is; puts the previous current model back.
class CurrentModelScope {
public:
    CurrentModelScope() : m_previousModel(GetCurrentModel()) { SetCurrentModel(nullptr); }
    CurrentModelScope(PHONE_MODEL_ family, const char* name, std::int32_t orderedEmail = 0)
        : m_model(std::make_unique<CConfigA>(family, CString(name), orderedEmail)), m_previousModel(GetCurrentModel()) {
        SetCurrentModel(m_model.get());
    }
    ~CurrentModelScope() { SetCurrentModel(m_previousModel); }
    CurrentModelScope(const CurrentModelScope&) = delete;
    CurrentModelScope& operator=(const CurrentModelScope&) = delete;

    // Only with a model of its own.
    CConfigA& Model() { return *m_model; }

private:
    std::unique_ptr<CConfigA> m_model;
    CConfigA* m_previousModel;
};

// Installs the phone: its configuration (or the one given, in which several
// models sit in their groups) and its model as the current model.
class PhoneScope {
public:
    explicit PhoneScope(const Phone& phone) : PhoneScope(phone, ConfigurationOf(phone)) {}
    PhoneScope(const Phone& phone, std::shared_ptr<const ModelConfiguration> config)
        : m_model(phone.family, CString(phone.model.c_str()), phone.orderedEmail) {
        SetModelConfiguration(std::move(config));
        SetCurrentModel(&m_model);
    }
    PhoneScope(const PhoneScope&) = delete;
    PhoneScope& operator=(const PhoneScope&) = delete;

    CConfigA& Model() { return m_model; }

private:
    SavedModelState m_saved;
    CConfigA m_model;
};

}  // namespace testsupport
