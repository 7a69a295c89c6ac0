/*
 * Blanks the fret cells whose note fails a test. noteKeeper and chordKeeper build the test,
 * keepFrets applies it to each fret, and keepNote and keepChordTones join the two. blankFrets
 * needs no test.
 */
#include "finders.h"

#include "theory/vocabulary.h"

#include <algorithm>

namespace tolvane {

std::function<bool(NoteNumber)> noteKeeper(std::string_view entry) {
    // The lambda holds a view, not a copy, so the entry's characters must outlive the returned
    // function.
    return [entry](NoteNumber n) { return ChromaticNames[n] == entry; };
}

std::function<bool(NoteNumber)> chordKeeper(NoteNumber key, int chordType) {
    const theory::ToneSet tones = theory::windowChordType(chordType).tones;
    return
        [tones, key](NoteNumber n) { return theory::hasTone(tones, theory::pitchClass(n - key)); };
}

void keepFrets(StringGrid& grid, const FretNotes& notes,
               const std::function<bool(NoteNumber)>& keep) {
    for (int row = 1; row <= static_cast<int>(notes.size()); ++row) {
        // Grid rows start at 1 here, so row 1 reads notes[0]; frets index the string directly, and
        // its element 0 is skipped.
        const auto& string = notes[static_cast<std::size_t>(row - 1)];
        for (int fret = 1; fret <= FretCount; ++fret) {
            if (!keep(string[static_cast<std::size_t>(fret)]))
                grid.setCell(fret, row, "");
        }
    }
}

void keepNote(StringGrid& grid, const FretNotes& notes, std::string_view entry) {
    keepFrets(grid, notes, noteKeeper(entry));
}

void keepChordTones(StringGrid& grid, const FretNotes& notes, NoteNumber key, int chordType) {
    keepFrets(grid, notes, chordKeeper(key, chordType));
}

void blankFrets(StringGrid& grid) {
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int fret = 1; fret <= FretCount; ++fret)
            grid.setCell(fret, row, "");
    }
}

} // namespace tolvane
