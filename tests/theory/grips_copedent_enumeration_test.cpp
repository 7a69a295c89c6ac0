// Every grip of chords on a maker's twelve-string, and on the same guitar
// grown with a wrist lever, a second lock, more half stops and a declared
// split, held against a slow enumeration written here from the contract
// alone: every set of the copedent's controls with each half stop taken or
// not, every fret, every set of three or four strings, each rule checked as
// it is worded. The library's list must be exactly this one, in this order.
#include "tests/theory/grip_rules.h"
#include "theory/grips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tolvane::theory {
namespace {

using copedent::ControlKind;
using copedent::Controls;
using copedent::Neck;

// Each control's state: 0 released, 1 at its half stop, 2 engaged.
using States = std::vector<int>;

// What a control moves a string by where it stands, or nothing.
std::optional<int> moveWhere(const Neck& neck, int control, int state, int string) {
    const auto move = neck.move(control, string);
    if (!move || state == 0)
        return std::nullopt;
    if (state == 2)
        return move->full;
    return move->half ? *move->half : 0; // a single move: nothing at the half stop
}

bool movesAString(const Neck& neck, int control) {
    for (int s = 1; s <= neck.stringCount(); ++s) {
        if (neck.move(control, s))
            return true;
    }
    return false;
}

bool hasPair(const Neck& neck, int control) {
    for (int s = 1; s <= neck.stringCount(); ++s) {
        if (neck.move(control, s) && neck.move(control, s)->half)
            return true;
    }
    return false;
}

// The string's pitch: the largest raise and the deepest lowering, summed.
// Nothing when one control raises and another lowers it and the neck does not
// declare that pair (in window order) a split.
std::optional<int> pitchUnder(const Neck& neck, const States& states, int string) {
    int raise = 0;
    int lowering = 0;
    std::vector<int> raisers;
    std::vector<int> lowerers;
    for (int c = 0; c < static_cast<int>(states.size()); ++c) {
        const auto move = moveWhere(neck, c, states[std::size_t(c)], string);
        if (move && *move > 0) {
            raise = std::max(raise, *move);
            raisers.push_back(c);
        } else if (move && *move < 0) {
            lowering = std::min(lowering, *move);
            lowerers.push_back(c);
        }
    }
    for (const int up : raisers) {
        for (const int down : lowerers) {
            const copedent::Split pair{std::min(up, down), std::max(up, down)};
            if (std::find(neck.splits.begin(), neck.splits.end(), pair) == neck.splits.end())
                return std::nullopt;
        }
    }
    return neck.open(string).midi + raise + lowering;
}

bool legal(const Controls& controls, const Neck& neck, const States& states) {
    std::vector<int> pedalPlaces; // places among the pedals, in list order
    int pedalsSeen = 0;
    std::vector<ControlKind> levers;
    for (int c = 0; c < static_cast<int>(controls.size()); ++c) {
        const ControlKind kind = controls[std::size_t(c)].kind;
        if (kind == ControlKind::Pedal)
            ++pedalsSeen;
        const int state = states[std::size_t(c)];
        if (state == 0)
            continue;
        if (!movesAString(neck, c) || (state == 1 && !hasPair(neck, c)))
            return false;
        if (kind == ControlKind::Pedal)
            pedalPlaces.push_back(pedalsSeen);
        else if (kind != ControlKind::Lock)
            levers.push_back(kind);
    }
    if (pedalPlaces.size() > 2 || (pedalPlaces.size() == 2 && pedalPlaces[1] != pedalPlaces[0] + 1))
        return false;
    if (std::set<ControlKind>(levers.begin(), levers.end()).size() != levers.size())
        return false;
    for (int s = 1; s <= neck.stringCount(); ++s) {
        if (!pitchUnder(neck, states, s))
            return false;
    }
    return true;
}

struct Candidate {
    int fret;
    States states;
    std::vector<int> strings;
    std::vector<int> notes;
    std::bitset<12> sounded;
};

std::vector<int> heldOf(const States& states) {
    std::vector<int> held;
    for (int c = 0; c < static_cast<int>(states.size()); ++c) {
        if (states[std::size_t(c)] != 0)
            held.push_back(c);
    }
    return held;
}

// Every state of every control: each released or engaged, and each control
// with a half stop also at it.
std::vector<States> everyStance(const Controls& controls, const Neck& neck) {
    std::vector<States> all{States{}};
    for (int c = 0; c < static_cast<int>(controls.size()); ++c) {
        std::vector<States> next;
        for (const States& states : all) {
            for (int state = 0; state <= 2; ++state) {
                if (state == 1 && !hasPair(neck, c))
                    continue;
                States more = states;
                more.push_back(state);
                next.push_back(std::move(more));
            }
        }
        all = std::move(next);
    }
    return all;
}

std::vector<Candidate> candidates(const Controls& controls, const Neck& neck) {
    std::vector<Candidate> all;
    const int count = neck.stringCount();
    for (const States& states : everyStance(controls, neck)) {
        if (!legal(controls, neck, states))
            continue;
        for (unsigned set = 0; set < (1U << count); ++set) {
            std::vector<int> strings;
            for (int s = 1; s <= count; ++s) {
                if ((set >> (s - 1)) & 1U)
                    strings.push_back(s);
            }
            if ((strings.size() != 3 && strings.size() != 4) ||
                strings.back() - strings.front() > 5)
                continue;
            bool minimal = true;
            for (const int c : heldOf(states)) {
                States released = states;
                released[std::size_t(c)] = 0;
                bool changes = false;
                for (const int s : strings)
                    changes =
                        changes || pitchUnder(neck, released, s) != pitchUnder(neck, states, s);
                minimal = minimal && changes;
            }
            if (!minimal)
                continue;
            for (int fret = 0; fret <= 24; ++fret) {
                std::vector<int> notes;
                for (const int s : strings)
                    notes.push_back((*pitchUnder(neck, states, s) + fret) % 12);
                if (!rules::aSmallerGripSoundsTheSame(notes))
                    all.push_back({fret, states, strings, notes, rules::sounded(notes)});
            }
        }
    }
    return all;
}

// Fewer controls, lower fret, lower lowest string, the strings ascending, the
// controls in window order, then of the same controls a half stop (1) before
// the same control engaged (2).
bool before(const Candidate& a, const Candidate& b) {
    const auto key = [](const Candidate& c) {
        const std::vector<int> held = heldOf(c.states);
        std::vector<int> stops;
        for (const int control : held)
            stops.push_back(c.states[std::size_t(control)]);
        return std::make_tuple(held.size(), c.fret, c.strings.front(), c.strings, held, stops);
    };
    return key(a) < key(b);
}

std::string line(const Controls& controls, const Candidate& c) {
    std::string stance;
    for (const int control : heldOf(c.states))
        stance += (stance.empty() ? "" : "+") + controls[std::size_t(control)].name +
                  (c.states[std::size_t(control)] == 1 ? "/half" : "");
    std::string text = "grip " + std::to_string(c.fret) + ' ' + (stance.empty() ? "open" : stance);
    for (std::size_t i = 0; i < c.strings.size(); ++i)
        text += (i == 0 ? " " : ",") + std::to_string(c.strings[i]);
    for (std::size_t i = 0; i < c.notes.size(); ++i)
        text +=
            (i == 0 ? " " : ",") + std::string(copedent::PitchClassNames[std::size_t(c.notes[i])]);
    return text;
}

// The library's grips of every type on the roots given against the
// enumeration's; returns how many there were.
std::size_t expectEveryGrip(const copedent::Copedent& guitar, std::initializer_list<int> roots) {
    const Controls& controls = guitar.controls;
    const Neck& neck = guitar.neck(copedent::NeckId::E9th);
    const std::vector<Candidate> all = candidates(controls, neck);
    const GripFinder finder(controls, neck);
    std::size_t total = 0;
    for (const ChordType& type : vocabulary()) {
        const std::vector<int> tones = tonesOf(type.tones);
        const bool fifthMayGo =
            tones.size() >= 4 && std::find(tones.begin(), tones.end(), 7) != tones.end();
        for (const int root : roots) {
            std::bitset<12> chord;
            std::bitset<12> required;
            for (const int tone : tones) {
                chord.set(std::size_t((root + tone) % 12));
                if (!(fifthMayGo && tone == 7))
                    required.set(std::size_t((root + tone) % 12));
            }
            std::vector<Candidate> expected;
            for (const Candidate& c : all) {
                if ((c.sounded & ~chord).none() && (required & ~c.sounded).none())
                    expected.push_back(c);
            }
            std::sort(expected.begin(), expected.end(), before);
            std::vector<std::string> want;
            for (const Candidate& c : expected)
                want.push_back(line(controls, c));
            std::vector<std::string> got;
            for (const Grip& g : finder.find(root, type))
                got.push_back(gripLine(controls, g));
            total += got.size();
            EXPECT_EQ(got, want) << copedent::PitchClassNames[std::size_t(root)] << ' ' << type.id;
            if (got != want)
                return total;
        }
    }
    return total;
}

TEST(EveryGripOverTheCopedentsControls, OnTheUniversal12) {
    // D, and E for the chords of the open E9 strings.
    const std::size_t total = expectEveryGrip(copedent::Universal12(), {2, 4});
    // Not a count to match, only a guard that the enumeration found grips.
    EXPECT_GT(total, 1000U);
}

// The Universal 12 with what its chart lacks: a left-wrist lever raising
// string 1 whole and half at a stop, a second lock, P4 at a half stop on
// string 6, and LKL+P6 (string 8 raised 1 and lowered 2) declared a split.
copedent::Copedent grown() {
    copedent::Copedent guitar = copedent::Universal12();
    guitar.name = "Grown";
    Controls& controls = guitar.controls;
    Neck& neck = guitar.neck(copedent::NeckId::E9th);
    controls.push_back({"LW", ControlKind::LeftWrist});
    controls.push_back({"lock2", ControlKind::Lock});
    const int lw = static_cast<int>(controls.size()) - 2;
    const int lock2 = lw + 1;
    neck.setMove(lw, 1, copedent::Move{2, 1});
    neck.setMove(lock2, 10, copedent::Move{-1, {}});
    neck.setMove(*copedent::controlIndex(controls, "P4"), 6, copedent::Move{2, 1});
    neck.splits.push_back(
        {*copedent::controlIndex(controls, "LKL"), *copedent::controlIndex(controls, "P6")});
    return guitar;
}

TEST(EveryGripOverTheCopedentsControls, WithWristLeversLocksHalfStopsAndASplit) {
    const copedent::Copedent guitar = grown();
    ASSERT_EQ(copedent::validate(guitar), std::nullopt) << *copedent::validate(guitar);
    EXPECT_GT(expectEveryGrip(guitar, {2}), 1000U);
}

} // namespace
} // namespace tolvane::theory
