// The pedals and knee levers as the window shows them. Each is a two-state
// toggle whose state is one bit of the form's stance (copedent::Stance);
// its indicator label is drawn from that bit and never read back. What a
// toggle does comes from the copedent in force: a click on a neck where the
// control changes some string flips it; on a neck where it changes nothing,
// the click does nothing.
//
// Controls are numbered in the window's order (copedent::ControlCaptions):
// pedals A, B, C, 4 to 8, then LKL, LKR, K, RKL, RKR.
#pragma once

#include "controls/controls.h"
#include "copedent/copedent.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::toggles {

struct Captions {
    std::string_view released;
    std::string_view engaged;
};

// What a control's indicator reads in each state.
// clang-format off
inline constexpr std::array<Captions, copedent::ControlCount> IndicatorCaptions{{
    {"UP", "DN"}, {"UP", "DN"}, {"UP", "DN"}, {"UP", "DN"},     // A, B, C, 4
    {"UP", "DN"}, {"UP", "DN"}, {"UP", "DN"}, {"UP", "DN"},     // 5, 6, 7, 8
    {"LKL", "ACTIVE"}, {"LKR", "ACTIVE"}, {"LKUP", "ACTIVE"},   // LKL, LKR, K
    {"RKL", "ACTIVE"}, {"RKR", "ACTIVE"},                       // RKL, RKR
}};
// clang-format on

// The controls the tuning switch releases, by the neck it switches to.
// RKL and RKR act in both tunings; only the switch to E9th releases them.
// Controls not listed stay as they are into the new tuning.
inline constexpr std::array<int, 7> ReleasedOnSwitchToE9th{3, 4, 5, 6, 7, 11, 12};
inline constexpr std::array<int, 6> ReleasedOnSwitchToC6th{0, 1, 2, 8, 9, 10};

// The stance with the control's bit set or cleared.
constexpr copedent::Stance withControl(copedent::Stance stance, int control, bool engaged) {
    const auto bit = static_cast<copedent::Stance>(1U << control);
    return static_cast<copedent::Stance>(engaged ? stance | bit : stance & ~bit);
}

// A click (or its key): released becomes engaged; engaged or at the half
// stop becomes released.
constexpr copedent::ControlState clicked(copedent::ControlState now) {
    return now == copedent::ControlState::Released ? copedent::ControlState::Engaged
                                                   : copedent::ControlState::Released;
}
// A Shift+click: a control with a half stop goes to it, or from it back to
// released; one without a half stop stays as it is.
constexpr copedent::ControlState shiftClicked(copedent::ControlState now, bool hasHalfStop) {
    if (!hasHalfStop)
        return now;
    return now == copedent::ControlState::Half ? copedent::ControlState::Released
                                               : copedent::ControlState::Half;
}
// The stops with the control put in that state.
constexpr copedent::Stops withState(copedent::Stops stops, int control,
                                    copedent::ControlState state) {
    stops.engaged = withControl(stops.engaged, control, state == copedent::ControlState::Engaged);
    stops.half = withControl(stops.half, control, state == copedent::ControlState::Half);
    return stops;
}

// What the indicator of a control of a copedent reads: one of the default
// thirteen as the window has always shown it (by its name); any other by its
// kind, a pedal "UP" and "DN", a lever its name and "ACTIVE", a lock "OPEN"
// and "LOCKED".
struct IndicatorText {
    std::string released;
    std::string engaged;
};
IndicatorText indicatorText(const copedent::Control& control);
// The key of each control of the list, in its order: one of the default
// thirteen keeps the window's own (A, B, C, 4 to 8, Z, X, K, N, M); a pedal
// outside them takes the first digit no control holds (1 to 9, then 0), any
// other control the first free letter of Q W E R T Y U I O P D F G H J L S
// V. Past those, a control has no key (0). Shift with a control's key is its
// Shift+click.
std::vector<char> controlKeys(const copedent::Controls& controls);
inline constexpr std::string_view DefaultKeys = "ABC45678ZXKNM";

// What an indicator reads at the half stop, on clYellow.
inline constexpr std::string_view HalfCaption = "HALF";

// Draws the indicator as the state says: its engaged caption on clLime, its
// released caption on clBtnShadow, or HALF on clYellow.
void showIndicator(Label& indicator, const IndicatorText& text, copedent::ControlState state);
// The same for one of the default thirteen (copedent::ControlCaptions).
void showIndicator(Label& indicator, int control, bool engaged);

} // namespace tolvane::toggles
