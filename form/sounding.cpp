/*
 * Derives what the strings sound from the checked neck and the engaged controls, afresh at each
 * call and with no state of its own. One path takes the form's held pitches, which columnZero
 * reduces to pitch classes. The other goes from the filtered stops to tuner targets, and fretHertz
 * raises one of those to a fret.
 */
#include "sounding.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

copedent::Stops stopsOn(const TSteelGuitar& form, const copedent::Neck& neck) {
    copedent::Stops stops = form.stops();
    for (int control = 0; control < form.copedent().controlCount(); ++control) {
        if (!neck.acts(control)) {
            // Bit n stands for control n: control 3 has the mask 8, which is cleared from both the
            // full and the half stops.
            const auto bit = static_cast<copedent::Stance>(1U << control);
            stops.engaged = static_cast<copedent::Stance>(stops.engaged & ~bit);
            stops.half = static_cast<copedent::Stance>(stops.half & ~bit);
        }
    }
    return stops;
}

copedent::Stance engagedStance(const TSteelGuitar& form, const copedent::Neck& neck) {
    return stopsOn(form, neck).engaged;
}

copedent::Stance engagedStance(const TSteelGuitar& form) {
    const copedent::Neck* neck = form.checkedNeck();
    return neck ? engagedStance(form, *neck) : copedent::Stance{0};
}

std::vector<std::optional<int>> columnZero(const TSteelGuitar& form) {
    const auto pitches = openPitches(form);
    std::vector<std::optional<int>> column(pitches.size());
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (pitches[i])
            column[i] = pitches[i]->pitchClass();
    }
    return column;
}

std::vector<std::optional<copedent::Pitch>> openPitches(const TSteelGuitar& form) {
    const copedent::Neck* neck = form.checkedNeck();
    // The size still follows the board, so a caller can index by string with no neck checked: 11
    // rows with one fixed give ten empty entries.
    if (!neck)
        return std::vector<std::optional<copedent::Pitch>>(
            static_cast<std::size_t>(form.StringGrid1.rowCount() - form.StringGrid1.fixedRows));
    const auto held = form.heldPitches(*neck);
    return {held.begin(), held.end()};
}

std::optional<copedent::NeckId> checkedNeckId(const TSteelGuitar& form) {
    if (form.RadioButton1.checked())
        return copedent::NeckId::E9th;
    if (form.RadioButton2.checked())
        return copedent::NeckId::C6th;
    return std::nullopt;
}

tuning::Targets soundingTargets(const TSteelGuitar& form) {
    const auto id = checkedNeckId(form);
    if (!id)
        return {};
    // The same filtered stops go to the targets and to the drop, so both work from one set of
    // engaged controls.
    const copedent::Stops stops = stopsOn(form, form.copedent().neck(*id));
    return tuning::withDrop(tuning::targets(form.copedent(), *id, stops), form.copedent(), *id,
                            stops);
}

std::optional<double> fretHertz(const tuning::Targets& targets, int string, int fret) {
    if (string < 1 || string > copedent::MaxStrings)
        return std::nullopt;
    const auto& target = targets[static_cast<std::size_t>(string - 1)];
    if (!target)
        return std::nullopt;
    // Twelve frets double the frequency: a target of 110 Hz gives 220 Hz at fret 12.
    return target->hertz * std::exp2(fret / 12.0);
}

} // namespace tolvane
