// demo: the files of examples/ converted both ways.
#include <filesystem>
#include <iostream>

#include "pimconv/commands/Commands.h"

namespace pimconv {

// Converts the files of examples/ both ways with the example configuration,
// printing each command as it runs it, so that a pasted one gives the same
// output.
int RunDemo(const std::string& root, std::ostream& out) {
    // One row gives up to two runs: records is the input of the export, text the input of the
    // import. File names are relative to examples/, profile is relative to the root.
    struct Sample {
        const char* type;
        const char* family;
        const char* model;
        const char* records;
        const char* text;
        const char* profile;  // the profile-driven entry class, or null
    };
    // The last two rows repeat the contact and event samples with a profile, so the same inputs
    // also run with profilePath set.
    static const Sample kSamples[] = {
        {"memo", "PHONE_FAMILY_4", "Sample-Memo200", "memo.json", "memo.txt", nullptr},
        {"contact", "PHONE_FAMILY_4", "Demo-F4", "contact.json", "contact.vcf", nullptr},
        {"event", "PHONE_FAMILY_4", "Demo-F4", "event.json", "event.vcs", nullptr},
        {"task", "PHONE_FAMILY_4", "Demo-F4", "task.json", "task.vcs", nullptr},
        {"contact", "PHONE_FAMILY_4", "Demo-F4", "contact.json", "contact.vcf", "config/profiles/example-p.json"},
        {"event", "PHONE_FAMILY_4", "Demo-F4", "event.json", "event.vcs", "config/profiles/example-p.json"},
    };
    // A fixed zone and clock keep the host's own zone and the current time out of the output.
    static const char* const kTz = "Europe/Berlin";
    static const char* const kNow = "2024-06-01T12:00:00";
    std::error_code ec;
    // The overloads taking an error_code do not throw; a path that cannot be examined gives false
    // and is handled like an absent one.
    if (!std::filesystem::is_directory(root + "/examples", ec) ||
        !std::filesystem::exists(root + "/config/example.json", ec)) {
        std::cerr << "pimconv: demo: no examples in " << root
                  << " (examples/ and config/example.json); give --root with the source tree or set "
                     "PIMCONV_DATA_DIR\n";
        return kExitUsage;
    }
    int status = kExitOk;
    for (const Sample& s : kSamples) {
        // Export runs first, then import. The import reads the sample text from examples/, not
        // what the export just printed, so the two runs do not depend on each other.
        for (const bool exporting : {true, false}) {
            CommonOptions o;
            o.run.type = s.type;
            o.phone.configPath = root + "/config/example.json";
            o.phone.family = s.family;
            o.phone.model = s.model;
            if (s.profile) o.phone.profilePath = root + "/" + s.profile;
            o.run.tz = kTz;
            o.run.now = kNow;
            o.run.quiet = true;
            o.run.input = root + "/examples/" + (exporting ? s.records : s.text);
            std::error_code missing;
            // A sample that is absent is passed over before its heading is printed, and it leaves
            // the status as it was.
            if (!std::filesystem::exists(o.run.input, missing)) continue;
            // Each option set above has to appear in this line as well, or a pasted command would
            // run with different settings.
            out << "== pimconv " << (exporting ? "export" : "import") << " --type " << s.type << " --config "
                << o.phone.configPath << " --family " << s.family << " --model " << s.model
                << (s.profile ? " --profile " + o.phone.profilePath : std::string()) << " --tz " << kTz << " --now "
                << kNow << " --quiet " << o.run.input << "\n";
            const int rc = exporting ? RunExport(o, out) : RunImport(o, out);
            // Keeps the highest status and goes on with the other runs: 0, 1, 0 ends as 1, and a 2
            // anywhere ends as 2. This relies on the exit constants rising with severity.
            if (rc > status) status = rc;
            out << "\n";
        }
    }
    return status;
}

}  // namespace pimconv
