// Naming what strings sound: every fitting name in the contract's order.
// Each expected list was worked out by hand, trying every root of the notes
// against every type, exact and with the fifth left out.
#include "theory/naming.h"

#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>
#include <vector>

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

// E9th in the Classic set-up, open, string 1 first: string 3 is the highest.
const std::array<copedent::Pitch, 10> ClassicE9thOpen = [] {
    std::array<copedent::Pitch, 10> open{};
    for (int s = 1; s <= 10; ++s)
        open[static_cast<std::size_t>(s - 1)] =
            copedent::Classic().neck(copedent::NeckId::E9th).open(s);
    return open;
}();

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

copedent::Stance stanceOf(std::initializer_list<std::string_view> captions) {
    copedent::Stance stance = 0;
    for (const std::string_view caption : captions)
        stance = static_cast<copedent::Stance>(stance | (1U << *copedent::controlIndex(caption)));
    return stance;
}

// The bass is the lowest pitch sounded, which on E9th is often not on the
// highest-numbered string: strings 1 and 2 lie below string 3, and a lever
// can carry a string past its neighbour.
TEST(NameStrings, TheBassIsTheLowestPitchNotTheHighestString) {
    copedent::Copedent lowFirst = copedent::Standard();
    // A player's C6th with string 1 tuned down to G3, below strings 2 to 4.
    lowFirst.neck(copedent::NeckId::C6th).strings[0] = *copedent::parsePitch("G3");
    struct Case {
        const char* what;
        const copedent::Copedent& copedent;
        copedent::NeckId neck;
        copedent::Stance stance;
        int fret;
        std::vector<int> strings;
        std::string names;
    };
    const std::vector<Case> cases{
        {"E9th open: Eb4 below Ab4 and E4",
         copedent::Standard(),
         copedent::NeckId::E9th,
         0,
         0,
         {2, 3, 4},
         "Emaj7/Eb"},
        {"the same grip at fret 5",
         copedent::Standard(),
         copedent::NeckId::E9th,
         0,
         5,
         {2, 3, 4},
         "Amaj7/Ab"},
        {"LKL raises string 4 to F4, still above Eb4",
         copedent::Standard(),
         copedent::NeckId::E9th,
         stanceOf({"LKL"}),
         0,
         {2, 3, 4},
         "Fm7/Eb"},
        {"RKR lowers string 2 to C#4, the bass",
         copedent::Classic(),
         copedent::NeckId::E9th,
         stanceOf({"RKR"}),
         0,
         {2, 3, 4},
         "C#m, E6/C#"},
        {"C6th in order: the bass is string 4's A3",
         copedent::Standard(),
         copedent::NeckId::C6th,
         0,
         0,
         {1, 2, 4},
         "Asus4, Dsus2/A, E7sus4/A"},
        {"C6th with pedal 5: G3 on string 5 lowered to F#3",
         copedent::Standard(),
         copedent::NeckId::C6th,
         stanceOf({"5"}),
         0,
         {3, 4, 5},
         "F#dim, Am6/F#"},
        {"a low string 1 is the bass", lowFirst, copedent::NeckId::C6th, 0, 0, {1, 2, 3}, "C/G"},
        {"a low string 1 under pedal 7",
         lowFirst,
         copedent::NeckId::C6th,
         stanceOf({"7"}),
         3,
         {1, 3, 4},
         "Bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(namesText(nameStrings(c.copedent.neck(c.neck), c.stance, c.fret, c.strings)),
                  c.names);
    }
}

// Column 0 shows notes only; the octave each string sounds comes from the
// neck's open pitch and the change that gives that note.
TEST(NameStrings, FromColumnZeroThroughTheNeck) {
    const copedent::Neck& e9th = copedent::Standard().neck(copedent::NeckId::E9th);
    // Open: F#, Eb, Ab, E, B, Ab, F#, E, D, B.
    const std::array<int, 10> open{6, 3, 8, 4, 11, 8, 6, 4, 2, 11};
    EXPECT_EQ(namesText(nameStrings(e9th, open, 0, std::vector<int>{2, 3, 4})), "Emaj7/Eb");
    // RKR lowers string 2 to C#: C#4 under Ab4 and E4.
    std::array<int, 10> rkr = open;
    rkr[1] = 1;
    EXPECT_EQ(namesText(nameStrings(e9th, rkr, 0, std::vector<int>{2, 3, 4})), "C#m, E6/C#");
}

TEST(SoundingPitch, MovesTheOpenPitchByTheChangeThatGivesTheNote) {
    const copedent::Pitch b3 = *copedent::parsePitch("B3");
    struct Case {
        int pitchClass;
        const char* pitch;
    };
    const std::vector<Case> cases{
        {11, "B3"},  {1, "C#4"}, {3, "Eb4"}, {7, "G3"},  {0, "C4"},
        {10, "Bb3"}, {4, "E4"},  {5, "F4"},  {6, "F#3"}, // beyond a change: the shorter way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(copedent::pitchName(copedent::soundingPitch(b3, c.pitchClass)), c.pitch);
    }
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

// A slant: each string at its own fret, the bass the lowest pitch sounded.
TEST(NameFretted, NamesStringsStoppedAtTheirOwnFrets) {
    const copedent::Neck& e9th = copedent::Standard().neck(copedent::NeckId::E9th);
    const std::array<int, 10> open{6, 3, 8, 4, 11, 8, 6, 4, 2, 11};
    using Cells = std::vector<FrettedString>;
    // F4 and C4 over the open Ab3.
    EXPECT_EQ(namesText(nameFretted(e9th, open, Cells{{1, 4}, {1, 5}, {0, 6}})), "Fm/Ab, Ab6");
    // B3 up two (C#4) under E4 and Ab4 at fret 0: the bass moves with its fret.
    EXPECT_EQ(namesText(nameFretted(e9th, open, Cells{{0, 3}, {0, 4}, {2, 5}})), "C#m, E6/C#");
    // Eb4 at fret 5 sounds Ab4: over the open E4 and B3, E over its fifth.
    EXPECT_EQ(namesText(nameFretted(e9th, open, Cells{{5, 2}, {0, 4}, {0, 5}})), "E/B");
    EXPECT_THROW(nameFretted(e9th, open, Cells{{1, 4}, {2, 4}, {0, 5}}), std::invalid_argument);
    EXPECT_THROW(nameFretted(e9th, open, Cells{}), std::invalid_argument);
    EXPECT_THROW(nameFretted(e9th, open, Cells{{0, 11}}), std::out_of_range);
}

// All strings at one fret name as nameStrings does, for every set of three
// and four strings at every fret.
TEST(NameFretted, OneFretNamesAsTheStringsAtIt) {
    const copedent::Neck& e9th = copedent::Standard().neck(copedent::NeckId::E9th);
    const std::array<int, 10> open{6, 3, 8, 4, 11, 8, 6, 4, 2, 11};
    for (unsigned set = 0; set < (1U << 10); ++set) {
        if (std::popcount(set) < 3 || std::popcount(set) > 4)
            continue;
        std::vector<int> strings;
        for (int s = 1; s <= 10; ++s) {
            if (set & (1U << (s - 1)))
                strings.push_back(s);
        }
        for (int fret = 0; fret <= 24; fret += 5) {
            std::vector<FrettedString> cells;
            for (const int s : strings)
                cells.push_back({fret, s});
            ASSERT_EQ(nameFretted(e9th, open, cells), nameStrings(e9th, open, fret, strings))
                << "set " << set << " fret " << fret;
        }
    }
}

} // namespace
} // namespace tolvane::theory
