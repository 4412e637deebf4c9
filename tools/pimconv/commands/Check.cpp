// check: per item, the fields a target phone would not receive, or
// receive cut or changed.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"
#include "pimconv/LossReport.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

// A record file starts with an object or an array; anything else is a text.
bool LooksLikeRecords(int firstByte) { return firstByte == '{' || firstByte == '['; }

// The width of the terminal standard output goes to, $COLUMNS when set;
// 0 for a file or a pipe.
std::size_t TerminalWidth() {
    if (const char* columns = std::getenv("COLUMNS")) {
        const long n = std::strtol(columns, nullptr, 10);
        if (n > 0) return std::size_t(n);
    }
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return std::size_t(size.ws_col);
    return 0;
}

}  // namespace

int RunCheck(TwoPhoneOptions o, std::ostream& out) {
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
    // Each item is written as soon as it is checked, in input order; the
    // writer keeps the counts only.
    LossReportWriter report(out, o.json, o.json ? 0 : TerminalWidth());
    int status = kExitOk, failures = 0;
    const std::string name = file.Name();
    const auto add = [&](Progress& progress, const ItemLoss& item) {
        progress.Step(item.converted);
        if (!item.converted) {
            ++failures;
            ItemError(progress, name + ": item " + std::to_string(item.index) + " (" + item.where + "): " + item.error);
        }
        report.Add(item);
    };
    // Items are checked on the run's threads, each with its own phones, and
    // reported in input order.
    const unsigned jobs = Jobs(o.run);
    struct Phones {
        std::shared_ptr<Phone> from, to, full;
        Phone *f, *t, *fullPhone;
    };
    auto phonesOfWorker = [&]() {
        Phones p{nullptr, nullptr, nullptr, &from, &to, fullPhone};
        if (jobs <= 1) return p;
        if (!records) p.f = (p.from = WorkerPhone(o.from, kind)).get();
        p.t = (p.to = WorkerPhone(o.to, kind)).get();
        if (fullPhone) {
            p.full = std::make_shared<Phone>();
            if (!SetupFullCapabilityPhone(o.to, kind, *p.full))
                throw std::runtime_error("the full phone is not set up");
            p.fullPhone = p.full.get();
        }
        return p;
    };
    if (records) {
        RecordInput recordInput(file, o.run.jsonl, o.run.maxItemBytes);
        Progress progress(std::cerr, ProgressWanted(o.run), 0);
        struct Task {
            size_t index;
            nlohmann::json record;
            std::string path;
        };
        OrderedWork<Task, ItemLoss> work(
            jobs,
            [&]() -> std::function<ItemLoss(Task&)> {
                return [p = phonesOfWorker(), kind](Task& task) {
                    ItemLoss item = CheckRecord(*p.t, kind, task.record, task.path, p.fullPhone);
                    item.index = task.index;
                    return item;
                };
            },
            [&](Task&, ItemLoss& item) { add(progress, item); });
        nlohmann::json record;
        std::string path;
        for (size_t i = 0; recordInput.Next(kind, record, path, error); ++i) work.Add(Task{i, std::move(record), path});
        work.Finish();
        progress.Finish();
        if (!error.empty()) {
            // The items before the bad record are written already: the
            // report is closed over them, and the run stops with status 2.
            report.Finish();
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
    } else {
        PhoneTextItems textItems;
        OpenText(textItems, file, o.run, kind);
        Progress progress(std::cerr, ProgressWanted(o.run), textItems.Total());
        // Text outside any item goes with the item after it, and what follows
        // the last item with the last: so one item waits for the next before
        // it is written.
        std::vector<ReadLoss> outside;
        std::optional<ItemLoss> held;
        const auto attach = [&](ItemLoss& item, bool last) {
            std::vector<ReadLoss> later;
            for (ReadLoss& loss : outside)
                (last || loss.line < item.firstLine ? item.readLosses : later).push_back(std::move(loss));
            outside = std::move(later);
            std::stable_sort(item.readLosses.begin(), item.readLosses.end(),
                             [](const ReadLoss& a, const ReadLoss& b) { return a.line < b.line; });
        };
        struct Task {
            size_t index;
            PhoneTextItems::Item text;
        };
        OrderedWork<Task, ItemLoss> work(
            jobs,
            [&]() -> std::function<ItemLoss(Task&)> {
                return [p = phonesOfWorker(), kind, limit = o.run.maxItemBytes](Task& task) {
                    const PhoneTextItems::Item& text = task.text;
                    nlohmann::ordered_json record;
                    ItemLoss item;
                    CTakeRecord take;
                    if (text.tooLarge) {
                        item.error = TooLarge(text, limit);
                    } else if (p.f->Import(kind, text.text, record, &take)) {
                        std::vector<ReadLoss> notRead;
                        if (kind != ItemKind::Memo) notRead = ItemReadLosses(take, text, task.index);
                        item = CheckRecord(*p.t, kind, nlohmann::json(record), JsonChild("", task.index), p.fullPhone);
                        item.readLosses = std::move(notRead);
                    } else {
                        item.error = "not read by the source phone";
                    }
                    item.index = task.index;
                    item.firstLine = std::size_t(text.line);
                    item.where = "line " + std::to_string(text.line) + ", " + text.firstLine;
                    return item;
                };
            },
            [&](Task&, ItemLoss& item) {
                attach(item, false);
                if (held) add(progress, *held);
                held = std::move(item);
            });
        size_t i = 0;
        for (PhoneTextItems::Item text; textItems.Next(text); ++i) {
            AddOutsideLines(textItems, outside);
            const std::size_t bytes = std::size_t(text.size);
            work.Add(Task{i, std::move(text)}, bytes);
        }
        work.Finish();
        AddOutsideLines(textItems, outside);
        if (held) {
            attach(*held, true);
            add(progress, *held);
        }
        progress.Finish();
        status = FinishText(textItems, kind, i, kExitOk);
    }
    report.Finish();
    return std::max(status, failures ? kExitItemFailed : kExitOk);
}

}  // namespace pimconv
