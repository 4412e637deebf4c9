/*
 * Collects trace lines until destruction puts the earlier sink back.
 */
#include "support/TraceCapture.h"

TraceCapture::TraceCapture() {
    m_previous = SetTraceSink([this](const char* psz) { m_lines.emplace_back(psz ? psz : ""); });
}

TraceCapture::~TraceCapture() { SetTraceSink(m_previous); }
