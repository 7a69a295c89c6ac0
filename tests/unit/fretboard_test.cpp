// The window as it opens, the fret fill and the initialisation.
#include "fretboard/fretboard.h"

#include "form_fixture.h"

#include <map>

namespace tolvane::unit {
namespace {

// Builds the window by hand, because the handlers that run during create() can only be traced by a
// listener connected before it.
TEST(Startup, BuildingTheWindowRunsFormCreateAndTheInitialisationInsideIt) {
    auto window = std::make_unique<TSteelGuitar>();
    std::vector<std::string> trace;
    window->dispatcher.started.connect([&](std::string_view handler, int depth) {
        trace.push_back(std::string(handler) + "@" + std::to_string(depth));
    });
    // The layout is in place and has run nothing; the grid is still empty.
    EXPECT_TRUE(trace.empty());
    // Cells are addressed column first: this is the open note of string 1, and the next is the
    // header of fret 24.
    EXPECT_EQ(window->StringGrid1.cell(0, 1), "");
    EXPECT_EQ(window->StringGrid1.cell(24, 0), "");
    // The global already points at this window before create(), so the handlers that create() runs
    // can find it there.
    EXPECT_EQ(SteelGuitar, window.get());

    window->create();
    // The number after @ is the nesting depth: the initialisation runs inside FormCreate, not
    // after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"FormCreate@0", "Button1Click@1"}));
    // String 10 is B open, and fret 24 lies two octaves up, so the last cell filled is B again.
    EXPECT_EQ(window->StringGrid1.cell(24, 10), "B");
}

// Named apart from the Startup suite above because GoogleTest does not allow TEST and TEST_F in
// one suite.
class StartupTest : public FormTest {};

TEST_F(StartupTest, WindowOpensWithTheE9thFretboardAndEveryToggleReleased) {
    EXPECT_EQ(f().Label9.caption(), "E9th Tuning");
    expectHeadersIntact(kE9th);
    expectFretsFollowColumn0();

    struct Radio {
        const RadioButton& button;
        bool checked;
    };
    // Three independent groups, each with exactly one button checked: the tuning (1 and 2), the
    // mode (3 and 4) and the chord type (5 to 12).
    for (const Radio& r : {Radio{f().RadioButton1, true}, Radio{f().RadioButton2, false},
                           Radio{f().RadioButton3, true}, Radio{f().RadioButton4, false},
                           Radio{f().RadioButton5, true}, Radio{f().RadioButton6, false},
                           Radio{f().RadioButton7, false}, Radio{f().RadioButton8, false},
                           Radio{f().RadioButton9, false}, Radio{f().RadioButton10, false},
                           Radio{f().RadioButton11, false}, Radio{f().RadioButton12, false}}) {
        EXPECT_EQ(r.button.checked(), r.checked) << r.button.name();
    }

    EXPECT_EQ(f().Edit1.text(), "C");
    // The chord type's default is checked although its group is hidden, so checked() alone does
    // not tell whether a person can see the button.
    EXPECT_FALSE(f().GroupBox3.visible());
    EXPECT_FALSE(f().RadioButton5.showing());
    // The box starts with C as text, not as a pick from the list, so no item is selected.
    EXPECT_EQ(f().ListBox1.itemIndex(), -1);
    EXPECT_EQ(f().Label16.caption(), "Label16");
    // Both buttons stay hidden and serve only through their handlers, as the initialisation's
    // Button1Click shows.
    EXPECT_FALSE(f().Button1.visible());
    EXPECT_FALSE(f().Button16.visible());

    // At rest the pedals' indicators read UP, but the levers' read the lever's own name, so
    // releasing a control has to bring back a different text for each kind.
    const std::vector<std::pair<const Label*, std::string>> indicators{
        {&f().Label1, "UP"},   {&f().Label2, "UP"},   {&f().Label3, "UP"},    {&f().Label4, "UP"},
        {&f().Label5, "UP"},   {&f().Label6, "UP"},   {&f().Label7, "UP"},    {&f().Label8, "UP"},
        {&f().Label11, "LKL"}, {&f().Label12, "LKR"}, {&f().Label13, "LKUP"}, {&f().Label14, "RKL"},
        {&f().Label15, "RKR"}};
    for (const auto& [label, caption] : indicators) {
        SCOPED_TRACE(label->name());
        EXPECT_EQ(label->caption(), caption);
        EXPECT_EQ(label->color(), Color::clBtnShadow);
    }
}

class FillFretsTest : public FormTest {};

// Frets 1 to 12; frets 13 to 24 repeat them.
struct RowCase {
    // Also used as the GoogleTest name of the case, so it may hold only letters, digits and
    // underscores.
    std::string name;
    bool c6th;
    // The string's number, which is its grid row as well, since row 0 holds the fret numbers.
    int row;
    // Element 0 is fret 1, so element 11 is fret 12, the open note again.
    std::array<std::string_view, 12> notes;
};

// Makes GoogleTest show the case's name in a failure instead of the bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<RowCase> kRowCases{
    {"E9thString1OpenFSharp",
     false,
     1,
     {"G", "Ab", "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#"}},
    {"E9thString9OpenD",
     false,
     9,
     {"Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B", "C", "C#", "D"}},
    {"C6thString1OpenG",
     true,
     1,
     {"Ab", "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#", "G"}},
    {"C6thString10OpenC",
     true,
     10,
     {"C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B", "C"}},
};

class FillFretsRow : public FillFretsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(FillFretsRow, ReadsTheNotesAboveItsOpenNote) {
    const RowCase& r = GetParam();
    // Clicking the tuning already checked does nothing, so the E9th rows read the board just as it
    // opened.
    click(r.c6th ? "RadioButton2" : "RadioButton1");
    for (int fret = 1; fret <= kFrets; ++fret) {
        // The remainder folds the second octave onto the first: fret 13 reads element 0 and fret
        // 24 element 11.
        EXPECT_EQ(cell(fret, r.row), r.notes[static_cast<std::size_t>((fret - 1) % 12)])
            << "fret " << fret;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FillFretsRow, ::testing::ValuesIn(kRowCases),
                         [](const auto& test) { return test.param.name; });

// Following column 0 would hold for any tuning, so the header check after the switch is what pins
// the open notes to C6th.
TEST_F(FillFretsTest, EveryCellFollowsItsOpenNoteInBothTunings) {
    expectFretsFollowColumn0();
    click("RadioButton2");
    expectHeadersIntact(kC6th);
    expectFretsFollowColumn0();
}

TEST_F(FillFretsTest, RefillsCellsAFinderBlankedAndLeavesTheHeaders) {
    submit("Ab");
    // String 1 is F# open, so fret 1 is G, not the Ab submitted. The assertion makes sure that
    // there is something blanked to refill.
    ASSERT_EQ(cell(1, 1), "");
    FillFrets();
    expectHeadersIntact(kE9th);
    expectFretsFollowColumn0();
}

// Column 0 only ever holds note names through the window; these texts reach
// it only when the fill is driven directly. A string without a note name is
// filled like the nearest string above that has one, or from C.
struct NoNoteNameCase {
    std::string name;
    // Keyed by string number. Strings not listed keep their E9th note.
    std::map<int, std::string> column0;  // over the E9th open notes
    // A string left out is expected to follow its own cell, so every string given a text that is
    // not a note name must be listed here.
    std::map<int, std::string> filledAs; // string -> the open note it is filled from
};

void PrintTo(const NoNoteNameCase& c, std::ostream* out) {
    *out << c.name;
}

// Only the board's own spellings count: lower case "c", a leading space in " D", and D# or Db,
// which the board writes Eb and C#, are all no names. The last name carries down over several
// strings: with 9 and 10 both unusable, each takes the E of string 8.
const std::vector<NoNoteNameCase> kNoNoteNameCases{
    {"EmptyFirstStringFromC", {{1, ""}}, {{1, "C"}}},
    {"FirstTwoStringsNotNotesFromC", {{1, "c"}, {2, "D#"}}, {{1, "C"}, {2, "C"}}},
    {"JunkBelowBLikeB", {{4, "B"}, {5, "H#x"}}, {{4, "B"}, {5, "B"}}},
    {"DbBelowEbLikeEb", {{3, "Db"}}, {{3, "Eb"}}},
    {"TwoInARowLikeTheLastName", {{9, " D"}, {10, ""}}, {{9, "E"}, {10, "E"}}},
};

class StringWithoutANoteName : public FillFretsTest,
                               public ::testing::WithParamInterface<NoNoteNameCase> {};

TEST_P(StringWithoutANoteName, IsFilledLikeTheStringAbove) {
    const NoNoteNameCase& c = GetParam();
    click("GroupBox1"); // back to the plain E9th board
    // Starts from the open E9th strings as pitch classes. The span has a fixed length, so the neck
    // must have exactly StringCount strings.
    NoteColumn column = noteColumn(std::span<const copedent::Pitch, copedent::StringCount>(
        copedent::Classic().neck(copedent::NeckId::E9th).strings));
    for (const auto& [row, text] : c.column0) {
        // The text and its pitch class are set together, so that the grid and the column handed to
        // fillFrets tell the same story. Strings count from 1, the column from 0.
        f().StringGrid1.setCell(0, row, text);
        column[static_cast<std::size_t>(row - 1)] = copedent::pitchClassOf(text);
    }
    fillFrets(f().StringGrid1, column);
    for (int row = 1; row <= kStrings; ++row) {
        // The fill must leave column 0 alone, even where it holds junk, and not write in the note
        // it fell back on.
        const auto written = c.column0.find(row);
        EXPECT_EQ(cell(0, row), written != c.column0.end()
                                    ? written->second
                                    : std::string(kE9th[static_cast<std::size_t>(row - 1)]))
            << "open note of string " << row << " changed";
        const auto as = c.filledAs.find(row);
        const std::string open = as != c.filledAs.end() ? as->second : cell(0, row);
        for (int fret = 1; fret <= kFrets; ++fret)
            EXPECT_EQ(cell(fret, row), noteAbove(open, fret))
                << "string " << row << " fret " << fret;
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, StringWithoutANoteName, ::testing::ValuesIn(kNoNoteNameCases),
                         [](const auto& test) { return test.param.name; });

class InitialisationTest : public FormTest {};

// The initialisation rebuilds the board as the engaged controls hold the
// strings: pedal A stays down, and strings 5 and 10 keep its C#.
TEST_F(InitialisationTest, FrameClickRebuildsTheBoardAsTheStringsAreHeld) {
    click("Button2"); // pedal A
    submit("C#");
    // Drops the handlers of the pedal and the submit, so that the next trace holds the frame's
    // click alone.
    takeTrace();

    click("GroupBox1");
    // Depth 0 here, where the opening window has it at 1: the frame's click runs the
    // initialisation directly.
    EXPECT_EQ(takeTrace(), std::vector<std::string>{"Button1Click@0"});
    std::array<std::string_view, 10> held = kE9th;
    // Strings 5 and 10 are elements 4 and 9. Both are B open, and pedal A holds them two semitones
    // higher.
    held[4] = held[9] = "C#";
    expectHeadersIntact(held);
    expectFretsFollowColumn0();
    EXPECT_EQ(f().Label1.caption(), "DN");
    EXPECT_EQ(f().Label1.color(), Color::clLime);
}

TEST_F(InitialisationTest, FrameClickAfterAC6thSubmitWritesTheTuningLabelAgain) {
    click("RadioButton2");
    // The submit and the initialisation write the label with different capitals, TH and th, so the
    // caption tells which of them wrote last.
    f().Button15.userClick();
    ASSERT_EQ(f().Label9.caption(), "C6TH Tuning");
    click("GroupBox1");
    EXPECT_EQ(f().Label9.caption(), "C6th Tuning");
    EXPECT_TRUE(f().RadioButton2.checked());
    expectHeadersIntact(kC6th);
    expectFretsFollowColumn0();
}

} // namespace
} // namespace tolvane::unit
