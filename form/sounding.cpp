#include "sounding.h"

#include <algorithm>
#include <cmath>

namespace tolvane {

copedent::Stance engagedStance(const TSteelGuitar& form, const copedent::Neck& neck) {
    copedent::Stance stance = 0;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (neck.acts(control) && form.isEngaged(control))
            stance = static_cast<copedent::Stance>(stance | (1U << control));
    }
    return stance;
}

copedent::Stance engagedStance(const TSteelGuitar& form) {
    const copedent::Neck* neck = form.checkedNeck();
    return neck ? engagedStance(form, *neck) : copedent::Stance{0};
}

std::array<std::optional<int>, copedent::StringCount> columnZero(const TSteelGuitar& form) {
    std::array<std::optional<int>, copedent::StringCount> column{};
    const auto pitches = openPitches(form);
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (pitches[i])
            column[i] = pitches[i]->pitchClass();
    }
    return column;
}

std::array<std::optional<copedent::Pitch>, copedent::StringCount>
openPitches(const TSteelGuitar& form) {
    std::array<std::optional<copedent::Pitch>, copedent::StringCount> pitches{};
    if (const copedent::Neck* neck = form.checkedNeck()) {
        const auto held = form.heldPitches(*neck);
        std::copy(held.begin(), held.end(), pitches.begin());
    }
    return pitches;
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
    const copedent::Stops stops = form.stops();
    return tuning::withDrop(tuning::targets(form.copedent(), *id, stops), form.copedent(), *id,
                            stops);
}

std::optional<double> fretHertz(const tuning::Targets& targets, int string, int fret) {
    if (string < 1 || string > copedent::MaxStrings)
        return std::nullopt;
    const auto& target = targets[static_cast<std::size_t>(string - 1)];
    if (!target)
        return std::nullopt;
    return target->hertz * std::exp2(fret / 12.0);
}

} // namespace tolvane
