/* Shared timing of the peer programs: the input is read into memory once,
 * each of PEER_PASSES passes is timed with a monotonic clock, and the result
 * is one line
 *   "in_bytes out_bytes items peak_kB read_s write_s" with read_s and write_s
 * each "median,min,max" over the passes, so compare.sh can show the median
 * with its range in MB/s and in items per second. out_bytes is the text one
 * write pass made (the phone layouts write less than the peers, so the write
 * speed is shown both per output byte and per item). */
#ifndef PIMCONV_PEER_TIMING_H
#define PIMCONV_PEER_TIMING_H

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#define PEER_PASSES 5

typedef struct {
    double read[PEER_PASSES];
    double write[PEER_PASSES];
    int count;
} peer_passes;

static double peer_now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static char* peer_read_file(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        perror(path);
        exit(2);
    }
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = (char*)malloc((size_t)n + 1);
    if (fread(data, 1, (size_t)n, f) != (size_t)n) {
        perror(path);
        exit(2);
    }
    data[n] = 0;
    fclose(f);
    *size = (size_t)n;
    return data;
}

static long peer_peak_kb(void) {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

/* Keeps one pass's read and write seconds (0 where the peer does not write). */
static void peer_pass(peer_passes* passes, double read, double write) {
    if (passes->count >= PEER_PASSES) return;
    passes->read[passes->count] = read;
    passes->write[passes->count] = write;
    ++passes->count;
}

static int peer_compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static void peer_print_spread(const double* seconds, int count) {
    double sorted[PEER_PASSES];
    for (int i = 0; i < count; ++i) sorted[i] = seconds[i];
    qsort(sorted, (size_t)count, sizeof sorted[0], peer_compare);
    printf(" %.6f,%.6f,%.6f", count ? sorted[count / 2] : 0.0, count ? sorted[0] : 0.0,
           count ? sorted[count - 1] : 0.0);
}

static void peer_report(const peer_passes* passes, size_t inBytes, size_t outBytes, long items) {
    printf("%zu %zu %ld %ld", inBytes, outBytes, items, peer_peak_kb());
    peer_print_spread(passes->read, passes->count);
    peer_print_spread(passes->write, passes->count);
    printf("\n");
}

#endif
