// check: per item, the fields a target phone would not receive, or
// receive cut or changed.
#include <algorithm>
#include <iostream>

#include "pimconv/InputFile.h"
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
    if (records) {
        RecordInput recordInput(file, o.run.jsonl, o.run.maxItemBytes);
        Progress progress(std::cerr, ProgressWanted(o.run), 0);
        nlohmann::json record;
        std::string path;
        for (size_t i = 0; recordInput.Next(kind, record, path, error); ++i) {
            ItemLoss item = CheckRecord(to, kind, record, path, fullPhone);
            item.index = i;
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
        progress.Finish();
        if (!error.empty()) {
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
    } else {
        PhoneTextItems textItems;
        OpenText(textItems, file, o.run, kind);
        Progress progress(std::cerr, ProgressWanted(o.run), textItems.Total());
        PhoneTextItems::Item text;
        size_t i = 0;
        for (; textItems.Next(text); ++i) {
            nlohmann::ordered_json record;
            const bool read = !text.tooLarge && from.Import(kind, text.text, record);
            std::vector<ReadLoss> notRead;
            if (read) {
                notRead = FindReadLosses(from, kind, text.text, record, i);
                InInput(notRead, text);
            }
            ItemLoss item = CheckReadItem(
                to, kind, i, text.line, text.firstLine, read ? &record : nullptr, std::move(notRead),
                text.tooLarge ? TooLarge(text, o.run.maxItemBytes) : "not read by the source phone", fullPhone);
            progress.Step(item.converted);
            report.push_back(std::move(item));
        }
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
