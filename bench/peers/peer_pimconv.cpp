// Ours, timed the same way as the peers: the file in memory, split into
// items, each parsed with ParseDataToOutlook and written back with
// LoadDataFromOutlook as the host calls them; five passes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "manager/SMLParseManager.h"
#include "pimconv/DevInfLoader.h"
#include "pimconv/ItemSplitter.h"
#include "records/ItemRecords.h"

extern "C" {
#include "PeerTiming.h"
}

// Parses every item into a record, then writes the records back to text, with a separate time for
// each half of a pass. main prepares what both halves need: it reads the file, gives the manager
// its model and capabilities, and splits the text into items. It also picks R, which must be the
// record type the manager creates for the given item type, because the untyped pointer is cast
// straight to it.
template <class R>
static void Run(CSMLParseManager& manager, SYNC_ITEM_TYPE type, const std::vector<CString>& items, size_t size) {
    peer_passes passes = {};
    long parsed = 0;
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        std::vector<std::unique_ptr<R>> records;
        records.reserve(items.size());
        const double t0 = peer_now();
        for (const CString& text : items) {
            void* record = nullptr;
            // An item that fails to parse is left out, so the reported count and the write half
            // cover only the records that came back.
            if (manager.ParseDataToOutlook(type, text, &record)) records.emplace_back(static_cast<R*>(record));
        }
        const double t1 = peer_now();
        // Starting again from zero makes the reported size that of one pass, not the sum of all.
        written = 0;
        for (auto& record : records) {
            CPtrArray array;
            array.Add(record.get());
            CString out;
            manager.LoadDataFromOutlook(type, array, out);
            written += size_t(out.GetLength());
        }
        // Taken while the records are still alive, so deleting them counts in neither time.
        const double t2 = peer_now();
        parsed = long(records.size());
        peer_pass(&passes, t1 - t0, t2 - t1);
    }
    peer_report(&passes, size, written, parsed);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: peer_pimconv FILE contact|event FULL-DEVINF\n");
        return 2;
    }
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    // Any word other than "contact" selects events.
    const bool contacts = std::strcmp(argv[2], "contact") == 0;
    CConfigA config(PHONE_FAMILY_4, CString("Bench-Model"));
    CSMLParseManager manager;
    manager.SetModelInfo(&config);
    pimconv::DevInfCapabilities caps;
    std::string error;
    if (!pimconv::LoadDevInfFile(argv[3], caps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    manager.SetContentsCapablity(caps.vcard.release());
    manager.SetContentsCapablity(caps.vcalendar.release());
    std::vector<CString> items;
    for (std::string_view item : pimconv::SplitItems(std::string_view(text, size), contacts ? "VCARD" : "VCALENDAR"))
        items.emplace_back(item.data(), int(item.size()));
    if (contacts)
        Run<CContactItem>(manager, SYNC_ITEM_CONTACT, items, size);
    else
        Run<CCalendarItem>(manager, SYNC_ITEM_CALENDAR, items, size);
    return 0;
}
