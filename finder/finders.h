// The note and chord finders: each keeps the fret cells of a grid that show
// what is looked for and blanks the others. Which note a fret shows comes
// from the board's typed notes, never from the cell. Column 0 and row 0 are
// never touched, and a kept cell is never rewritten.
#pragma once

#include "chord_keys.h"
#include "controls/controls.h"
#include "fretboard/fretboard.h"

#include <functional>
#include <string_view>

namespace tolvane {

// Keeps the frets whose note reads exactly the entry.
void keepNote(StringGrid& grid, const FretNotes& notes, std::string_view entry);

// Keeps the frets whose note is a tone of the chord type (0 "Maj" to 7
// "b 5th") in the key.
void keepChordTones(StringGrid& grid, const FretNotes& notes, NoteNumber key, int chordType);

// Blanks every fret.
void blankFrets(StringGrid& grid);

// Blanks the frets whose note keep refuses; the others stay as they are.
void keepFrets(StringGrid& grid, const FretNotes& notes,
               const std::function<bool(NoteNumber)>& keep);

// What each finder keeps, for a fill that finds in the same pass.
std::function<bool(NoteNumber)> noteKeeper(std::string_view entry);
std::function<bool(NoteNumber)> chordKeeper(NoteNumber key, int chordType);

} // namespace tolvane
