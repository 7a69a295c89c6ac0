// Endless seeded random lines for tolvane-driver, made one at a time so that
// a long run holds only the line at hand: every verb on every control
// (hidden ones and wrong ones included), good and bad list indexes, text
// typed and pasted with notes, blanks, characters beyond ASCII, control
// characters and invalid UTF-8, trace switches, comments, junk lines, and now
// and then a dump.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::robustness {

// Each next() draws a case number from one seeded engine, and the chosen case draws its name,
// index or text from the same engine. The lists are filled by construction and then stay fixed, so
// random_ is the state that moves between calls. Adding or reordering a draw or a list entry
// changes what a given seed produces. The standard library matters too, since it decides how
// uniform_int_distribution maps the engine's numbers.
class RandomActions {
public:
    explicit RandomActions(unsigned seed) : random_(static_cast<std::mt19937::result_type>(seed)) {
        for (int i = 1; i <= 16; ++i)
            buttons_.push_back("Button" + std::to_string(i));
        for (int i = 1; i <= 12; ++i)
            radios_.push_back("RadioButton" + std::to_string(i));
        for (int i = 1; i <= 17; ++i)
            others_.push_back("Label" + std::to_string(i));
        // Near misses sit among the other names: Button0 and Button17 lie just outside 1 to 16,
        // RadioButton13 just past 12, and edit1 differs from Edit1 by case alone.
        others_.insert(others_.end(),
                       {"GroupBox1", "GroupBox2", "GroupBox3", "StringGrid1", "Edit1", "ListBox1",
                        "Button0", "Button17", "RadioButton13", "ListBox", "SteelGuitar", "edit1"});
    }

    // The next line, without its line ending.
    std::string next() {
        // The number of labels on a case is its weight: radio clicks take 4 of 24 draws, button
        // clicks 3, and the default takes 22 and 23. A case numbered 24 or more is reached only if
        // this bound grows.
        switch (below(24)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return "click " + pick(radios_);
        case 4:
        case 5:
        case 6:
            return "click " + pick(buttons_);
        case 7:
            return "click " + pick(others_);
        case 8:
        case 9:
            return "select ListBox1 " + std::to_string(below(12));
        case 10:
            return "select ListBox1 " + pick(badIndexes_);
        case 11:
        case 12:
            return "type Edit1 " + text(1 + below(3));
        case 13:
            return "paste Edit1 " + text(below(4));
        case 14:
            return "paste Edit1 " + std::string(static_cast<std::size_t>(below(300)), 'E');
        case 15:
            return "backspace Edit1";
        case 16:
            return "clear Edit1";
        case 17:
            return "fire " + pick(buttons_);
        case 18:
            return below(2) ? "trace on" : "trace off";
        case 19:
            // Crosses verbs with names and arguments that may not fit: "select RadioButton3" lacks
            // an index, "clear Label2 x" has a word too many.
            return pick({"type", "paste", "select", "backspace", "clear", "fire"}) + " " +
                   pick(below(2) ? radios_ : others_) + (below(2) ? " x" : "");
        case 20:
            return pick(junk_);
        case 21:
            // One draw in 24, then one in 4: a dump about every 96 lines.
            return below(4) == 0 ? "dump" : "click Button15";
        default:
            return "click GroupBox1";
        }
    }

private:
    std::string text(int pieces) {
        std::string out;
        for (int i = 0; i < pieces; ++i)
            out += pick(pieces_);
        return out;
    }

    // Needs n of at least 1; the range 0 to n - 1 is undefined for the distribution otherwise.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Returns a copy, so a temporary list will do, as next() passes for its verbs. The list must
    // not be empty.
    std::string pick(const std::vector<std::string>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    std::mt19937 random_;
    std::vector<std::string> buttons_;
    std::vector<std::string> radios_;
    std::vector<std::string> others_;
    // "12" is the first index past the 0 to 11 of the ordinary selections, and the twenty nines
    // exceed 64 bits. The empty entry leaves a line ending in its blank.
    const std::vector<std::string> badIndexes_{"12", "-1", "+3",  "",
                                               " 2", "x",  "007", "99999999999999999999"};
    // Pieces are joined whole, and none starts with a UTF-8 continuation byte, so the lone \xc3
    // stays invalid whatever follows it. None holds a line feed, which keeps each result a single
    // line.
    const std::vector<std::string> pieces_{"C",
                                           "C#",
                                           "D",
                                           "Db",
                                           "Eb",
                                           "E",
                                           "b",
                                           "Gb",
                                           "D#",
                                           " ",
                                           "c",
                                           "\xc3\xa9",
                                           "\xf0\x9f\x98\x80",
                                           "\xcc\x81",
                                           "\xd7\x93",
                                           "\t",
                                           "\x01",
                                           "\x7f",
                                           "\xff",
                                           "\xc3",
                                           "\"",
                                           "G#",
                                           "x",
                                           "\\",
                                           "#",
                                           "\xef\xbd\x83",
                                           "\xcd\xb8",
                                           "\xf4\x8f\xbf\xbf",
                                           "\xc2\x85"};
    // The last entry passes its length, 13 characters and the NUL; without it the string would end
    // before the NUL and be an ordinary click.
    const std::vector<std::string> junk_{"jump Button2",
                                         "Click Button2",
                                         "dump now",
                                         "trace",
                                         "# a comment",
                                         "",
                                         "   ",
                                         " click Button2",
                                         "click",
                                         "\xff\xfe",
                                         "type Edit1 \xc3(",
                                         "click Button2\r",
                                         std::string("click Button2\0", 14)};
};

} // namespace tolvane::robustness
