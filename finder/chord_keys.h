// The chord finder's key tables and the major-scale text of a key; the
// chord types are the vocabulary's (theory/vocabulary.h).
#pragma once

#include "fretboard/notes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tolvane {

// The twelve notes of a key, index i the note i semitones above the key,
// always in the spellings of ChromaticNames.
using Scale = std::array<std::string_view, 12>;

class KeyScaleTable {
public:
    constexpr KeyScaleTable() {
        for (NoteNumber key = 1; key <= 12; ++key) {
            NoteNumber n = key;
            for (std::string_view& note : scales_[static_cast<std::size_t>(key - 1)]) {
                note = ChromaticNames[n];
                n = nextNoteNumber(n);
            }
        }
    }
    // The table of the key with that number, 1 to 12.
    constexpr const Scale& operator[](NoteNumber key) const { return scales_.at(key - 1); }

private:
    std::array<Scale, 12> scales_{};
};

inline constexpr KeyScaleTable KeyScales;

// "<key> Maj Scale = " and the key's major scale, two blanks between notes.
std::string scaleText(NoteNumber key);

} // namespace tolvane
