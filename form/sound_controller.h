// The window's sound without a device: which notes a set of the board's
// cells sounds, and the glide each ringing string makes when a pedal or lever
// changes its note. Each string sounds at its tuner target raised by the
// fret in equal-tempered semitones (fretHertz), so that the player hears the
// just open strings against equal frets.
//
// It owns no device and knows no toolkit. Whoever plays (the Sound menu, the
// driver's render) asks it for the notes, tells it which went out, and
// carries out the glides it announces; it asks them back only whether a
// string still rings.
#pragma once

#include "form/steel.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tolvane {

// A cell to sound: a string 1 to the neck's count and a fret 0 to 24.
struct SoundCell {
    int string = 1;
    int fret = 0;
    friend bool operator==(const SoundCell&, const SoundCell&) = default;
};

// A string plucked at a fret, and the frequency that gives now.
struct StringNote {
    int string = 1;
    int fret = 0;
    double hertz = 0.0;
    friend bool operator==(const StringNote&, const StringNote&) = default;
};

class SoundController {
public:
    // Whether a string plucked earlier still rings (the sound device knows).
    using Ringing = std::function<bool(int string)>;

    // The form outlives the controller. Without `ringing` nothing glides.
    explicit SoundController(TSteelGuitar& form, Ringing ringing = {});
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    // What the cell sounds now, or nothing when its string shows no note
    // (no neck checked) or there is no such string.
    std::optional<StringNote> noteAt(SoundCell cell) const;
    // The cells' notes, each string at most once (its first cell counts),
    // lowest first; cells whose string sounds nothing are left out.
    std::vector<StringNote> notesFor(std::span<const SoundCell> cells) const;
    // Every string of the board open, the lowest string first: the open
    // strings strummed.
    std::vector<SoundCell> openStrings() const;
    // The cell at a row and column of the grid, or nothing on the fret
    // numbers' row.
    std::optional<SoundCell> cellAt(int row, int column) const;

    // The notes went out: each string now rings at its note, for its glides.
    void played(std::span<const StringNote> notes);

    // After each action a person took: a string still ringing glides to what
    // its fret gives under the pedals and levers engaged now. Announced once
    // per string whose frequency moved, with its new note.
    Signal<const StringNote&> glided;

private:
    void follow();

    TSteelGuitar& form_;
    Ringing ringing_;
    // What each string was last plucked at, and the frequency it sounds now.
    std::array<std::optional<StringNote>, copedent::MaxStrings> plucked_{};
    Connection<const Action&> actions_;
};

} // namespace tolvane
