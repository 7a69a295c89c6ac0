// Stances over a copedent's own list of controls: which the feet, knees and
// wrists can make, by the controls' kinds, with half stops and declared
// splits; their names and their order; and the grips of a maker's
// twelve-string. Every expected value was worked out by hand.
#include "theory/chord_controls.h"
#include "theory/grips.h"
#include "theory/naming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace tolvane::theory {
namespace {

using copedent::ControlKind;
using copedent::Controls;
using copedent::Move;
using copedent::Neck;
using copedent::NeckId;
using copedent::Stance;
using copedent::Stops;

// A list with every kind, its pedals not all side by side in it: LK1 sits
// between P2 and P3, which are still next to each other among the pedals.
const Controls Kinds{
    {"P1", ControlKind::Pedal},      {"P2", ControlKind::Pedal},
    {"LK1", ControlKind::LeftKnee},  {"P3", ControlKind::Pedal},
    {"LK2", ControlKind::LeftKnee},  {"RK1", ControlKind::RightKnee},
    {"RK2", ControlKind::RightKnee}, {"LW", ControlKind::LeftWrist},
    {"L1", ControlKind::Lock},       {"L2", ControlKind::Lock},
    {"P4", ControlKind::Pedal},
};

Stance bitsOf(const Controls& controls, std::initializer_list<const char*> names) {
    Stance bits = 0;
    for (const char* name : names)
        bits |= Stance{1} << copedent::controlIndex(controls, name).value();
    return bits;
}

struct Moves {
    const char* control;
    int string;
    Move move;
};

Neck neckOf(const Controls& controls, int strings, std::initializer_list<Moves> moves) {
    Neck neck;
    neck.strings.assign(static_cast<std::size_t>(strings), copedent::parsePitch("C4").value());
    for (const Moves& m : moves)
        neck.setMove(copedent::controlIndex(controls, m.control).value(), m.string, m.move);
    return neck;
}

// Each control on a string of its own, but for two splits on strings 11 and
// 12: P1 raises and RK1 lowers string 11, declared; P2 raises and LK2 lowers
// string 12, not declared. RK2 has a half stop on string 2. P4 moves nothing.
Neck kindsNeck() {
    Neck neck = neckOf(Kinds, 12,
                       {{"P1", 1, {2, {}}},
                        {"RK2", 2, {-2, -1}},
                        {"P2", 3, {1, {}}},
                        {"LK1", 4, {1, {}}},
                        {"P3", 5, {2, {}}},
                        {"LK2", 6, {-1, {}}},
                        {"RK1", 7, {1, {}}},
                        {"LW", 8, {1, {}}},
                        {"L1", 9, {-1, {}}},
                        {"L2", 10, {1, {}}},
                        {"P1", 11, {1, {}}},
                        {"RK1", 11, {-1, {}}},
                        {"P2", 12, {1, {}}},
                        {"LK2", 12, {-1, {}}}});
    neck.splits.push_back({copedent::controlIndex(Kinds, "P1").value(),
                           copedent::controlIndex(Kinds, "RK1").value()});
    return neck;
}

TEST(LegalStance, AsTheKindsOfTheControlsAllow) {
    const Neck neck = kindsNeck();
    const auto on = [](std::initializer_list<const char*> names) {
        return Stops{bitsOf(Kinds, names), 0};
    };
    struct Case {
        const char* what;
        Stops stance;
        bool legal;
    };
    const std::vector<Case> cases{
        {"open", {}, true},
        {"one pedal", on({"P3"}), true},
        {"two pedals side by side", on({"P1", "P2"}), true},
        {"side by side among the pedals, a lever between them in the list", on({"P2", "P3"}), true},
        {"two pedals apart", on({"P1", "P3"}), false},
        {"three pedals", on({"P1", "P2", "P3"}), false},
        {"a pedal that moves nothing here", on({"P4"}), false},
        {"two left-knee levers", on({"LK1", "LK2"}), false},
        {"two right-knee levers", on({"RK1", "RK2"}), false},
        {"a lever of each knee and a wrist lever", on({"LK1", "RK2", "LW"}), true},
        {"both locks with pedals and levers", on({"P2", "P3", "LK1", "RK2", "LW", "L1", "L2"}),
         true},
        {"a declared split", on({"P1", "RK1"}), true},
        {"a split not declared", on({"P2", "LK2"}), false},
        {"a control at its half stop", {0, bitsOf(Kinds, {"RK2"})}, true},
        {"at the half stop with a pedal", {bitsOf(Kinds, {"P1"}), bitsOf(Kinds, {"RK2"})}, true},
        {"at a half stop it does not have", {0, bitsOf(Kinds, {"RK1"})}, false},
        {"engaged and at the half stop at once",
         {bitsOf(Kinds, {"RK2"}), bitsOf(Kinds, {"RK2"})},
         false},
        {"one right knee at its half stop, the other engaged",
         {bitsOf(Kinds, {"RK1"}), bitsOf(Kinds, {"RK2"})},
         false},
        {"a control beyond the list", {Stance{1} << Kinds.size(), 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isLegalStance(Kinds, neck, c.stance), c.legal);
    }
}

TEST(LegalStance, TheWidestHoldsTwoPedalsALeverOfEachKindAndEveryLock) {
    EXPECT_EQ(widestStance(copedent::defaultControls()), MaxStanceControls);
    EXPECT_EQ(widestStance(Kinds), 2 + 3 + 2); // pedals, LK RK LW, two locks
    EXPECT_EQ(widestStance(copedent::Universal12().controls), 2 + 2 + 1);
}

TEST(StanceText, NamesAControlAtItsHalfStop) {
    EXPECT_EQ(stanceText(Kinds, {}), "open");
    EXPECT_EQ(stanceText(Kinds, {bitsOf(Kinds, {"P1"}), bitsOf(Kinds, {"RK2"})}), "P1+RK2/half");
    EXPECT_EQ(stanceText(Kinds, {bitsOf(Kinds, {"L2", "LK1"}), 0}), "LK1+L2");
    EXPECT_EQ(
        stanceText(copedent::defaultControls(), {bitsOf(copedent::defaultControls(), {"A"}), 0}),
        stanceText(bitsOf(copedent::defaultControls(), {"A"})));
}

TEST(StanceOrder, AHalfStopBeforeTheSameControlEngaged) {
    const Stance p1 = bitsOf(Kinds, {"P1"});
    const Stance rk2 = bitsOf(Kinds, {"RK2"});
    const Stance p2 = bitsOf(Kinds, {"P2"});
    struct Case {
        const char* what;
        Stops first;
        Stops second;
    };
    const std::vector<Case> cases{
        {"half before engaged", {0, rk2}, {rk2, 0}},
        {"with a pedal", {p1, rk2}, {p1 | rk2, 0}},
        {"the controls first: P1 before P2 whatever the stops", {p1 | rk2, 0}, {p2, rk2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(stanceBefore(c.first, c.second));
        EXPECT_FALSE(stanceBefore(c.second, c.first));
    }
    EXPECT_FALSE(stanceBefore(Stops{p1, rk2}, Stops{p1, rk2}));
}

// RK2 lowers string 2 (E4) to Eb4 at its half stop and to D4 at full travel,
// and raises string 3 (D4) to Eb4 at full travel only: C, Eb, D at the half
// stop, C, D, Eb at the full stop, both C m(add9) with the same strings.
TEST(Grips, AtTheHalfStopBeforeTheSameGripEngaged) {
    Neck neck = neckOf(Kinds, 10, {{"RK2", 2, {-2, -1}}, {"RK2", 3, {1, {}}}});
    neck.strings[1] = copedent::parsePitch("E4").value();
    neck.strings[2] = copedent::parsePitch("D4").value();
    neck.strings[3] = copedent::parsePitch("F#4").value(); // no chord tone at fret 0
    for (std::size_t i = 4; i < neck.strings.size(); ++i)
        neck.strings[i] = copedent::parsePitch("F#3").value();
    EXPECT_EQ(gripsText(Kinds, findGrips(Kinds, neck, 0, *chordType("madd9"), {.highestFret = 0})),
              "grip 0 RK2/half 1,2,3 C,Eb,D\n"
              "grip 0 RK2 1,2,3 C,D,Eb\n"
              "grips: 2\n");
    const GripFinder finder(Kinds, neck);
    const Stance rk2 = bitsOf(Kinds, {"RK2"});
    EXPECT_EQ(finder.stances(), (std::vector<Stops>{{}, {0, rk2}, {rk2, 0}}));
}

const copedent::Copedent& u12() {
    return copedent::Universal12();
}

std::string u12Grips(const char* root, const char* type, GripFilter filter) {
    const Neck& neck = u12().neck(NeckId::E9th);
    return gripsText(u12().controls,
                     findGrips(u12().controls, neck, copedent::pitchClassOf(root).value(),
                               *chordType(type), filter));
}

// Open F#4 D#4 G#4 E4 B3 G#3 F#3 E3 B2 G#2 E2 B1; at fret 1 G E A F C A G F C
// A F C: no D without a control. RKR takes string 2 to C# (D at fret 1), P3
// and P7 string 5 to C# (D), P1 string 9 to C# (D), P5 string 12 to C# (D).
// Each grip plays a string its control moves, within five strings.
TEST(Grips, OfDMinorSeventhOnTheUniversal12AtFretOne) {
    EXPECT_EQ(u12Grips("D", "m7", {.maxControls = 1, .lowestFret = 1, .highestFret = 1}),
              "grip 1 RKR 2,3,4,5 D,A,F,C\n"
              "grip 1 RKR 2,4,5 D,F,C\n"
              "grip 1 RKR 2,4,5,6 D,F,C,A\n"
              "grip 1 P7 4,5,9 F,D,C\n"
              "grip 1 P3 5,6,8,9 D,A,F,C\n"
              "grip 1 P3 5,8,9 D,F,C\n"
              "grip 1 P7 5,8,9 D,F,C\n"
              "grip 1 P3 5,8,9,10 D,F,C,A\n"
              "grip 1 P7 5,8,9,10 D,F,C,A\n"
              "grip 1 P1 8,9,10,12 F,D,A,C\n"
              "grip 1 P5 8,9,10,12 F,C,A,D\n"
              "grip 1 P1 8,9,12 F,D,C\n"
              "grip 1 P5 8,9,12 F,C,D\n"
              "grip 1 P1 9,10,11,12 D,A,F,C\n"
              "grip 1 P1 9,11,12 D,F,C\n"
              "grips: 15\n");
}

// At fret 3: P2 raises string 3 to A (C); RKR at its half stop takes string 2
// to D (F), at its full stop to C# (E, no tone of D m7); string 5 is B (D).
TEST(Grips, OfDMinorSeventhOnTheUniversal12WithTheHalfStop) {
    const std::string fret3 =
        u12Grips("D", "m7", {.maxControls = 2, .lowestFret = 3, .highestFret = 3});
    EXPECT_NE(fret3.find("grip 3 P2+RKR/half 2,3,5 F,C,D\n"), std::string::npos) << fret3;
    EXPECT_EQ(fret3.find("grip 3 P2+RKR 2,3,5"), std::string::npos) << fret3;
}

// LKL raises string 8 and P6 lowers it: a split, offered only once declared.
TEST(Grips, ASplitOfTheUniversal12OnlyOnceDeclared) {
    copedent::Copedent declared = u12();
    Neck& neck = declared.neck(NeckId::E9th);
    const int lkl = copedent::controlIndex(declared.controls, "LKL").value();
    const int p6 = copedent::controlIndex(declared.controls, "P6").value();
    const Stops split{bitsOf(declared.controls, {"LKL", "P6"}), 0};
    const auto offers = [&split](const copedent::Copedent& c) {
        const auto stances = GripFinder(c.controls, c.neck(NeckId::E9th)).stances();
        return std::find(stances.begin(), stances.end(), split) != stances.end();
    };
    EXPECT_FALSE(isLegalStance(u12().controls, u12().neck(NeckId::E9th), split));
    EXPECT_FALSE(offers(u12()));
    neck.splits.push_back({lkl, p6});
    ASSERT_EQ(copedent::validate(declared), std::nullopt);
    EXPECT_TRUE(isLegalStance(declared.controls, neck, split));
    EXPECT_TRUE(offers(declared));
    // String 8, E3, raised 1 and lowered 2: their sum, Eb3.
    EXPECT_EQ(stanceChange(neck, split, 8), -1);
}

TEST(NameStrings, OnTheStringsOfATwelveStringNeck) {
    const Neck& neck = u12().neck(NeckId::E9th);
    const Stance rkr = bitsOf(u12().controls, {"RKR"});
    // G#2, E2, B1: E major over its fifth.
    EXPECT_EQ(namesText(nameStrings(neck, Stops{}, 0, std::vector<int>{10, 11, 12})), "E/B");
    // RKR at its half stop: string 2 D4 under G#4 and E4, E7 without its
    // fifth over D; engaged, C#4: C# minor.
    EXPECT_EQ(namesText(nameStrings(neck, Stops{0, rkr}, 0, std::vector<int>{2, 3, 4})), "E7/D");
    EXPECT_EQ(namesText(nameStrings(neck, Stops{rkr, 0}, 0, std::vector<int>{2, 3, 4})),
              "C#m, E6/C#");
    EXPECT_THROW(nameStrings(neck, Stops{}, 0, std::vector<int>{11, 12, 13}), std::out_of_range);
    // A split not declared has no one pitch.
    const Stops lklP6{bitsOf(u12().controls, {"LKL", "P6"}), 0};
    EXPECT_THROW(nameStrings(neck, lklP6, 0, std::vector<int>{6, 7, 8}), std::invalid_argument);
}

} // namespace
} // namespace tolvane::theory
