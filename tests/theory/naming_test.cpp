// Naming what strings sound: every fitting name in the contract's order.
// Each expected list was worked out by hand, trying every root of the notes
// against every type, exact and with the fifth left out.
#include "theory/naming.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tolvane::theory {
namespace {

enum : int { C, Cs, D, Eb, E, F, Fs, G, Ab, A, Bb, B };

struct NamingCase {
    const char* what;
    std::vector<int> notes;
    int bass;
    std::string names;
};

TEST(NameChord, ListsEveryFittingNameInOrder) {
    const std::vector<NamingCase> cases{
        {"a major triad over its third", {Ab, E, B, Ab}, Ab, "E/Ab"},
        {"a root on the bass before one that is not", {A, C, E, G}, C, "C6, Am7/C"},
        {"the same notes over A", {A, C, E, G}, A, "Am7, C6/A"},
        {"fewer than three pitch classes", {C, G, C}, C, "none"},
        {"two notes", {C, E}, C, "none"},
        {"no notes", {}, C, "none"},
        {"repeats count once", {C, E, G, C, E}, C, "C"},
        {"a seventh without its fifth", {C, E, Bb}, C, "C7"},
        {"a ninth without its fifth", {C, E, Bb, D}, C, "C9"},
        {"exact before the fifth left out", {C, E, A}, A, "Am, C6/A"},
        {"exact before the root on the bass", {C, E, A}, C, "Am/C, C6"},
        {"the vocabulary's order", {D, C, G}, D, "Csus2/D, Gsus4/D, D7sus4"},
        {"sus2 over its root", {C, D, G}, C, "Csus2, Gsus4/C, D7sus4/C"},
        {"roots from C up", {C, Eb, Fs, A}, C, "Cdim7, Ebdim7/C, F#dim7/C, Adim7/C"},
        {"augmented", {C, E, Ab}, E, "E+, C+/E, Ab+/E"},
        {"symbols in brackets", {C, E, Fs}, C, "C(b5)"},
        {"a minor seventh flat five", {C, Eb, Fs, Bb}, C, "Cm7b5, Ebm6/C"},
        {"notes that fit nothing", {C, Cs, D}, C, "none"},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesText(nameChord(c.notes, c.bass)), c.names);
    }
}

TEST(NameChord, CarriesRootTypeBassAndWhetherTheFifthIsLeftOut) {
    const std::vector<int> notes{C, E, A};
    const auto names = nameChord(notes, A);
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0], (ChordName{A, chordType("m"), A, false}));
    EXPECT_EQ(names[1], (ChordName{C, chordType("6"), A, true}));
}

// Column 0 of E9th in the Classic set-up, string 1 first.
const std::array<int, 10> ClassicE9thOpen{Fs, Eb, Ab, E, B, Ab, Fs, E, D, B};

TEST(NameStrings, NamesWhatStringsSoundAtAFret) {
    struct Case {
        int fret;
        std::vector<int> strings;
        std::string names;
    };
    const std::vector<Case> cases{
        {0, {3, 4, 5, 6}, "E/Ab"}, {0, {6, 5, 4, 3}, "E/Ab"}, // any order, the bass is string 6's
        {1, {3, 4, 5, 6}, "F/A"},  {12, {3, 4, 5}, "E/B"},        {0, {4, 5, 6}, "E/Ab"},
        {0, {3, 4}, "none"},       {0, {1, 2, 9}, "Ebm(maj7)/D"}, // F#, Eb, D: no Bb
        {2, {8, 9, 10}, "none"},                                  // F#, E, C#
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fret) + ": " + std::to_string(c.strings.size()));
        EXPECT_EQ(namesText(nameStrings(ClassicE9thOpen, c.fret, c.strings)), c.names);
    }
}

TEST(NameStrings, RejectsStringsOutsideOneToTen) {
    EXPECT_THROW(nameStrings(ClassicE9thOpen, 0, std::vector<int>{0, 3, 4}), std::out_of_range);
    EXPECT_THROW(nameStrings(ClassicE9thOpen, 0, std::vector<int>{3, 4, 11}), std::out_of_range);
    EXPECT_THROW(nameStrings(ClassicE9thOpen, 0, std::vector<int>{}), std::invalid_argument);
}

TEST(NameStrings, OnANeckUnderAStance) {
    const copedent::Neck& e9th = copedent::Standard().neck(copedent::NeckId::E9th);
    const auto a = static_cast<copedent::Stance>(1U << *copedent::controlIndex("A"));
    // Pedal A raises string 5 from B to C#: E, C#, G# is C# minor over G#,
    // and E6 with its fifth left out.
    EXPECT_EQ(namesText(nameStrings(e9th, a, 0, std::vector<int>{4, 5, 6})), "C#m/Ab, E6/Ab");
    EXPECT_EQ(namesText(nameStrings(e9th, 0, 0, std::vector<int>{4, 5, 6})), "E/Ab");
    // A and K split string 5.
    const auto split = static_cast<copedent::Stance>(a | (1U << *copedent::controlIndex("K")));
    EXPECT_THROW(nameStrings(e9th, split, 0, std::vector<int>{4, 5, 6}), std::invalid_argument);
}

} // namespace
} // namespace tolvane::theory
