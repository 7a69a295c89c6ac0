// What must hold of the main window after any action whatever, checked on the
// controls themselves. The fuzz target and the stress tests share it.
//
// The note names come from the tests' own table (note_names.h), not the program,
// so that the program is not checked against itself.
#pragma once

#include "form/steel.h"
#include "tests/common/note_names.h"

#include <array>
#include <string>
#include <string_view>

namespace tolvane::robustness {

using tests::kNotes;
using tests::positionOf;

// Returns what is wrong with the window, or the empty text:
// - the grid is 25 columns by a row per string of the neck shown, and one
//   more; row 0 reads "0" to "24";
// - column 0 holds a note name on every string;
// - every fret cell is empty or the note that many semitones above its
//   string's open note;
// - each radio group has exactly one button checked, and the chord types
//   show exactly when Get Chord is checked;
// - the list's selection is -1 or one of its items.
inline std::string formProblems(const TSteelGuitar& form) {
    std::string wrong;
    const StringGrid& grid = form.StringGrid1;
    const copedent::Neck& shown = form.copedent().neck(
        form.RadioButton2.checked() ? copedent::NeckId::C6th : copedent::NeckId::E9th);
    const int strings = shown.stringCount();
    if (grid.colCount() != 25 || grid.rowCount() != strings + 1)
        return "the grid is " + std::to_string(grid.colCount()) + " x " +
               std::to_string(grid.rowCount()) + " for " + std::to_string(strings) + " strings\n";
    for (int col = 0; col < 25; ++col) {
        if (grid.cell(col, 0) != std::to_string(col))
            wrong +=
                "row 0, column " + std::to_string(col) + " holds \"" + grid.cell(col, 0) + "\"\n";
    }
    for (int row = 1; row <= strings; ++row) {
        const int open = positionOf(grid.cell(0, row));
        if (open < 0) {
            wrong += "string " + std::to_string(row) + " has the open note \"" + grid.cell(0, row) +
                     "\"\n";
            continue;
        }
        for (int fret = 1; fret <= 24; ++fret) {
            const std::string& cell = grid.cell(fret, row);
            const std::string_view want = kNotes[static_cast<std::size_t>((open + fret) % 12)];
            if (!cell.empty() && cell != want)
                wrong += "string " + std::to_string(row) + ", fret " + std::to_string(fret) +
                         " holds \"" + cell + "\", not blank or \"" + std::string(want) + "\"\n";
        }
    }
    const auto checkedAmong = [](std::initializer_list<const RadioButton*> group) {
        int checked = 0;
        for (const RadioButton* radio : group)
            checked += radio->checked() ? 1 : 0;
        return checked;
    };
    if (checkedAmong({&form.RadioButton1, &form.RadioButton2}) != 1)
        wrong += "the tuning group has not exactly one button checked\n";
    if (checkedAmong({&form.RadioButton3, &form.RadioButton4}) != 1)
        wrong += "the mode group has not exactly one button checked\n";
    if (checkedAmong({&form.RadioButton5, &form.RadioButton6, &form.RadioButton7,
                      &form.RadioButton8, &form.RadioButton9, &form.RadioButton10,
                      &form.RadioButton11, &form.RadioButton12}) != 1)
        wrong += "the chord-type group has not exactly one button checked\n";
    if (form.GroupBox3.visible() != form.RadioButton4.checked())
        wrong += "the chord types are shown in the wrong mode\n";
    const int index = form.ListBox1.itemIndex();
    if (index < -1 || index >= static_cast<int>(form.ListBox1.items.size()))
        wrong += "the list selects item " + std::to_string(index) + "\n";
    return wrong;
}

} // namespace tolvane::robustness
