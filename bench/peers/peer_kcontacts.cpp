// KContacts (KDE): parse the whole file into addressees and write them
// back as vCard 2.1. Only contacts.
#include <KContacts/VCardConverter>
#include <QByteArray>

extern "C" {
#include "PeerTiming.h"
}

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    const QByteArray data(text, int(size));
    KContacts::VCardConverter converter;
    double bestRead = 1e9, bestWrite = 1e9;
    long items = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const double t0 = peer_now();
        const KContacts::Addressee::List list = converter.parseVCards(data);
        const double t1 = peer_now();
        const QByteArray out = converter.createVCards(list, KContacts::VCardConverter::v2_1);
        const double t2 = peer_now();
        items = list.size();
        if (t1 - t0 < bestRead) bestRead = t1 - t0;
        if (t2 - t1 < bestWrite) bestWrite = t2 - t1;
    }
    peer_report(size, bestRead, bestWrite, items);
    return 0;
}
