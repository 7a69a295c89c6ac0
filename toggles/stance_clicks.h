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

// A click or a Shift+click of a control's button.
struct StopClick {
    int control = 0;
    bool shift = false;
    bool operator==(const StopClick&) const = default;
};
// The clicks that bring the controls from `now` to exactly `wanted` on the
// neck, half stops included: releases first (a click releases from either
// stop), then each control wanted engaged is clicked and each wanted at its
// half stop Shift+clicked, in window order. Nothing when a control of
// `wanted` does not act on the neck, or is wanted at a half stop it lacks.
std::optional<std::vector<StopClick>> clicksToStops(const copedent::Neck& neck, copedent::Stops now,
                                                    copedent::Stops wanted);

// The controls the tuning switch releases on its way to the neck `to`: of
// the default thirteen, those the window's switch has always released
// (ReleasedOnSwitchToE9th, ReleasedOnSwitchToC6th) and no other; of any
// other control, those that move no string on that neck.
copedent::Stance releasedOnSwitch(const copedent::Copedent& copedent, copedent::NeckId to);

} // namespace tolvane::toggles
