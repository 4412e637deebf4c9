// import: phone text (one or many items) to a JSON array of records.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "pimconv/InputFile.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

// One item read: its record's JSON text, or not converted, and what the
// report says of it.
struct ImportedItem {
    bool ok = false;
    std::string json;
    std::vector<ReadLoss> losses;
};

// The read-loss report as JSON into its file; false, said on standard
// error, when the file cannot be written.
bool WriteReportJson(const std::string& path, const std::vector<ReadLoss>& readLosses) {
    std::ofstream file(path, std::ios::binary);
    file << ReadLossJson(readLosses).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (file.flush()) return true;
    std::cerr << "pimconv: " << path << ": cannot write the report (" << std::strerror(errno) << ")\n";
    return false;
}

// A worker's reading of items into record JSON texts: on a phone of its own
// when the run has several threads, else on the run's phone.
template <class R>
std::function<ImportedItem(ItemTask&)> ItemImporter(const CommonOptions& o, ItemKind kind, unsigned jobs, Phone& phone,
                                                    bool report) {
    std::shared_ptr<Phone> own = jobs > 1 ? WorkerPhone(o.phone, kind) : nullptr;
    Phone* p = own ? own.get() : &phone;
    // One take record for all the worker's items: its lines and their
    // texts are reused, not made again for every item.
    auto take = std::make_shared<CTakeRecord>();
    return [own, p, kind, report, jsonl = o.run.jsonl, take](ItemTask& task) {
        ImportedItem done;
        PhoneTextItems::Item& item = task.item;
        take->Begin({});
        std::unique_ptr<R> record = item.tooLarge ? nullptr : p->Import<R>(item.text, report ? take.get() : nullptr);
        if (!record) return done;
        done.ok = true;
        if (report && kind != ItemKind::Memo) done.losses = ItemReadLosses(*take, item, task.index);
        RecordOutput::AppendText(*record, jsonl, done.json);
        return done;
    };
}

// Each record straight from the library's record into the JSON text, with
// no tree between (the read-loss report alone looks at the record as JSON).
// Items are converted on the run's threads, each with its own phone, and
// written in input order.
template <class R>
int ImportItems(const CommonOptions& o, ItemKind kind, Phone& phone, InputFile& file, std::ostream& out) {
    PhoneTextItems items;
    OpenText(items, file, o.run, kind);
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    RecordOutput result(out, o.run.jsonl);
    int failures = 0;
    const bool report = o.report || !o.reportJson.empty();
    std::vector<ReadLoss> readLosses;
    const unsigned jobs = Jobs(o.run);
    auto makeConvert = [&] { return ItemImporter<R>(o, kind, jobs, phone, report); };
    // After a failed write the items still in flight are dropped, as the
    // reading stops: the run ends where it does on one thread.
    auto emit = [&](ItemTask& task, ImportedItem& done) {
        if (!out) return;
        progress.Step(done.ok);
        const PhoneTextItems::Item& item = task.item;
        if (report) AddItemRows(readLosses, task.outside, done.ok, done.losses, item, task.index);
        if (done.ok) {
            result.AddText(done.json);
            return;
        }
        ++failures;
        ItemError(progress, ItemPlace(items.Name(), task.index, item) + ": " +
                                (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                               : "not converted" + NotConvertedHint(phone, kind)));
    };
    OrderedWork<ItemTask, ImportedItem> work(jobs, makeConvert, emit);
    const size_t itemCount = AddItemTasks(items, out, report, work);
    work.Finish();
    progress.Finish();
    result.Finish();
    if (report) AddOutsideLines(items, readLosses);
    if (o.report) std::cerr << ReadLossText(readLosses, items.Name());
    if (!o.reportJson.empty() && !WriteReportJson(o.reportJson, readLosses)) return kExitUsage;
    return FinishText(items, kind, itemCount, failures ? kExitItemFailed : kExitOk);
}

}  // namespace

int RunImport(const CommonOptions& o, std::ostream& out) {
    ItemKind kind;
    Phone phone;
    InputFile file;
    if (!Prepare(o, kind, phone, file)) return kExitUsage;
    // The visitor's tag carries the record type that belongs to the kind, which picks the
    // ImportItems instance to run.
    return VisitRecordKind(kind,
                           [&](auto r) { return ImportItems<typename decltype(r)::type>(o, kind, phone, file, out); });
}

}  // namespace pimconv
