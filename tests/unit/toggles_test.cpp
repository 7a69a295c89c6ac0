// The pedals and knee levers, driven by a person's clicks. A toggle's state is
// its indicator's caption alone; each click writes fixed notes to column 0
// and refills every fret.
#include "form_fixture.h"

#include "toggles/toggles.h"

#include <map>

namespace tolvane::unit {
namespace {

struct IndicatorInfo {
    const char* label;
    const char* released;
};

const std::vector<IndicatorInfo> kIndicatorInfo{
    {"Label1", "UP"},   {"Label2", "UP"},   {"Label3", "UP"},    {"Label4", "UP"},
    {"Label5", "UP"},   {"Label6", "UP"},   {"Label7", "UP"},    {"Label8", "UP"},
    {"Label11", "LKL"}, {"Label12", "LKR"}, {"Label13", "LKUP"}, {"Label14", "RKL"},
    {"Label15", "RKR"},
};

class ToggleTest : public FormTest {
protected:
    const Label& label(std::string_view name) {
        return *static_cast<const Label*>(f().findControl(name));
    }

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
        for (const IndicatorInfo& i : kIndicatorInfo) {
            SCOPED_TRACE(i.label);
            const auto c = captions.find(i.label);
            const std::string want = c != captions.end() ? c->second : i.released;
            EXPECT_EQ(label(i.label).caption(), want);
            EXPECT_EQ(label(i.label).color(),
                      want == i.released ? Color::clBtnShadow : Color::clLime);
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
    {"ReleasingAUndoesTheSharedStringUnderC", {"Button2", "Button4", "Button2"}, false,
     {{4, "F#"}}, {{"Label3", "DN"}}},
    {"ThenReleasingCWritesBAndE", {"Button2", "Button4", "Button2", "Button4"}, false,
     {}, {}},
    {"LklThenLkrLeavesLkrNotes", {"Button10", "Button11"}, false,
     {{8, "Eb"}, {4, "Eb"}}, {{"Label11", "ACTIVE"}, {"Label12", "ACTIVE"}}},
    {"LkrThenLklLeavesLklNotes", {"Button11", "Button10"}, false,
     {{8, "F"}, {4, "F"}}, {{"Label11", "ACTIVE"}, {"Label12", "ACTIVE"}}},
    {"ReleasingLklWritesEWhileLkrStaysActive", {"Button10", "Button11", "Button10"}, false,
     {}, {{"Label12", "ACTIVE"}}},
    {"C6thEngageFiveEngageEightReleaseFive", {"RadioButton2", "Button6", "Button9", "Button6"}, true,
     {{7, "C#"}}, {{"Label8", "DN"}}},
    {"C6thPedalsFourAndSevenShareString4", {"RadioButton2", "Button5", "Button8"}, true,
     {{8, "B"}, {4, "B"}, {3, "D"}}, {{"Label4", "DN"}, {"Label7", "DN"}}},
    {"RklInE9thWritesString6Only", {"Button12"}, false,
     {{6, "G"}}, {{"Label14", "ACTIVE"}}},
    {"RklInE9thReleasesToAb", {"Button12", "Button12"}, false,
     {}, {}},
    {"RkrInE9thWritesString2", {"Button13"}, false,
     {{2, "C#"}}, {{"Label15", "ACTIVE"}}},
    {"RkrEngagedInE9thStaysActiveOverC6th", {"Button13", "RadioButton2"}, true,
     {}, {{"Label15", "ACTIVE"}}},
    {"ThenTheFirstC6thClickReleases", {"Button13", "RadioButton2", "Button13"}, true,
     {}, {}},
    {"ThenTheSecondC6thClickEngages", {"Button13", "RadioButton2", "Button13", "Button13"}, true,
     {{3, "B"}}, {{"Label15", "ACTIVE"}}},
    {"EngagedPedalKeepsItsLabelOverTheInitialisation", {"Button2", "GroupBox1"}, false,
     {}, {{"Label1", "DN"}}},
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

// Lever K lowers both B strings to B flat and gives them back on release.
TEST_F(ToggleTest, LeverKEngagedWritesBbToStrings10And5AndReleasedWritesB) {
    click("Button2"); // pedal A raises both B strings first
    click("Button14");
    expectColumn0(kE9th, {{10, "Bb"}, {5, "Bb"}});
    expectIndicators({{"Label1", "DN"}, {"Label13", "ACTIVE"}});

    click("Button14");
    expectColumn0(kE9th, {});
    expectIndicators({{"Label1", "DN"}});
}

// In C6th lever RKL raises string 6 to F# and writes G to string 1; released
// it writes the C6th open notes E and G.
TEST_F(ToggleTest, LeverRklInC6thWritesFSharpAndGAndReleasesToTheOpenNotes) {
    click("RadioButton2");
    click("Button6"); // pedal 5: string 1 to Ab
    click("Button7"); // pedal 6: string 6 to Eb
    click("Button12");
    expectColumn0(kC6th, {{10, "D"}, {9, "F#"}, {5, "F#"}, {1, "G"}, {6, "F#"}, {2, "F"}});
    expectIndicators({{"Label5", "DN"}, {"Label6", "DN"}, {"Label14", "ACTIVE"}});

    click("Button6"); // string 1 back to G ...
    click("Button6"); // ... and to Ab again
    click("Button7"); // string 6 back to E ...
    click("Button7"); // ... and to Eb again
    click("Button12");
    expectColumn0(kC6th, {{10, "D"}, {9, "F#"}, {5, "F#"}, {2, "F"}});
    expectIndicators({{"Label5", "DN"}, {"Label6", "DN"}});
}

// A caption that is neither of the toggle's two counts as engaged.
struct OtherCaptionCase {
    std::string button;
    bool c6th;
    std::string label;
    std::string caption;
};

void PrintTo(const OtherCaptionCase& c, std::ostream* out) {
    *out << c.button << " with " << c.label << " reading \"" << c.caption << "\"";
}

const std::vector<OtherCaptionCase> kOtherCaptionCases{
    {"Button2", false, "Label1", "up"},     {"Button14", false, "Label13", ""},
    {"Button13", false, "Label15", "RKR "}, {"Button9", true, "Label8", "ACTIVE"},
    {"Button12", true, "Label14", "LKUP"},
};

class IndicatorWithAnyOtherCaption : public ToggleTest,
                                     public ::testing::WithParamInterface<OtherCaptionCase> {};

TEST_P(IndicatorWithAnyOtherCaption, MakesTheNextClickARelease) {
    const OtherCaptionCase& c = GetParam();
    click(c.c6th ? "RadioButton2" : "RadioButton1");
    static_cast<Label*>(f().findControl(c.label))->setCaption(c.caption);
    click(c.button);
    expectColumn0(c.c6th ? kC6th : kE9th, {});
    expectIndicators({});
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

// The one rule of what a click writes to a string, which the clicks above
// and the stance planner share: the engaged pitch on engaging, the open
// pitch on release, nothing on a string the control leaves alone.
TEST(WrittenPitch, IsTheEngagedOrOpenPitchOfAStringTheControlChanges) {
    struct Case {
        const char* why;
        copedent::NeckId neck;
        int control;
        int string;
        bool engage;
        std::optional<std::string> pitch;
    };
    using copedent::NeckId;
    const std::vector<Case> cases{
        {"pedal A raises string 5", NeckId::E9th, 0, 5, true, "C#4"},
        {"pedal A released gives string 5 back", NeckId::E9th, 0, 5, false, "B3"},
        {"RKR lowers string 2 a whole tone", NeckId::E9th, 12, 2, true, "Db4"},
        {"pedal A leaves string 1 alone", NeckId::E9th, 0, 1, true, std::nullopt},
        {"pedal A does nothing on C6th", NeckId::C6th, 0, 5, true, std::nullopt},
        {"pedal 8 drops string 10 a minor third", NeckId::C6th, 7, 10, true, "A1"},
        {"a change of 0 writes the open pitch", NeckId::C6th, 11, 1, true, "G4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto pitch =
            toggles::writtenPitch(copedent::Classic().neck(c.neck), c.control, c.string, c.engage);
        ASSERT_EQ(pitch.has_value(), c.pitch.has_value());
        if (pitch) {
            EXPECT_EQ(*pitch, copedent::parsePitch(*c.pitch));
        }
    }
}

} // namespace
} // namespace tolvane::unit
