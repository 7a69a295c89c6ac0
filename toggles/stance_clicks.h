// Which clicks of the pedals and knee levers bring the window to a stance.
// Column 0 always shows the strings as the engaged controls hold them, so
// the order of the clicks decides nothing: each control whose state differs
// is clicked once, releases first, each in the window's order.
#pragma once

#include "copedent/copedent.h"

#include <optional>
#include <vector>

namespace tolvane::toggles {

// The controls to click, in order, to go from the controls `engaged` now to
// exactly the controls of `wanted` engaged on the neck. Nothing when a
// control of `wanted` does not act on the neck (its click changes nothing).
// Controls engaged that do not act on the neck are left alone.
std::optional<std::vector<int>> clicksToStance(const copedent::Neck& neck, copedent::Stance engaged,
                                               copedent::Stance wanted);

// The controls the tuning switch releases on its way to the neck `to`: of
// the default thirteen, those the window's switch has always released
// (ReleasedOnSwitchToE9th, ReleasedOnSwitchToC6th) and no other; of any
// other control, those that move no string on that neck.
copedent::Stance releasedOnSwitch(const copedent::Copedent& copedent, copedent::NeckId to);

} // namespace tolvane::toggles
