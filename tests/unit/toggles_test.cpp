// The pedals and knee levers, driven by a person's clicks. A toggle's state is
// a bit of the form's stance; its indicator is drawn from it. Column 0 shows
// each string as the engaged controls hold it (the largest raise plus the
// most negative lowering), and every click refills every fret.
#include "form_fixture.h"

#include "toggles/toggles.h"

#include <map>

namespace tolvane::unit {
namespace {

class ToggleTest : public FormTest {
protected:
    // Column 0 holds the open notes of the tuning except the strings listed.
    void expectColumn0(const std::array<std::string_view, 10>& open,
                       const std::map<int, std::string>& changed) {
        for (int row = 1; row <= kStrings; ++row) {
            const auto c = changed.find(row);
            const std::string want = c != changed.end()
                                         ? c->second
                                         : std::string(open[static_cast<std::size_t>(row - 1)]);
            EXPECT_EQ(cell(0, row), want) << "string " << row;
        }
        expectFretsFollowColumn0();
    }

    // The listed indicators read the given caption; every other one reads
    // released. Released captions are on the button-shadow colour, any other
    // on lime.
    void expectIndicators(const std::map<std::string, std::string>& captions) {
        for (int control = 0; control < copedent::ControlCount; ++control) {
            const Label& indicator = f().indicatorOf(control);
            SCOPED_TRACE(indicator.name());
            const std::string_view released =
                toggles::IndicatorCaptions[static_cast<std::size_t>(control)].released;
            const auto c = captions.find(indicator.name());
            const std::string want = c != captions.end() ? c->second : std::string(released);
            EXPECT_EQ(indicator.caption(), want);
            EXPECT_EQ(indicator.color(), want == released ? Color::clBtnShadow : Color::clLime);
            EXPECT_EQ(f().isEngaged(control), want != released);
        }
    }
};

struct ClickCase {
    std::string name;
    std::vector<std::string> clicks;
    bool c6th; // the tuning checked at the end
    std::map<int, std::string> strings;
    std::map<std::string, std::string> indicators;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const std::vector<ClickCase> kClickCases{
    {"PedalAEngages", {"Button2"}, false,
     {{10, "C#"}, {5, "C#"}}, {{"Label1", "DN"}}},
    {"PedalAReleases", {"Button2", "Button2"}, false,
     {}, {}},
    {"ReleasingAKeepsTheSharedStringUnderC", {"Button2", "Button4", "Button2"}, false,
     {{5, "C#"}, {4, "F#"}}, {{"Label3", "DN"}}},
    {"ReleasingCKeepsTheSharedStringUnderA", {"Button2", "Button4", "Button4"}, false,
     {{10, "C#"}, {5, "C#"}}, {{"Label1", "DN"}}},
    {"ThenReleasingCGivesBAndE", {"Button2", "Button4", "Button2", "Button4"}, false,
     {}, {}},
    {"LklWithLkrIsASplitOfTheirSum", {"Button10", "Button11"}, false,
     {}, {{"Label11", "ACTIVE"}, {"Label12", "ACTIVE"}}},
    {"LkrWithLklIsTheSameSplitInEitherOrder", {"Button11", "Button10"}, false,
     {}, {{"Label11", "ACTIVE"}, {"Label12", "ACTIVE"}}},
    {"ReleasingLklLeavesLkrsEb", {"Button10", "Button11", "Button10"}, false,
     {{8, "Eb"}, {4, "Eb"}}, {{"Label12", "ACTIVE"}}},
    {"BWithRklThenRklReleasedGivesBsA", {"Button3", "Button12", "Button12"}, false,
     {{6, "A"}, {3, "A"}}, {{"Label2", "DN"}}},
    {"C6thEngageFiveEngageEightReleaseFive", {"RadioButton2", "Button6", "Button9", "Button6"}, true,
     {{10, "A"}, {9, "E"}, {7, "C#"}}, {{"Label8", "DN"}}},
    {"C6thPedalsFourAndSevenShareString4", {"RadioButton2", "Button5", "Button8"}, true,
     {{8, "B"}, {4, "B"}, {3, "D"}}, {{"Label4", "DN"}, {"Label7", "DN"}}},
    {"RklInE9thChangesString6Only", {"Button12"}, false,
     {{6, "G"}}, {{"Label14", "ACTIVE"}}},
    {"RklInE9thReleasesToAb", {"Button12", "Button12"}, false,
     {}, {}},
    {"RkrInE9thChangesString2", {"Button13"}, false,
     {{2, "C#"}}, {{"Label15", "ACTIVE"}}},
    {"RkrEngagedInE9thHoldsItsC6thStringAfterTheSwitch", {"Button13", "RadioButton2"}, true,
     {{3, "B"}}, {{"Label15", "ACTIVE"}}},
    {"ThenTheFirstC6thClickReleases", {"Button13", "RadioButton2", "Button13"}, true,
     {}, {}},
    {"ThenTheSecondC6thClickEngages", {"Button13", "RadioButton2", "Button13", "Button13"}, true,
     {{3, "B"}}, {{"Label15", "ACTIVE"}}},
    {"TheSwitchToE9thReleasesRkrBeforeItRebuilds", {"RadioButton2", "Button13", "RadioButton1"}, false,
     {}, {}},
    {"EngagedPedalHoldsItsStringsOverTheInitialisation", {"Button2", "GroupBox1"}, false,
     {{10, "C#"}, {5, "C#"}}, {{"Label1", "DN"}}},
    {"ThenItsNextClickReleases", {"Button2", "GroupBox1", "Button2"}, false,
     {}, {}},
};
// clang-format on

class ToggleClicks : public ToggleTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ToggleClicks, LeaveTheStringsAndIndicators) {
    for (const std::string& name : GetParam().clicks)
        click(name);
    expectColumn0(GetParam().c6th ? kC6th : kE9th, GetParam().strings);
    expectIndicators(GetParam().indicators);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ToggleClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& test) { return test.param.name; });

// Every toggle, engaged in its tuning and released again, gives back the
// open tuning on its strings.
struct ReleaseCase {
    std::string button;
    bool c6th;
    std::string label;
    std::string engaged;
    std::map<int, std::string> strings;
};

// clang-format off
const std::vector<ReleaseCase> kReleaseCases{
    {"Button2",  false, "Label1",  "DN",     {{10, "C#"}, {5, "C#"}}},
    {"Button3",  false, "Label2",  "DN",     {{6, "A"}, {3, "A"}}},
    {"Button4",  false, "Label3",  "DN",     {{5, "C#"}, {4, "F#"}}},
    {"Button10", false, "Label11", "ACTIVE", {{8, "F"}, {4, "F"}}},
    {"Button11", false, "Label12", "ACTIVE", {{8, "Eb"}, {4, "Eb"}}},
    {"Button14", false, "Label13", "ACTIVE", {{10, "Bb"}, {5, "Bb"}}},
    {"Button12", false, "Label14", "ACTIVE", {{6, "G"}}},
    {"Button13", false, "Label15", "ACTIVE", {{2, "C#"}}},
    {"Button5",  true,  "Label4",  "DN",     {{8, "B"}, {4, "B"}}},
    {"Button6",  true,  "Label5",  "DN",     {{10, "D"}, {9, "F#"}, {5, "F#"}, {1, "Ab"}}},
    {"Button7",  true,  "Label6",  "DN",     {{6, "Eb"}, {2, "F"}}},
    {"Button8",  true,  "Label7",  "DN",     {{4, "B"}, {3, "D"}}},
    {"Button9",  true,  "Label8",  "DN",     {{10, "A"}, {9, "E"}, {7, "C#"}}},
    {"Button12", true,  "Label14", "ACTIVE", {{6, "F#"}, {1, "G"}}},
    {"Button13", true,  "Label15", "ACTIVE", {{3, "B"}}},
};
// clang-format on

void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << c.button << (c.c6th ? " in C6th" : " in E9th");
}

class ToggleRelease : public ToggleTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ToggleRelease, GivesBackTheOpenTuning) {
    const ReleaseCase& t = GetParam();
    click(t.c6th ? "RadioButton2" : "RadioButton1");
    const auto& open = t.c6th ? kC6th : kE9th;
    takeTrace();
    click(t.button);
    EXPECT_EQ(takeTrace(), std::vector<std::string>{t.button + "Click@0"});
    expectColumn0(open, t.strings);
    expectIndicators({{t.label, t.engaged}});
    click(t.button);
    expectColumn0(open, {});
    expectIndicators({});
}

INSTANTIATE_TEST_SUITE_P(EveryToggle, ToggleRelease, ::testing::ValuesIn(kReleaseCases),
                         [](const auto& test) {
                             return test.param.button + (test.param.c6th ? "InC6th" : "InE9th");
                         });

// Lever K lowers both B strings a semitone; with pedal A's raise it is a
// split, and the strings sound their sum.
TEST_F(ToggleTest, LeverKWithPedalASoundsTheSplitsSumAndReleasedGivesAsRaiseBack) {
    click("Button2");
    click("Button14");
    expectColumn0(kE9th, {{10, "C"}, {5, "C"}});
    expectIndicators({{"Label1", "DN"}, {"Label13", "ACTIVE"}});

    click("Button14");
    expectColumn0(kE9th, {{10, "C#"}, {5, "C#"}});
    expectIndicators({{"Label1", "DN"}});
}

// In C6th lever RKL raises string 6 a whole tone and moves string 1 by 0.
// With pedal 5 (string 1 up a semitone) and pedal 6 (string 6 down one):
// the change of 0 moves nothing, and the raise with the lowering is their sum.
TEST_F(ToggleTest, LeverRklInC6thOverPedalsFiveAndSix) {
    click("RadioButton2");
    click("Button6");
    click("Button7");
    click("Button12");
    expectColumn0(kC6th, {{10, "D"}, {9, "F#"}, {5, "F#"}, {1, "Ab"}, {6, "F"}, {2, "F"}});
    expectIndicators({{"Label5", "DN"}, {"Label6", "DN"}, {"Label14", "ACTIVE"}});

    click("Button12");
    expectColumn0(kC6th, {{10, "D"}, {9, "F#"}, {5, "F#"}, {1, "Ab"}, {6, "Eb"}, {2, "F"}});
    expectIndicators({{"Label5", "DN"}, {"Label6", "DN"}});
}

// An indicator's caption is drawn from the stance and never read back: a
// caption written by other code changes no state, and the next click goes
// on from the stance and draws the caption again.
struct OtherCaptionCase {
    std::string button;
    bool c6th;
    std::string label;
    std::string caption;
    std::map<int, std::string> strings; // after the click, which engages
    std::string engaged;
};

void PrintTo(const OtherCaptionCase& c, std::ostream* out) {
    *out << c.button << " with " << c.label << " reading \"" << c.caption << "\"";
}

const std::vector<OtherCaptionCase> kOtherCaptionCases{
    {"Button2", false, "Label1", "DN", {{10, "C#"}, {5, "C#"}}, "DN"},
    {"Button14", false, "Label13", "", {{10, "Bb"}, {5, "Bb"}}, "ACTIVE"},
    {"Button9", true, "Label8", "ACTIVE", {{10, "A"}, {9, "E"}, {7, "C#"}}, "DN"},
};

class IndicatorWithAnyOtherCaption : public ToggleTest,
                                     public ::testing::WithParamInterface<OtherCaptionCase> {};

TEST_P(IndicatorWithAnyOtherCaption, ChangesNoStateAndIsRedrawnByTheNextClick) {
    const OtherCaptionCase& c = GetParam();
    click(c.c6th ? "RadioButton2" : "RadioButton1");
    static_cast<Label*>(f().findControl(c.label))->setCaption(c.caption);
    EXPECT_EQ(f().engaged(), 0);
    click(c.button);
    expectColumn0(c.c6th ? kC6th : kE9th, c.strings);
    expectIndicators({{c.label, c.engaged}});
}

INSTANTIATE_TEST_SUITE_P(Toggles, IndicatorWithAnyOtherCaption,
                         ::testing::ValuesIn(kOtherCaptionCases),
                         [](const auto& test) { return test.param.button; });

struct OtherTuningCase {
    std::string button;
    bool c6th; // the tuning checked while it is clicked
};

void PrintTo(const OtherTuningCase& c, std::ostream* out) {
    *out << c.button << (c.c6th ? " in C6th" : " in E9th");
}

class ToggleInTheOtherTuning : public ToggleTest,
                               public ::testing::WithParamInterface<OtherTuningCase> {};

// Not a caption, colour or cell changes: a board thinned by a finder stays
// thinned.
TEST_P(ToggleInTheOtherTuning, ChangesNothingAtAll) {
    if (GetParam().c6th)
        click("RadioButton2");
    submit("E");
    const WindowState before = state();
    ASSERT_EQ(cell(1, 1), "") << "the finder should have thinned the board";
    takeTrace();

    click(GetParam().button);
    EXPECT_EQ(takeTrace(), std::vector<std::string>{GetParam().button + "Click@0"});
    expectUnchanged(before);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToggleInTheOtherTuning,
    ::testing::Values(OtherTuningCase{"Button5", false}, OtherTuningCase{"Button6", false},
                      OtherTuningCase{"Button7", false}, OtherTuningCase{"Button8", false},
                      OtherTuningCase{"Button9", false}, OtherTuningCase{"Button2", true},
                      OtherTuningCase{"Button3", true}, OtherTuningCase{"Button4", true},
                      OtherTuningCase{"Button10", true}, OtherTuningCase{"Button11", true},
                      OtherTuningCase{"Button14", true}),
    [](const auto& test) { return test.param.button + (test.param.c6th ? "InC6th" : "InE9th"); });

// How a stance holds a string, the one rule behind column 0, the tuner's
// column and the chord tools: the largest raise plus the most negative
// lowering, each from the first control giving it.
TEST(Hold, IsTheLargestRaisePlusTheMostNegativeLowering) {
    struct Case {
        const char* why;
        std::vector<std::string> controls;
        int string;
        std::string pitch;
        std::optional<std::string> raisedBy;
        std::optional<std::string> loweredBy;
    };
    const copedent::Neck& e9th = copedent::Standard().neck(copedent::NeckId::E9th);
    const std::vector<Case> cases{
        {"no control: open", {}, 5, "B3", std::nullopt, std::nullopt},
        {"pedal A raises string 5", {"A"}, 5, "C#4", "A", std::nullopt},
        {"a control that leaves the string alone", {"B"}, 5, "B3", std::nullopt, std::nullopt},
        {"A and C both raise string 5: the first of the largest",
         {"A", "C"},
         5,
         "C#4",
         "A",
         std::nullopt},
        {"A with K: a split, their sum", {"A", "K"}, 5, "C4", "A", "K"},
        {"K alone lowers", {"K"}, 5, "Bb3", std::nullopt, "K"},
        {"LKL with LKR: +1 and -1", {"LKL", "LKR"}, 4, "E4", "LKL", "LKR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        copedent::Stance stance = 0;
        for (const std::string& name : c.controls)
            stance = toggles::withControl(stance, *copedent::controlIndex(name), true);
        const copedent::Hold hold = copedent::hold(e9th, stance, c.string);
        EXPECT_EQ(copedent::heldPitch(e9th, stance, c.string), copedent::parsePitch(c.pitch));
        EXPECT_EQ(hold.raisedBy, c.raisedBy ? copedent::controlIndex(*c.raisedBy) : std::nullopt);
        EXPECT_EQ(hold.loweredBy,
                  c.loweredBy ? copedent::controlIndex(*c.loweredBy) : std::nullopt);
    }
}

} // namespace
} // namespace tolvane::unit
