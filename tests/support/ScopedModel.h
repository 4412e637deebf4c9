// Sets a model configuration and a current model for one test; afterwards
// the previous current model and an empty configuration are back.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "models/ConfigA.h"

class ScopedModel {
public:
    using GroupList = std::initializer_list<ModelGroup>;
    using PredicateList = std::initializer_list<ModelPredicate>;

    // The model is a member of the given groups and predicates only.
    ScopedModel(PHONE_MODEL_ family, const char* name, GroupList groups = {}, PredicateList predicates = {},
                int orderedEmail = 0)
        : m_config(family, CString(name), orderedEmail), m_previousModel(GetCurrentModel())
    {
        auto config = std::make_shared<ModelConfiguration>();
        for (ModelGroup g : groups) config->groups[size_t(g)].insert(name);
        for (ModelPredicate p : predicates) config->predicates[size_t(p)].insert(name);
        SetModelConfiguration(config);
        SetCurrentModel(&m_config);
    }
    ~ScopedModel()
    {
        SetCurrentModel(m_previousModel);
        SetModelConfiguration(nullptr);
    }
    ScopedModel(const ScopedModel&) = delete;
    ScopedModel& operator=(const ScopedModel&) = delete;

    CConfigA& Config() { return m_config; }

private:
    CConfigA m_config;
    CConfigA* m_previousModel;
};
