/*
 * Works out which controls must change when the window moves to another stance or another neck.
 * clicksToStops compares the two states of each control and lists clicks; clicksToStance is the
 * same calculation without half stops, reduced to control numbers. releasedOnSwitch stands apart
 * and returns a bit mask of controls to release, not clicks.
 */
#include "stance_clicks.h"

#include "toggles.h"

#include <algorithm>

namespace tolvane::toggles {

std::optional<std::vector<StopClick>> clicksToStops(const copedent::Neck& neck, copedent::Stops now,
                                                    copedent::Stops wanted) {
    std::vector<StopClick> releases;
    std::vector<StopClick> settings;
    for (int control = 0; control < copedent::MaxControls; ++control) {
        const copedent::ControlState is = now.state(control);
        const copedent::ControlState want = wanted.state(control);
        // A click here would change nothing, so wanting the control makes the whole request
        // impossible, and clicks already gathered are dropped. If it is merely engaged now, it is
        // skipped.
        if (!neck.acts(control)) {
            if (want != copedent::ControlState::Released)
                return std::nullopt;
            continue;
        }
        if (want == copedent::ControlState::Half && !neck.hasHalfStop(control))
            return std::nullopt;
        if (is == want)
            continue;
        // Going between the half stop and engaged takes two entries for one control: a plain click
        // only releases from the half stop, so a second click has to engage it.
        if (is != copedent::ControlState::Released)
            releases.push_back({control, false});
        if (want != copedent::ControlState::Released)
            settings.push_back({control, want == copedent::ControlState::Half});
    }
    releases.insert(releases.end(), settings.begin(), settings.end());
    return releases;
}

std::optional<std::vector<int>> clicksToStance(const copedent::Neck& neck, copedent::Stance engaged,
                                               copedent::Stance wanted) {
    // With both half masks zero, no control needs more than one click and none needs Shift, so the
    // control number alone tells the whole click.
    const auto clicks = clicksToStops(neck, {engaged, 0}, {wanted, 0});
    if (!clicks)
        return std::nullopt;
    std::vector<int> controls;
    for (const StopClick& click : *clicks)
        controls.push_back(click.control);
    return controls;
}

copedent::Stance releasedOnSwitch(const copedent::Copedent& copedent, copedent::NeckId to) {
    const bool toE9th = to == copedent::NeckId::E9th;
    copedent::Stance released = 0;
    for (int control = 0; control < copedent.controlCount(); ++control) {
        const copedent::Control& each = copedent.controls[static_cast<std::size_t>(control)];
        const auto seed = copedent::controlIndex(each.name);
        // The name alone is not enough: a control that has a default name but differs from the
        // default definition falls under the rule for other controls.
        const bool defaultControl =
            seed && copedent::defaultControls()[static_cast<std::size_t>(*seed)] == each;
        // The has() test must come first, so that neck(to) is asked for only when the copedent has
        // that neck.
        bool release = !copedent.has(to) || !copedent.neck(to).acts(control);
        if (defaultControl) {
            // The release lists use the default numbering, so the seed is looked up, while the bit
            // set below is the control's position in this copedent.
            const auto matches = [&](int index) { return index == *seed; };
            release = toE9th ? std::ranges::any_of(ReleasedOnSwitchToE9th, matches)
                             : std::ranges::any_of(ReleasedOnSwitchToC6th, matches);
        }
        if (release)
            released = withControl(released, control, true);
    }
    return released;
}

} // namespace tolvane::toggles
