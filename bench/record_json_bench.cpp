// The record JSON of the tool both ways, straight from and into the
// members: AppendRecordJson (what import writes) and FillRecordFromText
// (what export reads), and JsonRecordReader::CountRemaining (the scan of
// the records' ends that export's progress total takes), over the records the generated corpus gives on
// PHONE_FAMILY_4. Bytes per second count the JSON.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "CorpusGenerator.h"
#include "FullCapability.h"
#include "manager/HostWrappers.h"
#include "manager/SMLParseManager.h"
#include "pimconv/RecordJson.h"
#include "pimconv/RecordStream.h"
#include "records/ItemRecords.h"

namespace {

constexpr int kItems = 2000;

// The static belongs to R, not to type: the first call for an R fixes its records, and a later
// call with another type would get them unchanged. Each R therefore goes with one SYNC_ITEM_TYPE.
template <class R>
const std::vector<std::unique_ptr<R>>& Records(SYNC_ITEM_TYPE type) {
    static const std::vector<std::unique_ptr<R>> records = [type] {
        CConfigA config(PHONE_FAMILY_4, CString("Bench-Model"));
        CSMLParseManager manager;
        manager.SetModelInfo(&config);
        HandFullCapability(manager);
        // Everything but SYNC_ITEM_CONTACT gets the event texts, so another item type needs a
        // branch of its own here.
        const auto texts =
            type == SYNC_ITEM_CONTACT ? benchcorpus::Contacts(1, kItems) : benchcorpus::Events(1, kItems);
        std::vector<std::unique_ptr<R>> out;
        for (const auto& s : texts)
            if (auto record = ParseRecord<R>(manager, type, CString(s.data(), int(s.size()))))
                out.push_back(std::move(record));
        return out;
    }();
    return records;
}

template <class R>
void BM_WriteJson(benchmark::State& state, SYNC_ITEM_TYPE type) {
    const auto& records = Records<R>(type);
    size_t bytes = 0;
    std::string out;
    for (auto _ : state) {
        for (const auto& record : records) {
            // AppendRecordJson adds to the end of out. Without the clear, records of 100 and 150
            // bytes would be counted as 100 + 250 instead of 250.
            out.clear();
            pimconv::AppendRecordJson(*record, true, out);
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(records.size()));
}

// The JSON is made once before the loop. Each text is read into a new R, so no member is left over
// from the record before, and the timing includes the item's construction and destruction.
template <class R>
void BM_ReadJson(benchmark::State& state, SYNC_ITEM_TYPE type) {
    std::vector<std::string> texts;
    size_t total = 0;
    for (const auto& record : Records<R>(type)) {
        texts.emplace_back();
        pimconv::AppendRecordJson(*record, false, texts.back());
        total += texts.back().size();
    }
    size_t failed = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            R item;
            if (!pimconv::FillRecordFromText(text, item)) ++failed;
            benchmark::DoNotOptimize(&item);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(texts.size()));
    state.counters["failed"] = double(failed) / double(state.iterations());
}

// The records as the array import writes, their ends found without
// parsing them.
template <class R>
void BM_CountJson(benchmark::State& state, SYNC_ITEM_TYPE type) {
    std::string array = "[\n";
    const auto& records = Records<R>(type);
    for (size_t i = 0; i < records.size(); ++i) {
        if (i > 0) array += ",\n";
        pimconv::AppendRecordJson(*records[i], true, array);
    }
    array += "\n]\n";
    size_t counted = 0;
    for (auto _ : state) {
        // Counting uses up the stream, so each iteration needs a new one; the copy of array that
        // the stream takes is timed with the scan.
        std::istringstream in(array);
        counted += pimconv::JsonRecordReader(in, false, std::uint64_t(1) << 26).CountRemaining();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(array.size()));
    // counted already holds the sum of the iterations, while array.size() is one pass and is
    // multiplied. The items are those the reader found, not records.size().
    state.SetItemsProcessed(int64_t(counted));
}

void BM_WriteContactJson(benchmark::State& s) { BM_WriteJson<CContactItem>(s, SYNC_ITEM_CONTACT); }
void BM_WriteEventJson(benchmark::State& s) { BM_WriteJson<CCalendarItem>(s, SYNC_ITEM_CALENDAR); }
void BM_ReadContactJson(benchmark::State& s) { BM_ReadJson<CContactItem>(s, SYNC_ITEM_CONTACT); }
void BM_ReadEventJson(benchmark::State& s) { BM_ReadJson<CCalendarItem>(s, SYNC_ITEM_CALENDAR); }
void BM_CountContactJson(benchmark::State& s) { BM_CountJson<CContactItem>(s, SYNC_ITEM_CONTACT); }

}  // namespace

// These take no argument, as Records fixes the family. The three contact runs share one set of
// records, built untimed by whichever runs first.
BENCHMARK(BM_WriteContactJson);
BENCHMARK(BM_WriteEventJson);
BENCHMARK(BM_ReadContactJson);
BENCHMARK(BM_ReadEventJson);
BENCHMARK(BM_CountContactJson);
