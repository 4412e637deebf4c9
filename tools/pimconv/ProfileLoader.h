// Loads a device profile file (JSON) into a CDeviceProfile for the
// profile-driven entry class. Every error names the file, the JSON path (or
// the line and column of a syntax error) and the reason, on one line:
//   p.json: /contactFields/email1/capacity: expected an integer
// Unknown keys, wrong types and values out of range are errors; on an error
// the profile is left as it was.
#pragma once

#include <string>

#include "platform/DeviceProfile.h"

namespace pimconv {

bool LoadDeviceProfileFile(const std::string& path, CDeviceProfile& out, std::string& error);
bool ParseDeviceProfileJson(const std::string& text, const std::string& nameForErrors, CDeviceProfile& out,
                            std::string& error);

}  // namespace pimconv
