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

// Standard E9th open: F#, Eb, Ab, E, B, Ab, F#, E, D, B.
constexpr std::array<int, 10> StandardOpen{6, 3, 8, 4, 11, 8, 6, 4, 2, 11};

std::string columnOfString(const Targets& t, int string) {
    const auto& target = t.at(static_cast<std::size_t>(string - 1));
    return target ? std::string(copedent::columnName(target->place.column)) : "none";
}

TEST(Tuner, EachStringsColumnFollowsItsNoteAndTheEngagedControls) {
    struct Case {
        const char* what;
        int string;
        int note;
        copedent::Stance engaged;
        const char* column;
    };
    const std::vector<Case> cases{
        {"the open note", 4, 4, 0, "open"},
        {"the one control that gives it", 4, 5, stanceOf({"LKL"}), "LKL"},
        {"the engaged one of two that give it", 5, 1, stanceOf({"C"}), "C"},
        {"else the first in the window's order", 5, 1, 0, "A"},
        {"an engaged control that gives another note is passed over", 5, 1, stanceOf({"K"}), "A"},
        {"open even with a control engaged", 5, 11, stanceOf({"A"}), "open"},
        {"a note no column gives", 7, 0, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<int, 10> column = StandardOpen;
        column.at(static_cast<std::size_t>(c.string - 1)) = c.note;
        const Targets t = targets(copedent::Standard(), NeckId::E9th, column, c.engaged);
        EXPECT_EQ(columnOfString(t, c.string), c.column);
    }
}

TEST(Tuner, NamesTheNearestStringOrTheNearestNote) {
    std::array<int, 10> rkl = StandardOpen;
    rkl[0] = 8; // G#
    rkl[1] = 4; // E: string 2 now sounds E4, as string 4 does
    rkl[5] = 4; // string 6 lowered to E
    const Targets open = targets(copedent::Standard(), NeckId::E9th, StandardOpen, 0);
    const Targets withRkl = targets(copedent::Standard(), NeckId::E9th, rkl, stanceOf({"RKL"}));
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
        {"equal E4 on two strings: the lower number", withRkl, 329.6276,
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
    const Targets open = targets(copedent::Standard(), NeckId::E9th, StandardOpen, 0);
    const double d3 = open[8]->hertz; // string 9, D3, alone within a semitone
    EXPECT_TRUE(hear(open, 440.0, d3 * std::exp2(49.9 / 1200)).target);
    EXPECT_FALSE(hear(open, 440.0, d3 * std::exp2(50.1 / 1200)).target);
}

} // namespace
} // namespace tolvane::tuning
