// The form's typed face: the one action it announces when an action is over,
// and its queries of the neck, the chord type, the controls engaged and the
// open strings' pitches, as the tools and the driver read them.
#include "form/sounding.h"
#include "form_fixture.h"

#include <functional>
#include <optional>

namespace tolvane {

// For the failures' messages.
void PrintTo(const Action& action, std::ostream* out) {
    *out << "{kind " << static_cast<int>(action.kind) << ", control " << action.control
         << (action.submitted ? ", submitted}" : "}");
}

namespace unit {
namespace {

using copedent::NeckId;

// Records every Action the window announces, in order, on top of what FormTest already sets up.
// The window belongs to the base class, so it is built before the recorder is connected and
// outlives it.
class FaceTest : public FormTest {
protected:
    // FormTest's constructor has finished by now, so the window is open and nothing from its
    // opening reaches the record.
    FaceTest() {
        actions_ = Connection<const Action&>(
            form->actionFinished, [this](const Action& action) { actions.push_back(action); });
    }
    std::vector<Action> actions;

private:
    // Held as a member so that the recording lasts as long as the test. Members are destroyed in
    // reverse order, so this goes before the vector its lambda writes to; keep it declared after
    // actions.
    Connection<const Action&> actions_;
};

// One act on a fresh window and the exact list of actions it must announce. An empty before means
// no preparation; an empty want means that the act must announce nothing.
struct ActionCase {
    const char* why;
    std::function<void(FormTest&, TSteelGuitar&)> before; // not recorded
    std::function<void(FormTest&, TSteelGuitar&)> act;
    std::vector<Action> want;
};

// The lambdas of the table stand outside the fixture and cannot reach FormTest's protected click,
// so they come through here. The name must be one the window has, since the pointer is used
// without a check.
void clickIn(TSteelGuitar& form, std::string_view name) {
    form.findControl(name)->userClick();
}

// The action wanted for a click on a pedal or lever. The number is the control's index from 0, not
// its button's number: for the pedals it is the button's number less 2 (Button5 gives 3), but the
// levers keep no such rule (Button14 gives 10, Button12 gives 11).
Action toggled(int control) {
    return {ActionKind::Toggled, control, false};
}

// Several acts set off further handlers, and the row then names only the act that began it.
// Picking a key also edits the box and submits, yet wants one KeyPicked with submitted true, not
// three entries. The -1 fills the control's place where no pedal or lever is meant.
const std::vector<ActionCase> kActionCases{
    {"pedal A", {}, [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button2"); }, {toggled(0)}},
    {"lever K, whose button is Button14",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button14"); },
     {toggled(10)}},
    {"lever RKL, whose button is Button12",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button12"); },
     {toggled(11)}},
    {"lever RKR", {}, [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button13"); }, {toggled(12)}},
    {"pedal 4 where it does nothing is still clicked",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button5"); },
     {toggled(3)}},
    {"two pedals, two actions",
     {},
     [](FormTest&, TSteelGuitar& f) {
         // Neither click runs inside the other, so each is an outermost action and gets its own
         // entry, in the order clicked.
         clickIn(f, "Button2");
         clickIn(f, "Button3");
     },
     {toggled(0), toggled(1)}},
    {"the tuning switch, with the rebuild it fires",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton2"); },
     {{ActionKind::TuningSwitched}}},
    {"the checked tuning clicked again does nothing",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton1"); },
     {}},
    {"the rebuild button",
     {},
     [](FormTest&, TSteelGuitar& f) { f.Button1.Click(); },
     {{ActionKind::Rebuild}}},
    {"the tuning group's frame",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "GroupBox1"); },
     {{ActionKind::Rebuild}}},
    {"the submit",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "Button15"); },
     {{ActionKind::Submitted, -1, true}}},
    {"the program's submit",
     {},
     [](FormTest&, TSteelGuitar& f) { f.Button15.Click(); },
     {{ActionKind::Submitted, -1, true}}},
    {"a key typed",
     {},
     [](FormTest&, TSteelGuitar& f) { f.Edit1.userEdit("D"); },
     {{ActionKind::KeyEdited}}},
    {"Db, which the box rewrites inside the same action",
     {},
     [](FormTest&, TSteelGuitar& f) { f.Edit1.userEdit("Db"); },
     {{ActionKind::KeyEdited}}},
    {"a key picked, with the edit and the submit it fires",
     {},
     [](FormTest&, TSteelGuitar& f) { f.ListBox1.userSelect(3); },
     {{ActionKind::KeyPicked, -1, true}}},
    {"the hidden list button with nothing picked",
     {},
     [](FormTest&, TSteelGuitar& f) { f.Button16.Click(); },
     {{ActionKind::KeyPicked}}},
    {"Get Chord",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton4"); },
     {{ActionKind::ModeChosen, -1, true}}},
    {"Get Note",
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton4"); },
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton3"); },
     {{ActionKind::ModeChosen, -1, true}}},
    {"a chord type",
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton4"); },
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "RadioButton7"); },
     {{ActionKind::ChordTypeChosen, -1, true}}},
    {"a copedent loaded runs the rebuild",
     {},
     [](FormTest&, TSteelGuitar& f) { f.loadCopedent(copedent::Standard()); },
     {{ActionKind::Rebuild}}},
    {"a label clicked is no action",
     {},
     [](FormTest&, TSteelGuitar& f) { clickIn(f, "Label9"); },
     {}},
};

class ActionFinished : public FaceTest, public ::testing::WithParamInterface<ActionCase> {};

// Compares the whole list, so a nested handler that announced itself, a missing entry or a wrong
// order would all fail.
TEST_P(ActionFinished, CarriesTheOutermostActionOnce) {
    const ActionCase& c = GetParam();
    // Calling an empty std::function throws std::bad_function_call, and most rows leave before
    // empty.
    if (c.before)
        c.before(*this, f());
    // The preparation announces actions too: the Get Note row first clicks RadioButton4, whose own
    // ModeChosen must not count.
    actions.clear();
    c.act(*this, f());
    EXPECT_EQ(actions, c.want);
}

// The cases are named by index because the why texts hold spaces and commas, which GoogleTest does
// not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Actions, ActionFinished, ::testing::ValuesIn(kActionCases),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

// Uses a bare window instead of the fixture, whose window is already open when a recorder could be
// connected. The rebuild that runs inside the creation must not add a Rebuild entry of its own.
TEST(ActionFinishedAtStart, NamesTheInitialisation) {
    TSteelGuitar form;
    std::vector<Action> actions;
    // Connected between the constructor and create(), the only moment from which the Create action
    // can be heard.
    const Connection<const Action&> recorder(
        form.actionFinished, [&actions](const Action& action) { actions.push_back(action); });
    form.create();
    EXPECT_EQ(actions, std::vector<Action>{{ActionKind::Create}});
}

// A handler that fails still ends its action, and the next action is named
// afresh.
TEST_F(FaceTest, AFailedActionIsStillOver) {
    // Pedal A rewrites column 0 for the strings it raises, so this throws in the middle of the
    // click's handler.
    const Connection<int, int> thrower(f().StringGrid1.cellChanged,
                                       [](int, int) { throw std::runtime_error("no room"); });
    click("Button2");
    // The exception does not leave userClick: its message comes through the dispatcher's failed
    // signal, which FormTest collects in errors.
    EXPECT_EQ(errors, std::vector<std::string>{"no room"});
    EXPECT_EQ(actions, std::vector<Action>{toggled(0)});
    // FormTest's destructor expects errors to be empty, so a failure provoked on purpose has to be
    // taken out here.
    errors.clear();
}

// Turns pitches into text such as "F#4", with "-" for a string without a pitch, so that a failure
// prints readable lists. Element 0 is string 1.
std::vector<std::string> names(const std::vector<std::optional<copedent::Pitch>>& pitches) {
    std::vector<std::string> out;
    for (const auto& pitch : pitches)
        out.push_back(pitch ? copedent::pitchName(*pitch) : "-");
    return out;
}

// The clicks run in order on a fresh window. In engaged, bit i stands for control i: pedal A with
// LKL is bits 0 and 8.
struct PitchCase {
    const char* why;
    std::vector<std::string> clicks;
    std::optional<NeckId> neck;
    copedent::Stance engaged;
    std::vector<std::string> pitches;
};

// The octaves matter as much as the notes, and the number changes at C: pedal A takes string 10
// from B2 to C#3, and pedal 8 takes C2 down three semitones to A1. In the split, pedal A's two
// semitones up and lever K's one down leave string 5 at C4, one above its open B3.
const std::vector<PitchCase> kPitchCases{
    {"E9th open",
     {},
     NeckId::E9th,
     0,
     {"F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "D3", "B2"}},
    {"E9th, pedal A and LKL",
     {"Button2", "Button10"},
     NeckId::E9th,
     (1U << 0) | (1U << 8),
     {"F#4", "Eb4", "Ab4", "F4", "C#4", "Ab3", "F#3", "F3", "D3", "C#3"}},
    {"E9th, RKR lowers string 2 a whole tone",
     {"Button13"},
     NeckId::E9th,
     1U << 12,
     {"F#4", "C#4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "D3", "B2"}},
    {"E9th, K and pedal A on the same strings: a split, their sum",
     {"Button2", "Button14"},
     NeckId::E9th,
     (1U << 0) | (1U << 10),
     {"F#4", "Eb4", "Ab4", "E4", "C4", "Ab3", "F#3", "E3", "D3", "C3"}},
    {"C6th open",
     {"RadioButton2"},
     NeckId::C6th,
     0,
     {"G4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"}},
    {"C6th, pedal 8 drops string 10 below its open pitch",
     {"RadioButton2", "Button9"},
     NeckId::C6th,
     1U << 7,
     {"G4", "E4", "C4", "A3", "G3", "E3", "C#3", "A2", "E2", "A1"}},
    {"C6th, pedal 5 and RKL",
     {"RadioButton2", "Button6", "Button12"},
     NeckId::C6th,
     (1U << 4) | (1U << 11),
     {"Ab4", "E4", "C4", "A3", "F#3", "F#3", "C3", "A2", "F#2", "D2"}},
    {"RKL stays engaged into C6th and holds its strings there",
     {"Button12", "RadioButton2"},
     NeckId::C6th,
     1U << 11,
     {"G4", "E4", "C4", "A3", "G3", "F#3", "C3", "A2", "F2", "C2"}},
};

class OpenPitches : public FormTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OpenPitches, FollowColumnZeroWithTheirOctaves) {
    const PitchCase& c = GetParam();
    for (const std::string& name : c.clicks)
        click(name);
    EXPECT_EQ(checkedNeckId(f()), c.neck);
    // Compares addresses: the checked neck must be the very one inside the loaded copedent, and
    // null when no neck is checked.
    EXPECT_EQ(f().checkedNeck(), c.neck ? &f().copedent().neck(*c.neck) : nullptr);
    EXPECT_EQ(engagedStance(f()), c.engaged);
    EXPECT_EQ(names(openPitches(f())), c.pitches);
}

INSTANTIATE_TEST_SUITE_P(Necks, OpenPitches, ::testing::ValuesIn(kPitchCases),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

// The pitches are the board's typed state: a cell's text is drawn from it
// and never read back.
TEST_F(FormTest, OpenPitchesComeFromTheStanceNotTheCellsAndNeedANeck) {
    // Row 3 is string 3, which is element 2 of the lists read below.
    f().StringGrid1.setCell(0, 3, "x");
    const auto pitches = openPitches(f());
    EXPECT_EQ(names(pitches)[2], "Ab4");
    // Column zero is read as pitch classes counted from C, so Ab is 8 whatever the cell now says.
    EXPECT_EQ(columnZero(f())[2], 8);

    // Set directly, as a click could only move the check to the other tuning. This leaves no neck
    // checked, which the assertion confirms before the rest is read.
    f().RadioButton1.setChecked(false);
    ASSERT_FALSE(f().RadioButton2.checked());
    EXPECT_EQ(checkedNeckId(f()), std::nullopt);
    EXPECT_EQ(engagedStance(f()), 0);
    // Without a neck the list keeps its ten places, each without a pitch, instead of coming back
    // empty.
    EXPECT_EQ(names(openPitches(f())), std::vector<std::string>(10, "-"));
}

// Places count from 0, so RadioButton12, the last of the eight chord buttons, is 7. With none
// checked the answer is nullopt, which callers must keep apart from 0, the place of Maj.
TEST_F(FormTest, TheCheckedChordTypeIsItsPlaceInTheWindowsOrder) {
    EXPECT_EQ(f().checkedChordType(), 0) << "Maj, as the window starts";
    EXPECT_EQ(f().chordTypeButton(0).caption(), "Maj");
    chordMode("RadioButton12");
    EXPECT_EQ(f().checkedChordType(), 7);
    EXPECT_EQ(&f().chordTypeButton(7), &f().RadioButton12);
    f().RadioButton12.setChecked(false);
    EXPECT_EQ(f().checkedChordType(), std::nullopt);
}

} // namespace
} // namespace unit
} // namespace tolvane
