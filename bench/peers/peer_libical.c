/* libical's vCalendar/vCard 1.0 parser (libicalvcal): parse every item of
 * the file into a VObject and write it back to memory. Items are handed over
 * one by one, as a host does: the parser gives up a whole text at its first
 * error, so an item it refuses only costs that item. */
#include <libical/vcc.h>
#include <libical/vobject.h>
#include <string.h>

#include "PeerTiming.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    const char* endWord = argv[2]; /* "END:VCARD" or "END:VCALENDAR" */
    size_t count = 0, capacity = 1024;
    const char** starts = malloc(capacity * sizeof *starts);
    size_t* lengths = malloc(capacity * sizeof *lengths);
    const char* start = text;
    for (const char* p = text; (p = strstr(p, endWord));) {
        p += strlen(endWord);
        while (*p == '\r' || *p == '\n') ++p;
        if (count == capacity) {
            capacity *= 2;
            starts = realloc(starts, capacity * sizeof *starts);
            lengths = realloc(lengths, capacity * sizeof *lengths);
        }
        starts[count] = start;
        lengths[count++] = (size_t)(p - start);
        start = p;
    }
    VObject** objects = calloc(count, sizeof *objects);
    peer_passes passes = {0};
    long parsed = 0;
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        double t0 = peer_now();
        for (size_t i = 0; i < count; ++i) objects[i] = Parse_MIME(starts[i], (unsigned long)lengths[i]);
        double t1 = peer_now();
        parsed = 0;
        written = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!objects[i]) continue;
            int len = 0;
            char* out = writeMemVObject(NULL, &len, objects[i]);
            written += out ? strlen(out) : 0;
            free(out);
            ++parsed;
        }
        double t2 = peer_now();
        peer_pass(&passes, t1 - t0, t2 - t1);
        for (size_t i = 0; i < count; ++i)
            if (objects[i]) cleanVObject(objects[i]);
    }
    peer_report(&passes, size, written, parsed);
    return 0;
}
