#include "degrees.h"

#include "steel.h"
#include "theory/vocabulary.h"

#include <optional>
#include <string>

namespace tolvane {

namespace {

struct Chord {
    int key;
    std::string caption;
};

// The chord the last submit looked for, or nothing when it looked for none.
std::optional<Chord> submittedChord(const TSteelGuitar& form) {
    if (!form.RadioButton4.checked())
        return std::nullopt;
    const std::optional<int> key = copedent::pitchClassOf(form.Edit1.text());
    if (!key)
        return std::nullopt;
    for (const Control* child : form.GroupBox3.children()) {
        if (child->kind() == Kind::RadioButton && static_cast<const RadioButton*>(child)->checked())
            return Chord{*key, child->caption()};
    }
    return std::nullopt;
}

bool isChordTone(const Chord& chord, int note) {
    const theory::ChordType* type = theory::chordTypeOfCaption(chord.caption);
    return type && theory::hasTone(type->tones, theory::pitchClass(note - chord.key));
}

void describe(StringGrid& grid, const std::optional<Chord>& chord) {
    for (int row = grid.fixedRows; row < grid.rowCount(); ++row) {
        for (int col = grid.fixedCols; col < grid.colCount(); ++col) {
            std::string description;
            const auto note = copedent::pitchClassOf(grid.cell(col, row));
            // Only a tone of the chord has a degree in it: after a pedal
            // press every fret shows again, and "C#: b9 of C Maj" would say
            // the finder kept a note it does not keep.
            if (chord && note && isChordTone(*chord, *note))
                description =
                    theory::degreeDescription(*note, chord->key, chord->caption).value_or("");
            grid.setCellDescription(col, row, description);
        }
    }
}

} // namespace

Connection<std::string_view, int> describeDegrees(TSteelGuitar& form) {
    // The key is the submit's, not the box's: a key typed and not yet
    // submitted has filtered nothing.
    return {form.dispatcher.finished, [&form, chord = std::optional<Chord>{}, described = false](
                                          std::string_view handler, int depth) mutable {
                if (handler == "Button15Click")
                    chord = submittedChord(form);
                if (depth != 0)
                    return;
                const bool describing = form.RadioButton4.checked() && chord;
                // Outside Get Chord every description is already empty: no
                // pass over the 240 cells after each pedal press.
                if (describing || described)
                    describe(form.StringGrid1, describing ? chord : std::nullopt);
                described = describing;
            }};
}

} // namespace tolvane
