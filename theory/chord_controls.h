// The controls of the chord tools: everything the Name and Find tabs hold, as
// typed properties with one change signal each. Plain values over the chord
// theory, no Qt and no form: the form's controller (form/chord_controller.h) gives
// the person's writes their meaning and fills in what follows from them, a
// view mirrors every property and writes only what a person does.
//
// A field of the tools is one property here (a filter's also listed among
// the Find tab's inputs and read in filter()); a view shows it in one row
// bound to it.
#pragma once

#include "base/property.h"
#include "theory/grips.h"
#include "theory/naming.h"

#include <array>
#include <string>
#include <vector>

namespace tolvane::theory {

// The Find tab's widest stance over the window's default thirteen: two
// pedals and one lever on each knee. A copedent's own is widestStance().
inline constexpr int MaxStanceControls = 4;

struct ChordTools {
    // ---- The guitar: what the tools work over ------------------------------
    // The checked neck's strings: the Name tab has a tick for each.
    Property<int> neckStrings{copedent::StringCount};
    // The copedent's controls, that the grips' stances are made of and named by.
    Property<copedent::Controls> stanceControls{copedent::defaultControls()};
    // The most controls a stance over them holds: the top of maxControls.
    Property<int> widestStance{MaxStanceControls};

    // ---- Name: what is named ----------------------------------------------
    // The ticked strings, ascending, and the fret they are named at.
    Property<std::vector<int>> strings;
    Property<int> fret{0};
    // The board's highlight: the cells named, by fret, then string. Ticks or
    // a new fret move it to the ticked strings at that fret; a person's
    // selection on the board may hold cells of several frets (a slant).
    Property<std::vector<FrettedString>> cells;

    // ---- Name: what it is called -------------------------------------------
    Property<std::vector<ChordName>> names; // best first; empty: no name
    Property<std::string> nameStatus;       // what was named, or why nothing is

    // ---- Find: the chord and the filters -----------------------------------
    Property<int> root{0}; // pitch class
    Property<int> type{0}; // index in vocabulary()
    Property<int> maxControls{MaxStanceControls};
    Property<int> lowestFret{0};
    Property<int> highestFret{MaxFret};
    Property<int> stringCount{0}; // 3 or 4 for only those grips; 0 for both

    // ---- Find: what was found ----------------------------------------------
    Property<std::vector<Grip>> grips;
    Property<std::string> gripStatus;
    // The row of `grips` shown on the board; -1 for none. A person's choice
    // shows the grip again even when the row is the one chosen before.
    Property<int> chosenGrip{-1};

    // The Find tab's inputs: a person's change of any lists the grips anew.
    std::array<Property<int>*, 6> findInputs() {
        return {&root, &type, &maxControls, &lowestFret, &highestFret, &stringCount};
    }

    const ChordType& chordType() const;
    // "P5+RKR/half", "open": the grip's stance in the copedent's names.
    std::string stanceText(const Grip& grip) const {
        return theory::stanceText(stanceControls.get(), grip.stops());
    }
    GripFilter filter() const {
        return {maxControls.get(), lowestFret.get(), highestFret.get(), stringCount.get()};
    }
};

inline const ChordType& ChordTools::chordType() const {
    return vocabulary()[static_cast<std::size_t>(type.get())];
}

} // namespace tolvane::theory
