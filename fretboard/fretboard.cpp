#include "fretboard.h"

#include "app/steel.h"

#include <string>

namespace tolvane {

void FillFrets() {
    StringGrid& grid = SteelGuitar->StringGrid1;
    NoteNumber n = 1; // carried from string to string, never reset
    for (int row = 1; row <= StringCount; ++row) {
        n = NoteNumberOf(grid.cell(0, row), n);
        for (int fret = 1; fret <= FretCount; ++fret) {
            n = NextNoteNumber(n);
            grid.setCell(fret, row, ChromaticNames[n]);
        }
    }
}

void WriteOpenNotes(TSteelGuitar& form, const Tuning& tuning) {
    form.StringGrid1.setCell(0, 0, "0");
    for (int row = 1; row <= StringCount; ++row)
        form.StringGrid1.setCell(0, row, tuning[static_cast<std::size_t>(row - 1)]);
}

// The initialisation: the checked tuning's label and open notes, the fret
// numbers, every fret. It leaves the pedal and lever indicators alone.
void TSteelGuitar::Button1Click(Control*) {
    const bool e9th = RadioButton1.checked();
    Label9.setCaption(e9th ? "E9th Tuning" : "C6th Tuning");
    WriteOpenNotes(*this, e9th ? E9thOpenNotes : C6thOpenNotes);
    for (int fret = 0; fret <= FretCount; ++fret)
        StringGrid1.setCell(fret, 0, std::to_string(fret));
    FillFrets();
}

void TSteelGuitar::FormCreate(Control*) {
    for (int row = 1; row <= StringCount; ++row)
        StringGrid1.setCell(0, row, E9thOpenNotes[static_cast<std::size_t>(row - 1)]);
    Button1.Click();
}

} // namespace tolvane
