// What the Chords tool window needs of the main window, and nothing more: the
// neck in force, the notes its open strings sound now, the grid's selection,
// and a way to show a grip there. The application implements it over its
// form and grid widget; the view knows neither.
#pragma once

#include "controls/signal.h"
#include "copedent/copedent.h"
#include "theory/grips.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::view {

// A cell of the main window's grid: a fret (its column) and a string (its row).
struct GridCell {
    int fret = 0;
    int string = 0;

    bool operator==(const GridCell&) const = default;
};

class ChordsHost {
public:
    virtual ~ChordsHost() = default;

    // The checked tuning's neck of the copedent in force, or nullptr while
    // no tuning is checked.
    virtual const copedent::Neck* neck() const = 0;
    // The checked neck and the copedent in force as a person reads them:
    // "C6th (Standard)".
    virtual std::string neckAndCopedent() const = 0;
    // The pitch classes column 0 shows now, string 1 first: what the strings
    // sound open under the pedals and levers engaged. Nothing for a cell that
    // shows no note.
    virtual std::array<std::optional<int>, copedent::StringCount> openNotes() const = 0;
    // The fret cells selected in the grid, by fret, then string.
    virtual std::vector<GridCell> selection() const = 0;
    // Shows the grip as a person would set it up: its stance engaged by
    // clicks on the pedal and lever buttons, its cells selected, its fret in
    // view. False when column 0 could not be made to sound the grip's open
    // notes (two controls that each must write a string last).
    virtual bool showGrip(const theory::Grip& grip) = 0;
    // Sounds the cells selected in the grid, together or strummed one after
    // another. A host without sound returns false, and the window offers no
    // Play button.
    virtual bool canPlay() const { return false; }
    virtual void playSelection(bool /*strum*/) {}

    // After anything that may change what the strings sound or the neck
    // itself: a pedal or lever, the tuning switch, a copedent loaded.
    Signal<> soundChanged;
    Signal<> selectionChanged;
};

} // namespace tolvane::view
