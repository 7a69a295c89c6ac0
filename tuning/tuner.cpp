#include "tuning/tuner.h"

#include <algorithm>
#include <cmath>

namespace tolvane::tuning {

Targets targets(const copedent::Copedent& copedent, copedent::NeckId neck,
                copedent::Stance engaged) {
    Targets result;
    const copedent::Neck& n = copedent.neck(neck);
    for (int string = 1; string <= copedent::StringCount; ++string) {
        const copedent::Hold hold = copedent::hold(n, engaged, string);
        auto& target = result[static_cast<std::size_t>(string - 1)];
        if (hold.split())
            target = splitCell(copedent, neck, string, *hold.raisedBy, *hold.loweredBy);
        else
            target = cell(copedent,
                          {neck, string,
                           hold.raisedBy.value_or(hold.loweredBy.value_or(copedent::OpenColumn))});
    }
    return result;
}

double stanceDrop(const copedent::Copedent& copedent, copedent::NeckId neck,
                  copedent::Stance stance) {
    const copedent::Neck& n = copedent.neck(neck);
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (copedent::engaged(stance, control) && !n.acts(control))
            stance = static_cast<copedent::Stance>(stance & ~(1U << control));
    }
    if (stance == 0)
        return 0.0;
    const auto& drops = copedent.tuning.drops;
    if (const auto found = drops.find({neck, stance}); found != drops.end())
        return fromTenths(found->second);
    int sum = 0;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (!copedent::engaged(stance, control))
            continue;
        const auto single = static_cast<copedent::Stance>(1U << control);
        if (const auto found = drops.find({neck, single}); found != drops.end())
            sum += found->second;
    }
    return fromTenths(std::max(sum, copedent::Tuning::MinDrop));
}

Targets withDrop(Targets targets, const copedent::Copedent& copedent, copedent::NeckId neck,
                 copedent::Stance stance) {
    const double drop = stanceDrop(copedent, neck, stance);
    if (drop == 0.0)
        return targets;
    const double reference = referenceHz(copedent.tuning);
    for (auto& target : targets) {
        if (!target || target->place.column != copedent::OpenColumn)
            continue;
        target->cents += drop;
        target->drop = drop;
        target->hertz = frequency(reference, target->pitch, target->cents);
    }
    return targets;
}

Reading hear(const Targets& targets, double referenceHz, double hertz) {
    Reading reading;
    double nearest = 0.0;
    for (const auto& target : targets) {
        if (!target)
            continue;
        const double cents = 1200.0 * std::log2(hertz / target->hertz);
        // Two strings tuned to one pitch tie exactly.
        const bool pulledTie = reading.target && std::abs(std::abs(cents) - nearest) < 1e-9 &&
                               reading.target->place.column == copedent::OpenColumn &&
                               target->place.column != copedent::OpenColumn;
        if (!reading.target || std::abs(cents) < nearest || pulledTie) {
            reading.target = target;
            reading.cents = cents;
            nearest = std::abs(cents);
        }
    }
    if (reading.target && nearest <= CaptureCents)
        return reading;
    const double semitones = 69.0 + 12.0 * std::log2(hertz / referenceHz);
    const double midi = std::round(semitones);
    return {std::nullopt, 100.0 * (semitones - midi), {static_cast<int>(midi)}};
}

std::string anyPitchName(copedent::Pitch pitch) {
    const int octave = static_cast<int>(std::floor(pitch.midi / 12.0)) - 1;
    return std::string(copedent::PitchClassNames[static_cast<std::size_t>(pitch.pitchClass())]) +
           std::to_string(octave);
}

std::string readingText(const Reading& reading) {
    if (!reading.target)
        return "no string, " + anyPitchName(reading.nearest) + " " + centsText(reading.cents);
    const Cell& t = *reading.target;
    return "string " + std::to_string(t.place.string) + " " + t.columnText() + " " +
           anyPitchName(t.pitch) + " heard " + centsText(reading.cents) +
           (t.drop != 0.0 ? " drop " + centsText(t.drop) : std::string());
}

} // namespace tolvane::tuning
