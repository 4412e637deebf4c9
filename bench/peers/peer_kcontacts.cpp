// KContacts (KDE): parse the whole file into addressees and write them
// back as vCard 2.1. Only contacts.
#include <KContacts/VCardConverter>
#include <QByteArray>

extern "C" {
#include "PeerTiming.h"
}

// Times parsing a whole contact file and writing it back, over PEER_PASSES passes, and prints one
// result line. Reading the file and copying it into the QByteArray happen before the clock starts.
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    const QByteArray data(text, int(size));
    KContacts::VCardConverter converter;
    peer_passes passes = {};
    long items = 0;
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        const double t0 = peer_now();
        const KContacts::Addressee::List list = converter.parseVCards(data);
        const double t1 = peer_now();
        const QByteArray out = converter.createVCards(list, KContacts::VCardConverter::v2_1);
        const double t2 = peer_now();
        // Overwritten in each pass, so the report gives the counts of the last one, not a sum.
        items = list.size();
        written = size_t(out.size());
        peer_pass(&passes, t1 - t0, t2 - t1);
    }
    peer_report(&passes, size, written, items);
    return 0;
}
