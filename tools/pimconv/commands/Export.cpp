// export: records (JSON) to phone text, one item per record.
#include <functional>
#include <iostream>
#include <memory>

#include "pimconv/InputFile.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

// Each record straight from the JSON text into the record the library
// writes, with no tree between.
template <class R>
int ExportRecords(const CommonOptions& o, ItemKind kind, Phone& phone, InputFile& file, std::ostream& out) {
    size_t total = 0;
    if (ProgressWanted(o.run) && file.IsRegular()) {
        std::istream in(&file);
        total = JsonRecordReader(in, o.run.jsonl, o.run.maxItemBytes).CountRemaining();
        file.Rewind();
    }
    RecordInput input(file, o.run.jsonl, o.run.maxItemBytes);
    const std::string name = file.Name();
    Progress progress(std::cerr, ProgressWanted(o.run), total);
    int failures = 0;
    std::string path, error;
    struct Task {
        size_t index;
        std::unique_ptr<R> record;  // records do not move
    };
    struct Written {
        bool ok = false;
        std::string text;  // or why not
    };
    // The records are read here and written by the run's threads, each with
    // its own phone; the texts come out in input order.
    const unsigned jobs = Jobs(o.run);
    auto makeConvert = [&]() -> std::function<Written(Task&)> {
        std::shared_ptr<Phone> own = jobs > 1 ? WorkerPhone(o.phone, kind) : nullptr;
        Phone* p = own ? own.get() : &phone;
        return [own, p](Task& task) {
            Written done;
            std::string why;
            done.ok = p->Export(*task.record, done.text, why);
            if (!done.ok) done.text = std::move(why);
            return done;
        };
    };
    auto emit = [&](Task& task, Written& done) {
        if (!out) return;  // as on one thread: nothing after a failed write
        progress.Step(done.ok);
        if (done.ok) {
            WriteText(out, kind, done.text);
        } else {
            ++failures;
            ItemError(progress,
                      name + ": item " + std::to_string(task.index) + ": " + done.text + NotConvertedHint(phone, kind));
        }
    };
    OrderedWork<Task, Written> work(jobs, makeConvert, emit);
    for (size_t i = 0; out; ++i) {
        Task task{i, std::make_unique<R>()};
        if (!input.Next(*task.record, path, error)) break;
        work.Add(std::move(task));
    }
    work.Finish();
    progress.Finish();
    if (!error.empty()) {
        std::cerr << "pimconv: " << error << "\n";
        return kExitUsage;
    }
    return failures ? kExitItemFailed : kExitOk;
}

}  // namespace

int RunExport(const CommonOptions& o, std::ostream& out) {
    ItemKind kind;
    Phone phone;
    InputFile file;
    if (!Prepare(o, kind, phone, file)) return kExitUsage;
    // The kind is known only at run time, while ExportRecords needs the record type at compile
    // time. The visitor hands the lambda a tag whose nested type becomes R.
    return VisitRecordKind(
        kind, [&](auto r) { return ExportRecords<typename decltype(r)::type>(o, kind, phone, file, out); });
}

}  // namespace pimconv
