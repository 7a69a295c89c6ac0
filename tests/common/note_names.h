// The tests' own knowledge of notes and open tunings: the twelve note names
// in order and the open notes of both necks, written out here rather than
// taken from the program so that the program is not checked against itself.
// Free of GoogleTest, since the fuzz target shares it through
// form_invariants.h.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane::tests {

inline constexpr std::array<std::string_view, 12> kNotes{"C",  "C#", "D",  "Eb", "E",  "F",
                                                         "F#", "G",  "Ab", "A",  "Bb", "B"};

// Open notes of strings 1 to 10.
inline constexpr std::array<std::string_view, 10> kE9th{"F#", "Eb", "Ab", "E", "B",
                                                        "Ab", "F#", "E",  "D", "B"};
inline constexpr std::array<std::string_view, 10> kC6th{"G", "E", "C", "A", "G",
                                                        "E", "C", "A", "F", "C"};

// Position 0 to 11 of a note name, or -1 for any other text.
inline int positionOf(std::string_view name) {
    for (int i = 0; i < 12; ++i) {
        if (kNotes[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

// The note the given number of semitones above a note name. Any other text
// is the test's own mistake or a broken column 0; it throws, which a test
// reports as a failure.
inline std::string noteAbove(std::string_view open, int semitones) {
    const int start = positionOf(open);
    if (start < 0)
        throw std::invalid_argument("not a note name: \"" + std::string(open) + "\"");
    return std::string(kNotes[static_cast<std::size_t>((start + semitones) % 12)]);
}

} // namespace tolvane::tests
