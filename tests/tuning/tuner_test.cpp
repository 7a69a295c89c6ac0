// The tuner's targets under the window as it stands, and the string it names
// for a heard frequency.
#include "tuning/tuner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::tuning {
namespace {

using copedent::NeckId;

// Builds the bit mask of the named controls, each at the bit of its control index: A and B give 3,
// and an empty list gives 0, the open stance. The order of the captions and repeats make no
// difference.
copedent::Stance stanceOf(std::initializer_list<std::string_view> captions) {
    copedent::Stance stance = 0;
    for (const std::string_view caption : captions)
        stance = static_cast<copedent::Stance>(stance | (1U << *copedent::controlIndex(caption)));
    return stance;
}

// Strings are numbered from 1 but Targets is indexed from 0. An empty slot gives "none", so a
// missing target fails as a readable mismatch instead of being dereferenced.
std::string columnOfString(const Targets& t, int string) {
    const auto& target = t.at(static_cast<std::size_t>(string - 1));
    return target ? target->columnText() + " " + anyPitchName(target->pitch) : "none";
}

TEST(Tuner, EachStringsColumnComesFromTheEngagedControlsThatChangeIt) {
    struct Case {
        const char* what;
        int string;
        copedent::Stance engaged;
        const char* column;
    };
    // On string 5, B3, both A and C raise to C#4, and the tie goes to A. With A and K the raise of
    // two semitones and the lowering of one add up to C4, one above the open string.
    const std::vector<Case> cases{
        {"no control engaged", 4, 0, "open E4"},
        {"the one control engaged that changes it", 4, stanceOf({"LKL"}), "LKL F4"},
        {"a raise", 5, stanceOf({"C"}), "C C#4"},
        {"the first of two giving the largest raise", 5, stanceOf({"A", "C"}), "A C#4"},
        {"a lowering", 5, stanceOf({"K"}), "K Bb3"},
        {"a raise with a lowering: the split, raise first", 5, stanceOf({"A", "K"}), "A+K C4"},
        {"open under controls that leave it alone", 1, stanceOf({"A", "B"}), "open F#4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Targets t = targets(copedent::Standard(), NeckId::E9th, c.engaged);
        EXPECT_EQ(columnOfString(t, c.string), c.column);
    }
}

// A split is computed like any cell, its pitch the sum, and takes no
// override of either control's cell.
TEST(Tuner, ASplitsTargetIsComputedAndTakesNoOverride) {
    copedent::Copedent standard = copedent::Standard();
    // This puts A's own cell at +25.0, far enough from the expected +13.7 that an override leaking
    // into the split would show.
    standard.tuning.overrides[{NeckId::E9th, 5, *copedent::controlIndex("A")}] = 250;
    const Targets t = targets(standard, NeckId::E9th, stanceOf({"A", "K"}));
    const Cell& split = *t[4];
    EXPECT_FALSE(split.overridden);
    EXPECT_EQ(centsText(split.cents), "+13.7"); // C above the tonic E: 8/5
    EXPECT_EQ(hertzText(split.hertz), "263.70");
    // 261.00 Hz is measured against the split's just target of 263.70, not against equal-tempered
    // C4 at 261.63, hence -17.8.
    EXPECT_EQ(readingText(hear(t, 440.0, 261.00)), "string 5 A+K C4 heard -17.8");
}

TEST(Tuner, NamesTheNearestStringOrTheNearestNote) {
    // These are named locals because the cases below hold their targets by reference.
    const Targets open = targets(copedent::Standard(), NeckId::E9th, 0);
    const Targets withRkl = targets(copedent::Standard(), NeckId::E9th, stanceOf({"RKL"}));
    const Targets withC = targets(copedent::Standard(), NeckId::E9th, stanceOf({"C"}));
    struct Case {
        const char* what;
        const Targets& targets;
        double hertz;
        const char* reading;
    };
    // With C engaged, open string 1 and pulled string 4 both aim at F#4, 370.83 Hz, and the pulled
    // one wins despite its higher number. When no string is near enough, the reading falls back to
    // the nearest equal-tempered note. 5 Hz lies at MIDI note -8.513, so it reads as note -9 and
    // +48.7 cents; the octave must be rounded down there to give Eb-2.
    const std::vector<Case> cases{
        {"string 3 in tune", open, 412.0344, "string 3 open Ab4 heard 0.0"},
        {"string 3 a little sharp", open, 412.0344 * std::exp2(1.24 / 1200),
         "string 3 open Ab4 heard +1.2"},
        {"string 10 flat", open, 123.61033 * std::exp2(-30.0 / 1200),
         "string 10 open B2 heard -30.0"},
        {"a tie: the string a control pulls, not the lower open one", withC, 370.83,
         "string 4 C F#4 heard 0.0"},
        {"a tie of two pulled or the pulled lower one: the lower number", withRkl, 329.6276,
         "string 2 RKL E4 heard 0.0"},
        {"no string near 441 Hz", open, 441.0, "no string, A4 +3.9"},
        {"far below the neck", open, 30.0, "no string, B0 -49.4"},
        {"far below octave 0", open, 5.0, "no string, Eb-2 +48.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readingText(hear(c.targets, 440.0, c.hertz)), c.reading);
    }
}

TEST(Tuner, FiftyCentsIsTheEdgeOfAString) {
    const Targets open = targets(copedent::Standard(), NeckId::E9th, 0);
    const double d3 = open[8]->hertz; // string 9, D3, alone within a semitone
    // The two checks bracket the edge by a tenth of a cent, on the sharp side; exactly 50 cents is
    // not pinned down.
    EXPECT_TRUE(hear(open, 440.0, d3 * std::exp2(49.9 / 1200)).target);
    EXPECT_FALSE(hear(open, 440.0, d3 * std::exp2(50.1 / 1200)).target);
}

// The drop of the stance held: its own, else the sum of its single
// controls' (never below -20.0), else none; controls idle on the neck are no
// part of it.
TEST(Tuner, TheDropOfAStanceIsItsOwnElseItsControlsSummed) {
    copedent::Copedent c = copedent::Standard();
    // A reference, so the entries land in c, which stanceDrop reads below. Drops are in tenths of
    // a cent.
    auto& drops = c.tuning.drops;
    // A+B's own -2.0 differs from the -1.5 that its parts add up to, so the cases can tell which
    // of the two was used.
    drops[{NeckId::E9th, stanceOf({"A", "B"})}] = -20;
    drops[{NeckId::E9th, stanceOf({"A"})}] = -10;
    drops[{NeckId::E9th, stanceOf({"B"})}] = -5;
    drops[{NeckId::E9th, stanceOf({"LKL"})}] = -150;
    drops[{NeckId::E9th, stanceOf({"LKR"})}] = -150;
    drops[{NeckId::C6th, stanceOf({"4"})}] = -30;
    struct Case {
        const char* what;
        NeckId neck;
        copedent::Stance stance;
        double drop;
    };
    // A with LKL sums to -1.0 - 15.0 = -16.0, while LKL with LKR would reach -30.0 and stops at
    // -20.0. Control 4 is idle on E9th and must be taken out before the lookup: otherwise A+B+4
    // would miss A+B's own entry and fall back to -1.5.
    const std::vector<Case> cases{
        {"no stance", NeckId::E9th, 0, 0.0},
        {"measured itself", NeckId::E9th, stanceOf({"A", "B"}), -2.0},
        {"a single control", NeckId::E9th, stanceOf({"B"}), -0.5},
        {"its controls summed", NeckId::E9th, stanceOf({"A", "LKL"}), -16.0},
        {"the sum stops at -20.0", NeckId::E9th, stanceOf({"LKL", "LKR"}), -20.0},
        {"controls none measured", NeckId::E9th, stanceOf({"C", "RKR"}), 0.0},
        {"some measured, some not", NeckId::E9th, stanceOf({"B", "C"}), -0.5},
        {"the whole stance measured beats its parts", NeckId::E9th, stanceOf({"A", "B"}), -2.0},
        {"a control idle on the neck is no part of it", NeckId::E9th, stanceOf({"A", "B", "4"}),
         -2.0},
        {"the other neck's drops", NeckId::C6th, stanceOf({"A", "4"}), -3.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_DOUBLE_EQ(stanceDrop(c, k.neck, k.stance), k.drop);
    }
}

// With A and B down on Standard E9th, strings 5, 10 (A) and 3, 6 (B) are
// pulled; the others sound open and go flat by the drop, and the reading
// says so.
TEST(Tuner, TheDropMovesTheOpenStringsTargetsAndTheReadingSaysSo) {
    copedent::Copedent c = copedent::Standard();
    c.tuning.drops[{NeckId::E9th, stanceOf({"A", "B"})}] = -20;
    const copedent::Stance ab = stanceOf({"A", "B"});
    const Targets plain = targets(c, NeckId::E9th, ab);
    // withDrop gives its result as a separate set, so plain stays as the baseline for the
    // comparisons below.
    const Targets dropped = withDrop(plain, c, NeckId::E9th, ab);
    for (int string = 1; string <= 10; ++string) {
        SCOPED_TRACE(string);
        const auto& before = plain.at(static_cast<std::size_t>(string - 1));
        const auto& after = dropped.at(static_cast<std::size_t>(string - 1));
        // Both slots must be filled before the lines below dereference them, so a gap ends the
        // test here.
        ASSERT_TRUE(before && after);
        const bool open = before->place.column == copedent::OpenColumn;
        EXPECT_EQ(open, string != 3 && string != 5 && string != 6 && string != 10);
        EXPECT_DOUBLE_EQ(after->cents, before->cents + (open ? -2.0 : 0.0));
        EXPECT_DOUBLE_EQ(after->drop, open ? -2.0 : 0.0);
        // The frequency has to move along with the cents, since hear compares what it hears with
        // the target's hertz.
        EXPECT_NEAR(1200.0 * std::log2(after->hertz / before->hertz), open ? -2.0 : 0.0, 1e-9);
    }
    // String 4's open E4 at 329.63 Hz, its target now 2 cents under it.
    const double e4 = plain[3]->hertz;
    EXPECT_EQ(readingText(hear(dropped, 440.0, e4)), "string 4 open E4 heard +2.0 drop -2.0");
    // String 5 is pulled by A, so its target has not moved and the reading carries no drop.
    EXPECT_EQ(readingText(hear(dropped, 440.0, plain[4]->hertz)), "string 5 A C#4 heard 0.0");
    EXPECT_EQ(readingText(hear(plain, 440.0, e4)), "string 4 open E4 heard 0.0");
}

} // namespace
} // namespace tolvane::tuning
