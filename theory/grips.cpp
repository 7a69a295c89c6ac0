#include "theory/grips.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace tolvane::theory {

namespace {

using copedent::ControlCount;
using copedent::Stance;
using copedent::StringCount;

constexpr unsigned PedalMask = (1U << copedent::PedalCount) - 1;
constexpr unsigned LeftKneeMask = 0b111U << 8;  // LKL, LKR, K
constexpr unsigned RightKneeMask = 0b11U << 11; // RKL, RKR
constexpr unsigned AllControls = (1U << ControlCount) - 1;

constexpr unsigned stringBit(int string) {
    return 1U << (string - 1);
}

// Every set of 3 or 4 strings (bit s-1) within a span of MaxGripSpan, in the
// grips' order of strings: lowest string first, then ascending comparison.
std::vector<unsigned> stringSetsInOrder() {
    std::vector<std::vector<int>> sets;
    for (unsigned mask = 1; mask < (1U << StringCount); ++mask) {
        const int count = std::popcount(mask);
        const int low = std::countr_zero(mask) + 1;
        const int high = static_cast<int>(std::bit_width(mask));
        if ((count == 3 || count == 4) && high - low <= MaxGripSpan) {
            std::vector<int> strings;
            for (int s = 1; s <= StringCount; ++s) {
                if (mask & stringBit(s))
                    strings.push_back(s);
            }
            sets.push_back(strings);
        }
    }
    std::sort(sets.begin(), sets.end());
    std::vector<unsigned> masks;
    for (const auto& strings : sets) {
        unsigned mask = 0;
        for (const int s : strings)
            mask |= stringBit(s);
        masks.push_back(mask);
    }
    return masks;
}

const std::vector<unsigned>& stringSets() {
    static const std::vector<unsigned> sets = stringSetsInOrder();
    return sets;
}

} // namespace

bool stanceBefore(Stance a, Stance b) {
    const unsigned differ = static_cast<unsigned>(a ^ b);
    return differ != 0 && (a & (1U << std::countr_zero(differ))) != 0;
}

bool gripBefore(const Grip& a, const Grip& b) {
    const int ca = std::popcount(a.stance);
    const int cb = std::popcount(b.stance);
    if (std::tie(ca, a.fret) != std::tie(cb, b.fret))
        return std::tie(ca, a.fret) < std::tie(cb, b.fret);
    // Ascending comparison puts the lower lowest string first as well.
    if (a.strings != b.strings)
        return a.strings < b.strings;
    return stanceBefore(a.stance, b.stance);
}

bool isLegalStance(const copedent::Neck& neck, Stance stance) {
    if ((stance & ~AllControls) != 0)
        return false;
    for (int control = 0; control < ControlCount; ++control) {
        if (copedent::engaged(stance, control) && !neck.acts(control))
            return false;
    }
    const unsigned pedals = stance & PedalMask;
    const bool adjacentPair =
        std::popcount(pedals) == 2 && (pedals >> std::countr_zero(pedals)) == 0b11U;
    if (std::popcount(pedals) > 1 && !adjacentPair)
        return false;
    if (std::popcount(stance & LeftKneeMask) > 1 || std::popcount(stance & RightKneeMask) > 1)
        return false;
    for (int s = 1; s <= StringCount; ++s) {
        if (!copedent::stanceChange(neck, stance, s))
            return false;
    }
    return true;
}

bool GripFilter::keeps(const Grip& grip) const {
    return std::popcount(grip.stance) <= maxControls && grip.fret >= lowestFret &&
           grip.fret <= highestFret &&
           (stringCount == 0 || static_cast<int>(grip.strings.size()) == stringCount);
}

GripFinder::GripFinder(const copedent::Neck& neck) {
    for (unsigned bits = 0; bits <= AllControls; ++bits) {
        const auto stance = static_cast<Stance>(bits);
        if (!isLegalStance(neck, stance))
            continue;
        Candidate candidate{stance, std::popcount(stance), {}, {}};
        for (int s = 1; s <= StringCount; ++s)
            candidate.openPitchClass[static_cast<std::size_t>(s - 1)] =
                neck.open(s).transposed(*copedent::stanceChange(neck, stance, s)).pitchClass();
        // Releasing a control leaves a legal stance, so the change is known.
        // A control that moves no string at all can be part of no grip.
        bool everyControlMoves = true;
        for (int control = 0; control < ControlCount && everyControlMoves; ++control) {
            if (!copedent::engaged(stance, control))
                continue;
            const auto released = static_cast<Stance>(stance & ~(1U << control));
            unsigned moves = 0;
            for (int s = 1; s <= StringCount; ++s) {
                if (copedent::stanceChange(neck, released, s) !=
                    copedent::stanceChange(neck, stance, s))
                    moves |= stringBit(s);
            }
            everyControlMoves = moves != 0;
            candidate.releaseMoves.push_back(moves);
        }
        if (everyControlMoves)
            candidates_.push_back(std::move(candidate));
    }
}

std::vector<copedent::Stance> GripFinder::stances() const {
    std::vector<copedent::Stance> all;
    for (const Candidate& c : candidates_)
        all.push_back(c.stance);
    return all;
}

std::vector<Grip> GripFinder::find(int root, const ChordType& type,
                                   const GripFilter& filter) const {
    const ToneSet chord = transposed(type.tones, root);
    const ToneSet required = transposed(requiredTones(type), root);
    std::vector<Grip> grips;
    const int lowestFret = std::max(filter.lowestFret, 0);
    const int highestFret = std::min(filter.highestFret, MaxFret);
    for (const Candidate& c : candidates_) {
        if (c.controls > filter.maxControls)
            continue;
        for (int fret = lowestFret; fret <= highestFret; ++fret) {
            std::array<int, StringCount> pc{};
            unsigned chordStrings = 0;
            for (int s = 1; s <= StringCount; ++s) {
                pc[static_cast<std::size_t>(s - 1)] =
                    pitchClass(c.openPitchClass[static_cast<std::size_t>(s - 1)] + fret);
                if (hasTone(chord, pc[static_cast<std::size_t>(s - 1)]))
                    chordStrings |= stringBit(s);
            }
            if (std::popcount(chordStrings) < 3)
                continue;
            for (const unsigned set : stringSets()) {
                const int count = std::popcount(set);
                if ((set & ~chordStrings) != 0 ||
                    (filter.stringCount != 0 && count != filter.stringCount))
                    continue;
                ToneSet sounded = 0;
                for (int s = 1; s <= StringCount; ++s) {
                    if (set & stringBit(s))
                        sounded |= toneBit(pc[static_cast<std::size_t>(s - 1)]);
                }
                // Of four strings, one doubling another's tone could be left
                // out for the same sound: only four different tones make a
                // grip of four. Three strings have no smaller set to match.
                if ((sounded & required) != required || (count == 4 && toneCount(sounded) != 4))
                    continue;
                if (!std::all_of(c.releaseMoves.begin(), c.releaseMoves.end(),
                                 [set](unsigned moves) { return (moves & set) != 0; }))
                    continue;
                Grip grip{fret, c.stance, {}, {}};
                for (int s = 1; s <= StringCount; ++s) {
                    if (set & stringBit(s)) {
                        grip.strings.push_back(s);
                        grip.notes.push_back(pc[static_cast<std::size_t>(s - 1)]);
                    }
                }
                grips.push_back(std::move(grip));
            }
        }
    }
    std::sort(grips.begin(), grips.end(), gripBefore);
    return grips;
}

std::vector<Grip> findGrips(const copedent::Neck& neck, int root, const ChordType& type,
                            const GripFilter& filter) {
    return GripFinder(neck).find(root, type, filter);
}

GripLibrary::Shelf& GripLibrary::shelf(const copedent::Neck& neck) {
    const auto found = std::find_if(shelves_.begin(), shelves_.end(),
                                    [&neck](const Shelf& s) { return s.neck == neck; });
    if (found != shelves_.end()) {
        if (found + 1 != shelves_.end()) {
            Shelf moved = std::move(*found);
            shelves_.erase(found);
            shelves_.push_back(std::move(moved));
        }
        return shelves_.back();
    }
    if (shelves_.size() == MaxNecks)
        shelves_.pop_front();
    shelves_.push_back(Shelf{neck, std::make_unique<GripFinder>(neck), {}});
    return shelves_.back();
}

const GripFinder& GripLibrary::finder(const copedent::Neck& neck) {
    return *shelf(neck).finder;
}

const std::vector<Grip>& GripLibrary::find(const copedent::Neck& neck, int root,
                                           const ChordType& type, const GripFilter& filter) {
    Shelf& kept = shelf(neck);
    const Query query{root, type.id, type.tones, filter};
    const auto found = std::find_if(kept.lists.begin(), kept.lists.end(),
                                    [&query](const auto& list) { return list.first == query; });
    if (found != kept.lists.end())
        return *found->second;
    if (kept.lists.size() == MaxLists)
        kept.lists.pop_front();
    kept.lists.emplace_back(
        query, std::make_unique<std::vector<Grip>>(kept.finder->find(root, type, filter)));
    return *kept.lists.back().second;
}

std::string stanceText(Stance stance) {
    std::string text;
    for (int control = 0; control < ControlCount; ++control) {
        if (!copedent::engaged(stance, control))
            continue;
        if (!text.empty())
            text += '+';
        text += copedent::ControlCaptions[static_cast<std::size_t>(control)];
    }
    return text.empty() ? "open" : text;
}

std::string gripLine(const Grip& grip) {
    std::string line = "grip " + std::to_string(grip.fret) + ' ' + stanceText(grip.stance) + ' ';
    for (std::size_t i = 0; i < grip.strings.size(); ++i) {
        if (i > 0)
            line += ',';
        line += std::to_string(grip.strings[i]);
    }
    line += ' ';
    for (std::size_t i = 0; i < grip.notes.size(); ++i) {
        if (i > 0)
            line += ',';
        line += copedent::PitchClassNames[static_cast<std::size_t>(pitchClass(grip.notes[i]))];
    }
    return line;
}

std::string gripsText(std::span<const Grip> grips) {
    std::string text;
    for (const Grip& grip : grips)
        text += gripLine(grip) + '\n';
    return text + "grips: " + std::to_string(grips.size()) + '\n';
}

} // namespace tolvane::theory
