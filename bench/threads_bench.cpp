// Many phones at once: N threads, each converting the generated corpus for
// its own phone (family, model, zone, fixed clock) under a CPhoneScope.
// items_per_second is the sum over the threads (real time), so the scaling
// is its ratio to the run with one thread; the goal is at least 0.8 x N.
#include <benchmark/benchmark.h>

#include <memory>

#include "CorpusGenerator.h"
#include "FullCapability.h"
#include "manager/HostWrappers.h"
#include "manager/PhoneScope.h"
#include "manager/SMLParseManager.h"
#include "records/ItemRecords.h"

namespace {

constexpr int kItems = 1000;

const std::vector<std::string>& Texts(SYNC_ITEM_TYPE type) {
    static const auto contacts = benchcorpus::Contacts(1, kItems);
    static const auto events = benchcorpus::Events(1, kItems);
    return type == SYNC_ITEM_CONTACT ? contacts : events;
}

// The phone of one thread, its settings in force for the thread's lifetime:
// the family is the run's (the families differ in cost, which would blur
// the scaling), the model, zone and clock the thread's own.
struct ThreadPhone {
    static PhoneSettings Settings(CConfigA& config, int thread) {
        PhoneSettings s;
        s.model = &config;
        s.configuration = std::make_shared<ModelConfiguration>();
        s.zone = platform::MakeZone(-60 * (thread % 12), thread % 2 ? -60 : 0, platform::ZoneRule(3, 5, 0, 2),
                                    platform::ZoneRule(10, 5, 0, 3));
        s.now = 1700000000 + thread * 86400;
        return s;
    }
    ThreadPhone(PHONE_MODEL_ family, int thread)
        : config(family, CString(("Bench-" + std::to_string(thread)).c_str())), scope(Settings(config, thread)) {
        manager.SetModelInfo(&config);
        HandFullCapability(manager);
    }
    CConfigA config;
    CPhoneScope scope;
    CSMLParseManager manager;
};

template <class R>
void BM_ThreadsRead(benchmark::State& state, SYNC_ITEM_TYPE type) {
    ThreadPhone phone(PHONE_MODEL_(state.range(0)), state.thread_index());
    std::vector<CString> items;
    for (const auto& s : Texts(type)) items.emplace_back(s.data(), int(s.size()));
    for (auto _ : state) {
        for (const CString& text : items) {
            void* record = nullptr;
            if (phone.manager.ParseDataToOutlook(type, text, &record)) delete static_cast<R*>(record);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
}

template <class R>
void BM_ThreadsWrite(benchmark::State& state, SYNC_ITEM_TYPE type) {
    ThreadPhone phone(PHONE_MODEL_(state.range(0)), state.thread_index());
    std::vector<std::unique_ptr<R>> records;
    for (const auto& s : Texts(type))
        if (auto record = ParseRecord<R>(phone.manager, type, CString(s.data(), int(s.size()))))
            records.push_back(std::move(record));
    for (auto _ : state) {
        for (auto& record : records) {
            CPtrArray array;
            array.Add(record.get());
            CString out;
            phone.manager.LoadDataFromOutlook(type, array, out);
            benchmark::DoNotOptimize(out.GetLength());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(records.size()));
}

void BM_ThreadsReadContacts(benchmark::State& s) { BM_ThreadsRead<CContactItem>(s, SYNC_ITEM_CONTACT); }
void BM_ThreadsWriteContacts(benchmark::State& s) { BM_ThreadsWrite<CContactItem>(s, SYNC_ITEM_CONTACT); }
void BM_ThreadsReadEvents(benchmark::State& s) { BM_ThreadsRead<CCalendarItem>(s, SYNC_ITEM_CALENDAR); }
void BM_ThreadsWriteEvents(benchmark::State& s) { BM_ThreadsWrite<CCalendarItem>(s, SYNC_ITEM_CALENDAR); }

#define THREADS \
    ->Arg(PHONE_FAMILY_0)->Arg(PHONE_FAMILY_4)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime()

}  // namespace

BENCHMARK(BM_ThreadsReadContacts) THREADS;
BENCHMARK(BM_ThreadsWriteContacts) THREADS;
BENCHMARK(BM_ThreadsReadEvents) THREADS;
BENCHMARK(BM_ThreadsWriteEvents) THREADS;
