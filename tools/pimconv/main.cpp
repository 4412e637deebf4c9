// pimconv: records as JSON in and out, vCard 2.1 / vCalendar 1.0 text in and
// out, the phone described by configuration files.
//
// Exit status: 0 every item converted; 1 some item did not convert (the
// others are still written); 2 usage errors and unreadable files, when
// nothing is converted.
#include <cstdio>
#include <ctime>
#include <iostream>
#include <iterator>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "pimconv/ConfigLoader.h"
#include "pimconv/ItemSplitter.h"
#include "pimconv/Phone.h"
#include "pimconv/RecordJson.h"
#include "platform/Time.h"

namespace {

using namespace pimconv;

constexpr int kExitOk = 0;
constexpr int kExitItemFailed = 1;
constexpr int kExitUsage = 2;

struct CommonOptions {
    PhoneOptions phone;
    std::string type;
    std::string input = "-";
    std::string tz;
    std::string now;
};

void AddPhoneOptions(CLI::App& cmd, CommonOptions& o)
{
    cmd.add_option("--type", o.type, "contact | event | task | memo")->required();
    cmd.add_option("--config", o.phone.configPath, "model configuration JSON");
    cmd.add_option("--family", o.phone.family, "PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or 0x5000N");
    cmd.add_option("--model", o.phone.model, "model name");
    cmd.add_option("--ordered-email", o.phone.orderedEmail, "ordered e-mail setting (0 or 1)")
        ->check(CLI::Range(0, 1));
    auto* devinf = cmd.add_option("--devinf", o.phone.devinfPath, "SyncML DevInf XML of the phone");
    cmd.add_option("--profile", o.phone.profilePath, "device profile JSON")->excludes(devinf);
    cmd.add_option("--tz", o.tz, "host time zone (tzdata name)");
    cmd.add_option("--now", o.now, "fixed clock, local time YYYY-MM-DDTHH:MM:SS");
    cmd.add_option("input", o.input, "input file, - for standard input");
}

bool ReadInput(const std::string& path, std::string& text, std::string& error)
{
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    return ReadFile(path, text, error);
}

// Applies --tz and --now; false with an error line.
bool ApplyClock(const CommonOptions& o, std::string& error)
{
    if (!o.tz.empty() && !platform::SetSystemZoneName(o.tz.c_str())) {
        error = "--tz: unknown time zone \"" + o.tz + "\"";
        return false;
    }
    if (!o.now.empty()) {
        DateTimeValue value;
        std::string reason;
        SYSTEMTIME st{};
        if (!DateFromJson(o.now, value, reason) || value.m_status != DateTimeValue::valid ||
            !VariantTimeToSystemTime(value.m_dt, &st)) {
            error = "--now: expected a local time as YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        std::tm tm{};
        tm.tm_year = st.wYear - 1900;
        tm.tm_mon = st.wMonth - 1;
        tm.tm_mday = st.wDay;
        tm.tm_hour = st.wHour;
        tm.tm_min = st.wMinute;
        tm.tm_sec = st.wSecond;
        tm.tm_isdst = -1;
        platform::SetFixedNow(_mktime64(&tm));
    }
    return true;
}

bool Prepare(const CommonOptions& o, ItemKind& kind, Phone& phone, std::string& error)
{
    if (!ParseItemKind(o.type, kind)) {
        error = "--type: expected contact, event, task or memo, not \"" + o.type + "\"";
        return false;
    }
    if (!ApplyClock(o, error)) return false;
    std::vector<std::string> warnings;
    PhoneOptions phoneOptions = o.phone;
    phoneOptions.needsCapabilities = kind != ItemKind::Memo;
    const bool ok = phone.Setup(phoneOptions, warnings, error);
    for (const std::string& w : warnings) std::cerr << "pimconv: warning: " << w << "\n";
    return ok;
}

std::string NameOf(const std::string& input) { return input == "-" ? "<stdin>" : input; }

int RunExport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    std::string error, text;
    if (!Prepare(o, kind, phone, error) || !ReadInput(o.input, text, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::cerr << "pimconv: " << NameOf(o.input) << ": " << LineColumnOf(text, e.byte > 0 ? e.byte - 1 : 0)
                  << ": not valid JSON\n";
        return kExitUsage;
    }
    std::vector<std::pair<std::string, const nlohmann::json*>> records;
    if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) records.emplace_back("/" + std::to_string(i), &doc[i]);
    } else {
        records.emplace_back("", &doc);
    }
    // Records are checked before anything is written, so that a bad file
    // converts nothing.
    std::vector<std::string> texts(records.size());
    std::vector<bool> converted(records.size());
    int failures = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        std::string why;
        converted[i] = phone.Export(kind, *records[i].second, records[i].first, texts[i], why);
        if (!converted[i] && why != "not converted") {
            std::cerr << "pimconv: " << NameOf(o.input) << ": " << why << "\n";
            return kExitUsage;
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (converted[i]) {
            out << texts[i];
            if (kind == ItemKind::Memo) out << "\n";
        } else {
            ++failures;
            std::cerr << "pimconv: " << NameOf(o.input) << ": item " << i << ": not converted\n";
        }
    }
    return failures ? kExitItemFailed : kExitOk;
}

int RunImport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    std::string error, text;
    if (!Prepare(o, kind, phone, error) || !ReadInput(o.input, text, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    std::vector<std::string_view> items;
    if (kind == ItemKind::Memo) items.push_back(text);
    else items = SplitItems(text, kind == ItemKind::Contact ? "VCARD" : "VCALENDAR");
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    int failures = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        nlohmann::ordered_json record;
        if (phone.Import(kind, std::string(items[i]), record)) {
            result.push_back(std::move(record));
        } else {
            ++failures;
            std::cerr << "pimconv: " << NameOf(o.input) << ": item " << i << " (" << FirstLine(items[i])
                      << "): not converted\n";
        }
    }
    out << result.dump(2) << "\n";
    return failures ? kExitItemFailed : kExitOk;
}

// Converts the files of examples/ both ways with the example configuration.
int RunDemo(const std::string& root)
{
    struct Sample {
        const char* type;
        const char* family;
        const char* model;
        const char* records;
        const char* text;
    };
    static const Sample kSamples[] = {
        {"memo", "PHONE_FAMILY_4", "Sample-Memo200", "memo.json", "memo.txt"},
        {"contact", "PHONE_FAMILY_4", "Demo-F4", "contact.json", "contact.vcf"},
        {"event", "PHONE_FAMILY_4", "Demo-F4", "event.json", "event.vcs"},
        {"task", "PHONE_FAMILY_4", "Demo-F4", "task.json", "task.vcs"},
    };
    int status = kExitOk;
    for (const Sample& s : kSamples) {
        for (const bool exporting : {true, false}) {
            CommonOptions o;
            o.type = s.type;
            o.phone.configPath = root + "/config/example.json";
            o.phone.family = s.family;
            o.phone.model = s.model;
            o.tz = "Europe/Berlin";
            o.now = "2024-06-01T12:00:00";
            o.input = root + "/examples/" + (exporting ? s.records : s.text);
            std::FILE* probe = std::fopen(o.input.c_str(), "rb");
            if (!probe) continue;
            std::fclose(probe);
            std::cout << "== pimconv " << (exporting ? "export" : "import") << " --type " << s.type
                      << " --family " << s.family << " --model " << s.model << " examples/"
                      << (exporting ? s.records : s.text) << "\n";
            const int rc = exporting ? RunExport(o, std::cout) : RunImport(o, std::cout);
            if (rc > status) status = rc;
            std::cout << "\n";
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"pimconv: personal-information records <-> vCard 2.1 / vCalendar 1.0 text for phones"};
    app.require_subcommand(1);
    CommonOptions exportOptions, importOptions;
    auto* exportCmd = app.add_subcommand("export", "records (JSON) to phone text");
    AddPhoneOptions(*exportCmd, exportOptions);
    auto* importCmd = app.add_subcommand("import", "phone text to records (JSON)");
    AddPhoneOptions(*importCmd, importOptions);
    std::string root = DataDirectory();
    auto* demoCmd = app.add_subcommand("demo", "convert the examples both ways");
    demoCmd->add_option("--root", root, "source tree with config/ and examples/");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? kExitOk : kExitUsage;
    }
    if (exportCmd->parsed()) return RunExport(exportOptions, std::cout);
    if (importCmd->parsed()) return RunImport(importOptions, std::cout);
    if (demoCmd->parsed()) return RunDemo(root);
    return kExitUsage;
}
