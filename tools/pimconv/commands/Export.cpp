// export: records (JSON) to phone text, one item per record.
#include <iostream>

#include "pimconv/InputFile.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

// Each record straight from the JSON text into the record the library
// writes, with no tree between.
template <class R>
int ExportRecords(const CommonOptions& o, ItemKind kind, Phone& phone, InputFile& file, std::ostream& out) {
    // Counting reads the input to its end, so it is done only when a progress line will show the
    // total and the file is a regular one that Rewind can take back to the start. Otherwise total
    // stays 0. The rewind must come before RecordInput starts reading.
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
    std::string path, error, itemText, why;
    for (size_t i = 0; out; ++i) {
        // A fresh record each time, so no field of the previous item can carry over into this one.
        R record;
        // Next returns false both at the end of the input and on a bad record; error, tested after
        // the loop, tells the two apart.
        if (!input.Next(record, path, error)) break;
        const bool ok = phone.Export(record, itemText, why);
        progress.Step(ok);
        if (ok) {
            WriteText(out, kind, itemText);
        } else {
            ++failures;
            ItemError(progress, name + ": item " + std::to_string(i) + ": " + why + NotConvertedHint(phone, kind));
        }
    }
    progress.Finish();
    // A read error outranks failed items: the status is 2 whatever failures holds. Texts already
    // written to out stay there.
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
