// Capabilities from a phone's SyncML device information (DevInf XML), the
// way the host builds them before it hands them to a manager.
#pragma once

#include <memory>
#include <string>

#include "capability/ContentsCap.h"

namespace pimconv {

struct DevInfCapabilities {
    std::unique_ptr<CContentsCap> vcard;      // from the CTCap of text/x-vcard (or text/vcard), null when absent
    std::unique_ptr<CContentsCap> vcalendar;  // from text/x-vcalendar (or text/calendar), null when absent
    std::string man, mod;                     // the <Man> and <Mod> the phone names itself with; may be empty
};

// Reads a DevInf document or a whole SyncML message (the first <DevInf>
// element wherever it stands, also inside CDATA). false + error
// "FILE: what (line N)" when the file cannot be read, is not XML, or holds
// no <DevInf>.
bool LoadDevInfFile(const std::string& path, DevInfCapabilities& out, std::string& error);
bool ParseDevInfText(const std::string& text, const std::string& nameForErrors, DevInfCapabilities& out,
                     std::string& error);

}  // namespace pimconv
