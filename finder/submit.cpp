// The submit ("Enter and submit"): it refreshes the tuning label and every
// fret from column 0, then blanks every fret that is not the wanted note
// (Get Note) or a tone of the wanted chord (Get Chord). Column 0 and row 0
// are never filtered.
#include "app/steel.h"
#include "chords.h"
#include "fretboard/fretboard.h"

#include <algorithm>
#include <array>
#include <string>

namespace tolvane {

namespace {

using T = TSteelGuitar;

// The chord-type buttons in the order they are tested, "Maj" first.
constexpr std::array<RadioButton T::*, ChordTypeCount> chordButtons{
    &T::RadioButton5, &T::RadioButton6,  &T::RadioButton7,  &T::RadioButton8,
    &T::RadioButton9, &T::RadioButton10, &T::RadioButton11, &T::RadioButton12};

// Keeps the fret cells for which keep(text) holds and blanks the others.
template <typename Keep> void filterFrets(StringGrid& grid, Keep keep) {
    for (int row = 1; row <= StringCount; ++row) {
        for (int fret = 1; fret <= FretCount; ++fret) {
            if (!keep(grid.cell(fret, row)))
                grid.setCell(fret, row, "");
        }
    }
}

void noteFinder(TSteelGuitar& form) {
    const std::string entry = form.Edit1.text();
    filterFrets(form.StringGrid1, [&entry](const std::string& cell) { return cell == entry; });
}

void chordFinder(TSteelGuitar& form) {
    const NoteNumber key = NoteNumberOf(form.Edit1.text(), 0);
    const auto checked = std::find_if(chordButtons.begin(), chordButtons.end(),
                                      [&form](auto button) { return (form.*button).checked(); });
    if (key == 0 || checked == chordButtons.end()) {
        filterFrets(form.StringGrid1, [](const std::string&) { return false; });
        return;
    }
    const Scale& scale = KeyScales[key];
    const std::span<const int> tones = ChordTones(static_cast<int>(checked - chordButtons.begin()));
    filterFrets(form.StringGrid1, [&](const std::string& cell) {
        return std::any_of(tones.begin(), tones.end(), [&](int index) {
            return cell == scale[static_cast<std::size_t>(index)];
        });
    });
    form.Label16.setCaption(ScaleText(key));
}

} // namespace

void TSteelGuitar::Button15Click(Control*) {
    if (RadioButton1.checked()) {
        Label9.setCaption("E9th Tuning");
        FillFrets();
    }
    if (RadioButton2.checked()) {
        Label9.setCaption("C6TH Tuning");
        FillFrets();
    }
    if (RadioButton3.checked())
        noteFinder(*this);
    if (RadioButton4.checked())
        chordFinder(*this);
}

} // namespace tolvane
