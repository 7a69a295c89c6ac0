// What the form's strings sound now, as the chord tools, the Tuning panel,
// the sound and the driver ask it: the controls engaged as their indicators
// read, and the chart cell each string of the checked neck sounds (the
// tuner's target).
#pragma once

#include "form/steel.h"
#include "tuning/tuner.h"

#include <array>
#include <optional>

namespace tolvane {

// The controls engaged on the neck, as their indicators read; a control
// that does nothing on the neck counts as released, as its click changes
// nothing there.
copedent::Stance engagedStance(TSteelGuitar& form, const copedent::Neck& neck);

// The notes column 0 shows now, string 1 first: what the strings sound open
// under the pedals and levers engaged. Nothing for a cell that shows no note.
std::array<std::optional<int>, copedent::StringCount> columnZero(const TSteelGuitar& form);

// The neck of the checked tuning switch, or nothing while neither is.
std::optional<copedent::NeckId> checkedNeckId(const TSteelGuitar& form);

// What each string of the checked neck sounds now, as the tuner targets it;
// no target for a string whose cell in column 0 shows no note, and none at
// all while no neck is checked.
tuning::Targets soundingTargets(TSteelGuitar& form);

// The frequency string `string` (1 to 10) sounds at `fret`: its tuner target
// raised by `fret` equal-tempered semitones, so that a player hears the just
// open strings against equal frets. Nothing when the string has no target.
std::optional<double> fretHertz(const tuning::Targets& targets, int string, int fret);

} // namespace tolvane
