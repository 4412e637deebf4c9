/* gammu's phone-backup converters: GSM_DecodeVCARD / GSM_EncodeVCARD for
 * contacts, GSM_DecodeVCALENDAR_VTODO / GSM_EncodeVCALENDAR for events, in
 * the Sony Ericsson dialects (gammu's standard ones). "split" hands the items
 * over one by one, as a host does; "whole" decodes the file's buffer in one
 * run of calls, each going on where the last stopped, and writes all items
 * into one buffer. An entry takes 22 kB (contact) or 130 kB (event), so one
 * entry is reused: the write pass decodes each item again untimed and times
 * only the encoding. */
#include <gammu.h>
#include <string.h>

#include "PeerTiming.h"

enum { OUT_ITEM = 1 << 20 };

typedef struct {
    int contacts;
    GSM_MemoryEntry* card;
    GSM_CalendarEntry* event;
    GSM_ToDoEntry* todo;
} entry_t;

/* Decodes the next item at *pos; 1 when an entry of the file's kind came out. */
static int decode(entry_t* e, char* buffer, size_t* pos) {
    GSM_Debug_Info* di = GSM_GetGlobalDebug();
    if (e->contacts) {
        memset(e->card, 0, sizeof *e->card);
        const GSM_Error error = GSM_DecodeVCARD(di, buffer, pos, e->card, SonyEricsson_VCard21);
        return error == ERR_NONE;
    }
    memset(e->event, 0, sizeof *e->event);
    memset(e->todo, 0, sizeof *e->todo);
    const GSM_Error error =
        GSM_DecodeVCALENDAR_VTODO(di, buffer, pos, e->event, e->todo, SonyEricsson_VCalendar, SonyEricsson_VToDo);
    return error == ERR_NONE && e->event->EntriesNum > 0;
}

static void release(entry_t* e) {
    if (e->contacts) GSM_FreeMemoryEntry(e->card);
}

/* Encodes the decoded entry at *length in out; 0 when gammu refused it. */
static int encode(entry_t* e, char* out, size_t capacity, size_t* length) {
    if (e->contacts)
        return GSM_EncodeVCARD(GSM_GetGlobalDebug(), out, capacity, length, e->card, TRUE, SonyEricsson_VCard21) ==
               ERR_NONE;
    return GSM_EncodeVCALENDAR(out, capacity, length, e->event, TRUE, SonyEricsson_VCalendar) == ERR_NONE;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: peer_gammu FILE contact|event split|whole\n");
        return 2;
    }
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    entry_t e = {strcmp(argv[2], "contact") == 0, malloc(sizeof(GSM_MemoryEntry)), malloc(sizeof(GSM_CalendarEntry)),
                 malloc(sizeof(GSM_ToDoEntry))};
    const int whole = strcmp(argv[3], "whole") == 0;
    const char* endWord = e.contacts ? "END:VCARD" : "END:VCALENDAR";

    /* The items as NUL-terminated copies, as gammu reads up to the terminator. */
    size_t count = 0, capacity = 1024;
    char** items = malloc(capacity * sizeof *items);
    const char* start = text;
    for (const char* p = text; (p = strstr(p, endWord));) {
        p += strlen(endWord);
        while (*p == '\r' || *p == '\n') ++p;
        if (count == capacity) items = realloc(items, (capacity *= 2) * sizeof *items);
        items[count] = malloc((size_t)(p - start) + 1);
        memcpy(items[count], start, (size_t)(p - start));
        items[count++][p - start] = 0;
        start = p;
    }
    const size_t outCapacity = whole ? size * 4 + OUT_ITEM : OUT_ITEM;
    char* out = malloc(outCapacity);

    peer_passes passes = {0};
    long parsed = 0;
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        parsed = 0;
        const double t0 = peer_now();
        if (whole) {
            for (size_t pos = 0; pos < size;) {
                const size_t before = pos;
                if (decode(&e, text, &pos)) ++parsed;
                release(&e);
                if (pos <= before) break;
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                size_t pos = 0;
                if (decode(&e, items[i], &pos)) ++parsed;
                release(&e);
            }
        }
        const double t1 = peer_now();
        double writing = 0;
        size_t length = 0;
        written = 0;
        for (size_t i = 0; i < count; ++i) {
            size_t pos = 0;
            if (!decode(&e, items[i], &pos)) {
                release(&e);
                continue;
            }
            if (!whole) length = 0;
            const double w0 = peer_now();
            if (encode(&e, out, outCapacity, &length) && !whole) written += length;
            writing += peer_now() - w0;
            release(&e);
        }
        if (whole) written = length;
        peer_pass(&passes, t1 - t0, writing);
    }
    peer_report(&passes, size, written, parsed);
    return 0;
}
