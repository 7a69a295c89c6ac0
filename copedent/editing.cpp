#include "editing.h"

#include <cctype>
#include <utility>

namespace tolvane::copedent {

namespace {

std::string caption(int control) {
    return std::string(ControlCaptions[static_cast<std::size_t>(control)]);
}

// The text with blanks at either end taken off, as a cell is read.
std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && blank(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

// "E9th, string 3, pedal B": a cell as the undo names it.
std::string placeName(EditorCell cell) {
    return Editing::neckName(cell.neck) + ", string " + std::to_string(cell.row + 1) + ", " +
           Editing::spokenColumn(cell.column);
}

} // namespace

std::string CellStep::text() const {
    return "Edit " + placeName(cell);
}

bool CellStep::merge(const CellStep& next) {
    if (next.cell != cell || next.session != session)
        return false;
    after = next.after;
    return true;
}

Editing::Editing(const Copedent& copedent) : opened_(copedent), name_(copedent.name) {
    for (const NeckId neck : Necks) {
        const Neck& values = copedent.neck(neck);
        for (int string = 1; string <= StringCount; ++string) {
            text({neck, string - 1, OpenColumn}) = pitchName(values.open(string));
            for (int control = 0; control < ControlCount; ++control)
                text({neck, string - 1, 1 + control}) = changeText(values.change(control, string));
        }
    }
    check();
}

std::string Editing::neckName(NeckId neck) {
    return std::string(NeckNames[static_cast<std::size_t>(neck)]);
}

std::string Editing::spokenColumn(int column) {
    if (column == OpenColumn)
        return "open pitch";
    const int control = column - 1;
    return (control < PedalCount ? "pedal " : "knee lever ") + caption(control);
}

std::string Editing::columnHeader(int column) {
    return column == OpenColumn ? "Open" : caption(column - 1);
}

std::string Editing::spokenCell(EditorCell cell) const {
    const std::string& value = text(cell);
    return placeName(cell) + ": " + (value.empty() ? "no change" : value);
}

std::string& Editing::text(EditorCell cell) {
    return cells_[static_cast<std::size_t>(cell.neck)][static_cast<std::size_t>(cell.row)]
                 [static_cast<std::size_t>(cell.column)];
}

const std::string& Editing::text(EditorCell cell) const {
    return cells_[static_cast<std::size_t>(cell.neck)][static_cast<std::size_t>(cell.row)]
                 [static_cast<std::size_t>(cell.column)];
}

const std::string& Editing::cellProblem(EditorCell cell) const {
    return cellProblems_[static_cast<std::size_t>(cell.neck)][static_cast<std::size_t>(cell.row)]
                        [static_cast<std::size_t>(cell.column)];
}

void Editing::setName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    check();
}

std::optional<CellStep> Editing::setCell(EditorCell cell, const std::string& value, int session) {
    std::string& held = text(cell);
    if (held == value)
        return std::nullopt;
    CellStep step{cell, std::exchange(held, value), value, session};
    check();
    return step;
}

std::optional<std::string> Editing::respelling(EditorCell cell) const {
    if (cell.column != OpenColumn)
        return std::nullopt;
    const std::string& typed = text(cell);
    const auto pitch = parseTypedPitch(trimmed(typed));
    if (!pitch)
        return std::nullopt;
    std::string name = pitchName(*pitch);
    if (name == typed)
        return std::nullopt;
    return name;
}

std::string Editing::message() const {
    if (problems_.size() == 1)
        return problems_.front().text;
    if (problems_.size() > 1)
        return std::to_string(problems_.size()) +
               " things are wrong; each is marked and listed here:";
    return {};
}

void Editing::check() {
    problems_.clear();
    Copedent result;
    result.name = name_;
    nameProblem_.clear();
    if (const auto problem = copedent::nameProblem(result.name)) {
        nameProblem_ = *problem;
        if (!nameProblem_.empty())
            nameProblem_[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(nameProblem_[0])));
        problems_.push_back({nameProblem_, std::nullopt});
    }

    for (const NeckId neck : Necks) {
        Neck& values = result.neck(neck);
        for (int string = 1; string <= StringCount; ++string) {
            for (int column = 0; column < ColumnCount; ++column) {
                const EditorCell cell{neck, string - 1, column};
                const std::string& typed = text(cell);
                const std::string where =
                    neckName(neck) + ", string " + std::to_string(string) + ", " +
                    (column == OpenColumn ? std::string("open") : "under " + caption(column - 1));
                std::string problem;
                if (column == OpenColumn) {
                    if (const auto pitch = parseTypedPitch(trimmed(typed)))
                        values.strings[static_cast<std::size_t>(string - 1)] = *pitch;
                    else
                        problem = where + ": \"" + typed +
                                  "\" is not a pitch (a letter A to G, an optional # or b, an "
                                  "octave 0 to 8: Eb4)";
                } else if (const ParsedChange parsed = parseChange(typed); parsed.ok) {
                    values.changes[static_cast<std::size_t>(column - 1)]
                                  [static_cast<std::size_t>(string - 1)] = parsed.change;
                } else if (const std::string signed_ = "+" + trimmed(typed);
                           parseChange(signed_).ok && signed_ != "+0") {
                    // A change is signed, as in a chart: which way the string
                    // goes is never left to guess.
                    problem = where + ": \"" + typed + "\" is not a change: write " + signed_ +
                              " to raise the string, or -" + trimmed(typed) + " to lower it";
                } else {
                    problem = where + ": \"" + typed +
                              "\" is not a change (empty, or -4 to +4: +2, -1, 0)";
                }
                cellProblems_[static_cast<std::size_t>(neck)][static_cast<std::size_t>(string - 1)]
                             [static_cast<std::size_t>(column)] = problem;
                if (!problem.empty())
                    problems_.push_back({std::move(problem), cell});
            }
        }
    }
    if (problems_.empty()) {
        // The tuning comes with the copedent edited; an edit that takes a
        // cell away drops its overrides.
        result.tuning = opened_.tuning;
        dropStrandedOverrides(result.tuning, result.necks);
        if (const auto problem = validate(result))
            problems_.push_back({*problem, std::nullopt});
    }
    if (problems_.empty())
        edited_ = std::move(result);
    else
        edited_.reset();
}

} // namespace tolvane::copedent
