/* evolution-data-server's EVCard: parse every vCard of the file (the
 * attribute list is asked for, so the lazy parser really parses) and write
 * each back as vCard 2.1. Only contacts. */
#include <libebook-contacts/libebook-contacts.h>
#include <string.h>

#include "PeerTiming.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    size_t size;
    char* text = peer_read_file(argv[1], &size);
    /* Split at END:VCARD lines, as a host hands the items one by one. */
    GPtrArray* items = g_ptr_array_new_with_free_func(g_free);
    const char* start = text;
    for (const char* p = text; (p = strstr(p, "END:VCARD"));) {
        p += 9;
        while (*p == '\r' || *p == '\n') ++p;
        g_ptr_array_add(items, g_strndup(start, (gsize)(p - start)));
        start = p;
    }
    peer_passes passes = {0};
    size_t written = 0;
    for (int pass = 0; pass < PEER_PASSES; ++pass) {
        EVCard** cards = g_new0(EVCard*, items->len);
        double t0 = peer_now();
        for (guint i = 0; i < items->len; ++i) {
            cards[i] = e_vcard_new_from_string((const char*)g_ptr_array_index(items, i));
            (void)e_vcard_get_attributes(cards[i]);
        }
        double t1 = peer_now();
        written = 0;
        for (guint i = 0; i < items->len; ++i) {
            char* out = e_vcard_to_string(cards[i], EVC_FORMAT_VCARD_21);
            written += strlen(out);
            g_free(out);
        }
        double t2 = peer_now();
        peer_pass(&passes, t1 - t0, t2 - t1);
        for (guint i = 0; i < items->len; ++i) g_object_unref(cards[i]);
        g_free(cards);
    }
    peer_report(&passes, size, written, (long)items->len);
    return 0;
}
