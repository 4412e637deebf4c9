// Debugger output. The library writes its trace lines ("Tessaly : ...",
// without a line end) through OutputDebugStringA; on this platform they go to
// a replaceable sink. The default sink discards them, or writes each to
// standard error on a line of its own when PIMCONV_TRACE=1.
#pragma once

#include <functional>

using TraceSink = std::function<void(const char*)>;

void OutputDebugStringA(const char* psz);

// Installs a sink (an empty function restores the default) and returns the
// one it replaces, so tests can capture and then restore.
TraceSink SetTraceSink(TraceSink sink);
