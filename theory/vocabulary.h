// Chord theory on pitch classes: the vocabulary of chord types (id, symbol,
// tones, the window's caption), the tones a chord cannot do without, and the
// names of a note's degree above a root. Plain values, no Qt and no copedent:
// naming what strings sound lives in naming.h, grips across the stances of a
// neck in grips.h.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::theory {

// A set of pitch classes (bit 0 for C ... bit 11 for B), or of intervals
// above a root (bit 0 for the root itself).
using ToneSet = std::uint16_t;

inline constexpr int PerfectFifth = 7;

constexpr int pitchClass(int semitones) {
    return ((semitones % 12) + 12) % 12;
}

constexpr ToneSet toneBit(int tone) {
    return static_cast<ToneSet>(1U << pitchClass(tone));
}

constexpr ToneSet toneSet(std::initializer_list<int> tones) {
    ToneSet set = 0;
    for (const int tone : tones)
        set |= toneBit(tone);
    return set;
}

constexpr bool hasTone(ToneSet set, int tone) {
    return (set & toneBit(tone)) != 0;
}

constexpr int toneCount(ToneSet set) {
    return std::popcount(set);
}

// The set moved up by the given semitones, wrapping round the octave: the
// intervals of a chord type moved to a root give the chord's pitch classes.
constexpr ToneSet transposed(ToneSet set, int semitones) {
    const int by = pitchClass(semitones);
    const unsigned wide = static_cast<unsigned>(set) << by;
    return static_cast<ToneSet>((wide | (wide >> 12)) & 0xFFFU);
}

// The members in ascending order.
std::vector<int> tonesOf(ToneSet set);

struct ChordType {
    std::string_view id;      // the command line's and the driver's name for it
    std::string_view symbol;  // appended to the root: "C" + "m7b5"
    ToneSet tones;            // semitones above the root
    std::string_view caption; // the window's radio button, or empty

    bool operator==(const ChordType& other) const { return id == other.id; }
};

// The twenty-seven types in the vocabulary's order, which is also the order
// names of equal standing are listed in.
std::span<const ChordType> vocabulary();
// The position of a type of the vocabulary in it.
int vocabularyIndex(const ChordType& type);
const ChordType* chordType(std::string_view id);
// What a person reads for a type: its symbol ("m7", "(b5)"), or "major" for
// the type whose symbol is empty.
std::string typeLabel(const ChordType& type);
// A chord as a person reads it: "Am7", "C(b5)", "C major".
std::string chordLabel(int root, const ChordType& type);
// The window's eight chord types, in the order of its chord-type buttons:
// "Maj", "Maj7", "7th", "Dim", "Minor", "Min 7th", "+ 9", "b 5th".
inline constexpr int WindowChordTypeCount = 8;
// The type behind the window's chord-type button `button`, 0 to 7.
const ChordType& windowChordType(int button);

// The tones a chord must sound to be that chord: all of them, except that a
// type of four or more tones may leave out its perfect fifth.
ToneSet requiredTones(const ChordType& type);

// The degree of a note `interval` semitones above the root, as the type
// spells it: "R", "b3", "#9" in 7#9, "bb7" in dim7...
std::string_view degreeName(int interval, const ChordType& type);

// What a kept fret cell says about its note in the window's chord, e.g.
// "E: 3 of C Maj": the note, its degree above the key, the key and the
// window's caption of the type. Nothing for a type that is not one of the
// window's eight.
std::optional<std::string> degreeDescription(int note, int key, const ChordType& type);

} // namespace tolvane::theory
