// The driver's render verb measured on the file it writes: every string of a
// chord rendered under the window as it is (copedent, pedals and levers,
// fret) must ring within half a cent of its chart target raised by the fret
// in equal-tempered semitones. The targets come from the driver's own
// tuning-chart, the frequencies from a long FFT of the file: neither shares
// code with the synthesiser or the path from the form to it.
#include "audio/wav.h"
#include "tests/audio/measure.h"
#include "tools/driver/driver.h"
#include "tools/driver/model_backend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane::driver {
namespace {

struct RenderCase {
    const char* name;
    const char* setup; // driver lines before the render
    int fret;
    std::vector<int> strings;
    // The chart column each string sounds, in the same order.
    std::vector<std::string> columns;
};

// "E9th 3 open Ab4 -13.7 412.03" keyed by "3 open", E9th only.
std::map<std::string, double> chartHertz(const std::string& chart) {
    std::map<std::string, double> hertz;
    std::istringstream lines(chart);
    std::string neck, string, column, pitch, cents;
    double hz = 0;
    while (lines >> neck) {
        if (neck == "end")
            break;
        lines >> string >> column >> pitch >> cents >> hz;
        if (neck == "E9th")
            hertz[string + " " + column] = hz;
    }
    return hertz;
}

std::string joined(const std::vector<int>& strings) {
    std::string text;
    for (const int s : strings)
        text += (text.empty() ? "" : ",") + std::to_string(s);
    return text;
}

class RenderAccuracy : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderAccuracy, EveryStringRingsWithinHalfACentOfItsTarget) {
    const RenderCase& c = GetParam();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tolvane-render-" + std::to_string(::getpid()) + "-" + c.name + ".wav");
    ModelBackend backend;
    const std::string chart = runScript(backend, "copedent Standard\ntuning-chart\n");
    const std::map<std::string, double> targets = chartHertz(chart);
    const std::string out =
        runScript(backend, std::string(c.setup) + "render " + file.string() + " " +
                               std::to_string(c.fret) + " " + joined(c.strings) + "\n");
    ASSERT_EQ(out, "rendered " + file.string() + "\n");
    const audio::WavResult read = audio::loadWav(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.value().rate, 48000);
    ASSERT_EQ(read.value().samples.size(), 96000u);

    for (std::size_t i = 0; i < c.strings.size(); ++i) {
        const std::string cell = std::to_string(c.strings[i]) + " " + c.columns[i];
        ASSERT_TRUE(targets.count(cell)) << cell;
        const double expected = targets.at(cell) * std::exp2(c.fret / 12.0);
        const double measured = audio::test::peakFrequency(read.value().samples, 48000, expected);
        std::printf("%s: string %s at fret %d: %.3f Hz against %.3f Hz, %+.3f cents\n", c.name,
                    cell.c_str(), c.fret, measured, expected,
                    audio::test::cents(measured, expected));
        EXPECT_NEAR(audio::test::cents(measured, expected), 0.0, 0.5)
            << "string " << cell << " at fret " << c.fret << ": " << measured << " Hz against "
            << expected << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, RenderAccuracy,
    testing::Values(
        // Ab4 412.03, E4 329.63, B3 247.22: the open E chord, beatless.
        RenderCase{"open_e", "", 0, {3, 4, 5}, {"open", "open", "open"}},
        RenderCase{"fret_3", "", 3, {4, 5, 8}, {"open", "open", "open"}},
        // Pedals A and B down: E4, C#4 and A3, each at its own target.
        RenderCase{"pedals_ab", "click Button2\nclick Button3\n", 5, {4, 5, 6}, {"open", "A", "B"}},
        // LKL: string 4 sounds F4.
        RenderCase{"lever_lkl", "click Button10\n", 10, {4, 1}, {"LKL", "open"}},
        RenderCase{"high_and_low", "", 24, {1, 10}, {"open", "open"}}),
    [](const testing::TestParamInfo<RenderCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace tolvane::driver
