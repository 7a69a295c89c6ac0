#include "fretboard.h"

#include <string>

namespace tolvane {

void fillFrets(StringGrid& grid) {
    NoteNumber n = 1; // carried from string to string, never reset
    for (int row = 1; row <= StringCount; ++row) {
        n = noteNumberOf(grid.cell(0, row), n);
        for (int fret = 1; fret <= FretCount; ++fret) {
            n = nextNoteNumber(n);
            grid.setCell(fret, row, ChromaticNames[n]);
        }
    }
}

std::string_view noteName(copedent::Pitch pitch) {
    return ChromaticNames[pitch.pitchClass() + 1];
}

OpenNotes openNotes(const copedent::Neck& neck) {
    OpenNotes notes;
    for (int string = 1; string <= StringCount; ++string)
        notes[static_cast<std::size_t>(string - 1)] = noteName(neck.open(string));
    return notes;
}

void writeOpenStrings(StringGrid& grid, const copedent::Neck& neck) {
    for (int row = 1; row <= StringCount; ++row)
        grid.setCell(0, row, noteName(neck.open(row)));
}

void writeOpenNotes(StringGrid& grid, const copedent::Neck& neck) {
    grid.setCell(0, 0, "0");
    writeOpenStrings(grid, neck);
}

void writeFretNumbers(StringGrid& grid) {
    for (int fret = 0; fret <= FretCount; ++fret)
        grid.setCell(fret, 0, std::to_string(fret));
}

} // namespace tolvane
