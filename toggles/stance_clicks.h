// Which clicks of the pedals and knee levers bring the window to a stance.
// A click writes fixed notes (a control's engaged notes, or its strings' open
// notes on release) and the last write to a string wins, so two controls on
// one string, or an indicator engaged over open notes (the initialisation
// rewrites column 0 and leaves the indicators), need the right clicks in the
// right order. This file works that order out on pitch classes, as a
// person would click it; toggles.h does the clicks.
#pragma once

#include "copedent/copedent.h"

#include <array>
#include <optional>
#include <vector>

namespace tolvane::toggles {

// What column 0 holds, string 1 first: a pitch class, or nothing for a cell
// that is no note.
using OpenColumn = std::array<std::optional<int>, copedent::StringCount>;

// What column 0 holds under the stance: each string's open pitch class plus
// its change under the stance. Nothing for a split stance.
std::optional<OpenColumn> stanceColumn(const copedent::Neck& neck, copedent::Stance stance);

// The controls to click, in order, to go from the controls `engaged` now (as
// their indicators read) and column 0 as it is, to exactly the controls of
// `wanted` engaged and column 0 reading stanceColumn(neck, wanted). Releases
// come first, then engagements; engaged controls are kept where that works.
// Nothing when no order of clicks gets there (a split stance, a control that
// does not act on the neck, or two controls that each must write a string
// last). Controls that do not act on the neck are ignored in `engaged`: their
// clicks change nothing.
std::optional<std::vector<int>> clicksToStance(const copedent::Neck& neck, copedent::Stance engaged,
                                               const OpenColumn& column, copedent::Stance wanted);

} // namespace tolvane::toggles
