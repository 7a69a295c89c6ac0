#include "tuning/tuning_walk.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tolvane::tuning {

namespace {

using copedent::NeckId;

// Whether no control the stops hold moves the string (a move of 0 counts).
bool leftAlone(const copedent::Neck& neck, copedent::Stops stops, int string) {
    for (int control = 0; control < copedent::MaxControls; ++control) {
        if (stops.state(control) != copedent::ControlState::Released && neck.move(control, string))
            return false;
    }
    return true;
}

// What the player holds to sound a column: its control at the stop the
// column names, or both controls of a split.
copedent::Stops stopsFor(copedent::Column column) {
    copedent::Stops stops;
    const auto hold = [&stops](int control, bool half) {
        (half ? stops.half : stops.engaged) |= copedent::Stance{1} << control;
    };
    if (column.isOpen())
        return stops;
    hold(column.control, column.half);
    if (column.kind == copedent::Column::Kind::Split)
        hold(column.lower, column.lowerHalf);
    return stops;
}

std::string tuneText(const copedent::Controls& controls, const Cell& cell, copedent::Stops stops) {
    const std::string what = "tune string " + std::to_string(cell.place.string) + " to " +
                             anyPitchName(cell.pitch) + ", " + centsText(cell.cents) + " cents";
    if (stops == copedent::Stops{})
        return "Open: " + what;
    return "Hold " + copedent::stanceName(controls, stops) + ": " + what;
}

} // namespace

std::vector<WalkStep> walkSteps(const copedent::Copedent& copedent, NeckId neck) {
    using copedent::Column;
    const copedent::Neck& n = copedent.neck(neck);
    std::vector<WalkStep> steps;
    // The column's cell on each of the strings that has it, in their order.
    const auto tune = [&](Column column, const std::vector<int>& strings) {
        for (const int string : strings) {
            if (!copedent::hasColumn(n, string, column))
                continue;
            WalkStep step;
            step.stops = stopsFor(column);
            step.string = string;
            step.cell = cell(copedent, {neck, string, column});
            step.text = tuneText(copedent.controls, step.cell, step.stops);
            steps.push_back(step);
        }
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
        tune(Column{}, {string});
    // Each control's columns, one control at a time: its half stop, then its
    // full stop; then the splits the neck declares.
    std::vector<int> inOrder(static_cast<std::size_t>(n.stringCount()));
    std::iota(inOrder.begin(), inOrder.end(), 1);
    for (int control = 0; control < copedent.controlCount(); ++control) {
        tune(Column::atHalf(control), inOrder);
        tune(Column(control), inOrder);
    }
    for (const copedent::Split& split : n.splits)
        tune(Column::split(split.raise, split.lower), inOrder);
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
        const copedent::Stops stops{stance, 0};
        std::optional<int> chosen;
        for (const int string : strings) {
            if (!chosen && leftAlone(n, stops, string))
                chosen = string;
        }
        if (!chosen)
            continue;
        WalkStep step;
        step.kind = WalkStep::Kind::MeasureDrop;
        step.stops = stops;
        step.string = *chosen;
        step.cell = cell(copedent, {neck, *chosen, copedent::OpenColumn});
        step.text = "Hold " + copedent::stanceName(copedent.controls, stops) + ": pluck string " +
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
        const copedent::Stops stops = now.stops;
        const int tenths = std::clamp(toTenths(*cents), copedent::Tuning::MinDrop, 0);
        next();
        dropMeasured.emit(stops, tenths);
        return;
    }
    next();
}

} // namespace tolvane::tuning
