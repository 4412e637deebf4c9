// JSON text through the model configuration loader of pimconv. A
// configuration it accepts is installed and asked the way the converters
// ask it: every predicate and group for every model of its catalogue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/ConfigA.h"
#include "models/ModelGroups.h"
#include "pimconv/ConfigLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PHONE_MODEL_ family;
    pimconv::ParseFamily(text, family);

    auto config = std::make_shared<ModelConfiguration>();
    std::vector<std::string> warnings;
    std::string error;
    if (!pimconv::ParseModelConfigurationJson(text, "config.json", *config, warnings, error)) return 0;
    SetModelConfiguration(config);
    for (const ModelConfiguration::Model& model : config->models) {
        const CString name(model.name.c_str());
        CConfigA a(model.family, name, model.orderedEmail);
        SetCurrentModel(&a);
        for (std::size_t g = 0; g < std::size_t(ModelGroup::Count); ++g) IsCurrentModelIn(ModelGroup(g));
        CConfigA::IsUseUTCA(model.family, name);
        CConfigA::IsTarn25OfQuillBased(model.family, name);
        (void)pimconv::FamilyName(model.family);
    }
    SetCurrentModel(nullptr);
    SetModelConfiguration(std::make_shared<ModelConfiguration>());
    return 0;
}
