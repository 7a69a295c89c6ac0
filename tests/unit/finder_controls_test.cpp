// The controls around the submit: the entry box with its one correction, the
// key list, the mode and the chord type, each traced handler by handler.
#include "form_fixture.h"

#include <algorithm>

namespace tolvane::unit {
namespace {

class FinderControls : public FormTest {};

// Typing never runs the submit; only an entry reading exactly "Db" turns
// into "C#", by a second run of the change handler inside the first.
TEST_F(FinderControls, TypingCorrectsOnlyAnExactDbAndNeverSubmits) {
    struct Case {
        const char* name;
        std::vector<std::string> edits; // the box's text after each change
        std::string text;
        std::vector<std::string> lastChange;
    };
    const std::vector<std::string> once{"Edit1Change@0"};
    const std::vector<std::string> twice{"Edit1Change@0", "Edit1Change@1"};
    const std::vector<Case> cases{
        {"TypeDThenB", {"", "D", "Db"}, "C#", twice},
        {"PasteDbOverTheText", {"Db"}, "C#", twice},
        {"DeleteBackToDb", {"Dbb", "Db"}, "C#", twice},
        {"LowerCaseDb", {"", "d", "db"}, "db", once},
        {"UpperCaseDB", {"", "D", "DB"}, "DB", once},
        {"BlankBeforeDb", {"", " ", " D", " Db"}, " Db", once},
        {"DbWithTrailingBlank", {"Db "}, "Db ", once},
        {"SharpSpellingStays", {"", "D", "D#"}, "D#", once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
}

TEST_F(FinderControls, PickingAKeyWritesItAndSubmitsAtOnce) {
    struct Case {
        const char* name;
        bool chord;
        const char* typed; // typed into the box before the pick, if any
        int index;
        std::vector<std::string> trace;
        std::string text;
    };
    const std::vector<std::string> newText{"Button16Click@0", "Edit1Change@1", "Button15Click@1"};
    const std::vector<std::string> sameText{"Button16Click@0", "Button15Click@1"};
    const std::vector<Case> cases{
        {"NewKeyInGetNote", false, nullptr, 3, newText, "Eb"},
        {"SameKeyAgainStillSubmits", false, nullptr, 3, sameText, "Eb"},
        {"KeyEqualToTheTypedText", false, "C", 0, sameText, "C"},
        {"NewKeyInGetChord", true, nullptr, 6, newText, "F#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
}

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

TEST_F(FinderControls, EachChordTypeButtonRunsTheSubmitOnly) {
    click("RadioButton4");
    for (const char* button : {"RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
                               "RadioButton10", "RadioButton11", "RadioButton12", "RadioButton5"}) {
        SCOPED_TRACE(button);
        takeTrace();
        click(button);
        EXPECT_EQ(takeTrace(),
                  (std::vector<std::string>{std::string(button) + "Click@0", "Button15Click@1"}));
    }
    expectOnly({"C", "E", "G"}, kE9th);
}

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
