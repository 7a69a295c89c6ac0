/*
 * Works out the column each string sounds under the controls' stops, builds the target cells from
 * that, and matches a heard frequency against them. targets() comes first; withDrop() may then
 * flatten the open strings, and hear() takes either result. The Stance overloads forward to the
 * Stops ones with no control at half. No state is kept, so the targets have to be rebuilt when the
 * stops or the tuning change.
 */
#include "tuning/tuner.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvane::tuning {

copedent::Column soundingColumn(const copedent::Neck& neck, copedent::Stops stops, int string) {
    const copedent::Hold hold = copedent::hold(neck, stops, string);
    // A split has both a raising and a lowering control, so it must be tested first; the raise
    // branch alone would lose the lowering.
    if (hold.split())
        return copedent::Column::split(*hold.raisedBy, *hold.loweredBy, hold.raisedAtHalf,
                                       hold.loweredAtHalf);
    if (hold.raisedBy)
        return hold.raisedAtHalf ? copedent::Column::atHalf(*hold.raisedBy)
                                 : copedent::Column(*hold.raisedBy);
    if (hold.loweredBy)
        return hold.loweredAtHalf ? copedent::Column::atHalf(*hold.loweredBy)
                                  : copedent::Column(*hold.loweredBy);
    return {};
}

Targets targets(const copedent::Copedent& copedent, copedent::NeckId neck, copedent::Stops stops) {
    Targets result;
    const copedent::Neck& n = copedent.neck(neck);
    for (int string = 1; string <= n.stringCount(); ++string)
        result[static_cast<std::size_t>(string - 1)] =
            cell(copedent, {neck, string, soundingColumn(n, stops, string)});
    return result;
}

Targets targets(const copedent::Copedent& copedent, copedent::NeckId neck,
                copedent::Stance engaged) {
    return targets(copedent, neck, copedent::Stops{engaged, 0});
}

double stanceDrop(const copedent::Copedent& copedent, copedent::NeckId neck,
                  copedent::Stance stance) {
    return stanceDrop(copedent, neck, copedent::Stops{stance, 0});
}

double stanceDrop(const copedent::Copedent& copedent, copedent::NeckId neck,
                  copedent::Stops stops) {
    const copedent::Neck& n = copedent.neck(neck);
    // Controls that change no string on the neck are no part of its stance.
    for (int control = 0; control < copedent.controlCount(); ++control) {
        // Clearing these bits first lets the lookup below find a measured drop even when a control
        // that does nothing on this neck is also held. For control 2, bit 2 is cleared in both
        // masks.
        if (!n.acts(control)) {
            const auto others = static_cast<copedent::Stance>(~(1U << control));
            stops.engaged &= others;
            stops.half &= others;
        }
    }
    if (stops.engaged == 0 && stops.half == 0)
        return 0.0;
    const auto& drops = copedent.tuning.drops;
    // A drop measured for exactly this combination wins over the sum of its parts, and full and
    // half stops are distinct in the key.
    if (const auto found = drops.find({neck, stops.engaged, stops.half}); found != drops.end())
        return fromTenths(found->second);
    int sum = 0;
    for (int control = 0; control < copedent.controlCount(); ++control) {
        const auto single = static_cast<copedent::Stance>(1U << control);
        copedent::DropPlace place{neck, 0, 0};
        // A control marked both engaged and half counts once, at its full stop.
        if (copedent::engaged(stops.engaged, control))
            place.stance = single;
        else if (copedent::engaged(stops.half, control))
            place.half = single;
        else
            continue;
        if (const auto found = drops.find(place); found != drops.end())
            sum += found->second;
    }
    // The sum is in tenths, like its limit: singles of -120 and -100 add up to -220 and are held
    // at -200, that is -20.0 cents. Controls without a measured single drop add nothing.
    return fromTenths(std::max(sum, copedent::Tuning::MinDrop));
}

Targets withDrop(Targets targets, const copedent::Copedent& copedent, copedent::NeckId neck,
                 copedent::Stance stance) {
    return withDrop(std::move(targets), copedent, neck, copedent::Stops{stance, 0});
}

Targets withDrop(Targets targets, const copedent::Copedent& copedent, copedent::NeckId neck,
                 copedent::Stops stops) {
    const double drop = stanceDrop(copedent, neck, stops);
    if (drop == 0.0)
        return targets;
    const double reference = referenceHz(copedent.tuning);
    for (auto& target : targets) {
        if (!target || !target->place.column.isOpen())
            continue;
        // The drop is added to the cents already there, so the targets passed in must not carry
        // one yet; a second call would flatten them twice.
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
        // Positive when the heard pitch is sharp of the target: 441 Hz against 440 gives about
        // +3.9.
        const double cents = 1200.0 * std::log2(hertz / target->hertz);
        // Two strings tuned to one pitch tie exactly.
        const bool pulledTie = reading.target && std::abs(std::abs(cents) - nearest) < 1e-9 &&
                               reading.target->place.column.isOpen() &&
                               !target->place.column.isOpen();
        // The strict comparison leaves an exact tie with the string found first, the lower number,
        // unless pulledTie hands it to a pulled string. The tolerance in pulledTie keeps rounding
        // in the logarithm from hiding a tie.
        if (!reading.target || std::abs(cents) < nearest || pulledTie) {
            reading.target = target;
            reading.cents = cents;
            nearest = std::abs(cents);
        }
    }
    if (reading.target && nearest <= CaptureCents)
        return reading;
    // No target is close enough, so the reading falls back to equal temperament at the given
    // reference: with 440, a heard 441 Hz is 69.039 semitones, which gives MIDI 69 and +3.9 cents.
    const double semitones = 69.0 + 12.0 * std::log2(hertz / referenceHz);
    const double midi = std::round(semitones);
    return {std::nullopt, 100.0 * (semitones - midi), {static_cast<int>(midi)}};
}

std::string anyPitchName(copedent::Pitch pitch) {
    // Rounding down rather than towards zero keeps negative MIDI numbers in the right octave: 69
    // gives 4, and -1 gives -2 where integer division would give -1.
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
