// Seeded random scenarios: action sequences over every verb and every
// control (hidden ones included), with junk names, junk lines, text beyond
// ASCII and control characters, run through the headless back end and then
// through the real window. Both must print the same bytes, and after every
// action the dump must show a consistent window: row 0 reads "0" to "24",
// every fret cell is empty or the note that many semitones above its
// string's open note, each radio group has exactly one button checked, and
// the chord types show exactly in Get Chord mode.
#include "tests/common/form_invariants.h"
#include "tests/common/note_names.h"
#include "tests/common/random_actions.h"
#include "tools/driver/driver.h"
#include "tools/driver/model_backend.h"
#include "tools/driver/widgets_backend.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane::driver {
namespace {

using tests::kNotes;
using tests::positionOf;

// ---- Generating scenarios ----------------------------------------------------

// A scenario of the given number of random actions, each followed by a dump,
// with now and then a "\r\n" ending.
std::string writeScenario(unsigned seed, int actions) {
    robustness::RandomActions random(seed);
    std::mt19937 endings(seed);
    std::string script;
    for (int i = 0; i < actions; ++i) {
        script += random.next();
        script += endings() % 4 == 0 ? "\r\n" : "\n";
        script += "dump\n";
    }
    return script;
}

// ---- Reading dumps -----------------------------------------------------------

// The JSON strings of a dump line; the cells hold note names, digits or "".
std::vector<std::string> jsonValues(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while ((i = line.find('"', i)) != std::string::npos) {
        std::string value;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\')
                ++i;
            value += line[i];
        }
        out.push_back(value);
        ++i;
    }
    return out;
}

// Checks every dump in the output; returns what is wrong, empty if nothing.
std::string checkDumps(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::string wrong;
    int dumps = 0;
    std::map<std::string, std::string> states; // RadioButtonN and GroupBox3
    while (std::getline(in, line)) {
        const std::string where = "dump " + std::to_string(dumps + 1) + ": ";
        if (line.rfind("RadioButton", 0) == 0 || line.rfind("GroupBox3 ", 0) == 0) {
            const std::size_t blank = line.find(' ');
            states[line.substr(0, blank)] = line.substr(blank + 1);
        } else if (line.rfind("row ", 0) == 0) {
            const int row = std::stoi(line.substr(4));
            const std::vector<std::string> cells = jsonValues(line);
            if (cells.size() != 25) {
                wrong += where + "row " + std::to_string(row) + " has " +
                         std::to_string(cells.size()) + " cells\n";
                continue;
            }
            for (int col = 0; col < 25; ++col) {
                const std::string& cell = cells[static_cast<std::size_t>(col)];
                std::string want;
                if (row == 0) {
                    want = std::to_string(col);
                } else {
                    const int open = positionOf(cells[0]);
                    if (open < 0) {
                        wrong += where + "open note \"" + cells[0] + "\" of string " +
                                 std::to_string(row) + "\n";
                        break;
                    }
                    want = cell.empty() && col > 0
                               ? ""
                               : std::string(kNotes[static_cast<std::size_t>((open + col) % 12)]);
                }
                if (cell != want) {
                    std::ostringstream problem;
                    problem << where << "cell (" << col << ", " << row << ") holds \"" << cell
                            << "\", want \"" << want << "\"\n";
                    wrong += problem.str();
                }
            }
        } else if (line == "end") {
            ++dumps;
            const auto checkedOf = [&](int first, int last) {
                int count = 0;
                for (int i = first; i <= last; ++i)
                    count += states["RadioButton" + std::to_string(i)] == "checked" ? 1 : 0;
                return count;
            };
            if (checkedOf(1, 2) != 1 || checkedOf(3, 4) != 1 || checkedOf(5, 12) != 1)
                wrong += where + "a radio group without exactly one checked button\n";
            const bool chordMode = states["RadioButton4"] == "checked";
            if (states["GroupBox3"] != (chordMode ? "visible" : "hidden"))
                wrong += where + "GroupBox3 is " + states["GroupBox3"] + " in " +
                         (chordMode ? "Get Chord" : "Get Note") + " mode\n";
            states.clear();
        }
    }
    if (dumps == 0)
        wrong += "no dump in the output\n";
    return wrong;
}

// The first line where two outputs part, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool moreA = static_cast<bool>(std::getline(ia, la));
        const bool moreB = static_cast<bool>(std::getline(ib, lb));
        if (!moreA && !moreB)
            return "outputs differ only in their last line ending";
        if (la != lb || moreA != moreB)
            return "line " + std::to_string(n) + ":\n  model:   " + (moreA ? la : "(end)") +
                   "\n  widgets: " + (moreB ? lb : "(end)");
    }
}

// ---- The test ----------------------------------------------------------------

constexpr int kBlocks = 10;
constexpr int kScenariosPerBlock = 30;
constexpr int kActions = 20;

class RandomScenarios : public ::testing::TestWithParam<int> {};

TEST_P(RandomScenarios, BothBackEndsPrintTheSameAndEveryDumpIsConsistent) {
    for (int i = 0; i < kScenariosPerBlock; ++i) {
        const unsigned seed = static_cast<unsigned>(GetParam() * kScenariosPerBlock + i + 1);
        const std::string script = writeScenario(seed, kActions);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", scenario:\n" + script);

        std::string model;
        {
            ModelBackend backend;
            model = runScript(backend, script);
        }
        std::string widgets;
        {
            WidgetsBackend backend;
            widgets = runScript(backend, script);
        }
        ASSERT_TRUE(model == widgets) << firstDifference(model, widgets);
        const std::string wrong = checkDumps(model);
        ASSERT_EQ(wrong, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomScenarios, ::testing::Range(0, kBlocks));

// The checker itself must see a broken fretboard, or the test above proves nothing.
TEST(CheckDumps, FindsEachKindOfInconsistency) {
    ModelBackend backend;
    const std::string good = runScript(backend, "dump\n");
    ASSERT_EQ(checkDumps(good), "");

    const auto broken = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    EXPECT_NE(checkDumps(broken("\"23\" \"24\"", "\"23\" \"25\"")), "");            // row 0
    EXPECT_NE(checkDumps(broken("row 1 \"F#\" \"G\"", "row 1 \"F#\" \"Ab\"")), ""); // a fret
    EXPECT_NE(checkDumps(broken("row 2 \"Eb\"", "row 2 \"Db\"")), "");              // open note
    EXPECT_NE(checkDumps(broken("row 3 \"Ab\" \"A\"", "row 3 \"Ab\"")), "");        // 24 cells
    EXPECT_NE(checkDumps(broken("RadioButton2 unchecked", "RadioButton2 checked")), "");
    EXPECT_NE(checkDumps(broken("GroupBox3 hidden", "GroupBox3 visible")), "");
    EXPECT_NE(checkDumps(""), "");
    // A blanked fret cell is fine.
    EXPECT_EQ(checkDumps(broken("row 1 \"F#\" \"G\"", "row 1 \"F#\" \"\"")), "");
}

} // namespace
} // namespace tolvane::driver
