// Checking "E9th" or "C6th": the new open notes, a full rebuild of the
// fretboard, and the release of exactly the indicators of the tuning left.
#include "form_fixture.h"

#include <algorithm>

namespace tolvane::unit {
namespace {

// A label's name with the two captions it can carry. The test writes the engaged one beforehand
// and expects the released one back only on labels of the tuning left.
struct Indicator {
    std::string label;
    std::string released;
    std::string engaged;
};

// These 13 labels split into the 6 that leaving E9th releases and the 7 that leaving C6th
// releases; kSwitches holds the split, and no label is in both lists.
const std::vector<Indicator> kIndicators{
    {"Label1", "UP", "DN"},       {"Label2", "UP", "DN"},        {"Label3", "UP", "DN"},
    {"Label4", "UP", "DN"},       {"Label5", "UP", "DN"},        {"Label6", "UP", "DN"},
    {"Label7", "UP", "DN"},       {"Label8", "UP", "DN"},        {"Label11", "LKL", "ACTIVE"},
    {"Label12", "LKR", "ACTIVE"}, {"Label13", "LKUP", "ACTIVE"}, {"Label14", "RKL", "ACTIVE"},
    {"Label15", "RKR", "ACTIVE"},
};

// One direction of the switch. The order of the released list matters, as the test compares the
// label writes as a sequence, not as a set.
struct SwitchCase {
    std::string name;
    bool startInC6th;
    std::string radio;
    std::string tuningLabel;
    std::array<std::string_view, 10> open;
    std::vector<std::string> released; // in the order they are written
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SwitchCase; a failure then shows the case's name instead of raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<SwitchCase> kSwitches{
    {"ToC6th",
     false,
     "RadioButton2",
     "C6th Tuning",
     kC6th,
     {"Label1", "Label2", "Label3", "Label11", "Label12", "Label13"}},
    {"ToE9th",
     true,
     "RadioButton1",
     "E9th Tuning",
     kE9th,
     {"Label4", "Label5", "Label6", "Label7", "Label8", "Label14", "Label15"}},
};

class TuningSwitch : public FormTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // The cast is not checked at run time, so the name has to be that of a Label.
    Label& label(const std::string& name) { return *static_cast<Label*>(f().findControl(name)); }
};

TEST_P(TuningSwitch, RebuildsTheBoardAndReleasesTheIndicatorsOfTheTuningLeft) {
    const SwitchCase& c = GetParam();
    // This comes before the indicators are engaged because the switch to C6th releases indicators
    // itself.
    if (c.startInC6th)
        click("RadioButton2");
    // Every indicator engaged, and the board thinned by a finder.
    for (const Indicator& i : kIndicators) {
        // Written directly rather than by clicks, so that the indicators of both tunings are
        // engaged at once and those that must stay engaged can be told from those released.
        label(i.label).setCaption(i.engaged);
        label(i.label).setColor(Color::clLime);
    }
    submit("F");
    // Drops the handlers run by the setup, so that the trace compared below holds the switch
    // alone.
    takeTrace();
    std::vector<std::string> writes;
    for (const Indicator& i : kIndicators) {
        Label& l = label(i.label);
        // Connected only after the setup has written its captions and colours, so the list starts
        // with the first write of the switch.
        l.captionChanged.connect([&writes, &l] { writes.push_back(l.name() + " caption"); });
        l.colorChanged.connect([&writes, &l] { writes.push_back(l.name() + " colour"); });
    }

    click(c.radio);

    // Comparing the whole list also proves that Button1Click, the rebuild, runs once and not again
    // for some other reason.
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{c.radio + "Click@0", "Button1Click@1"}));
    EXPECT_EQ(f().Label9.caption(), c.tuningLabel);
    expectHeadersIntact(c.open);
    expectFretsFollowColumn0();

    // Two writes for a released label, caption before colour: 12 entries on the way to C6th and 14
    // on the way to E9th. A write to a label of the tuning entered would make the lists differ.
    std::vector<std::string> expectedWrites;
    for (const std::string& name : c.released) {
        expectedWrites.push_back(name + " caption");
        expectedWrites.push_back(name + " colour");
    }
    EXPECT_EQ(writes, expectedWrites);
    for (const Indicator& i : kIndicators) {
        SCOPED_TRACE(i.label);
        // A label missing from the released list must still show what the setup wrote, its engaged
        // caption on lime.
        const bool released =
            std::find(c.released.begin(), c.released.end(), i.label) != c.released.end();
        EXPECT_EQ(label(i.label).caption(), released ? i.released : i.engaged);
        EXPECT_EQ(label(i.label).color(), released ? Color::clBtnShadow : Color::clLime);
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Directions, TuningSwitch, ::testing::ValuesIn(kSwitches),
                         [](const auto& test) { return test.param.name; });

// The check moves from RadioButton1 to RadioButton2 within its own group; the choices made in the
// other groups, and the box that chordMode brought up, must survive the rebuild.
TEST_F(FormTest, TuningSwitchLeavesTheOtherRadioGroupsAlone) {
    chordMode("RadioButton10");
    click("RadioButton2");
    EXPECT_TRUE(f().RadioButton2.checked());
    EXPECT_FALSE(f().RadioButton1.checked());
    EXPECT_TRUE(f().RadioButton4.checked());
    EXPECT_TRUE(f().RadioButton10.checked());
    EXPECT_TRUE(f().GroupBox3.visible());
}

// A click on the tuning already checked runs nothing: a toggle engaged and a
// finder's blanks stay.
struct CheckedTuningCase {
    std::string name;
    // Clicked in order: the tuning's radio button first, so that the toggle after it belongs to
    // the checked tuning.
    std::vector<std::string> arrange;
    std::string radio;
};

void PrintTo(const CheckedTuningCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<CheckedTuningCase> kCheckedTuningCases{
    {"E9th", {"RadioButton1", "Button2"}, "RadioButton1"},
    {"C6th", {"RadioButton2", "Button5"}, "RadioButton2"},
};

class ClickOnTheCheckedTuning : public FormTest,
                                public ::testing::WithParamInterface<CheckedTuningCase> {};

TEST_P(ClickOnTheCheckedTuning, ChangesNothing) {
    const CheckedTuningCase& c = GetParam();
    for (const std::string& name : c.arrange)
        click(name);
    // Thinned last, since a switch of tuning in the arranging clicks rebuilds the board and would
    // fill the blanks again.
    submit("B");
    takeTrace();
    const WindowState before = state();
    // Without a blank cell here, a needless rebuild would leave the board as it was and the test
    // would pass without proving anything.
    ASSERT_EQ(cell(1, 1), "") << "the finder should have thinned the board";

    click(c.radio);
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
    expectUnchanged(before);
}

INSTANTIATE_TEST_SUITE_P(Tunings, ClickOnTheCheckedTuning, ::testing::ValuesIn(kCheckedTuningCases),
                         [](const auto& test) { return test.param.name; });

} // namespace
} // namespace tolvane::unit
