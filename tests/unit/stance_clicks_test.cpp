// Taking the window to a stance by a person's clicks: each control whose
// state differs is clicked once, releases first, and column 0 then shows the
// stance's notes whatever was engaged before; only a control that does not
// act on the neck cannot be reached.
#include "form_fixture.h"

#include "toggles/stance_clicks.h"
#include "toggles/toggles.h"

#include <map>
#include <optional>
#include <vector>

namespace tolvane::unit {
namespace {

// The window's order: A B C 4 5 6 7 8 LKL LKR K RKL RKR.
enum Control { A, B, C, P4, P5, P6, P7, P8, LKL, LKR, K, RKL, RKR };

copedent::Stance stanceOf(const std::vector<int>& controls) {
    copedent::Stance stance = 0;
    for (const int control : controls)
        stance = static_cast<copedent::Stance>(stance | (1U << control));
    return stance;
}

struct Case {
    const char* name;
    bool c6th;
    std::vector<int> before;            // clicked first
    bool reinitialise;                  // then the initialisation rewrites column 0
    std::vector<int> wanted;            // the stance to reach
    std::map<int, std::string> changed; // column 0 afterwards, beside the open notes
};

// Classic: E9th A 10 +2, 5 +2; B 6 +1, 3 +1; C 5 +2, 4 +2; LKL 8 +1, 4 +1;
// K 10 -1, 5 -1. C6th 5: 10 +2, 9 +1, 5 -1, 1 +1; 8: 10 -3, 9 -1, 7 +1.
const std::vector<Case> kCases{
    {"OpenToAAndB", false, {}, false, {A, B}, {{3, "A"}, {5, "C#"}, {6, "A"}, {10, "C#"}}},
    {"AToB", false, {A}, false, {B}, {{3, "A"}, {6, "A"}}},
    {"AAndBToNothing", false, {A, B}, false, {}, {}},
    // C raises string 4 by two, LKL by one: the stance sounds C's.
    {"CEngagedThenLKLBeside", false, {C}, false, {C, LKL}, {{4, "F#"}, {5, "C#"}, {8, "F"}}},
    {"LKLEngagedThenCBeside", false, {LKL}, false, {C, LKL}, {{4, "F#"}, {5, "C#"}, {8, "F"}}},
    // The initialisation rebuilds the board as the engaged controls hold it.
    {"EngagedOverTheInitialisationNeedsNoClick", false, {A}, true, {A}, {{5, "C#"}, {10, "C#"}}},
    // A with K is a split: strings 5 and 10 sound A's +2 with K's -1.
    {"OpenToTheSplitOfAAndK", false, {}, false, {A, K}, {{5, "C"}, {10, "C"}}},
    {"KeptPedalOverAReleasedLever", false, {A, K}, false, {A}, {{5, "C#"}, {10, "C#"}}},
    {"C6thEightToFive", true, {P8}, false, {P5}, {{1, "Ab"}, {5, "F#"}, {9, "F#"}, {10, "D"}}},
};

class StanceClicksTest : public FormTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StanceClicksTest, ClicksReachTheStanceAndItsNotes) {
    const Case& c = GetParam();
    if (c.c6th)
        click("RadioButton2");
    for (const int control : c.before)
        f().buttonOf(control).userClick();
    if (c.reinitialise)
        f().Button1.Click();
    const copedent::Neck& neck = *f().checkedNeck();

    const copedent::Stance wanted = stanceOf(c.wanted);
    const auto clicks = toggles::clicksToStance(neck, f().engaged(), wanted);
    ASSERT_TRUE(clicks.has_value());
    if (c.reinitialise) {
        EXPECT_TRUE(clicks->empty());
    }
    for (const int control : *clicks)
        f().buttonOf(control).userClick();

    EXPECT_EQ(f().engaged(), wanted);
    for (int control = 0; control < copedent::ControlCount; ++control) {
        const toggles::Captions& captions =
            toggles::IndicatorCaptions[static_cast<std::size_t>(control)];
        EXPECT_EQ(f().indicatorOf(control).caption(),
                  copedent::engaged(wanted, control) ? captions.engaged : captions.released)
            << "control " << control;
    }
    const auto& open = c.c6th ? kC6th : kE9th;
    for (int string = 1; string <= kStrings; ++string) {
        const auto changed = c.changed.find(string);
        EXPECT_EQ(cell(0, string), changed != c.changed.end()
                                       ? changed->second
                                       : std::string(open[static_cast<std::size_t>(string - 1)]))
            << "string " << string;
    }
    expectFretsFollowColumn0();
}

INSTANTIATE_TEST_SUITE_P(Classic, StanceClicksTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

copedent::Neck openNeck() {
    copedent::Neck neck = copedent::Classic().neck(copedent::NeckId::E9th);
    for (auto& changes : neck.changes)
        changes.fill(std::nullopt);
    return neck;
}

TEST(StanceClicks, ReleasesFirstThenEngagementsEachOnceInTheWindowsOrder) {
    copedent::Neck neck = openNeck();
    neck.changes[A][0] = 1;
    neck.changes[B][1] = 1;
    neck.changes[LKL][0] = 2;
    neck.changes[K][0] = -1;
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({A, K}), stanceOf({LKL, B})),
              (std::vector<int>{A, K, B, LKL}));
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({A}), stanceOf({A, K})), std::vector<int>{K});
}

TEST(StanceClicks, NoClicksForAControlThatDoesNothingOnTheNeck) {
    copedent::Neck neck = openNeck();
    neck.changes[A][0] = 1;
    EXPECT_EQ(toggles::clicksToStance(neck, 0, stanceOf({B})), std::nullopt);
    // An indicator engaged on a control that does nothing here needs no click.
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({B}), 0), std::vector<int>{});
}

// A control past the window's thirteen is reached like any other.
TEST(StanceClicksBeyondThirteen, TheFourteenthControlIsClicked) {
    const copedent::Copedent& u12 = copedent::Universal12();
    const copedent::Neck& neck = u12.neck(copedent::NeckId::E9th);
    const int p1 = copedent::controlIndex(u12.controls, "P1").value();
    const int rkr = copedent::controlIndex(u12.controls, "RKR").value();
    const int lock = copedent::controlIndex(u12.controls, "lock").value();
    EXPECT_EQ(copedent::ControlCount, rkr);
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({lock}), stanceOf({p1, rkr})),
              (std::vector<int>{lock, p1, rkr}));
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({rkr}), 0), (std::vector<int>{rkr}));
}

// A click and a Shift+click from each state, with and without a half stop.
TEST(ControlStates, ClickAndShiftClick) {
    using copedent::ControlState;
    struct StateCase {
        ControlState now;
        bool hasHalfStop;
        ControlState click;
        ControlState shiftClick;
    };
    const std::vector<StateCase> cases{
        {ControlState::Released, true, ControlState::Engaged, ControlState::Half},
        {ControlState::Engaged, true, ControlState::Released, ControlState::Half},
        {ControlState::Half, true, ControlState::Released, ControlState::Released},
        {ControlState::Released, false, ControlState::Engaged, ControlState::Released},
        {ControlState::Engaged, false, ControlState::Released, ControlState::Engaged},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.now) * 10 + int(c.hasHalfStop));
        EXPECT_EQ(toggles::clicked(c.now), c.click);
        EXPECT_EQ(toggles::shiftClicked(c.now, c.hasHalfStop), c.shiftClick);
    }
}

TEST(ControlStates, AStateSetsOneBitAndClearsTheOther) {
    using copedent::ControlState;
    copedent::Stops stops{stanceOf({A, RKR}), 0};
    stops = toggles::withState(stops, RKR, ControlState::Half);
    EXPECT_EQ(stops, (copedent::Stops{stanceOf({A}), stanceOf({RKR})}));
    EXPECT_EQ(stops.state(RKR), ControlState::Half);
    EXPECT_EQ(stops.state(A), ControlState::Engaged);
    EXPECT_EQ(stops.state(B), ControlState::Released);
    stops = toggles::withState(stops, RKR, ControlState::Engaged);
    EXPECT_EQ(stops, (copedent::Stops{stanceOf({A, RKR}), 0}));
    stops = toggles::withState(toggles::withState(stops, 20, ControlState::Half), A,
                               ControlState::Released);
    EXPECT_EQ(stops, (copedent::Stops{stanceOf({RKR}), copedent::Stance{1} << 20}));
}

// The tuning switch keeps the seed's rule for the default thirteen, whatever
// they move, and releases any other control that moves nothing on the neck
// switched to.
TEST(ReleasedOnSwitch, TheSeedsRuleThenWhatMovesNothingThere) {
    using copedent::NeckId;
    copedent::Copedent c = copedent::Classic();
    EXPECT_EQ(toggles::releasedOnSwitch(c, NeckId::E9th), stanceOf({P4, P5, P6, P7, P8, RKL, RKR}));
    EXPECT_EQ(toggles::releasedOnSwitch(c, NeckId::C6th), stanceOf({A, B, C, LKL, LKR, K}));
    // LKL now moves nothing on E9th: the seed still keeps it.
    for (auto& string : c.neck(NeckId::E9th).changes[LKL])
        string = std::nullopt;
    c.controls.push_back({"LW", copedent::ControlKind::LeftWrist});
    c.controls.push_back({"lock", copedent::ControlKind::Lock});
    c.neck(NeckId::C6th).changes[13][0] = 1; // LW on C6th only
    c.neck(NeckId::E9th).changes[14][0] = 1; // the lock on both
    c.neck(NeckId::C6th).changes[14][0] = -1;
    EXPECT_EQ(toggles::releasedOnSwitch(c, NeckId::E9th),
              stanceOf({P4, P5, P6, P7, P8, RKL, RKR, 13}));
    EXPECT_EQ(toggles::releasedOnSwitch(c, NeckId::C6th), stanceOf({A, B, C, LKL, LKR, K}));
    // A default caption of another kind is a control of the player's own:
    // LKL as a wrist lever moves nothing on E9th, and goes.
    c.controls[LKL].kind = copedent::ControlKind::RightWrist;
    EXPECT_EQ(toggles::releasedOnSwitch(c, NeckId::E9th),
              stanceOf({P4, P5, P6, P7, P8, LKL, RKL, RKR, 13}));
}

// Half stops are reached by Shift+click, after every release; a half stop a
// control lacks, or a control that moves nothing on the neck, is no stance.
TEST(ClicksToStops, ReleasesThenClicksAndShiftClicks) {
    const copedent::Copedent& u12 = copedent::Universal12();
    const copedent::Neck& neck = u12.neck(copedent::NeckId::E9th);
    const auto at = [&u12](std::string_view name) {
        return copedent::controlIndex(u12.controls, name).value();
    };
    const auto bit = [](int control) { return copedent::Stance{1} << control; };
    const int rkr = at("RKR"), p8 = at("P8"), p1 = at("P1");
    using Clicks = std::vector<toggles::StopClick>;
    struct StopsCase {
        const char* why;
        copedent::Stops now, wanted;
        std::optional<Clicks> clicks;
    };
    const std::vector<StopsCase> cases{
        {"to the half stop", {}, {0, bit(rkr)}, Clicks{{rkr, true}}},
        {"from engaged to the half stop: release, then Shift+click",
         {bit(rkr), 0},
         {0, bit(rkr)},
         Clicks{{rkr, false}, {rkr, true}}},
        {"from the half stop to engaged",
         {0, bit(rkr)},
         {bit(rkr), 0},
         Clicks{{rkr, false}, {rkr, false}}},
        {"releases first, in window order",
         {bit(p8), bit(rkr)},
         {bit(p1), 0},
         Clicks{{p8, false}, {rkr, false}, {p1, false}}},
        {"nothing to do", {bit(p8), bit(rkr)}, {bit(p8), bit(rkr)}, Clicks{}},
        {"a half stop P1 lacks", {}, {0, bit(p1)}, std::nullopt},
        {"a control past the list", {}, {bit(20), 0}, std::nullopt},
    };
    for (const StopsCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(toggles::clicksToStops(neck, c.now, c.wanted), c.clicks);
    }
}

} // namespace
} // namespace tolvane::unit
