// How every benchmark reports a figure: one line that scripts/bench.sh
// gathers into the final table. A figure is a measurement beside a baseline
// measured in the same run, their ratio, and the goal the ratio is held to.
// Goals are printed, never asserted: a slow machine must not fail a build.
#pragma once

#include <cstdio>
#include <string>

namespace tolvane::bench {

struct Figure {
    std::string name;     // what was measured, e.g. "Get Chord submit"
    std::string platform; // "model", "offscreen", "xcb"
    std::string measured; // the value with its unit
    std::string baseline; // the baseline's value with its unit
    double ratio = 0;     // measured / baseline
    std::string goal;     // e.g. "<= 4x"; empty for a figure shown for reference only
    bool met = false;
};

// One tab-separated line, "FIGURE" first, for the table; flushed at once so
// that the line survives whatever the process does next.
inline void print(const Figure& f) {
    const bool judged = !f.goal.empty();
    std::printf("FIGURE\t%s\t%s\t%s\t%s\t%.2fx\t%s\t%s\n", f.name.c_str(), f.platform.c_str(),
                f.measured.c_str(), f.baseline.c_str(), f.ratio, judged ? f.goal.c_str() : "-",
                !judged ? "-"
                : f.met ? "met"
                        : "MISSED");
    std::fflush(stdout);
}

inline std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace tolvane::bench
