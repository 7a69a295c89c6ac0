// The vocabulary's look-ups, the tones a chord cannot do without, and the
// degree names, against values worked out by hand from the chord contract.
#include "theory/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tolvane::theory {
namespace {

// The sets drop repeats, so a duplicated id or symbol would leave fewer than 27 entries and fail
// the size checks after the loop.
TEST(Vocabulary, HasTwentySevenTypesWithDistinctIdsAndSymbols) {
    ASSERT_EQ(vocabulary().size(), 27U);
    std::set<std::string_view> ids;
    std::set<std::string_view> symbols;
    for (const ChordType& type : vocabulary()) {
        ids.insert(type.id);
        symbols.insert(type.symbol);
        // Compares addresses, not contents: the look-up has to return the entry inside the
        // vocabulary's own table, so that table must stay in place from one call to the next.
        EXPECT_EQ(chordType(type.id), &type) << type.id;
        // Tones are intervals above the root, so every type must hold 0.
        EXPECT_TRUE(hasTone(type.tones, 0)) << type.id;
    }
    EXPECT_EQ(ids.size(), 27U);
    EXPECT_EQ(symbols.size(), 27U);
    // Look-up is by exact id, case included: "m7" is a type, "M7" is not. An unknown or empty id
    // gives a null pointer rather than an exception.
    EXPECT_EQ(chordType("M7"), nullptr);
    EXPECT_EQ(chordType(""), nullptr);
}

TEST(Vocabulary, TheWindowsButtonsAreTheirTypesInOrder) {
    const std::vector<std::pair<std::string_view, std::string_view>> buttons{
        {"Maj", "maj"}, {"Maj7", "maj7"},  {"7th", "7"},    {"Dim", "dim"},
        {"Minor", "m"}, {"Min 7th", "m7"}, {"+ 9", "add9"}, {"b 5th", "b5"},
    };
    // Fatal on purpose: the loop below indexes the list by button number and would run past its
    // end if the counts differed.
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(WindowChordTypeCount));
    for (int button = 0; button < WindowChordTypeCount; ++button) {
        const auto& [caption, id] = buttons[static_cast<std::size_t>(button)];
        SCOPED_TRACE(caption);
        EXPECT_EQ(windowChordType(button).id, id);
        EXPECT_EQ(windowChordType(button).caption, caption);
    }
    // Buttons count from 0, so the count itself is the first number out of range.
    EXPECT_THROW(windowChordType(WindowChordTypeCount), std::out_of_range);
}

TEST(Vocabulary, RequiredTonesDropOnlyTheFifthOfFourOrMoreTones) {
    const std::vector<std::pair<std::string_view, std::vector<int>>> cases{
        {"maj", {0, 4, 7}},      // a triad keeps its fifth
        {"sus4", {0, 5, 7}},     //
        {"6", {0, 4, 9}},        //
        {"7", {0, 4, 10}},       // a 5th-less C7 is still C7
        {"maj7", {0, 4, 11}},    //
        {"7b5", {0, 4, 6, 10}},  // keeps its b5
        {"m7b5", {0, 3, 6, 10}}, //
        {"dim7", {0, 3, 6, 9}},  // no perfect fifth to drop
        {"7#5", {0, 4, 8, 10}},  //
        {"13", {0, 4, 9, 10}},   // four tones, none of them 7
        {"add9", {0, 2, 4}},     //
        {"9", {0, 2, 4, 10}},    //
        {"7#9", {0, 3, 4, 10}},  //
    };
    for (const auto& [id, tones] : cases) {
        SCOPED_TRACE(id);
        // The vectors compare element by element, so the expected tones must be listed in
        // ascending order.
        EXPECT_EQ(tonesOf(requiredTones(*chordType(id))), tones);
    }
}

TEST(ToneSets, TransposeWrapsRoundTheOctave) {
    // Up 9: 0, 4, 7 become 9, 13, 16, which wrap to 9, 1, 4. Down 3 in the next check lands on the
    // same three, so negative shifts must wrap too.
    EXPECT_EQ(tonesOf(transposed(toneSet({0, 4, 7}), 9)), (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(tonesOf(transposed(toneSet({0, 4, 7}), -3)), (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(tonesOf(transposed(toneSet({0, 11}), 1)), (std::vector<int>{0, 1}));
}

TEST(Degrees, NameEachIntervalAsTheTypeSpellsIt) {
    // A made-up chord with a fourth over its third and seventh: an eleventh.
    const ChordType eleventh{"11", "11", toneSet({0, 2, 4, 5, 7, 10}), ""};
    struct Case {
        int interval;
        const ChordType* type;
        std::string_view degree;
    };
    // One interval can have several names, settled by the type's other tones: 3 is b3 in a minor
    // chord but #9 in 7#9, where 4 is already the third. Intervals outside 0 to 11 wrap first: -8
    // and 16 both become 4, the third.
    const std::vector<Case> cases{
        {0, chordType("maj"), "R"},   {1, chordType("7b9"), "b9"},   {2, chordType("add9"), "9"},
        {3, chordType("m"), "b3"},    {3, chordType("7#9"), "#9"},   {4, chordType("7#9"), "3"},
        {5, chordType("sus4"), "4"},  {5, chordType("7sus4"), "4"},  {5, &eleventh, "11"},
        {6, chordType("b5"), "b5"},   {6, chordType("dim7"), "b5"},  {7, chordType("maj"), "5"},
        {8, chordType("aug"), "#5"},  {9, chordType("6"), "6"},      {9, chordType("m6"), "6"},
        {9, chordType("13"), "13"},   {9, chordType("dim7"), "bb7"}, {10, chordType("7"), "b7"},
        {11, chordType("maj7"), "7"}, {-8, chordType("maj"), "3"},   {16, chordType("maj"), "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interval) + " in " + std::string(c.type->id));
        EXPECT_EQ(degreeName(c.interval, *c.type), c.degree);
    }
}

// The degree comes from the note's distance above the key, which may be negative: C# in A is 1 - 9
// = -8, wrapped to 4, the third. The chord is written with its button's caption, not its symbol.
TEST(Degrees, DescribeANoteInTheWindowsChord) {
    struct Case {
        int note;
        int key;
        std::string_view type;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases{
        {4, 0, "maj", "E: 3 of C Maj"},       {0, 0, "maj", "C: R of C Maj"},
        {2, 0, "add9", "D: 9 of C + 9"},      {3, 0, "dim", "Eb: b3 of C Dim"},
        {10, 0, "m7", "Bb: b7 of C Min 7th"}, {6, 0, "b5", "F#: b5 of C b 5th"},
        {1, 9, "maj", "C#: 3 of A Maj"},      {5, 6, "maj7", "F: 7 of F# Maj7"},
        {4, 0, "sus4", std::nullopt}, // no button of the window's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(degreeDescription(c.note, c.key, *chordType(c.type)), c.text);
    }
}

} // namespace
} // namespace tolvane::theory
