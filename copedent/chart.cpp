// The plain-text chart that goes through the clipboard: tab-separated, one
// row per string, one column per control, as players keep copedents in
// spreadsheets. The reader takes what a spreadsheet or an editor adds to a
// copied chart (Windows line ends, trailing blanks, cut-off empty cells) and
// nothing else, and names the line and column of the first thing wrong.
#include "io.h"

#include "move_text.h"
#include "utf8.h"

#include <algorithm>
#include <array>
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

// A cell of a chart whose header is the window's thirteen captions, the
// chart as it was before guitars of every shape: a change -4 to +4, or a
// half-stop pair of two such. `problem` stays empty for text of no such shape.
ParsedMove windowMove(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        const ParsedChange change = parseChange(text);
        if (!change.ok)
            return {};
        return {true,
                change.change ? std::optional<Move>(Move{*change.change, std::nullopt})
                              : std::nullopt,
                {}};
    }
    const ParsedChange half = parseChange(text.substr(0, slash));
    const ParsedChange full = parseChange(text.substr(slash + 1));
    if (!half.ok || !full.ok || !half.change || !full.change)
        return {};
    if (auto problem = pairProblem(*half.change, *full.change))
        return {false, std::nullopt, std::move(*problem)};
    return {true, Move{*full.change, *half.change}, {}};
}

bool isNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

class ChartReader {
public:
    ChartReader(std::string_view text, const Controls& inForce) : text_(text), inForce_(inForce) {}

    Copedent read() {
        Copedent copedent;
        copedent.name = readName();
        copedent.controls = readFirstHeader();
        checkStringsFollow(copedent.controls);
        Neck& e9 = copedent.neck(NeckId::E9th);
        readBlock(NeckId::E9th, copedent.controls, e9);
        // The window's own chart of ten strings has both necks, as it
        // always had: one that ends here was cut short.
        const bool bothNecks = windowsChart_ && e9.stringCount() == StringCount;
        Neck& c6 = copedent.neck(NeckId::C6th);
        c6.strings.clear();
        if (readSeparator(bothNecks)) {
            try {
                readHeader(NeckNames[1], copedent.controls);
            } catch (const Problem&) {
                // A C6th header without the E9th's stray names says what
                // they are.
                checkStrayColumns(copedent);
                throw;
            }
            readBlock(NeckId::C6th, copedent.controls, c6);
            readEnd();
        }
        checkStrayColumns(copedent);
        return copedent;
    }

private:
    struct Mark {
        std::size_t at;
        int lineNumber;
    };
    Mark mark() const { return {at_, lineNumber_}; }
    void backTo(Mark mark) {
        at_ = mark.at;
        lineNumber_ = mark.lineNumber;
    }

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

    [[noreturn]] void failEnded(std::string_view what) {
        ++lineNumber_;
        line_ = {};
        fail(0, "the chart ends here; expected " + std::string(what));
    }

    std::string_view lineExpected(std::string_view what) {
        if (const auto line = nextLine())
            return *line;
        failEnded(what);
    }

    [[noreturn]] void fail(std::size_t offset, std::string what) const {
        const std::size_t column = utf8::characterCount(line_.substr(0, offset)) + 1;
        throw Problem{lineNumber_, column, std::move(what)};
    }
    // A fault of the E9th header, found further down. The header is ASCII.
    [[noreturn]] void failInHeader(std::size_t offset, std::string what) const {
        throw Problem{headerLine_, offset + 1, std::move(what)};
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

    // The neck's name and "open", exactly; the fields after them.
    std::vector<Field> readHeaderStart(std::string_view neck, std::string_view line) {
        const std::vector<Field> fields = fieldsOf(line);
        const std::array<std::string_view, 2> expected{neck, "open"};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (i >= fields.size())
                fail(line.size(), "expected a tab and " + inQuotes(expected[i]));
            if (fields[i].text != expected[i])
                fail(fields[i].offset,
                     "expected " + inQuotes(expected[i]) + ", found " + inQuotes(fields[i].text));
        }
        return {fields.begin() + 2, fields.end()};
    }

    // The E9th header names the controls, in window order, each with the
    // kind of the control of that name in force, or a pedal.
    Controls readFirstHeader() {
        const std::string_view line =
            withoutTrailing(lineExpected("the " + std::string(NeckNames[0]) + " header"), " \t");
        const std::vector<Field> names = readHeaderStart(NeckNames[0], line);
        headerLine_ = lineNumber_;
        headerEnd_ = line.size();
        if (names.empty())
            fail(line.size(),
                 "expected a tab and " + (inForce_.empty() ? std::string("a control's name")
                                                           : inQuotes(inForce_.front().name)));
        Controls controls;
        for (const Field& name : names) {
            if (const auto problem = controlNameProblem(name.text))
                fail(name.offset, inQuotes(name.text) + ": " + *problem);
            if (controlIndex(controls, name.text))
                fail(name.offset, "the control " + inQuotes(name.text) + " appears twice");
            if (controls.size() == static_cast<std::size_t>(MaxControls))
                fail(name.offset, "more than 24 controls");
            const auto known = controlIndex(inForce_, name.text);
            controls.push_back(
                {std::string(name.text),
                 known ? inForce_[static_cast<std::size_t>(*known)].kind : ControlKind::Pedal});
            nameOffsets_.push_back(name.offset);
        }
        // The controls in force in another order are columns a spreadsheet
        // shuffled: read as they stand, two controls would swap their moves.
        if (controls.size() == inForce_.size() &&
            std::is_permutation(
                controls.begin(), controls.end(), inForce_.begin(),
                [](const Control& a, const Control& b) { return a.name == b.name; })) {
            for (std::size_t i = 0; i < controls.size(); ++i) {
                if (controls[i].name != inForce_[i].name)
                    fail(names[i].offset, "expected " + inQuotes(inForce_[i].name) + ", found " +
                                              inQuotes(controls[i].name));
            }
        }
        windowsChart_ = std::equal(
            controls.begin(), controls.end(), ControlCaptions.begin(), ControlCaptions.end(),
            [](const Control& c, std::string_view n) { return c.name == n; });
        return controls;
    }

    // With no string line after it, a header other than the controls in
    // force is the likelier fault: it is named where it departs from them.
    void checkStringsFollow(const Controls& controls) {
        const Mark before = mark();
        const auto line = nextLine();
        backTo(before);
        if (inForce_.empty() || (line && fieldsOf(withoutTrailing(*line, " \t"))[0].text == "1"))
            return;
        for (std::size_t i = 0; i < controls.size() && i < inForce_.size(); ++i) {
            if (controls[i].name != inForce_[i].name)
                failInHeader(nameOffsets_[i], "expected " + inQuotes(inForce_[i].name) +
                                                  ", found " + inQuotes(controls[i].name));
        }
        if (controls.size() < inForce_.size())
            failInHeader(headerEnd_,
                         "expected a tab and " + inQuotes(inForce_[controls.size()].name));
        if (controls.size() > inForce_.size())
            failInHeader(nameOffsets_[inForce_.size()],
                         "unexpected text after " + inQuotes(inForce_.back().name));
    }

    // A later neck's header names the same controls.
    void readHeader(std::string_view neck, const Controls& controls) {
        const std::string_view line =
            withoutTrailing(lineExpected("the " + std::string(neck) + " header"), " \t");
        const std::vector<Field> fields = readHeaderStart(neck, line);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (i >= fields.size())
                fail(line.size(), "expected a tab and " + inQuotes(controls[i].name));
            if (fields[i].text != controls[i].name)
                fail(fields[i].offset, "expected " + inQuotes(controls[i].name) + ", found " +
                                           inQuotes(fields[i].text));
        }
        if (fields.size() > controls.size())
            fail(fields[controls.size()].offset,
                 "unexpected text after " +
                     inQuotes(controls.empty() ? std::string("open") : controls.back().name));
    }

    // The header, then string lines from 1 up: at least ten, and after the
    // tenth as many as are numbered on, up to sixteen; then maybe the
    // neck's splits line.
    void readBlock(NeckId id, const Controls& controls, Neck& into) {
        const std::string_view neck = NeckNames[static_cast<std::size_t>(id)];
        into.strings.clear();
        for (int s = 1;; ++s) {
            const std::string number = std::to_string(s);
            if (s <= MinStrings) {
                readString(neck, s, lineExpected("string " + number + " of " + std::string(neck)),
                           controls, into);
                continue;
            }
            const Mark before = mark();
            const auto line = nextLine();
            if (!line || fieldsOf(withoutTrailing(*line, " \t"))[0].text != number) {
                backTo(before);
                break;
            }
            if (s > MaxStrings)
                fail(0, "a string " + number + ": a neck has 10 to 16 strings");
            readString(neck, s, *line, controls, into);
        }
        const Mark before = mark();
        const auto line = nextLine();
        if (line && fieldsOf(withoutTrailing(*line, " \t"))[0].text == "splits")
            readSplits(neck, withoutTrailing(*line, " \t"), controls, into);
        else
            backTo(before);
        // What may follow is an empty line, or the end: a number here is a
        // string out of its place.
        const Mark after = mark();
        if (const auto next = nextLine()) {
            const std::string_view first = fieldsOf(withoutTrailing(*next, " \t"))[0].text;
            if (isNumber(first))
                fail(0, "expected string " + std::to_string(into.stringCount() + 1) + " of " +
                            std::string(neck) + ", found " + inQuotes(first));
        }
        backTo(after);
    }

    void readString(std::string_view neck, int string, std::string_view whole,
                    const Controls& controls, Neck& into) {
        const std::string number = std::to_string(string);
        const std::string_view line = withoutTrailing(whole, " \t");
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
        into.strings.push_back(*open);

        constexpr std::size_t firstCell = 2;
        if (fields.size() > firstCell + controls.size()) {
            // The controls in force, the last of them left off: the header was
            // cut short, not the line drawn long.
            if (controls.size() < inForce_.size() &&
                std::equal(controls.begin(), controls.end(), inForce_.begin(),
                           [](const Control& a, const Control& b) { return a.name == b.name; }))
                failInHeader(headerEnd_,
                             "expected a tab and " + inQuotes(inForce_[controls.size()].name));
            fail(fields[firstCell + controls.size()].offset,
                 "more than " + std::to_string(controls.size()) + " cells: the last control is " +
                     controls.back().name);
        }
        for (std::size_t i = firstCell; i < fields.size(); ++i) {
            const Field& cell = fields[i];
            const std::string& control = controls[i - firstCell].name;
            const ParsedMove parsed = windowsChart_ ? windowMove(cell.text) : parseMove(cell.text);
            if (!parsed.ok && parsed.problem.empty())
                fail(cell.offset, inQuotes(cell.text) + " under " + control +
                                      " is not a change (empty, 0, +1 to +4 or -1 to -4)");
            if (!parsed.ok)
                fail(cell.offset,
                     inQuotes(cell.text) + " under " + control + ": " + parsed.problem);
            into.setMove(static_cast<int>(i - firstCell), string, parsed.move);
        }
    }

    // "splits", then each split the neck declares: two controls of the
    // header in window order, joined by "+", the first raising and the
    // second lowering a string they both move.
    void readSplits(std::string_view neck, std::string_view line, const Controls& controls,
                    Neck& into) {
        const std::vector<Field> fields = fieldsOf(line);
        if (fields.size() < 2)
            fail(line.size(), "expected a tab and a split: two controls joined by \"+\"");
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::string_view text = fields[i].text;
            const auto plus = text.find('+');
            if (plus == std::string_view::npos)
                fail(fields[i].offset,
                     inQuotes(text) + " is not a split: two controls joined by \"+\"");
            const std::array<std::string_view, 2> names{text.substr(0, plus),
                                                        text.substr(plus + 1)};
            std::array<int, 2> found{};
            for (std::size_t k = 0; k < names.size(); ++k) {
                const auto control = controlIndex(controls, names[k]);
                if (!control)
                    fail(fields[i].offset, inQuotes(text) + ": " + inQuotes(names[k]) +
                                               " is no control of the header");
                found[k] = *control;
            }
            const Split split{found[0], found[1]};
            if (split.raise >= split.lower)
                fail(fields[i].offset,
                     inQuotes(text) + ": a split names its controls in the window's order");
            if (into.declares(split))
                fail(fields[i].offset, "the split " + inQuotes(text) + " appears twice");
            bool shared = false;
            for (int s = 1; s <= into.stringCount(); ++s) {
                const auto up = into.change(split.raise, s);
                const auto down = into.change(split.lower, s);
                shared = shared || (up && down && *up > 0 && *down < 0);
            }
            if (!shared)
                fail(fields[i].offset, inQuotes(text) + ": " + std::string(names[0]) +
                                           " raises and " + std::string(names[1]) +
                                           " lowers no common string of " + std::string(neck));
            into.splits.push_back(split);
        }
    }

    // After the E9th neck: the end, or an empty line and then the C6th
    // neck. True when the C6th neck follows.
    bool readSeparator(bool bothNecks) {
        const auto line = nextLine();
        if (!line) {
            if (bothNecks)
                failEnded("an empty line, then the " + std::string(NeckNames[1]) + " neck");
            return false;
        }
        if (!withoutTrailing(*line, " \t").empty())
            fail(0, "expected an empty line between the necks");
        if (bothNecks)
            return true;
        // A chart of one neck may end in empty lines, as a spreadsheet's copy does.
        const Mark before = mark();
        while (const auto next = nextLine()) {
            if (!withoutTrailing(*next, " \t").empty()) {
                backTo(before);
                return true;
            }
        }
        return false;
    }

    void readEnd() {
        while (const auto line = nextLine()) {
            const auto text = line->find_first_not_of(" \t");
            if (text != std::string_view::npos)
                fail(text, "unexpected text after the C6th neck");
        }
    }

    // Names after the controls in force whose columns are empty all along
    // are stray text after the header, not controls of the guitar.
    void checkStrayColumns(const Copedent& copedent) const {
        const Controls& controls = copedent.controls;
        if (inForce_.empty() || controls.size() <= inForce_.size() ||
            !std::equal(inForce_.begin(), inForce_.end(), controls.begin(),
                        [](const Control& a, const Control& b) { return a.name == b.name; }))
            return;
        for (std::size_t c = inForce_.size(); c < controls.size(); ++c) {
            for (const Neck& neck : copedent.necks) {
                if (neck.acts(static_cast<int>(c)))
                    return;
            }
        }
        failInHeader(nameOffsets_[inForce_.size()],
                     "unexpected text after " + inQuotes(inForce_.back().name));
    }

    std::string_view text_;
    const Controls& inForce_;
    std::size_t at_ = 0;
    int lineNumber_ = 0;
    std::string_view line_;
    // The E9th header: its line, its length without trailing blanks, where
    // each control's name starts.
    int headerLine_ = 0;
    std::size_t headerEnd_ = 0;
    std::vector<std::size_t> nameOffsets_;
    // Whether the header is the window's thirteen captions in order.
    bool windowsChart_ = false;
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
    for (int s = 1; s <= MaxStrings; ++s) {
        if (first == std::to_string(s))
            return true;
    }
    return first == "splits";
}

} // namespace

LoadResult readChart(std::string_view text, const Controls& inForce) {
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
        Copedent copedent = ChartReader(text, inForce).read();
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
