#include "degrees.h"

#include "steel.h"
#include "theory/vocabulary.h"

#include <optional>
#include <string>

namespace tolvane {

namespace {

struct Chord {
    int key;
    int type; // the window's chord-type button

    bool operator==(const Chord&) const = default;
};

// The chord the last submit looked for, or nothing when it looked for none.
std::optional<Chord> submittedChord(const TSteelGuitar& form) {
    if (!form.RadioButton4.checked())
        return std::nullopt;
    const std::optional<int> key = copedent::pitchClassOf(form.Edit1.text());
    const std::optional<int> type = form.checkedChordType();
    if (!key || !type)
        return std::nullopt;
    return Chord{*key, *type};
}

bool isChordTone(const Chord& chord, int note) {
    return theory::hasTone(theory::windowChordType(chord.type).tones,
                           theory::pitchClass(note - chord.key));
}

// Only a tone of the chord has a degree in it: after a pedal press every fret
// shows again, and "C#: b9 of C Maj" would say the finder kept a note it does
// not keep. The fret numbers, the open strings and the frets the finder
// blanked are no kept frets. The note is the board's, not the cell's text.
std::string describe(const TSteelGuitar& form, const Chord& chord, const StringGrid& grid, int col,
                     int row) {
    if (col < grid.fixedCols || row < grid.fixedRows || row >= grid.rowCount() || col > FretCount ||
        grid.cell(col, row).empty())
        return {};
    const FretNotes notes = form.fretNotes();
    if (static_cast<std::size_t>(row) > notes.size())
        return {};
    const int note = notes[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)] - 1;
    if (!isChordTone(chord, note))
        return {};
    return theory::degreeDescription(note, chord.key, theory::windowChordType(chord.type))
        .value_or("");
}

} // namespace

Connection<const Action&> describeDegrees(TSteelGuitar& form) {
    // The key is the submit's, not the box's: a key typed and not yet
    // submitted has filtered nothing. The grid is handed only the chord; each
    // cell's degree is worked out when someone reads it.
    return {form.actionFinished,
            [&form, chord = std::optional<Chord>{},
             described = std::optional<Chord>{}](const Action& action) mutable {
                if (action.submitted)
                    chord = submittedChord(form);
                const std::optional<Chord> describing =
                    form.RadioButton4.checked() ? chord : std::nullopt;
                if (describing == described)
                    return;
                described = describing;
                if (!describing) {
                    form.StringGrid1.setDescriber({});
                    return;
                }
                form.StringGrid1.setDescriber(
                    [&form, chord = *describing](const StringGrid& grid, int col, int row) {
                        return describe(form, chord, grid, col, row);
                    });
            }};
}

} // namespace tolvane
