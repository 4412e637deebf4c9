// import: phone text (one or many items) to a JSON array of records.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "pimconv/InputFile.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/RecordStream.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

namespace {

// Each record straight from the library's record into the JSON text, with
// no tree between (the read-loss report alone looks at the record as JSON).
template <class R>
int ImportItems(const CommonOptions& o, ItemKind kind, Phone& phone, InputFile& file, std::ostream& out) {
    PhoneTextItems items;
    OpenText(items, file, o.run, kind);
    Progress progress(std::cerr, ProgressWanted(o.run), items.Total());
    RecordOutput result(out, o.run.jsonl);
    int failures = 0;
    const bool report = o.report || !o.reportJson.empty();
    std::vector<ReadLoss> readLosses;
    CTakeRecord take;
    PhoneTextItems::Item item;
    size_t i = 0;
    for (; out && items.Next(item); ++i) {
        std::unique_ptr<R> record = item.tooLarge ? nullptr : phone.Import<R>(item.text, report ? &take : nullptr);
        const bool ok = record != nullptr;
        progress.Step(ok);
        if (report) {
            AddOutsideLines(items, readLosses);
            if (ok && kind != ItemKind::Memo) {
                std::vector<ReadLoss> losses = ItemReadLosses(take, item, i);
                readLosses.insert(readLosses.end(), std::make_move_iterator(losses.begin()),
                                  std::make_move_iterator(losses.end()));
            } else if (!ok) {
                readLosses.push_back(ItemNotRead(item, i));
            }
        }
        if (ok) {
            result.Add(*record);
        } else {
            ++failures;
            ItemError(progress, ItemPlace(items.Name(), i, item) + ": " +
                                    (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                                   : "not converted" + NotConvertedHint(phone, kind)));
        }
    }
    progress.Finish();
    result.Finish();
    if (report) AddOutsideLines(items, readLosses);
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

}  // namespace

int RunImport(const CommonOptions& o, std::ostream& out) {
    ItemKind kind;
    Phone phone;
    InputFile file;
    if (!Prepare(o, kind, phone, file)) return kExitUsage;
    return VisitRecordKind(kind,
                           [&](auto r) { return ImportItems<typename decltype(r)::type>(o, kind, phone, file, out); });
}

}  // namespace pimconv
