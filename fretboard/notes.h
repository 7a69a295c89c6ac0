// The fretboard's view of the note vocabulary: the twelve spellings of
// copedent::PitchClassNames numbered 1 to 12 a semitone apart, as the fret
// fill and the chord finder count them. No other spelling of a note exists:
// "Db", "D#", "c" and "C " are not note names.
#pragma once

#include "copedent/copedent.h"

#include <string_view>

namespace tolvane {

// 1 ("C") to 12 ("B").
using NoteNumber = int;

// The twelve names addressed by NoteNumber: ChromaticNames[1] is "C",
// ChromaticNames[12] is "B".
class NoteTable {
public:
    constexpr std::string_view operator[](NoteNumber n) const {
        return copedent::PitchClassNames.at(static_cast<std::size_t>(n - 1));
    }
    constexpr auto begin() const { return copedent::PitchClassNames.begin(); }
    constexpr auto end() const { return copedent::PitchClassNames.end(); }
};

inline constexpr NoteTable ChromaticNames;

// The number of a note name, compared exactly (case, blanks and length
// count); any other text gives the fallback unchanged.
NoteNumber noteNumberOf(std::string_view text, NoteNumber fallback);

// One semitone up: n + 1, and 1 after 12.
constexpr NoteNumber nextNoteNumber(NoteNumber n) {
    return n == 12 ? 1 : n + 1;
}

} // namespace tolvane
