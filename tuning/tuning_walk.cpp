#include "tuning/tuning_walk.h"

#include <algorithm>
#include <cmath>

namespace tolvane::tuning {

namespace {

using copedent::NeckId;

bool leftAlone(const copedent::Neck& neck, copedent::Stance stance, int string) {
    for (int control = 0; control < copedent::MaxControls; ++control) {
        if (copedent::engaged(stance, control) && neck.change(control, string))
            return false;
    }
    return true;
}

std::string tuneText(const copedent::Controls& controls, const Cell& cell,
                     copedent::Stance stance) {
    const std::string what = "tune string " + std::to_string(cell.place.string) + " to " +
                             anyPitchName(cell.pitch) + ", " + centsText(cell.cents) + " cents";
    if (stance == 0)
        return "Open: " + what;
    return "Hold " + copedent::stanceName(controls, stance) + ": " + what;
}

} // namespace

std::vector<WalkStep> walkSteps(const copedent::Copedent& copedent, NeckId neck) {
    const copedent::Neck& n = copedent.neck(neck);
    std::vector<WalkStep> steps;
    const auto tune = [&](int string, int column) {
        WalkStep step;
        step.stance = column == copedent::OpenColumn ? copedent::Stance{0}
                                                     : static_cast<copedent::Stance>(1U << column);
        step.string = string;
        step.cell = cell(copedent, {neck, string, column});
        step.text = tuneText(copedent.controls, step.cell, step.stance);
        steps.push_back(step);
    };
    // The open strings: the tonic's first, then the others from string 1.
    std::vector<int> strings;
    for (int string = 1; string <= n.stringCount(); ++string) {
        if (n.open(string).pitchClass() == copedent.tonic(neck))
            strings.push_back(string);
    }
    for (int string = 1; string <= n.stringCount(); ++string) {
        if (n.open(string).pitchClass() != copedent.tonic(neck))
            strings.push_back(string);
    }
    for (const int string : strings)
        tune(string, copedent::OpenColumn);
    // Each control's changes, one control at a time.
    for (int control = 0; control < copedent.controlCount(); ++control) {
        for (int string = 1; string <= n.stringCount(); ++string) {
            if (n.change(control, string))
                tune(string, control);
        }
    }
    // The drops to measure: each pedal alone, then the first two together.
    std::vector<copedent::Stance> stances;
    std::vector<int> pedals;
    for (int control = 0; control < copedent.controlCount(); ++control) {
        const bool pedal = copedent.controls[static_cast<std::size_t>(control)].kind ==
                           copedent::ControlKind::Pedal;
        if (pedal && n.acts(control)) {
            stances.push_back(static_cast<copedent::Stance>(1U << control));
            pedals.push_back(control);
        }
    }
    if (pedals.size() >= 2)
        stances.push_back(static_cast<copedent::Stance>((1U << pedals[0]) | (1U << pedals[1])));
    for (const copedent::Stance stance : stances) {
        std::optional<int> chosen;
        for (const int string : strings) {
            if (!chosen && leftAlone(n, stance, string))
                chosen = string;
        }
        if (!chosen)
            continue;
        WalkStep step;
        step.kind = WalkStep::Kind::MeasureDrop;
        step.stance = stance;
        step.string = *chosen;
        step.cell = cell(copedent, {neck, *chosen, copedent::OpenColumn});
        step.text = "Hold " + copedent::stanceName(copedent.controls, stance) + ": pluck string " +
                    std::to_string(*chosen) + ", open " + anyPitchName(step.cell.pitch) +
                    ", to measure the cabinet drop";
        steps.push_back(step);
    }
    return steps;
}

void TuningWalk::start(std::vector<WalkStep> steps, int at) {
    steps_ = std::move(steps);
    walking_ = true;
    index_ = -1;
    moveTo(std::clamp(at, 0, std::max(0, count() - 1)));
}

void TuningWalk::stop() {
    if (!walking_)
        return;
    walking_ = false;
    moved.emit();
}

std::string TuningWalk::progress() const {
    if (finished())
        return "done";
    return std::to_string(index_ + 1) + " of " + std::to_string(count());
}

void TuningWalk::moveTo(int index) {
    steady_ = 0.0;
    if (index == index_)
        return;
    index_ = index;
    moved.emit();
}

void TuningWalk::next() {
    if (walking_ && !finished())
        moveTo(index_ + 1);
}

void TuningWalk::skip() {
    next();
}

void TuningWalk::back() {
    if (walking_ && index_ > 0)
        moveTo(index_ - 1);
}

// The step's string is the one the player was asked to pluck: its reading
// is taken against the step's own target, whichever string the tuner would
// name for the pitch.
void TuningWalk::take(const LiveTuner& tuner, double seconds) {
    if (!walking_ || finished())
        return;
    const WalkStep& now = step();
    const auto hertz = tuner.hertz();
    std::optional<double> cents;
    if (tuner.state() == LiveTuner::State::Live && hertz)
        cents = 1200.0 * std::log2(*hertz / now.cell.hertz);
    const bool counts =
        cents && (now.kind == WalkStep::Kind::Tune ? std::abs(*cents) <= InTuneCents
                                                   : std::abs(*cents) <= MeasurableDropCents);
    steady_ = counts ? steady_ + seconds : 0.0;
    if (steady_ + 1e-9 < SteadySeconds)
        return;
    if (now.kind == WalkStep::Kind::MeasureDrop) {
        const copedent::Stance stance = now.stance;
        const int tenths = std::clamp(toTenths(*cents), copedent::Tuning::MinDrop, 0);
        next();
        dropMeasured.emit(stance, tenths);
        return;
    }
    next();
}

} // namespace tolvane::tuning
