// The page's converter: the tool's conversion core bound to JavaScript with
// embind. The files a person hands the page (configuration, DevInf,
// profile, backups) are written into the module's in-memory file system
// under their own names and read by the very loaders and readers the tool
// uses, so every message names the file as the person chose it and every
// text and record is the tool's, byte for byte.
//
// Results go back as JSON text; converted phone texts as bytes, since a
// phone text need not be UTF-8.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pimconv/Converter.h"
#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"
#include "pimconv/LossReport.h"
#include "pimconv/Phone.h"
#include "pimconv/PhoneTextItems.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"
#include "pimconv/commands/CommandSupport.h"
#include "platform/Time.h"

namespace pimconv {
namespace {

using nlohmann::ordered_json;

// The largest item read, as the tool's default.
constexpr std::uint64_t kMaxItemBytes = std::uint64_t(64) << 20;

std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A file name as the person gave it, without folders, so that it stays
// inside the folder it is written to.
std::string BareName(const std::string& name, const std::string& fallback) {
    std::string bare = name.substr(name.find_last_of("/\\") + 1);
    if (bare.empty() || bare == "." || bare == "..") return fallback;
    return bare;
}

// The fixed clock the page set (setNow), local time: a phone of a zone of
// its own reads it in that zone, as the tool reads --now in --tz's.
std::string g_now;

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out.flush());
}

emscripten::val Bytes(const std::string& text) {
    emscripten::val bytes = emscripten::val::global("Uint8Array").new_(text.size());
    bytes.call<void>("set", emscripten::val(emscripten::typed_memory_view(text.size(), text.data())));
    return bytes;
}

// The tzdata zones the module carries (web/zoneinfo.py): the files under
// their names, and the names that are links to them made links here.
constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

void MakeZoneLinks() {
    static bool made = false;
    if (made) return;
    made = true;
    std::ifstream links(DataDirectory() + "/zone-links");
    std::string name, target;
    std::error_code ignored;
    while (links >> name >> target) {
        const std::filesystem::path link = std::filesystem::path(kZoneFolder) / name;
        std::filesystem::create_directories(link.parent_path(), ignored);
        std::filesystem::create_symlink(std::filesystem::path(kZoneFolder) / target, link, ignored);
    }
}

// Each phone has a folder of its own for its files; the loaders read them
// by the names the person gave them, from that folder.
class Folder {
public:
    explicit Folder(const std::string& path) {
        std::filesystem::create_directories(path);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~Folder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

}  // namespace

// One phone: its configuration (the shipped example when none is given),
// a model or family, and a DevInf or profile (the full capability when
// neither is given), for the items of one kind.
class WebPhone {
public:
    WebPhone() : m_folder("/phones/" + std::to_string(++s_count)) {}

    // options: {"kind", "family", "model", "orderedEmail", "configName",
    // "devinfName", "profileName", "tz"}; a file is given when its name is;
    // "tz" is a tzdata name (zoneNames) as the tool's --tz, and without it
    // the phone converts in the browser's zone. Gives {"ok", "error",
    // "option" (of the error, "tz" for a zone not known), "warnings"}.
    std::string Setup(const std::string& optionsJson, const std::string& config, const std::string& devinf,
                      const std::string& profile) {
        ordered_json result{{"ok", false}, {"error", ""}, {"option", ""}, {"warnings", ordered_json::array()}};
        const nlohmann::json options = nlohmann::json::parse(optionsJson, nullptr, false);
        ItemKind kind;
        if (!options.is_object() || !options.contains("kind") || !options["kind"].is_string() ||
            !ParseItemKind(options["kind"].get<std::string>(), kind)) {
            result["error"] = "expected the options of a phone with a kind";
            return Dump(result);
        }
        Folder here(m_folder);
        PhoneOptions o;
        const auto textOf = [&](const char* key) {
            const auto it = options.find(key);
            return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        o.family = textOf("family");
        o.model = textOf("model");
        const auto ordered = options.find("orderedEmail");
        if (ordered != options.end() && ordered->is_number_integer()) o.orderedEmail = ordered->get<int>();
        o.configPath = DataDirectory() + "/config/example.json";
        const std::string configName = textOf("configName");
        if (!configName.empty()) {
            o.configPath = BareName(configName, "configuration.json");
            WriteFile(o.configPath, config);
        }
        for (const auto& [key, text, path] :
             {std::tuple("devinfName", &devinf, &o.devinfPath), std::tuple("profileName", &profile, &o.profilePath)}) {
            const std::string name = textOf(key);
            if (name.empty()) continue;
            *path = BareName(name, "phone");
            // "devinf-NAME" or "profile-NAME" beside a configuration of the same name.
            if (*path == o.configPath) *path = std::string(key, std::strlen(key) - 4) + "-" + *path;
            WriteFile(*path, *text);
        }
        m_full.reset();
        m_ready = false;
        std::vector<std::string> warnings;
        PhoneSetupError why;
        MakeZoneLinks();
        if (!m_clock.Setup(textOf("tz"), g_now, why)) {
            result["error"] = why.option + ": " + why.message;
            result["option"] = why.option;
            return Dump(result);
        }
        o.needsCapabilities = kind != ItemKind::Memo;
        if (kind == ItemKind::Contact)
            o.contentType = "text/x-vcard";
        else if (kind != ItemKind::Memo)
            o.contentType = "text/x-vcalendar";
        {
            CPhoneScope scope(Settings());
            m_ready = m_phone.Setup(o, warnings, why);
        }
        m_kind = kind;
        m_options = o;
        for (const std::string& w : warnings) result["warnings"].push_back(w);
        result["ok"] = m_ready;
        if (!m_ready) result["error"] = PhoneErrorLine(why, "");
        return Dump(result);
    }

    Phone& Get() { return m_phone; }
    // The zone and clock of the phone's conversions: a CPhoneScope of them
    // goes around each.
    PhoneSettings Settings() { return PhoneSettings{nullptr, nullptr, m_clock.Zone(), m_clock.Now(), {}}; }
    bool Ready() const { return m_ready; }
    ItemKind Kind() const { return m_kind; }

    // The same family and model with the full capability, which tells why
    // a field does not arrive; null for a profile-driven phone.
    Phone* Full() {
        if (!m_full) {
            Folder here(m_folder);
            CPhoneScope scope(Settings());
            m_full = std::make_unique<Phone>();
            m_fullReady = SetupFullCapabilityPhone(m_options, m_kind, *m_full);
        }
        return m_fullReady ? m_full.get() : nullptr;
    }

private:
    static inline int s_count = 0;
    std::string m_folder;
    Phone m_phone;
    bool m_ready = false;
    ItemKind m_kind = ItemKind::Contact;
    PhoneOptions m_options;
    std::unique_ptr<Phone> m_full;
    bool m_fullReady = false;
    ZoneClock m_clock;
};

// One phone text read with the old phone, a batch of items at a time so
// that the page can show its progress; the records stay here for the
// conversion and the check.
class TextRead {
public:
    // Gives {"ok", "error", "total"}: the items of the kind, counted first.
    std::string Open(WebPhone& from, const std::string& bytes, const std::string& name, bool withLosses) {
        ordered_json result{{"ok", false}, {"error", ""}, {"total", 0}};
        if (!from.Ready()) {
            result["error"] = "the old phone is not set up";
            return Dump(result);
        }
        m_from = &from;
        m_kind = from.Kind();
        m_withLosses = withLosses;
        m_items.clear();
        std::filesystem::create_directories("/texts");
        Folder here("/texts");
        m_name = BareName(name, "backup");
        std::string error;
        if (!WriteFile(m_name, bytes) || !m_file.Open(m_name, error)) {
            result["error"] = error.empty() ? m_name + ": cannot be stored" : error;
            return Dump(result);
        }
        // The text is in the open file now; the copy is not needed.
        std::filesystem::remove(m_name);
        m_text.Open(m_file, m_kind, kMaxItemBytes, true);
        result["ok"] = true;
        result["total"] = m_text.Total();
        return Dump(result);
    }

    // The next items, at most `most`: [{"index", "line", "firstLine",
    // "record" (the text import writes for it as an element of its array),
    // "losses" (the rows of import's report), "error"}]; [] at the end.
    std::string Next(int most) {
        std::string out = "[";
        PhoneTextItems::Item item;
        CPhoneScope scope(m_from->Settings());
        for (int n = 0; n < most && m_text.Next(item); ++n) {
            const size_t index = m_items.size();
            Kept kept;
            std::string element;
            std::vector<ReadLoss> losses;
            std::vector<ReadLoss> outside, taken;
            if (m_withLosses) AddOutsideLines(m_text, outside);
            if (item.tooLarge) {
                kept.error = ItemPlace(m_name, index, item) + ": " + TooLarge(item, kMaxItemBytes);
            } else {
                Phone& phone = m_from->Get();
                CTakeRecord take;
                const bool ok = VisitRecordKind(m_kind, [&](auto r) {
                    std::unique_ptr<typename decltype(r)::type> record =
                        phone.Import<typename decltype(r)::type>(item.text, m_withLosses ? &take : nullptr);
                    if (!record) return false;
                    kept.record = RecordToJson(*record);
                    AppendRecordJson(*record, true, element);
                    return true;
                });
                if (ok && m_withLosses && m_kind != ItemKind::Memo) taken = ItemReadLosses(take, item, index);
                if (!ok)
                    kept.error = ItemPlace(m_name, index, item) + ": not converted" + NotConvertedHint(phone, m_kind);
            }
            // The rows of import's report for this item.
            if (m_withLosses) AddItemRows(losses, outside, kept.error.empty(), taken, item, index);
            item.text.clear();
            ordered_json row{{"index", index},
                             {"line", item.line},
                             {"firstLine", item.firstLine},
                             {"record", element},
                             {"losses", ordered_json::array()},
                             {"error", kept.error}};
            for (const ReadLoss& loss : losses) row["losses"].push_back(ReadLossRow(loss));
            kept.item = std::move(item);
            kept.losses = std::move(losses);
            m_items.push_back(std::move(kept));
            if (out.size() > 1) out += ",";
            out += Dump(row);
        }
        return out + "]";
    }

    // After the last item, the lines the tool writes at the end of the
    // text: {"skipped" (components of another kind), "notRead" (the input
    // was not read whole), "error" (it could not be read), "noItems"}.
    std::string Finish() const {
        ordered_json lines{{"skipped", ""}, {"notRead", ""}, {"error", ""}, {"noItems", ""}};
        std::string skipped, notRead, error;
        const bool read = m_text.Finish(skipped, notRead, error);
        lines["skipped"] = skipped;
        lines["notRead"] = notRead;
        lines["error"] = error;
        if (read && m_items.empty()) {
            const KindWords words = WordsOf(m_kind);
            std::string line = m_name + ": no " + words.items + " in the input";
            if (*words.beginLine) line += std::string(" (no ") + words.beginLine + " line)";
            lines["noItems"] = line;
        }
        return Dump(lines);
    }

    size_t Count() const { return m_items.size(); }

    // Items [begin, begin + most) written for the new phone, as convert
    // writes them: {"text": bytes, "errors": JSON array of lines}.
    emscripten::val Convert(WebPhone& to, size_t begin, size_t most) {
        std::string text;
        ordered_json errors = ordered_json::array();
        CPhoneScope scope(to.Settings());
        for (size_t i = begin; i < m_items.size() && i < begin + most; ++i) {
            const Kept& kept = m_items[i];
            const std::string where = ItemPlace(m_name, i, kept.item);
            if (kept.record.is_null()) {
                errors.push_back(where + ": " +
                                 (kept.item.tooLarge
                                      ? TooLarge(kept.item, kMaxItemBytes)
                                      : "not read by the source phone" + NotConvertedHint(m_from->Get(), m_kind)));
                continue;
            }
            std::string itemText, why;
            if (to.Ready() && to.Get().Export(m_kind, nlohmann::json(kept.record), JsonChild("", i), itemText, why)) {
                text += itemText;
                if (m_kind == ItemKind::Memo) text += "\n";
            } else {
                if (!to.Ready()) why = "the new phone is not set up";
                errors.push_back(where + ": " + why + " for the target phone" + NotConvertedHint(to.Get(), m_kind));
            }
        }
        emscripten::val result = emscripten::val::object();
        result.set("text", Bytes(text));
        result.set("errors", Dump(errors));
        return result;
    }

    // The check of items [begin, begin + most) for the new phone: the
    // items of check --json for a phone text.
    std::string Check(WebPhone& to, size_t begin, size_t most) {
        std::vector<ItemLoss> report;
        CPhoneScope scope(to.Settings());
        Phone* full = to.Full();
        for (size_t i = begin; i < m_items.size() && i < begin + most; ++i) {
            const Kept& kept = m_items[i];
            ItemLoss item;
            if (kept.item.tooLarge) {
                item.error = TooLarge(kept.item, kMaxItemBytes);
            } else if (!kept.record.is_null()) {
                item = CheckRecord(to.Get(), m_kind, nlohmann::json(kept.record), JsonChild("", i), full);
                item.readLosses = kept.losses;
            } else {
                item.error = "not read by the source phone";
            }
            item.index = i;
            item.where = "line " + std::to_string(kept.item.line) + ", " + kept.item.firstLine;
            report.push_back(std::move(item));
        }
        return Dump(LossJson(report)["items"]);
    }

private:
    struct Kept {
        PhoneTextItems::Item item;  // without its text
        ordered_json record;        // null when not read
        std::vector<ReadLoss> losses;
        std::string error;
    };
    WebPhone* m_from = nullptr;
    ItemKind m_kind = ItemKind::Contact;
    bool m_withLosses = true;
    std::string m_name;
    InputFile m_file;
    PhoneTextItems m_text;
    std::vector<Kept> m_items;
};

namespace {

// The shipped configuration, for the page's list of models.
std::string ExampleConfiguration() {
    std::ifstream in(DataDirectory() + "/config/example.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixes the clock ("2024-01-01T12:00:00", local time) or, with "", goes
// back to the real one; false when the text is no such time.
bool SetNow(const std::string& now) {
    if (now.empty()) {
        platform::UseSystemClock();
        g_now.clear();
        return true;
    }
    RunOptions o;
    o.now = now;
    std::string error;
    if (!ApplyClock(o, error)) return false;
    g_now = now;
    return true;
}

// The names of the zones a phone's "tz" takes, sorted: a JSON array.
std::string ZoneNames() {
    MakeZoneLinks();
    std::vector<std::string> names;
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(kZoneFolder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_directory()) names.push_back(it->path().lexically_relative(kZoneFolder).string());
    std::sort(names.begin(), names.end());
    return Dump(ordered_json(names));
}

struct DataDirectorySetting {
    DataDirectorySetting() { setenv("PIMCONV_DATA_DIR", "/data", 1); }
} const g_dataDirectory;

}  // namespace

}  // namespace pimconv

EMSCRIPTEN_BINDINGS(pimconv) {
    using namespace emscripten;
    using pimconv::TextRead;
    using pimconv::WebPhone;
    class_<WebPhone>("Phone").constructor<>().function("setup", &WebPhone::Setup);
    class_<TextRead>("TextRead")
        .constructor<>()
        .function("open", &TextRead::Open)
        .function("next", &TextRead::Next)
        .function("finish", &TextRead::Finish)
        .function("count", &TextRead::Count)
        .function("convert", &TextRead::Convert)
        .function("check", &TextRead::Check);
    function("exampleConfiguration", &pimconv::ExampleConfiguration);
    function("setNow", &pimconv::SetNow);
    function("zoneNames", &pimconv::ZoneNames);
}
