// Taking the window to a stance by a person's clicks: the order the clicks
// must come in where two controls write one string, or where an indicator
// reads engaged over open notes, and the stances no order of clicks reaches.
#include "form_fixture.h"

#include "toggles/stance_clicks.h"
#include "toggles/toggles.h"

#include <map>
#include <optional>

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
    // C raises string 4 by two, LKL by one: the stance sounds C's, so C is
    // clicked last, after a release of the C already engaged.
    {"CEngagedThenLKLBeside", false, {C}, false, {C, LKL}, {{4, "F#"}, {5, "C#"}, {8, "F"}}},
    {"LKLEngagedThenCBeside", false, {LKL}, false, {C, LKL}, {{4, "F#"}, {5, "C#"}, {8, "F"}}},
    // The initialisation wrote open notes under an engaged indicator.
    {"StaleIndicatorIsClickedTwice", false, {A}, true, {A}, {{5, "C#"}, {10, "C#"}}},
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

    copedent::Stance engaged = 0;
    toggles::OpenColumn column{};
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (toggles::isEngaged(f().indicatorOf(control), control))
            engaged = static_cast<copedent::Stance>(engaged | (1U << control));
    }
    for (int string = 1; string <= kStrings; ++string)
        column[static_cast<std::size_t>(string - 1)] = positionOf(cell(0, string));

    const copedent::Stance wanted = stanceOf(c.wanted);
    const auto clicks = toggles::clicksToStance(neck, engaged, column, wanted);
    ASSERT_TRUE(clicks.has_value());
    for (const int control : *clicks)
        f().buttonOf(control).userClick();

    for (int control = 0; control < copedent::ControlCount; ++control) {
        EXPECT_EQ(toggles::isEngaged(f().indicatorOf(control), control),
                  copedent::engaged(wanted, control))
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

toggles::OpenColumn openColumn(const copedent::Neck& neck) {
    toggles::OpenColumn column{};
    for (int string = 1; string <= kStrings; ++string)
        column[static_cast<std::size_t>(string - 1)] = neck.open(string).pitchClass();
    return column;
}

TEST(StanceClicks, NoOrderWhenEachOfTwoControlsMustWriteAStringLast) {
    copedent::Neck neck = openNeck();
    neck.changes[A][0] = 1; // A: string 1 +1, string 2 +2
    neck.changes[A][1] = 2;
    neck.changes[LKL][0] = 2; // LKL: string 1 +2, string 2 +1
    neck.changes[LKL][1] = 1;
    EXPECT_EQ(toggles::clicksToStance(neck, 0, openColumn(neck), stanceOf({A, LKL})), std::nullopt);
    EXPECT_EQ(toggles::clicksToStance(neck, 0, openColumn(neck), stanceOf({A})),
              std::vector<int>{A});
}

TEST(StanceClicks, NoOrderForASplitOrAControlThatDoesNothing) {
    copedent::Neck neck = openNeck();
    neck.changes[A][0] = 1;
    neck.changes[K][0] = -1;
    EXPECT_EQ(toggles::clicksToStance(neck, 0, openColumn(neck), stanceOf({A, K})), std::nullopt);
    EXPECT_EQ(toggles::clicksToStance(neck, 0, openColumn(neck), stanceOf({B})), std::nullopt);
    // An indicator engaged on a control that does nothing here needs no click.
    EXPECT_EQ(toggles::clicksToStance(neck, stanceOf({B}), openColumn(neck), 0),
              std::vector<int>{});
}

} // namespace
} // namespace tolvane::unit
