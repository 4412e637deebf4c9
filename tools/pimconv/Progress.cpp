/*
 * Keeps one status line on a stream up to date while items are counted. Step counts an item and
 * redraws the line when it is due, Clear wipes it for other output, and Finish draws it a last
 * time and ends it. With the line disabled or the total below kMinItems, the counters still run
 * but nothing is written.
 */
#include "pimconv/Progress.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace pimconv {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kRedrawSeconds = 0.1;

}  // namespace

Progress::Progress(std::ostream& out, bool enabled, std::size_t total, std::function<double()> clock)
    : m_out(out),
      m_enabled(enabled && total >= kMinItems),
      m_total(total),
      m_clock(clock ? std::move(clock) : std::function<double()>(SteadySeconds)) {
    if (m_enabled) m_start = m_clock();
}

Progress::~Progress() { Finish(); }

// Adding 0.5 before the cut to a whole number rounds the rate: 7 items in 2 s give 3.5 and show as
// 4.
std::string Progress::Line(std::size_t done, std::size_t total, double seconds, std::size_t failed) {
    // Items per second only once there is a measurable time to divide by.
    const std::string rate =
        seconds > 0 ? std::to_string(static_cast<long long>(done / seconds + 0.5)) : std::string("-");
    return "pimconv: " + std::to_string(done) + "/" + std::to_string(total) + " items, " + rate + " items/s, " +
           std::to_string(failed) + " failed";
}

void Progress::Step(bool ok) {
    ++m_done;
    if (!ok) ++m_failed;
    if (!m_enabled || m_finished) return;
    const double now = m_clock();
    // The first draw, a draw after Clear and the last item skip the wait; another item 0.05 s
    // after a draw does not.
    if (m_drawn && now - m_lastDraw < kRedrawSeconds && m_done < m_total) return;
    m_lastDraw = now;
    Draw();
}

void Progress::Draw() {
    // "\033[K" clears what a longer line before left behind.
    m_out << "\r" << Line(m_done, m_total, m_clock() - m_start, m_failed) << "\033[K" << std::flush;
    m_drawn = true;
}

void Progress::Clear() {
    if (!m_enabled || !m_drawn || m_finished) return;
    m_out << "\r\033[K" << std::flush;
    m_drawn = false;
}

void Progress::Finish() {
    if (!m_enabled || m_finished) return;
    Draw();
    m_out << "\n" << std::flush;
    m_finished = true;
}

bool StderrIsTerminal() { return isatty(fileno(stderr)) != 0; }

}  // namespace pimconv
