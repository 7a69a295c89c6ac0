// The guided walk through a neck's chart, "Tune the guitar": one step a
// cell, the open strings first (the tonic strings first, E9th's 4 then 8,
// then the others from string 1), then each control's columns, one control
// at a time in window order, its half stop on every string before its full
// stop; then the splits the neck declares; then, offered last, the cabinet
// drops to measure. A step says what to hold and what to tune ("Hold A: tune
// string 5 to C#4, -15.6 cents", "Hold RKR/half: ...", "Hold P1+RKL: ..."),
// and the walk moves on once the tuner reads that string within a cent of
// its target, steadily, for a second, or when the player says so. Setting
// up the step's stops in the window, showing the step and remembering where
// the player stopped are the caller's.
#pragma once

#include "base/signal.h"
#include "tuning/live_tuner.h"
#include "tuning/temperament.h"

#include <string>
#include <vector>

namespace tolvane::tuning {

struct WalkStep {
    enum class Kind {
        Tune,        // tune `string` to `cell` with `stops` held
        MeasureDrop, // hold `stops`, pluck `string` (which they leave alone), measure
    };
    Kind kind = Kind::Tune;
    // What the player holds: a control at its full stop or its half stop
    // for its column, both controls of a split engaged.
    copedent::Stops stops{};
    int string = 1;
    Cell cell; // the target: for a drop, the string's open cell
    std::string text;
};

// The steps of the neck's chart in the walk's order.
std::vector<WalkStep> walkSteps(const copedent::Copedent& copedent, copedent::NeckId neck);

class TuningWalk {
public:
    // How long a string must read in tune, or a drop steadily, to move on.
    static constexpr double SteadySeconds = 1.0;
    // A drop step's string read farther than this from its open target is
    // another string.
    static constexpr double MeasurableDropCents = 25.0;

    // Starts over the steps at `at` (clamped into them).
    void start(std::vector<WalkStep> steps, int at = 0);
    void stop();
    bool walking() const { return walking_; }

    int index() const { return index_; }
    int count() const { return static_cast<int>(steps_.size()); }
    const std::vector<WalkStep>& steps() const { return steps_; }
    // The step now; only while walking and not finished.
    const WalkStep& step() const { return steps_.at(static_cast<std::size_t>(index_)); }
    bool finished() const { return index_ >= count(); }
    // "12 of 31", "done" once past the last step.
    std::string progress() const;

    // The player's moves: next (the step is done), back, skip (left undone).
    void next();
    void back();
    void skip();

    // One frame of the tuner, `seconds` after the frame before. Moves on
    // after SteadySeconds of a steady pitch within a cent of the step's
    // target; on a drop's step, after SteadySeconds of a steady pitch near
    // the string's open target, sending the drop it measures.
    void take(const LiveTuner& tuner, double seconds);

    // After every move to another step (or the walk's start, stop or end).
    Signal<> moved;
    // A drop measured by a drop step: its stops and tenths of a cent.
    Signal<copedent::Stops, int> dropMeasured;

private:
    void moveTo(int index);

    std::vector<WalkStep> steps_;
    int index_ = 0;
    bool walking_ = false;
    double steady_ = 0.0;
};

} // namespace tolvane::tuning
