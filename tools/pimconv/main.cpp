// pimconv: records as JSON in and out, vCard 2.1 / vCalendar 1.0 text in and
// out, the phone described by configuration files.
//
// Exit status: 0 every item converted; 1 some item did not convert (the
// others are still written); 2 usage errors and unreadable files, when
// nothing is converted.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <iterator>
#include <string_view>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "pimconv/ConfigLoader.h"
#include "pimconv/ItemSplitter.h"
#include "pimconv/LossReport.h"
#include "pimconv/Phone.h"
#include "pimconv/Progress.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"
#include "platform/Time.h"

namespace {

using namespace pimconv;

constexpr int kExitOk = 0;
constexpr int kExitItemFailed = 1;
constexpr int kExitUsage = 2;

// The options every command shares besides its phones.
struct RunOptions {
    std::string type;
    std::string input = "-";
    std::string tz;
    std::string now;
    bool quiet = false;
    std::uint64_t maxItemBytes = std::uint64_t(64) << 20;
};

struct CommonOptions {
    PhoneOptions phone;
    RunOptions run;
    // import: the lines of the text whose value no record member holds
    bool report = false;
    std::string reportJson;
};

// convert and check: the phone the texts come from and the phone they go to.
struct TwoPhoneOptions {
    std::string config;
    PhoneOptions from;
    PhoneOptions to;
    RunOptions run;
    bool json = false;
    bool text = false;
};

void AddRunOptions(CLI::App& cmd, RunOptions& o, const char* inputHelp)
{
    cmd.add_option("--type", o.type, "item type: contact, event, task or memo")->required();
    cmd.add_option("--tz", o.tz, "host time zone, a tzdata name such as Europe/Berlin (default: the system zone)");
    cmd.add_option("--now", o.now, "fixed clock, local time YYYY-MM-DDTHH:MM:SS, for reproducible output");
    cmd.add_flag("-q,--quiet", o.quiet, "no progress line on standard error");
    cmd.add_option("--max-item-bytes", o.maxItemBytes,
                   "largest phone item read (default 64 MB); a larger one is reported and skipped")
        ->check(CLI::PositiveNumber);
    cmd.add_option("input", o.input, inputHelp);
}

// The options of one phone, with a prefix ("" or "from-" / "to-") and the
// word naming the phone in the descriptions.
void AddPhoneOptions(CLI::App& cmd, PhoneOptions& p, const std::string& prefix, const std::string& who,
                     bool withConfig)
{
    if (withConfig)
        cmd.add_option("--" + prefix + "config", p.configPath,
                       "model configuration JSON" + std::string(prefix.empty() ? "" : " of " + who));
    cmd.add_option("--" + prefix + "family", p.family,
                   "family of " + who + ": PHONE_FAMILY_0 ... PHONE_FAMILY_5, PHONE_MODEL_HSP or 0x5000N");
    cmd.add_option("--" + prefix + "model", p.model, "model name of " + who + " (its family from the configuration)");
    cmd.add_option("--" + prefix + "ordered-email", p.orderedEmail, "ordered e-mail setting of " + who + " (0 or 1)")
        ->check(CLI::Range(0, 1));
    auto* devinf = cmd.add_option("--" + prefix + "devinf", p.devinfPath,
                                  "SyncML DevInf XML of " + who + " (default: config/capability-full.xml)");
    cmd.add_option("--" + prefix + "profile", p.profilePath,
                   "device profile JSON of " + who + " (the profile-driven converters)")
        ->excludes(devinf);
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
bool ApplyClock(const RunOptions& o, std::string& error)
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

bool ParseKind(const RunOptions& o, ItemKind& kind, std::string& error)
{
    if (ParseItemKind(o.type, kind)) return true;
    error = "--type: expected contact, event, task or memo, not \"" + o.type + "\"";
    return false;
}

// Sets up one phone; prefix names its options in errors ("--to-" ...).
bool SetupPhone(Phone& phone, PhoneOptions options, ItemKind kind, const std::string& prefix, std::string& error)
{
    std::vector<std::string> warnings;
    options.needsCapabilities = kind != ItemKind::Memo;
    if (kind == ItemKind::Contact) options.contentType = "text/x-vcard";
    else if (kind != ItemKind::Memo) options.contentType = "text/x-vcalendar";
    const bool ok = phone.Setup(options, warnings, error);
    for (const std::string& w : warnings) std::cerr << "pimconv: warning: " << w << "\n";
    // The phone's errors name the plain options; say which phone they are about.
    if (!ok && !prefix.empty() && error.rfind("--", 0) == 0) error = "--" + prefix + error.substr(2);
    else if (!ok && !prefix.empty() && error.rfind("no phone given", 0) == 0)
        error = "no " + prefix.substr(0, prefix.size() - 1) + " phone given: use --" + prefix + "family, or --" +
                prefix + "model with a model of the configuration's \"models\"";
    return ok;
}

bool Prepare(const CommonOptions& o, ItemKind& kind, Phone& phone, std::string& error)
{
    return ParseKind(o.run, kind, error) && ApplyClock(o.run, error) && SetupPhone(phone, o.phone, kind, "", error);
}

std::string NameOf(const std::string& input) { return input == "-" ? "<stdin>" : input; }

bool ProgressWanted(const RunOptions& o) { return !o.quiet && StderrIsTerminal(); }

// One error line about an item, with the progress line out of its way.
void ItemError(Progress& progress, const std::string& line)
{
    progress.Clear();
    std::cerr << "pimconv: " << line << "\n";
}

// The records of a JSON document: an array of them, or one.
bool ParseRecords(const std::string& text, const std::string& input, nlohmann::json& doc,
                  std::vector<std::pair<std::string, const nlohmann::json*>>& records, std::string& error)
{
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = NameOf(input) + ": " + LineColumnOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON";
        return false;
    } catch (const nlohmann::json::out_of_range& e) {
        error = NameOf(input) + ": " + JsonOutOfRangeReason(e);
        return false;
    }
    if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) records.emplace_back("/" + std::to_string(i), &doc[i]);
    } else {
        records.emplace_back("", &doc);
    }
    return true;
}

// The items of a phone text; a memo file is always one item.
std::vector<std::string_view> ItemsOf(ItemKind kind, const std::string& text)
{
    if (kind == ItemKind::Memo) return {std::string_view(text)};
    return SplitItems(text, kind == ItemKind::Contact ? "VCARD" : "VCALENDAR");
}

// The items of a phone text read one at a time, so that memory stays
// bounded by the largest item and not the file. When progress is shown, the
// items of a file are counted first (a scan without keeping them), so the
// line can show a total; otherwise the file is read once.
class PhoneTextItems {
public:
    bool Open(const RunOptions& o, ItemKind kind, std::string& error)
    {
        const bool count = ProgressWanted(o);
        m_kind = kind;
        m_limit = o.maxItemBytes;
        if (o.input == "-") {
            m_in = &std::cin;
        } else {
            m_file.open(o.input, std::ios::binary);
            if (!m_file) {
                error = o.input + ": cannot read (" + std::strerror(errno) + ")";
                return false;
            }
            m_in = &m_file;
            if (count && kind != ItemKind::Memo) {
                ItemReader counter(m_file, Frame(), 0);
                ItemReader::Item item;
                while (counter.Next(item)) ++m_total;
                m_file.clear();
                m_file.seekg(0);
            } else if (count) {
                m_total = 1;
            }
        }
        if (kind != ItemKind::Memo) m_reader = std::make_unique<ItemReader>(*m_in, Frame(), m_limit);
        return true;
    }

    // Items in the file, 0 when reading standard input.
    size_t Total() const { return m_total; }

    // A memo file is always one item.
    bool Next(ItemReader::Item& item)
    {
        if (m_reader) return m_reader->Next(item);
        if (m_memoDone) return false;
        m_memoDone = true;
        item = ItemReader::Item();
        std::string text(std::istreambuf_iterator<char>(*m_in), std::istreambuf_iterator<char>{});
        item.size = text.size();
        item.firstLine = FirstLine(text);
        if (item.size > m_limit) item.tooLarge = true;
        else item.text = std::move(text);
        return true;
    }

private:
    const char* Frame() const { return m_kind == ItemKind::Contact ? "VCARD" : "VCALENDAR"; }

    ItemKind m_kind = ItemKind::Contact;
    std::uint64_t m_limit = 0;
    std::ifstream m_file;
    std::istream* m_in = nullptr;
    std::unique_ptr<ItemReader> m_reader;
    size_t m_total = 0;
    bool m_memoDone = false;
};

std::string TooLarge(const ItemReader::Item& item, std::uint64_t limit)
{
    return "too large (" + std::to_string(item.size) + " bytes, the limit is " + std::to_string(limit) +
           "; see --max-item-bytes)";
}

// Writes a JSON array one element at a time, in the layout of dump(2).
class JsonArrayWriter {
public:
    explicit JsonArrayWriter(std::ostream& out) : m_out(out) {}
    void Add(const nlohmann::ordered_json& value)
    {
        m_out << (m_count++ ? ",\n" : "[\n");
        // A phone text may hold bytes that are not UTF-8 (a charset it did
        // not declare); they come out as U+FFFD rather than ending the run.
        const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            m_out << "  " << std::string_view(text).substr(start, end - start);
            if (end == text.size()) break;
            m_out << "\n";
            start = end + 1;
        }
    }
    void Finish() { m_out << (m_count ? "\n]\n" : "[]\n"); }

private:
    std::ostream& m_out;
    size_t m_count = 0;
};

// A memo is written as its bare text; a line end keeps several apart.
void WriteText(std::ostream& out, ItemKind kind, const std::string& text)
{
    out << text;
    if (kind == ItemKind::Memo) out << "\n";
}

std::string NotConvertedHint(const Phone& phone, ItemKind kind)
{
    if (phone.UsesProfile() && !phone.HasModel() && kind != ItemKind::Memo)
        return " (without a model: give --family or --model when the profile's decode mode follows the model)";
    return "";
}

int RunExport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    std::string error, text;
    if (!Prepare(o, kind, phone, error) || !ReadInput(o.run.input, text, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    nlohmann::json doc;
    std::vector<std::pair<std::string, const nlohmann::json*>> records;
    if (!ParseRecords(text, o.run.input, doc, records, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    // Records are checked before anything is converted, so that a bad file
    // converts nothing.
    for (const auto& [path, record] : records) {
        nlohmann::ordered_json complete;
        if (!CompleteRecordJson(kind, *record, path, complete, error)) {
            std::cerr << "pimconv: " << NameOf(o.run.input) << ": " << error << "\n";
            return kExitUsage;
        }
    }
    Progress progress(std::cerr, ProgressWanted(o.run), records.size());
    int failures = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        std::string itemText, why;
        const bool ok = phone.Export(kind, *records[i].second, records[i].first, itemText, why);
        progress.Step(ok);
        if (ok) {
            WriteText(out, kind, itemText);
        } else {
            ++failures;
            ItemError(progress, NameOf(o.run.input) + ": item " + std::to_string(i) + ": " + why +
                                    NotConvertedHint(phone, kind));
        }
    }
    progress.Finish();
    return failures ? kExitItemFailed : kExitOk;
}

int RunImport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    PhoneTextItems items;
    std::string error;
    if (!Prepare(o, kind, phone, error) || !items.Open(o.run, kind, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    JsonArrayWriter result(out);
    int failures = 0;
    std::vector<ReadLoss> readLosses;
    ItemReader::Item item;
    for (size_t i = 0; items.Next(item); ++i) {
        nlohmann::ordered_json record;
        const bool ok = !item.tooLarge && phone.Import(kind, item.text, record);
        progress.Step(ok);
        if (ok) {
            if (o.report || !o.reportJson.empty()) {
                std::vector<ReadLoss> losses = FindReadLosses(phone, kind, item.text, record, i);
                readLosses.insert(readLosses.end(), losses.begin(), losses.end());
            }
            result.Add(record);
        } else {
            ++failures;
            ItemError(progress, NameOf(o.run.input) + ": item " + std::to_string(i) + " (" + item.firstLine + "): " +
                                    (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                                   : "not converted" + NotConvertedHint(phone, kind)));
        }
    }
    progress.Finish();
    result.Finish();
    if (o.report) std::cerr << ReadLossText(readLosses, NameOf(o.run.input));
    if (!o.reportJson.empty()) {
        std::ofstream file(o.reportJson, std::ios::binary);
        file << ReadLossJson(readLosses).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!file.flush()) {
            std::cerr << "pimconv: " << o.reportJson << ": cannot write the report (" << std::strerror(errno) << ")\n";
            return kExitUsage;
        }
    }
    return failures ? kExitItemFailed : kExitOk;
}

// The phones of convert and check, with the shared --config as the default
// of each one's own.
bool PrepareTwo(TwoPhoneOptions& o, ItemKind& kind, Phone* from, Phone* to, std::string& error)
{
    if (!ParseKind(o.run, kind, error) || !ApplyClock(o.run, error)) return false;
    if (o.from.configPath.empty()) o.from.configPath = o.config;
    if (o.to.configPath.empty()) o.to.configPath = o.config;
    if (from && !SetupPhone(*from, o.from, kind, "from-", error)) return false;
    if (to && !SetupPhone(*to, o.to, kind, "to-", error)) return false;
    return true;
}

// Texts of one phone to texts of another, through the records.
int RunConvert(TwoPhoneOptions o, std::ostream& out)
{
    ItemKind kind;
    Phone from, to;
    PhoneTextItems items;
    std::string error;
    if (!PrepareTwo(o, kind, &from, &to, error) || !items.Open(o.run, kind, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    int failures = 0;
    ItemReader::Item item;
    for (size_t i = 0; items.Next(item); ++i) {
        const std::string where = NameOf(o.run.input) + ": item " + std::to_string(i) + " (" + item.firstLine + ")";
        nlohmann::ordered_json record;
        if (item.tooLarge || !from.Import(kind, item.text, record)) {
            ++failures;
            progress.Step(false);
            ItemError(progress, where + ": " +
                                    (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                                   : "not read by the source phone" + NotConvertedHint(from, kind)));
            continue;
        }
        std::string itemText, why;
        const bool ok = to.Export(kind, nlohmann::json(record), "/" + std::to_string(i), itemText, why);
        progress.Step(ok);
        if (ok) {
            WriteText(out, kind, itemText);
        } else {
            ++failures;
            ItemError(progress, where + ": " + why + " for the target phone" + NotConvertedHint(to, kind));
        }
    }
    progress.Finish();
    return failures ? kExitItemFailed : kExitOk;
}

// A record file starts with an object or an array; anything else is a text.
bool LooksLikeRecords(const std::string& text)
{
    for (unsigned char c : text) {
        if (std::isspace(c)) continue;
        return c == '{' || c == '[';
    }
    return false;
}

int RunCheck(TwoPhoneOptions o, std::ostream& out)
{
    ItemKind kind;
    std::string error, text;
    if (!ParseKind(o.run, kind, error) || !ReadInput(o.run.input, text, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    const bool records = !o.text && LooksLikeRecords(text);
    Phone from, to;
    if (!PrepareTwo(o, kind, records ? nullptr : &from, &to, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    Phone full;  // tells why a field does not arrive
    Phone* const fullPhone = SetupFullCapabilityPhone(o.to, kind, full) ? &full : nullptr;
    std::vector<ItemLoss> report;
    int failures = 0;
    if (records) {
        nlohmann::json doc;
        std::vector<std::pair<std::string, const nlohmann::json*>> list;
        if (!ParseRecords(text, o.run.input, doc, list, error)) {
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
        for (const auto& [path, record] : list) {
            nlohmann::ordered_json complete;
            if (!CompleteRecordJson(kind, *record, path, complete, error)) {
                std::cerr << "pimconv: " << NameOf(o.run.input) << ": " << error << "\n";
                return kExitUsage;
            }
        }
        Progress progress(std::cerr, ProgressWanted(o.run), list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            ItemLoss item = CheckRecord(to, kind, *list[i].second, list[i].first, fullPhone);
            item.index = i;
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
    } else {
        const std::vector<std::string_view> items = ItemsOf(kind, text);
        Progress progress(std::cerr, ProgressWanted(o.run), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            nlohmann::ordered_json record;
            ItemLoss item;
            const std::string itemText(items[i]);
            if (from.Import(kind, itemText, record)) {
                std::vector<ReadLoss> notRead = FindReadLosses(from, kind, itemText, record, i);
                item = CheckRecord(to, kind, nlohmann::json(record), "/" + std::to_string(i), fullPhone);
                item.readLosses = std::move(notRead);
            } else {
                item.error = "not read by the source phone";
            }
            item.index = i;
            item.where = FirstLine(items[i]);
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
    }
    for (const ItemLoss& item : report) {
        if (item.converted) continue;
        ++failures;
        std::cerr << "pimconv: " << NameOf(o.run.input) << ": item " << item.index << " (" << item.where
                  << "): " << item.error << "\n";
    }
    if (o.json) out << LossJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    else out << LossTable(report);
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
        const char* profile;  // the profile-driven entry class, or null
    };
    static const Sample kSamples[] = {
        {"memo", "PHONE_FAMILY_4", "Sample-Memo200", "memo.json", "memo.txt", nullptr},
        {"contact", "PHONE_FAMILY_4", "Demo-F4", "contact.json", "contact.vcf", nullptr},
        {"event", "PHONE_FAMILY_4", "Demo-F4", "event.json", "event.vcs", nullptr},
        {"task", "PHONE_FAMILY_4", "Demo-F4", "task.json", "task.vcs", nullptr},
        {"contact", "PHONE_FAMILY_4", "Demo-F4", "contact.json", "contact.vcf", "config/profiles/example-p.json"},
        {"event", "PHONE_FAMILY_4", "Demo-F4", "event.json", "event.vcs", "config/profiles/example-p.json"},
    };
    int status = kExitOk;
    for (const Sample& s : kSamples) {
        for (const bool exporting : {true, false}) {
            CommonOptions o;
            o.run.type = s.type;
            o.phone.configPath = root + "/config/example.json";
            o.phone.family = s.family;
            o.phone.model = s.model;
            if (s.profile) o.phone.profilePath = root + "/" + s.profile;
            o.run.tz = "Europe/Berlin";
            o.run.now = "2024-06-01T12:00:00";
            o.run.quiet = true;
            o.run.input = root + "/examples/" + (exporting ? s.records : s.text);
            std::FILE* probe = std::fopen(o.run.input.c_str(), "rb");
            if (!probe) continue;
            std::fclose(probe);
            std::cout << "== pimconv " << (exporting ? "export" : "import") << " --type " << s.type
                      << " --family " << s.family << " --model " << s.model
                      << (s.profile ? std::string(" --profile ") + s.profile : std::string()) << " examples/"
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
    app.footer(
        "Examples (from the source tree):\n"
        "  pimconv import --type contact --config config/example.json --model Demo-F4 examples/contact.vcf\n"
        "  pimconv export --type contact --config config/example.json --model Demo-F4 examples/contact.json\n"
        "  pimconv check --type contact --config config/example.json --to-model Sample-ShortName "
        "examples/contact.json\n"
        "  pimconv convert --type contact --config config/example.json --from-model Demo-F4 "
        "--to-model Sample-ShortName examples/contact.vcf\n"
        "A text from an unknown phone: use --model Generic (config/example.json), which reads the most.\n"
        "Each command's --help lists its options. Exit status: 0 every item converted, 1 some item not\n"
        "converted (the others are written), 2 usage error or unreadable file (nothing converted).");

    CommonOptions exportOptions, importOptions;
    auto* exportCmd = app.add_subcommand("export", "records (JSON) to phone text, one item per record");
    AddPhoneOptions(*exportCmd, exportOptions.phone, "", "the phone", true);
    AddRunOptions(*exportCmd, exportOptions.run, "record JSON file (one record or an array), - for standard input");
    exportCmd->footer("Example:\n  pimconv export --type event --config config/example.json --model Demo-F4 "
                      "--tz Europe/Berlin examples/event.json");

    auto* importCmd = app.add_subcommand("import", "phone text (one or many items) to a JSON array of records");
    AddPhoneOptions(*importCmd, importOptions.phone, "", "the phone", true);
    AddRunOptions(*importCmd, importOptions.run, "phone text file, - for standard input");
    importCmd->add_flag("--report", importOptions.report,
                        "on standard error, every line of the text whose value did not arrive in a record, and why");
    importCmd->add_option("--report-json", importOptions.reportJson, "the same report as JSON, to FILE");
    importCmd->footer("Example:\n  pimconv import --type contact --config config/example.json --model Demo-F4 "
                      "examples/contact.vcf");

    TwoPhoneOptions convertOptions, checkOptions;
    auto* convertCmd =
        app.add_subcommand("convert", "texts of one phone to texts for another, through the records");
    convertCmd->add_option("--config", convertOptions.config, "model configuration JSON of both phones");
    AddPhoneOptions(*convertCmd, convertOptions.from, "from-", "the source phone", true);
    AddPhoneOptions(*convertCmd, convertOptions.to, "to-", "the target phone", true);
    AddRunOptions(*convertCmd, convertOptions.run, "text file of the source phone, - for standard input");
    convertCmd->footer("Example:\n  pimconv convert --type contact --config config/example.json --from-model Demo-F4 "
                       "--to-model Sample-ShortName examples/contact.vcf");

    auto* checkCmd = app.add_subcommand(
        "check", "per item, the fields a target phone would not receive, or receive cut or changed");
    checkCmd->add_option("--config", checkOptions.config, "model configuration JSON of both phones");
    AddPhoneOptions(*checkCmd, checkOptions.to, "to-", "the target phone", true);
    AddPhoneOptions(*checkCmd, checkOptions.from, "from-", "the phone a text input comes from", true);
    AddRunOptions(*checkCmd, checkOptions.run,
                  "record JSON, or a text of the --from- phone, - for standard input");
    checkCmd->add_flag("--json", checkOptions.json, "write the report as JSON instead of a table");
    checkCmd->add_flag("--text", checkOptions.text, "read the input as phone text even if it starts with { or [");
    checkCmd->footer("Examples:\n  pimconv check --type contact --config config/example.json --to-model "
                     "Sample-ShortName --json examples/contact.json\n"
                     "  pimconv check --type contact --config config/example.json --from-model Demo-F4 "
                     "--to-profile config/profiles/example-p.json examples/contact.vcf\n"
                     "Each record is written for the target phone by export's own writer and read back by that\n"
                     "phone's reader. Exit status 0 when every item was written and read back, whatever it lost;\n"
                     "1 when some item was not.");

    std::string root = DataDirectory();
    auto* demoCmd = app.add_subcommand("demo", "convert the files of examples/ both ways and print them");
    demoCmd->add_option("--root", root, "source tree with config/ and examples/ (default: $PIMCONV_DATA_DIR)");
    demoCmd->footer("Example:\n  pimconv demo --root .");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? kExitOk : kExitUsage;
    }
    if (exportCmd->parsed()) return RunExport(exportOptions, std::cout);
    if (importCmd->parsed()) return RunImport(importOptions, std::cout);
    if (convertCmd->parsed()) return RunConvert(convertOptions, std::cout);
    if (checkCmd->parsed()) return RunCheck(checkOptions, std::cout);
    if (demoCmd->parsed()) return RunDemo(root);
    return kExitUsage;
}
