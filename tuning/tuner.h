// The tuner's side of the chart: which cell each string sounds now, and which
// string a heard frequency is nearest. The window as it stands is given as
// the checked neck and the controls engaged; each string's column comes from
// the engaged controls that change it: open when none does (or only by 0),
// the first giving the largest raise, else the first giving the most
// negative lowering, and both joined for a split (A+K).
#pragma once

#include "tuning/temperament.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace tolvane::tuning {

// What the strings of the checked neck sound now: one target a string,
// string 1 first (a string without one, past the neck's strings included, is
// no string the tuner can name).
using Targets = std::array<std::optional<Cell>, copedent::MaxStrings>;

// The column each string sounds under the controls' stops: open when none
// moves it (or only by 0); the first control giving the largest raise when
// only raises act, the first giving the most negative lowering when only
// lowerings act, either at the stop it is at ("RKR/half"); both joined for a
// split ("A+K").
copedent::Column soundingColumn(const copedent::Neck& neck, copedent::Stops stops, int string);

Targets targets(const copedent::Copedent& copedent, copedent::NeckId neck, copedent::Stops stops);
Targets targets(const copedent::Copedent& copedent, copedent::NeckId neck,
                copedent::Stance engaged);

// The cabinet drop of a stance on the neck, in cents: its own measured drop
// when the tuning names it; else the sum of the drops of its single controls
// that the tuning names, never below -20.0; else 0.0. Controls that change no
// string on the neck are no part of the stance there.
double stanceDrop(const copedent::Copedent& copedent, copedent::NeckId neck,
                  copedent::Stance stance);
double stanceDrop(const copedent::Copedent& copedent, copedent::NeckId neck, copedent::Stops stops);

// The targets as the tuner aims them with the stance held: the strings whose
// column is open go flat by the stance's drop (their cents and hertz moved,
// the drop noted in the cell); the strings it pulls keep their targets.
Targets withDrop(Targets targets, const copedent::Copedent& copedent, copedent::NeckId neck,
                 copedent::Stance stance);
Targets withDrop(Targets targets, const copedent::Copedent& copedent, copedent::NeckId neck,
                 copedent::Stops stops);

// Strings farther than this from every target are no string at all.
inline constexpr double CaptureCents = 50.0;

struct Reading {
    // The string named, with its target; nothing when none lies within
    // CaptureCents.
    std::optional<Cell> target;
    // With a string: the cents heard from its target. Without: the nearest
    // equal-tempered pitch at the reference, and the cents from it.
    double cents = 0.0;
    copedent::Pitch nearest;
};

// The string nearest the heard frequency in absolute cents. On a tie, a
// string a control pulls (its column is not open: the string the player has
// just pulled) before an open one, then the lower string number. `hertz`
// must be positive.
Reading hear(const Targets& targets, double referenceHz, double hertz);

// "string 3 open Ab4 heard +1.2" or "no string, A4 +3.9"; " drop -1.0" after
// a string whose target a cabinet drop moved.
std::string readingText(const Reading& reading);

// A pitch with its octave in the window's spelling, for any MIDI number (the
// tuner may hear far below octave 0).
std::string anyPitchName(copedent::Pitch pitch);

} // namespace tolvane::tuning
