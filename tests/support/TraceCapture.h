// Captures the trace lines written through OutputDebugStringA while alive.
#pragma once

#include <string>
#include <vector>

#include "platform/Debug.h"

class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    // The sink holds this object's address: a copy would receive no lines, and its end would put
    // the previous sink back too early.
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    TraceSink m_previous;
};
