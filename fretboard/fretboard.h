// The fretboard: a grid is the system's only store of notes. Column 0 holds
// the open note of strings 1 to 10 (rows 1 to 10), row 0 the fret numbers "0"
// to "24", and every other cell the note of its string at its fret, derived
// from column 0. These routines work on whatever grid they are handed; the
// form binds them to its own.
#pragma once

#include "controls/controls.h"
#include "copedent/copedent.h"
#include "notes.h"

#include <array>
#include <string_view>

namespace tolvane {

inline constexpr int StringCount = 10;
inline constexpr int FretCount = 24;

// Rewrites frets 1 to 24 of every string from the open notes in column 0. A
// string whose open note is not a note name is filled like the nearest string
// above it that has one (from "C" where none has): the note number carries
// over from string to string.
void fillFrets(StringGrid& grid);

// Writes "0" to the corner cell and the neck's open notes to column 0.
void writeOpenNotes(StringGrid& grid, const copedent::Neck& neck);

// Writes only the neck's open notes to column 0, the corner left alone.
void writeOpenStrings(StringGrid& grid, const copedent::Neck& neck);

// Writes the fret numbers "0" to "24" to row 0.
void writeFretNumbers(StringGrid& grid);

// The note a pitch shows in the grid: its pitch class in the window's spelling.
std::string_view noteName(copedent::Pitch pitch);

// The notes the neck's open strings show, string 1 first.
using OpenNotes = std::array<std::string_view, StringCount>;
OpenNotes openNotes(const copedent::Neck& neck);

} // namespace tolvane
