// The fretboard: row 0 of a grid holds the fret numbers "0" to "24", column 0
// the note each string (string 1 in row 1, one row a string of the neck)
// sounds open as the pedals and levers hold it, and every other cell the note of its string at its
// fret. The notes come from the caller's typed column (the form's board
// state); nothing here reads a note back from a cell. These routines work on
// whatever grid they are handed; the form binds them to its own.
#pragma once

#include "controls/controls.h"
#include "copedent/copedent.h"
#include "notes.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tolvane {

inline constexpr int FretCount = 24;

// What column 0 holds, string 1 first: each string's pitch class (0 is C), or
// nothing for a string that shows no note. One entry a string of the neck.
using NoteColumn = std::vector<std::optional<int>>;

// The note number (1 "C" to 12 "B") at every fret 0 to 24 of every string,
// string 1 first. A string with no note is filled like the nearest string
// above it that has one (from "C" where none has): the note number carries
// over from string to string.
using FretNotes = std::vector<std::array<NoteNumber, FretCount + 1>>;
FretNotes fretNotes(const NoteColumn& column);

// The column of pitches, as the grid's column 0 shows them.
NoteColumn noteColumn(std::span<const copedent::Pitch> pitches);

// Rewrites frets 1 to 24 of every string from the column's notes (the grid
// has a row for each).
void fillFrets(StringGrid& grid, const NoteColumn& column);
// The same, with a blank where keep refuses the fret's note: a fill and a
// finder in one pass, each cell written once.
void fillFrets(StringGrid& grid, const NoteColumn& column,
               const std::function<bool(NoteNumber)>& keep);

// Writes "0" to the corner cell and the pitches' notes to column 0, string 1
// first.
void writeColumn(StringGrid& grid, std::span<const copedent::Pitch> pitches);

// Writes the fret numbers "0" to "24" to row 0.
void writeFretNumbers(StringGrid& grid);

// The note a pitch shows in the grid: its pitch class in the window's spelling.
std::string_view noteName(copedent::Pitch pitch);

} // namespace tolvane
