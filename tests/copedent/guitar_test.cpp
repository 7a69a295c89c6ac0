// The player's own guitar in the model: the Universal 12 preset checked cell
// by cell against its published chart, the stops a control can be at, and
// what validate() refuses in a copedent of any shape.
#include "copedent/copedent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

// Returns a reference into the shared preset, so tests that edit must copy Universal12() first, as
// the validate cases do.
const Neck& u12() {
    return Universal12().neck(NeckId::E9th);
}

// Looks a control up by name so that the cases need no indices. A misspelt name has no index, and
// value() then throws instead of letting the test run with a wrong control.
int control(std::string_view name) {
    return controlIndex(Universal12().controls, name).value();
}

// Turns control names into the two bit masks of Stops, one for controls fully engaged and one for
// those at the half stop. Bit n stands for control n of the list, so stops({"P1"}, {"RKR"}) sets
// bit 4 of engaged and bit 13 of half. Both lists may be empty.
Stops stops(std::initializer_list<std::string_view> engaged,
            std::initializer_list<std::string_view> half = {}) {
    Stops s;
    for (std::string_view name : engaged)
        s.engaged |= Stance{1} << control(name);
    // Half stops go in a mask of their own; the same bit in engaged would mean the full stop.
    for (std::string_view name : half)
        s.half |= Stance{1} << control(name);
    return s;
}

TEST(Universal12, IsTheMakersTwelveStringOnOneNeck) {
    const Copedent& c = Universal12();
    EXPECT_EQ(c.name, "Universal 12");
    EXPECT_FALSE(c.has(NeckId::C6th));
    // Pitch classes count from C = 0, so 4 is E.
    EXPECT_EQ(c.tonic(NeckId::E9th), 4);
    std::vector<std::string> open;
    // Strings are numbered from 1 to stringCount() inclusive, as on the chart.
    for (int s = 1; s <= u12().stringCount(); ++s)
        open.push_back(pitchName(u12().open(s)));
    EXPECT_EQ(open, (std::vector<std::string>{"F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3",
                                              "B2", "Ab2", "E2", "B1"}));
    // Joins names and kinds in list order, so one comparison fixes the order as well. Other tests
    // rely on it when they use bare indices: 4 for P1, 6 for P3, 12 for RKL and 13 for RKR.
    std::string controls;
    for (const Control& each : c.controls)
        controls += each.name + ":" + std::string(kindName(each.kind)) + " ";
    EXPECT_EQ(controls, "LKL:left knee LKV:left knee lock:lock LKR:left knee P1:pedal P2:pedal "
                        "P3:pedal P4:pedal P5:pedal P6:pedal P7:pedal P8:pedal RKL:right knee "
                        "RKR:right knee ");
    EXPECT_EQ(validate(c), std::nullopt);
    // Twelve strings, a single neck and a list of its own controls are each enough to keep it out
    // of version 2.
    EXPECT_FALSE(fitsVersion2(c));
}

// Worked by hand from the chart: the open pitch and the move (or the sum of
// a raise and a lowering) at the stop each control is at.
TEST(Universal12, CellsWorkedByHandFromTheChart) {
    struct Case {
        const char* what;
        Stops stops;
        int string;
        const char* pitch;
    };
    // A raise and a lowering on one string add up: P1 with RKL on string 5 is +2 - 1 = +1, B3 to
    // C4. Moves in the same direction do not: lock (-1) with P6 (-2) takes string 8 down 2 to D3,
    // not 3, and P5 with LKV raises string 1 by 1, not 2. At the half stop a single move counts as
    // 0, so P1 with RKR at half leaves string 9 at P1's +2, C#3.
    const std::vector<Case> cases{
        {"P8 raises string 9 B2 to C", stops({"P8"}), 9, "C3"},
        {"P8 lowers string 11 E2 to Eb", stops({"P8"}), 11, "Eb2"},
        {"P8 lowers string 12 B1 three to Ab", stops({"P8"}), 12, "Ab1"},
        {"P8 leaves string 10 open", stops({"P8"}), 10, "Ab2"},
        {"the lock alone lowers string 4 to Eb", stops({"lock"}), 4, "Eb4"},
        {"lock with P6: string 4 back to E", stops({"lock", "P6"}), 4, "E4"},
        {"lock with P6: string 8 to D, the larger lowering", stops({"lock", "P6"}), 8, "D3"},
        {"RKR at its half stop: string 2 to D", stops({}, {"RKR"}), 2, "D4"},
        {"RKR at its half stop: single move of string 9 stays B", stops({}, {"RKR"}), 9, "B2"},
        {"RKR engaged: string 2 to C#", stops({"RKR"}), 2, "C#4"},
        {"RKR engaged: string 9 to D", stops({"RKR"}), 9, "D3"},
        {"P1 with RKR half: string 9 at P1's C#", stops({"P1"}, {"RKR"}), 9, "C#3"},
        {"P5: string 12 B1 to C#", stops({"P5"}), 12, "C#2"},
        {"P5: string 7 F#3 to F", stops({"P5"}), 7, "F3"},
        {"P5 with LKV: string 1 raised once, to G", stops({"P5", "LKV"}), 1, "G4"},
        {"P1 with RKL: the split on string 5", stops({"P1", "RKL"}), 5, "C4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pitchName(heldPitch(u12(), c.stops, c.string)), c.pitch);
    }
}

TEST(Stops, AHalfStopNamesItsMoveAndItsControl) {
    // RKR's pair on string 2 is -1 at the half stop and -2 at the full one, so the same control
    // gives two different holds in this test.
    const Hold atHalf = hold(u12(), stops({}, {"RKR"}), 2);
    EXPECT_EQ(atHalf.change(), -1);
    EXPECT_EQ(atHalf.loweredBy, control("RKR"));
    EXPECT_TRUE(atHalf.loweredAtHalf);
    // A single move at the half stop moves nothing, so nothing holds it.
    const Hold single = hold(u12(), stops({}, {"RKR"}), 9);
    EXPECT_EQ(single.change(), 0);
    EXPECT_EQ(single.raisedBy, std::nullopt);
    // Fully engaged, the same control lowers by 2, and the half-stop flag must be clear although
    // the move does have a half stop.
    const Hold full = hold(u12(), stops({"RKR"}), 2);
    EXPECT_EQ(full.change(), -2);
    EXPECT_FALSE(full.loweredAtHalf);
}

TEST(Stops, AMoveAtEachStop) {
    struct Case {
        Move move;
        ControlState state;
        // Empty means that the control does not act on the string at all, which is not the same as
        // a move of 0. A released control gives empty; a single move at the half stop gives 0, as
        // does a pair whose half is 0.
        std::optional<int> want;
    };
    const std::vector<Case> cases{
        {{-2, -1}, ControlState::Half, -1},     {{-2, -1}, ControlState::Engaged, -2},
        {{-2, -1}, ControlState::Released, {}}, {{3, {}}, ControlState::Half, 0},
        {{3, {}}, ControlState::Engaged, 3},    {{-2, 0}, ControlState::Half, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveAt(c.move, c.state), c.want) << c.move.full << " " << int(c.state);
}

TEST(Stops, ControlsPastTheThirteenthHoldTheirStrings) {
    // RKR is the fourteenth control of the list.
    ASSERT_EQ(control("RKR"), 13);
    // Written as a bare bit rather than through stops(), to show that a plain Stance is accepted
    // where no control is at its half stop.
    const Stance rkr = Stance{1} << 13;
    // RKR raises string 9 by 3, from B2 to D3.
    EXPECT_EQ(pitchName(heldPitch(u12(), rkr, 9)), "D3");
    // Names come out in list order whatever the order of the bits in the expression: lock is
    // control 2 and RKR is control 13.
    EXPECT_EQ(stanceName(Universal12().controls, rkr | (Stance{1} << control("lock"))), "lock+RKR");
    EXPECT_EQ(parseStanceName(Universal12().controls, u12(), "lock+RKR"),
              rkr | (Stance{1} << control("lock")));
    // Parsing accepts list order only, so a stance has a single spelling and the reversed one
    // gives no value.
    EXPECT_EQ(parseStanceName(Universal12().controls, u12(), "RKR+lock"), std::nullopt);
}

TEST(Presets, TheFirstTwoStillFitTheTenStringFile) {
    for (const Copedent* preset : {&Classic(), &Standard()}) {
        SCOPED_TRACE(preset->name);
        EXPECT_TRUE(fitsVersion2(*preset));
        EXPECT_EQ(preset->controls, defaultControls());
        EXPECT_EQ(preset->neck(NeckId::E9th).stringCount(), 10);
        EXPECT_EQ(preset->neck(NeckId::C6th).stringCount(), 10);
    }
    // The menu offers the twelve-string after them.
    ASSERT_EQ(presets().size(), 3U);
    // Compares addresses: the menu must point to the shared preset itself, not to an equal copy.
    EXPECT_EQ(presets()[2], &Universal12());
    EXPECT_FALSE(fitsVersion2(Universal12()));
    std::string kinds;
    for (const Control& c : defaultControls())
        kinds += c.name + ":" + std::string(kindName(c.kind)) + " ";
    EXPECT_EQ(kinds, "A:pedal B:pedal C:pedal 4:pedal 5:pedal 6:pedal 7:pedal 8:pedal LKL:left "
                     "knee LKR:left knee K:left knee RKL:right knee RKR:right knee ");
}

TEST(Validate, RefusesWhatNoGuitarHolds) {
    struct Case {
        const char* what;
        void (*edit)(Copedent&);
        const char* problem;
    };
    // The edits act on a copy of Universal 12, where control 4 is P1, 6 is P3, 12 is RKL and
    // string 1 is untouched by P1. The edits of changes write to the table directly, first by
    // control and then by string, both from 0: [4][12] is P1 on string 13 of a twelve-string neck,
    // and [14][0] is a fifteenth control where the list has fourteen.
    const std::vector<Case> cases{
        {"nine strings", [](Copedent& c) { c.neck(NeckId::E9th).strings.resize(9); },
         "E9th: 9 strings, not 10 to 16"},
        {"seventeen strings", [](Copedent& c) { c.neck(NeckId::E9th).strings.resize(17); },
         "E9th: 17 strings, not 10 to 16"},
        {"a move of 7",
         [](Copedent& c) {
             c.neck(NeckId::E9th).setMove(4, 1, Move{7, {}});
         },
         "E9th: P1 changes string 1 by 7, not -6 to +6"},
        {"a pair of two zeros",
         [](Copedent& c) {
             // The second 0 is a half stop that is present, so this is a pair and gets the message
             // for pairs.
             c.neck(NeckId::E9th).setMove(4, 1, Move{0, 0});
         },
         "E9th: P1 changes string 1: a half-stop pair does not move by 0 at both stops"},
        {"a pair both ways",
         [](Copedent& c) {
             // Full -2 and half +1: the string would first rise and then fall as the control
             // travels.
             c.neck(NeckId::E9th).setMove(4, 1, Move{-2, 1});
         },
         "E9th: P1 changes string 1: a half-stop pair does not move both ways"},
        {"a half stop as far as the full",
         [](Copedent& c) {
             c.neck(NeckId::E9th).setMove(4, 1, Move{-2, -2});
         },
         "E9th: P1 changes string 1: a half-stop pair moves less at the half stop than at the "
         "full stop"},
        {"a change of string 13 on twelve",
         [](Copedent& c) { c.neck(NeckId::E9th).changes[4][12] = 1; },
         "E9th: a change outside the controls and strings"},
        {"a change by a fifteenth control",
         [](Copedent& c) { c.neck(NeckId::E9th).changes[14][0] = 1; },
         "E9th: a change outside the controls and strings"},
        {"a control named twice", [](Copedent& c) { c.controls[1].name = "LKL"; },
         "the control LKL appears twice"},
        {"a control's name with a blank", [](Copedent& c) { c.controls[0].name = "L KL"; },
         "control 1: a control's name is 1 to 8 ASCII letters and digits"},
        {"a control's name of nine", [](Copedent& c) { c.controls[0].name = "ABCDEFGHI"; },
         "control 1: a control's name is 1 to 8 ASCII letters and digits"},
        {"no E9th strings",
         [](Copedent& c) {
             // The same empty neck is valid for C6th, as the "one neck" case of FitsVersion2
             // shows. E9th alone must have strings.
             c.neck(NeckId::E9th) = Neck{{}, {}, {}, {}};
         },
         "the E9th neck has no strings"},
        {"a split against window order",
         [](Copedent& c) {
             // RKL and P1 do make a valid split, as the end of this test shows; only their order
             // is wrong.
             c.neck(NeckId::E9th).splits = {{12, 4}};
         },
         "E9th: a split names two controls in window order"},
        {"a split of two raises",
         [](Copedent& c) {
             // P1 and P3 share string 5, but both raise it by 2, so the second control lowers
             // nothing.
             c.neck(NeckId::E9th).splits = {{4, 6}};
         },
         "E9th: P1+P3 raise and lower no common string"},
        {"a split declared twice",
         [](Copedent& c) {
             c.neck(NeckId::E9th).splits = {{4, 12}, {4, 12}};
         },
         "E9th: the split P1+RKL appears twice"},
        {"a tonic past B", [](Copedent& c) { c.tonics[0] = 12; },
         "E9th: the tonic is not a pitch class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Copedent copedent = Universal12();
        c.edit(copedent);
        // The expected text is wrapped in an optional, so a copedent wrongly accepted, which gives
        // no value, fails just as a different message does.
        EXPECT_EQ(validate(copedent), std::optional<std::string>(c.problem));
    }
    Copedent split = Universal12();
    split.neck(NeckId::E9th).splits = {{4, 12}}; // P1 raises 5 and 9, RKL lowers them
    EXPECT_EQ(validate(split), std::nullopt);
}

TEST(FitsVersion2, AnythingPastTheTenStringModelNeedsVersion3) {
    struct Case {
        const char* what;
        void (*edit)(Copedent&);
    };
    const std::vector<Case> cases{
        {"eleven strings", [](Copedent& c) { c.neck(NeckId::C6th).strings.push_back(Pitch{40}); }},
        {"a move of 5",
         [](Copedent& c) {
             c.neck(NeckId::E9th).setMove(0, 1, Move{5, {}});
         }},
        {"a move of -5",
         [](Copedent& c) {
             c.neck(NeckId::E9th).setMove(0, 1, Move{-5, {}});
         }},
        {"a half stop",
         [](Copedent& c) {
             // Full 2 and half 1. The size of the move is modest, so it is the half stop that
             // needs version 3.
             c.neck(NeckId::E9th).setMove(0, 1, Move{2, 1});
         }},
        {"a tonic of D", [](Copedent& c) { c.tonics[1] = 2; }},
        {"a renamed control", [](Copedent& c) { c.controls[0].name = "P1"; }},
        {"a knee lever as a wrist",
         [](Copedent& c) { c.controls[8].kind = ControlKind::LeftWrist; }},
        {"a fourteenth control",
         [](Copedent& c) {
             // The thirteen default controls stay as they are; one more after them is enough.
             c.controls.push_back({"LW", ControlKind::Lock});
         }},
        {"one neck",
         [](Copedent& c) {
             // An emptied C6th is still a valid guitar, but the version 2 model expects both
             // necks.
             c.neck(NeckId::C6th) = Neck{{}, {}, {}, {}};
         }},
        {"a declared split",
         [](Copedent& c) {
             c.neck(NeckId::E9th).splits = {{0, 10}};
         }},
    };
    // The unedited copedent must fit, or the cases below would prove nothing about their edits.
    ASSERT_TRUE(fitsVersion2(Classic()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Copedent copedent = Classic();
        c.edit(copedent);
        // Each edit must leave a valid copedent, so that it fails to fit because version 2 cannot
        // hold it and not because it is broken.
        EXPECT_EQ(validate(copedent), std::nullopt);
        EXPECT_FALSE(fitsVersion2(copedent));
    }
}

} // namespace
} // namespace tolvane::copedent
