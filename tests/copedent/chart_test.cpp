// The clipboard chart: its exact text, copy then paste giving the same
// copedent, what a spreadsheet or an editor may add, and the line and column
// of everything else.
#include "copedent/io.h"
#include "samples.h"
#include "tests/common/change_spellings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

const char* const ClassicChart = "copedent\tClassic\n"
                                 "E9th\topen\tA\tB\tC\t4\t5\t6\t7\t8\tLKL\tLKR\tK\tRKL\tRKR\n"
                                 "1\tF#4\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                                 "2\tEb4\t\t\t\t\t\t\t\t\t\t\t\t\t-2\n"
                                 "3\tAb4\t\t+1\t\t\t\t\t\t\t\t\t\t\t\n"
                                 "4\tE4\t\t\t+2\t\t\t\t\t\t+1\t-1\t\t\t\n"
                                 "5\tB3\t+2\t\t+2\t\t\t\t\t\t\t\t-1\t\t\n"
                                 "6\tAb3\t\t+1\t\t\t\t\t\t\t\t\t\t-1\t\n"
                                 "7\tF#3\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                                 "8\tE3\t\t\t\t\t\t\t\t\t+1\t-1\t\t\t\n"
                                 "9\tD3\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
                                 "10\tB2\t+2\t\t\t\t\t\t\t\t\t\t-1\t\t\n"
                                 "\n"
                                 "C6th\topen\tA\tB\tC\t4\t5\t6\t7\t8\tLKL\tLKR\tK\tRKL\tRKR\n"
                                 "1\tG4\t\t\t\t\t+1\t\t\t\t\t\t\t0\t\n"
                                 "2\tE4\t\t\t\t\t\t+1\t\t\t\t\t\t\t\n"
                                 "3\tC4\t\t\t\t\t\t\t+2\t\t\t\t\t\t-1\n"
                                 "4\tA3\t\t\t\t+2\t\t\t+2\t\t\t\t\t\t\n"
                                 "5\tG3\t\t\t\t\t-1\t\t\t\t\t\t\t\t\n"
                                 "6\tE3\t\t\t\t\t\t-1\t\t\t\t\t\t+2\t\n"
                                 "7\tC3\t\t\t\t\t\t\t\t+1\t\t\t\t\t\n"
                                 "8\tA2\t\t\t\t+2\t\t\t\t\t\t\t\t\t\n"
                                 "9\tF2\t\t\t\t\t+1\t\t\t-1\t\t\t\t\t\n"
                                 "10\tC2\t\t\t\t\t+2\t\t\t-3\t\t\t\t\t\n";

// Compares with the literal, so a changed spelling, tab or blank line fails here even when toChart
// and readChart still agree with each other.
TEST(Chart, ClassicIsWrittenExactly) {
    EXPECT_EQ(toChart(Classic()), ClassicChart);
}

// Fifteen fields are the string number, the open pitch and the 13 controls, so 14 tabs; the two
// headers have the same count. Empty cells at the end of a line are written too, although the
// reader accepts a line without them.
TEST(Chart, EveryStringLineHasFifteenFields) {
    for (const auto& [why, copedent] : samples::all()) {
        SCOPED_TRACE(why);
        const std::string chart = toChart(copedent);
        int lines = 0;
        std::size_t at = 0;
        while (at < chart.size()) {
            const std::size_t end = chart.find('\n', at);
            // Has to stop the test, not merely report: with npos, end + 1 wraps to 0 and the loop
            // would start again at the top for ever.
            ASSERT_NE(end, std::string::npos) << "the last line ends with a newline";
            const std::string line = chart.substr(at, end - at);
            ++lines;
            if (lines > 1 && lines != 13) {
                EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 14) << "line " << lines;
            }
            at = end + 1;
        }
        EXPECT_EQ(lines, 24);
    }
}

// Reads with no controls given, so these samples must come back complete, control kinds included,
// from the reader's default set.
TEST(Chart, CopyThenPasteGivesTheSameCopedent) {
    for (const auto& [why, copedent] : samples::all()) {
        SCOPED_TRACE(why);
        const LoadResult read = readChart(toChart(copedent));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), copedent);
    }
}

// Replaces the first `from` in the Classic chart.
std::string classicWith(std::string_view from, std::string_view to) {
    std::string chart = ClassicChart;
    const auto at = chart.find(from);
    // A search text that is not in the chart is reported here and the chart comes back unchanged.
    // Calling replace with npos would throw instead, and a case that quietly tested the unaltered
    // chart would be hard to trace.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        chart.replace(at, from.size(), to);
    return chart;
}

// Replaces each line feed with the given ending. A text whose last line has no line feed gets no
// ending there either.
std::string eachLine(std::string_view chart, std::string_view end) {
    std::string out;
    for (const char c : chart) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

// Every variant must give exactly Classic, so what was added may neither be refused nor leak into
// the name or a cell.
TEST(Chart, WhatEditorsAndSpreadsheetsAddIsAccepted) {
    struct Case {
        const char* why;
        std::string text;
    };
    std::string withoutEmptyCells;
    // Strips the tabs at the end of each line, so string 1 of E9th becomes "1", a tab and "F#4".
    // The loop relies on the chart ending in a line feed: otherwise the last find would give npos,
    // end + 1 would wrap to 0 and the rest would never shrink.
    for (std::string_view rest = ClassicChart; !rest.empty();) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        while (line.ends_with('\t'))
            line.remove_suffix(1);
        withoutEmptyCells += std::string(line) + "\n";
        rest.remove_prefix(end + 1);
    }
    const std::string chart = ClassicChart;
    // The lengths are counted by hand. With CR LF the 24 lines make the text 24 characters longer,
    // so size + 22 drops exactly the last CR LF. In the case with blanks on every line, the piece
    // taken starts after the first line feed and leaves out the last one, whose blanks are
    // appended separately. The name's line is kept out of it because blanks after a name belong to
    // the name, as the next test shows.
    const std::vector<Case> cases{
        {"Windows line ends", eachLine(chart, "\r\n")},
        {"no newline at the end", chart.substr(0, chart.size() - 1)},
        {"no CR LF at the end", eachLine(chart, "\r\n").substr(0, chart.size() + 22)},
        {"blanks at the end of every line after the name",
         "copedent\tClassic\n" +
             eachLine(chart.substr(chart.find('\n') + 1, chart.size() - chart.find('\n') - 2),
                      " \t \n") +
             " \t \n"},
        {"tabs after the name", classicWith("Classic\n", "Classic\t\t\n")},
        {"trailing empty cells cut", withoutEmptyCells},
        {"empty lines after", chart + "\n\n \t\n"},
        {"blanks on the line between the necks", classicWith("\n\nC6th", "\n  \t\nC6th")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readChart(c.text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), Classic());
    }
}

// The name has a blank at each end, two together inside, and characters of three and four UTF-8
// bytes. The reader must therefore not trim or collapse it, although it ignores blanks at the end
// of later lines.
TEST(Chart, ANameKeepsItsBlanksAndTakesAnyPrintableText) {
    Copedent copedent = samples::everyChange();
    copedent.name = " \xE2\x99\xAF  sharp rig \xF0\x9F\x8E\xB8 ";
    const LoadResult read = readChart(toChart(copedent));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().name, copedent.name);
}

// The text with each tab replaced, as a web page's copy gives it.
std::string spacesForTabs(std::string text, const std::string& spaces) {
    std::string out;
    // The single character is made a string because both arms of the conditional need one type;
    // adding a bare char to the other arm's string would not compile.
    for (const char c : text)
        out += c == '\t' ? spaces : std::string(1, c);
    return out;
}

// Each case breaks one thing in a valid chart and expects the whole message. Lines and columns
// count from 1, and a column counts characters, not bytes: in "copedent", a tab, "Zoë", a tab and
// "x", the x is at column 14 though it is the 15th byte. When something is absent, the column is
// the one just after the line's last character.
TEST(Chart, AnythingElseIsAnErrorAtItsLineAndColumn) {
    struct Case {
        const char* why;
        std::string text;
        std::string message;
    };
    const std::string chart = ClassicChart;
    // The end of the message for a bad cell under the standard header. It gives the range as 4
    // semitones either way; charts with other controls get a different wording and a range of 6.
    const std::string notChange = " is not a change (empty, 0, +1 to +4 or -1 to -4)";
    // On a string line with a one-digit number and a three-character pitch, the cell under A
    // starts at column 7 and each empty cell before the one in question adds one, which puts RKR,
    // the 13th, at column 19. A bad name is reported at its start, column 10, wherever the control
    // character is, while invalid UTF-8 is reported at the offending byte. The cases that cut the
    // chart short end just after a line feed, so the error falls on column 1 of the line that
    // should have followed.
    const std::vector<Case> cases{
        {"empty", "",
         "line 1, column 1: the text is empty; a chart starts with \"copedent\", a tab and the "
         "name"},
        {"empty first line", "\n" + chart,
         "line 1, column 1: expected \"copedent\", a tab and the name"},
        {"another first word", classicWith("copedent", "Copedent"),
         "line 1, column 1: expected \"copedent\", a tab and the name"},
        {"no name", classicWith("copedent\tClassic", "copedent"),
         "line 1, column 9: expected a tab and the name after \"copedent\""},
        {"only tabs after copedent", classicWith("copedent\tClassic", "copedent\t\t"),
         "line 1, column 9: expected a tab and the name after \"copedent\""},
        {"a second cell after the name", classicWith("Classic\n", "Classic\tE9th\n"),
         "line 1, column 18: unexpected text after the name"},
        {"columns count characters", classicWith("Classic\n", "Zo\xC3\xAB\tx\n"),
         "line 1, column 14: unexpected text after the name"},
        {"name too long", classicWith("Classic", std::string(65, 'n')),
         "line 1, column 10: the name must be 1 to 64 characters"},
        {"control character in the name",
         classicWith("Classic", "Clas\x1B"
                                "sic"),
         "line 1, column 10: the name must not hold control characters"},
        {"a CR alone inside the name", classicWith("Classic", "Clas\rsic"),
         "line 1, column 10: the name must not hold control characters"},
        {"invalid UTF-8", classicWith("Classic", "Cl\xC3\xA4ss\xFF"),
         "line 1, column 15: not UTF-8 text"},
        {"invalid UTF-8 further down", classicWith("D3", "D\xFF"),
         "line 11, column 4: not UTF-8 text"},
        {"header of the wrong neck", classicWith("E9th", "C6th"),
         "line 2, column 1: expected \"E9th\", found \"C6th\""},
        {"header without open", classicWith("E9th\topen", "E9th\tpitch"),
         "line 2, column 6: expected \"open\", found \"pitch\""},
        {"header with controls swapped", classicWith("\tLKL\tLKR", "\tLKR\tLKL"),
         "line 2, column 27: expected \"LKL\", found \"LKR\""},
        {"header short of a control", classicWith("\tRKL\tRKR\n", "\tRKL\n"),
         "line 2, column 40: expected a tab and \"RKR\""},
        {"header with an extra control", classicWith("\tRKL\tRKR\n", "\tRKL\tRKR\tX\n"),
         "line 2, column 45: unexpected text after \"RKR\""},
        {"strings out of order", classicWith("\n2\tEb4", "\n3\tEb4"),
         "line 4, column 1: expected string 2 of E9th, found \"3\""},
        {"string number with a zero", classicWith("\n2\tEb4", "\n02\tEb4"),
         "line 4, column 1: expected string 2 of E9th, found \"02\""},
        {"a string line missing", classicWith("2\tEb4\t\t\t\t\t\t\t\t\t\t\t\t\t-2\n", ""),
         "line 4, column 1: expected string 2 of E9th, found \"3\""},
        {"no open pitch", classicWith("\n7\tF#3\t\t\t\t\t\t\t\t\t\t\t\t\t\n", "\n7\n"),
         "line 9, column 2: expected a tab and the open pitch of string 7"},
        {"a bad open pitch", classicWith("\tAb4", "\tAb9"),
         "line 5, column 3: \"Ab9\" is not a pitch (A to G, maybe # or b, an octave 0 to 8)"},
        {"an empty open pitch", classicWith("\tAb4", "\t"),
         "line 5, column 3: \"\" is not a pitch (A to G, maybe # or b, an octave 0 to 8)"},
        {"an unsigned change", classicWith("\t-2\n", "\t2\n"),
         "line 4, column 19: \"2\" under RKR" + notChange},
        {"a change of 5", classicWith("\t-2\n", "\t-5\n"),
         "line 4, column 19: \"-5\" under RKR" + notChange},
        {"a signed zero", classicWith("\t-2\n", "\t+0\n"),
         "line 4, column 19: \"+0\" under RKR" + notChange},
        {"a blank before a change", classicWith("\t+1\t\t\t\t\t\t\t\t\t\t\t\n", "\t +1\t\n"),
         "line 5, column 8: \" +1\" under B" + notChange},
        {"a word in a cell", classicWith("\t\t+1", "\tup\t+1"),
         "line 5, column 7: \"up\" under A" + notChange},
        {"two digits in a cell", classicWith("\t-2\n", "\t-10\n"),
         "line 4, column 19: \"-10\" under RKR" + notChange},
        {"a fourteenth cell", classicWith("\t-2\n", "\t-2\t+1\n"),
         "line 4, column 22: more than 13 cells: the last control is RKR"},
        {"no line between the necks", classicWith("\n\nC6th", "\nC6th"),
         "line 13, column 1: expected an empty line between the necks"},
        {"ends inside E9th", chart.substr(0, chart.find("9\tD3")),
         "line 11, column 1: the chart ends here; expected string 9 of E9th"},
        {"ends after E9th", chart.substr(0, chart.find("\nC6th")),
         "line 13, column 1: the chart ends here; expected an empty line, then the C6th neck"},
        {"ends before the C6th header", chart.substr(0, chart.find("C6th")),
         "line 14, column 1: the chart ends here; expected the C6th header"},
        {"ends at the last string", chart.substr(0, chart.find("10\tC2")),
         "line 24, column 1: the chart ends here; expected string 10 of C6th"},
        {"text after the chart", chart + "\n  extra",
         "line 26, column 3: unexpected text after the C6th neck"},
        {"a JSON file", "{\n  \"format\": \"tolvane-copedent\"\n}\n",
         "line 1, column 1: expected \"copedent\", a tab and the name"},
        {"a forum's copy: spaces for tabs", spacesForTabs(chart, "    "),
         "line 1, column 1: expected \"copedent\", a tab and the name (this line has spaces "
         "where a chart has tabs: its cells must be separated by tabs)"},
        {"spaces for tabs in the string lines only",
         chart.substr(0, chart.find('\n') + 1) +
             spacesForTabs(chart.substr(chart.find('\n') + 1), " "),
         "line 2, column 1: expected \"E9th\", found \"E9th open A B C 4 5 6 7 8 LKL LKR K RKL "
         "RKR\" (this line has spaces where a chart has tabs: its cells must be separated by "
         "tabs)"},
        {"old Mac line ends", eachLine(chart, "\r"),
         "line 1, column 17: the lines end in a lone carriage return (CR); a chart's lines end "
         "in a line feed (LF) or CR LF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readChart(c.text);
        // Stops at the first case that is wrongly accepted, because the message compared next
        // exists only for a failed read.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
    }
}

// The chart with the cell of string 2 of E9th under pedal A (empty in
// Classic) written as `cell`. RKR's change ends the line, so the cell is no
// trailing blank, which a line may end with.
std::string classicWithCell(std::string_view cell) {
    return classicWith("2\tEb4\t\t", "2\tEb4\t" + std::string(cell) + "\t");
}

// The change is compared for refused spellings as well, so parseChange must also leave the
// expected value behind when ok is false.
TEST(Change, EverySpellingReadsAsItsChangeAndAnyOtherIsRefused) {
    for (const tests::ChangeSpelling& c : tests::changeSpellings()) {
        SCOPED_TRACE(c.why);
        const ParsedChange parsed = parseChange(c.text);
        EXPECT_EQ(parsed.ok, c.accepted);
        EXPECT_EQ(parsed.change, c.change);
    }
}

// Runs the same table through the whole reader, to hold a cell in a chart to the same rules as
// parseChange. An accepted spelling must alter that one cell and nothing else; a refused one must
// be quoted in the message exactly as typed.
TEST(Change, TheChartTakesEverySpellingInACell) {
    for (const tests::ChangeSpelling& c : tests::changeSpellings()) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readChart(classicWithCell(c.text));
        ASSERT_EQ(read.ok(), c.accepted) << read.error();
        if (!c.accepted) {
            EXPECT_EQ(read.error(), "line 4, column 7: \"" + std::string(c.text) +
                                        "\" under A is not a change (empty, 0, +1 to +4 or -1 "
                                        "to -4)");
            continue;
        }
        Copedent want = Classic();
        // Both indexes count from 0 here: control 0 is A and string 1 is the chart's string 2.
        // setMove, used further down, takes the string's number counted from 1 instead.
        want.neck(NeckId::E9th).changes[0][1] = c.change;
        EXPECT_EQ(read.value(), want);
    }
}

// No change and a change of 0 are different values: the first is written as an empty cell, the
// second as "0". Classic has such a 0 on string 1 of C6th under RKL, so merging the two would lose
// data.
TEST(Change, IsWrittenSignedAndReadsBack) {
    const std::vector<std::pair<std::optional<int>, std::string>> cases{
        {std::nullopt, ""}, {0, "0"},   {1, "+1"}, {4, "+4"},
        {-1, "-1"},         {-4, "-4"}, {2, "+2"}, {-3, "-3"}};
    for (const auto& [change, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(changeText(change), text);
        const ParsedChange back = parseChange(changeText(change));
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.change, change);
    }
}

// A fourteen-string E9/B6 of one neck with its own controls: two pedals, a
// left knee lever, a right knee lever with a half stop on string 2, moves
// past a major third, and two declared splits.
Copedent fourteenStrings() {
    Copedent c;
    c.name = "Fourteen";
    // This order gives the indexes used below: 0 is P1, 1 is P2, 2 is LKL and 3 is RKR. It is also
    // the order of the chart's columns and the one a split has to follow.
    c.controls = {{"P1", ControlKind::Pedal},
                  {"P2", ControlKind::Pedal},
                  {"LKL", ControlKind::LeftKnee},
                  {"RKR", ControlKind::RightKnee}};
    Neck& neck = c.neck(NeckId::E9th);
    // Emptied first so that the neck holds exactly the fourteen pitches pushed next. They are
    // spelled with sharps, but toChart writes G#4 as Ab4 and D#4 as Eb4, so searches in the chart
    // must use its spelling.
    neck.strings.clear();
    for (const char* pitch :
         {"G#4", "F#4", "D#4", "E4", "B3", "G#3", "F#3", "E3", "D3", "B2", "G#2", "E2", "B1", "E1"})
        neck.strings.push_back(*parsePitch(pitch));
    // Arguments are the control's index from 0, the string's number from 1, and the move. This one
    // raises string 5 by 2 under P1.
    neck.setMove(0, 5, Move{2, std::nullopt});
    neck.setMove(0, 10, Move{2, std::nullopt});
    neck.setMove(1, 3, Move{1, std::nullopt});
    neck.setMove(1, 14, Move{5, std::nullopt});
    neck.setMove(2, 4, Move{1, std::nullopt});
    // Full stop first, half stop second. The chart writes them the other way round, so this move
    // reads "-1/-2" there.
    neck.setMove(3, 2, Move{-2, -1});
    neck.setMove(3, 5, Move{-1, std::nullopt});
    neck.setMove(3, 13, Move{-6, std::nullopt});
    // A split needs a string that its first control raises and its second lowers. For P1+RKR that
    // is string 5, with +2 and -1. For P2+RKR it is string 13, with the +1 set on the next line
    // and the -6 above; without that +1 the second split would have no common string.
    neck.splits = {{0, 3}, {1, 3}};
    neck.setMove(1, 13, Move{1, std::nullopt});
    // A neck without strings is one the guitar lacks: its chart then has no empty line and no C6th
    // block, and ends with the splits line.
    c.neck(NeckId::C6th).strings.clear();
    return c;
}

// Checks the start and the end of the chart. A string line has six fields here, for four controls,
// so the cell count follows the guitar's controls and is not fixed at 13.
TEST(GuitarChart, ABlockPerNeckALinePerStringPairsAndSplits) {
    const std::string chart = toChart(fourteenStrings());
    // The inner find locates the line feed before string 3 and the outer one the line feed that
    // ends its line, so the compared text stops after the third string.
    EXPECT_EQ(chart.substr(0, chart.find('\n', chart.find("\n3\t") + 1)),
              "copedent\tFourteen\n"
              "E9th\topen\tP1\tP2\tLKL\tRKR\n"
              "1\tAb4\t\t\t\t\n"
              "2\tF#4\t\t\t\t-1/-2\n"
              "3\tEb4\t\t+1\t\t");
    EXPECT_TRUE(chart.ends_with("14\tE1\t\t+5\t\t\nsplits\tP1+RKR\tP2+RKR\n")) << chart;
}

// A chart names its controls but does not say what kind each is, so the reader takes the kinds
// from the controls passed to it. Each guitar is read twice, once against its own controls and
// once against the default ones, and just the kinds may differ between the two.
TEST(GuitarChart, CopyThenPasteGivesTheSameGuitarWithTheKindsInForce) {
    struct Case {
        const char* why;
        Copedent copedent;
    };
    const std::vector<Case> cases{{"Classic", Classic()},
                                  {"Standard", Standard()},
                                  {"Universal 12", Universal12()},
                                  {"fourteen strings", fourteenStrings()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string chart = toChart(c.copedent);
        // With the guitar itself in force, every kind is its own.
        const LoadResult same = readChart(chart, c.copedent.controls);
        ASSERT_TRUE(same) << same.error();
        EXPECT_EQ(same.value(), c.copedent);
        // With Classic in force, the names it shares take its kinds and the
        // others are pedals; nothing else differs.
        const LoadResult overClassic = readChart(chart);
        ASSERT_TRUE(overClassic) << overClassic.error();
        Copedent want = c.copedent;
        // Works out the expected kinds separately from the reader: P1 is not among the default
        // names, so it becomes a pedal, while LKL is and keeps the default's left knee kind.
        for (Control& control : want.controls) {
            const auto shared = controlIndex(defaultControls(), control.name);
            control.kind = shared ? defaultControls()[static_cast<std::size_t>(*shared)].kind
                                  : ControlKind::Pedal;
        }
        EXPECT_EQ(overClassic.value(), want);
        // Writing the result again gives the same text even where kinds changed, since no kind is
        // written.
        EXPECT_EQ(toChart(overClassic.value()), chart);
    }
}

// Reads a twelve-string guitar over the default controls and spells out the result by name. LKV
// and lock become pedals because the defaults have no such names, whatever kind Universal12 gives
// them; LKL, LKR and RKR are found there and take their knee kinds.
TEST(GuitarChart, KindsComeFromTheCopedentInForce) {
    const LoadResult read = readChart(toChart(Universal12()));
    ASSERT_TRUE(read) << read.error();
    const Controls& controls = read.value().controls;
    ASSERT_EQ(controls.size(), Universal12().controls.size());
    const std::vector<std::pair<std::string, ControlKind>> kinds{
        {"LKL", ControlKind::LeftKnee}, {"LKV", ControlKind::Pedal},
        {"lock", ControlKind::Pedal},   {"LKR", ControlKind::LeftKnee},
        {"P1", ControlKind::Pedal},     {"RKR", ControlKind::RightKnee}};
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        const auto at = controlIndex(controls, name);
        ASSERT_TRUE(at);
        EXPECT_EQ(controls[static_cast<std::size_t>(*at)].kind, kind);
    }
    EXPECT_FALSE(read.value().has(NeckId::C6th));
    EXPECT_EQ(read.value().neck(NeckId::E9th).stringCount(), 12);
}

// After a one-neck chart an empty line could also announce C6th, so the reader has to go on to the
// end of the text before it can tell. The controls in force are empty here, which affects the
// kinds, so the comparison is limited to the neck.
TEST(GuitarChart, EmptyLinesMayFollowAOneNeckChart) {
    const LoadResult read =
        readChart(eachLine(toChart(fourteenStrings()), "\r\n") + "\r\n \t\n\n", {});
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().neck(NeckId::E9th), fourteenStrings().neck(NeckId::E9th));
}

// The fourteen-string chart with the first `from` replaced.
std::string fourteenWith(std::string_view from, std::string_view to) {
    // The chart is generated, not a literal, so the search text must match what toChart writes,
    // such as "-1/-2" with the half stop first.
    std::string chart = toChart(fourteenStrings());
    const auto at = chart.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        chart.replace(at, from.size(), to);
    return chart;
}

TEST(GuitarChart, AnythingElseIsAnErrorAtItsLineAndColumn) {
    struct Case {
        const char* why;
        std::string text;
        std::string message;
    };
    const std::string chart = toChart(fourteenStrings());
    const std::string fifteenth = "15\tC1\t\t\t\t\n";
    const std::string withSixteen = fourteenWith("splits", fifteenth + "16\tC1\t\t\t\t\nsplits");
    // Columns follow from the header and cell widths. Under RKR on string 2 the cell starts at
    // column 10, after the pitch and three empty cells. On the splits line the first split starts
    // at column 8 and the second at 15. In the header of 25 controls, Q5 to Q25 follow the four
    // original names, and Q25, the 25th, starts at column 100. The P2+LKL case fails because LKL
    // only raises, on string 4, so there is no string it lowers.
    const std::vector<Case> cases{
        {"a pair that moves more at its half stop", fourteenWith("-1/-2", "-2/-1"),
         "line 4, column 10: \"-2/-1\" under RKR: a half-stop pair moves less at the half stop "
         "than at the full stop"},
        {"a pair both ways", fourteenWith("-1/-2", "+1/-2"),
         "line 4, column 10: \"+1/-2\" under RKR: a half-stop pair does not move both ways"},
        {"a pair cut short", fourteenWith("-1/-2", "-1/"),
         "line 4, column 10: \"-1/\" under RKR: a move is empty, 0, or signed from -6 to +6, or "
         "a half-stop pair such as -1/-2"},
        {"a move past a tritone", fourteenWith("\t+5\t", "\t+7\t"),
         "line 16, column 8: \"+7\" under P2: a move is empty, 0, or signed from -6 to +6, or a "
         "half-stop pair such as -1/-2"},
        {"a fifteenth string out of its place", fourteenWith("splits", "16\tC1\nsplits"),
         "line 17, column 1: expected string 15 of E9th, found \"16\""},
        {"a seventeenth string", fourteenWith("splits", fifteenth + "16\tC1\n17\tC1\nsplits"),
         "line 19, column 1: a string 17: a neck has 10 to 16 strings"},
        {"a seventeenth string after the sixteenth",
         withSixteen.substr(0, withSixteen.find("splits")) + "17\tB0\n",
         "line 19, column 1: a string 17: a neck has 10 to 16 strings"},
        {"a split of an unknown control", fourteenWith("P2+RKR", "P2+RKX"),
         "line 17, column 15: \"P2+RKX\": \"RKX\" is no control of the header"},
        {"a split out of window order", fourteenWith("P2+RKR", "RKR+P2"),
         "line 17, column 15: \"RKR+P2\": a split names its controls in the window's order"},
        {"a split without its plus", fourteenWith("P2+RKR", "P2RKR"),
         "line 17, column 15: \"P2RKR\" is not a split: two controls joined by \"+\""},
        {"a split twice", fourteenWith("P2+RKR", "P1+RKR"),
         "line 17, column 15: the split \"P1+RKR\" appears twice"},
        {"a split on no common string", fourteenWith("P2+RKR", "P2+LKL"),
         "line 17, column 15: \"P2+LKL\": P2 raises and LKL lowers no common string of E9th"},
        {"a splits line with none", fourteenWith("\tP1+RKR\tP2+RKR", ""),
         "line 17, column 7: expected a tab and a split: two controls joined by \"+\""},
        {"a header naming a control twice", fourteenWith("\tLKL\t", "\tP1\t"),
         "line 2, column 17: the control \"P1\" appears twice"},
        {"a header with a name that is none", fourteenWith("\tLKL\t", "\tL K\t"),
         "line 2, column 17: \"L K\": a control's name is 1 to 8 ASCII letters and digits"},
        {"a header of 25 controls",
         fourteenWith("\tRKR\n",
                      "\tRKR\tQ5\tQ6\tQ7\tQ8\tQ9\tQ10\tQ11\tQ12\tQ13\tQ14\tQ15\tQ16\tQ17\tQ18\tQ19"
                      "\tQ20\tQ21\tQ22\tQ23\tQ24\tQ25\n"),
         "line 2, column 100: more than 24 controls"},
        {"a second neck's header of other controls", chart + "\nC6th\topen\tP1\tP2\tLKL\n",
         "line 19, column 20: expected a tab and \"RKR\""},
        {"text after a one-neck chart's empty line", chart + "\nextra\n",
         "line 19, column 1: expected \"C6th\", found \"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readChart(c.text, fourteenStrings().controls);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
    }
}

// The default thirteen controls do not tie a chart to plain moves or to two necks of ten strings.
// Both guitars are validated first, so a failure afterwards concerns the chart and not an
// impossible guitar, and both are read with the default controls, which restores their kinds
// exactly.
TEST(GuitarChart, TheWindowsThirteenTakeHalfStopsSplitsAndMoreStrings) {
    Copedent halfStop = Classic();
    halfStop.name = "Classic, RKR half stop";
    // Control 12 is RKR. Its plain -2 on string 2 of Classic becomes a pair that stops at -1 on
    // the way.
    halfStop.neck(NeckId::E9th).setMove(12, 2, Move{-2, -1});
    halfStop.neck(NeckId::E9th).splits = {{0, 10}}; // A+K on strings 5 and 10
    Copedent elevenStrings = Classic();
    elevenStrings.name = "Eleven, one neck";
    elevenStrings.neck(NeckId::E9th).strings.push_back(*parsePitch("E2"));
    // K lowers the added eleventh string by 1, so the extra line has a cell that must survive the
    // round trip.
    elevenStrings.neck(NeckId::E9th).setMove(10, 11, Move{-1, std::nullopt});
    elevenStrings.neck(NeckId::C6th) = {};
    elevenStrings.neck(NeckId::C6th).strings.clear();
    for (const Copedent& c : {halfStop, elevenStrings}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(validate(c), std::nullopt);
        const LoadResult read = readChart(toChart(c));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value(), c);
    }
}

// A header close to the controls in force is held to them, so a slip is reported at its column.
// Under unrelated controls the same header may stand as another guitar's, which is why each text
// is read twice. The expected names in the messages come from the controls passed in, not from the
// defaults.
TEST(GuitarChart, AHeaderIsCheckedAgainstTheControlsInForce) {
    const Controls& universal = Universal12().controls;
    const std::string chart = toChart(Universal12());
    struct Case {
        const char* why;
        std::string from, to;
        std::string message;
    };
    // The swapped names and the added column can be read as other guitars. The case without RKR is
    // exempt from that second check: its header is one control short while its string lines keep
    // their cells. The exemption is tied to the replacement text "\tRKL\n", so editing that case
    // means editing the condition in the loop as well.
    const std::vector<Case> cases{
        {"two controls swapped", "\tP1\tP2\t", "\tP2\tP1\t",
         "line 2, column 28: expected \"P1\", found \"P2\""},
        {"the last control left off, its cells kept", "\tRKL\tRKR\n", "\tRKL\n",
         "line 2, column 55: expected a tab and \"RKR\""},
        {"an empty column after the controls", "\tRKL\tRKR\n", "\tRKL\tRKR\tP9\n",
         "line 2, column 60: unexpected text after \"RKR\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string text = chart;
        // A search text missing from the chart makes replace throw std::out_of_range, which
        // GoogleTest reports as a failure, so no case can run on an unaltered chart.
        text.replace(text.find(c.from), c.from.size(), c.to);
        const LoadResult read = readChart(text, universal);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
        // Over other controls in force, it is a guitar of its own.
        EXPECT_TRUE(readChart(text, fourteenStrings().controls) || c.to == "\tRKL\n");
    }
}

} // namespace
} // namespace tolvane::copedent
