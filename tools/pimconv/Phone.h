// One phone as pimconv drives it: the model configuration, the chosen
// model, the capabilities (DevInf) or device profile, and the entry class
// set up for them. Conversions go item by item through the library's entry
// points, exactly as a host calls them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "manager/SMLParseManager.h"
#include "manager/SMLParseManager12.h"
#include "models/ConfigA.h"
#include "pimconv/RecordJson.h"
#include "platform/DeviceProfile.h"
#include "vobject/TakeRecord.h"

namespace pimconv {

struct PhoneOptions {
    std::string configPath;  // model configuration JSON; empty: no groups
    std::string family;      // overrides the catalogue
    std::string model;
    int orderedEmail = -1;          // -1: from the catalogue, else 0 / 1
    std::string devinfPath;         // capabilities; empty: the default file
    std::string profilePath;        // device profile: the profile-driven entry class
    bool needsCapabilities = true;  // memos travel without any
    std::string contentType;        // the capability the items need ("text/x-vcard" ...), checked when set
    std::string charset;            // of text that declares none and is not UTF-8; empty: Windows-1252
};

// Why a phone was not set up. An option at fault is named without "--"
// and without the prefix a front end gives its phones' options ("to-" ...);
// a file's error names its file and has no option.
struct PhoneSetupError {
    std::string option;    // "family", "model"; empty for a file's error
    std::string message;   // what is wrong, one line
    bool noPhone = false;  // neither a family nor a model of the catalogue: both options are missing
};

// Where pimconv finds config/capability-full.xml and the examples:
// $PIMCONV_DATA_DIR, else the installed share/pimconv beside an installed
// tool, else the source tree it was built from.
std::string DataDirectory();
// Where a front end installed apart from the tool (the Python module) keeps
// the data: looked at after the tool's own place, before the source tree.
void SetDataDirectoryFallback(const std::string& dir);
// The configuration a command uses without --config: config/example.json
// of the data directory; empty when there is none.
std::string DefaultConfigurationPath();

// The capability a kind's items need ("text/x-vcard", "text/x-vcalendar"),
// "" for memos.
const char* ContentTypeOf(ItemKind kind);

class Phone {
public:
    Phone();
    ~Phone();
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    // false with the error (an option and what is wrong with it, or a
    // file, position and reason); warnings are worth showing but do not stop. With a profile the model is optional:
    // without one there is no current model, and a conversion whose decode
    // mode reads it is not converted.
    bool Setup(const PhoneOptions& options, std::vector<std::string>& warnings, PhoneSetupError& error);

    // Makes this phone's configuration and model the current ones of the
    // calling thread (several phones may live in one run, as in convert, and
    // one thread's phone leaves the others' alone). A Phone is used by one
    // thread at a time.
    void Activate();

    // Record JSON -> text; false with a reason when the library did not
    // convert the item ("not converted") or the record is not valid (a JSON
    // path and what is wrong).
    bool Export(ItemKind kind, const nlohmann::json& record, const std::string& path, std::string& text,
                std::string& error);
    // Phone text -> record JSON; false when the library did not convert it.
    // With a take record it holds what the reader made of each line.
    bool Import(ItemKind kind, const std::string& text, nlohmann::ordered_json& record, CTakeRecord* take = nullptr);
    // The same for a record of its class (CContactItem ...), with no JSON
    // between; Import gives null when the library did not convert the text.
    // Import lends the text to the library: it is the same afterwards.
    template <class R>
    bool Export(const R& record, std::string& text, std::string& error);
    template <class R>
    std::unique_ptr<R> Import(std::string& text, CTakeRecord* take = nullptr);

    // false with "FILE: no <CTCap> for TYPE" when the DevInf declares
    // nothing for the content type (a profile declares every type).
    bool Declares(const std::string& contentType, std::string& error) const;

    const CConfigA& Config() const { return m_config; }
    bool HasModel() const { return m_hasModel; }
    bool UsesProfile() const { return m_manager12 != nullptr; }
    // What the phone declared for the items of a kind (owned by the
    // manager); null for memos, a profile-driven phone, or nothing declared.
    const CContentsCap* Capability(ItemKind kind) const;
    // The size that capability declares for a property with its
    // parameters, as CContentsCap::GetFieldSize finds it; none when no
    // declaration sets one. Asked once per property and kept: a check asks
    // for the same lines record after record.
    std::optional<UINT> DeclaredSize(ItemKind kind, std::string_view name, std::string_view param1,
                                     std::string_view param2);

private:
    // The steps of Setup: the profile-driven entry class, or the DevInf's
    // capabilities handed to the family's manager.
    bool SetupProfile(const std::string& path, PhoneSetupError& error);
    bool TakeDevInf(const PhoneOptions& options, PhoneSetupError& error);

    std::shared_ptr<const ModelConfiguration> m_modelConfiguration;
    CConfigA m_config;
    ThreadModelState m_threadState;  // installed on the thread that converts
    bool m_hasModel = false;
    std::unique_ptr<CSMLParseManager> m_manager;
    const CContentsCap* m_vcardCap = nullptr;  // handed to m_manager, which owns them
    const CContentsCap* m_vcalendarCap = nullptr;
    std::string m_devinfPath;
    // The profile-driven path: the profile must outlive its entry class.
    std::unique_ptr<CDeviceProfile> m_profile;
    std::unique_ptr<CSMLParseManager12> m_manager12;
    std::unordered_map<std::string, std::optional<UINT>> m_declaredSizes;  // by kind, name and parameters
    std::string m_sizeKey;
};

// After "not converted": what to give when the phone lacks what the
// conversion needs.
std::string NotConvertedHint(const Phone& phone, ItemKind kind);

}  // namespace pimconv
