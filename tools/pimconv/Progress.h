// The progress line of long work on standard error:
//   pimconv: 1200/5000 items, 850 items/s, 2 failed
// redrawn in place (carriage return) at most every tenth of a second and
// ended with a line end. It is shown only when enabled (a terminal, not
// --quiet) and the work has enough items to be worth watching; the caller
// clears it before it writes an error line, so the two never mix.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>

namespace pimconv {

class Progress {
public:
    // Items below this count finish too fast to need a progress line.
    static constexpr std::size_t kMinItems = 20;

    // clock: seconds since any fixed point (injectable so that tests need no
    // real time).
    Progress(std::ostream& out, bool enabled, std::size_t total, std::function<double()> clock = {});
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool Shown() const { return m_enabled; }
    // One item done, converted or not.
    void Step(bool ok);
    // Removes the line (before an error line is written); the next Step
    // draws it again.
    void Clear();
    // Draws the final state and ends the line; also done by the destructor.
    void Finish();

    // The text of the line for a state (without the carriage return).
    static std::string Line(std::size_t done, std::size_t total, double seconds, std::size_t failed);

private:
    void Draw();

    std::ostream& m_out;
    bool m_enabled;
    std::size_t m_total;
    std::function<double()> m_clock;
    double m_start = 0;
    double m_lastDraw = -1;
    std::size_t m_done = 0;
    std::size_t m_failed = 0;
    bool m_drawn = false;
    bool m_finished = false;
};

// Whether standard error is a terminal.
bool StderrIsTerminal();

}  // namespace pimconv
