// convert: texts of one phone to texts for another, through the records.
#include <functional>
#include <iostream>
#include <memory>

#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {
namespace {

enum class Stage { Converted, NotRead, NotWritten };
struct Converted {
    Stage stage = Stage::NotRead;
    std::string text;  // the target's text, or why it was not written
    std::vector<ReadLoss> losses;
};

// One item read by the source phone and written by the target phone; with
// report, what the reader did not take.
Converted ConvertItem(Phone& from, Phone& to, ItemKind kind, bool report, const ItemTask& task) {
    Converted done;
    nlohmann::ordered_json record;
    CTakeRecord take;
    if (task.item.tooLarge || !from.Import(kind, task.item.text, record, report ? &take : nullptr)) return done;
    if (report && kind != ItemKind::Memo) done.losses = ItemReadLosses(take, task.item, task.index);
    std::string why;
    const bool ok = to.Export(kind, nlohmann::json(record), JsonChild("", task.index), done.text, why);
    done.stage = ok ? Stage::Converted : Stage::NotWritten;
    if (!ok) done.text = std::move(why);
    return done;
}

// The conversion of one thread: on several, each with phones of its own
// set up as the source and the target phone are.
std::function<Converted(ItemTask&)> ItemConverter(const TwoPhoneOptions& o, ItemKind kind, unsigned jobs, Phone& from,
                                                  Phone& to) {
    std::shared_ptr<Phone> ownFrom, ownTo;
    if (jobs > 1) {
        ownFrom = WorkerPhone(o.from, kind);
        ownTo = WorkerPhone(o.to, kind);
    }
    Phone* f = ownFrom ? ownFrom.get() : &from;
    Phone* t = ownTo ? ownTo.get() : &to;
    const bool report = o.report;
    return [ownFrom, ownTo, f, t, kind, report](ItemTask& task) { return ConvertItem(*f, *t, kind, report, task); };
}

// Why an item gave no text: too large to read, not read by the source
// phone, or not written for the target phone.
std::string NotConvertedReason(const ItemTask& task, const Converted& done, const Phone& from, const Phone& to,
                               ItemKind kind, std::uint64_t maxItemBytes) {
    if (done.stage != Stage::NotRead) return done.text + " for the target phone" + NotConvertedHint(to, kind);
    return task.item.tooLarge ? TooLarge(task.item, maxItemBytes)
                              : "not read by the source phone" + NotConvertedHint(from, kind);
}

}  // namespace

int RunConvert(TwoPhoneOptions o, std::ostream& out) {
    ItemKind kind;
    Phone from, to;
    InputFile file;
    std::string error;
    if (!PrepareTwo(o, kind, &from, &to, error) || !file.Open(o.run.input, error)) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    PhoneTextItems items;
    OpenText(items, file, o.run, kind);
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    int failures = 0;
    std::vector<ReadLoss> readLosses;
    // Each item read by the source phone and written by the target phone of
    // its thread; the texts and messages come out in input order.
    const unsigned jobs = Jobs(o.run);
    const bool report = o.report;
    auto makeConvert = [&] { return ItemConverter(o, kind, jobs, from, to); };
    auto emit = [&](ItemTask& task, Converted& done) {
        if (!out) return;  // as on one thread: nothing after a failed write
        if (report)
            AddItemRows(readLosses, task.outside, done.stage != Stage::NotRead, done.losses, task.item, task.index);
        const std::string where = ItemPlace(items.Name(), task.index, task.item);
        progress.Step(done.stage == Stage::Converted);
        if (done.stage == Stage::Converted) {
            WriteText(out, kind, done.text);
            return;
        }
        ++failures;
        ItemError(progress, where + ": " + NotConvertedReason(task, done, from, to, kind, o.run.maxItemBytes));
    };
    OrderedWork<ItemTask, Converted> work(jobs, makeConvert, emit);
    const size_t itemCount = AddItemTasks(items, out, report, work);
    work.Finish();
    progress.Finish();
    if (o.report) {
        AddOutsideLines(items, readLosses);
        std::cerr << ReadLossText(readLosses, items.Name());
    }
    return FinishText(items, kind, itemCount, failures ? kExitItemFailed : kExitOk);
}

}  // namespace pimconv
