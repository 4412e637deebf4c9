// The capabilities of the tool's full DevInf (config/capability-full.xml),
// handed to a benchmark's phone.
#pragma once

#include <stdexcept>
#include <string>

#include "manager/HostWrappers.h"
#include "manager/SMLParseManager.h"
#include "pimconv/DevInfLoader.h"

inline void HandFullCapability(CSMLParseManager& manager) {
    pimconv::DevInfCapabilities caps;
    std::string error;
    if (!pimconv::LoadDevInfFile(std::string(PIMCONV_SOURCE_DIR_DEFAULT) + "/config/capability-full.xml", caps, error))
        throw std::runtime_error(error);
    HandCapabilityTo(manager, caps.vcard);
    HandCapabilityTo(manager, caps.vcalendar);
}
