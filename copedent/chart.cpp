// The plain-text chart that goes through the clipboard: tab-separated, one
// row per string, one column per control, as players keep copedents in
// spreadsheets. The reader takes what a spreadsheet or an editor adds to a
// copied chart (Windows line ends, trailing blanks, cut-off empty cells) and
// nothing else, and names the line and column of the first thing wrong.
#include "io.h"

#include "move_text.h"
#include "utf8.h"

#include <algorithm>
#include <vector>

namespace tolvane::copedent {

namespace {

// Raised while reading, caught at the edge of readChart().
struct Problem {
    int line;
    std::size_t column;
    std::string what;
};

// Appended piece by piece: a literal put before a temporary string inserts
// at its front, which gcc 12 warns may overlap (-Wrestrict) once inlined.
std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string_view withoutTrailing(std::string_view line, std::string_view blanks) {
    const auto last = line.find_last_not_of(blanks);
    return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

struct Field {
    std::string_view text;
    std::size_t offset; // in bytes from the start of the line
};

std::vector<Field> fieldsOf(std::string_view line) {
    std::vector<Field> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back({line.substr(start), start});
            return fields;
        }
        fields.push_back({line.substr(start, tab - start), start});
        start = tab + 1;
    }
}

class ChartReader {
public:
    explicit ChartReader(std::string_view text) : text_(text) {}

    Copedent read() {
        Copedent copedent;
        copedent.name = readName();
        for (std::size_t n = 0; n < NeckNames.size(); ++n) {
            if (n > 0)
                readSeparator(NeckNames[n]);
            readHeader(NeckNames[n]);
            for (int s = 1; s <= StringCount; ++s)
                readString(NeckNames[n], s, copedent.necks[n]);
        }
        readEnd();
        return copedent;
    }

private:
    // The next line without its line end, or nothing past the end of the text.
    std::optional<std::string_view> nextLine() {
        if (at_ >= text_.size())
            return std::nullopt;
        const auto newline = text_.find('\n', at_);
        const auto end = newline == std::string_view::npos ? text_.size() : newline;
        std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++lineNumber_;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line_ = line;
        return line;
    }

    std::string_view lineExpected(std::string_view what) {
        if (const auto line = nextLine())
            return *line;
        ++lineNumber_;
        line_ = {};
        fail(0, "the chart ends here; expected " + std::string(what));
    }

    [[noreturn]] void fail(std::size_t offset, std::string what) const {
        const std::size_t column = utf8::characterCount(line_.substr(0, offset)) + 1;
        throw Problem{lineNumber_, column, std::move(what)};
    }

    std::string readName() {
        if (text_.empty()) {
            lineNumber_ = 1;
            fail(0, "the text is empty; a chart starts with \"copedent\", a tab and the name");
        }
        // The name is taken as written, trailing spaces too, so that a copy
        // pastes back the same; a name holds no tab, so tabs after it are
        // empty cells.
        const std::string_view line = withoutTrailing(lineExpected("the name"), "\t");
        const auto tab = line.find('\t');
        if (line.substr(0, tab) != "copedent")
            fail(0, "expected \"copedent\", a tab and the name");
        if (tab == std::string_view::npos)
            fail(line.size(), "expected a tab and the name after \"copedent\"");
        const std::size_t nameAt = tab + 1;
        const auto nameEnd = line.find('\t', nameAt);
        const std::string_view name = line.substr(nameAt, nameEnd - nameAt);
        if (const auto problem = nameProblem(name))
            fail(nameAt, *problem);
        if (nameEnd != std::string_view::npos)
            fail(nameEnd + 1, "unexpected text after the name");
        return std::string(name);
    }

    void readSeparator(std::string_view nextNeck) {
        const std::string_view line =
            lineExpected("an empty line, then the " + std::string(nextNeck) + " neck");
        if (!withoutTrailing(line, " \t").empty())
            fail(0, "expected an empty line between the necks");
    }

    void readHeader(std::string_view neck) {
        const std::string_view line =
            withoutTrailing(lineExpected("the " + std::string(neck) + " header"), " \t");
        std::vector<std::string_view> expected{neck, "open"};
        expected.insert(expected.end(), ControlCaptions.begin(), ControlCaptions.end());
        const std::vector<Field> fields = fieldsOf(line);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (i >= fields.size())
                fail(line.size(), "expected a tab and " + inQuotes(expected[i]));
            if (fields[i].text != expected[i])
                fail(fields[i].offset,
                     "expected " + inQuotes(expected[i]) + ", found " + inQuotes(fields[i].text));
        }
        if (fields.size() > expected.size())
            fail(fields[expected.size()].offset, "unexpected text after \"RKR\"");
    }

    void readString(std::string_view neck, int string, Neck& into) {
        const std::string number = std::to_string(string);
        const std::string_view line =
            withoutTrailing(lineExpected("string " + number + " of " + std::string(neck)), " \t");
        const std::vector<Field> fields = fieldsOf(line);
        if (fields[0].text != number)
            fail(0, "expected string " + number + " of " + std::string(neck) + ", found " +
                        inQuotes(fields[0].text));
        if (fields.size() < 2)
            fail(line.size(), "expected a tab and the open pitch of string " + number);
        const auto open = parsePitch(fields[1].text);
        if (!open)
            fail(fields[1].offset, inQuotes(fields[1].text) +
                                       " is not a pitch (A to G, maybe # or b, an octave 0 to 8)");
        into.strings[static_cast<std::size_t>(string - 1)] = *open;

        constexpr std::size_t firstCell = 2;
        if (fields.size() > firstCell + ControlCount)
            fail(fields[firstCell + ControlCount].offset,
                 "more than 13 cells: the last control is RKR");
        for (std::size_t i = firstCell; i < fields.size(); ++i) {
            const Field& cell = fields[i];
            const ParsedChange parsed = parseChange(cell.text);
            if (!parsed.ok)
                fail(cell.offset, inQuotes(cell.text) + " under " +
                                      std::string(ControlCaptions[i - firstCell]) +
                                      " is not a change (empty, 0, +1 to +4 or -1 to -4)");
            into.changes[i - firstCell][static_cast<std::size_t>(string - 1)] = parsed.change;
        }
    }

    void readEnd() {
        while (const auto line = nextLine()) {
            const auto text = line->find_first_not_of(" \t");
            if (text != std::string_view::npos)
                fail(text, "unexpected text after the C6th neck");
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int lineNumber_ = 0;
    std::string_view line_;
};

std::string located(int line, std::size_t column, std::string_view what) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           std::string(what);
}

} // namespace

std::string toChart(const Copedent& copedent) {
    std::string out = "copedent\t" + copedent.name + "\n";
    for (std::size_t n = 0; n < copedent.necks.size(); ++n) {
        const Neck& neck = copedent.necks[n];
        if (neck.strings.empty())
            continue;
        if (n > 0)
            out += "\n";
        out += std::string(NeckNames[n]) + "\topen";
        for (const Control& control : copedent.controls) {
            out += '\t';
            out += control.name;
        }
        out += "\n";
        for (int s = 1; s <= neck.stringCount(); ++s) {
            out += std::to_string(s) + "\t" + pitchName(neck.open(s));
            for (int control = 0; control < copedent.controlCount(); ++control) {
                out += '\t';
                out += moveText(neck.move(control, s));
            }
            out += "\n";
        }
        if (!neck.splits.empty()) {
            out += "splits";
            for (const Split& split : neck.splits)
                out += "\t" + copedent.controls[static_cast<std::size_t>(split.raise)].name + "+" +
                       copedent.controls[static_cast<std::size_t>(split.lower)].name;
            out += "\n";
        }
    }
    return out;
}

namespace {

// Line `number` (from 1) of the text, without its line end.
std::string_view lineAt(std::string_view text, int number) {
    std::size_t start = 0;
    for (int line = 1; line < number; ++line) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    std::string_view line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// A chart's line with spaces for its tabs: no tab, and its first word one a
// chart line starts with ("copedent", a neck, a string number) followed by
// more words.
bool spacedChartLine(std::string_view line) {
    if (line.find('\t') != std::string_view::npos)
        return false;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos ||
        line.find_first_not_of(' ', space) == std::string_view::npos)
        return false;
    const std::string_view first = line.substr(0, space);
    if (first == "copedent" || first == NeckNames[0] || first == NeckNames[1])
        return true;
    for (int s = 1; s <= StringCount; ++s) {
        if (first == std::to_string(s))
            return true;
    }
    return false;
}

} // namespace

LoadResult readChart(std::string_view text) {
    if (const auto bad = utf8::firstInvalidByte(text)) {
        const std::string_view before = text.substr(0, *bad);
        const auto lineStart = before.rfind('\n');
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        const std::size_t column = utf8::characterCount(before.substr(
                                       lineStart == std::string_view::npos ? 0 : lineStart + 1)) +
                                   1;
        return LoadResult::failure(located(static_cast<int>(line), column, "not UTF-8 text"));
    }
    // Lines ended by a lone CR (old Mac editors) read as one long line, whose
    // first complaint would be about a character far along it: say what it is.
    if (const auto cr = text.find('\r'); text.find('\n') == std::string_view::npos &&
                                         cr != std::string_view::npos && cr + 1 < text.size())
        return LoadResult::failure(located(1, utf8::characterCount(text.substr(0, cr)) + 1,
                                           "the lines end in a lone carriage return (CR); a "
                                           "chart's lines end in a line feed (LF) or CR LF"));
    try {
        Copedent copedent = ChartReader(text).read();
        // Every rule of validate() was checked above at its place; this is a
        // last guard that no unsound copedent leaves the reader.
        if (const auto problem = validate(copedent))
            return LoadResult::failure(located(1, 1, *problem));
        return copedent;
    } catch (const Problem& problem) {
        // A chart copied from a forum page often has its tabs turned into
        // spaces; the complaint alone would not say so.
        std::string what = problem.what;
        if (spacedChartLine(lineAt(text, problem.line)))
            what += " (this line has spaces where a chart has tabs: its cells must be separated "
                    "by tabs)";
        return LoadResult::failure(located(problem.line, problem.column, what));
    }
}

} // namespace tolvane::copedent
