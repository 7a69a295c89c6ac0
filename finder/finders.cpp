#include "finders.h"

#include "theory/vocabulary.h"

#include <algorithm>

namespace tolvane {

namespace {

// Blanks the fret cells whose note keep(note) refuses.
template <typename Keep> void filterFrets(StringGrid& grid, const FretNotes& notes, Keep keep) {
    for (int row = 1; row <= StringCount; ++row) {
        const auto& string = notes[static_cast<std::size_t>(row - 1)];
        for (int fret = 1; fret <= FretCount; ++fret) {
            if (!keep(string[static_cast<std::size_t>(fret)]))
                grid.setCell(fret, row, "");
        }
    }
}

} // namespace

void keepNote(StringGrid& grid, const FretNotes& notes, std::string_view entry) {
    filterFrets(grid, notes, [entry](NoteNumber n) { return ChromaticNames[n] == entry; });
}

void keepChordTones(StringGrid& grid, const FretNotes& notes, NoteNumber key, int chordType) {
    const theory::ToneSet tones = theory::windowChordType(chordType).tones;
    filterFrets(grid, notes,
                [&](NoteNumber n) { return theory::hasTone(tones, theory::pitchClass(n - key)); });
}

void blankFrets(StringGrid& grid) {
    for (int row = 1; row <= StringCount; ++row) {
        for (int fret = 1; fret <= FretCount; ++fret)
            grid.setCell(fret, row, "");
    }
}

} // namespace tolvane
