/*
 * Pitches become a column of pitch classes, the column becomes note numbers for every string and
 * fret, and those become the texts of the cells. Both fills take one path, the plain one with a
 * filter that keeps every note.
 */
#include "fretboard.h"

#include <string>

namespace tolvane {

FretNotes fretNotes(const NoteColumn& column) {
    FretNotes notes(column.size());
    NoteNumber n = 1; // carried from string to string, never reset
    for (std::size_t s = 0; s < notes.size(); ++s) {
        // An empty entry leaves n as the string above ended. As 24 frets are two octaves, that is
        // the number it opened with: pitch class 4 opens at 5, reaches 12 at fret 7, wraps to 1 at
        // fret 8 and is 5 again at fret 24.
        if (column[s])
            n = *column[s] + 1;
        notes[s][0] = n;
        for (int fret = 1; fret <= FretCount; ++fret) {
            n = nextNoteNumber(n);
            notes[s][static_cast<std::size_t>(fret)] = n;
        }
    }
    return notes;
}

NoteColumn noteColumn(std::span<const copedent::Pitch> pitches) {
    NoteColumn column(pitches.size());
    for (std::size_t s = 0; s < column.size(); ++s)
        column[s] = pitches[s].pitchClass();
    return column;
}

void fillFrets(StringGrid& grid, const NoteColumn& column) {
    fillFrets(grid, column, [](NoteNumber) { return true; });
}

void fillFrets(StringGrid& grid, const NoteColumn& column,
               const std::function<bool(NoteNumber)>& keep) {
    const FretNotes notes = fretNotes(column);
    for (int row = 1; row <= static_cast<int>(notes.size()); ++row) {
        const auto& string = notes[static_cast<std::size_t>(row - 1)];
        for (int fret = 1; fret <= FretCount; ++fret) {
            const NoteNumber note = string[static_cast<std::size_t>(fret)];
            grid.setCell(fret, row, keep(note) ? ChromaticNames[note] : std::string_view());
        }
    }
}

std::string_view noteName(copedent::Pitch pitch) {
    // Pitch classes count from 0 and ChromaticNames from 1, hence the added one.
    return ChromaticNames[pitch.pitchClass() + 1];
}

void writeColumn(StringGrid& grid, std::span<const copedent::Pitch> pitches) {
    grid.setCell(0, 0, "0");
    for (int row = 1; row <= static_cast<int>(pitches.size()); ++row)
        grid.setCell(0, row, noteName(pitches[static_cast<std::size_t>(row - 1)]));
}

void writeFretNumbers(StringGrid& grid) {
    for (int fret = 0; fret <= FretCount; ++fret)
        grid.setCell(fret, 0, std::to_string(fret));
}

} // namespace tolvane
