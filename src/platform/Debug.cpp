/*
 * Sends a trace line to the calling thread's sink, or without one to the process-wide sink, and to
 * the default when that choice is empty.
 */
#include "platform/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void DefaultSink(const char* psz) {
    // Read once, at the first line to arrive here; later changes to the variable have no effect.
    static const bool enabled = [] {
        const char* v = std::getenv("PIMCONV_TRACE");
        return v && std::strcmp(v, "1") == 0;
    }();
    if (enabled) std::fprintf(stderr, "%s\n", psz);
}

// Built on first use, so static initialisers elsewhere can already trace.
TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}

thread_local const TraceSink* t_sink = nullptr;
}  // namespace

void OutputDebugStringA(const char* psz) {
    if (!psz) return;
    const TraceSink& sink = t_sink ? *t_sink : Sink();
    if (sink)
        sink(psz);
    else
        DefaultSink(psz);
}

TraceSink SetTraceSink(TraceSink sink) {
    TraceSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

const TraceSink* SetThreadTraceSink(const TraceSink* sink) {
    const TraceSink* old = t_sink;
    t_sink = sink;
    return old;
}

const TraceSink* GetThreadTraceSink() { return t_sink; }
