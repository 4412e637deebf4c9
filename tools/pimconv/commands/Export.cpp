// export: records (JSON) to phone text, one item per record.
#include <iostream>

#include "pimconv/InputFile.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

int RunExport(const CommonOptions& o, std::ostream& out)
{
    ItemKind kind;
    Phone phone;
    InputFile file;
    if (!Prepare(o, kind, phone, file)) return kExitUsage;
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
    nlohmann::json record;
    std::string path, error;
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

}  // namespace pimconv
