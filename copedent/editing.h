// The copedent editor's decisions, without a widget: the texts of the name,
// of the control list (each control's name and kind) and of each neck's
// table (a string's open pitch, then the move each control makes), each
// neck's string count, tonic and declared splits; what each text means and
// what is wrong with it in words, the one message or the count of problems,
// and the copedent they make once all is sound.
//
// Every edit is a step that can be taken back. A cell's edit is a CellStep
// (the keystrokes typed into one cell editor, and the respelling of a pitch
// when it closes, are one step). An edit of the shape (a string added or
// taken away, a control added, renamed, given another kind, moved or
// removed, the tonic, the splits) is a StateStep that holds the whole state
// before and after it: a control removed takes its column along, and taking
// the step back brings the column back as it was.
//
// It owns no widget and knows no toolkit: a dialog shows the texts, sends a
// person's writes here and shows what they found, and keeps the steps on its
// own undo stack, which plays them back through setCell and restore. The
// copedent in force is the caller's: nothing here applies it.
#pragma once

#include "copedent.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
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
    // The column as spoken when the edit was made ("pedal P9"); empty for a
    // column of the window's thirteen controls, which has its own name.
    std::string column{};

    // "Edit E9th, string 3, pedal B".
    std::string text() const;
    // Takes in the next edit when it continues this one (the same cell in
    // the same editor); false when it is a step of its own.
    bool merge(const CellStep& next);
    // Typed and taken back: no step at all.
    bool empty() const { return before == after; }
};

// Everything the editor holds but the name, as typed.
struct EditorState {
    struct NeckTexts {
        // A row per string: the open pitch, then one text per control. A
        // guitar's absent second neck has no rows.
        std::vector<std::vector<std::string>> rows;
        int tonic = 0;
        std::string splits;
        bool operator==(const NeckTexts&) const = default;
    };
    // The controls in window order, their names as typed.
    Controls controls;
    // For each control, its index in the copedent opened, or -1 for one
    // added here: the tuning's overrides and drops follow their controls.
    std::vector<int> origins;
    std::array<NeckTexts, 2> necks;
    bool operator==(const EditorState&) const = default;
};

// An edit of the editor's shape: the state before and after it.
struct StateStep {
    std::string text; // "Add control P9", as the undo names it
    EditorState before;
    EditorState after;
    // A field typed into (a control's name, a neck's splits) and the editor
    // it was typed in: the steps typed into one field in one editor merge.
    std::string field{};
    int session = 0;

    bool merge(const StateStep& next);
    bool empty() const { return before == after; }
};

class Editing {
public:
    static constexpr int OpenColumn = 0;
    static constexpr std::array<NeckId, 2> Necks{NeckId::E9th, NeckId::C6th};

    explicit Editing(const Copedent& copedent);

    const std::string& name() const { return name_; }
    // The cell's text; empty for a cell the table does not have.
    const std::string& cell(EditorCell cell) const { return text(cell); }

    // Whether the guitar has the neck; a single-neck guitar's second has no
    // strings and nothing to edit.
    bool has(NeckId neck) const { return !neckTexts(neck).rows.empty(); }
    int stringCount(NeckId neck) const { return static_cast<int>(neckTexts(neck).rows.size()); }
    // The open pitch and one column per control.
    int columnCount() const { return 1 + controlCount(); }
    int controlCount() const { return static_cast<int>(state_.controls.size()); }
    // The controls in window order, their names as typed.
    const Controls& controls() const { return state_.controls; }
    int tonic(NeckId neck) const { return neckTexts(neck).tonic; }
    const std::string& splits(NeckId neck) const { return neckTexts(neck).splits; }
    const EditorState& state() const { return state_; }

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

    // The edits of the shape, each checked at once: the step it makes, or
    // nothing when it changes nothing or cannot be made.
    //
    // Strings are added and taken away at the end of the neck, MinStrings to
    // MaxStrings. A string added is tuned as the last one was (its open
    // pitch copied, which the player then retunes) and no control moves it.
    std::optional<StateStep> setStringCount(NeckId neck, int count);
    // A control of the kind, inserted at `at` (0 to the count) with a fresh
    // name: P and a number for a pedal (the first free of P1, P2, ...), LK,
    // RK, LW, RW for the knee and wrist levers, LOCK for a lock. It moves no
    // string. Nothing past MaxControls.
    std::optional<StateStep> addControl(ControlKind kind, int at);
    // The control goes, and its column on each neck with it. The last
    // control stays.
    std::optional<StateStep> removeControl(int index);
    // The control moves to `to` in window order, its columns with it.
    std::optional<StateStep> moveControl(int index, int to);
    // A control's name as typed, checked against the rule of names and
    // the other controls'; `session` as for a cell. The splits that named
    // the control name it as it is now called.
    std::optional<StateStep> renameControl(int index, const std::string& name, int session = 0);
    std::optional<StateStep> setControlKind(int index, ControlKind kind);
    // A pitch class, 0 (C) to 11 (B).
    std::optional<StateStep> setTonic(NeckId neck, int pitchClass);
    // The neck's declared splits as typed: pairs RAISE+LOWER, each two
    // controls' names in window order joined by "+", the pairs apart by
    // blanks or commas ("P1+RKL P5+RKR"); empty for none.
    std::optional<StateStep> setSplits(NeckId neck, const std::string& text, int session = 0);
    // Plays a step back or again: the state as it was.
    void restore(const EditorState& state);

    // A problem in words, and its place: a cell, a control's name, a neck's
    // splits, or none of them for the copedent's name and for the copedent
    // as a whole.
    struct Problem {
        std::string text;
        std::optional<EditorCell> place;
        std::optional<int> control{};
        std::optional<NeckId> splits{};
        friend bool operator==(const Problem&, const Problem&) = default;
    };
    // Every problem, in the order of the fields: the name, then each neck's
    // cells row by row and its splits, then the controls' names.
    const std::vector<Problem>& problems() const { return problems_; }
    // What is wrong with the name, or with the cell, the control's name or
    // the neck's splits; empty when it is sound.
    const std::string& nameProblem() const { return nameProblem_; }
    const std::string& cellProblem(EditorCell cell) const;
    const std::string& controlProblem(int index) const;
    const std::string& splitsProblem(NeckId neck) const;
    // The one problem, or how many there are; empty when all is sound.
    std::string message() const;
    // The copedent as it stands, or nothing while something is wrong.
    const std::optional<Copedent>& copedent() const { return edited_; }
    // Whether the copedent differs from the one the editor opened with
    // (something wrong counts as a difference).
    bool modified() const { return !edited_ || *edited_ != opened_; }

    // What a screen reader calls a column ("open pitch", "pedal B", "knee
    // lever K", "wrist lever W1", "lock L") over a list of controls, and a
    // cell with its text ("E9th, string 3, pedal B: +1").
    static std::string spokenColumn(int column, const Controls& controls = defaultControls());
    std::string spokenCell(EditorCell cell) const;
    // A column's header: "Open", or the control's name.
    static std::string columnHeader(int column, const Controls& controls = defaultControls());
    static std::string neckName(NeckId neck);

private:
    std::string& text(EditorCell cell);
    const std::string& text(EditorCell cell) const;
    const EditorState::NeckTexts& neckTexts(NeckId neck) const {
        return state_.necks[static_cast<std::size_t>(neck)];
    }
    EditorState::NeckTexts& neckTexts(NeckId neck) {
        return state_.necks[static_cast<std::size_t>(neck)];
    }
    // Makes the edit on the state and checks it: the step, or nothing when
    // the state is as it was.
    template <typename Edit>
    std::optional<StateStep> change(std::string text, Edit edit, std::string field = {},
                                    int session = 0);
    void check();
    // The splits' problem on the neck built so far, or empty; the pairs
    // go into the neck when all is sound.
    std::string checkSplits(NeckId neck, Neck& values, bool movesSound) const;
    Tuning carriedTuning(const std::array<Neck, 2>& necks) const;

    using Table = std::vector<std::vector<std::string>>;
    Copedent opened_;
    std::string name_;
    EditorState state_;
    std::array<Table, 2> cellProblems_;
    std::vector<std::string> controlProblems_;
    std::array<std::string, 2> splitsProblems_;
    std::string nameProblem_;
    std::vector<Problem> problems_;
    std::optional<Copedent> edited_;
    // The rename being typed: the control, the field's session, each
    // neck's splits at its first key and the places in them that named the
    // control, and the state its latest key left.
    struct Rename {
        int index = 0;
        int session = 0;
        std::array<std::string, 2> splits;
        std::array<std::vector<std::pair<std::size_t, std::size_t>>, 2> places;
        EditorState after;
    };
    std::optional<Rename> rename_;
};

} // namespace tolvane::copedent
