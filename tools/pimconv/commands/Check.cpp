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
#include "records/RecordMembers.h"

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

// The phones one worker checks with: the run's own on one thread, its own
// copies on each of several.
struct WorkerPhones {
    std::shared_ptr<Phone> from, to, full;
    Phone *f, *t, *fullPhone;
};

// The record as the record JSON between the two phones carries it: a
// date to the second. false when a date has no such form (the JSON path
// then says why).
template <class R>
bool AsRecordJsonCarries(R& record) {
    for (const RecordMember<R>& m : RecordMembers<R>()) {
        const auto* date = std::get_if<DateTimeValue R::*>(&m.member);
        std::string reason;
        if (date && !DateThroughJson(record.**date, reason)) return false;
    }
    return true;
}

// One item of a phone text: read by the source phone (what it did not take
// kept as read losses), then checked against the target.
template <class R>
ItemLoss CheckTextItem(const WorkerPhones& p, ItemKind kind, std::size_t limit, std::size_t index,
                       PhoneTextItems::Item& text, CTakeRecord& take) {
    ItemLoss item;
    take.Begin({});
    std::unique_ptr<R> record;
    if (text.tooLarge) {
        item.error = TooLarge(text, limit);
    } else if ((record = p.f->Import<R>(text.text, &take))) {
        std::vector<ReadLoss> notRead;
        if (kind != ItemKind::Memo) notRead = ItemReadLosses(take, text, index);
        if (AsRecordJsonCarries(*record))
            item = CheckRecord(*p.t, *record, p.fullPhone);
        else
            item = CheckRecord(*p.t, kind, nlohmann::json(RecordToJson(*record)), JsonChild("", index), p.fullPhone);
        item.readLosses = std::move(notRead);
    } else {
        item.error = "not read by the source phone";
    }
    item.index = index;
    item.firstLine = std::size_t(text.line);
    item.where = "line " + std::to_string(text.line) + ", " + text.firstLine;
    return item;
}

// One check run: its phones, its threads and the streamed report. Items
// are checked on the run's threads, each with its own phones, and reported
// in input order.
class CheckRun {
public:
    CheckRun(const TwoPhoneOptions& o, ItemKind kind, bool records, Phone& from, Phone& to, Phone* fullPhone,
             LossReportWriter& report, std::string name)
        : m_o(o),
          m_kind(kind),
          m_records(records),
          m_from(from),
          m_to(to),
          m_fullPhone(fullPhone),
          m_jobs(Jobs(o.run)),
          m_report(report),
          m_name(std::move(name)) {}

    // The records of a record file; false with error for a bad record (the
    // items before it are written already).
    bool Records(InputFile& file, std::string& error);
    // The items of a phone text; the text's status.
    int Texts(InputFile& file);
    int Failures() const { return m_failures; }

private:
    void Add(Progress& progress, const ItemLoss& item) {
        progress.Step(item.converted);
        if (!item.converted) {
            ++m_failures;
            ItemError(progress,
                      m_name + ": item " + std::to_string(item.index) + " (" + item.where + "): " + item.error);
        }
        m_report.Add(item);
    }

    WorkerPhones PhonesOfWorker() const {
        WorkerPhones p{nullptr, nullptr, nullptr, &m_from, &m_to, m_fullPhone};
        if (m_jobs <= 1) return p;
        if (!m_records) p.f = (p.from = WorkerPhone(m_o.from, m_kind)).get();
        p.t = (p.to = WorkerPhone(m_o.to, m_kind)).get();
        if (m_fullPhone == &m_to) {
            p.fullPhone = p.t;
        } else if (m_fullPhone) {
            p.full = std::make_shared<Phone>();
            if (!SetupFullCapabilityPhone(m_o.to, m_kind, *p.full))
                throw std::runtime_error("the full phone is not set up");
            p.fullPhone = p.full.get();
        }
        return p;
    }

    const TwoPhoneOptions& m_o;
    const ItemKind m_kind;
    const bool m_records;
    Phone& m_from;
    Phone& m_to;
    Phone* const m_fullPhone;
    const unsigned m_jobs;
    LossReportWriter& m_report;
    const std::string m_name;
    int m_failures = 0;
};

bool CheckRun::Records(InputFile& file, std::string& error) {
    RecordInput recordInput(file, m_o.run.jsonl, m_o.run.maxItemBytes);
    Progress progress(std::cerr, ProgressWanted(m_o.run), 0);
    struct Task {
        size_t index;
        nlohmann::json record;
        std::string path;
    };
    OrderedWork<Task, ItemLoss> work(
        m_jobs,
        [&]() -> std::function<ItemLoss(Task&)> {
            return [p = PhonesOfWorker(), kind = m_kind](Task& task) {
                ItemLoss item = CheckRecord(*p.t, kind, task.record, task.path, p.fullPhone);
                item.index = task.index;
                return item;
            };
        },
        [&](Task&, ItemLoss& item) { Add(progress, item); });
    nlohmann::json record;
    std::string path;
    for (size_t i = 0; recordInput.Next(m_kind, record, path, error); ++i) work.Add(Task{i, std::move(record), path});
    work.Finish();
    progress.Finish();
    return error.empty();
}

int CheckRun::Texts(InputFile& file) {
    PhoneTextItems textItems;
    OpenText(textItems, file, m_o.run, m_kind);
    Progress progress(std::cerr, ProgressWanted(m_o.run), textItems.Total());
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
        m_jobs,
        [&]() -> std::function<ItemLoss(Task&)> {
            // One take record for all the worker's items, reused.
            return [p = PhonesOfWorker(), kind = m_kind, limit = m_o.run.maxItemBytes,
                    take = std::make_shared<CTakeRecord>()](Task& task) {
                return VisitRecordKind(kind, [&](auto r) {
                    return CheckTextItem<typename decltype(r)::type>(p, kind, limit, task.index, task.text, *take);
                });
            };
        },
        [&](Task&, ItemLoss& item) {
            attach(item, false);
            if (held) Add(progress, *held);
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
        Add(progress, *held);
    }
    progress.Finish();
    return FinishText(textItems, m_kind, i, kExitOk);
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
    Phone* const fullPhone = IsFullCapabilityPhone(o.to, kind)            ? &to
                             : SetupFullCapabilityPhone(o.to, kind, full) ? &full
                                                                          : nullptr;
    // Each item is written as soon as it is checked, in input order; the
    // writer keeps the counts only.
    LossReportWriter report(out, o.json, o.json ? 0 : TerminalWidth());
    CheckRun run(o, kind, records, from, to, fullPhone, report, file.Name());
    int status = kExitOk;
    if (records) {
        if (!run.Records(file, error)) {
            // The report is closed over the items before the bad record,
            // and the run stops with status 2.
            report.Finish();
            std::cerr << "pimconv: " << error << "\n";
            return kExitUsage;
        }
    } else {
        status = run.Texts(file);
    }
    report.Finish();
    return std::max(status, run.Failures() ? kExitItemFailed : kExitOk);
}

}  // namespace pimconv
