// pimconv: records as JSON in and out, vCard 2.1 / vCalendar 1.0 text in and
// out, the phone described by configuration files.
//
// Exit status: 0 every item converted; 1 some item did not convert, or the
// input held no item of the type (the others are still written); 2 usage
// errors, unreadable files, records that are not valid, failed reads and
// writes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "pimconv/ConfigLoader.h"
#include "pimconv/InputFile.h"
#include "pimconv/ItemSplitter.h"
#include "pimconv/LossReport.h"
#include "pimconv/Phone.h"
#include "pimconv/Progress.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordJson.h"
#include "pimconv/RecordStream.h"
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
    bool jsonl = false;  // JSON Lines: one record per line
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
        ->check(CLI::Validator(
            [](std::string& value) {
                const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
                return digits && value.find_first_not_of('0') != std::string::npos
                           ? std::string()
                           : "expected a positive number of bytes, not \"" + value + "\"";
            },
            "BYTES"));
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

void AddJsonLinesOption(CLI::App& cmd, RunOptions& o, const char* what)
{
    cmd.add_flag("--jsonl", o.jsonl, what);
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

bool ProgressWanted(const RunOptions& o) { return !o.quiet && StderrIsTerminal(); }

// One error line about an item, with the progress line out of its way.
void ItemError(Progress& progress, const std::string& line)
{
    progress.Clear();
    std::cerr << "pimconv: " << line << "\n";
}

// The name of a kind's items in messages, and the component a calendar
// item of the kind holds.
struct KindWords {
    const char* items;      // "vCard", ...
    const char* beginLine;  // the line an item must hold
    const char* component;  // of a calendar, or null
};

KindWords WordsOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Contact: return {"vCard", "BEGIN:VCARD", nullptr};
    case ItemKind::Event: return {"event", "BEGIN:VEVENT", "VEVENT"};
    case ItemKind::Task: return {"task", "BEGIN:VTODO", "VTODO"};
    case ItemKind::Memo: return {"memo", "", nullptr};
    }
    return {"item", "", nullptr};
}

// The items of a phone text read one at a time, so that memory stays
// bounded by the largest item and not the file. A calendar gives one item
// per component, and only those of the kind asked for; the others are
// counted. When progress is shown, the items of a file are counted first
// (a scan without keeping them), so the line can show a total; otherwise
// the file is read once.
class PhoneTextItems {
public:
    struct Item {
        std::string text;       // empty when too large
        std::string firstLine;  // for messages
        std::uint64_t size = 0;
        std::uint64_t line = 1;
        bool tooLarge = false;
        bool cut = false;  // not read to its end: size is only what was read
        ItemLines lines;  // where its lines stand in the input
    };

    // Reads from an opened input.
    void Open(InputFile& file, const RunOptions& o, ItemKind kind)
    {
        m_kind = kind;
        m_limit = o.maxItemBytes;
        m_file = &file;
        m_in = std::make_unique<std::istream>(&file);
        if (ProgressWanted(o) && o.input != "-") {
            if (kind == ItemKind::Memo) {
                m_total = 1;
            } else {
                ItemReader counter(*m_in, Frame(), 0);
                ItemReader::Item item;
                while (counter.Next(item)) ++m_total;
                file.Rewind();
                m_in->clear();
            }
        }
        if (kind != ItemKind::Memo) {
            m_reader = std::make_unique<ItemReader>(*m_in, Frame(), m_limit);
            m_reader->StopAtLongLine(!file.IsRegular());
        }
    }

    // Items in the file, 0 when reading standard input.
    size_t Total() const { return m_total; }
    const std::string& Name() const { return m_file->Name(); }

    bool Next(Item& item)
    {
        if (!m_reader) return NextMemo(item);
        while (m_partNext >= m_parts.size()) {
            m_parts.clear();
            m_partNext = 0;
            ItemReader::Item whole;
            if (!m_reader->Next(whole)) return false;
            // A text without a BEGIN line of the frame holds no item.
            if (!m_reader->SawBegin()) continue;
            if (whole.tooLarge || !WordsOf(m_kind).component) {
                item = Item{std::move(whole.text), std::move(whole.firstLine), whole.size, whole.line,
                            whole.tooLarge, false, ItemLines{whole.line}};
                return true;
            }
            for (CalendarPart& part : SplitCalendar(whole.text, whole.line)) {
                if (part.component == WordsOf(m_kind).component) {
                    m_parts.push_back(Item{std::move(part.text), "", 0, part.line, false, false, part.lines});
                    m_parts.back().firstLine = FirstLine(m_parts.back().text);
                    m_parts.back().size = m_parts.back().text.size();
                } else {
                    ++m_skipped[part.component.empty() ? "" : part.component];
                }
            }
        }
        item = std::move(m_parts[m_partNext++]);
        return true;
    }

    // After the last item: one line about the components of another kind,
    // and the reasons the input was not read whole. false with a line when
    // the input could not be read.
    bool Finish(std::string& skipped, std::string& notRead, std::string& error) const
    {
        for (const auto& [component, count] : m_skipped) {
            skipped += std::string(skipped.empty() ? "" : ", ") + std::to_string(count) + " " +
                       (component.empty() ? "calendar(s) without a component" : component);
        }
        if (!skipped.empty())
            skipped = Name() + ": skipped " + skipped + " (not of --type " + ItemKindName(m_kind) + ")";
        if (m_reader && m_reader->Stopped())
            notRead = Name() + ": a line longer than " + std::to_string(m_limit) +
                      " bytes without its end; the rest of the input is not read (see --max-item-bytes)";
        if (m_file->Failed()) {
            error = m_file->ErrorLine();
            return false;
        }
        return true;
    }

private:
    const char* Frame() const { return m_kind == ItemKind::Contact ? "VCARD" : "VCALENDAR"; }

    // A memo file is always one item, read up to the limit.
    bool NextMemo(Item& item)
    {
        if (m_memoDone) return false;
        m_memoDone = true;
        item = Item();
        char chunk[1 << 16];
        for (;;) {
            const std::streamsize n = m_file->sgetn(chunk, sizeof chunk);
            if (n <= 0) break;
            item.size += std::uint64_t(n);
            if (item.size > m_limit) {
                item.tooLarge = true;
                item.text.clear();
                item.text.shrink_to_fit();
                // A stream that need not end (a device) is not read on.
                if (!m_file->IsRegular()) {
                    item.cut = true;
                    break;
                }
                continue;
            }
            item.text.append(chunk, size_t(n));
        }
        item.firstLine = FirstLine(item.text);
        return item.tooLarge || !item.text.empty();
    }

    ItemKind m_kind = ItemKind::Contact;
    std::uint64_t m_limit = 0;
    InputFile* m_file = nullptr;
    std::unique_ptr<std::istream> m_in;
    std::unique_ptr<ItemReader> m_reader;
    std::vector<Item> m_parts;
    size_t m_partNext = 0;
    std::map<std::string, size_t> m_skipped;
    size_t m_total = 0;
    bool m_memoDone = false;
};

// The end of a phone text: the skipped line, the not-read line, and the
// line about an input without any item of the kind. The status so far
// becomes 1 when no item was found, 2 when the input could not be read.
int FinishText(const PhoneTextItems& items, ItemKind kind, size_t found, int status)
{
    std::string skipped, notRead, error;
    const bool read = items.Finish(skipped, notRead, error);
    if (!skipped.empty()) std::cerr << "pimconv: " << skipped << "\n";
    if (!notRead.empty()) std::cerr << "pimconv: " << notRead << "\n";
    if (!read) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    if (found == 0) {
        const KindWords words = WordsOf(kind);
        std::cerr << "pimconv: " << items.Name() << ": no " << words.items << " in the input";
        if (*words.beginLine) std::cerr << " (no " << words.beginLine << " line)";
        std::cerr << "\n";
        return std::max(status, kExitItemFailed);
    }
    if (!notRead.empty()) return std::max(status, kExitItemFailed);
    return status;
}

// Read losses count lines from the item's first; the report gives them in
// the input.
void InInput(std::vector<ReadLoss>& losses, const PhoneTextItems::Item& item)
{
    for (ReadLoss& loss : losses) loss.line = std::size_t(item.lines.InputLine(loss.line));
}

// The reason a read item failed, with its place: "FILE: item 3 (line 41): ...".
std::string ItemPlace(const std::string& name, size_t index, const PhoneTextItems::Item& item)
{
    return name + ": item " + std::to_string(index) + " (line " + std::to_string(item.line) +
           (item.firstLine.empty() ? "" : ", " + item.firstLine) + ")";
}

std::string TooLarge(const PhoneTextItems::Item& item, std::uint64_t limit)
{
    return "too large (" + std::string(item.cut ? "more than " + std::to_string(limit) : std::to_string(item.size)) +
           " bytes, the limit is " + std::to_string(limit) + "; see --max-item-bytes)";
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

// Records of a JSON input one at a time: each is checked as a whole
// record (a JSON path and what is wrong) before it is converted. An input
// that is not valid stops the run, status 2, after the items before it.
class RecordInput {
public:
    // Reads from an opened input.
    explicit RecordInput(InputFile& file, const RunOptions& o)
        : m_file(file), m_in(&file), m_reader(m_in, o.jsonl, o.maxItemBytes)
    {
    }

    // The next valid record; false at the end, or with error set.
    bool Next(ItemKind kind, nlohmann::json& record, std::string& path, std::string& error)
    {
        if (!m_reader.Next(record, path)) {
            if (m_file.Failed()) error = m_file.ErrorLine();
            else if (!m_reader.Error().empty()) error = m_file.Name() + ": " + m_reader.Error();
            return false;
        }
        nlohmann::ordered_json complete;
        std::string why;
        if (!CompleteRecordJson(kind, record, path, complete, why)) {
            error = m_file.Name() + ": " + m_reader.Where() + why;
            return false;
        }
        return true;
    }

private:
    InputFile& m_file;
    std::istream m_in;
    JsonRecordReader m_reader;
};

int RunExport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    InputFile file;
    std::string error;
    if (!Prepare(o, kind, phone, error) || !file.Open(o.run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    size_t total = 0;
    if (ProgressWanted(o.run) && file.IsRegular()) {
        std::istream in(&file);
        total = JsonRecordReader(in, o.run.jsonl, o.run.maxItemBytes).CountRemaining();
        file.Rewind();
    }
    RecordInput input(file, o.run);
    const std::string name = file.Name();
    Progress progress(std::cerr, ProgressWanted(o.run), total);
    int failures = 0;
    nlohmann::json record;
    std::string path;
    size_t i = 0;
    for (; out && input.Next(kind, record, path, error); ++i) {
        std::string itemText, why;
        const bool ok = phone.Export(kind, record, path, itemText, why);
        progress.Step(ok);
        if (ok) {
            WriteText(out, kind, itemText);
        } else {
            ++failures;
            ItemError(progress, name + ": item " + std::to_string(i) + ": " + why + NotConvertedHint(phone, kind));
        }
    }
    progress.Finish();
    if (!error.empty()) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    return failures ? kExitItemFailed : kExitOk;
}

// Writes records as a JSON array one element at a time, or as JSON Lines.
class RecordOutput {
public:
    RecordOutput(std::ostream& out, bool jsonLines) : m_array(out), m_out(out), m_lines(jsonLines) {}
    void Add(const nlohmann::ordered_json& record)
    {
        if (!m_lines) return m_array.Add(record);
        m_out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    }
    void Finish()
    {
        if (!m_lines) m_array.Finish();
    }

private:
    JsonArrayWriter m_array;
    std::ostream& m_out;
    bool m_lines;
};

int RunImport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    InputFile file;
    std::string error;
    if (!Prepare(o, kind, phone, error) || !file.Open(o.run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    PhoneTextItems items;
    items.Open(file, o.run, kind);
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    RecordOutput result(out, o.run.jsonl);
    int failures = 0;
    std::vector<ReadLoss> readLosses;
    PhoneTextItems::Item item;
    size_t i = 0;
    for (; out && items.Next(item); ++i) {
        nlohmann::ordered_json record;
        const bool ok = !item.tooLarge && phone.Import(kind, item.text, record);
        progress.Step(ok);
        if (ok) {
            if (o.report || !o.reportJson.empty()) {
                std::vector<ReadLoss> losses = FindReadLosses(phone, kind, item.text, record, i);
                InInput(losses, item);
                readLosses.insert(readLosses.end(), losses.begin(), losses.end());
            }
            result.Add(record);
        } else {
            ++failures;
            ItemError(progress, ItemPlace(items.Name(), i, item) + ": " +
                                    (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                                   : "not converted" + NotConvertedHint(phone, kind)));
        }
    }
    progress.Finish();
    result.Finish();
    if (o.report) std::cerr << ReadLossText(readLosses, items.Name());
    if (!o.reportJson.empty()) {
        std::ofstream file(o.reportJson, std::ios::binary);
        file << ReadLossJson(readLosses).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        if (!file.flush()) {
            std::cerr << "pimconv: " << o.reportJson << ": cannot write the report (" << std::strerror(errno) << ")\n";
            return kExitUsage;
        }
    }
    return FinishText(items, kind, i, failures ? kExitItemFailed : kExitOk);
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
    InputFile file;
    std::string error;
    if (!PrepareTwo(o, kind, &from, &to, error) || !file.Open(o.run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    PhoneTextItems items;
    items.Open(file, o.run, kind);
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    int failures = 0;
    PhoneTextItems::Item item;
    size_t i = 0;
    for (; out && items.Next(item); ++i) {
        const std::string where = ItemPlace(items.Name(), i, item);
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
    return FinishText(items, kind, i, failures ? kExitItemFailed : kExitOk);
}

// A record file starts with an object or an array; anything else is a text.
bool LooksLikeRecords(int firstByte) { return firstByte == '{' || firstByte == '['; }

int RunCheck(TwoPhoneOptions o, std::ostream& out)
{
    ItemKind kind;
    std::string error;
    if (!ParseKind(o.run, kind, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    InputFile file;
    if (!file.Open(o.run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    // The first byte that is not blank tells records from a phone text.
    const bool records = !o.text && LooksLikeRecords(file.FirstNonBlank());
    Phone from, to;
    if (!PrepareTwo(o, kind, records ? nullptr : &from, &to, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    Phone full;  // tells why a field does not arrive
    Phone* const fullPhone = SetupFullCapabilityPhone(o.to, kind, full) ? &full : nullptr;
    std::vector<ItemLoss> report;
    int status = kExitOk;
    const std::string name = file.Name();
    if (records) {
        RecordInput recordInput(file, o.run);
        Progress progress(std::cerr, ProgressWanted(o.run), 0);
        nlohmann::json record;
        std::string path;
        for (size_t i = 0; recordInput.Next(kind, record, path, error); ++i) {
            ItemLoss item = CheckRecord(to, kind, record, path, fullPhone);
            item.index = i;
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
        progress.Finish();
        if (!error.empty()) {
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
    } else {
        PhoneTextItems textItems;
        textItems.Open(file, o.run, kind);
        Progress progress(std::cerr, ProgressWanted(o.run), textItems.Total());
        PhoneTextItems::Item text;
        size_t i = 0;
        for (; textItems.Next(text); ++i) {
            nlohmann::ordered_json record;
            ItemLoss item;
            if (text.tooLarge) {
                item.error = TooLarge(text, o.run.maxItemBytes);
            } else if (from.Import(kind, text.text, record)) {
                std::vector<ReadLoss> notRead = FindReadLosses(from, kind, text.text, record, i);
                InInput(notRead, text);
                item = CheckRecord(to, kind, nlohmann::json(record), "/" + std::to_string(i), fullPhone);
                item.readLosses = std::move(notRead);
            } else {
                item.error = "not read by the source phone";
            }
            item.index = i;
            item.where = "line " + std::to_string(text.line) + ", " + text.firstLine;
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
        progress.Finish();
        status = FinishText(textItems, kind, i, kExitOk);
        if (status == kExitUsage) return status;
    }
    int failures = 0;
    for (const ItemLoss& item : report) {
        if (item.converted) continue;
        ++failures;
        std::cerr << "pimconv: " << name << ": item " << item.index << " (" << item.where << "): " << item.error
                  << "\n";
    }
    if (o.json) out << LossJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    else out << LossTable(report);
    return std::max(status, failures ? kExitItemFailed : kExitOk);
}

// Converts the files of examples/ both ways with the example configuration,
// printing each command as it runs it, so that a pasted one gives the same
// output.
int RunDemo(const std::string& root, std::ostream& out)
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
    static const char* const kTz = "Europe/Berlin";
    static const char* const kNow = "2024-06-01T12:00:00";
    std::error_code ec;
    if (!std::filesystem::is_directory(root + "/examples", ec) ||
        !std::filesystem::exists(root + "/config/example.json", ec)) {
        std::cerr << "pimconv: demo: no examples in " << root
                  << " (examples/ and config/example.json); give --root with the source tree or set "
                     "PIMCONV_DATA_DIR\n";
        return kExitUsage;
    }
    int status = kExitOk;
    for (const Sample& s : kSamples) {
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
            if (!std::filesystem::exists(o.run.input, missing)) continue;
            out << "== pimconv " << (exporting ? "export" : "import") << " --type " << s.type << " --config "
                << o.phone.configPath << " --family " << s.family << " --model " << s.model
                << (s.profile ? " --profile " + o.phone.profilePath : std::string()) << " --tz " << kTz
                << " --now " << kNow << " --quiet " << o.run.input << "\n";
            const int rc = exporting ? RunExport(o, out) : RunImport(o, out);
            if (rc > status) status = rc;
            out << "\n";
        }
    }
    return status;
}

// The option parser's errors, as one line of ours: an option error names
// the option; a word where a command is expected is named with the list
// of commands.
int ParseErrorExit(CLI::App& app, const CLI::ParseError& e, int argc, char** argv)
{
    if (e.get_exit_code() == 0) return app.exit(e) == 0 ? kExitOk : kExitUsage;  // --help
    std::vector<std::string> commands;
    for (const CLI::App* sub : app.get_subcommands({})) commands.push_back(sub->get_name());
    std::string list;
    for (const std::string& c : commands) list += (list.empty() ? "" : ", ") + c;
    if (argc > 1 && argv[1][0] != '-' &&
        std::find(commands.begin(), commands.end(), std::string(argv[1])) == commands.end()) {
        std::cerr << "pimconv: unknown command \"" << argv[1] << "\" (commands: " << list << ")\n";
        return kExitUsage;
    }
    if (argc <= 1) {
        std::cerr << "pimconv: a command is needed (commands: " << list << "); see pimconv --help\n";
        return kExitUsage;
    }
    std::string what = e.what();
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
    // "The following arguments were not expected: --bogus x": each by name.
    for (const char* lead : {"The following argument was not expected: ", "The following arguments were not expected: "}) {
        if (what.rfind(lead, 0) != 0) continue;
        std::istringstream words(what.substr(std::strlen(lead)));
        std::string word, named;
        while (words >> word)
            named += (named.empty() ? "" : "; ") +
                     (word[0] == '-' ? word + ": unknown option" : "unexpected argument \"" + word + "\"");
        what = named + " (see pimconv " + argv[1] + " --help)";
    }
    std::cerr << "pimconv: " << what << "\n";
    return kExitUsage;
}

// An option that needs a value followed by another option: the parser
// would take that option as the value; name the option that lacks it.
bool ValuesMissing(const CLI::App& app, int argc, char** argv)
{
    const CLI::App* cmd = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!cmd) {
            for (const CLI::App* sub : app.get_subcommands({}))
                if (sub->get_name() == arg) cmd = sub;
            continue;
        }
        if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos || i + 1 >= argc) continue;
        const std::string next = argv[i + 1];
        if (next.rfind("--", 0) != 0) continue;
        for (const CLI::Option* opt : cmd->get_options()) {
            if (opt->get_items_expected_min() == 0 || !opt->check_lname(arg.substr(2))) continue;
            std::cerr << "pimconv: " << arg << ": needs a value (\"" << next << "\" is an option)\n";
            return true;
        }
    }
    return false;
}

int Run(int argc, char** argv, std::ostream& out)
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
        "Each command's --help lists its options. Exit status: 0 every item converted; 1 some item not\n"
        "converted (the others are written) or no item of the type in the input; 2 usage error, unreadable\n"
        "or invalid file, failed read or write.");

    CommonOptions exportOptions, importOptions;
    auto* exportCmd = app.add_subcommand("export", "records (JSON) to phone text, one item per record");
    AddPhoneOptions(*exportCmd, exportOptions.phone, "", "the phone", true);
    AddRunOptions(*exportCmd, exportOptions.run, "record JSON file (one record or an array), - for standard input");
    AddJsonLinesOption(*exportCmd, exportOptions.run, "read JSON Lines: one record per line");
    exportCmd->footer("Example:\n  pimconv export --type event --config config/example.json --model Demo-F4 "
                      "--tz Europe/Berlin examples/event.json");

    auto* importCmd = app.add_subcommand("import", "phone text (one or many items) to a JSON array of records");
    AddPhoneOptions(*importCmd, importOptions.phone, "", "the phone", true);
    AddRunOptions(*importCmd, importOptions.run, "phone text file, - for standard input");
    importCmd->add_flag("--report", importOptions.report,
                        "on standard error, every line of the text whose value did not arrive in a record, and why");
    importCmd->add_option("--report-json", importOptions.reportJson, "the same report as JSON, to FILE");
    AddJsonLinesOption(*importCmd, importOptions.run, "write JSON Lines: one record per line instead of an array");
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
    AddJsonLinesOption(*checkCmd, checkOptions.run, "read records as JSON Lines: one record per line");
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
    if (ValuesMissing(app, argc, argv)) return kExitUsage;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ParseErrorExit(app, e, argc, argv);
    }
    if (exportCmd->parsed()) return RunExport(exportOptions, out);
    if (importCmd->parsed()) return RunImport(importOptions, out);
    if (convertCmd->parsed()) return RunConvert(convertOptions, out);
    if (checkCmd->parsed()) return RunCheck(checkOptions, out);
    if (demoCmd->parsed()) return RunDemo(root, out);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv)
{
    // A closed pipe is a failed write, reported as such, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    OutputFile stdoutFile(1);
    std::ostream out(&stdoutFile);
    int status = kExitUsage;
    try {
        status = Run(argc, argv, out);
        out.flush();
    } catch (const std::bad_alloc&) {
        std::cerr << "pimconv: out of memory\n";
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "pimconv: " << e.what() << "\n";
        return kExitUsage;
    }
    if (stdoutFile.Failed()) {
        std::cerr << "pimconv: " << stdoutFile.ErrorLine() << "\n";
        return kExitUsage;
    }
    return status;
}
