// Naming what strings sound: every (root, type) of the vocabulary whose tones
// are exactly the distinct pitch classes sounded, or those tones less a
// perfect fifth the type may leave out, in the order that puts the name to
// show alone first. Works on pitch classes, so that a caller can name what
// the window's column 0 shows as well as what a neck sounds under a stance.
#pragma once

#include "copedent/copedent.h"
#include "theory/vocabulary.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvane::theory {

struct ChordName {
    int root = 0;                    // pitch class
    const ChordType* type = nullptr; // a type of vocabulary()
    int bass = 0;                    // pitch class
    bool fifthLeftOut = false;

    // "C", "Cm7b5", "E/Ab": the root in the window's spelling, the type's
    // symbol, and "/" with the bass when the bass is not the root.
    std::string text() const;
    bool operator==(const ChordName&) const = default;
};

// Every name of the notes sounded (pitch classes, repeats allowed, in any
// order) over the bass, best first: exact before fifth left out, root on the
// bass before the others, types of fewer tones first, then the vocabulary's
// order, then the root's pitch class from C. Fewer than three distinct pitch
// classes have no name.
std::vector<ChordName> nameChord(std::span<const int> pitchClasses, int bass);

// The change a stance makes to a string as the chord tools read it: the
// hold's change (copedent::hold), a declared split's sum included, or nothing
// when one control raises the string and another lowers it and the neck
// declares no such split.
std::optional<int> stanceChange(const copedent::Neck& neck, copedent::Stops stance, int string);

// The names of what `strings` (numbers from 1 to as many as `open` holds, each
// once, any order) sound at `fret`, given the pitch each string sounds open
// (string 1 first); the bass is the lowest of those pitches, which on a pedal
// steel need not be on the highest-numbered string. Throws std::out_of_range
// for a string outside them, and std::invalid_argument for no strings; the
// caller checks what a person typed.
std::vector<ChordName> nameStrings(std::span<const copedent::Pitch> open, int fret,
                                   std::span<const int> strings);
// The same for the notes a window's column 0 shows (pitch classes, string 1
// first, one for each string of the neck) over the neck's open strings: each
// string sounds the pitch its open pitch moves to for that note.
std::vector<ChordName> nameStrings(const copedent::Neck& neck, std::span<const int> columnZero,
                                   int fret, std::span<const int> strings);
// The same for a neck under a stance that splits no string, or only as the
// neck declares.
std::vector<ChordName> nameStrings(const copedent::Neck& neck, copedent::Stops stance, int fret,
                                   std::span<const int> strings);
std::vector<ChordName> nameStrings(const copedent::Neck& neck, copedent::Stance stance, int fret,
                                   std::span<const int> strings);

// A string stopped at a fret: a cell of the board.
struct FrettedString {
    int fret = 0;
    int string = 0; // from 1

    bool operator==(const FrettedString&) const = default;
    auto operator<=>(const FrettedString&) const = default;
};

// The names of what strings stopped at their own frets sound (a slant across
// frets), given the notes a window's column 0 shows over the neck's open
// strings; the bass is the lowest pitch sounded. Throws as nameStrings does,
// and std::invalid_argument for a string stopped twice.
std::vector<ChordName> nameFretted(const copedent::Neck& neck, std::span<const int> columnZero,
                                   std::span<const FrettedString> cells);

// The names' texts joined by ", ", or "none".
std::string namesText(std::span<const ChordName> names);

} // namespace tolvane::theory
