// The copedent in force drives the window: the open notes, what each pedal
// and lever writes, and what loading another copedent does to the window.
#include "form_fixture.h"

#include "form/copedent_files.h"

#include <map>
#include <set>
#include <tuple>

namespace tolvane::unit {
namespace {

using copedent::NeckId;

// The pedal and lever table the window had before copedents existed, as
// {string, released note, engaged note} per button and tuning, with its two
// mends already in: K writes "Bb" (not "C") to strings 10 and 5, and RKL in
// C6th gives back "E" to string 6. Classic must be exactly this.
struct OldRow {
    // A button that acts in both tunings has two rows, one per neck, as Button12 and Button13 do.
    std::string_view button;
    NeckId neck;
    std::vector<std::tuple<int, std::string_view, std::string_view>> strings;
};
// clang-format off
const std::vector<OldRow> kOldToggleTable{
    {"Button2",  NeckId::E9th, {{10, "B", "C#"}, {5, "B", "C#"}}},
    {"Button3",  NeckId::E9th, {{6, "Ab", "A"}, {3, "Ab", "A"}}},
    {"Button4",  NeckId::E9th, {{5, "B", "C#"}, {4, "E", "F#"}}},
    {"Button5",  NeckId::C6th, {{8, "A", "B"}, {4, "A", "B"}}},
    {"Button6",  NeckId::C6th, {{10, "C", "D"}, {9, "F", "F#"}, {5, "G", "F#"}, {1, "G", "Ab"}}},
    {"Button7",  NeckId::C6th, {{6, "E", "Eb"}, {2, "E", "F"}}},
    {"Button8",  NeckId::C6th, {{4, "A", "B"}, {3, "C", "D"}}},
    {"Button9",  NeckId::C6th, {{10, "C", "A"}, {9, "F", "E"}, {7, "C", "C#"}}},
    {"Button10", NeckId::E9th, {{8, "E", "F"}, {4, "E", "F"}}},
    {"Button11", NeckId::E9th, {{8, "E", "Eb"}, {4, "E", "Eb"}}},
    {"Button14", NeckId::E9th, {{10, "B", "Bb"}, {5, "B", "Bb"}}},
    {"Button12", NeckId::C6th, {{6, "E", "F#"}, {1, "G", "G"}}},
    {"Button12", NeckId::E9th, {{6, "Ab", "G"}}},
    {"Button13", NeckId::C6th, {{3, "C", "B"}}},
    {"Button13", NeckId::E9th, {{2, "Eb", "C#"}}},
};
// clang-format on

std::string_view nameOf(copedent::Pitch pitch) {
    // The name comes from the pitch class alone, so the octave is lost: two pitches an octave
    // apart compare as equal here.
    return kNotes[static_cast<std::size_t>(pitch.pitchClass())];
}

class CopedentFormTest : public FormTest {
protected:
    // Searches the control numbers for the one whose button has this name. An unknown name marks
    // the test as failed and returns 0, because a function that returns a value cannot use the
    // fatal assertions.
    int controlOf(std::string_view button) {
        for (int control = 0; control < copedent::ControlCount; ++control) {
            if (f().buttonOf(control).name() == button)
                return control;
        }
        ADD_FAILURE() << button << " is no pedal or lever";
        return 0;
    }
};

// The comparison runs both ways: each row must be found in Classic, and each pair of control and
// neck without a row must do nothing. The open notes are then compared string by string.
TEST_F(CopedentFormTest, ClassicIsTheWindowsOwnToggleTable) {
    const copedent::Copedent& classic = copedent::Classic();
    EXPECT_EQ(f().copedent(), classic);
    std::set<std::pair<int, NeckId>> listed;
    for (const OldRow& row : kOldToggleTable) {
        SCOPED_TRACE(std::string(row.button));
        const int control = controlOf(row.button);
        listed.emplace(control, row.neck);
        const copedent::Neck& neck = classic.neck(row.neck);
        std::map<int, int> changes;
        for (int string = 1; string <= kStrings; ++string) {
            // This tests whether a change is present, not whether it is nonzero. Button12 in C6th
            // lists string 1 as G to G, and that entry must still count as one of its two changes.
            if (const auto change = neck.change(control, string))
                changes[string] = *change;
        }
        // Equal counts, together with finding each listed string below, rule out a change that the
        // table does not mention.
        ASSERT_EQ(changes.size(), row.strings.size());
        for (const auto& [string, released, engaged] : row.strings) {
            SCOPED_TRACE("string " + std::to_string(string));
            // Stops here if the string is absent, because the lookup with brackets further down
            // would quietly insert a change of 0.
            ASSERT_TRUE(changes.count(string));
            EXPECT_EQ(nameOf(neck.open(string)), released);
            EXPECT_EQ(nameOf(neck.open(string).transposed(changes[string])), engaged);
        }
    }
    for (int control = 0; control < copedent::ControlCount; ++control) {
        for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
            if (!listed.count({control, neck})) {
                EXPECT_FALSE(classic.neck(neck).acts(control))
                    << copedent::ControlCaptions[static_cast<std::size_t>(control)];
            }
        }
    }
    for (int string = 1; string <= kStrings; ++string) {
        // Strings are numbered from 1 and the arrays from 0, so string 10 is at index 9.
        const auto s = static_cast<std::size_t>(string - 1);
        EXPECT_EQ(nameOf(classic.neck(NeckId::E9th).open(string)), kE9th[s]);
        EXPECT_EQ(nameOf(classic.neck(NeckId::C6th).open(string)), kC6th[s]);
    }
}

// Loading releases every indicator and runs the initialisation, and nothing
// else: the tuning, the finder mode, the key, the chord type and the scale
// text stay.
TEST_F(CopedentFormTest, LoadingReleasesEveryIndicatorThenInitialises) {
    // Moves the window away from its starting state first, so that both what is released and what
    // is kept can be told from the defaults.
    click("RadioButton2");
    click("Button5");          // pedal 4
    click("Button12");         // RKL
    chordMode("RadioButton9"); // Minor
    submit("D");
    const std::string scale = f().Label16.caption();
    ASSERT_EQ(f().Label4.caption(), "DN");
    // Throws away the events of the clicks above, so the next trace holds only what loading
    // causes.
    takeTrace();

    EXPECT_EQ(choosePresetCopedent(f(), "Standard"), "");

    // A single entry at depth 0: the initialisation runs as an outermost handler, and releasing
    // the indicators runs no button's handler.
    EXPECT_EQ(takeTrace(), std::vector<std::string>{"Button1Click@0"});
    for (int control = 0; control < copedent::ControlCount; ++control) {
        EXPECT_FALSE(f().indicatorOf(control).color() == Color::clLime);
    }
    EXPECT_EQ(f().Label4.caption(), "UP");
    EXPECT_EQ(f().Label14.caption(), "RKL");
    EXPECT_TRUE(f().RadioButton2.checked());
    EXPECT_TRUE(f().RadioButton4.checked());
    EXPECT_TRUE(f().RadioButton9.checked());
    EXPECT_EQ(f().Edit1.text(), "D");
    EXPECT_EQ(f().Label16.caption(), scale);
    EXPECT_EQ(f().Label9.caption(), "C6th Tuning");
    // Column 0 shows the note of each string. Classic has G on string 1 of C6th, so a D here shows
    // that the new copedent is already in use.
    EXPECT_EQ(cell(0, 1), "D") << "Standard's C6th has a high D";
    expectFretsFollowColumn0();
}

TEST_F(CopedentFormTest, AnUnknownPresetChangesNothing) {
    // With a pedal engaged, a release or an initialisation caused by the failed load would show up
    // in the comparison.
    click("Button2");
    const WindowState before = state();
    takeTrace();
    EXPECT_EQ(choosePresetCopedent(f(), "Nashville"),
              "no preset named \"Nashville\": Classic or Standard or Universal 12");
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
    expectUnchanged(before);
    EXPECT_EQ(f().copedent(), copedent::Classic());
}

struct StandardCase {
    std::string name;
    bool c6th;
    std::vector<std::string> clicks;
    std::map<int, std::string> changed; // column 0 beside the open notes
    // Maps an indicator's name to its caption. A label left out must not be lit, so an empty map
    // states that the clicks engage nothing.
    std::map<std::string, std::string> indicators;
};

void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << c.name;
}

// Worked out from Standard's chart by hand.
// clang-format off
const std::vector<StandardCase> kStandardCases{
    {"E9thRklRaisesOneAndTwoLowersSix", false, {"Button12"},
     {{1, "Ab"}, {2, "E"}, {6, "F#"}}, {{"Label14", "ACTIVE"}}},
    {"E9thRkrLowersTwoAndNine", false, {"Button13"},
     {{2, "C#"}, {9, "C#"}}, {{"Label15", "ACTIVE"}}},
    {"E9thPedal4DoesNothing", false, {"Button5"}, {}, {}},
    {"C6thLklLowersFour", true, {"Button10"}, {{4, "Ab"}}, {{"Label11", "ACTIVE"}}},
    {"C6thLkrRaisesFour", true, {"Button11"}, {{4, "Bb"}}, {{"Label12", "ACTIVE"}}},
    {"C6thRklLowersThree", true, {"Button12"}, {{3, "B"}}, {{"Label14", "ACTIVE"}}},
    {"C6thRkrRaisesThree", true, {"Button13"}, {{3, "C#"}}, {{"Label15", "ACTIVE"}}},
    {"C6thLklWithLkrIsASplitBackToA", true, {"Button10", "Button11"}, {},
     {{"Label11", "ACTIVE"}, {"Label12", "ACTIVE"}}},
    {"C6thPedalAAndKDoNothing", true, {"Button2", "Button14"}, {}, {}},
};
// clang-format on

class StandardToggles : public CopedentFormTest,
                        public ::testing::WithParamInterface<StandardCase> {};

// The preset is loaded before the tuning is chosen and the buttons are clicked, since loading
// would release whatever was engaged.
TEST_P(StandardToggles, FollowTheChart) {
    const StandardCase& c = GetParam();
    ASSERT_EQ(choosePresetCopedent(f(), "Standard"), "");
    if (c.c6th)
        click("RadioButton2");
    const copedent::Neck& neck = copedent::Standard().neck(c.c6th ? NeckId::C6th : NeckId::E9th);
    for (const std::string& button : c.clicks)
        click(button);
    for (int string = 1; string <= kStrings; ++string) {
        // A string the case does not list must show its open note. In the split case LKL takes
        // string 4 from A down to Ab and LKR takes it up to Bb; together they leave A, so nothing
        // is listed although both indicators are lit.
        const auto found = c.changed.find(string);
        const std::string want =
            found != c.changed.end() ? found->second : std::string(nameOf(neck.open(string)));
        EXPECT_EQ(cell(0, string), want) << "string " << string;
    }
    expectFretsFollowColumn0();
    for (int control = 0; control < copedent::ControlCount; ++control) {
        const Label& indicator = f().indicatorOf(control);
        const auto found = c.indicators.find(indicator.name());
        // Compares two truth values, so an indicator that is lit without being listed fails just
        // like a listed one that stays dark.
        EXPECT_EQ(indicator.color() == Color::clLime, found != c.indicators.end())
            << indicator.name();
        if (found != c.indicators.end()) {
            EXPECT_EQ(indicator.caption(), found->second);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Standard, StandardToggles, ::testing::ValuesIn(kStandardCases),
                         [](const auto& test) { return test.param.name; });

TEST_F(CopedentFormTest, ABrokenChartChangesNothing) {
    click("Button3");
    const WindowState before = state();
    takeTrace();
    const std::string error = pasteCopedentChart(f(), "copedent\tMine\nE9th\topen\n");
    // The position can be counted: "E9th", one tab and "open" fill columns 1 to 9 of the second
    // line, so the missing tab is reported at column 10.
    EXPECT_EQ(error, "line 2, column 10: expected a tab and \"A\"");
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
    expectUnchanged(before);
}

TEST_F(CopedentFormTest, TheChartCopiedPastesBackTheSameCopedent) {
    ASSERT_EQ(choosePresetCopedent(f(), "Standard"), "");
    const std::string chart = copedentChart(f());
    // Switching to Classic in between makes the paste do real work; otherwise Standard would still
    // be in force even if pasting had no effect.
    ASSERT_EQ(choosePresetCopedent(f(), "Classic"), "");
    EXPECT_EQ(pasteCopedentChart(f(), chart), "");
    EXPECT_EQ(f().copedent(), copedent::Standard());
}

} // namespace
} // namespace tolvane::unit
