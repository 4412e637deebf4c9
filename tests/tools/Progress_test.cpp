/*
 * Checks a console progress line by its exact bytes, with time under the test's control. Each
 * drawing test hands Progress a string stream and a hand-moved clock, steps it, and compares the
 * stream once the object's scope has closed.
 */
#include "pimconv/Progress.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

using pimconv::Progress;

// A clock the test moves by hand.
struct FakeClock {
    double now = 100.0;
    std::function<double()> Fn() {
        // Captures this, so the clock must stay in place and outlive the Progress that calls it.
        return [this] { return now; };
    }
};

TEST(Progress, LineText) {
    EXPECT_EQ("pimconv: 0/500 items, - items/s, 0 failed", Progress::Line(0, 500, 0.0, 0));
    // The elapsed time is chosen so that 1200 / (1200 / 850.0) gives 850.
    EXPECT_EQ("pimconv: 1200/5000 items, 850 items/s, 2 failed", Progress::Line(1200, 5000, 1200 / 850.0, 2));
}

TEST(Progress, RedrawsAtMostEveryTenthOfASecondAndEndsWithTheTotal) {
    FakeClock clock;
    std::ostringstream out;
    {
        Progress progress(out, true, 40, clock.Fn());
        ASSERT_TRUE(progress.Shown());
        clock.now += 0.5;
        progress.Step(true);   // first step: drawn
        progress.Step(false);  // same instant: not drawn
        clock.now += 0.5;
        progress.Step(true);                               // a tenth of a second later: drawn
        progress.Clear();                                  // an error line goes here
        progress.Step(true);                               // drawn again after a clear
        for (int i = 0; i < 36; ++i) progress.Step(true);  // the last one is always drawn
    }
    // Rates count from construction: 1 item in 0.5 s gives 2, 3 items in 1.0 s give 3. The final
    // line, with its newline, appears without a Finish call, as the scope ends.
    EXPECT_EQ(
        "\rpimconv: 1/40 items, 2 items/s, 0 failed\033[K"
        "\rpimconv: 3/40 items, 3 items/s, 1 failed\033[K"
        "\r\033[K"
        "\rpimconv: 4/40 items, 4 items/s, 1 failed\033[K"
        "\rpimconv: 40/40 items, 40 items/s, 1 failed\033[K"
        "\rpimconv: 40/40 items, 40 items/s, 1 failed\033[K\n",
        out.str());
}

TEST(Progress, SilentWhenDisabledOrForFewItems) {
    struct Row {
        const char* name;
        bool enabled;
        std::size_t total;
    } rows[] = {
        {"not a terminal or --quiet", false, 1000},
        {"few items", true, Progress::kMinItems - 1},
    };
    for (const Row& row : rows) {
        FakeClock clock;
        std::ostringstream out;
        {
            Progress progress(out, row.enabled, row.total, clock.Fn());
            EXPECT_FALSE(progress.Shown()) << row.name;
            for (std::size_t i = 0; i < row.total; ++i) {
                // A full second per step, so the redraw interval cannot be what keeps the output
                // empty.
                clock.now += 1;
                progress.Step(i % 2 == 0);
                progress.Clear();
            }
            progress.Finish();
        }
        EXPECT_EQ("", out.str()) << row.name;
    }
}

}  // namespace
