// The fretboard: StringGrid1 is the system's only store of notes. Column 0
// holds the open note of strings 1 to 10 (rows 1 to 10), row 0 the fret
// numbers "0" to "24", and every other cell the note of its string at its
// fret, derived from column 0 by FillFrets.
#pragma once

#include "notes.h"

namespace tolvane {

class TSteelGuitar;

inline constexpr int StringCount = 10;
inline constexpr int FretCount = 24;

// Rewrites frets 1 to 24 of every string from the open notes in column 0,
// through the global SteelGuitar. A string whose open note is not a note
// name is filled like the nearest string above it that has one (from "C"
// where none has): the note number carries over from string to string.
void FillFrets();

// Writes "0" to the corner cell and the tuning's open notes to column 0.
void WriteOpenNotes(TSteelGuitar& form, const Tuning& tuning);

} // namespace tolvane
