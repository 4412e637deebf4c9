// The whole conversion paths, item by item as the host calls them:
// ParseDataToOutlook (text to record) and LoadDataFromOutlook (record to
// text) for contacts, events and tasks on several families and on the
// profile path, against the memchr line scan of the same bytes as the limit.
// Bytes per second count the phone text in both directions.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "CorpusGenerator.h"
#include "FullCapability.h"
#include "manager/HostWrappers.h"
#include "manager/SMLParseManager.h"
#include "manager/SMLParseManager12.h"
#include "pimconv/ProfileLoader.h"
#include "records/ItemRecords.h"

namespace {

// The tokenizer benchmark generates its corpora with the same arguments, 1 and 2000, so a change
// here has to be made there too if the figures are to stay comparable.
constexpr int kItems = 2000;

// Built on the first call and kept for the whole program, so the families read the same texts.
// Callers first fetch it before their timed loop, which keeps the generation out of the
// measurement.
const std::vector<std::string>& ContactTexts() {
    static const auto items = benchcorpus::Contacts(1, kItems);
    return items;
}

const std::vector<std::string>& EventTexts() {
    static const auto items = benchcorpus::Events(1, kItems);
    return items;
}

// Returns a new vector on each call, so the callers hold it in a static. The generator starts from
// 7 each time, which gives the parse and the write benchmark equal tasks.
std::vector<std::string> TaskTexts() {
    std::vector<std::string> tasks;
    benchcorpus::Random r(7);
    for (int i = 0; i < kItems; ++i)
        tasks.push_back(
            "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nSUMMARY:" + benchcorpus::Sentence(r, 5) +
            "\r\nDESCRIPTION:" + benchcorpus::Sentence(r, 20) +
            "\r\nDUE:20250620T170000Z\r\nPRIORITY:2\r\nSTATUS:NEEDS ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    return tasks;
}

size_t TotalBytes(const std::vector<std::string>& items) {
    size_t n = 0;
    for (const auto& s : items) n += s.size();
    return n;
}

// One phone of a family, with the capabilities of the tool's full DevInf.
struct Phone {
    explicit Phone(PHONE_MODEL_ family) : config(family, CString("Bench-Model")) {
        manager.SetModelInfo(&config);
        HandFullCapability(manager);
    }
    // Declared before manager, which is given its address: members are destroyed in reverse order,
    // so config outlives the manager.
    CConfigA config;
    CSMLParseManager manager;
};

// ParseDataToOutlook hands the record out as void*, and delete needs the real class to run its
// destructor. R has to be the class that belongs to the item type asked for; nothing here checks
// the pair.
template <class R>
void DeleteRecord(void* p) {
    delete static_cast<R*>(p);
}

// The CStrings are made before the loop, so an iteration times one parse of each text plus the
// deletion of its record.
template <class R>
void BM_Parse(benchmark::State& state, SYNC_ITEM_TYPE type, const std::vector<std::string>& texts) {
    Phone phone(PHONE_MODEL_(state.range(0)));
    std::vector<CString> items;
    for (const auto& s : texts) items.emplace_back(s.data(), int(s.size()));
    size_t failed = 0;
    for (auto _ : state) {
        for (const CString& text : items) {
            void* record = nullptr;
            if (phone.manager.ParseDataToOutlook(type, text, &record))
                DeleteRecord<R>(record);
            else
                ++failed;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes(texts)));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
    // Failures add up over the iterations, so the division gives those of one pass: 3 refused
    // texts in 10 iterations make 30 / 10 = 3. The bytes and items above include the refused
    // texts.
    state.counters["failed"] = double(failed) / double(state.iterations());
}

// The records come from the same phone's parser, outside the timing. Texts it refuses are dropped,
// so the loop and the item count cover only the records that were made.
template <class R>
void BM_Write(benchmark::State& state, SYNC_ITEM_TYPE type, const std::vector<std::string>& texts) {
    Phone phone(PHONE_MODEL_(state.range(0)));
    std::vector<std::unique_ptr<R>> records;
    for (const auto& s : texts)
        if (auto record = ParseRecord<R>(phone.manager, type, CString(s.data(), int(s.size()))))
            records.push_back(std::move(record));
    size_t bytes = 0;
    for (auto _ : state) {
        for (auto& record : records) {
            CPtrArray array;
            array.Add(record.get());
            CString out;
            phone.manager.LoadDataFromOutlook(type, array, out);
            bytes += size_t(out.GetLength());
        }
    }
    // bytes already grew in each iteration, so unlike in BM_Parse it is not multiplied by the
    // iteration count.
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(records.size()));
}

void BM_ParseContacts(benchmark::State& s) { BM_Parse<CContactItem>(s, SYNC_ITEM_CONTACT, ContactTexts()); }
void BM_WriteContacts(benchmark::State& s) { BM_Write<CContactItem>(s, SYNC_ITEM_CONTACT, ContactTexts()); }
void BM_ParseEvents(benchmark::State& s) { BM_Parse<CCalendarItem>(s, SYNC_ITEM_CALENDAR, EventTexts()); }
void BM_WriteEvents(benchmark::State& s) { BM_Write<CCalendarItem>(s, SYNC_ITEM_CALENDAR, EventTexts()); }
void BM_ParseTasks(benchmark::State& s) {
    // Static because the library calls this function for each family and again while it settles
    // the iteration count.
    static const auto tasks = TaskTexts();
    BM_Parse<CTaskItem>(s, SYNC_ITEM_TASK, tasks);
}
void BM_WriteTasks(benchmark::State& s) {
    static const auto tasks = TaskTexts();
    BM_Write<CTaskItem>(s, SYNC_ITEM_TASK, tasks);
}

#define FAMILIES ->Arg(PHONE_FAMILY_0)->Arg(PHONE_FAMILY_2)->Arg(PHONE_FAMILY_4)->Arg(PHONE_MODEL_HSP)
BENCHMARK(BM_ParseContacts) FAMILIES;
BENCHMARK(BM_WriteContacts) FAMILIES;
BENCHMARK(BM_ParseEvents) FAMILIES;
BENCHMARK(BM_WriteEvents) FAMILIES;
BENCHMARK(BM_ParseTasks) FAMILIES;
BENCHMARK(BM_WriteTasks) FAMILIES;

// The profile-driven entry class with the example profile.
void BM_ParseContactsProfile(benchmark::State& state) {
    CDeviceProfile profile;
    std::string error;
    if (!pimconv::LoadDeviceProfileFile(std::string(PIMCONV_SOURCE_DIR_DEFAULT) + "/config/profiles/example-p.json",
                                        profile, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CConfigA config(PHONE_FAMILY_4, CString("Bench-Model"));
    // The model is set before the manager is constructed, and it is a pointer to a local, so it is
    // cleared again at the end. The early return above comes before this point and has nothing to
    // undo.
    SetCurrentModel(&config);
    CSMLParseManager12 manager;
    manager.InitDeviceProfile(&profile);
    manager.SetContentsCapablity(CString("text/x-vcard"));
    manager.SetContentsCapablity(CString("text/x-vcalendar"));
    std::vector<CString> items;
    for (const auto& s : ContactTexts()) items.emplace_back(s.data(), int(s.size()));
    for (auto _ : state) {
        for (const CString& text : items) {
            void* record = nullptr;
            if (manager.ParseDataToOutlook(SYNC_ITEM_CONTACT, text, &record)) DeleteRecord<CContactItem>(record);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes(ContactTexts())));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
    SetCurrentModel(nullptr);
}
BENCHMARK(BM_ParseContactsProfile);

// The limit: finding the line ends of the same bytes.
void BM_MemchrLineScan(benchmark::State& state) {
    std::string all;
    for (const auto& s : ContactTexts()) all += s;
    for (auto _ : state) {
        size_t lines = 0;
        const char* p = all.data();
        const char* end = p + all.size();
        // memchr gives null when no line end is left, also for the zero length after a final one.
        // For the text a, LF, b, LF the pointer goes from 0 to 2 to 4, the end, and lines is 2.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) {
            ++p;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(all.size()));
}
BENCHMARK(BM_MemchrLineScan);

}  // namespace
