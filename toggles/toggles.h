// The pedals and knee levers. Each is a two-state toggle whose state is its
// indicator label's caption and nothing else: the released caption means
// released, any other caption engaged. What a toggle does comes from the
// copedent in force: a click on a neck where the control changes some string
// flips the indicator, writes each string it changes (its engaged note when
// engaging, its open note when releasing; the last write to a string wins)
// and refills the frets; on a neck where it changes nothing, it does nothing.
//
// Controls are numbered in the window's order (copedent::ControlCaptions):
// pedals A, B, C, 4 to 8, then LKL, LKR, K, RKL, RKR.
#pragma once

#include "controls/controls.h"
#include "copedent/copedent.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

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

// The indicators the tuning switch releases, by the neck it switches to.
// RKL and RKR act in both tunings; only the switch to E9th releases them.
// Indicators not listed keep their caption and colour into the new tuning.
inline constexpr std::array<int, 7> ReleasedOnSwitchToE9th{3, 4, 5, 6, 7, 11, 12};
inline constexpr std::array<int, 6> ReleasedOnSwitchToC6th{0, 1, 2, 8, 9, 10};

bool isEngaged(const Label& indicator, int control);

// What a click of the control writes into column 0 for the string: its
// engaged pitch (the open pitch moved by the change) when the click engages,
// its open pitch when it releases; nothing for a string the control leaves
// alone. toggle() writes it, and the stance planner (stance_clicks.h) works
// its clicks out from it.
std::optional<copedent::Pitch> writtenPitch(const copedent::Neck& neck, int control, int string,
                                            bool engage);

// A click of the control on the neck: see above. The grid's column 0 holds
// the strings' notes, rows 1 to 10.
void toggle(const copedent::Neck& neck, int control, Label& indicator, StringGrid& grid);

// Shows the indicator released (its released caption on clBtnShadow); no note
// is written.
void release(Label& indicator, int control);

} // namespace tolvane::toggles
