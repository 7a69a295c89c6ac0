#include "finders.h"

#include "fretboard/fretboard.h"

#include <algorithm>
#include <string>

namespace tolvane {

namespace {

// Keeps the fret cells for which keep(text) holds and blanks the others.
template <typename Keep> void filterFrets(StringGrid& grid, Keep keep) {
    for (int row = 1; row <= StringCount; ++row) {
        for (int fret = 1; fret <= FretCount; ++fret) {
            if (!keep(grid.cell(fret, row)))
                grid.setCell(fret, row, "");
        }
    }
}

} // namespace

void keepNote(StringGrid& grid, std::string_view entry) {
    filterFrets(grid, [entry](const std::string& cell) { return cell == entry; });
}

void keepChordTones(StringGrid& grid, NoteNumber key, int chordType) {
    const Scale& scale = KeyScales[key];
    const std::span<const int> tones = chordTones(chordType);
    filterFrets(grid, [&](const std::string& cell) {
        return std::any_of(tones.begin(), tones.end(), [&](int index) {
            return cell == scale[static_cast<std::size_t>(index)];
        });
    });
}

void blankFrets(StringGrid& grid) {
    filterFrets(grid, [](const std::string&) { return false; });
}

} // namespace tolvane
