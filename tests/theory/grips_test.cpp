// Grips on small made-up necks, each built so that one rule decides what is
// listed, and on the presets. Every expected list was worked out by hand.
#include "theory/grips.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

namespace tolvane::theory {
namespace {

using copedent::Neck;
using copedent::Stance;

struct Change {
    const char* control;
    int string;
    int semitones;
};

Neck makeNeck(std::initializer_list<const char*> open, std::initializer_list<Change> changes) {
    Neck neck;
    std::size_t i = 0;
    for (const char* pitch : open)
        neck.strings.at(i++) = copedent::parsePitch(pitch).value();
    for (const Change& c : changes)
        neck.changes.at(static_cast<std::size_t>(copedent::controlIndex(c.control).value()))
            .at(static_cast<std::size_t>(c.string - 1)) = c.semitones;
    return neck;
}

Stance stanceOf(std::initializer_list<const char*> captions) {
    unsigned bits = 0;
    for (const char* caption : captions)
        bits |= 1U << copedent::controlIndex(caption).value();
    return static_cast<Stance>(bits);
}

std::string gripsAt(const Neck& neck, const char* root, const char* type, GripFilter filter) {
    return gripsText(
        findGrips(neck, copedent::pitchClassOf(root).value(), *chordType(type), filter));
}

const GripFilter FretZero{.highestFret = 0};

// No changes: C, E, G, C on strings 1 to 4, Bb on 7, F# elsewhere.
const Neck Plain = makeNeck({"C4", "E4", "G3", "C3", "F#3", "F#3", "Bb2", "F#2", "F#2", "F#2"}, {});

TEST(Grips, ThreeStringsOfTheChordAndNoDoubledTone) {
    // 1-2-3-4 sounds C, E, G, C: its C is doubled, so only its two sets of
    // three count. F# on 5 and Bb on 7 are not tones of C major.
    EXPECT_EQ(gripsAt(Plain, "C", "maj", FretZero), "grip 0 open 1,2,3 C,E,G\n"
                                                    "grip 0 open 2,3,4 E,G,C\n"
                                                    "grips: 2\n");
}

TEST(Grips, WithinFiveStringsAndWithAllRequiredTones) {
    // C7 needs C, E and Bb; the G may be left out. 1-2-3-7 and 1-2-7 span
    // six strings; 1-2-3-4 has no Bb. Ascending comparison puts 2,3,4,7
    // before 2,4,7.
    EXPECT_EQ(gripsAt(Plain, "C", "7", FretZero), "grip 0 open 2,3,4,7 E,G,C,Bb\n"
                                                  "grip 0 open 2,4,7 E,C,Bb\n"
                                                  "grips: 2\n");
}

// String 1 (B) and string 3 (F#) must each be raised a semitone to sound C
// major with string 2 (E). A, 4, LKL and RKL raise string 1; B, C, LKR, K and
// RKR raise string 3. K also lowers string 9, which RKL raises. Pedals 5 to 8
// do nothing.
const Neck Levers =
    makeNeck({"B3", "E4", "F#3", "F#3", "F#3", "F#3", "F#2", "F#2", "F#2", "F#2"}, {{"A", 1, 1},
                                                                                    {"B", 3, 1},
                                                                                    {"C", 3, 1},
                                                                                    {"4", 1, 1},
                                                                                    {"LKL", 1, 1},
                                                                                    {"LKR", 3, 1},
                                                                                    {"K", 3, 1},
                                                                                    {"K", 9, -1},
                                                                                    {"RKL", 1, 1},
                                                                                    {"RKL", 9, 1},
                                                                                    {"RKR", 3, 1}});

TEST(Grips, EveryLegalMinimalStanceInTheWindowsOrder) {
    // One raiser of each string, no more (a second raiser of the same
    // string changes nothing when released). Left out: A+C and B+4 (pedals
    // not next to each other), LKL+LKR, LKL+K, RKL+RKR (one lever per knee),
    // RKL+K (string 9 split, though no grip plays it).
    EXPECT_EQ(gripsAt(Levers, "C", "maj", FretZero), "grip 0 A+B 1,2,3 C,E,G\n"
                                                     "grip 0 A+LKR 1,2,3 C,E,G\n"
                                                     "grip 0 A+K 1,2,3 C,E,G\n"
                                                     "grip 0 A+RKR 1,2,3 C,E,G\n"
                                                     "grip 0 B+LKL 1,2,3 C,E,G\n"
                                                     "grip 0 B+RKL 1,2,3 C,E,G\n"
                                                     "grip 0 C+4 1,2,3 C,E,G\n"
                                                     "grip 0 C+LKL 1,2,3 C,E,G\n"
                                                     "grip 0 C+RKL 1,2,3 C,E,G\n"
                                                     "grip 0 4+LKR 1,2,3 C,E,G\n"
                                                     "grip 0 4+K 1,2,3 C,E,G\n"
                                                     "grip 0 4+RKR 1,2,3 C,E,G\n"
                                                     "grip 0 LKL+RKR 1,2,3 C,E,G\n"
                                                     "grip 0 LKR+RKL 1,2,3 C,E,G\n"
                                                     "grips: 14\n");
}

TEST(Stances, LegalOnlyAsTheFeetAndKneesAllow) {
    struct Case {
        const char* what;
        Stance stance;
        bool legal;
    };
    const std::vector<Case> cases{
        {"open", 0, true},
        {"one pedal", stanceOf({"C"}), true},
        {"a pedal that does nothing here", stanceOf({"5"}), false},
        {"two pedals side by side", stanceOf({"C", "4"}), true},
        {"two pedals apart", stanceOf({"A", "C"}), false},
        {"three pedals", stanceOf({"A", "B", "C"}), false},
        {"a lever on each knee", stanceOf({"LKL", "RKR"}), true},
        {"two left-knee levers", stanceOf({"LKR", "K"}), false},
        {"two right-knee levers", stanceOf({"RKL", "RKR"}), false},
        {"a split on a string", stanceOf({"RKL", "K"}), false},
        {"pedals and both knees", stanceOf({"A", "B", "K", "RKR"}), true},
        {"a control beyond the thirteen", static_cast<Stance>(1U << 13), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isLegalStance(Levers, c.stance), c.legal);
    }
}

TEST(Stances, TextInTheWindowsOrder) {
    EXPECT_EQ(stanceText(0), "open");
    EXPECT_EQ(stanceText(stanceOf({"RKR", "A", "K"})), "A+K+RKR");
    EXPECT_EQ(stanceText(stanceOf({"4", "C"})), "C+4");
}

const Neck& classicE9th() {
    return copedent::Classic().neck(copedent::NeckId::E9th);
}

TEST(Grips, OpenE9thSkipsStringsWithinReach) {
    // Ab on 3 and 6, E on 4 and 8, B on 5 and 10: one of each within a span
    // of five strings.
    EXPECT_EQ(gripsAt(classicE9th(), "E", "maj", {.maxControls = 0, .highestFret = 0}),
              "grip 0 open 3,4,5 Ab,E,B\n"
              "grip 0 open 3,5,8 Ab,B,E\n"
              "grip 0 open 4,5,6 E,B,Ab\n"
              "grip 0 open 5,6,8 B,Ab,E\n"
              "grip 0 open 6,8,10 Ab,E,B\n"
              "grips: 5\n");
}

TEST(Grips, PedalsAAndBPlayEachOfTheirStrings) {
    // A raises 5 and 10 to C#, B raises 3 and 6 to A: with E on 4 and 8,
    // the A chord, each grip playing a string of each pedal.
    const auto all =
        findGrips(classicE9th(), *copedent::pitchClassOf("A"), *chordType("maj"), FretZero);
    std::string text;
    for (const Grip& grip : all) {
        if (grip.stance == stanceOf({"A", "B"}))
            text += gripLine(grip) + '\n';
    }
    EXPECT_EQ(text, "grip 0 A+B 3,4,5 A,E,C#\n"
                    "grip 0 A+B 3,5,8 A,C#,E\n"
                    "grip 0 A+B 4,5,6 E,C#,A\n"
                    "grip 0 A+B 5,6,8 C#,A,E\n"
                    "grip 0 A+B 6,8,10 A,E,C#\n");
}

TEST(Grips, FilterKeepsWhatItSays) {
    const Neck& neck = copedent::Standard().neck(copedent::NeckId::C6th);
    const std::vector<GripFilter> filters{
        {.maxControls = 1},
        {.lowestFret = 5, .highestFret = 7},
        {.stringCount = 3},
        {.maxControls = 0, .stringCount = 4},
    };
    std::size_t keptInAll = 0;
    for (const ChordType* type : {chordType("maj"), chordType("7"), chordType("m9")}) {
        const auto all = findGrips(neck, 0, *type);
        for (const GripFilter& f : filters) {
            SCOPED_TRACE(std::string(type->id) + " " + std::to_string(f.maxControls) + " " +
                         std::to_string(f.lowestFret) + " " + std::to_string(f.stringCount));
            std::vector<Grip> kept;
            for (const Grip& g : all) {
                if (std::popcount(g.stance) <= f.maxControls && g.fret >= f.lowestFret &&
                    g.fret <= f.highestFret &&
                    (f.stringCount == 0 || g.strings.size() == std::size_t(f.stringCount)))
                    kept.push_back(g);
            }
            keptInAll += kept.size();
            EXPECT_EQ(findGrips(neck, 0, *type, f), kept);
        }
    }
    EXPECT_GT(keptInAll, 100U);
}

TEST(Grips, OrderIsControlsThenFretThenStringsThenStance) {
    const auto grip = [](int fret, Stance stance, std::vector<int> strings) {
        return Grip{fret, stance, std::move(strings), {}};
    };
    // Each pair: the first comes before the second.
    const std::vector<std::tuple<const char*, Grip, Grip>> cases{
        {"fewer controls", grip(9, stanceOf({"A"}), {1, 2, 3}),
         grip(0, stanceOf({"A", "B"}), {1, 2, 3})},
        {"lower fret", grip(2, stanceOf({"RKR"}), {6, 7, 8}), grip(3, stanceOf({"A"}), {1, 2, 3})},
        {"lower lowest string", grip(2, stanceOf({"K"}), {2, 7, 8}),
         grip(2, stanceOf({"A"}), {3, 4, 5})},
        {"strings in ascending order", grip(2, 0, {3, 4, 5, 6}), grip(2, 0, {3, 4, 6})},
        {"a prefix first", grip(2, 0, {3, 4, 5}), grip(2, 0, {3, 4, 5, 6})},
        {"controls in the window's order", grip(2, stanceOf({"B", "RKR"}), {3, 4, 5}),
         grip(2, stanceOf({"C", "4"}), {3, 4, 5})},
        {"pedal 8 before the knees", grip(2, stanceOf({"8"}), {3, 4, 5}),
         grip(2, stanceOf({"LKL"}), {3, 4, 5})},
    };
    for (const auto& [what, first, second] : cases) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(gripBefore(first, second));
        EXPECT_FALSE(gripBefore(second, first));
    }
}

} // namespace
} // namespace tolvane::theory

namespace tolvane::theory {
namespace {

// The library builds one finder per neck and finds each list once: a tuning
// switch back and forth, or a copedent loaded and the old one loaded again,
// finds what it found before, equal to a fresh search.
TEST(GripLibrary, OneFinderPerNeckAndEachListFoundOnce) {
    const Neck& e9 = copedent::Standard().neck(copedent::NeckId::E9th);
    const Neck& c6 = copedent::Standard().neck(copedent::NeckId::C6th);
    const Neck& classicE9 = copedent::Classic().neck(copedent::NeckId::E9th);
    ASSERT_NE(e9, classicE9);
    const ChordType& major = *chordType("maj");
    const ChordType& minor = *chordType("m");
    GripLibrary library;
    const GripFinder* e9Finder = &library.finder(e9);
    const std::vector<Grip>* e9Major = &library.find(e9, 4, major);
    EXPECT_EQ(*e9Major, GripFinder(e9).find(4, major));
    const std::vector<Grip>* c6Major = &library.find(c6, 4, major);
    EXPECT_EQ(*c6Major, GripFinder(c6).find(4, major));
    const std::vector<Grip>* classicMajor = &library.find(classicE9, 4, major);
    EXPECT_EQ(*classicMajor, GripFinder(classicE9).find(4, major));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(&library.finder(e9), e9Finder);
        EXPECT_EQ(&library.find(e9, 4, major), e9Major);
        EXPECT_EQ(&library.find(c6, 4, major), c6Major);
        EXPECT_EQ(&library.find(classicE9, 4, major), classicMajor);
    }
    // Another chord, root or filter is another list.
    const GripFilter lowFrets{.highestFret = 5};
    EXPECT_EQ(library.find(e9, 4, minor), GripFinder(e9).find(4, minor));
    EXPECT_EQ(library.find(e9, 9, major), GripFinder(e9).find(9, major));
    EXPECT_EQ(library.find(e9, 4, major, lowFrets), GripFinder(e9).find(4, major, lowFrets));
    EXPECT_EQ(&library.find(e9, 4, major), e9Major);
}

// Past its bounds the library drops the oldest lists and necks, and still
// answers as a fresh search does.
TEST(GripLibrary, AnswersRightBeyondItsBounds) {
    const Neck& e9 = copedent::Standard().neck(copedent::NeckId::E9th);
    const ChordType& major = *chordType("maj");
    GripLibrary library;
    for (int i = 0; i <= static_cast<int>(GripLibrary::MaxLists) + 12; ++i) {
        const GripFilter filter{.lowestFret = i / 12};
        EXPECT_EQ(library.find(e9, i % 12, major, filter),
                  GripFinder(e9).find(i % 12, major, filter));
    }
    EXPECT_EQ(library.find(e9, 0, major), GripFinder(e9).find(0, major));
    std::vector<Neck> necks;
    for (int shift = 0; shift <= static_cast<int>(GripLibrary::MaxNecks); ++shift) {
        Neck neck = e9;
        neck.strings[0] = neck.strings[0].transposed(shift + 1);
        necks.push_back(neck);
    }
    for (const Neck& neck : necks)
        EXPECT_EQ(library.find(neck, 4, major), GripFinder(neck).find(4, major));
    EXPECT_EQ(library.find(necks.front(), 4, major), GripFinder(necks.front()).find(4, major));
}

} // namespace
} // namespace tolvane::theory
