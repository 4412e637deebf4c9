/*
 * Settles what a command needs before its first item: zone and clock, item kind, configuration
 * path and phones. It then gives the item loop its message texts, read-loss rows and closing
 * status. Set-up steps return false and leave one line in the caller's error string, while a
 * worker's phone throws instead. Loss rows pass through here to have their lines expressed in the
 * input's numbering. What lasts beyond a call is the zone, the fixed clock and the set of warnings
 * already shown.
 */
#include "pimconv/commands/CommandSupport.h"

#include <algorithm>
#include <ctime>
#include <iostream>
#include <set>
#include <stdexcept>

#include "platform/Time.h"

namespace pimconv {

bool ApplyClock(const RunOptions& o, std::string& error) {
    // The zone comes first because --now is a local time, and turning it into an instant depends
    // on the zone.
    if (!o.tz.empty() && !platform::SetSystemZoneName(o.tz.c_str())) {
        error = "--tz: unknown time zone \"" + o.tz + "\"";
        return false;
    }
    if (!o.now.empty()) {
        DateTimeValue value;
        std::string reason;
        SYSTEMTIME st{};
        // Parsing alone is not enough: the value must also be marked valid and must break down
        // into calendar fields.
        if (!DateFromJson(o.now, value, reason) || value.m_status != DateTimeValue::valid ||
            !VariantTimeToSystemTime(value.m_dt, &st)) {
            error = "--now: expected a local time as YYYY-MM-DDTHH:MM:SS";
            return false;
        }
        std::tm tm{};
        // A tm counts years from 1900 and months from 0, so 2024-03-05 becomes tm_year 124 and
        // tm_mon 2.
        tm.tm_year = st.wYear - 1900;
        tm.tm_mon = st.wMonth - 1;
        tm.tm_mday = st.wDay;
        tm.tm_hour = st.wHour;
        tm.tm_min = st.wMinute;
        tm.tm_sec = st.wSecond;
        // With -1 the library decides whether summer time applies on that date. The zero left by
        // the initialiser would declare standard time, which can shift a summer date by an hour.
        tm.tm_isdst = -1;
        platform::SetFixedNow(_mktime64(&tm));
    }
    return true;
}

bool ParseKind(const RunOptions& o, ItemKind& kind, std::string& error) {
    if (ParseItemKind(o.type, kind)) return true;
    error = "--type: expected contact, event, task or memo, not \"" + o.type + "\"";
    return false;
}

std::string PhoneErrorLine(const PhoneSetupError& error, const std::string& prefix) {
    if (error.noPhone) {
        // The trailing dash is dropped for the wording but kept in the option names: "from-" gives
        // "no from phone given: use --from-family, or --from-model ...".
        const std::string which = prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1) + " ";
        return "no " + which + "phone given: use --" + prefix + "family, or --" + prefix +
               "model with a model of the configuration's \"models\"";
    }
    // Option "model" with prefix "to-" starts the line with "--to-model: ". An error tied to no
    // option is passed on as it stands.
    if (!error.option.empty()) return "--" + prefix + error.option + ": " + error.message;
    return error.message;
}

std::string ConfigurationToUse(const std::string& given, const std::string& prefix, bool verbose) {
    // The result may be empty when there is no default either; that is reported under verbose and
    // is not an error here.
    const std::string path = given.empty() ? DefaultConfigurationPath() : given;
    if (verbose) {
        const std::string whose = prefix == "from-" ? " of the source phone"
                                  : prefix == "to-" ? " of the target phone"
                                                    : "";
        std::cerr << "pimconv: configuration" << whose << ": "
                  << (path.empty() ? "none (no --config, and no config/example.json in " + DataDirectory() + ")"
                                   : path + (given.empty() ? " (the default; --config names another)" : ""))
                  << "\n";
    }
    return path;
}

namespace {

PhoneOptions ForKind(PhoneOptions options, ItemKind kind) {
    // Events and tasks share one content type. A memo needs no capabilities and keeps whatever
    // content type the options held.
    options.needsCapabilities = kind != ItemKind::Memo;
    if (kind == ItemKind::Contact)
        options.contentType = "text/x-vcard";
    else if (kind != ItemKind::Memo)
        options.contentType = "text/x-vcalendar";
    return options;
}

}  // namespace

bool SetupPhone(Phone& phone, PhoneOptions options, ItemKind kind, const std::string& prefix, std::string& error,
                bool verbose) {
    // PrepareTwo has already resolved its paths, so a path found there comes back unchanged, and
    // its calls leave verbose off so that the line is not printed twice.
    options.configPath = ConfigurationToUse(options.configPath, prefix, verbose);
    std::vector<std::string> warnings;
    PhoneSetupError why;
    const bool ok = phone.Setup(ForKind(std::move(options), kind), warnings, why);
    // The two phones of convert and check often share their configuration
    // or their model: a warning is said once.
    static std::set<std::string> said;
    // insert().second is true the first time a text is seen in this process. Warnings are printed
    // even when set-up failed, ahead of the error. The set has no lock; WorkerPhone, which runs on
    // worker threads, calls Setup itself and does not touch it.
    for (const std::string& w : warnings)
        if (said.insert(w).second) std::cerr << "pimconv: warning: " << w << "\n";
    if (!ok) error = PhoneErrorLine(why, prefix);
    return ok;
}

bool Prepare(const CommonOptions& o, ItemKind& kind, Phone& phone, InputFile& file) {
    std::string error;
    // The chain stops at the first failure, so error holds that step's message. The clock is in
    // place before the phone is set up.
    if (ParseKind(o.run, kind, error) && ApplyClock(o.run, error) &&
        SetupPhone(phone, o.phone, kind, "", error, o.run.verbose) && file.Open(o.run.input, error))
        return true;
    std::cerr << "pimconv: " << error << "\n";
    return false;
}

bool PrepareTwo(TwoPhoneOptions& o, ItemKind& kind, Phone* from, Phone* to, std::string& error) {
    if (!ParseKind(o.run, kind, error) || !ApplyClock(o.run, error)) return false;
    // The shared values fill gaps and do not override a phone's own. They are written into o
    // itself because the caller later builds worker phones from the same options.
    if (o.from.configPath.empty()) o.from.configPath = o.config;
    if (o.to.configPath.empty()) o.to.configPath = o.config;
    if (o.from.charset.empty()) o.from.charset = o.charset;
    if (o.to.charset.empty()) o.to.charset = o.charset;
    // The phones' own options keep the default too: check sets up one more
    // phone from them.
    if (from) o.from.configPath = ConfigurationToUse(o.from.configPath, "from-", o.run.verbose);
    // The path is resolved even when the target phone is null; just the verbose line is dropped
    // then.
    o.to.configPath = ConfigurationToUse(o.to.configPath, "to-", o.run.verbose && to);
    if (from && !SetupPhone(*from, o.from, kind, "from-", error)) return false;
    if (to && !SetupPhone(*to, o.to, kind, "to-", error)) return false;
    return true;
}

std::shared_ptr<Phone> WorkerPhone(const PhoneOptions& options, ItemKind kind) {
    auto phone = std::make_shared<Phone>();
    // ForKind is applied again because SetupPhone works on a copy, so the caller's options do not
    // carry its settings.
    PhoneOptions own = ForKind(options, kind);
    own.configPath = ConfigurationToUse(own.configPath, "", false);
    std::vector<std::string> warnings;  // shown once, for the run's own phone
    PhoneSetupError why;
    if (!phone->Setup(own, warnings, why)) throw std::runtime_error(PhoneErrorLine(why, ""));
    return phone;
}

unsigned Jobs(const RunOptions& o) { return o.jobs ? o.jobs : DefaultJobs(); }

bool ProgressWanted(const RunOptions& o) { return !o.quiet && StderrIsTerminal(); }

void OpenText(PhoneTextItems& items, InputFile& file, const RunOptions& o, ItemKind kind) {
    // Standard input is not counted beforehand: it may be a pipe, which gives its bytes only once.
    items.Open(file, kind, o.maxItemBytes, ProgressWanted(o) && o.input != "-");
}

void ItemError(Progress& progress, const std::string& line) {
    progress.Clear();
    std::cerr << "pimconv: " << line << "\n";
}

int FinishText(const PhoneTextItems& items, ItemKind kind, size_t found, int status) {
    std::string skipped, notRead, error;
    // Both notes are printed before the result is looked at, so they appear even when the read
    // failed. A failed read returns 2 whatever the status was.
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
        // max raises the status without lowering it: 0 becomes 1, and a 1 from failed items stays
        // 1.
        return std::max(status, kExitItemFailed);
    }
    if (!notRead.empty()) return std::max(status, kExitItemFailed);
    return status;
}

void InInput(std::vector<ReadLoss>& losses, const PhoneTextItems::Item& item) {
    // The line is overwritten in place, so run this once per list; a second pass would take input
    // lines for item lines.
    for (ReadLoss& loss : losses) loss.line = std::size_t(item.lines.InputLine(loss.line));
}

std::vector<ReadLoss> ItemReadLosses(const CTakeRecord& take, const PhoneTextItems::Item& item, size_t index) {
    std::vector<ReadLoss> losses = ReadLossesOf(take, index);
    InInput(losses, item);
    return losses;
}

ReadLoss ItemNotRead(const PhoneTextItems::Item& item, size_t index) {
    ReadLoss loss;
    loss.item = index;
    loss.line = std::size_t(item.line);
    // A line count of 0 is reported as 1, so the row covers at least one line. The line above is
    // already an input line and needs no mapping.
    loss.lines = std::size_t(std::max<std::uint64_t>(item.lineCount, 1));
    loss.property = item.firstLine;
    loss.reason = ReadLossReason::ItemNotRead;
    return loss;
}

void AddOutsideLines(PhoneTextItems& items, std::vector<ReadLoss>& losses) {
    // Rows are appended to what losses holds, so a caller can collect them after each item and
    // once more after the last.
    for (const OutsideLine& text : items.TakeOutsideLines()) {
        ReadLoss loss;
        loss.inItem = false;
        loss.line = std::size_t(text.line);
        loss.lines = std::size_t(text.lines);
        loss.property = "";
        // The row carries a text shortened with a limit of 40 and, beside it, the whole text.
        loss.value = ShortValue(text.text, 40);
        loss.fullValue = text.text;
        loss.reason = ReadLossReason::Outside;
        losses.push_back(std::move(loss));
    }
}

std::string ItemPlace(const std::string& name, size_t index, const PhoneTextItems::Item& item) {
    return name + ": item " + std::to_string(index) + " (line " + std::to_string(item.line) +
           (item.firstLine.empty() ? "" : ", " + item.firstLine) + ")";
}

std::string TooLarge(const PhoneTextItems::Item& item, std::uint64_t limit) {
    // A cut item's full size is not given, just that it passed the limit: with a limit of 1000,
    // "more than 1000 bytes" when cut, "1200 bytes" when the size is 1200.
    return "too large (" + std::string(item.cut ? "more than " + std::to_string(limit) : std::to_string(item.size)) +
           " bytes, the limit is " + std::to_string(limit) + "; see --max-item-bytes)";
}

void WriteText(std::ostream& out, ItemKind kind, const std::string& text) {
    out << text;
    if (kind == ItemKind::Memo) out << "\n";
}

std::string NotConvertedHint(const Phone& phone, ItemKind kind) {
    // The hint starts with a space so that callers can append it straight to a message; in other
    // cases the empty string adds nothing.
    if (phone.UsesProfile() && !phone.HasModel() && kind != ItemKind::Memo)
        return " (without a model: give --family or --model when the profile's decode mode follows the model)";
    return "";
}

}  // namespace pimconv
