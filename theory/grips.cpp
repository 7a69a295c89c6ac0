/*
 * Searches a neck for every place a chord can be played and returns the places in one fixed order.
 * The costly part runs once per neck: the GripFinder constructor takes the stances that
 * reachableSets can build, keeps the legal ones, and stores each open string's pitch class along
 * with the strings every held control moves. A search then only adds the fret to those pitch
 * classes and tests prepared sets of strings against the chord. GripLibrary sits on top and keeps
 * finders and finished lists for reuse. Throughout, string s is bit s-1 and control c is bit c.
 */
#include "theory/grips.h"

#include "theory/naming.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <tuple>

namespace tolvane::theory {

namespace {

using copedent::ControlKind;
using copedent::MaxStrings;
using copedent::Stance;
using copedent::Stops;

// The string number must be at least 1: string 3 gives 0b100, while 0 would shift by a negative
// amount, which is undefined.
constexpr unsigned stringBit(int string) {
    return 1U << (string - 1);
}

constexpr Stance controlBit(int control) {
    return Stance{1} << control;
}

// Every set of 3 or 4 of `count` strings (bit s-1) within a span of
// MaxGripSpan, in the grips' order of strings: lowest string first, then
// ascending comparison.
std::vector<unsigned> stringSetsInOrder(int count) {
    // The sets are sorted as lists of numbers because the order of the masks themselves differs:
    // strings 1,3,4 are mask 13 and strings 1,2,5 are mask 19, yet 1,2,5 has to come first.
    std::vector<std::vector<int>> sets;
    for (unsigned mask = 1; mask < (1U << count); ++mask) {
        const int strings = std::popcount(mask);
        // For strings 2,3,5 the mask is 0b10110: one trailing zero gives a low of 2, a width of
        // five bits gives a high of 5, and the span is 3.
        const int low = std::countr_zero(mask) + 1;
        const int high = static_cast<int>(std::bit_width(mask));
        if ((strings == 3 || strings == 4) && high - low <= MaxGripSpan) {
            std::vector<int> numbers;
            for (int s = 1; s <= count; ++s) {
                if (mask & stringBit(s))
                    numbers.push_back(s);
            }
            sets.push_back(numbers);
        }
    }
    std::sort(sets.begin(), sets.end());
    std::vector<unsigned> masks;
    for (const auto& numbers : sets) {
        unsigned mask = 0;
        for (const int s : numbers)
            mask |= stringBit(s);
        masks.push_back(mask);
    }
    return masks;
}

// The table for all neck sizes is built on the first call and then shared, so the reference stays
// good for the rest of the program. A count below MinStrings finds an empty list, and one above
// MaxStrings makes at() throw.
const std::vector<unsigned>& stringSets(int count) {
    static const auto sets = [] {
        std::array<std::vector<unsigned>, MaxStrings + 1> all;
        for (int n = copedent::MinStrings; n <= MaxStrings; ++n)
            all[static_cast<std::size_t>(n)] = stringSetsInOrder(n);
        return all;
    }();
    return sets.at(static_cast<std::size_t>(count));
}

// The kinds of which a stance holds at most one control.
constexpr std::array<ControlKind, 4> LeverKinds{ControlKind::LeftKnee, ControlKind::RightKnee,
                                                ControlKind::LeftWrist, ControlKind::RightWrist};

// The controls of a stance as the feet, knees and wrists can hold them: no
// pedal, one, or two next to each other among the pedals; a lever of each
// knee and wrist at most; any locks. Only those acting on the neck.
std::vector<Stance> reachableSets(const copedent::Controls& controls, const copedent::Neck& neck) {
    const int count = static_cast<int>(controls.size());
    const auto acts = [&](int control) { return neck.acts(control); };
    // Starts from the one empty stance, because a product with an empty list would stay empty. For
    // the same reason each group of options below includes 0, meaning that nothing of that group
    // is held.
    std::vector<Stance> sets{0};
    // Combines every stance so far with every option of the next group. The groups share no
    // control, so no stance arises twice: six ways to place the feet and three choices for a knee
    // make 18 stances.
    const auto times = [&sets](const std::vector<Stance>& options) {
        std::vector<Stance> product;
        for (const Stance set : sets) {
            for (const Stance option : options)
                product.push_back(set | option);
        }
        sets = std::move(product);
    };
    std::vector<int> pedals;
    for (int c = 0; c < count; ++c) {
        if (controls[static_cast<std::size_t>(c)].kind == ControlKind::Pedal)
            pedals.push_back(c);
    }
    std::vector<Stance> feet{0};
    // Pedals that do nothing on this neck stay in `pedals`, so that neighbours are judged by their
    // place in the full row. If the middle one of three does not act, the options are none, the
    // first or the third, but not the outer two together.
    for (std::size_t i = 0; i < pedals.size(); ++i) {
        if (!acts(pedals[i]))
            continue;
        feet.push_back(controlBit(pedals[i]));
        if (i + 1 < pedals.size() && acts(pedals[i + 1]))
            feet.push_back(controlBit(pedals[i]) | controlBit(pedals[i + 1]));
    }
    times(feet);
    for (const ControlKind kind : LeverKinds) {
        std::vector<Stance> levers{0};
        for (int c = 0; c < count; ++c) {
            if (controls[static_cast<std::size_t>(c)].kind == kind && acts(c))
                levers.push_back(controlBit(c));
        }
        times(levers);
    }
    // Locks do not exclude one another, so each one that acts doubles the number of stances.
    for (int c = 0; c < count; ++c) {
        if (controls[static_cast<std::size_t>(c)].kind == ControlKind::Lock && acts(c))
            times({0, controlBit(c)});
    }
    return sets;
}

} // namespace

// Finds the lowest control on which the two differ and puts the stance holding it first. For
// 0b0101 and 0b0110 the lowest differing bit is bit 0, which a holds, so a goes first. Equal
// stances give false in both directions, as std::sort requires.
bool stanceBefore(Stance a, Stance b) {
    const unsigned differ = static_cast<unsigned>(a ^ b);
    return differ != 0 && (a & (1U << std::countr_zero(differ))) != 0;
}

// The half stops decide only when both hold the same controls. With 0b11 held in both, a half stop
// at bit 0 goes before one at bit 1.
bool stanceBefore(Stops a, Stops b) {
    const Stance heldA = a.engaged | a.half;
    const Stance heldB = b.engaged | b.half;
    if (heldA != heldB)
        return stanceBefore(heldA, heldB);
    return stanceBefore(a.half, b.half);
}

// The notes are not compared, since on one neck they follow from fret, stance and strings. Two
// different grips of one search therefore never tie, and the unstable std::sort still gives the
// same list each time. A set that begins another goes first: 3,4,5 comes before 3,4,5,6.
bool gripBefore(const Grip& a, const Grip& b) {
    const int ca = std::popcount(a.stance);
    const int cb = std::popcount(b.stance);
    if (std::tie(ca, a.fret) != std::tie(cb, b.fret))
        return std::tie(ca, a.fret) < std::tie(cb, b.fret);
    // Ascending comparison puts the lower lowest string first as well.
    if (a.strings != b.strings)
        return a.strings < b.strings;
    return stanceBefore(a.stops(), b.stops());
}

bool isLegalStance(const copedent::Controls& controls, const copedent::Neck& neck, Stops stance) {
    const Stance held = stance.engaged | stance.half;
    const int count = static_cast<int>(controls.size());
    // A control cannot be engaged and at its half stop at once, and no bit may lie beyond the
    // list. The count is tested before the shift because shifting a 32-bit value by 32 is
    // undefined.
    if ((stance.engaged & stance.half) != 0 || (count < 32 && (held >> count) != 0))
        return false;
    // Counts all pedals passed, held or not, so firstPedal and lastPedal are places in the row of
    // pedals, not control numbers. Levers listed between two pedals do not part them: places 2 and
    // 3 pass, places 1 and 3 fail.
    int pedals = 0;
    std::optional<int> firstPedal;
    std::optional<int> lastPedal;
    std::array<int, LeverKinds.size()> levers{};
    for (int c = 0; c < count; ++c) {
        const ControlKind kind = controls[static_cast<std::size_t>(c)].kind;
        if (kind == ControlKind::Pedal)
            ++pedals;
        if (!copedent::engaged(held, c))
            continue;
        if (!neck.acts(c) || (copedent::engaged(stance.half, c) && !neck.hasHalfStop(c)))
            return false;
        if (kind == ControlKind::Pedal) {
            if (!firstPedal)
                firstPedal = pedals;
            else if (lastPedal)
                return false; // a third pedal
            else
                lastPedal = pedals;
        }
        for (std::size_t k = 0; k < LeverKinds.size(); ++k) {
            if (kind == LeverKinds[k] && ++levers[k] > 1)
                return false;
        }
    }
    if (lastPedal && *lastPedal != *firstPedal + 1)
        return false;
    // The test is whether a change is known, not whether it is nonzero: a string left unmoved
    // yields 0 and passes, while an undeclared split yields no value.
    for (int s = 1; s <= neck.stringCount(); ++s) {
        if (!stanceChange(neck, stance, s))
            return false;
    }
    return true;
}

bool isLegalStance(const copedent::Neck& neck, Stance stance) {
    return isLegalStance(copedent::defaultControls(), neck, Stops{stance, 0});
}

// Pedals stop counting at two and each kind of lever counts once, however many there are. Three
// pedals, two left knee levers, one right knee lever and one lock give 2 + 1 + 1 + 1 = 5. Only the
// list is looked at, so a neck on which some controls do nothing may not reach this number.
int widestStance(const copedent::Controls& controls) {
    int pedals = 0;
    int widest = 0;
    std::array<bool, LeverKinds.size()> lever{};
    for (const copedent::Control& control : controls) {
        if (control.kind == ControlKind::Pedal)
            pedals = std::min(pedals + 1, 2);
        else if (control.kind == ControlKind::Lock)
            ++widest;
        for (std::size_t k = 0; k < LeverKinds.size(); ++k)
            lever[k] = lever[k] || control.kind == LeverKinds[k];
    }
    return widest + pedals + static_cast<int>(std::count(lever.begin(), lever.end(), true));
}

// Both fret limits are inclusive. GripFinder::find does not call this but applies the same limits
// while it searches, so a new limit belongs in both places, and in GripLibrary's Query comparison
// too, or lists kept for different filters would be taken for the same.
bool GripFilter::keeps(const Grip& grip) const {
    return std::popcount(grip.stance) <= maxControls && grip.fret >= lowestFret &&
           grip.fret <= highestFret &&
           (stringCount == 0 || static_cast<int>(grip.strings.size()) == stringCount);
}

GripFinder::GripFinder(const copedent::Controls& controls, const copedent::Neck& neck)
    : strings_(neck.stringCount()) {
    const int count = static_cast<int>(controls.size());
    for (const Stance held : reachableSets(controls, neck)) {
        // Each control with a half stop engaged or at it.
        Stance halves = 0;
        for (int c = 0; c < count; ++c) {
            if (copedent::engaged(held, c) && neck.hasHalfStop(c))
                halves |= controlBit(c);
        }
        // Walks through every subset of `halves`, from all of them down to none: 0b101 gives 101,
        // 100, 001, 000. The loop has to end from inside after 0, because 0 - 1 masked again would
        // restart at the full set.
        for (Stance half = halves;; half = (half - 1) & halves) {
            const Stops stops{held & ~half, half};
            // reachableSets looks at what can be held together but not at splits, and whether a
            // string is split can depend on which controls are at their half stop. Each
            // combination is therefore checked by itself.
            if (isLegalStance(controls, neck, stops)) {
                // The change of each string can be read without a test here, because isLegalStance
                // has just required one on every string of the neck.
                Candidate candidate{stops, held, std::popcount(held), {}, {}};
                for (int s = 1; s <= strings_; ++s)
                    candidate.openPitchClass[static_cast<std::size_t>(s - 1)] =
                        neck.open(s).transposed(*stanceChange(neck, stops, s)).pitchClass();
                // Releasing a control leaves a legal stance, so the change is
                // known. A control that moves no string at all can be part of
                // no grip.
                bool everyControlMoves = true;
                // Stops at the first control that moves nothing. The list of moves is then
                // incomplete, but the candidate is dropped with it.
                for (int c = 0; c < count && everyControlMoves; ++c) {
                    if (!copedent::engaged(held, c))
                        continue;
                    // The control is in only one of the two masks, and clearing it from both
                    // spares finding out which.
                    const Stops released{stops.engaged & ~controlBit(c),
                                         stops.half & ~controlBit(c)};
                    unsigned moves = 0;
                    for (int s = 1; s <= strings_; ++s) {
                        // Compares the string's whole change with and without the control. One
                        // that makes no difference while the others are held gets no bit, even if
                        // it would move the string by itself.
                        if (stanceChange(neck, released, s) != stanceChange(neck, stops, s))
                            moves |= stringBit(s);
                    }
                    everyControlMoves = moves != 0;
                    candidate.releaseMoves.push_back(moves);
                }
                if (everyControlMoves)
                    candidates_.push_back(std::move(candidate));
            }
            if (half == 0)
                break;
        }
    }
    // This is the order stances() returns. It does not order the grips, since a lower fret
    // outranks the choice of controls.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.controls != b.controls ? a.controls < b.controls : stanceBefore(a.stops, b.stops);
    });
}

GripFinder::GripFinder(const copedent::Neck& neck)
    : GripFinder(copedent::defaultControls(), neck) {}

std::vector<Stops> GripFinder::stances() const {
    std::vector<Stops> all;
    for (const Candidate& c : candidates_)
        all.push_back(c.stops);
    return all;
}

std::vector<Grip> GripFinder::find(int root, const ChordType& type,
                                   const GripFilter& filter) const {
    // The two sets bound a grip from both sides: each played string must sound a tone of `chord`,
    // and together the strings must cover `required`.
    const ToneSet chord = transposed(type.tones, root);
    const ToneSet required = transposed(requiredTones(type), root);
    std::vector<Grip> grips;
    // The filter's frets are cut to 0 to MaxFret. If the lowest is then above the highest, the
    // fret loop does not run and the result is empty.
    const int lowestFret = std::max(filter.lowestFret, 0);
    const int highestFret = std::min(filter.highestFret, MaxFret);
    const std::vector<unsigned>& sets = stringSets(strings_);
    for (const Candidate& c : candidates_) {
        if (c.controls > filter.maxControls)
            continue;
        for (int fret = lowestFret; fret <= highestFret; ++fret) {
            std::array<int, MaxStrings> pc{};
            unsigned chordStrings = 0;
            for (int s = 1; s <= strings_; ++s) {
                // The bar raises all strings alike, so adding the fret is enough: pitch class 11
                // at fret 3 is 14, which becomes 2.
                pc[static_cast<std::size_t>(s - 1)] =
                    pitchClass(c.openPitchClass[static_cast<std::size_t>(s - 1)] + fret);
                if (hasTone(chord, pc[static_cast<std::size_t>(s - 1)]))
                    chordStrings |= stringBit(s);
            }
            // The smallest set has three strings, so with fewer chord tones on the neck no set can
            // fit and the whole loop over them is saved.
            if (std::popcount(chordStrings) < 3)
                continue;
            for (const unsigned set : sets) {
                const int count = std::popcount(set);
                // A set is dropped if any of its strings sounds outside the chord. With strings
                // 3,4,5 in the chord (0b011100), the set 4,5,6 (0b111000) leaves bit 5 over.
                if ((set & ~chordStrings) != 0 ||
                    (filter.stringCount != 0 && count != filter.stringCount))
                    continue;
                ToneSet sounded = 0;
                // Each step clears the lowest bit left, and the position of that bit is already
                // the index into `pc`, with no 1 to subtract.
                for (unsigned rest = set; rest != 0; rest &= rest - 1)
                    sounded |= toneBit(pc[static_cast<std::size_t>(std::countr_zero(rest))]);
                // Of four strings, one doubling another's tone could be left
                // out for the same sound: only four different tones make a
                // grip of four. Three strings have no smaller set to match.
                if ((sounded & required) != required || (count == 4 && toneCount(sounded) != 4))
                    continue;
                // A held control must change at least one played string. With moves 0b0110 and
                // 0b1000, the set 0b0111 fails on the second. The open stance has no moves to
                // check and passes, as all_of is true for an empty list.
                if (!std::all_of(c.releaseMoves.begin(), c.releaseMoves.end(),
                                 [set](unsigned moves) { return (moves & set) != 0; }))
                    continue;
                Grip grip{fret, c.stance, {}, {}, c.stops.half};
                // Going up by string number keeps `strings` ascending and `notes` in step with it.
                for (int s = 1; s <= strings_; ++s) {
                    if (set & stringBit(s)) {
                        grip.strings.push_back(s);
                        grip.notes.push_back(pc[static_cast<std::size_t>(s - 1)]);
                    }
                }
                grips.push_back(std::move(grip));
            }
        }
    }
    // The grips were gathered stance by stance, while the order wants the fret before the strings
    // and the stance, so they have to be sorted as a whole.
    std::sort(grips.begin(), grips.end(), gripBefore);
    return grips;
}

// The finder lasts for this one call, so asking about several chords this way works out the neck's
// stances each time.
std::vector<Grip> findGrips(const copedent::Controls& controls, const copedent::Neck& neck,
                            int root, const ChordType& type, const GripFilter& filter) {
    return GripFinder(controls, neck).find(root, type, filter);
}

std::vector<Grip> findGrips(const copedent::Neck& neck, int root, const ChordType& type,
                            const GripFilter& filter) {
    return GripFinder(neck).find(root, type, filter);
}

// Equal necks and lists share a shelf, whichever objects they come from. The shelf asked for is
// moved to the back, which leaves the one unused longest at the front, to be dropped first.
GripLibrary::Shelf& GripLibrary::shelf(const copedent::Controls& controls,
                                       const copedent::Neck& neck) {
    const auto found = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) {
        return s.neck == neck && s.controls == controls;
    });
    if (found != shelves_.end()) {
        if (found + 1 != shelves_.end()) {
            // The finder and the lists are held by pointers, so references handed out earlier stay
            // valid while the shelf itself moves.
            Shelf moved = std::move(*found);
            shelves_.erase(found);
            shelves_.push_back(std::move(moved));
        }
        return shelves_.back();
    }
    // Room is made before the new shelf is added, so there are never more than MaxNecks. Dropping
    // the front one ends its finder and all its lists.
    if (shelves_.size() == MaxNecks)
        shelves_.pop_front();
    shelves_.push_back(Shelf{controls, neck, std::make_unique<GripFinder>(controls, neck), {}});
    return shelves_.back();
}

const GripFinder& GripLibrary::finder(const copedent::Controls& controls,
                                      const copedent::Neck& neck) {
    return *shelf(controls, neck).finder;
}

const GripFinder& GripLibrary::finder(const copedent::Neck& neck) {
    return finder(copedent::defaultControls(), neck);
}

const std::vector<Grip>& GripLibrary::find(const copedent::Controls& controls,
                                           const copedent::Neck& neck, int root,
                                           const ChordType& type, const GripFilter& filter) {
    Shelf& kept = shelf(controls, neck);
    // Query holds only a view of the type's id, so the characters behind it must live as long as
    // the kept list.
    const Query query{root, type.id, type.tones, filter};
    const auto found = std::find_if(kept.lists.begin(), kept.lists.end(),
                                    [&query](const auto& list) { return list.first == query; });
    if (found != kept.lists.end())
        return *found->second;
    // Unlike the shelves, a list found again keeps its place, so the lists go by when they were
    // first searched, not by when they were last used.
    if (kept.lists.size() == MaxLists)
        kept.lists.pop_front();
    kept.lists.emplace_back(
        query, std::make_unique<std::vector<Grip>>(kept.finder->find(root, type, filter)));
    return *kept.lists.back().second;
}

const std::vector<Grip>& GripLibrary::find(const copedent::Neck& neck, int root,
                                           const ChordType& type, const GripFilter& filter) {
    return find(copedent::defaultControls(), neck, root, type, filter);
}

std::string stanceText(const copedent::Controls& controls, Stops stance) {
    std::string text;
    for (std::size_t control = 0; control < controls.size(); ++control) {
        const auto state = stance.state(static_cast<int>(control));
        if (state == copedent::ControlState::Released)
            continue;
        if (!text.empty())
            text += '+';
        text += controls[control].name;
        if (state == copedent::ControlState::Half)
            text += "/half";
    }
    // Nothing was added when no control of the list is held, and that is the open stance.
    return text.empty() ? "open" : text;
}

std::string stanceText(Stance stance) {
    return stanceText(copedent::defaultControls(), Stops{stance, 0});
}

std::string gripLine(const copedent::Controls& controls, const Grip& grip) {
    std::string line =
        "grip " + std::to_string(grip.fret) + ' ' + stanceText(controls, grip.stops()) + ' ';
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

std::string gripLine(const Grip& grip) {
    return gripLine(copedent::defaultControls(), grip);
}

// The count line is written for an empty list too, giving "grips: 0".
std::string gripsText(const copedent::Controls& controls, std::span<const Grip> grips) {
    std::string text;
    for (const Grip& grip : grips)
        text += gripLine(controls, grip) + '\n';
    return text + "grips: " + std::to_string(grips.size()) + '\n';
}

std::string gripsText(std::span<const Grip> grips) {
    return gripsText(copedent::defaultControls(), grips);
}

} // namespace tolvane::theory
