// Pitch spelling: what reads as a pitch, which pitch, and how Tolvane spells
// it back.
#include "copedent/copedent.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

// Runs tables of text through the pitch and name rules and compares each outcome with the expected
// value, where an empty optional stands for refused text or, for names, no problem. parsePitch is
// the strict reader and parseTypedPitch the lenient one; pitchName turns either result back into
// text, so the spelling and the number check each other. The name rules are tested both directly
// and through validate on a whole copedent.
TEST(Pitch, SpellingsReadAsTheirPitch) {
    struct Case {
        std::string text;
        std::optional<int> midi;
    };
    // The number is 12 * (octave + 1) plus the letter's semitone, then the accidental, so the
    // octave digit belongs to the letter: Cb4 is 60 - 1 = 59 and B#3 is 59 + 1 = 60. The range
    // check comes after the accidental, which is why Cb0 (11) and B#8 (120) fall outside 12 to
    // 119.
    const std::vector<Case> cases{
        {"C4", 60},
        {"A4", 69},
        {"Eb4", 63},
        {"D#4", 63},
        {"F#4", 66},
        {"Gb4", 66},
        {"B1", 35},
        {"E#4", 65},
        {"Fb4", 64},
        {"Cb4", 59},
        {"B#3", 60},
        {"C0", 12},
        {"B8", 119},
        {"Bb8", 118},
        {"C#0", 13},
        // Outside octaves 0 to 8, even when the letter's octave digit is in.
        {"Cb0", {}},
        {"B#8", {}},
        {"C9", {}},
        {"A-1", {}},
        {"G10", {}},
        // Not a pitch at all.
        {"", {}},
        {"C", {}},
        {"Eb", {}},
        {"H4", {}},
        {"c4", {}},
        {"eb4", {}},
        {"EB4", {}},
        {"Ebb4", {}},
        {"E##4", {}},
        {"E 4", {}},
        {" E4", {}},
        {"E4 ", {}},
        {"F#44", {}},
        {"4E", {}},
        {"E\xE2\x99\xAD"
         "4",
         {}},
        {std::string("E4\0", 3), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const auto pitch = parsePitch(c.text);
        // Stops the test on a mismatch, so that *c.midi below is never read from an empty
        // optional.
        ASSERT_EQ(pitch.has_value(), c.midi.has_value());
        if (pitch) {
            EXPECT_EQ(pitch->midi, *c.midi);
        }
    }
}

// What a person types may have its letter in lower case and blanks around
// it; everything else is as strict as a file.
TEST(Pitch, TypedPitchesTakeALowerCaseLetter) {
    struct Case {
        std::string text;
        std::optional<std::string> name;
    };
    // In "bb2" the first b is the letter and the second the flat. Only the letter may change case,
    // hence "eB4" fails, and a tab does not count as a blank.
    const std::vector<Case> cases{
        {"g#4", "Ab4"}, {"G#4", "Ab4"}, {"eb4", "Eb4"}, {"bb2", "Bb2"},
        {"c4", "C4"},   {" d3 ", "D3"}, {"cb4", "B3"},  {"a0", "A0"},
        {"h4", {}},     {"eB4", {}},    {"g#9", {}},    {"g", {}},
        {"", {}},       {"  ", {}},     {"g #4", {}},   {"\tg4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const auto pitch = parseTypedPitch(c.text);
        ASSERT_EQ(pitch.has_value(), c.name.has_value());
        if (pitch) {
            EXPECT_EQ(pitchName(*pitch), *c.name);
        }
    }
}

TEST(Pitch, NamesUseTheWindowsSpellingAndReadBack) {
    EXPECT_EQ(pitchName(Pitch{63}), "Eb4");
    EXPECT_EQ(pitchName(*parsePitch("D#4")), "Eb4");
    EXPECT_EQ(pitchName(*parsePitch("Cb4")), "B3");
    EXPECT_EQ(pitchName(*parsePitch("B#3")), "C4");
    EXPECT_EQ(pitchName(Pitch{12}), "C0");
    EXPECT_EQ(pitchName(Pitch{119}), "B8");
    for (int midi = 12; midi <= 119; ++midi) {
        SCOPED_TRACE(midi);
        const std::string name = pitchName(Pitch{midi});
        EXPECT_EQ(parsePitch(name), Pitch{midi}) << name;
        // Octaves 0 to 8 take one digit, so dropping the last character leaves the pitch class:
        // "Eb4" gives "Eb", and 63 % 12 = 3.
        EXPECT_EQ(pitchClassOf(name.substr(0, name.size() - 1)), midi % 12);
    }
}

TEST(Name, RulesForTheName) {
    struct Case {
        const char* why;
        std::string name;
        std::optional<std::string> problem;
    };
    const std::string tooLong = "the name must be 1 to 64 characters";
    const std::string control = "the name must not hold control characters";
    // Length counts characters, not bytes: 64 two-byte characters are 128 bytes and still pass.
    const std::vector<Case> cases{
        {"one character", "x", {}},
        {"64 characters", std::string(64, 'x'), {}},
        {"64 two-byte characters",
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         {}},
        {"blanks around", "  Standard  ", {}},
        {"empty", "", tooLong},
        {"65 characters", std::string(65, 'x'), tooLong},
        {"tab", "a\tb", control},
        {"newline", "a\nb", control},
        {"NUL", std::string("a\0b", 3), control},
        {"DEL", "a\x7F", control},
        {"C1 control NEL", "a\xC2\x85", control},
        {"no-break space is no control",
         "a\xC2\xA0"
         "b",
         {}},
        {"invalid UTF-8", "a\xFF", "the name is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(nameProblem(c.name), c.problem);
        // Only the name differs from the preset, so whatever validate reports must come from the
        // name.
        Copedent copedent = Standard();
        copedent.name = c.name;
        EXPECT_EQ(validate(copedent), c.problem);
    }
}

} // namespace
} // namespace tolvane::copedent
