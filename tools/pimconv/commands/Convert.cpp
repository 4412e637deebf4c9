// convert: texts of one phone to texts for another, through the records.
#include <iostream>
#include <iterator>

#include "pimconv/InputFile.h"
#include "pimconv/JsonPath.h"
#include "pimconv/ReadLossReport.h"
#include "pimconv/commands/CommandSupport.h"

namespace pimconv {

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
    CTakeRecord take;
    PhoneTextItems::Item item;
    size_t i = 0;
    for (; out && items.Next(item); ++i) {
        const std::string where = ItemPlace(items.Name(), i, item);
        nlohmann::ordered_json record;
        const bool read = !item.tooLarge && from.Import(kind, item.text, record, o.report ? &take : nullptr);
        if (o.report) {
            AddOutsideLines(items, readLosses);
            if (!read) {
                readLosses.push_back(ItemNotRead(item, i));
            } else if (kind != ItemKind::Memo) {
                std::vector<ReadLoss> losses = ItemReadLosses(take, item, i);
                readLosses.insert(readLosses.end(), std::make_move_iterator(losses.begin()),
                                  std::make_move_iterator(losses.end()));
            }
        }
        if (!read) {
            ++failures;
            progress.Step(false);
            ItemError(progress, where + ": " +
                                    (item.tooLarge ? TooLarge(item, o.run.maxItemBytes)
                                                   : "not read by the source phone" + NotConvertedHint(from, kind)));
            continue;
        }
        std::string itemText, why;
        const bool ok = to.Export(kind, nlohmann::json(record), JsonChild("", i), itemText, why);
        progress.Step(ok);
        if (ok) {
            WriteText(out, kind, itemText);
        } else {
            ++failures;
            ItemError(progress, where + ": " + why + " for the target phone" + NotConvertedHint(to, kind));
        }
    }
    progress.Finish();
    if (o.report) {
        AddOutsideLines(items, readLosses);
        std::cerr << ReadLossText(readLosses, items.Name());
    }
    return FinishText(items, kind, i, failures ? kExitItemFailed : kExitOk);
}

}  // namespace pimconv
