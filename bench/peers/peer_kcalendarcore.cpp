// KCalendarCore (KDE): its vCalendar 1.0 format reads each item of the file
// into one in-memory calendar (the format takes the first calendar of a
// text, so the items are handed over one by one, as a host does) and writes
// the calendar back as one vCalendar text. Only events.
#include <KCalendarCore/Event>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/VCalFormat>
#include <QByteArray>
#include <QTimeZone>
#include <cstring>
#include <vector>

extern "C" {
#include "PeerTiming.h"
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    std::vector<QByteArray> items;
    const char* endWord = "END:VCALENDAR";
    const char* start = text;
    for (const char* p = text; (p = std::strstr(p, endWord));) {
        p += std::strlen(endWord);
        while (*p == '\r' || *p == '\n') ++p;
        items.emplace_back(start, int(p - start));
        start = p;
    }
    peer_passes passes = {};
    long parsed = 0;
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::utc()));
        KCalendarCore::VCalFormat format;
        const double t0 = peer_now();
        for (const QByteArray& item : items) (void)!format.fromRawString(calendar, item);
        const double t1 = peer_now();
        const QByteArray out = format.toString(calendar).toUtf8();
        const double t2 = peer_now();
        parsed = long(calendar->rawEvents().size());
        written = size_t(out.size());
        peer_pass(&passes, t1 - t0, t2 - t1);
    }
    peer_report(&passes, size, written, parsed);
    return 0;
}
