// The copedent editor's decisions, headless: what each cell means, what is
// wrong with it in words and in which order, the copedent the texts make,
// the respelling of a typed pitch, the steps an undo takes back, and whether
// anything differs from the copedent opened.
#include "copedent/editing.h"
#include "copedent/io.h"
#include "tests/common/change_spellings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

constexpr int UnderA = 1;
constexpr int UnderB = 2;
constexpr int UnderRKR = 13;

TEST(Editing, ShowsTheCopedentAndReadsBackEqual) {
    const Editing editing(Standard());
    EXPECT_EQ(editing.name(), "Standard");
    EXPECT_EQ(editing.cell({NeckId::E9th, 1, Editing::OpenColumn}), "Eb4");
    EXPECT_EQ(editing.cell({NeckId::E9th, 8, UnderRKR}), "-1");
    EXPECT_EQ(editing.cell({NeckId::E9th, 0, UnderA}), "");
    EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{});
    EXPECT_EQ(editing.message(), "");
    ASSERT_TRUE(editing.copedent());
    EXPECT_EQ(*editing.copedent(), Standard());
    EXPECT_FALSE(editing.modified());
}

TEST(Editing, NamesTheFirstProblem) {
    struct Case {
        const char* what;
        EditorCell cell;
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases{
        {"pitch beyond octave 8",
         {NeckId::E9th, 9, 0},
         "C9",
         "E9th, string 10, open: \"C9\" is not a pitch (a letter A to G, an optional # or b, an "
         "octave 0 to 8: Eb4)"},
        {"change out of range",
         {NeckId::C6th, 4, UnderRKR},
         "-5",
         "C6th, string 5, under RKR: \"-5\" is not a change (empty, or -4 to +4: +2, -1, 0)"},
        {"a change as the chart writes it is fine", {NeckId::C6th, 4, UnderRKR}, "+3", ""},
        {"an unsigned digit is refused as in a chart",
         {NeckId::C6th, 4, UnderRKR},
         "3",
         "C6th, string 5, under RKR: \"3\" is not a change: write +3 to raise the string, or -3 "
         "to lower it"},
        {"blanks around a pitch", {NeckId::E9th, 0, 0}, " f#4 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing editing(Standard());
        editing.setCell(c.cell, c.typed);
        EXPECT_EQ(editing.message(), c.message);
        EXPECT_EQ(editing.cellProblem(c.cell), c.message);
        EXPECT_EQ(editing.copedent().has_value(), c.message.empty());
    }
    Editing unnamed(Standard());
    unnamed.setName("");
    EXPECT_EQ(unnamed.message(), "The name must be 1 to 64 characters");
    EXPECT_EQ(unnamed.nameProblem(), unnamed.message());
    EXPECT_FALSE(unnamed.copedent());
}

// The editor and the clipboard chart read a change alike.
TEST(Editing, TakesTheSpellingsOfAChangeThatTheChartTakes) {
    for (const tests::ChangeSpelling& c : tests::changeSpellings()) {
        SCOPED_TRACE(c.why);
        Editing editing(Classic());
        editing.setCell({NeckId::E9th, 1, UnderA}, std::string(c.text));
        ASSERT_EQ(editing.copedent().has_value(), c.accepted) << editing.message();
        if (c.accepted) {
            EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(0, 2), c.change);
        }
    }
}

TEST(Editing, EveryProblemInTheOrderOfTheFieldsWithItsPlace) {
    Editing editing(Standard());
    const EditorCell c6th{NeckId::C6th, 9, 0};
    const EditorCell e9th{NeckId::E9th, 4, UnderB};
    editing.setCell(c6th, "H2");
    editing.setCell(e9th, "+7");
    editing.setName("");
    const std::vector<Editing::Problem> want{
        {"The name must be 1 to 64 characters", std::nullopt},
        {"E9th, string 5, under B: \"+7\" is not a change (empty, or -4 to +4: +2, -1, 0)", e9th},
        {"C6th, string 10, open: \"H2\" is not a pitch (a letter A to G, an optional # or b, an "
         "octave 0 to 8: Eb4)",
         c6th},
    };
    EXPECT_EQ(editing.problems(), want);
    EXPECT_EQ(editing.message(), "3 things are wrong; each is marked and listed here:");
    EXPECT_EQ(editing.cellProblem({NeckId::E9th, 1, 0}), "") << "a sound cell";

    editing.setCell(c6th, "C2");
    editing.setName("Mine");
    EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{want[1]});
    EXPECT_EQ(editing.message(), want[1].text);
}

TEST(Editing, AWholeCopedentProblemHasNoPlace) {
    // The tuning comes with the copedent opened and is checked with it.
    Copedent opened = Standard();
    opened.tuning.reference = 500.0;
    const Editing editing(opened);
    ASSERT_EQ(editing.problems().size(), 1U);
    EXPECT_EQ(editing.problems()[0].place, std::nullopt);
    EXPECT_EQ(editing.message(), "the tuning's reference is not 430.0 to 450.0 Hz");
    EXPECT_FALSE(editing.copedent());
}

TEST(Editing, APitchTypedInAnotherSpellingIsRespelled) {
    struct Case {
        std::string typed;
        std::optional<std::string> shown;
    };
    const std::vector<Case> cases{
        {"g#4", "Ab4"}, {"eb3", "Eb3"}, {"D#4", "Eb4"}, {"C4", std::nullopt}, {"x", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editing editing(Standard());
        const EditorCell cell{NeckId::C6th, 0, Editing::OpenColumn};
        editing.setCell(cell, c.typed);
        EXPECT_EQ(editing.respelling(cell), c.shown);
    }
    Editing editing(Standard());
    editing.setCell({NeckId::C6th, 0, UnderA}, " +1");
    EXPECT_EQ(editing.respelling({NeckId::C6th, 0, UnderA}), std::nullopt) << "only pitches";
}

TEST(Editing, OneCellEditorMakesOneStepAndTakenBackNone) {
    Editing editing(Standard());
    const EditorCell cell{NeckId::E9th, 0, UnderA};
    EXPECT_EQ(editing.setCell(cell, "", 1), std::nullopt) << "unchanged";

    std::optional<CellStep> step = editing.setCell(cell, "+", 1);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->text(), "Edit E9th, string 1, pedal A");
    EXPECT_TRUE(step->merge(*editing.setCell(cell, "+3", 1)));
    EXPECT_EQ(step->before, "");
    EXPECT_EQ(step->after, "+3");
    EXPECT_FALSE(step->empty());

    // Another editor on the same cell, or another cell, is a step of its own.
    EXPECT_FALSE(step->merge(*editing.setCell(cell, "+2", 2)));
    EXPECT_FALSE(step->merge(*editing.setCell({NeckId::E9th, 1, UnderA}, "-1", 1)));
    EXPECT_EQ(step->after, "+3");

    std::optional<CellStep> back = editing.setCell({NeckId::C6th, 9, 0}, "x", 3);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->merge(*editing.setCell({NeckId::C6th, 9, 0}, "C2", 3)));
    EXPECT_TRUE(back->empty()) << "typed and taken back";
    EXPECT_EQ(CellStep({{NeckId::C6th, 2, 13}, "", "", 0}).text(),
              "Edit C6th, string 3, knee lever RKR");
}

TEST(Editing, ModifiedWhileTheCopedentDiffersFromTheOneOpened) {
    Editing editing(Standard());
    const EditorCell cell{NeckId::E9th, 2, UnderB};
    editing.setCell(cell, "+2");
    EXPECT_TRUE(editing.modified());
    editing.setCell(cell, "x");
    EXPECT_TRUE(editing.modified()) << "something wrong";
    editing.setCell(cell, "+1");
    EXPECT_FALSE(editing.modified()) << "back to the copedent opened";
    editing.setName("Other");
    EXPECT_TRUE(editing.modified());
}

TEST(Editing, CellsAndColumnsHaveSpokenNames) {
    Editing editing(Standard());
    EXPECT_EQ(editing.spokenCell({NeckId::E9th, 2, UnderB}), "E9th, string 3, pedal B: +1");
    EXPECT_EQ(editing.spokenCell({NeckId::E9th, 0, 1 + 10}),
              "E9th, string 1, knee lever K: no change");
    EXPECT_EQ(Editing::spokenColumn(0), "open pitch");
    EXPECT_EQ(Editing::spokenColumn(1 + 7), "pedal 8");
    EXPECT_EQ(Editing::columnHeader(0), "Open");
    EXPECT_EQ(Editing::columnHeader(UnderB), "B");
}

} // namespace
} // namespace tolvane::copedent
