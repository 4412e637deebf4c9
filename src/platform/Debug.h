// Debugger output. The library writes its trace lines ("Tessaly : ...",
// without a line end) through OutputDebugStringA; on this platform they go to
// a replaceable sink. The default sink discards them, or writes each to
// standard error on a line of its own when PIMCONV_TRACE=1.
//
// Threads: a thread may install a sink of its own (SetThreadTraceSink),
// which then takes that thread's lines; a thread without one writes to the
// process-wide sink. The process-wide sink is set while no other thread
// converts (at start-up, or between runs): SetTraceSink is not synchronised
// with the lines other threads write. A sink that several threads write to
// at once must be safe for that itself.
#pragma once

#include <functional>

using TraceSink = std::function<void(const char*)>;

void OutputDebugStringA(const char* psz);

// Installs a sink (an empty function restores the default) and returns the
// one it replaces, so tests can capture and then restore.
TraceSink SetTraceSink(TraceSink sink);

// Installs a sink for the calling thread only and returns the one it
// replaces; null leaves the thread on the process-wide sink, and a sink
// that is an empty function stands for the default sink. The sink stays the
// caller's and must outlive its installation.
const TraceSink* SetThreadTraceSink(const TraceSink* sink);
const TraceSink* GetThreadTraceSink();
