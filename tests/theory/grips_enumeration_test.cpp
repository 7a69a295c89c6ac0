// Every grip of every chord on every neck of the presets, and of copedents
// made at random, held against a slow enumeration written here from the
// contract alone: all 8192 sets of controls, every fret, every set of three
// or four of the ten strings, each rule checked as it is worded. The
// library's list must be exactly this one, in this order.
#include "tests/theory/grip_rules.h"
#include "theory/grips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>

namespace tolvane::theory {
namespace {

using copedent::ControlCount;
using copedent::Neck;
using copedent::StringCount;

bool engagedIn(unsigned stance, int control) {
    return ((stance >> control) & 1U) != 0;
}

// The pitch of a string under a stance, or nothing for a split: each
// control's change gathered, then the largest raise or the deepest drop.
std::optional<int> pitchUnder(const Neck& neck, unsigned stance, int string) {
    std::vector<int> changes;
    for (int control = 0; control < ControlCount; ++control) {
        if (engagedIn(stance, control) && neck.change(control, string))
            changes.push_back(*neck.change(control, string));
    }
    const bool raised = std::any_of(changes.begin(), changes.end(), [](int c) { return c > 0; });
    const bool lowered = std::any_of(changes.begin(), changes.end(), [](int c) { return c < 0; });
    if (raised && lowered)
        return std::nullopt;
    int change = 0;
    for (const int c : changes) {
        if (std::abs(c) > std::abs(change))
            change = c;
    }
    return neck.open(string).midi + change;
}

bool legal(const Neck& neck, unsigned stance) {
    std::vector<int> pedals;
    int leftKnee = 0;
    int rightKnee = 0;
    for (int control = 0; control < ControlCount; ++control) {
        if (!engagedIn(stance, control))
            continue;
        bool changesAString = false;
        for (int s = 1; s <= StringCount; ++s)
            changesAString = changesAString || neck.change(control, s).has_value();
        if (!changesAString)
            return false;
        const std::string_view caption = copedent::ControlCaptions[std::size_t(control)];
        if (control < 8)
            pedals.push_back(control);
        else if (caption == "LKL" || caption == "LKR" || caption == "K")
            ++leftKnee;
        else
            ++rightKnee;
    }
    if (pedals.size() > 2 || (pedals.size() == 2 && pedals[1] - pedals[0] != 1))
        return false;
    if (leftKnee > 1 || rightKnee > 1)
        return false;
    for (int s = 1; s <= StringCount; ++s) {
        if (!pitchUnder(neck, stance, s))
            return false;
    }
    return true;
}

// A fret, a stance and a set of strings that pass every rule that does not
// depend on the chord: size, span, no doubled tone, minimal stance.
struct Candidate {
    int fret;
    unsigned stance;
    std::vector<int> strings;
    std::vector<int> notes;
    std::bitset<12> sounded; // the notes' pitch classes
};

std::vector<Candidate> candidates(const Neck& neck) {
    std::vector<Candidate> all;
    for (unsigned stance = 0; stance < (1U << ControlCount); ++stance) {
        if (!legal(neck, stance))
            continue;
        for (unsigned set = 0; set < (1U << StringCount); ++set) {
            std::vector<int> strings;
            for (int s = 1; s <= StringCount; ++s) {
                if ((set >> (s - 1)) & 1U)
                    strings.push_back(s);
            }
            if (strings.size() != 3 && strings.size() != 4)
                continue;
            if (strings.back() - strings.front() > 5)
                continue;
            bool minimal = true;
            for (int control = 0; control < ControlCount; ++control) {
                if (!engagedIn(stance, control))
                    continue;
                const unsigned released = stance & ~(1U << control);
                bool changes = false;
                for (const int s : strings)
                    changes =
                        changes || pitchUnder(neck, released, s) != pitchUnder(neck, stance, s);
                minimal = minimal && changes;
            }
            if (!minimal)
                continue;
            for (int fret = 0; fret <= 24; ++fret) {
                std::vector<int> notes;
                notes.reserve(strings.size());
                for (const int s : strings)
                    notes.push_back((*pitchUnder(neck, stance, s) + fret) % 12);
                if (!rules::aSmallerGripSoundsTheSame(notes))
                    all.push_back({fret, stance, strings, notes, rules::sounded(notes)});
            }
        }
    }
    return all;
}

std::vector<int> controlsOf(unsigned stance) {
    std::vector<int> controls;
    for (int control = 0; control < ControlCount; ++control) {
        if (engagedIn(stance, control))
            controls.push_back(control);
    }
    return controls;
}

bool before(const Candidate& a, const Candidate& b) {
    const auto key = [](const Candidate& c) {
        return std::make_tuple(controlsOf(c.stance).size(), c.fret, c.strings.front(), c.strings,
                               controlsOf(c.stance));
    };
    return key(a) < key(b);
}

std::string line(const Candidate& c) {
    std::string text = "grip " + std::to_string(c.fret) + ' ';
    std::string stance;
    for (const int control : controlsOf(c.stance))
        stance += (stance.empty() ? "" : "+") +
                  std::string(copedent::ControlCaptions[std::size_t(control)]);
    text += stance.empty() ? "open" : stance;
    for (std::size_t i = 0; i < c.strings.size(); ++i)
        text += (i == 0 ? " " : ",") + std::to_string(c.strings[i]);
    for (std::size_t i = 0; i < c.notes.size(); ++i)
        text +=
            (i == 0 ? " " : ",") + std::string(copedent::PitchClassNames[std::size_t(c.notes[i])]);
    return text;
}

// The library's grips of every chord on every root of the neck against the
// enumeration's; returns how many there were.
std::size_t expectEveryGrip(const Neck& neck) {
    const std::vector<Candidate> all = candidates(neck);
    const GripFinder finder(neck);
    std::size_t total = 0;
    for (const ChordType& type : vocabulary()) {
        const std::vector<int> tones = tonesOf(type.tones);
        const bool fifthMayGo =
            tones.size() >= 4 && std::find(tones.begin(), tones.end(), 7) != tones.end();
        for (int root = 0; root < 12; ++root) {
            std::bitset<12> chord;
            std::bitset<12> required;
            for (const int tone : tones) {
                chord.set(std::size_t((root + tone) % 12));
                if (!(fifthMayGo && tone == 7))
                    required.set(std::size_t((root + tone) % 12));
            }
            std::vector<Candidate> expected;
            for (const Candidate& c : all) {
                const bool allChordTones = (c.sounded & ~chord).none();
                const bool allRequired = (required & ~c.sounded).none();
                if (allChordTones && allRequired)
                    expected.push_back(c);
            }
            std::sort(expected.begin(), expected.end(), before);
            std::vector<std::string> want;
            want.reserve(expected.size());
            for (const Candidate& c : expected)
                want.push_back(line(c));
            std::vector<std::string> got;
            for (const Grip& g : finder.find(root, type))
                got.push_back(gripLine(g));
            total += got.size();
            EXPECT_EQ(got, want) << copedent::PitchClassNames[std::size_t(root)] << ' ' << type.id;
            if (got != want)
                return total;
        }
    }
    return total;
}

class EveryGrip : public testing::TestWithParam<std::tuple<const char*, copedent::NeckId>> {};

TEST_P(EveryGrip, IsFoundAndNothingElse) {
    const auto [preset, neckId] = GetParam();
    const std::size_t total = expectEveryGrip(copedent::presetNamed(preset)->neck(neckId));
    // Not a count to match, only a guard that the enumeration found grips.
    EXPECT_GT(total, 1000U);
}

// A copedent made at random, with what the presets lack: two controls that
// move one string the same way by different amounts, the first of them in
// the window's order by less (so that taking the first engaged control's
// change instead of the largest shows), changes of 0, and controls that act
// on both necks.
copedent::Copedent randomCopedent(std::mt19937& random) {
    const auto below = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    copedent::Copedent made;
    made.name = "Random";
    for (Neck& neck : made.necks) {
        for (copedent::Pitch& open : neck.strings)
            open.midi = 40 + below(36);
        // The pair: adjacent pedals, or a pedal and a knee lever, which may
        // be engaged together.
        const int first = below(copedent::PedalCount - 1);
        const int second = below(2) == 0 ? first + 1 : copedent::PedalCount + below(5);
        const int string = 1 + below(StringCount);
        const int other = 1 + (string + below(StringCount - 1)) % StringCount;
        const int smaller = 1 + below(3);
        const int larger = smaller + 1 + below(copedent::MaxChange - smaller);
        const int sign = below(2) == 0 ? 1 : -1;
        neck.changes[std::size_t(first)][std::size_t(string - 1)] = sign * smaller;
        // The first control also moves a string of its own, so that it is
        // not engaged for nothing beside the second.
        neck.changes[std::size_t(first)][std::size_t(other - 1)] = sign * (1 + below(4));
        neck.changes[std::size_t(second)][std::size_t(string - 1)] = sign * larger;
        for (int control = 0; control < ControlCount; ++control) {
            if (control == first || control == second || below(3) == 0)
                continue;
            for (int moved = 1 + below(3); moved > 0; --moved)
                neck.changes[std::size_t(control)][std::size_t(below(StringCount))] =
                    copedent::MinChange + below(copedent::MaxChange - copedent::MinChange + 1);
        }
        // A change of 0 on a string of its own: the control writes the open note.
        neck.changes[std::size_t(below(ControlCount))][std::size_t(below(StringCount))] = 0;
    }
    return made;
}

TEST(EveryGripOfRandomCopedents, IsFoundAndNothingElse) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const copedent::Copedent made = randomCopedent(random);
        ASSERT_FALSE(copedent::validate(made)) << *copedent::validate(made);
        bool sharedControl = false;
        for (int control = 0; control < ControlCount; ++control)
            sharedControl =
                sharedControl || (made.necks[0].acts(control) && made.necks[1].acts(control));
        EXPECT_TRUE(sharedControl);
        for (const Neck& neck : made.necks) {
            expectEveryGrip(neck);
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presets, EveryGrip,
    testing::Combine(testing::Values("Classic", "Standard"),
                     testing::Values(copedent::NeckId::E9th, copedent::NeckId::C6th)),
    [](const auto& test) {
        return std::string(std::get<0>(test.param)) +
               std::string(copedent::NeckNames[std::size_t(std::get<1>(test.param))]);
    });

} // namespace
} // namespace tolvane::theory
