// The version 3 file: the player's own guitar written byte for byte and read
// back the same, the lowest version that holds a copedent chosen on writing,
// and one clear message for every kind of bad content.
#include "copedent/io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

// The text begins right after the opening parenthesis and ends with a newline after the last
// brace, so toJson must end its output with one too. The layout matters twice: the writer is
// compared with it byte for byte, and BadContentGivesOneMessage finds pieces of it by exact text,
// spaces and line breaks included. A pair here is [half, full], the reverse of Move{full, half}.
const char* const Universal12Json = R"({
  "format": "tolvane-copedent",
  "version": 3,
  "name": "Universal 12",
  "controls": [
    {"name": "LKL", "kind": "left knee"},
    {"name": "LKV", "kind": "left knee"},
    {"name": "lock", "kind": "lock"},
    {"name": "LKR", "kind": "left knee"},
    {"name": "P1", "kind": "pedal"},
    {"name": "P2", "kind": "pedal"},
    {"name": "P3", "kind": "pedal"},
    {"name": "P4", "kind": "pedal"},
    {"name": "P5", "kind": "pedal"},
    {"name": "P6", "kind": "pedal"},
    {"name": "P7", "kind": "pedal"},
    {"name": "P8", "kind": "pedal"},
    {"name": "RKL", "kind": "right knee"},
    {"name": "RKR", "kind": "right knee"}
  ],
  "necks": {
    "E9th": {
      "tonic": "E",
      "strings": ["F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "B2", "Ab2", "E2", "B1"],
      "changes": {
        "LKL": {"4": 1, "8": 1},
        "LKV": {"1": 1, "7": 1},
        "lock": {"4": -1, "8": -1},
        "LKR": {"4": -1, "8": -1},
        "P1": {"5": 2, "9": 2},
        "P2": {"3": 1, "6": 1, "10": 1},
        "P3": {"4": 2, "5": 2},
        "P4": {"6": 2, "10": 2},
        "P5": {"1": 1, "7": -1, "11": 1, "12": 2},
        "P6": {"4": 1, "8": -2},
        "P7": {"5": 2, "6": 2},
        "P8": {"9": 1, "11": -1, "12": -3},
        "RKL": {"5": -1, "9": -1},
        "RKR": {"2": [-1, -2], "9": 3}
      }
    }
  }
}
)";

// Checks both directions against fixed text. A round trip alone would not notice a writer and a
// reader that changed their format together.
TEST(GuitarFile, Universal12IsWrittenByteForByteAndReadBack) {
    EXPECT_EQ(toJson(Universal12()), Universal12Json);
    const LoadResult read = readJson(Universal12Json, "u12.json");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), Universal12());
}

// The version written: the lowest that holds the copedent; and what is
// written reads back the same.
TEST(GuitarFile, TheLowestVersionThatHoldsItIsWritten) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and can act only on the copy
        // they are given.
        void (*edit)(Copedent&);
        int version;
    };
    const std::vector<Case> cases{
        {"Classic", [](Copedent&) {}, 1},
        {"a tuning", [](Copedent& c) { c.tuning.offset = 5; }, 2},
        {"a move of +5",
         [](Copedent& c) {
             // The arguments are the control's index from 0, the string's number from 1, and the
             // move. Here control A, index 0, raises string 1 by 5.
             c.neck(NeckId::E9th).setMove(0, 1, Move{5, {}});
         },
         3},
        {"a half stop",
         [](Copedent& c) {
             // Control 12 is RKR, the last of the thirteen default controls. Move lists the full
             // stop first: -2 engaged, -1 at the half stop.
             c.neck(NeckId::E9th).setMove(12, 2, Move{-2, -1});
         },
         3},
        {"a half stop of 0",
         [](Copedent& c) {
             // A half stop of 0 is a value that is present, not a missing half. The copedent still
             // holds a pair, so it needs version 3, and the 0 must survive being written and read
             // back.
             c.neck(NeckId::E9th).setMove(12, 2, Move{-2, 0});
         },
         3},
        {"a D6th neck", [](Copedent& c) { c.tonics[1] = 2; }, 3},
        {"a declared split",
         [](Copedent& c) {
             // Splits hold control indices: 0 is A and 10 is K, the pair a file writes as "A+K".
             c.neck(NeckId::E9th).splits = {{0, 10}};
         },
         3},
        {"one neck, with a tuning",
         [](Copedent& c) {
             // A neck with no strings counts as absent. Losing C6th is what asks for version 3
             // here, since a tuning alone needs only version 2, as the case above shows.
             c.neck(NeckId::C6th) = Neck{{}, {}, {}, {}};
             // The key is neck, string number, control index: string 5 with A. The value is in
             // tenths of the number in the file, so -20 is written as -2.
             c.tuning.overrides[{NeckId::E9th, 5, 0}] = -20;
         },
         3},
        {"sixteen strings and a wrist lever",
         [](Copedent& c) {
             // Grows C6th from ten strings to sixteen, each new one at Pitch{40}. The strings and
             // the control come first, so that string 16 and control 13 exist by the time the move
             // and the drop refer to them.
             c.neck(NeckId::C6th).strings.resize(16, Pitch{40});
             c.controls.push_back({"RW1", ControlKind::RightWrist});
             c.neck(NeckId::C6th).setMove(13, 16, Move{-6, {}});
             // A drop is keyed by a stance, one bit for each engaged control, rather than by an
             // index. Bit 13 is RW1, the fourteenth control, which was just added after the
             // thirteen defaults.
             c.tuning.drops[{NeckId::C6th, Stance{1} << 13}] = -30;
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so no edit carries over into the next.
        Copedent copedent = Classic();
        c.edit(copedent);
        // An invalid copedent would make the version and the read-back meaningless, so a bad edit
        // stops the test here.
        ASSERT_EQ(validate(copedent), std::nullopt);
        const std::string json = toJson(copedent);
        // The comma and line break after the number pin the whole value as well as the layout:
        // version 1 cannot be matched by a longer number that starts with 1.
        EXPECT_NE(json.find("\"version\": " + std::to_string(c.version) + ",\n"), std::string::npos)
            << json;
        const LoadResult read = readJson(json, "rig.json");
        ASSERT_TRUE(read.ok()) << read.error() << "\n" << json;
        EXPECT_EQ(read.value(), copedent) << json;
    }
}

// Version 3 with only what it needs: the default controls and tonics, a
// declared split and a tuning override on a control of the list.
TEST(GuitarFile, WhatVersion3LeavesOutTakesItsDefault) {
    // E9th leaves out its tonic and the file has no list of controls, so A and K must be looked up
    // among the defaults. C6th gives the tonic D to show that the two necks are handled
    // separately.
    const char* const json = R"({"format": "tolvane-copedent", "version": 3, "name": "Short",
      "necks": {"E9th": {"strings": ["F#4","D#4","G#4","E4","B3","G#3","F#3","E3","D3","B2","G#2"],
                         "changes": {"A": {"5": 2, "11": [1, 2]}, "K": {"5": -1}},
                         "splits": ["A+K"]},
                "C6th": {"tonic": "D", "strings": ["D4","E4","C4","A3","G3","E3","C3","A2","F2","C2"],
                         "changes": {}}},
      "tuning": {"overrides": {"E9th": {"11": {"A": -3.5}}}}})";
    const LoadResult read = readJson(json, "short.json");
    ASSERT_TRUE(read.ok()) << read.error();
    const Copedent& c = read.value();
    EXPECT_EQ(c.controls, defaultControls());
    // Pitch classes count up from C = 0. E9th has no tonic in the file and gets its default 4,
    // which is E; C6th takes 2 from the "D" it states.
    EXPECT_EQ(c.tonics, (std::array<int, 2>{4, 2}));
    const Neck& e9 = c.neck(NeckId::E9th);
    EXPECT_EQ(e9.stringCount(), 11);
    // The file's [1, 2] is half then full, while Move is full then half, so the same pair appears
    // here as {2, 1}.
    EXPECT_EQ(e9.move(0, 11), (Move{2, 1}));
    // The names in "A+K" become indices in the default list: A is 0 and K is 10. The split is
    // accepted because A raises string 5 by 2 and K lowers it by 1.
    EXPECT_EQ(e9.splits, (std::vector<Split>{{0, 10}}));
    // The file's -3.5 is held as the whole number -35, in tenths. String 11 may have an override
    // under A because A changes that string.
    EXPECT_EQ(c.tuning.overrides.at({NeckId::E9th, 11, 0}), -35);
}

TEST(GuitarFile, BadContentGivesOneMessage) {
    struct Case {
        const char* what;
        // The first place in Universal12Json where this text occurs is replaced, so it must be
        // long enough to hit the intended spot. For example "\"9\": 3}" occurs only under RKR,
        // while "\"9\": 2}" occurs under P1.
        std::string from;
        std::string to;
        std::string message;
    };
    const std::string E9 = "u12.json: necks.E9th";
    // Ends with "string " so that a case need only add the number and the problem, as in RKR + "9:
    // the change 7 is not -6 to +6".
    const std::string RKR = E9 + ".changes.RKR: string ";
    // Each case edits one spot. The edits at the end of changes use RKR because it is the last
    // entry, so "splits" can follow the closing brace. P1+P3 fails since both raise string 5 by 2
    // and neither lowers a string; RKL+P1 fails because P1, index 4, comes before RKL, index 12.
    // The override on string 3 fails because P1 changes only strings 5 and 9. The two huge numbers
    // lie at the ends of the 64-bit ranges, and the message cuts their text short.
    const std::vector<Case> cases{
        {"version 4", "\"version\": 3", "\"version\": 4",
         "u12.json: version: version 4 is not supported (this program reads versions 1 to 3)"},
        {"version 3 as text", "\"version\": 3", "\"version\": \"3\"",
         "u12.json: version: expected the integer 1, 2 or 3, found \"3\""},
        {"the controls in version 2", "\"version\": 3", "\"version\": 2",
         "u12.json: unknown key \"controls\""},
        {"an unknown top-level key", "\"controls\"", "\"pedals\"",
         "u12.json: unknown key \"pedals\""},
        {"a control not an object", "\"controls\": [", "\"controls\": [[],",
         "u12.json: controls[0]: expected an object with name and kind, found array"},
        {"a control without a kind", R"({"name": "LKV", "kind": "left knee"})",
         R"({"name": "LKV"})", "u12.json: controls[1]: missing key \"kind\""},
        {"a control with a blank", R"("name": "LKV")", R"("name": "LK V")",
         "u12.json: controls[1].name: expected 1 to 8 ASCII letters and digits, found \"LK V\""},
        {"a control's name of nine", R"("name": "LKV")", R"("name": "LKVLKVLKV")",
         "u12.json: controls[1].name: expected 1 to 8 ASCII letters and digits, found "
         "\"LKVLKVLKV\""},
        {"a control named twice", R"("name": "LKV")", R"("name": "LKL")",
         "u12.json: controls[1].name: the control \"LKL\" appears twice"},
        {"an unknown kind", R"("kind": "lock")", R"("kind": "latch")",
         "u12.json: controls[2].kind: expected pedal, left knee, right knee, left wrist, right "
         "wrist or lock, found \"latch\""},
        {"no E9th", "\"E9th\": {", "\"E10th\": {", "u12.json: necks: unknown neck \"E10th\""},
        {"seventeen strings", "\"E2\", \"B1\"]",
         "\"E2\", \"B1\", \"A1\", \"A1\", \"A1\", \"A1\", \"A1\"]",
         E9 + ".strings: 17 strings, expected 10 to 16"},
        {"a tonic not of the twelve spellings", "\"tonic\": \"E\"", "\"tonic\": \"D#\"",
         E9 + ".tonic: expected one of C, C#, D, Eb, E, F, F#, G, Ab, A, Bb, B, found \"D#\""},
        {"a default control not in the list", "\"P8\": {", "\"8\": {",
         E9 + ".changes: unknown control \"8\" (not in the list of controls)"},
        {"string 13 of twelve", "\"9\": 3}", "\"13\": 3}",
         E9 + ".changes.RKR: string \"13\" is not 1 to 12"},
        {"a move of 7", "\"9\": 3}", "\"9\": 7}", RKR + "9: the change 7 is not -6 to +6"},
        {"a move of 6.0", "\"9\": 3}", "\"9\": 6.0}",
         RKR + "9: expected an integer -6 to +6 or a half-stop pair [half, full], found 6.0"},
        {"a pair both ways", "[-1, -2]", "[1, -2]",
         RKR + "2: the pair [1,-2]: a half-stop pair does not move both ways"},
        {"a pair with the larger half", "[-1, -2]", "[-2, -1]",
         RKR + "2: the pair [-2,-1]: a half-stop pair moves less at the half stop than at the "
               "full stop"},
        {"a pair of zeros", "[-1, -2]", "[0, 0]",
         RKR + "2: the pair [0,0]: a half-stop pair does not move by 0 at both stops"},
        {"a pair out of range", "[-1, -2]", "[-1, -7]",
         RKR + "2: the pair [-1,-7] is not -6 to +6"},
        {"a pair of huge numbers", "[-1, -2]", "[18446744073709551615, -9223372036854775808]",
         RKR + "2: the pair [18446744073709551615,-92233720368547758... is not -6 to +6"},
        {"a pair with a fraction", "[-1, -2]", "[-1, -2.0]",
         RKR + "2: expected a half-stop pair [half, full] of integers, found [-1,-2.0]"},
        {"a pair in a pair", "[-1, -2]", "[[-1], -2]",
         RKR + "2: expected a half-stop pair [half, full] of integers, found [[-1],-2]"},
        {"three stops", "[-1, -2]", "[-1, -2, -3]",
         RKR + "2: expected a half-stop pair [half, full] of integers, found [-1,-2,-3]"},
        {"a split against window order", "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      }",
         "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      },\n      \"splits\": [\"RKL+P1\"]",
         E9 + ".splits: \"RKL+P1\" is not two controls of the list in window order joined by +"},
        {"a split of two raises", "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      }",
         "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      },\n      \"splits\": [\"P1+P3\"]",
         E9 + ".splits: \"P1+P3\": the first control raises and the second lowers no common "
              "string"},
        {"a split twice", "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      }",
         "\"RKR\": {\"2\": [-1, -2], \"9\": 3}\n      },\n      \"splits\": [\"P1+RKL\", "
         "\"P1+RKL\"]",
         E9 + ".splits: the split \"P1+RKL\" appears twice"},
        {"an override on an absent neck", "\n  }\n}\n",
         "\n  },\n  \"tuning\": {\"overrides\": {\"C6th\": {}}}\n}\n",
         "u12.json: tuning.overrides: the guitar has no C6th neck"},
        {"an override of a control that leaves the string", "\n  }\n}\n",
         "\n  },\n  \"tuning\": {\"overrides\": {\"E9th\": {\"3\": {\"P1\": 1}}}}\n}\n",
         "u12.json: tuning.overrides.E9th.3: string 3 has no column \"P1\" on E9th (open, or a "
         "control that changes it)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again from the good file, so a case never sees an earlier edit.
        std::string json = Universal12Json;
        const auto at = json.find(c.from);
        // Without this, a case whose text no longer occurs in the JSON would not be making its
        // edit at all. When Universal12Json changes, this assertion points to the cases that must
        // change with it.
        ASSERT_NE(at, std::string::npos) << c.from;
        json.replace(at, c.from.size(), c.to);
        const LoadResult read = readJson(json, "u12.json");
        ASSERT_FALSE(read.ok()) << json;
        // Compares the whole message, so the file name, the path to the key and the quoted value
        // are all fixed, and a second problem added to the text would fail too.
        EXPECT_EQ(read.error(), c.message);
    }
}

TEST(GuitarFile, ControlsNotAListAreRefused) {
    // The necks object is empty as well, but the expected message speaks of the controls alone.
    const LoadResult read = readJson(R"({"format": "tolvane-copedent", "version": 3, "name": "X",
      "controls": {"P1": "pedal"}, "necks": {}})",
                                     "x.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "x.json: controls: expected an array of controls, found object");
}

TEST(GuitarFile, TwentyFiveControlsAreRefused) {
    std::string controls;
    // Names run from C0 to C24, all different and within eight letters and digits, so the number
    // of controls is the only thing wrong with the list. The comma goes before each entry but the
    // first, since JSON allows none at the end.
    for (int i = 0; i < 25; ++i)
        controls += std::string(i ? ", " : "") + "{\"name\": \"C" + std::to_string(i) +
                    "\", \"kind\": \"pedal\"}";
    // The neck has ten strings, the fewest allowed, and no changes, so nothing besides the 25
    // controls can be refused.
    const std::string json = R"({"format": "tolvane-copedent", "version": 3, "name": "Many",
      "controls": [)" + controls +
                             R"(], "necks": {"E9th": {"strings":
      ["F#4","D#4","G#4","E4","B3","G#3","F#3","E3","D3","B2"], "changes": {}}}})";
    const LoadResult read = readJson(json, "many.json");
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "many.json: controls: 25 controls, at most 24");
}

// The chart of a twelve-string guitar, each cell worked from the preset's
// published chart: a header of its own controls, twelve string lines, the
// half-stop cell written half/full.
TEST(GuitarChart, Universal12IsWrittenExactly) {
    // Each row holds the string number, the open pitch and one cell for each of the fourteen
    // controls. An empty cell means that the control leaves the string alone. Only string 2 under
    // RKR has a pair, shown as -1/-2: half stop, then full.
    const std::vector<std::vector<std::string>> rows{
        // LKL LKV lock LKR P1 P2 P3 P4 P5 P6 P7 P8 RKL RKR
        {"1", "F#4", "", "+1", "", "", "", "", "", "", "+1", "", "", "", "", ""},
        {"2", "Eb4", "", "", "", "", "", "", "", "", "", "", "", "", "", "-1/-2"},
        {"3", "Ab4", "", "", "", "", "", "+1", "", "", "", "", "", "", "", ""},
        {"4", "E4", "+1", "", "-1", "-1", "", "", "+2", "", "", "+1", "", "", "", ""},
        {"5", "B3", "", "", "", "", "+2", "", "+2", "", "", "", "+2", "", "-1", ""},
        {"6", "Ab3", "", "", "", "", "", "+1", "", "+2", "", "", "+2", "", "", ""},
        {"7", "F#3", "", "+1", "", "", "", "", "", "", "-1", "", "", "", "", ""},
        {"8", "E3", "+1", "", "-1", "-1", "", "", "", "", "", "-2", "", "", "", ""},
        {"9", "B2", "", "", "", "", "+2", "", "", "", "", "", "", "+1", "-1", "+3"},
        {"10", "Ab2", "", "", "", "", "", "+1", "", "+2", "", "", "", "", "", ""},
        {"11", "E2", "", "", "", "", "", "", "", "", "+1", "", "", "-1", "", ""},
        {"12", "B1", "", "", "", "", "", "", "", "", "+2", "", "", "-3", "", ""},
    };
    std::string want =
        "copedent\tUniversal 12\n"
        "E9th\topen\tLKL\tLKV\tlock\tLKR\tP1\tP2\tP3\tP4\tP5\tP6\tP7\tP8\tRKL\tRKR\n";
    for (const auto& row : rows) {
        // Two leading cells and fourteen controls make 16. A miscounted row is reported here by
        // its string number instead of as a mismatch somewhere in the whole chart.
        ASSERT_EQ(row.size(), 16U) << row[0];
        // Tabs go between cells and a newline after the last. Empty cells keep their tabs, so a
        // row with nothing in its last columns ends in tabs and the columns stay aligned.
        for (std::size_t i = 0; i < row.size(); ++i)
            want += row[i] + (i + 1 < row.size() ? "\t" : "\n");
    }
    EXPECT_EQ(toChart(Universal12()), want);
}

TEST(GuitarChart, ANecksSplitsFollowItsStrings) {
    Copedent c = Classic();
    c.neck(NeckId::E9th).splits = {{0, 10}, {2, 10}}; // A+K and C+K both meet on string 5
    const std::string chart = toChart(c);
    // The search text starts at the last E9th string to show where the splits line belongs. After
    // +2 under A come ten tabs, which put -1 under K, index 10; two more empty cells stand for RKL
    // and RKR. A blank line then divides the necks.
    EXPECT_NE(chart.find("\n10\tB2\t+2\t\t\t\t\t\t\t\t\t\t-1\t\t\nsplits\tA+K\tC+K\n\nC6th\topen"),
              std::string::npos)
        << chart;
    // With C6th emptied, E9th is the last neck. The chart must then end right after the splits
    // line, without the blank line that divides necks and without a header for the absent one.
    c.neck(NeckId::C6th) = Neck{{}, {}, {}, {}};
    EXPECT_TRUE(toChart(c).ends_with("\nsplits\tA+K\tC+K\n")) << toChart(c);
    EXPECT_EQ(toChart(c).find("C6th"), std::string::npos);
}

} // namespace
} // namespace tolvane::copedent
