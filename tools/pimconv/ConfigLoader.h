// Loads the model configuration file (JSON) into a ModelConfiguration.
// Every error names the file, the JSON path (or the line and column of a
// syntax error) and the reason, on one line.
#pragma once

#include <string>
#include <vector>

#include "models/ConfigA.h"

namespace pimconv {

bool LoadModelConfigurationFile(const std::string& path, ModelConfiguration& out, std::vector<std::string>& warnings,
                                std::string& error);
bool ParseModelConfigurationJson(const std::string& text, const std::string& nameForErrors, ModelConfiguration& out,
                                 std::vector<std::string>& warnings, std::string& error);

// A family as a name (PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP) or
// a number ("0x50004", "327684").
bool ParseFamily(const std::string& text, PHONE_MODEL_& family);
const char* FamilyName(PHONE_MODEL_ family);

// The model of the catalogue that a mistyped name most likely means: one
// that differs only in case, else the nearest within two letters changed,
// added or left out; empty when none is that near or a group, predicate
// or the catalogue lists the name.
std::string SimilarModelName(const ModelConfiguration& config, const std::string& name);

}  // namespace pimconv
