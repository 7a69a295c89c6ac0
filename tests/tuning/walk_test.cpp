// The guided walk through a neck's chart: its steps in order, its moves, and
// the tuner's readings moving it on.
#include "tuning/tuning_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tolvane::tuning {
namespace {

using copedent::NeckId;

TEST(TuningWalk, StandardE9thTonicStringsFirstThenTheOthersThenEachControl) {
    const std::vector<WalkStep> steps = walkSteps(copedent::Standard(), NeckId::E9th);
    std::vector<std::string> texts;
    for (const WalkStep& step : steps)
        texts.push_back(step.text);
    ASSERT_GE(texts.size(), 12U);
    const std::vector<std::string> open{
        "Open: tune string 4 to E4, 0.0 cents",    "Open: tune string 8 to E3, 0.0 cents",
        "Open: tune string 1 to F#4, +3.9 cents",  "Open: tune string 2 to Eb4, -11.7 cents",
        "Open: tune string 3 to Ab4, -13.7 cents", "Open: tune string 5 to B3, +2.0 cents",
        "Open: tune string 6 to Ab3, -13.7 cents", "Open: tune string 7 to F#3, +3.9 cents",
        "Open: tune string 9 to D3, +17.6 cents",  "Open: tune string 10 to B2, +2.0 cents",
    };
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 10), open);
    EXPECT_EQ(texts[10], "Hold A: tune string 5 to C#4, -15.6 cents");
    EXPECT_EQ(texts[11], "Hold A: tune string 10 to C#3, -15.6 cents");
    // One step a cell of the neck's chart, in chart cells' count, then the drops.
    const std::vector<Cell> all = chart(copedent::Standard());
    const auto cells = std::count_if(all.begin(), all.end(),
                                     [](const Cell& c) { return c.place.neck == NeckId::E9th; });
    std::size_t tunes = 0;
    for (const WalkStep& step : steps) {
        if (step.kind == WalkStep::Kind::Tune)
            ++tunes;
        else
            EXPECT_EQ(step.text.rfind("Hold ", 0), 0U);
    }
    EXPECT_EQ(static_cast<long>(tunes), cells);
    // Each control's steps together, controls in window order.
    int lastControl = -1;
    for (std::size_t i = 10; i < tunes; ++i) {
        const int column = steps[i].cell.place.column.control;
        EXPECT_GE(column, lastControl);
        lastControl = column;
        EXPECT_EQ(steps[i].stops, (copedent::Stops{1U << column, 0}));
    }
    // The drop steps: A, B, then A+B, each plucking a string it leaves alone.
    const WalkStep& both = steps.back();
    EXPECT_EQ(both.kind, WalkStep::Kind::MeasureDrop);
    EXPECT_EQ(both.text, "Hold A+B: pluck string 4, open E4, to measure the cabinet drop");
}

struct Walked {
    TuningWalk walk;
    LiveTuner tuner;
    int moves = 0;
    Connection<> moved{walk.moved, [this] { ++moves; }};

    Walked() {
        walk.start(walkSteps(copedent::Standard(), NeckId::E9th));
        Targets targets{};
        // Only the step's string matters to the walk: string 4 open, string 5 under A.
        targets[3] = cell(copedent::Standard(), {NeckId::E9th, 4, copedent::OpenColumn});
        targets[4] = cell(copedent::Standard(), {NeckId::E9th, 5, 0});
        tuner.setTargets(targets, 440.0);
    }
    // Frames for `seconds` of a string at `cents` from its target.
    void play(double hertz, double cents, double seconds) {
        const double period = tuner.settings().framePeriod;
        for (double t = 0; t < seconds; t += period) {
            tuner.take(hertz * std::exp2(cents / 1200.0), -20.0);
            walk.take(tuner, period);
        }
    }
};

TEST(TuningWalk, MovesOnAfterASecondInTuneNotBefore) {
    Walked w;
    const double e4 = w.walk.step().cell.hertz;
    EXPECT_EQ(w.walk.progress(), "1 of " + std::to_string(w.walk.count()));
    w.play(e4, 3.0, 3.0); // out of tune: stays
    EXPECT_EQ(w.walk.index(), 0);
    w.play(e4, 0.8, 0.7); // in tune, not yet a second
    EXPECT_EQ(w.walk.index(), 0);
    w.play(e4, 4.0, 0.2); // out again: the second starts over
    w.play(e4, -0.5, 0.8);
    EXPECT_EQ(w.walk.index(), 0);
    w.play(e4, -0.5, 0.4);
    EXPECT_EQ(w.walk.index(), 1);
    EXPECT_EQ(w.walk.progress(), "2 of " + std::to_string(w.walk.count()));
    EXPECT_EQ(w.moves, 2); // the start, then the move
}

TEST(TuningWalk, BackSkipAndTheEnd) {
    Walked w;
    w.walk.back();
    EXPECT_EQ(w.walk.index(), 0);
    w.walk.skip();
    w.walk.next();
    EXPECT_EQ(w.walk.index(), 2);
    w.walk.back();
    EXPECT_EQ(w.walk.index(), 1);
    for (int i = 0; i < 100; ++i)
        w.walk.next();
    EXPECT_TRUE(w.walk.finished());
    EXPECT_EQ(w.walk.progress(), "done");
    w.walk.start(walkSteps(copedent::Standard(), NeckId::E9th), 12);
    EXPECT_EQ(w.walk.index(), 12) << "a walk resumed where it stopped";
    w.walk.start(walkSteps(copedent::Standard(), NeckId::E9th), 1000);
    EXPECT_EQ(w.walk.index(), w.walk.count() - 1);
}

TEST(TuningWalk, ADropStepMeasuresTheSteadyReadingOfTheStringLeftAlone) {
    Walked w;
    int step = 0;
    while (w.walk.step().kind != WalkStep::Kind::MeasureDrop ||
           w.walk.step().stops != copedent::Stops{1U | 2U, 0})
        w.walk.next(), ++step;
    ASSERT_EQ(w.walk.step().string, 4);
    std::optional<std::pair<copedent::Stops, int>> measured;
    Connection<copedent::Stops, int> heard(w.walk.dropMeasured, [&](copedent::Stops s, int t) {
        measured = {s, t};
    });
    w.play(w.walk.step().cell.hertz, -1.8, 1.5);
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->first, (copedent::Stops{3U, 0}));
    EXPECT_EQ(measured->second, -18);
    EXPECT_EQ(w.walk.index(), step + 1);
}

// Universal 12 with P1+RKL declared: RKR's half stop on string 2 is a
// column of its own, held at the felt stop, and the split is held with both
// controls down; every column of the chart is one step.
TEST(TuningWalk, HalfStopsAndDeclaredSplitsAreStepsOfTheirOwn) {
    copedent::Copedent guitar = copedent::Universal12();
    const int p1 = *copedent::controlIndex(guitar.controls, "P1");
    const int rkl = *copedent::controlIndex(guitar.controls, "RKL");
    const int rkr = *copedent::controlIndex(guitar.controls, "RKR");
    guitar.neck(NeckId::E9th).splits = {{p1, rkl}};
    ASSERT_EQ(copedent::validate(guitar), std::nullopt);
    const std::vector<WalkStep> steps = walkSteps(guitar, NeckId::E9th);

    std::vector<std::pair<std::string, copedent::Stops>> tail;
    std::size_t tunes = 0;
    for (const WalkStep& step : steps) {
        if (step.kind == WalkStep::Kind::Tune)
            tunes = static_cast<std::size_t>(&step - steps.data()) + 1;
    }
    ASSERT_GE(tunes, 7U);
    for (std::size_t i = tunes - 7; i < tunes; ++i)
        tail.emplace_back(steps[i].text, steps[i].stops);
    const auto bit = [](int control) { return copedent::Stance{1} << control; };
    const std::vector<std::pair<std::string, copedent::Stops>> want{
        {"Hold RKL: tune string 5 to Bb3, -9.8 cents", {bit(rkl), 0}},
        {"Hold RKL: tune string 9 to Bb2, -9.8 cents", {bit(rkl), 0}},
        {"Hold RKR/half: tune string 2 to D4, +17.6 cents", {0, bit(rkr)}},
        {"Hold RKR: tune string 2 to C#4, -15.6 cents", {bit(rkr), 0}},
        {"Hold RKR: tune string 9 to D3, +17.6 cents", {bit(rkr), 0}},
        {"Hold P1+RKL: tune string 5 to C4, +13.7 cents", {bit(p1) | bit(rkl), 0}},
        {"Hold P1+RKL: tune string 9 to C3, +13.7 cents", {bit(p1) | bit(rkl), 0}},
    };
    EXPECT_EQ(tail, want);

    // One step a cell of the chart, each cell once, its stops sounding it.
    std::vector<copedent::ChartPlace> walked;
    for (std::size_t i = 0; i < tunes; ++i) {
        walked.push_back(steps[i].cell.place);
        EXPECT_EQ(steps[i].kind, WalkStep::Kind::Tune);
        EXPECT_EQ(copedent::heldPitch(guitar.neck(NeckId::E9th), steps[i].stops, steps[i].string),
                  steps[i].cell.pitch)
            << steps[i].text;
    }
    std::vector<copedent::ChartPlace> cells;
    for (const Cell& c : chart(guitar))
        cells.push_back(c.place);
    std::sort(walked.begin(), walked.end());
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(walked, cells);
}

} // namespace
} // namespace tolvane::tuning
