// The submit with its two finders: which fret cells stay, and the scale text.
// Chord tones are worked out here from intervals written out below, and the
// scale texts are literal, so the program's own tables are not the yardstick.
#include "form_fixture.h"

#include <tuple>

namespace tolvane::unit {
namespace {

// The tests choose a tuning, a mode and a key through the form's own controls, run the submit and
// compare the grid with the notes that should remain. Chord searches are checked for every listed
// key and chord type, note searches for every note in both tunings, and entries that match nothing
// in both modes. The remaining tests cover what carries over between submits: the refilled board,
// toggled strings, the scale text and the tuning label.
class FinderTest : public FormTest {};

struct ChordType {
    const char* button;
    const char* name; // for the test name
    // Only note names are compared, so octaves drop out: the ninth of Plus9 is 2 rather than 14,
    // which above Bb gives C.
    std::vector<int> intervals;
};

// Semitones above the key. Maj7 is root, third, fifth and major seventh in
// every key.
const std::vector<ChordType> kChordTypes{
    {"RadioButton5", "Maj", {0, 4, 7}},         {"RadioButton6", "Maj7", {0, 4, 7, 11}},
    {"RadioButton7", "Seventh", {0, 4, 7, 10}}, {"RadioButton8", "Dim", {0, 3, 6}},
    {"RadioButton9", "Minor", {0, 3, 7}},       {"RadioButton10", "Min7th", {0, 3, 7, 10}},
    {"RadioButton11", "Plus9", {0, 4, 7, 2}},   {"RadioButton12", "Flat5th", {0, 4, 6}},
};

struct Key {
    const char* name;
    // Stands in for `name` in test names, where gtest does not allow "#".
    const char* testName;
    const char* scaleText;
};

// Each pitch has one spelling here, so the texts don't follow the usual notation: the third of E
// is Ab, not G#, and C# major shows F and C for its third and seventh.
const std::vector<Key> kKeys{
    {"C", "C", "C Maj Scale = C  D  E  F  G  A  B"},
    {"C#", "CSharp", "C# Maj Scale = C#  Eb  F  F#  Ab  Bb  C"},
    {"D", "D", "D Maj Scale = D  E  F#  G  A  B  C#"},
    {"Eb", "Eb", "Eb Maj Scale = Eb  F  G  Ab  Bb  C  D"},
    {"E", "E", "E Maj Scale = E  F#  Ab  A  B  C#  Eb"},
    {"F", "F", "F Maj Scale = F  G  A  Bb  C  D  E"},
    {"F#", "FSharp", "F# Maj Scale = F#  Ab  Bb  B  C#  Eb  F"},
    {"G", "G", "G Maj Scale = G  A  B  C  D  E  F#"},
    {"Ab", "Ab", "Ab Maj Scale = Ab  Bb  C  C#  Eb  F  G"},
    {"A", "A", "A Maj Scale = A  B  C#  D  E  F#  Ab"},
    {"Bb", "Bb", "Bb Maj Scale = Bb  C  D  Eb  F  G  A"},
    {"B", "B", "B Maj Scale = B  C#  Eb  E  F#  Ab  Bb"},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Key; failures
// then print the name instead of raw bytes.
void PrintTo(const Key& key, std::ostream* out) {
    *out << key.name;
}
void PrintTo(const ChordType& chord, std::ostream* out) {
    *out << chord.name;
}

// Twelve keys with eight chord types make 96 tests, each on its own form.
class ChordFinder : public FinderTest,
                    public ::testing::WithParamInterface<std::tuple<Key, ChordType>> {};

TEST_P(ChordFinder, KeepsTheChordTonesAndShowsTheMajorScale) {
    const auto& [key, chord] = GetParam();
    Tones tones;
    // For D and Maj7 the intervals 0, 4, 7, 11 give D, F#, A and C#.
    for (int interval : chord.intervals)
        tones.insert(noteAbove(key.name, interval));

    chordMode(chord.button);
    submit(key.name);
    {
        SCOPED_TRACE("E9th");
        expectOnly(tones, kE9th);
        EXPECT_EQ(f().Label16.caption(), key.scaleText);
    }
    click("RadioButton2");
    // Cleared so that the text checked below can only come from the next submit, not from the E9th
    // search. The key is still in the box, so it isn't typed again.
    f().Label16.setCaption("");
    f().Button15.userClick();
    {
        SCOPED_TRACE("C6th");
        expectOnly(tones, kC6th);
        EXPECT_EQ(f().Label16.caption(), key.scaleText);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKeysAndTypes, ChordFinder,
                         ::testing::Combine(::testing::ValuesIn(kKeys),
                                            ::testing::ValuesIn(kChordTypes)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).testName) + "_" +
                                    std::get<1>(test.param).name;
                         });

// A few chords with their tones written out as note names.
TEST_F(FinderTest, ChordsKeepTheirNamedTones) {
    struct Case {
        const char* key;
        const char* button;
        Tones tones;
    };
    // These tones don't pass through noteAbove, so an error in that helper can't hide here.
    const std::vector<Case> cases{
        {"C", "RadioButton5", {"C", "E", "G"}},
        {"C", "RadioButton6", {"C", "E", "G", "B"}},
        {"D", "RadioButton6", {"D", "F#", "A", "C#"}},
        {"Bb", "RadioButton6", {"Bb", "D", "F", "A"}},
        {"A", "RadioButton9", {"A", "C", "E"}},
        {"Bb", "RadioButton11", {"Bb", "D", "F", "C"}},
        {"E", "RadioButton8", {"E", "G", "Bb"}},
        {"E", "RadioButton12", {"E", "Ab", "Bb"}},
    };
    // All cases share one form, so each search also has to undo the filter of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.button);
        chordMode(c.button);
        submit(c.key);
        expectOnly(c.tones, kE9th);
    }
}

TEST_F(FinderTest, LaterChordLeavesNoTraceOfTheEarlierFilter) {
    chordMode("RadioButton5");
    submit("C");
    ASSERT_EQ(cell(4, 4), ""); // Ab, not in C major
    // Picking a chord type runs the submit by itself. Eb was blanked by C major and is needed by C
    // minor, so the board must be refilled before it is filtered.
    click("RadioButton9");
    expectOnly({"C", "Eb", "G"}, kE9th);
}

TEST_F(FinderTest, ChordFinderFollowsToggledStrings) {
    click("Button2"); // pedal A: strings 5 and 10 to C#
    chordMode("RadioButton5");
    submit("A"); // A, C#, E
    // The second list is the E9th open strings with B raised to C# on strings 5 and 10. From there
    // E is three frets up, and C# returns at fret 12.
    expectOnly({"A", "C#", "E"}, {"F#", "Eb", "Ab", "E", "C#", "Ab", "F#", "E", "D", "C#"});
    EXPECT_EQ(cell(12, 5), "C#");
    EXPECT_EQ(cell(3, 5), "E");
}

struct NoteCase {
    std::string note;
    bool c6th;
};

void PrintTo(const NoteCase& c, std::ostream* out) {
    *out << c.note << (c.c6th ? " in C6th" : " in E9th");
}

std::vector<NoteCase> everyNoteInBothTunings() {
    std::vector<NoteCase> cases;
    for (const bool c6th : {false, true}) {
        for (std::string_view note : kNotes)
            cases.push_back({std::string(note), c6th});
    }
    return cases;
}

// A test name of letters, digits and underscores only.
std::string testName(std::string_view text) {
    // "C#" becomes "CSharp" and "Bb" stays as it is. Other characters pass through unchanged, so
    // this suits note names but not free text.
    std::string name;
    for (const char c : text) {
        if (c == '#')
            name += "Sharp";
        else
            name += c;
    }
    return name;
}

class NoteFinder : public FinderTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteFinder, KeepsTheNoteTwiceOnEveryString) {
    const NoteCase& c = GetParam();
    click(c.c6th ? "RadioButton2" : "RadioButton1");
    submit(c.note);
    expectOnly({c.note}, c.c6th ? kC6th : kE9th);
    // Ten strings with two hits each: 24 frets span two octaves, and a note comes once in every
    // twelve frets.
    EXPECT_EQ(keptCells(), 20);
    for (int row = 1; row <= kStrings; ++row) {
        // Blank cells are compared too, so the second octave must repeat the gaps as well as the
        // notes.
        for (int fret = 1; fret <= 12; ++fret)
            EXPECT_EQ(cell(fret, row), cell(fret + 12, row)) << "string " << row;
    }
    // The caption from the start is still there, because a note search writes no scale.
    EXPECT_EQ(f().Label16.caption(), "Label16");
}

INSTANTIATE_TEST_SUITE_P(EveryNote, NoteFinder, ::testing::ValuesIn(everyNoteInBothTunings()),
                         [](const auto& test) {
                             return testName(test.param.note) +
                                    (test.param.c6th ? "InC6th" : "InE9th");
                         });

TEST_F(FinderTest, NoteFinderFindsEOnTheOpenEStringAndAboveFSharp) {
    f().Edit1.userEdit("E");
    // Drops the change handler's entry, so the trace below holds the click alone.
    takeTrace();
    f().Button15.userClick();
    EXPECT_EQ(takeTrace(), std::vector<std::string>{"Button15Click@0"});
    // Worked out from the open strings: string 4 is E, so E is at 12 and 24; string 1 is F#, ten
    // semitones below the next E, so 10 and 22; strings 5 and 10 are B, so 5 and 17.
    for (const auto& [fret, row] : std::vector<std::pair<int, int>>{
             {12, 4}, {24, 4}, {10, 1}, {22, 1}, {12, 8}, {24, 8}, {5, 5}, {17, 10}}) {
        EXPECT_EQ(cell(fret, row), "E") << "fret " << fret << " string " << row;
    }
    // Near misses: fret 11 of string 4 is Eb and fret 1 of string 3 is A.
    EXPECT_EQ(cell(11, 4), "");
    EXPECT_EQ(cell(1, 3), "");
    expectHeadersIntact(kE9th);
}

TEST_F(FinderTest, NoteFinderFollowsToggledStrings) {
    click("Button2"); // pedal A: strings 5 and 10 to C#
    submit("C#");
    // The open C# sits in the header column, so its hits among the frets are at 12 and 24.
    for (int row : {5, 10}) {
        EXPECT_EQ(cell(12, row), "C#") << "string " << row;
        EXPECT_EQ(cell(24, row), "C#") << "string " << row;
    }
    EXPECT_EQ(keptCells(), 20);
}

TEST_F(FinderTest, SubmittingAgainGivesTheSameBoard) {
    submit("Ab");
    const WindowState once = state();
    f().Button15.userClick();
    expectUnchanged(once);
    // The Ab search blanked every G, so finding G again shows that a submit refills the board
    // instead of filtering what is left.
    submit("G");
    expectOnly({"G"}, kE9th);
}

// Entries that are no note name match nothing: every fret cell is blank, the
// headers stay, and the scale text is not touched.
struct NoNoteCase {
    std::string name;
    std::string entry;
};

void PrintTo(const NoNoteCase& c, std::ostream* out) {
    *out << c.name;
}

// Matching is exact in case, blanks and spelling. D#, Gb and G# are real pitches, but the board
// spells them Eb, F# and Ab.
const std::vector<NoNoteCase> kNoNoteEntries{
    {"Empty", ""},
    {"LowerCase", "c"},
    {"DSharp", "D#"},
    {"GFlat", "Gb"},
    {"GSharp", "G#"},
    {"BlankBefore", " C"},
    {"BlankAfter", "C "},
    {"Twice", "CC"},
    {"ThreeHundredCs", std::string(300, 'C')},
    {"SharpSign", "C\xE2\x99\xAF"}, // C followed by a sharp sign in UTF-8
    {"AccentedE", "\xC3\x89"},      // an accented E in UTF-8
};

class EntryThatIsNoNoteName : public FinderTest,
                              public ::testing::WithParamInterface<std::tuple<bool, NoNoteCase>> {};

TEST_P(EntryThatIsNoNoteName, BlanksEveryFret) {
    const auto& [chord, c] = GetParam();
    click(chord ? "RadioButton4" : "RadioButton3");
    // Without this the chord case would still hold the start caption, and a bad entry that wrongly
    // reset the text would go unnoticed.
    if (chord)
        submit("G"); // leaves the scale text of G
    const std::string scale = f().Label16.caption();
    submit(c.entry);
    // Makes sure the box did not correct the entry, as it does with "Db", so the submit saw
    // exactly this text.
    ASSERT_EQ(f().Edit1.text(), c.entry);
    EXPECT_EQ(keptCells(), 0);
    expectHeadersIntact(kE9th);
    EXPECT_EQ(f().Label16.caption(), scale);
    // The line above only compares the text with its earlier self; the literal also catches one
    // that was wrong before the bad entry.
    EXPECT_EQ(f().Label16.caption(), chord ? "G Maj Scale = G  A  B  C  D  E  F#" : "Label16");
}

INSTANTIATE_TEST_SUITE_P(BothModes, EntryThatIsNoNoteName,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kNoNoteEntries)),
                         [](const auto& test) {
                             return (std::get<0>(test.param) ? "GetChord" : "GetNote") +
                                    std::get<1>(test.param).name;
                         });

TEST_F(FinderTest, SubmitWritesTheTuningLabelOfTheCheckedTuning) {
    f().Label9.setCaption("changed");
    f().Button15.userClick();
    EXPECT_EQ(f().Label9.caption(), "E9th Tuning");
    click("RadioButton2");
    ASSERT_EQ(f().Label9.caption(), "C6th Tuning");
    f().Button15.userClick();
    // The tuning button writes "C6th" and the submit "C6TH", so the spelling shows which of them
    // wrote the label last.
    EXPECT_EQ(f().Label9.caption(), "C6TH Tuning");
    expectOnly({"C"}, kC6th);
}

TEST_F(FinderTest, GetNoteKeepsTheLastScaleText) {
    chordMode("RadioButton9");
    submit("A");
    ASSERT_EQ(f().Label16.caption(), "A Maj Scale = A  B  C#  D  E  F#  Ab");
    // Changing the mode submits again with A still in the box, so the board is filtered anew while
    // the scale text stays from the chord search.
    click("RadioButton3");
    expectOnly({"A"}, kE9th);
    EXPECT_EQ(f().Label16.caption(), "A Maj Scale = A  B  C#  D  E  F#  Ab");
}

} // namespace
} // namespace tolvane::unit
