// Loads the model configuration file (JSON) into a ModelConfiguration.
// Every error names the file, the JSON path (or the line and column of a
// syntax error) and the reason, on one line.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "models/ConfigA.h"

namespace pimconv {

bool LoadModelConfigurationFile(const std::string& path, ModelConfiguration& out,
                                std::vector<std::string>& warnings, std::string& error);
bool ParseModelConfigurationJson(const std::string& text, const std::string& nameForErrors,
                                 ModelConfiguration& out, std::vector<std::string>& warnings,
                                 std::string& error);

// A family as a name (PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP) or
// a number ("0x50004", "327684").
bool ParseFamily(const std::string& text, PHONE_MODEL_& family);
const char* FamilyName(PHONE_MODEL_ family);

// Reads a whole file of at most 64 MB; false with "FILE: cannot read
// (reason)", "FILE: is a directory" or "FILE: larger than 64 MB, not read".
bool ReadFile(const std::string& path, std::string& contents, std::string& error);

// "line L, column C" of a byte offset into a text.
std::string LineColumnOf(const std::string& text, size_t offset);

// The reason of a JSON text the parser cannot hold (a number beyond the
// double range, such as 1e400), which it reports without a position:
// "not valid JSON: number overflow parsing '1e400'".
std::string JsonOutOfRangeReason(const std::exception& e);

}  // namespace pimconv
