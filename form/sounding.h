// The typed face of the form, as the chord tools, the Tuning panel, the sound,
// the export and the driver read it: which neck and chord type are checked
// (TSteelGuitar::checkedNeck, checkedChordType), the controls engaged, what
// the strings sound open under them as notes and as pitches (what column 0
// shows), and the chart cell each string of the checked neck sounds (the
// tuner's target). With the form's actionFinished (action.h), nobody outside
// the form needs its controls' names.
#pragma once

#include "form/steel.h"
#include "tuning/tuner.h"

#include <array>
#include <optional>
#include <vector>

namespace tolvane {

// Where the controls are on the neck; a control that does nothing on the
// neck counts as released, as its click changes nothing there.
copedent::Stops stopsOn(const TSteelGuitar& form, const copedent::Neck& neck);
// The controls engaged at their full stop on the neck.
copedent::Stance engagedStance(const TSteelGuitar& form, const copedent::Neck& neck);
// The controls engaged on the checked neck; none while no neck is checked.
copedent::Stance engagedStance(const TSteelGuitar& form);

// The notes column 0 shows now, string 1 first: what the strings sound open
// under the pedals and levers engaged. Nothing at all (one entry a row of the
// board) while no neck is checked.
std::vector<std::optional<int>> columnZero(const TSteelGuitar& form);

// The same notes as pitches with their octaves: each string's open pitch on
// the checked neck moved as the engaged controls hold it (copedent::heldPitch),
// as the bass of a chord name and the tuner need them. None while no neck is
// checked.
std::vector<std::optional<copedent::Pitch>> openPitches(const TSteelGuitar& form);

// The neck of the checked tuning switch, or nothing while neither is.
std::optional<copedent::NeckId> checkedNeckId(const TSteelGuitar& form);

// What each string of the checked neck sounds now, as the tuner targets it
// (tuning::targets); none at all while no neck is checked.
tuning::Targets soundingTargets(const TSteelGuitar& form);

// The frequency string `string` (1 to the neck's count) sounds at `fret`: its tuner target
// raised by `fret` equal-tempered semitones, so that a player hears the just
// open strings against equal frets. Nothing when the string has no target.
std::optional<double> fretHertz(const tuning::Targets& targets, int string, int fret);

} // namespace tolvane
