// The controls around the submit: the entry box with its one correction, the
// key list, the mode and the chord type, each traced handler by handler.
#include "form_fixture.h"

#include <algorithm>

namespace tolvane::unit {
namespace {

class FinderControls : public FormTest {};

// Typing never runs the submit; only an entry reading exactly "Db" turns
// into "C#", by a second run of the change handler inside the first.
struct TypingCase {
    std::string name;
    std::vector<std::string> edits; // the box's text after each change
    std::string text;
    std::vector<std::string> lastChange;
};

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> kChangeOnce{"Edit1Change@0"};
const std::vector<std::string> kChangeTwice{"Edit1Change@0", "Edit1Change@1"};

const std::vector<TypingCase> kTypingCases{
    {"TypeDThenB", {"", "D", "Db"}, "C#", kChangeTwice},
    {"PasteDbOverTheText", {"Db"}, "C#", kChangeTwice},
    {"DeleteBackToDb", {"Dbb", "Db"}, "C#", kChangeTwice},
    {"LowerCaseDb", {"", "d", "db"}, "db", kChangeOnce},
    {"UpperCaseDB", {"", "D", "DB"}, "DB", kChangeOnce},
    {"BlankBeforeDb", {"", " ", " D", " Db"}, " Db", kChangeOnce},
    {"DbWithTrailingBlank", {"Db "}, "Db ", kChangeOnce},
    {"SharpSpellingStays", {"", "D", "D#"}, "D#", kChangeOnce},
};

class Typing : public FinderControls, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, CorrectsOnlyAnExactDbAndNeverSubmits) {
    const TypingCase& c = GetParam();
    submit("A");
    const std::vector<std::string> board = state().cells;
    takeTrace();
    std::vector<std::string> all;
    for (const std::string& text : c.edits) {
        f().Edit1.userEdit(text);
        const std::vector<std::string> step = takeTrace();
        all.insert(all.end(), step.begin(), step.end());
        if (&text == &c.edits.back()) {
            EXPECT_EQ(step, c.lastChange);
        }
    }
    EXPECT_EQ(f().Edit1.text(), c.text);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Button15Click@0") +
                  std::count(all.begin(), all.end(), "Button15Click@1"),
              0);
    EXPECT_TRUE(state().cells == board) << "typing changed the board";
}

INSTANTIATE_TEST_SUITE_P(Entries, Typing, ::testing::ValuesIn(kTypingCases),
                         [](const auto& test) { return test.param.name; });

struct PickCase {
    std::string name;
    int pickedBefore; // the key picked before, or -1
    bool chord;
    const char* typed; // typed into the box before the pick, if any
    int index;
    std::vector<std::string> trace;
    std::string text;
};

void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> kPickNewText{"Button16Click@0", "Edit1Change@1", "Button15Click@1"};
const std::vector<std::string> kPickSameText{"Button16Click@0", "Button15Click@1"};

// A pick runs the submit even when it writes nothing new: the same key picked
// again, or a key equal to the typed text.
const std::vector<PickCase> kPickCases{
    {"NewKeyInGetNote", -1, false, nullptr, 3, kPickNewText, "Eb"},
    {"SameKeyAgainStillSubmits", 3, false, nullptr, 3, kPickSameText, "Eb"},
    {"KeyEqualToTheTypedText", -1, false, "C", 0, kPickSameText, "C"},
    {"NewKeyInGetChord", -1, true, nullptr, 6, kPickNewText, "F#"},
};

class PickingAKey : public FinderControls, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickingAKey, WritesItAndSubmitsAtOnce) {
    const PickCase& c = GetParam();
    if (c.pickedBefore >= 0)
        f().ListBox1.userSelect(c.pickedBefore);
    if (c.chord)
        click("RadioButton4");
    if (c.typed)
        f().Edit1.userEdit(c.typed);
    takeTrace();

    f().ListBox1.userSelect(c.index);
    EXPECT_EQ(takeTrace(), c.trace);
    EXPECT_EQ(f().ListBox1.itemIndex(), c.index);
    EXPECT_EQ(f().Edit1.text(), c.text);
    if (c.chord) {
        expectOnly({"F#", "Bb", "C#"}, kE9th);
        EXPECT_EQ(f().Label16.caption(), "F# Maj Scale = F#  Ab  Bb  B  C#  Eb  F");
    } else {
        expectOnly({c.text}, kE9th);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PickingAKey, ::testing::ValuesIn(kPickCases),
                         [](const auto& test) { return test.param.name; });

// Nothing is selected at start: the list's handler fired by the hidden
// button stops before changing anything.
TEST_F(FinderControls, ListHandlerWithNoSelectionChangesNothing) {
    submit("Bb");
    f().Edit1.userEdit("x");
    const WindowState before = state();
    takeTrace();

    f().Button16.Click();
    EXPECT_EQ(takeTrace(), std::vector<std::string>{"Button16Click@0"});
    expectUnchanged(before);

    f().Button16.userClick(); // hidden: a person cannot reach it
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
}

TEST_F(FinderControls, ModeButtonsShowOrHideTheChordTypesAndSubmit) {
    struct Step {
        const char* radio;
        std::vector<std::string> trace;
        bool chordTypesShown;
        Tones kept;
        std::string scale;
    };
    const std::string scaleOfC = "C Maj Scale = C  D  E  F  G  A  B";
    const std::vector<Step> steps{
        {"RadioButton3", {}, false, {}, "Label16"}, // already checked
        {"RadioButton4",
         {"RadioButton4Click@0", "Button15Click@1"},
         true,
         {"C", "E", "G"},
         scaleOfC},
        {"RadioButton4", {}, true, {"C", "E", "G"}, scaleOfC},
        {"RadioButton3", {"RadioButton3Click@0", "Button15Click@1"}, false, {"C"}, scaleOfC},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.radio);
        click(s.radio);
        EXPECT_EQ(takeTrace(), s.trace);
        EXPECT_EQ(f().GroupBox3.visible(), s.chordTypesShown);
        EXPECT_EQ(f().RadioButton12.showing(), s.chordTypesShown);
        if (s.kept.empty())
            expectFretsFollowColumn0();
        else
            expectOnly(s.kept, kE9th);
        EXPECT_EQ(f().Label16.caption(), s.scale);
    }
}

struct ChordTypeCase {
    std::string button;
    std::string checkedBefore; // another type, so that the click is a change; or ""
    Tones kept;                // of C, the entry at start
};

void PrintTo(const ChordTypeCase& c, std::ostream* out) {
    *out << c.button;
}

// Maj is checked at start; it is clicked after another type.
const std::vector<ChordTypeCase> kChordTypeCases{
    {"RadioButton6", "", {"C", "E", "G", "B"}},
    {"RadioButton7", "", {"C", "E", "G", "Bb"}},
    {"RadioButton8", "", {"C", "Eb", "F#"}},
    {"RadioButton9", "", {"C", "Eb", "G"}},
    {"RadioButton10", "", {"C", "Eb", "G", "Bb"}},
    {"RadioButton11", "", {"C", "E", "G", "D"}},
    {"RadioButton12", "", {"C", "E", "F#"}},
    {"RadioButton5", "RadioButton12", {"C", "E", "G"}},
};

class ChordTypeButton : public FinderControls,
                        public ::testing::WithParamInterface<ChordTypeCase> {};

TEST_P(ChordTypeButton, RunsTheSubmitOnly) {
    const ChordTypeCase& c = GetParam();
    click("RadioButton4");
    if (!c.checkedBefore.empty())
        click(c.checkedBefore);
    takeTrace();
    click(c.button);
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{c.button + "Click@0", "Button15Click@1"}));
    expectOnly(c.kept, kE9th);
}

INSTANTIATE_TEST_SUITE_P(EachType, ChordTypeButton, ::testing::ValuesIn(kChordTypeCases),
                         [](const auto& test) { return test.param.button; });

TEST_F(FinderControls, ChordTypeStaysCheckedWhileHiddenAndIsUsedAgain) {
    chordMode("RadioButton9"); // Minor
    click("RadioButton3");
    takeTrace();

    click("RadioButton6"); // hidden: cannot be reached
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
    EXPECT_TRUE(f().RadioButton9.checked());
    EXPECT_FALSE(f().RadioButton6.checked());

    submit("E");
    click("RadioButton4");
    expectOnly({"E", "G", "B"}, kE9th);
    EXPECT_EQ(f().Label16.caption(), "E Maj Scale = E  F#  Ab  A  B  C#  Eb");
}

} // namespace
} // namespace tolvane::unit
