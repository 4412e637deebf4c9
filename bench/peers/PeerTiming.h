/* Shared timing of the peer programs: the input is read into memory once,
 * each pass is timed with a monotonic clock, the best of five is kept, and
 * the result is one line "read_MBps write_MBps peak_kB items". */
#ifndef PIMCONV_PEER_TIMING_H
#define PIMCONV_PEER_TIMING_H

#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static double peer_now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static char* peer_read_file(const char* path, size_t* size)
{
    FILE* f = fopen(path, "rb");
    if (!f) { perror(path); exit(2); }
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = (char*)malloc((size_t)n + 1);
    if (fread(data, 1, (size_t)n, f) != (size_t)n) { perror(path); exit(2); }
    data[n] = 0;
    fclose(f);
    *size = (size_t)n;
    return data;
}

static long peer_peak_kb(void)
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

static void peer_report(size_t bytes, double bestRead, double bestWrite, long items)
{
    printf("%.2f %.2f %ld %ld\n", (double)bytes / 1e6 / bestRead, bestWrite > 0 ? (double)bytes / 1e6 / bestWrite : 0.0,
           peer_peak_kb(), items);
}

#endif
