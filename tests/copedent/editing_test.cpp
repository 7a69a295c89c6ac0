// The copedent editor's decisions, headless: what each cell means, what is
// wrong with it in words and in which order, the copedent the texts make,
// the respelling of a typed pitch, the steps an undo takes back, and whether
// anything differs from the copedent opened.
#include "copedent/editing.h"
#include "copedent/io.h"
#include "copedent/move_text.h"
#include "tests/common/change_spellings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tolvane::copedent {

// GoogleTest finds PrintTo by argument-dependent lookup, so this stays in the namespace of
// Editing, outside the unnamed one below; a lookup from the test library's own headers would not
// see it in there.
void PrintTo(const Editing::Problem& problem, std::ostream* out) {
    *out << '"' << problem.text << '"';
    // Row and column are printed as the cell holds them, counted from 0, while the message text
    // counts strings from 1: a problem that says "string 5" prints here as row 4.
    if (problem.place)
        *out << " at " << NeckNames[static_cast<std::size_t>(problem.place->neck)] << " row "
             << problem.place->row << " column " << problem.place->column;
    if (problem.control)
        *out << " at control " << *problem.control;
    if (problem.splits)
        *out << " at the splits of " << NeckNames[static_cast<std::size_t>(*problem.splits)];
}

namespace {

// Columns of the ten-string copedents, Standard and Classic. Column 0 is the open pitch, so a
// control's column is its index plus 1: A is control 0 in column 1, and RKR is control 12 in
// column 13. These are not control indices, and do not fit the Universal 12 further down.
constexpr int UnderA = 1;
constexpr int UnderB = 2;
constexpr int UnderRKR = 13;

TEST(Editing, ShowsTheCopedentAndReadsBackEqual) {
    const Editing editing(Standard());
    EXPECT_EQ(editing.name(), "Standard");
    // A cell is neck, row, column, with rows counted from 0, so row 1 is string 2.
    EXPECT_EQ(editing.cell({NeckId::E9th, 1, Editing::OpenColumn}), "Eb4");
    EXPECT_EQ(editing.cell({NeckId::E9th, 8, UnderRKR}), "-1");
    // A string the control leaves alone shows as an empty cell, not as "0".
    EXPECT_EQ(editing.cell({NeckId::E9th, 0, UnderA}), "");
    EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{});
    EXPECT_EQ(editing.message(), "");
    // The copedent is an optional, empty while something is wrong. ASSERT ends the test here, so
    // the next line never dereferences an empty one.
    ASSERT_TRUE(editing.copedent());
    EXPECT_EQ(*editing.copedent(), Standard());
    EXPECT_FALSE(editing.modified());
}

TEST(Editing, NamesTheFirstProblem) {
    // One text is typed into one cell of a sound copedent. An empty message means the text is
    // accepted, so the same field also says whether a copedent must come out.
    struct Case {
        const char* what;
        EditorCell cell;
        std::string typed;
        std::string message;
    };
    // The cases sit on both sides of the limits: -6 is taken and -7 is not. A pair may stand at 0
    // at the half stop, but it may neither shrink on the way to the full stop (-2/-1) nor change
    // sign (+1/-2). A pair whose full stop is out of range, -1/-7, gets the general range message
    // rather than one about pairs. Rows count from 0, so row 4 is reported as string 5.
    const std::vector<Case> cases{
        {"pitch beyond octave 8",
         {NeckId::E9th, 9, 0},
         "C9",
         "E9th, string 10, open: \"C9\" is not a pitch (a letter A to G, an optional # or b, an "
         "octave 0 to 8: Eb4)"},
        {"change out of range",
         {NeckId::C6th, 4, UnderRKR},
         "-7",
         "C6th, string 5, under RKR: \"-7\" is not a change (empty, or -6 to +6: +2, -1, 0; a "
         "half-stop pair: -1/-2)"},
        {"a move up to a tritone", {NeckId::C6th, 4, UnderRKR}, "-6", ""},
        {"a half-stop pair", {NeckId::C6th, 4, UnderRKR}, "-1/-2", ""},
        {"a pair still at the half stop", {NeckId::C6th, 4, UnderRKR}, "0/-2", ""},
        {"a pair moving more at the half stop",
         {NeckId::C6th, 4, UnderRKR},
         "-2/-1",
         "C6th, string 5, under RKR: \"-2/-1\": a half-stop pair moves less at the half stop "
         "than at the full stop"},
        {"a pair moving both ways",
         {NeckId::C6th, 4, UnderRKR},
         "+1/-2",
         "C6th, string 5, under RKR: \"+1/-2\": a half-stop pair does not move both ways"},
        {"a pair beyond a tritone",
         {NeckId::C6th, 4, UnderRKR},
         "-1/-7",
         "C6th, string 5, under RKR: \"-1/-7\" is not a change (empty, or -6 to +6: +2, -1, 0; "
         "a half-stop pair: -1/-2)"},
        {"a change as the chart writes it is fine", {NeckId::C6th, 4, UnderRKR}, "+3", ""},
        {"an unsigned digit is refused as in a chart",
         {NeckId::C6th, 4, UnderRKR},
         "3",
         "C6th, string 5, under RKR: \"3\" is not a change: write +3 to raise the string, or -3 "
         "to lower it"},
        {"an unsigned digit past a major third",
         {NeckId::C6th, 4, UnderRKR},
         "5",
         "C6th, string 5, under RKR: \"5\" is not a change: write +5 to raise the string, or -5 "
         "to lower it"},
        {"blanks around a pitch", {NeckId::E9th, 0, 0}, " f#4 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh editor for each case keeps the wrong texts from adding up; with two of them
        // message() would give a count instead of the problem's own words.
        Editing editing(Standard());
        editing.setCell(c.cell, c.typed);
        // With a single thing wrong, the summary, the cell's own problem and the missing copedent
        // must agree, which is why all three are checked against the one expected text.
        EXPECT_EQ(editing.message(), c.message);
        EXPECT_EQ(editing.cellProblem(c.cell), c.message);
        EXPECT_EQ(editing.copedent().has_value(), c.message.empty());
    }
    // The name is no cell, so it has its own query, but it holds the copedent back just as a wrong
    // cell does.
    Editing unnamed(Standard());
    unnamed.setName("");
    EXPECT_EQ(unnamed.message(), "The name must be 1 to 64 characters");
    EXPECT_EQ(unnamed.nameProblem(), unnamed.message());
    EXPECT_FALSE(unnamed.copedent());
}

// The editor reads a change as the ten-string chart does, and a move up to a
// tritone besides, which any copedent may hold.
TEST(Editing, TakesTheSpellingsOfAChangeThatTheChartTakes) {
    // The spellings in the shared table that the chart refuses and the editor takes, with the
    // change each must give. An entry the chart refuses that is not listed here must be refused by
    // the editor as well.
    const std::map<std::string_view, int> past = {{"+5", 5}, {"-5", -5}};
    for (const tests::ChangeSpelling& c : tests::changeSpellings()) {
        SCOPED_TRACE(c.why);
        const auto further = past.find(c.text);
        // Accepted by the chart, or one of the two exceptions. For "+5" the table alone would say
        // no, and the find turns it into a yes.
        const bool accepted = c.accepted || further != past.end();
        Editing editing(Classic());
        editing.setCell({NeckId::E9th, 1, UnderA}, std::string(c.text));
        ASSERT_EQ(editing.copedent().has_value(), accepted) << editing.message();
        if (accepted) {
            // Two ways of counting meet here: the cell typed into was row 1, column 1, while
            // change() takes the control's index and the string's number, so the same place is
            // control 0, string 2. The value is compared as an optional, so a spelling that stands
            // for no change at all can be checked too.
            EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(0, 2),
                      c.accepted ? c.change : std::optional<int>(further->second));
        }
    }
}

TEST(Editing, EveryProblemInTheOrderOfTheFieldsWithItsPlace) {
    Editing editing(Standard());
    const EditorCell c6th{NeckId::C6th, 9, 0};
    const EditorCell e9th{NeckId::E9th, 4, UnderB};
    // Typed in the reverse of the order expected below, C6th first and the name last, so a list
    // kept in the order of typing would fail.
    editing.setCell(c6th, "H2");
    editing.setCell(e9th, "+7");
    editing.setName("");
    // Name, then E9th, then C6th. The name's problem carries no place, while the cells' problems
    // carry the very cell typed into, so a view can mark it without reading the text.
    const std::vector<Editing::Problem> want{
        {"The name must be 1 to 64 characters", std::nullopt},
        {"E9th, string 5, under B: \"+7\" is not a change (empty, or -6 to +6: +2, -1, 0; a "
         "half-stop pair: -1/-2)",
         e9th},
        {"C6th, string 10, open: \"H2\" is not a pitch (a letter A to G, an optional # or b, an "
         "octave 0 to 8: Eb4)",
         c6th},
    };
    EXPECT_EQ(editing.problems(), want);
    // From two problems on, the message is a heading with the count, and the texts themselves are
    // left to the list.
    EXPECT_EQ(editing.message(), "3 things are wrong; each is marked and listed here:");
    EXPECT_EQ(editing.cellProblem({NeckId::E9th, 1, 0}), "") << "a sound cell";

    // Putting two of the three right leaves one, and the message goes back from the heading to
    // that problem's own text. Here "C2" and "Mine" are both sound.
    editing.setCell(c6th, "C2");
    editing.setName("Mine");
    EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{want[1]});
    EXPECT_EQ(editing.message(), want[1].text);
}

TEST(Editing, AWholeCopedentProblemHasNoPlace) {
    // The tuning comes with the copedent opened and is checked with it.
    Copedent opened = Standard();
    // Outside the 430.0 to 450.0 Hz that the check allows, and in no cell of the editor, so there
    // is nowhere to mark it.
    opened.tuning.reference = 500.0;
    const Editing editing(opened);
    // ASSERT rather than EXPECT, since the next lines index the first problem.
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
    // A text is respelled when it reads as a pitch but is not written as the editor writes that
    // pitch. Case alone is enough, as eb3 becomes Eb3, and sharps turn into flats, D#4 into Eb4.
    // Nothing is offered for C4, already in that form, or for x, which is no pitch.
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
    // A change with a blank before it is not in its plain form either, yet nothing is offered for
    // it, because the column is not the open one.
    editing.setCell({NeckId::C6th, 0, UnderA}, " +1");
    EXPECT_EQ(editing.respelling({NeckId::C6th, 0, UnderA}), std::nullopt) << "only pitches";
}

TEST(Editing, OneCellEditorMakesOneStepAndTakenBackNone) {
    Editing editing(Standard());
    const EditorCell cell{NeckId::E9th, 0, UnderA};
    // The last argument tells one cell editor from another. Typing what already stands there
    // returns no step, so no empty entry reaches the undo list.
    EXPECT_EQ(editing.setCell(cell, "", 1), std::nullopt) << "unchanged";

    // A lone "+" is not yet a change, but it still makes a step: steps record texts, right or
    // wrong, so that what is half typed can be taken back too.
    std::optional<CellStep> step = editing.setCell(cell, "+", 1);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->text(), "Edit E9th, string 1, pedal A");
    // Merging keeps the first step's before and takes the later step's after, so "" to "+"
    // followed by "+" to "+3" becomes the one step "" to "+3".
    EXPECT_TRUE(step->merge(*editing.setCell(cell, "+3", 1)));
    EXPECT_EQ(step->before, "");
    EXPECT_EQ(step->after, "+3");
    EXPECT_FALSE(step->empty());

    // Another editor on the same cell, or another cell, is a step of its own.
    EXPECT_FALSE(step->merge(*editing.setCell(cell, "+2", 2)));
    // Same editor number but another row, and that alone is enough to refuse. The cell was edited
    // all the same; a refused merge concerns the step, not the text.
    EXPECT_FALSE(step->merge(*editing.setCell({NeckId::E9th, 1, UnderA}, "-1", 1)));
    // A refused merge must leave the step as it was, or undoing it would skip over the edit that
    // was to stand apart.
    EXPECT_EQ(step->after, "+3");

    // The string 10 open pitch in Standard is C2, so "x" and then "C2" ends where it began, and
    // the merged step has equal texts before and after.
    std::optional<CellStep> back = editing.setCell({NeckId::C6th, 9, 0}, "x", 3);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->merge(*editing.setCell({NeckId::C6th, 9, 0}, "C2", 3)));
    EXPECT_TRUE(back->empty()) << "typed and taken back";
    // Built by hand, without the optional last field for the column's spoken name. The text then
    // falls back on the ten-string controls, where column 13 is RKR; row 2 is spoken as string 3.
    EXPECT_EQ(CellStep({{NeckId::C6th, 2, 13}, "", "", 0}).text(),
              "Edit C6th, string 3, knee lever RKR");
}

TEST(Editing, ModifiedWhileTheCopedentDiffersFromTheOneOpened) {
    Editing editing(Standard());
    const EditorCell cell{NeckId::E9th, 2, UnderB};
    editing.setCell(cell, "+2");
    EXPECT_TRUE(editing.modified());
    // While a text is wrong there is no copedent to compare, and that counts as modified.
    editing.setCell(cell, "x");
    EXPECT_TRUE(editing.modified()) << "something wrong";
    // Standard already has +1 in this cell. The comparison is with the copedent opened, not a flag
    // set by the first edit, so typing the old value back clears it.
    editing.setCell(cell, "+1");
    EXPECT_FALSE(editing.modified()) << "back to the copedent opened";
    editing.setName("Other");
    EXPECT_TRUE(editing.modified());
}

TEST(Editing, CellsAndColumnsHaveSpokenNames) {
    Editing editing(Standard());
    EXPECT_EQ(editing.spokenCell({NeckId::E9th, 2, UnderB}), "E9th, string 3, pedal B: +1");
    // Written as 1 plus the control's index: control 10 is K. An empty cell is spoken as "no
    // change" so that the name does not end in nothing.
    EXPECT_EQ(editing.spokenCell({NeckId::E9th, 0, 1 + 10}),
              "E9th, string 1, knee lever K: no change");
    EXPECT_EQ(Editing::spokenColumn(0), "open pitch");
    // Without a list of controls, these static calls use the ten-string layout. A control there
    // with a number for its name is spoken with its kind in front, just as the lettered ones are.
    EXPECT_EQ(Editing::spokenColumn(1 + 7), "pedal 8");
    EXPECT_EQ(Editing::columnHeader(0), "Open");
    EXPECT_EQ(Editing::columnHeader(UnderB), "B");
}

// ---- Any guitar: strings, controls, kinds, pairs, splits, tonic ----------

// The Universal 12's controls: LKL, LKV, lock, LKR, P1 to P8, RKL, RKR.
constexpr int Lock = 2, P1 = 4, P2 = 5, P5 = 8, P8 = 11, RKL = 12, RKR = 13;
// Turns a control's index into its column by stepping over the open pitch. Below, calls that edit
// controls take the bare index, and calls that touch cells take column(index); mixing them lands
// one column off.
constexpr int column(int control) {
    return 1 + control;
}

TEST(Editing, AnyGuitarReadsBackEqual) {
    const Editing editing(Universal12());
    EXPECT_TRUE(editing.has(NeckId::E9th));
    EXPECT_FALSE(editing.has(NeckId::C6th));
    EXPECT_EQ(editing.stringCount(NeckId::E9th), 12);
    // Fourteen controls and the open pitch.
    EXPECT_EQ(editing.columnCount(), 15);
    EXPECT_EQ(editing.controls(), Universal12().controls);
    EXPECT_EQ(editing.cell({NeckId::E9th, 11, Editing::OpenColumn}), "B1");
    // A pair is shown half stop first, then full stop.
    EXPECT_EQ(editing.cell({NeckId::E9th, 1, column(RKR)}), "-1/-2");
    EXPECT_EQ(editing.cell({NeckId::E9th, 11, column(P8)}), "-3");
    EXPECT_EQ(editing.cell({NeckId::C6th, 0, 0}), "") << "no such neck";
    EXPECT_EQ(editing.tonic(NeckId::E9th), 4);
    EXPECT_EQ(editing.splits(NeckId::E9th), "");
    EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{});
    ASSERT_TRUE(editing.copedent());
    EXPECT_EQ(*editing.copedent(), Universal12());
    EXPECT_FALSE(editing.modified());

    // What only a version 3 file holds comes back as it was: splits, a
    // tonic, a tuned split's cell.
    Copedent tuned = Universal12();
    Neck& neck = tuned.neck(NeckId::E9th);
    // Splits hold control indices, while the editor shows them by name, so {P1, RKL} has to read
    // back as "P1+RKL" and turn into the same indices again.
    neck.splits = {{P1, RKL}, {P5, P8}};
    tuned.tonics[0] = 2;
    // The chart's places count strings from 1. P1 raises string 5 and RKL lowers it, so the split
    // has a cell there to tune.
    tuned.tuning.overrides[{NeckId::E9th, 5, Column::split(P1, RKL)}] = -30;
    // A stance has one bit for each control, at the control's index. A drop's key therefore
    // depends on the order of the controls, which matters once they can be moved.
    tuned.tuning.drops[{NeckId::E9th, Stance{1} << P5, Stance{1} << RKR}] = -40;
    // Checks the fixture itself first, so that a failure further on lies with the editor.
    ASSERT_EQ(validate(tuned), std::nullopt);
    const Editing again(tuned);
    EXPECT_EQ(again.splits(NeckId::E9th), "P1+RKL P5+P8");
    EXPECT_EQ(again.tonic(NeckId::E9th), 2);
    // An optional compared with a plain value: an empty one is simply unequal, so no ASSERT is
    // needed before it.
    EXPECT_EQ(again.copedent(), tuned);
    EXPECT_FALSE(again.modified());
}

TEST(Editing, StringsAreAddedAndTakenAwayAtTheEndOfANeck) {
    Editing editing(Universal12());
    // The call takes the new total, not how many to add; from 12 to 14 adds strings 13 and 14, the
    // range the step's text names.
    std::optional<StateStep> grow = editing.setStringCount(NeckId::E9th, 14);
    ASSERT_TRUE(grow);
    EXPECT_EQ(grow->text, "Add strings 13 to 14 to E9th");
    EXPECT_EQ(editing.stringCount(NeckId::E9th), 14);
    ASSERT_TRUE(editing.copedent()) << editing.message();
    const Neck& grown = editing.copedent()->neck(NeckId::E9th);
    ASSERT_EQ(grown.stringCount(), 14);
    // A string added is tuned as the last one and moved by nothing.
    for (int string : {13, 14}) {
        SCOPED_TRACE(string);
        EXPECT_EQ(editing.cell({NeckId::E9th, string - 1, Editing::OpenColumn}), "B1");
        EXPECT_EQ(pitchName(grown.open(string)), "B1");
        // Goes through all the controls, since one left with a move on a new string would change
        // the copedent unasked.
        for (int control = 0; control < editing.controlCount(); ++control)
            EXPECT_EQ(grown.move(control, string), std::nullopt) << control;
    }
    // Row 13 is string 14. The added rows take edits like the old ones, and the sharp typed here
    // comes out of the copedent as Ab1.
    editing.setCell({NeckId::E9th, 13, Editing::OpenColumn}, "g#1");
    editing.setCell({NeckId::E9th, 13, column(P5)}, "+2");
    ASSERT_TRUE(editing.copedent()) << editing.message();
    EXPECT_EQ(pitchName(editing.copedent()->neck(NeckId::E9th).open(14)), "Ab1");
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(P5, 14), 2);

    std::optional<StateStep> shrink = editing.setStringCount(NeckId::E9th, 10);
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->text, "Remove strings 11 to 14 from E9th");
    ASSERT_TRUE(editing.copedent());
    const Neck& shrunk = editing.copedent()->neck(NeckId::E9th);
    EXPECT_EQ(shrunk.stringCount(), 10);
    // P5's moves of strings 11 and 12 went with them.
    EXPECT_EQ(shrunk.change(P5, 1), 1);
    // P5's move of a string that stays is untouched by the shortening.
    EXPECT_EQ(shrunk.change(P5, 7), -1);
    // Looks at the stored slot itself, indexed from 0, so 10 is string 11. A move left behind past
    // the last string would not show in the editor but would still be part of the neck.
    EXPECT_FALSE(shrunk.changes[P5][10]);
    EXPECT_EQ(editing.cell({NeckId::E9th, 10, 0}), "") << "no row 11";

    Editing classic(Classic());
    // One string has its own wording, "string 11" rather than a range, both when added and when
    // removed.
    const std::optional<StateStep> one = classic.setStringCount(NeckId::C6th, 11);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->text, "Add string 11 to C6th");
    EXPECT_EQ(classic.copedent()->neck(NeckId::C6th).stringCount(), 11);
    EXPECT_EQ(classic.copedent()->neck(NeckId::E9th).stringCount(), 10) << "each neck its own";
    EXPECT_EQ(classic.setStringCount(NeckId::C6th, 10)->text, "Remove string 11 from C6th");

    // Too few, the count the neck already has, and too many. The second matters for undo: asking
    // for what is already there must not make a step.
    for (const int count : {9, 10, 17}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(classic.setStringCount(NeckId::E9th, count), std::nullopt);
    }
    EXPECT_EQ(editing.setStringCount(NeckId::C6th, 12), std::nullopt) << "a single neck";
    // After one string added, the same one removed and three requests refused, nothing may remain
    // of any of it.
    EXPECT_EQ(classic.copedent(), Classic());
}

TEST(Editing, AControlAddedTakesAFreshNameOfItsKindAndAnEmptyColumn) {
    struct Case {
        // A pointer to the fixture, which is returned by reference, so the table holds no copies
        // and the loop can compare the result with the original.
        const Copedent* copedent;
        ControlKind kind;
        std::string name;
    };
    // The name is a prefix for the kind and a number that is still free. Classic has no P1, as its
    // first pedals go by letters, so it gets P1; the Universal 12 has P1 to P8, so the next is P9.
    const std::vector<Case> cases{
        {&Classic(), ControlKind::Pedal, "P1"},       {&Classic(), ControlKind::LeftKnee, "LK1"},
        {&Classic(), ControlKind::RightKnee, "RK1"},  {&Classic(), ControlKind::LeftWrist, "LW1"},
        {&Classic(), ControlKind::RightWrist, "RW1"}, {&Classic(), ControlKind::Lock, "LOCK1"},
        {&Universal12(), ControlKind::Pedal, "P9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing editing(*c.copedent);
        // In the middle of the row, so that there are controls on both sides and those behind it
        // have to shift.
        const int at = 3;
        const std::optional<StateStep> step = editing.addControl(c.kind, at);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->text, "Add control " + c.name);
        ASSERT_TRUE(editing.copedent()) << editing.message();
        const Copedent& added = *editing.copedent();
        ASSERT_EQ(added.controlCount(), c.copedent->controlCount() + 1);
        EXPECT_EQ(added.controls[at], (Control{c.name, c.kind}));
        EXPECT_EQ(Editing::columnHeader(column(at), editing.controls()), c.name);
        // A column of its own that moves nothing; the moves of the control that stood here must
        // not be left under the new one.
        EXPECT_FALSE(added.neck(NeckId::E9th).acts(at));
        // The controls after it keep their moves, a column further on.
        EXPECT_EQ(added.controls[at + 1], c.copedent->controls[at]);
        // Control 4 stood behind the insertion at 3, so it is now control 5, in column 6. Its move
        // of string 5, row 4, is compared with what the original says, whatever the control is
        // called there.
        EXPECT_EQ(editing.cell({NeckId::E9th, 4, column(P1 + 1)}),
                  moveText(c.copedent->neck(NeckId::E9th).move(P1, 5)));
    }

    Editing full(Universal12());
    // From 14 controls to 24 takes ten additions, and as no name of this kind was taken, the last
    // of them is RW10.
    while (full.controlCount() < MaxControls)
        ASSERT_TRUE(full.addControl(ControlKind::RightWrist, full.controlCount()));
    EXPECT_EQ(full.controls().back().name, "RW10");
    EXPECT_TRUE(full.copedent()) << full.message();
    // Position 0 is a valid place, so the refusal can come only from the count.
    EXPECT_EQ(full.addControl(ControlKind::Pedal, 0), std::nullopt) << "24 at most";
}

TEST(Editing, AControlRenamedMovedAndRemovedTakesItsColumnAlong) {
    Editing editing(Universal12());
    // Goes in right behind P8, at index 12, which pushes RKL and RKR to 13 and 14. The constants
    // for those two no longer fit until the control is removed again.
    ASSERT_TRUE(editing.addControl(ControlKind::Pedal, P8 + 1));
    const int p9 = P8 + 1;
    editing.setCell({NeckId::E9th, 2, column(p9)}, "+1");
    // The step is given the spoken name of its column from the controls as they are now; the
    // ten-string layout would have another name for this column.
    EXPECT_EQ(CellStep({{NeckId::E9th, 3, column(p9)},
                        "",
                        "+2",
                        0,
                        Editing::spokenColumn(column(p9), editing.controls())})
                  .text(),
              "Edit E9th, string 4, pedal P9");

    // The step speaks of the old name, since that is what the reader saw when the edit began.
    const std::optional<StateStep> renamed = editing.renameControl(p9, "X1", 3);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->text, "Rename control P9");
    ASSERT_TRUE(editing.copedent()) << editing.message();
    EXPECT_EQ(editing.copedent()->controls[p9].name, "X1");
    // Moves belong to a control's position, not its name, so a rename leaves them alone.
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(p9, 3), 1);
    EXPECT_EQ(Editing::columnHeader(column(p9), editing.controls()), "X1");
    editing.setCell({NeckId::E9th, 0, column(p9)}, "up");
    EXPECT_EQ(editing.message(), "E9th, string 1, under X1: \"up\" is not a change (empty, or -6 "
                                 "to +6: +2, -1, 0; a half-stop pair: -1/-2)");
    // Clears the wrong text; with it in place there would be no copedent for the checks that
    // follow.
    editing.setCell({NeckId::E9th, 0, column(p9)}, "");

    // Moved up past P8: the column goes with it, P8's comes back one place.
    const std::optional<StateStep> moved = editing.moveControl(p9, P8);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->text, "Move X1 up");
    EXPECT_EQ(editing.cell({NeckId::E9th, 2, column(P8)}), "+1");
    // P8's -3 on string 12 has gone from column(P8) to the next one, because the two controls
    // changed places.
    EXPECT_EQ(editing.cell({NeckId::E9th, 11, column(p9)}), "-3");
    ASSERT_TRUE(editing.copedent());
    EXPECT_EQ(editing.copedent()->controls[P8].name, "X1");
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(P8, 3), 1);
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).change(p9, 12), -3);
    // No step when the control would stay where it is, nor for a target before the first place or
    // past the last.
    EXPECT_EQ(editing.moveControl(P8, P8), std::nullopt);
    EXPECT_EQ(editing.moveControl(0, -1), std::nullopt);
    EXPECT_EQ(editing.moveControl(P8, MaxControls), std::nullopt);
    // "Down" is towards the higher index. P8 now stands at p9, so this moves it past RKL, and the
    // next line brings it back.
    EXPECT_EQ(editing.moveControl(p9, p9 + 1)->text, "Move P8 down");
    EXPECT_EQ(editing.moveControl(p9 + 1, p9)->text, "Move P8 up");

    const std::optional<StateStep> removed = editing.removeControl(P8);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->text, "Remove control X1");
    // With the added control gone, the moves undone and the wrong text cleared, the copedent
    // equals the one opened, so removal also closed the gap and brought RKL and RKR back to their
    // old indices.
    EXPECT_EQ(editing.copedent(), Universal12()) << editing.message();
    EXPECT_EQ(editing.removeControl(-1), std::nullopt);
    // The count is one past the last index.
    EXPECT_EQ(editing.removeControl(editing.controlCount()), std::nullopt);

    Editing one(Classic());
    // Taking the first one each time shifts the rest down again and again, so the survivor is the
    // last, RKR, and its moves must have come all the way from index 12 to 0.
    while (one.controlCount() > 1)
        ASSERT_TRUE(one.removeControl(0));
    EXPECT_EQ(one.removeControl(0), std::nullopt) << "the last control stays";
    ASSERT_TRUE(one.copedent()) << one.message();
    EXPECT_EQ(one.copedent()->controls, (Controls{{"RKR", ControlKind::RightKnee}}));
    EXPECT_EQ(one.copedent()->neck(NeckId::E9th).change(0, 9),
              Classic().neck(NeckId::E9th).change(12, 9));
}

TEST(Editing, AControlsNameIsCheckedWithTheOthers) {
    struct Case {
        std::string typed;
        std::string problem;
    };
    // The message counts controls from 1: RKR, index 13, is control 14, and P1, index 4, is
    // control 5. Eight characters are taken and nine are not, lower case is allowed, and a blank
    // inside the name is refused.
    const std::vector<Case> cases{
        {"P1", "Control 14, \"P1\": control 5 has this name too"},
        {"", "Control 14, \"\": a control's name is 1 to 8 ASCII letters and digits"},
        {"R KR", "Control 14, \"R KR\": a control's name is 1 to 8 ASCII letters and digits"},
        {"ABCDEFGHI", "Control 14, \"ABCDEFGHI\": a control's name is 1 to 8 ASCII letters and "
                      "digits"},
        {"rkr", ""},
        {"ABCDEFGH", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editing editing(Universal12());
        editing.renameControl(RKR, c.typed);
        EXPECT_EQ(editing.controlProblem(RKR), c.problem);
        // A clash is reported at the later of the two controls only, so one mistake makes one
        // problem.
        EXPECT_EQ(editing.controlProblem(P1), "") << "the first keeps its name";
        EXPECT_EQ(editing.copedent().has_value(), c.problem.empty());
        if (!c.problem.empty()) {
            // The problem points at the control by index, here 13, with neither a cell nor a
            // neck's splits.
            EXPECT_EQ(editing.problems(), (std::vector<Editing::Problem>{
                                              {c.problem, std::nullopt, RKR, std::nullopt}}));
        }
    }
}

TEST(Editing, AControlsKindIsItsOwn) {
    Editing editing(Universal12());
    const std::optional<StateStep> step = editing.setControlKind(Lock, ControlKind::LeftWrist);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->text, "Make lock a left wrist");
    EXPECT_EQ(editing.setControlKind(Lock, ControlKind::LeftWrist), std::nullopt) << "unchanged";
    ASSERT_TRUE(editing.copedent());
    EXPECT_EQ(editing.copedent()->controls[Lock].kind, ControlKind::LeftWrist);
    // The kind is a label on the control; the neck's moves must come through unchanged.
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th), Universal12().neck(NeckId::E9th));

    struct Spoken {
        ControlKind kind;
        std::string column;
    };
    // The kind's word comes before the control's name, hence "lock lock". Left and right share a
    // word for knee levers and for wrist levers. The real kind comes last in the list, which is
    // what lets the final check find the Universal 12 unchanged.
    for (const Spoken& s : std::vector<Spoken>{{ControlKind::Pedal, "pedal lock"},
                                               {ControlKind::LeftKnee, "knee lever lock"},
                                               {ControlKind::RightKnee, "knee lever lock"},
                                               {ControlKind::LeftWrist, "wrist lever lock"},
                                               {ControlKind::RightWrist, "wrist lever lock"},
                                               {ControlKind::Lock, "lock lock"}}) {
        SCOPED_TRACE(s.column);
        editing.setControlKind(Lock, s.kind);
        EXPECT_EQ(Editing::spokenColumn(column(Lock), editing.controls()), s.column);
    }
    EXPECT_EQ(editing.copedent(), Universal12());
}

TEST(Editing, SplitsAreCheckedAgainstTheControlsAndTheirMoves) {
    struct Case {
        std::string typed;
        std::string problem;
        std::vector<Split> splits;
    };
    // Blanks and commas both separate splits. The problems go from form to meaning: two names
    // joined by a plus, both of them controls, the lower index first, two different ones, no split
    // twice, and at last a string that the first raises and the second lowers. Names are matched
    // by case, so p1 is not P1.
    const std::vector<Case> cases{
        {"", "", {}},
        {"P1+RKL", "", {{P1, RKL}}},
        {" P1+RKL,P5+P8 ", "", {{P1, RKL}, {P5, P8}}},
        {"P1",
         "E9th splits: \"P1\" is not a split (two controls joined by +, the raising one "
         "first: P1+RKL)",
         {}},
        {"P1+RKL+RKR",
         "E9th splits: \"P1+RKL+RKR\" is not a split (two controls joined by +, the "
         "raising one first: P1+RKL)",
         {}},
        {"P1+X", "E9th splits: \"P1+X\": X is not a control", {}},
        {"p1+RKL", "E9th splits: \"p1+RKL\": p1 is not a control", {}},
        {"RKL+P1",
         "E9th splits: \"RKL+P1\": its controls are not in window order (P1 comes "
         "before RKL)",
         {}},
        {"P1+P1", "E9th splits: \"P1+P1\" names P1 twice", {}},
        {"P1+RKL P1+RKL", "E9th splits: \"P1+RKL\" is declared twice", {}},
        {"P1+P2", "E9th splits: \"P1+P2\": P1 raises and P2 lowers no common string", {}},
        {"P1+RKR", "E9th splits: \"P1+RKR\": P1 raises and RKR lowers no common string", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Editing editing(Universal12());
        editing.setSplits(NeckId::E9th, c.typed);
        EXPECT_EQ(editing.splitsProblem(NeckId::E9th), c.problem);
        EXPECT_EQ(editing.message(), c.problem);
        ASSERT_EQ(editing.copedent().has_value(), c.problem.empty());
        if (c.problem.empty()) {
            EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).splits, c.splits);
        } else {
            // The problem names the neck whose splits are wrong, so the right field can be marked
            // when there are two necks.
            EXPECT_EQ(editing.problems()[0].splits, NeckId::E9th);
        }
    }

    // A split follows its controls: one removed or moved out of window order
    // makes it wrong, and so does a move that no longer lowers.
    Editing editing(Universal12());
    editing.setSplits(NeckId::E9th, "P1+RKL");
    ASSERT_TRUE(editing.copedent());
    // RKL goes to index 4 and P1 moves on to 5. The split's text has not changed, but the order it
    // must follow has.
    editing.moveControl(RKL, P1);
    EXPECT_EQ(editing.message(), "E9th splits: \"P1+RKL\": its controls are not in window order "
                                 "(RKL comes before P1)");
    // The exact reverse, which makes the same text sound again without its being typed anew.
    editing.moveControl(P1, RKL);
    ASSERT_TRUE(editing.copedent()) << editing.message();
    // RKL now raises string 5 instead of lowering it, and the next line clears its move of string
    // 9, which leaves no string that P1 raises and RKL lowers.
    editing.setCell({NeckId::E9th, 4, column(RKL)}, "+1");
    editing.setCell({NeckId::E9th, 8, column(RKL)}, "");
    EXPECT_EQ(editing.message(),
              "E9th splits: \"P1+RKL\": P1 raises and RKL lowers no common string");
    // A wrong cell is told at its place, not again by the split.
    editing.setCell({NeckId::E9th, 4, column(RKL)}, "x");
    EXPECT_EQ(editing.splitsProblem(NeckId::E9th), "");
    EXPECT_EQ(editing.problems().size(), 1U);
    // String 5 alone is enough to make the split good again; string 9 is still cleared.
    editing.setCell({NeckId::E9th, 4, column(RKL)}, "-1");
    ASSERT_TRUE(editing.copedent());
    // The split's text stays when its control goes, and is reported, rather than being dropped
    // without a word.
    editing.removeControl(RKL);
    EXPECT_EQ(editing.message(), "E9th splits: \"P1+RKL\": RKL is not a control");
    EXPECT_EQ(editing.setSplits(NeckId::C6th, "P1+RKL"), std::nullopt) << "a single neck";
}

// A renamed control's splits name it as it is now called, key by key,
// through names on the way that are empty or another control's.
TEST(Editing, ASplitFollowsItsControlsName) {
    struct Case {
        std::string splits;
        std::vector<std::string> keys; // P1's name after each key
        std::string after;
    };
    // A rename is followed through "" and through P2, another control's name, where looking up the
    // present name in the splits would lose it or catch the wrong control. Separators and blanks
    // stay as typed, a name counts only as a whole, so P11 is not P1, and p1 is not taken for P1.
    const std::vector<Case> cases{
        {"P1+RKL", {"Pa"}, "Pa+RKL"},
        {"P1+RKL", {"P", "", "X", "X1"}, "X1+RKL"},
        {"P1+RKL", {"P", "P2", "P2x"}, "P2x+RKL"},
        {"P1+RKL", {"P", "P1"}, "P1+RKL"},
        {"P1+RKL,  P1+LKL", {"One"}, "One+RKL,  One+LKL"},
        {"P11+RKL", {"X"}, "P11+RKL"},
        {"p1+RKL", {"X"}, "p1+RKL"},
        {"P1 + RKL", {"X"}, "X + RKL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splits);
        Editing editing(Universal12());
        // The splits and the rename use different editor numbers, as two separate fields would.
        editing.setSplits(NeckId::E9th, c.splits, 1);
        for (const std::string& key : c.keys)
            editing.renameControl(P1, key, 2);
        EXPECT_EQ(editing.splits(NeckId::E9th), c.after);
    }

    // Sound again once typed, and one step: taken back, both come back.
    Editing editing(Universal12());
    editing.setSplits(NeckId::E9th, "P1+RKL");
    // One step holds the whole state, so the name and the splits that follow it are taken back
    // together.
    std::optional<StateStep> step = editing.renameControl(P1, "P", 3);
    ASSERT_TRUE(step);
    // Each key differs from the one before, so each gives a step to merge. On the way the name
    // clashes with P2 and is empty, and only the last, Q, is sound.
    for (const std::string key : {"P2", "P", "", "Q"}) {
        std::optional<StateStep> next = editing.renameControl(P1, key, 3);
        ASSERT_TRUE(next);
        EXPECT_TRUE(step->merge(*next));
    }
    EXPECT_EQ(editing.controlProblem(P1), "");
    EXPECT_EQ(editing.splitsProblem(NeckId::E9th), "");
    ASSERT_TRUE(editing.copedent()) << editing.message();
    // The copedent's split is the same pair of indices as before; only the text that names it has
    // changed.
    EXPECT_EQ(editing.copedent()->neck(NeckId::E9th).splits, (std::vector<Split>{{P1, RKL}}));
    editing.restore(step->before);
    EXPECT_EQ(editing.splits(NeckId::E9th), "P1+RKL");
    EXPECT_EQ(editing.controls()[P1].name, "P1");
    // Typed again in the same field after the undo: from the splits as
    // they now stand.
    editing.renameControl(P1, "Z", 3);
    // A rename that went on from what it remembered of the field before the undo would not find
    // its control in the restored splits.
    EXPECT_EQ(editing.splits(NeckId::E9th), "Z+RKL");

    // A split typed between two keys of a rename is kept.
    editing.setSplits(NeckId::E9th, "Z+RKL RKR+P1", 4);
    editing.renameControl(P1, "Zz", 3);
    // The P1 typed in the second split is not the renamed control's name at that moment, which is
    // Z, so it is left alone although the control was once called that.
    EXPECT_EQ(editing.splits(NeckId::E9th), "Zz+RKL RKR+P1");

    // Both necks' splits follow.
    Editing two(Standard());
    ASSERT_TRUE(two.has(NeckId::C6th));
    two.setSplits(NeckId::E9th, "A+RKL");
    two.setSplits(NeckId::C6th, "A+LKR");
    // Control 0 is A here, and both necks share the one list of controls.
    two.renameControl(0, "P1", 5);
    EXPECT_EQ(two.splits(NeckId::E9th), "P1+RKL");
    EXPECT_EQ(two.splits(NeckId::C6th), "P1+LKR");
}

TEST(Editing, TheTonicIsOneOfTheTwelveSpellings) {
    Editing editing(Standard());
    // The tonic is a number from 0 to 11, counted in half steps from C: 2 is D, 4 is E, 10 is Bb.
    const std::optional<StateStep> step = editing.setTonic(NeckId::C6th, 2);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->text, "Set the C6th tonic to D");
    ASSERT_TRUE(editing.copedent());
    // One entry for each neck, E9th first; its 4 is untouched by the edit of C6th.
    EXPECT_EQ(editing.copedent()->tonics, (std::array<int, 2>{4, 2}));
    EXPECT_EQ(editing.setTonic(NeckId::C6th, 2), std::nullopt) << "unchanged";
    EXPECT_EQ(editing.setTonic(NeckId::C6th, 12), std::nullopt);
    EXPECT_EQ(editing.setTonic(NeckId::E9th, -1), std::nullopt);
    EXPECT_EQ(editing.setTonic(NeckId::E9th, 10)->text, "Set the E9th tonic to Bb");
    EXPECT_EQ(Editing(Universal12()).setTonic(NeckId::C6th, 0), std::nullopt) << "a single neck";
}

// Every edit of the shape is one step: played back, it gives the state and
// the copedent it was made on; played again, the ones it made.
TEST(Editing, EveryEditOfTheShapeIsAStepTakenBackWhole) {
    struct Case {
        const char* what;
        std::function<std::optional<StateStep>(Editing&)> edit;
    };
    // Two of the edits leave something wrong, a name used twice and an unfinished split. They must
    // be steps like the others, with their problems coming back when played again.
    const std::vector<Case> cases{
        {"strings", [](Editing& e) { return e.setStringCount(NeckId::E9th, 11); }},
        {"add", [](Editing& e) { return e.addControl(ControlKind::LeftWrist, 0); }},
        {"remove", [](Editing& e) { return e.removeControl(P5); }},
        {"move", [](Editing& e) { return e.moveControl(P5, P2); }},
        {"rename", [](Editing& e) { return e.renameControl(P5, "Five"); }},
        {"rename to a clash", [](Editing& e) { return e.renameControl(P5, "P1"); }},
        {"kind", [](Editing& e) { return e.setControlKind(P5, ControlKind::RightWrist); }},
        {"tonic", [](Editing& e) { return e.setTonic(NeckId::E9th, 9); }},
        {"splits", [](Editing& e) { return e.setSplits(NeckId::E9th, "P5+P8"); }},
        {"wrong splits", [](Editing& e) { return e.setSplits(NeckId::E9th, "P5+"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editing editing(Universal12());
        // An edit made before the step under test, so the state to return to is not the one
        // opened. A restore that went back to the opened copedent would fail.
        editing.setCell({NeckId::E9th, 0, column(RKR)}, "+2");
        const EditorState opened = editing.state();
        const std::optional<Copedent> before = editing.copedent();
        const std::optional<StateStep> step = c.edit(editing);
        ASSERT_TRUE(step);
        EXPECT_FALSE(step->empty());
        EXPECT_EQ(step->before, opened);
        EXPECT_EQ(step->after, editing.state());
        const std::optional<Copedent> after = editing.copedent();
        const std::vector<Editing::Problem> problems = editing.problems();
        // Holds for the wrong edits too: they leave an empty optional, and before has a value.
        EXPECT_NE(after, before);

        editing.restore(step->before);
        EXPECT_EQ(editing.state(), opened);
        EXPECT_EQ(editing.copedent(), before);
        // The cell edited at the start was sound, so going back must also clear whatever the step
        // made wrong.
        EXPECT_EQ(editing.problems(), std::vector<Editing::Problem>{});
        editing.restore(step->after);
        EXPECT_EQ(editing.copedent(), after);
        // The problems are worked out again from the restored state, so the same state must give
        // the same list in the same order.
        EXPECT_EQ(editing.problems(), problems);
    }
}

TEST(Editing, WhatIsTypedIntoOneFieldInOneEditorIsOneStep) {
    Editing editing(Universal12());
    std::optional<StateStep> step = editing.renameControl(P5, "F", 1);
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->merge(*editing.renameControl(P5, "Fi", 1)));
    // Refused or not, the edit is made: the control is called Fiv from here on, which is why the
    // splits below are typed with that name.
    EXPECT_FALSE(step->merge(*editing.renameControl(P5, "Fiv", 2))) << "another editor";
    EXPECT_FALSE(step->merge(*editing.renameControl(P2, "Tw", 1))) << "another control";
    EXPECT_FALSE(step->merge(*editing.setSplits(NeckId::E9th, "P", 1))) << "another field";
    EXPECT_EQ(step->text, "Rename control P5");
    // The three refused steps have left nothing behind in this one, neither in its text nor in the
    // state it leads to.
    EXPECT_EQ(step->after.controls[P5].name, "Fi");

    std::optional<StateStep> splits = editing.setSplits(NeckId::E9th, "Fiv+P8", 4);
    ASSERT_TRUE(splits);
    EXPECT_EQ(splits->text, "Edit the E9th splits");
    // The field held "P" before this editor began, typed by the refused step above, so typing "P"
    // again makes the merged step empty.
    EXPECT_TRUE(splits->merge(*editing.setSplits(NeckId::E9th, "P", 4)));
    EXPECT_TRUE(splits->empty()) << "typed and taken back";
    // Both were made without an editor number, and steps like these must not merge, or one undo
    // would take back two added controls.
    EXPECT_FALSE(editing.addControl(ControlKind::Pedal, 0)
                     ->merge(*editing.addControl(ControlKind::Pedal, 0)))
        << "a button's steps stay apart";
}

// The tuning comes with the copedent edited: its overrides and drops
// follow their controls as they move, and go with the control or the string
// taken away.
TEST(Editing, TheTuningFollowsItsControlsAndStrings) {
    Copedent tuned = Universal12();
    tuned.tuning.overrides[{NeckId::E9th, 5, Column(P1)}] = 20;
    tuned.tuning.overrides[{NeckId::E9th, 12, Column(P5)}] = -10;
    // RKR has a half stop on string 2, -1/-2, and that stop is tuned at a place of its own.
    tuned.tuning.overrides[{NeckId::E9th, 2, Column::atHalf(RKR)}] = 15;
    tuned.tuning.drops[{NeckId::E9th, Stance{1} << P1, 0}] = -50;
    ASSERT_EQ(validate(tuned), std::nullopt);

    Editing editing(tuned);
    // Only indices 4 and 5 change places. Overrides and drops are kept by index, so those of P1
    // have to be rekeyed, while P5 and RKR lie outside the move and keep theirs.
    editing.moveControl(P1, P2); // P2, P1
    ASSERT_TRUE(editing.copedent()) << editing.message();
    const Tuning& moved = editing.copedent()->tuning;
    const std::map<ChartPlace, int> overrides{{{NeckId::E9th, 5, Column(P2)}, 20},
                                              {{NeckId::E9th, 12, Column(P5)}, -10},
                                              {{NeckId::E9th, 2, Column::atHalf(RKR)}, 15}};
    EXPECT_EQ(moved.overrides, overrides);
    // The drop's bit moves from index 4 to index 5 along with its control.
    EXPECT_EQ(moved.drops, (std::map<DropPlace, int>{{{NeckId::E9th, Stance{1} << P2, 0}, -50}}));

    // The constant is an index: the control now standing at 5 is the one called P1, so its
    // override on string 5 and its drop go with it, and RKR shifts from 13 to 12.
    editing.removeControl(P2); // P1, now second, goes
    editing.setStringCount(NeckId::E9th, 11);
    ASSERT_TRUE(editing.copedent()) << editing.message();
    const Tuning& left = editing.copedent()->tuning;
    // P5's override was on string 12, which is gone as well, so what remains is RKR's half stop,
    // under its new index.
    EXPECT_EQ(left.overrides,
              (std::map<ChartPlace, int>{{{NeckId::E9th, 2, Column::atHalf(RKR - 1)}, 15}}));
    EXPECT_TRUE(left.drops.empty());
    EXPECT_EQ(left.reference, tuned.tuning.reference);
}

} // namespace
} // namespace tolvane::copedent
