// The copedent file: the exact bytes written, the round trip, and one clear
// message naming the source and the place for every kind of bad content.
#include "copedent/io.h"
#include "samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

// Checks toJson and readJson against one literal, which is the text expected for Standard(). The
// writer is compared with it directly. The reader gets that text with one piece swapped by
// standardWith, a file without changes edited by emptyWith, or a document spelled out in the case.
// A refusal is judged by read.error(), an acceptance by equality with a Copedent built in memory.
// The swaps search for exact text, blanks and line breaks included, so a new layout here also
// needs new search strings in the cases, and the line and column numbers they expect move with it.
const char* const StandardJson = R"({
  "format": "tolvane-copedent",
  "version": 1,
  "name": "Standard",
  "necks": {
    "E9th": {
      "strings": ["F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "D3", "B2"],
      "changes": {
        "A": {"5": 2, "10": 2},
        "B": {"3": 1, "6": 1},
        "C": {"4": 2, "5": 2},
        "LKL": {"4": 1, "8": 1},
        "LKR": {"4": -1, "8": -1},
        "K": {"5": -1, "10": -1},
        "RKL": {"1": 2, "2": 1, "6": -2},
        "RKR": {"2": -2, "9": -1}
      }
    },
    "C6th": {
      "strings": ["D4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"],
      "changes": {
        "4": {"4": 2, "8": 2},
        "5": {"5": -1, "9": 1, "10": 2},
        "6": {"2": 1, "6": -1},
        "7": {"3": 2, "4": 2},
        "8": {"7": 1, "9": -1, "10": -3},
        "LKL": {"4": -1},
        "LKR": {"4": 1},
        "RKL": {"3": -1},
        "RKR": {"3": 1}
      }
    }
  }
}
)";

// The whole text is compared, so key order, indentation, the spelling of pitches and the final
// line break are all fixed by this test. A control that moves nothing is left out instead of being
// written as {}: E9th shows no 4 to 8, although those names are valid controls on that neck too.
TEST(Json, StandardIsWrittenByteForByte) {
    EXPECT_EQ(toJson(Standard()), StandardJson);
}

// Both necks of this sample have no changes, so the empty object is checked in both places where
// the text around it differs.
TEST(Json, ANeckWithoutChangesWritesAnEmptyObject) {
    const std::string json = toJson(samples::withoutChanges());
    // The first neck: {} stays on one line, and the closing brace is followed by a comma and then
    // C6th, which also fixes the order of the necks.
    EXPECT_NE(json.find("      \"changes\": {}\n    },\n    \"C6th\""), std::string::npos) << json;
    // The last neck: no comma after its brace, then the two outer braces and one final line break.
    EXPECT_TRUE(json.ends_with("      \"changes\": {}\n    }\n  }\n}\n")) << json;
}

// Goes from value to text to value to text. A failed ASSERT leaves the whole test, so samples
// after the first bad one are not tried; the trace names the one that failed.
TEST(Json, WhatIsWrittenReadsBackTheSame) {
    for (const auto& [why, copedent] : samples::all()) {
        SCOPED_TRACE(why);
        // The round trip is only asked of copedents that validate accepts, so a sample that breaks
        // the rules fails here and is not mistaken for a fault in reading or writing.
        ASSERT_EQ(validate(copedent), std::nullopt);
        const std::string json = toJson(copedent);
        const LoadResult read = readJson(json, "x.json");
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), copedent);
        // Writing again must give the same bytes. This catches a difference that shows in the file
        // but that the comparison of two copedents does not look at.
        EXPECT_EQ(toJson(read.value()), json);
    }
}

// Any key order, any spelling of a pitch, an empty control, blanks and a
// byte order mark read as the copedent they say.
TEST(Json, TheFormatsExampleReads) {
    // The byte order mark stands in its own ordinary literal because escapes such as \xEF are not
    // processed inside a raw string; the compiler joins the two pieces into one.
    const std::string example = "\xEF\xBB\xBF"
                                R"({
  "version": 1,
  "name": "Standard",
  "format": "tolvane-copedent",
  "necks": {
    "C6th": { "changes": {"LKL": {}},
              "strings": ["D4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"] },
    "E9th": {
      "strings": ["F#4", "D#4", "G#4", "E4", "B3", "G#3", "F#3", "E3", "D3", "B2"],
      "changes": {
        "K": {"10": -1, "5": -1},
        "A": {"5": 2, "10": 2},
        "B": {"3": 1, "6": 1}
      }
    }
  }
})";
    const LoadResult read = readJson(example, "example.json");
    ASSERT_TRUE(read) << read.error();
    // The expected value is cut down from Standard() and not typed out again, since the example
    // has the same name, tunings and moves for the controls it keeps. D#4 and G#4 in the example
    // must therefore equal Eb4 and Ab4 in Standard().
    Copedent expected = Standard();
    // The example gives C6th only "LKL": {}, and an empty control must read the same as one that
    // is not there, so nothing remains on this neck.
    expected.neck(NeckId::C6th).changes = {};
    // A reference, so that the loop below edits expected itself and not a copy of the neck.
    Neck& e9 = expected.neck(NeckId::E9th);
    for (int control = 0; control < ControlCount; ++control) {
        // Captions and changes share one index, so the caption at a position names the control
        // whose moves sit at that position in the neck.
        const auto caption = ControlCaptions[static_cast<std::size_t>(control)];
        // A, B and K are the controls the example lists for E9th, with the same moves as in
        // Standard(); all others are emptied.
        if (caption != "A" && caption != "B" && caption != "K")
            e9.changes[static_cast<std::size_t>(control)] = {};
    }
    EXPECT_EQ(read.value(), expected);
}

// Replaces only the first place where `from` occurs, which decides what a case really changes. For
// example, "10": 2} also ends control 5 of C6th, but the first match is in control A of E9th, so
// the expected messages name necks.E9th.changes.A.
std::string standardWith(std::string_view from, std::string_view to) {
    std::string json = StandardJson;
    const auto at = json.find(from);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns a string. A search text that no longer matches is reported here
    // and the test goes on.
    EXPECT_NE(at, std::string::npos) << from;
    // Without this guard, replace would be called with npos and throw std::out_of_range. The text
    // then comes back unedited, and the case fails a second time because it reads without error.
    if (at != std::string::npos)
        json.replace(at, from.size(), to);
    return json;
}

// The file of a copedent without changes, where `from` first occurs replaced.
std::string emptyWith(std::string_view from, std::string_view to) {
    // Starts from what the writer gives and not from a literal, so these cases depend on toJson's
    // layout. The first "changes": {} in it belongs to E9th.
    std::string json = toJson(samples::withoutChanges());
    const auto at = json.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        json.replace(at, from.size(), to);
    return json;
}

// Several cases hold two faults, and the expected message fixes which one wins. Version 4 beside
// an unknown "tempo" reports the version. With "changes" renamed to "x", the unknown key is
// reported and not the missing one, and "x" also comes before a "changes" of the wrong type. A key
// given twice inside the strings array is reported as such, although an object is no pitch either.
// Moving a check in the reader can therefore break cases that seem unrelated to it.
TEST(Json, BadContentGivesOneMessageNamingSourceAndPlace) {
    struct Case {
        // Goes into the trace of a failure, as every case runs through the same few assertions.
        const char* why;
        std::string bytes;
        std::string message; // the whole message, or its start when it ends in "..."
    };
    // No separator at the end, because the cases go on in different ways: ": " for the neck
    // itself, or ".strings" and ".changes" for what is inside it.
    const std::string E9 = "rig.json: necks.E9th";
    // Ends in ": " because nearly all its cases name a string next. The case where the control
    // itself is no object cuts those two characters off to append its own text.
    const std::string A = "rig.json: necks.E9th.changes.A: ";
    const std::vector<Case> cases{
        // The bytes as a whole.
        {"empty", "", "rig.json: the file is empty"},
        {"over 64 KiB", StandardJson + std::string(65536, ' '),
         "rig.json: " + std::to_string(std::string(StandardJson).size() + 65536) +
             " bytes, more than the 65536 a copedent file may hold"},
        {"invalid UTF-8", standardWith("Standard", "St\xFF"),
         "rig.json: not UTF-8 text: a bad byte at line 4, column 14"},
        {"overlong UTF-8", standardWith("Standard", "\xC0\xAF"),
         "rig.json: not UTF-8 text: a bad byte at line 4, column 12"},
        {"UTF-16 surrogate", standardWith("Standard", "\xED\xA0\x80"),
         "rig.json: not UTF-8 text: a bad byte at line 4, column 12"},
        {"truncated", std::string(StandardJson).substr(0, 100),
         "rig.json: not JSON: line 7, column ..."},
        {"not JSON at all", "copedent\tStandard\n",
         "rig.json: not JSON: line 1, column 1: syntax error..."},
        {"text after the document", StandardJson + std::string("{}"),
         "rig.json: not JSON: line 35, column 1: syntax error..."},
        {"a comment", "// mine\n" + std::string(StandardJson),
         "rig.json: not JSON: line 1, column 1: syntax error..."},
        {"a number too big for JSON", standardWith("\"10\": 2}", "\"10\": 1e999}"),
         "rig.json: not JSON: ..."},
        {"an array", "[1, 2]", "rig.json: expected a JSON object, found array"},
        {"deeply nested arrays", std::string(20000, '[') + std::string(20000, ']'),
         "rig.json: expected a JSON object, found array"},
        // The top level.
        {"another format", standardWith("\"tolvane-copedent\"", "\"copedent\""),
         "rig.json: format: expected \"tolvane-copedent\", found \"copedent\" (not a Tolvane "
         "copedent)"},
        {"format not a string", standardWith("\"tolvane-copedent\"", "1"),
         "rig.json: format: expected \"tolvane-copedent\", found 1 (not a Tolvane copedent)"},
        {"a later version", standardWith("\"version\": 1", "\"version\": 4"),
         "rig.json: version: version 4 is not supported (this program reads versions 1 to 3)"},
        {"version as text", standardWith("\"version\": 1", "\"version\": \"1\""),
         "rig.json: version: expected the integer 1, 2 or 3, found \"1\""},
        {"version as a fraction", standardWith("\"version\": 1", "\"version\": 1.0"),
         "rig.json: version: expected the integer 1, 2 or 3, found 1.0"},
        {"version as a boolean", standardWith("\"version\": 1", "\"version\": true"),
         "rig.json: version: expected the integer 1, 2 or 3, found true"},
        {"a later version with other keys",
         standardWith("\"version\": 1,", "\"version\": 4, \"tempo\": 3,"),
         "rig.json: version: version 4 is not supported (this program reads versions 1 to 3)"},
        {"missing name", standardWith("  \"name\": \"Standard\",\n", ""),
         "rig.json: missing key \"name\""},
        {"missing format", standardWith("  \"format\": \"tolvane-copedent\",\n", ""),
         "rig.json: missing key \"format\""},
        {"missing version", standardWith("  \"version\": 1,\n", ""),
         "rig.json: missing key \"version\""},
        {"an extra key", standardWith("\"name\":", "\"colour\": \"red\", \"name\":"),
         "rig.json: unknown key \"colour\""},
        {"name given twice", standardWith("\"name\":", "\"name\": \"Mine\", \"name\":"),
         "rig.json: key \"name\" appears twice"},
        // The name.
        {"name not a string", standardWith("\"Standard\"", "7"),
         "rig.json: name: expected a string, found number"},
        {"empty name", standardWith("\"Standard\"", "\"\""),
         "rig.json: name: the name must be 1 to 64 characters"},
        {"65-character name", standardWith("\"Standard\"", "\"" + std::string(65, 'n') + "\""),
         "rig.json: name: the name must be 1 to 64 characters"},
        {"tab in the name", standardWith("\"Standard\"", "\"Stan\\tdard\""),
         "rig.json: name: the name must not hold control characters"},
        {"C1 control in the name", standardWith("\"Standard\"", "\"Stan\\u0085dard\""),
         "rig.json: name: the name must not hold control characters"},
        {"NUL in the name", standardWith("\"Standard\"", "\"Stan\\u0000dard\""),
         "rig.json: name: the name must not hold control characters"},
        // The necks.
        {"necks not an object",
         "{\"format\": \"tolvane-copedent\", \"version\": 1, "
         "\"name\": \"n\", \"necks\": []}",
         "rig.json: necks: expected an object of two necks, found array"},
        {"a neck missing", standardWith("\"C6th\"", "\"Dobro\""),
         "rig.json: necks: unknown neck \"Dobro\""},
        {"a neck given twice", standardWith("\"C6th\"", "\"E9th\""),
         "rig.json: necks: key \"E9th\" appears twice"},
        {"neck not an object",
         "{\"format\": \"tolvane-copedent\", \"version\": 1, "
         "\"name\": \"n\", \"necks\": {\"E9th\": 1, \"C6th\": 2}}",
         E9 + ": expected an object with strings and changes, found number"},
        {"an extra key in a neck",
         standardWith("\"F2\", \"C2\"],\n      \"changes\": {", "\"F2\", \"C2\"], \"x\": {"),
         "rig.json: necks.C6th: unknown key \"x\""},
        {"neck key twice",
         standardWith("\"changes\": {\n        \"A\"",
                      "\"strings\": [], \"changes\": {\n        \"A\""),
         E9 + ": key \"strings\" appears twice"},
        {"neck missing strings",
         standardWith("      \"strings\": [\"F#4\", \"Eb4\", \"Ab4\", \"E4\", \"B3\", \"Ab3\", "
                      "\"F#3\", \"E3\", \"D3\", \"B2\"],\n",
                      ""),
         E9 + ": missing key \"strings\""},
        // The strings.
        {"strings an object",
         standardWith("[\"F#4\", \"Eb4\", \"Ab4\", \"E4\", \"B3\", "
                      "\"Ab3\", \"F#3\", \"E3\", \"D3\", \"B2\"]",
                      "{}"),
         E9 + ".strings: expected an array of 10 pitches, found object"},
        {"nine strings", standardWith("\"D3\", \"B2\"]", "\"D3\"]"),
         E9 + ".strings: 9 strings, expected 10"},
        {"eleven strings", standardWith("\"D3\", \"B2\"]", "\"D3\", \"B2\", \"A2\"]"),
         E9 + ".strings: 11 strings, expected 10"},
        {"a pitch that is a number", standardWith("\"Ab4\"", "56"),
         E9 + ".strings: string 3: expected a pitch such as \"Eb4\", found 56"},
        {"a pitch that is not one", standardWith("\"Ab4\"", "\"H3\""),
         E9 + ".strings: string 3: \"H3\" is not a pitch (A to G, maybe # or b, an octave 0 "
              "to 8)"},
        {"a pitch out of range", standardWith("\"B2\"", "\"Cb0\""),
         E9 + ".strings: string 10: \"Cb0\" is not a pitch (A to G, maybe # or b, an octave 0 "
              "to 8)"},
        {"a huge pitch is cut short", standardWith("\"B2\"", "\"" + std::string(1000, 'B') + "\""),
         E9 + ".strings: string 10: \"" + std::string(39, 'B') +
             "... is not a pitch (A to G, maybe # or b, an octave 0 to 8)"},
        // The changes.
        {"another extra key in a neck",
         standardWith("\"changes\": {\n        \"A\"", "\"changes\": [], \"x\": {\n        \"A\""),
         E9 + ": unknown key \"x\""},
        {"unknown control", standardWith("\"LKL\": {\"4\": 1", "\"LKV\": {\"4\": 1"),
         E9 + ".changes: unknown control \"LKV\" (the controls are A, B, C, 4 to 8, LKL, LKR, "
              "K, RKL, RKR)"},
        {"control in lower case", standardWith("\"A\":", "\"a\":"),
         E9 + ".changes: unknown control \"a\" (the controls are A, B, C, 4 to 8, LKL, LKR, K, "
              "RKL, RKR)"},
        {"control given twice", standardWith("\"B\":", "\"A\":"),
         E9 + ".changes: key \"A\" appears twice"},
        {"control not an object", standardWith("\"A\": {\"5\": 2, \"10\": 2}", "\"A\": [5, 10]"),
         A.substr(0, A.size() - 2) + ": expected an object of strings and changes, found array"},
        {"a half-stop pair in version 1",
         standardWith("\"5\": 2, \"10\": 2", "\"5\": [1, 2], \"10\": 2"),
         A + "string 5: expected an integer -4 to +4, found [1,2]"},
        {"a move of 6 in version 1", standardWith("\"5\": 2, \"10\": 2", "\"5\": 6, \"10\": 2"),
         A + "string 5: the change 6 is not -4 to +4"},
        {"string 11", standardWith("\"10\": 2}", "\"11\": 2}"), A + "string \"11\" is not 1 to 10"},
        {"string 0", standardWith("\"10\": 2}", "\"0\": 2}"), A + "string \"0\" is not 1 to 10"},
        {"string 05", standardWith("\"5\": 2", "\"05\": 2"), A + "string \"05\" is not 1 to 10"},
        {"string +5", standardWith("\"5\": 2", "\"+5\": 2"), A + "string \"+5\" is not 1 to 10"},
        {"string given twice", standardWith("\"10\": 2}", "\"5\": 1}"),
         A + "key \"5\" appears twice"},
        {"change 5", standardWith("\"10\": 2}", "\"10\": 5}"),
         A + "string 10: the change 5 is not -4 to +4"},
        {"change -5", standardWith("\"10\": 2}", "\"10\": -5}"),
         A + "string 10: the change -5 is not -4 to +4"},
        {"change beyond 64 bits", standardWith("\"10\": 2}", "\"10\": 18446744073709551615}"),
         A + "string 10: the change 18446744073709551615 is not -4 to +4"},
        {"change most negative", standardWith("\"10\": 2}", "\"10\": -9223372036854775808}"),
         A + "string 10: the change -9223372036854775808 is not -4 to +4"},
        {"change a fraction", standardWith("\"10\": 2}", "\"10\": 1.0}"),
         A + "string 10: expected an integer -4 to +4, found 1.0"},
        // Numbers are shown as the file wrote them, not as a double prints.
        {"change with exponent", standardWith("\"10\": 2}", "\"10\": 2e0}"),
         A + "string 10: expected an integer -4 to +4, found 2e0"},
        {"change near the largest double", standardWith("\"10\": 2}", "\"10\": 1e308}"),
         A + "string 10: expected an integer -4 to +4, found 1e308"},
        {"change with trailing zeros", standardWith("\"10\": 2}", "\"10\": -2.50}"),
         A + "string 10: expected an integer -4 to +4, found -2.50"},
        {"change an integer beyond 64 bits",
         standardWith("\"10\": 2}", "\"10\": 100000000000000000000}"),
         A + "string 10: expected an integer -4 to +4, found 100000000000000000000"},
        {"version with a capital exponent", standardWith("\"version\": 1", "\"version\": 1E0"),
         "rig.json: version: expected the integer 1, 2 or 3, found 1E0"},
        {"a number inside a value shown", standardWith("\"Ab4\"", "[0.50, {\"x\": 1e2}]"),
         E9 + ".strings: string 3: expected a pitch such as \"Eb4\", found [0.50,{\"x\":1e2}]"},
        {"change a boolean", standardWith("\"10\": 2}", "\"10\": true}"),
         A + "string 10: expected an integer -4 to +4, found true"},
        {"change as text", standardWith("\"10\": 2}", "\"10\": \"+2\"}"),
         A + "string 10: expected an integer -4 to +4, found \"+2\""},
        {"change null", standardWith("\"10\": 2}", "\"10\": null}"),
         A + "string 10: expected an integer -4 to +4, found null"},
        {"changes an array", emptyWith("\"changes\": {}", "\"changes\": []"),
         E9 + ".changes: expected an object of controls, found array"},
        {"neck missing changes", emptyWith(",\n      \"changes\": {}", ""),
         E9 + ": missing key \"changes\""},
        {"duplicate deep in C6th",
         standardWith("\"RKR\": {\"3\": 1}", "\"RKR\": {\"3\": 1, \"3\": 1}"),
         "rig.json: necks.C6th.changes.RKR: key \"3\" appears twice"},
        {"duplicate inside an array", standardWith("\"B2\"]", "{\"a\": 1, \"a\": 2}]"),
         E9 + ".strings[9]: key \"a\" appears twice"},
    };
    // The first case that is wrongly accepted ends the test, since there is no error to compare; a
    // wrong message only fails its own case and the loop goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readJson(c.bytes, "rig.json");
        ASSERT_FALSE(read);
        if (c.message.ends_with("...")) {
            const std::string start = c.message.substr(0, c.message.size() - 3);
            EXPECT_TRUE(std::string(read.error()).starts_with(start)) << read.error();
        } else {
            EXPECT_EQ(read.error(), c.message);
        }
        // Matters for the cases compared by their start, where a line break in the unchecked rest
        // would otherwise pass unseen.
        EXPECT_EQ(read.error().find('\n'), std::string_view::npos) << read.error();
    }
}

// A key is cut short as a value is: an unknown key of 60 KB gives a line a
// person can read.
TEST(Json, HugeKeysAreCutLikeValues) {
    // Large enough to swamp a message, yet small enough that the file with it stays below the 64
    // KiB limit; beyond that, the size would be refused before any key is looked at.
    const std::string huge(60000, 'k');
    // The cut keeps 40 bytes, the opening quote among them, which leaves 39 letters; no closing
    // quote follows the dots.
    const std::string shown = "\"" + std::string(39, 'k') + "...";
    struct Case {
        const char* why;
        std::string bytes;
        std::string message;
    };
    // The repeated key uses 30,000 letters because it stands in the file twice, and two of 60,000
    // would exceed the limit. In the multi-byte case the quote and 38 letters make 39 bytes; the
    // two-byte character after them would end at 41, so it is dropped whole and not split into
    // invalid UTF-8.
    const std::vector<Case> cases{
        {"unknown key", standardWith("\"name\":", "\"" + huge + "\": 1, \"name\":"),
         "rig.json: unknown key " + shown},
        {"unknown neck", standardWith("\"C6th\"", "\"" + huge + "\""),
         "rig.json: necks: unknown neck " + shown},
        {"unknown control", standardWith("\"LKL\":", "\"" + huge + "\":"),
         "rig.json: necks.E9th.changes: unknown control " + shown +
             " (the controls are A, B, C, 4 to 8, LKL, LKR, K, RKL, RKR)"},
        {"unknown string", standardWith("\"10\": 2}", "\"" + huge + "\": 2}"),
         "rig.json: necks.E9th.changes.A: string " + shown + " is not 1 to 10"},
        {"key given twice",
         standardWith("\"name\":", "\"" + huge.substr(0, 30000) + "\": 1, \"" +
                                       huge.substr(0, 30000) + "\": 1, \"name\":"),
         "rig.json: key " + shown + " appears twice"},
        {"multi-byte key cut at a character",
         standardWith("\"name\":", "\"" + std::string(38, 'k') + "\u00e9\u00e9\": 1, \"name\":"),
         "rig.json: unknown key \"" + std::string(38, 'k') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readJson(c.bytes, "rig.json");
        ASSERT_FALSE(read);
        // Compared whole, without the shorthand of the test above: here dots at the end of a
        // message are part of the real text.
        EXPECT_EQ(read.error(), c.message);
    }
}

// The limit is inclusive: MaxFileBytes itself is accepted, and the case "over 64 KiB" covers the
// other side.
TEST(Json, AFileOfExactly64KiBReads) {
    std::string json = StandardJson;
    // The filling goes between the last brace and the final line break, where blanks mean nothing
    // in JSON, so only the size changes.
    json.insert(json.size() - 1, MaxFileBytes - json.size(), ' ');
    // Guards the arithmetic above: with a shorter text the test would still pass but no longer
    // touch the limit.
    ASSERT_EQ(json.size(), MaxFileBytes);
    const LoadResult read = readJson(json, "rig.json");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), Standard());
}

} // namespace
} // namespace tolvane::copedent
