#include "sounding.h"

#include "toggles/toggles.h"

#include <cmath>

namespace tolvane {

copedent::Stance engagedStance(const TSteelGuitar& form, const copedent::Neck& neck) {
    copedent::Stance stance = 0;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (neck.acts(control) && toggles::isEngaged(form.indicatorOf(control), control))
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
    for (int string = 1; string <= copedent::StringCount; ++string)
        column[static_cast<std::size_t>(string - 1)] =
            copedent::pitchClassOf(form.StringGrid1.cell(0, string));
    return column;
}

std::array<std::optional<copedent::Pitch>, copedent::StringCount>
openPitches(const TSteelGuitar& form) {
    std::array<std::optional<copedent::Pitch>, copedent::StringCount> pitches{};
    const copedent::Neck* neck = form.checkedNeck();
    if (!neck)
        return pitches;
    const auto notes = columnZero(form);
    for (int string = 1; string <= copedent::StringCount; ++string) {
        const auto i = static_cast<std::size_t>(string - 1);
        if (notes[i])
            pitches[i] = copedent::soundingPitch(neck->open(string), *notes[i]);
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
    const copedent::Neck& neck = form.copedent().neck(*id);
    const auto notes = columnZero(form);
    std::array<int, copedent::StringCount> column{};
    for (std::size_t i = 0; i < column.size(); ++i)
        column[i] = notes[i].value_or(0);
    const copedent::Stance stance = engagedStance(form, neck);
    tuning::Targets targets = tuning::withDrop(
        tuning::targets(form.copedent(), *id, column, stance), form.copedent(), *id, stance);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!notes[i])
            targets[i].reset();
    }
    return targets;
}

std::optional<double> fretHertz(const tuning::Targets& targets, int string, int fret) {
    if (string < 1 || string > copedent::StringCount)
        return std::nullopt;
    const auto& target = targets[static_cast<std::size_t>(string - 1)];
    if (!target)
        return std::nullopt;
    return target->hertz * std::exp2(fret / 12.0);
}

} // namespace tolvane
