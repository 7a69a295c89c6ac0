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
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// The grips a window asks for, kept: one finder per neck (the tuning and
// changes of a neck of a copedent), built when that neck is first asked
// about, and each chord's list found once per finder. Switching between the
// necks, or between two copedents and back, searches nothing again. The
// necks and the lists kept are bounded; the oldest go first.
class GripLibrary {
public:
    // The finder of this neck, built if no neck equal to it has one.
    const GripFinder& finder(const copedent::Neck& neck);
    // GripFinder::find on that neck, from the lists kept when it was asked
    // before. The list stays valid until the library drops it: another
    // MaxLists chords later on that neck, or MaxNecks other necks later.
    const std::vector<Grip>& find(const copedent::Neck& neck, int root, const ChordType& type,
                                  const GripFilter& filter = {});

    static constexpr std::size_t MaxNecks = 4; // both necks of two copedents
    static constexpr std::size_t MaxLists = 64;

private:
    struct Query {
        int root;
        std::string_view type; // ChordType::id
        ToneSet tones;
        GripFilter filter;
        bool operator==(const Query& other) const {
            return root == other.root && type == other.type && tones == other.tones &&
                   filter.maxControls == other.filter.maxControls &&
                   filter.lowestFret == other.filter.lowestFret &&
                   filter.highestFret == other.filter.highestFret &&
                   filter.stringCount == other.filter.stringCount;
        }
    };
    struct Shelf {
        copedent::Neck neck;
        std::unique_ptr<GripFinder> finder;
        std::deque<std::pair<Query, std::unique_ptr<std::vector<Grip>>>> lists; // oldest first
    };
    Shelf& shelf(const copedent::Neck& neck);
    std::deque<Shelf> shelves_; // the neck asked about last at the back
};

// "open", or the engaged controls' captions joined by "+" in the window's order.
std::string stanceText(copedent::Stance stance);
// "grip FRET STANCE STRINGS NOTES": "grip 0 open 3,4,5 Ab,E,B".
std::string gripLine(const Grip& grip);
// Each grip's line, then "grips: N", every line ending in "\n".
std::string gripsText(std::span<const Grip> grips);

} // namespace tolvane::theory
