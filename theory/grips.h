// Grips: where on a neck a chord can be played. A grip is a fret, a stance
// the player's feet and knees can make, and three or four strings within a
// hand's reach that sound the chord's required tones and nothing outside it,
// with no control engaged for nothing and no doubled tone. This file owns
// which stances are legal, the rules a grip obeys, their one total order and
// the grip's line of text; the copedent supplies the pitches.
//
// The stances are made over the copedent's own list of controls, by their
// kinds: pedals, the levers of each knee and wrist, locks; a control with a
// half stop may be at it. "No split unless declared" is read as a property of
// the stance on the whole neck: a stance in which one control raises and
// another lowers any string of the neck, played or not, is offered only when
// the neck declares that pair of controls a split. The functions without a
// list of controls are over the window's default thirteen.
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
    // The controls of the stance (engaged or at their half stop), and those
    // of them at their half stop.
    copedent::Stance stance = 0;
    std::vector<int> strings; // ascending
    std::vector<int> notes;   // the strings' pitch classes, in the same order
    copedent::Stance half = 0;

    copedent::Stops stops() const { return {stance & ~half, half}; }
    bool operator==(const Grip&) const = default;
};

// The contract's total order: fewer controls, lower fret, lower lowest
// string, the strings compared in ascending order, then the controls
// compared in the window's order, then of the same controls, one at its half
// stop before the same engaged.
bool gripBefore(const Grip& a, const Grip& b);
// The last steps alone: of two stances with as many controls, the first to
// hold a control the other leaves released, in the window's order; of two
// with the same controls, the first to have one at its half stop that the
// other has engaged.
bool stanceBefore(copedent::Stance a, copedent::Stance b);
bool stanceBefore(copedent::Stops a, copedent::Stops b);

// Only controls of the list that act on the neck; no pedal, one, or two next
// to each other among the pedals in the list's order; at most one lever of
// each knee and each wrist; any locks; a control at its half stop only where
// it has one; no string of the neck raised by one control and lowered by
// another unless the neck declares the pair a split.
bool isLegalStance(const copedent::Controls& controls, const copedent::Neck& neck,
                   copedent::Stops stance);
bool isLegalStance(const copedent::Neck& neck, copedent::Stance stance);

// The most controls a legal stance can hold over the list: two pedals, a
// lever of each knee and wrist the list has, and every lock.
int widestStance(const copedent::Controls& controls);

// What a dialog narrows the list to. The defaults keep every grip.
struct GripFilter {
    int maxControls = copedent::MaxControls;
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
    GripFinder(const copedent::Controls& controls, const copedent::Neck& neck);
    explicit GripFinder(const copedent::Neck& neck);

    // Every grip of the chord on `root` (a pitch class), in order.
    std::vector<Grip> find(int root, const ChordType& type, const GripFilter& filter = {}) const;

    // The legal stances in which every control moves some string, in the
    // grips' order of stances.
    std::vector<copedent::Stops> stances() const;
    int stringCount() const { return strings_; }

private:
    struct Candidate {
        copedent::Stops stops;
        copedent::Stance stance; // engaged or at the half stop
        int controls;
        std::array<int, copedent::MaxStrings> openPitchClass; // string 1 first
        // For each engaged control, the strings (bit s-1) whose note its
        // release would change; a grip must play one of each.
        std::vector<unsigned> releaseMoves;
    };
    std::vector<Candidate> candidates_;
    int strings_ = 0;
};

std::vector<Grip> findGrips(const copedent::Controls& controls, const copedent::Neck& neck,
                            int root, const ChordType& type, const GripFilter& filter = {});
std::vector<Grip> findGrips(const copedent::Neck& neck, int root, const ChordType& type,
                            const GripFilter& filter = {});

// The grips a window asks for, kept: one finder per neck (the tuning and
// changes of a neck of a copedent), built when that neck is first asked
// about, and each chord's list found once per finder. Switching between the
// necks, or between two copedents and back, searches nothing again. The
// necks and the lists kept are bounded; the oldest go first.
class GripLibrary {
public:
    // The finder of this neck under these controls, built if no equal neck
    // and list has one.
    const GripFinder& finder(const copedent::Controls& controls, const copedent::Neck& neck);
    const GripFinder& finder(const copedent::Neck& neck);
    // GripFinder::find on that neck, from the lists kept when it was asked
    // before. The list stays valid until the library drops it: another
    // MaxLists chords later on that neck, or MaxNecks other necks later.
    const std::vector<Grip>& find(const copedent::Controls& controls, const copedent::Neck& neck,
                                  int root, const ChordType& type, const GripFilter& filter = {});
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
        copedent::Controls controls;
        copedent::Neck neck;
        std::unique_ptr<GripFinder> finder;
        std::deque<std::pair<Query, std::unique_ptr<std::vector<Grip>>>> lists; // oldest first
    };
    Shelf& shelf(const copedent::Controls& controls, const copedent::Neck& neck);
    std::deque<Shelf> shelves_; // the neck asked about last at the back
};

// "open", or the names of the stance's controls joined by "+" in the list's
// order, a control at its half stop written "NAME/half": "P5+RKR/half".
std::string stanceText(const copedent::Controls& controls, copedent::Stops stance);
std::string stanceText(copedent::Stance stance);
// "grip FRET STANCE STRINGS NOTES": "grip 0 open 3,4,5 Ab,E,B".
std::string gripLine(const copedent::Controls& controls, const Grip& grip);
std::string gripLine(const Grip& grip);
// Each grip's line, then "grips: N", every line ending in "\n".
std::string gripsText(const copedent::Controls& controls, std::span<const Grip> grips);
std::string gripsText(std::span<const Grip> grips);

} // namespace tolvane::theory
