// check: per item, the fields a target phone would not receive, or
// receive cut or changed.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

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
    std::vector<ItemLoss> report;
    int status = kExitOk;
    const std::string name = file.Name();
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
            [&](Task&, ItemLoss& item) {
                progress.Step(item.converted);
                report.push_back(std::move(item));
            });
        nlohmann::json record;
        std::string path;
        for (size_t i = 0; recordInput.Next(kind, record, path, error); ++i) work.Add(Task{i, std::move(record), path});
        work.Finish();
        progress.Finish();
        if (!error.empty()) {
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
    } else {
        PhoneTextItems textItems;
        OpenText(textItems, file, o.run, kind);
        Progress progress(std::cerr, ProgressWanted(o.run), textItems.Total());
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
                    if (text.tooLarge) {
                        item.error = TooLarge(text, limit);
                    } else if (p.f->Import(kind, text.text, record)) {
                        std::vector<ReadLoss> notRead = FindReadLosses(*p.f, kind, text.text, record, task.index);
                        InInput(notRead, text);
                        item = CheckRecord(*p.t, kind, nlohmann::json(record), JsonChild("", task.index), p.fullPhone);
                        item.readLosses = std::move(notRead);
                    } else {
                        item.error = "not read by the source phone";
                    }
                    item.index = task.index;
                    item.where = "line " + std::to_string(text.line) + ", " + text.firstLine;
                    return item;
                };
            },
            [&](Task&, ItemLoss& item) {
                progress.Step(item.converted);
                report.push_back(std::move(item));
            });
        size_t i = 0;
        for (PhoneTextItems::Item text; textItems.Next(text); ++i) {
            const std::size_t bytes = std::size_t(text.size);
            work.Add(Task{i, std::move(text)}, bytes);
        }
        work.Finish();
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
    if (o.json)
        out << LossJson(report).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    else
        out << LossTable(report);
    return std::max(status, failures ? kExitItemFailed : kExitOk);
}

}  // namespace pimconv
