// Grips: where on a neck a chord can be played. A grip is a fret, a stance
// the player's feet and knees can make, and three or four strings within a
// hand's reach that sound the chord's required tones and nothing outside it,
// with no control engaged for nothing and no doubled tone. This file owns
// which stances are legal, the rules a grip obeys, their one total order and
// the grip's line of text; the copedent supplies the pitches.
//
// "No split" is read as a property of the stance on the whole neck: a stance
// that raises and lowers any string of the neck, played or not, is a split
// stance, and the chord tools never offer one.
#pragma once

#include "copedent/copedent.h"
#include "theory/vocabulary.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace tolvane::theory {

inline constexpr int MaxFret = 24;
inline constexpr int MaxGripSpan = 5; // highest string number minus lowest

struct Grip {
    int fret = 0;
    copedent::Stance stance = 0;
    std::vector<int> strings; // ascending
    std::vector<int> notes;   // the strings' pitch classes, in the same order

    bool operator==(const Grip&) const = default;
};

// The contract's total order: fewer controls, lower fret, lower lowest
// string, the strings compared in ascending order, then the controls
// compared in the window's order.
bool gripBefore(const Grip& a, const Grip& b);
// The last step alone: of two stances with as many controls, the first to
// engage a control the other leaves released, in the window's order.
bool stanceBefore(copedent::Stance a, copedent::Stance b);

// Only controls that act on the neck; no pedal, one, or two next to each
// other in the window's order; at most one left-knee and one right-knee
// lever; no string of the neck split.
bool isLegalStance(const copedent::Neck& neck, copedent::Stance stance);

// What a dialog narrows the list to. The defaults keep every grip.
struct GripFilter {
    int maxControls = copedent::ControlCount;
    int lowestFret = 0;
    int highestFret = MaxFret;
    int stringCount = 0; // 3 or 4 for only those grips; 0 for both

    bool keeps(const Grip& grip) const;
};

// Works out once per neck what every legal stance sounds and which strings
// each of its controls moves, so that the grips of many chords on one neck
// cost only the search.
class GripFinder {
public:
    explicit GripFinder(const copedent::Neck& neck);

    // Every grip of the chord on `root` (a pitch class), in order.
    std::vector<Grip> find(int root, const ChordType& type, const GripFilter& filter = {}) const;

    // The legal stances in which every control moves some string.
    std::vector<copedent::Stance> stances() const;

private:
    struct Candidate {
        copedent::Stance stance;
        int controls;
        std::array<int, copedent::StringCount> openPitchClass; // string 1 first
        // For each engaged control, the strings (bit s-1) whose note its
        // release would change; a grip must play one of each.
        std::vector<unsigned> releaseMoves;
    };
    std::vector<Candidate> candidates_;
};

std::vector<Grip> findGrips(const copedent::Neck& neck, int root, const ChordType& type,
                            const GripFilter& filter = {});

// "open", or the engaged controls' captions joined by "+" in the window's order.
std::string stanceText(copedent::Stance stance);
// "grip FRET STANCE STRINGS NOTES": "grip 0 open 3,4,5 Ab,E,B".
std::string gripLine(const Grip& grip);
// Each grip's line, then "grips: N", every line ending in "\n".
std::string gripsText(std::span<const Grip> grips);

} // namespace tolvane::theory
