// The note and chord finders: each keeps the fret cells of a grid that show
// what is looked for and blanks the others. Column 0 and row 0 are never
// touched, and a kept cell is never rewritten.
#pragma once

#include "chord_keys.h"
#include "controls/controls.h"

#include <string_view>

namespace tolvane {

// Keeps the frets that read exactly the entry.
void keepNote(StringGrid& grid, std::string_view entry);

// Keeps the frets that read a tone of the chord type (0 "Maj" to 7 "b 5th")
// in the key.
void keepChordTones(StringGrid& grid, NoteNumber key, int chordType);

// Blanks every fret.
void blankFrets(StringGrid& grid);

} // namespace tolvane
