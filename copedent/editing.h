// The copedent editor's decisions, without a widget: the texts of the name
// and of each neck's table (a string's open pitch, then the change each of
// the thirteen controls makes), what each cell means and what is wrong with
// it in words, the one message or the count of problems, and the copedent
// they make once all is sound. A cell's edit is a step that can be taken
// back; the keystrokes typed into one cell editor, and the respelling of a
// pitch when it closes, are one step.
//
// It owns no widget and knows no toolkit: a dialog shows the texts, sends a
// person's writes here and shows what they found, and keeps the steps on its
// own undo stack, which plays them back through setCell. The copedent in force is the caller's:
// nothing here applies it.
#pragma once

#include "copedent.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::copedent {

// A cell of an editor's table: a neck, a row (string 1 is row 0) and a
// column (the open pitch, then one per control).
struct EditorCell {
    NeckId neck = NeckId::E9th;
    int row = 0;
    int column = 0;
    friend bool operator==(const EditorCell&, const EditorCell&) = default;
};

// One cell's edit: what it held before and after. `session` names the cell
// editor it was typed in, so that the edits of one editor merge.
struct CellStep {
    EditorCell cell;
    std::string before;
    std::string after;
    int session = 0;

    // "Edit E9th, string 3, pedal B".
    std::string text() const;
    // Takes in the next edit when it continues this one (the same cell in
    // the same editor); false when it is a step of its own.
    bool merge(const CellStep& next);
    // Typed and taken back: no step at all.
    bool empty() const { return before == after; }
};

class Editing {
public:
    static constexpr int OpenColumn = 0;
    static constexpr int ColumnCount = 1 + ControlCount;
    static constexpr std::array<NeckId, 2> Necks{NeckId::E9th, NeckId::C6th};

    explicit Editing(const Copedent& copedent);

    const std::string& name() const { return name_; }
    const std::string& cell(EditorCell cell) const { return text(cell); }

    // A write of the name, checked at once; the name keeps no steps here
    // (its field has its own).
    void setName(const std::string& name);
    // A write of a cell, checked at once: the step it makes, or nothing when the text is
    // unchanged. `session` is the cell editor it was typed in.
    std::optional<CellStep> setCell(EditorCell cell, const std::string& text, int session = 0);
    // A cell's editor closed: the text of an open pitch typed in another
    // spelling, as the window spells it ("g#4" gives "Ab4"); nothing when it
    // stays as typed.
    std::optional<std::string> respelling(EditorCell cell) const;

    // A problem in words, and its place: a cell, or nothing for the name and
    // for the copedent as a whole.
    struct Problem {
        std::string text;
        std::optional<EditorCell> place;
        friend bool operator==(const Problem&, const Problem&) = default;
    };
    // Every problem, in the order of the fields: the name, then each neck's
    // cells row by row.
    const std::vector<Problem>& problems() const { return problems_; }
    // What is wrong with the name, or with the cell; empty when it is sound.
    const std::string& nameProblem() const { return nameProblem_; }
    const std::string& cellProblem(EditorCell cell) const;
    // The one problem, or how many there are; empty when all is sound.
    std::string message() const;
    // The copedent as it stands, or nothing while something is wrong.
    const std::optional<Copedent>& copedent() const { return edited_; }
    // Whether the copedent differs from the one the editor opened with
    // (something wrong counts as a difference).
    bool modified() const { return !edited_ || *edited_ != opened_; }

    // What a screen reader calls a column ("open pitch", "pedal B", "knee
    // lever K") and a cell with its text ("E9th, string 3, pedal B: +1").
    static std::string spokenColumn(int column);
    std::string spokenCell(EditorCell cell) const;
    // A column's header: "Open", or the control's caption.
    static std::string columnHeader(int column);
    static std::string neckName(NeckId neck);

private:
    std::string& text(EditorCell cell);
    const std::string& text(EditorCell cell) const;
    void check();

    using Table = std::array<std::array<std::string, ColumnCount>, StringCount>;
    Copedent opened_;
    std::string name_;
    std::array<Table, 2> cells_;
    std::array<Table, 2> cellProblems_;
    std::string nameProblem_;
    std::vector<Problem> problems_;
    std::optional<Copedent> edited_;
};

} // namespace tolvane::copedent
