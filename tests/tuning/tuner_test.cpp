// The tuner's targets under the window as it stands, and the string it names
// for a heard frequency.
#include "tuning/tuner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::tuning {
namespace {

using copedent::NeckId;

copedent::Stance stanceOf(std::initializer_list<std::string_view> captions) {
    copedent::Stance stance = 0;
    for (const std::string_view caption : captions)
        stance = static_cast<copedent::Stance>(stance | (1U << *copedent::controlIndex(caption)));
    return stance;
}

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
    standard.tuning.overrides[{NeckId::E9th, 5, *copedent::controlIndex("A")}] = 250;
    const Targets t = targets(standard, NeckId::E9th, stanceOf({"A", "K"}));
    const Cell& split = *t[4];
    EXPECT_FALSE(split.overridden);
    EXPECT_EQ(centsText(split.cents), "+13.7"); // C above the tonic E: 8/5
    EXPECT_EQ(hertzText(split.hertz), "263.70");
    EXPECT_EQ(readingText(hear(t, 440.0, 261.00)), "string 5 A+K C4 heard -17.8");
}

TEST(Tuner, NamesTheNearestStringOrTheNearestNote) {
    const Targets open = targets(copedent::Standard(), NeckId::E9th, 0);
    const Targets withRkl = targets(copedent::Standard(), NeckId::E9th, stanceOf({"RKL"}));
    const Targets withC = targets(copedent::Standard(), NeckId::E9th, stanceOf({"C"}));
    struct Case {
        const char* what;
        const Targets& targets;
        double hertz;
        const char* reading;
    };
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
    EXPECT_TRUE(hear(open, 440.0, d3 * std::exp2(49.9 / 1200)).target);
    EXPECT_FALSE(hear(open, 440.0, d3 * std::exp2(50.1 / 1200)).target);
}

} // namespace
} // namespace tolvane::tuning
