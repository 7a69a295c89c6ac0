/*
 * Keeps the typed texts as the one source and derives the rest from them: a setter changes the
 * name or state_, then check() parses everything again, refills the problem lists and either
 * builds edited_ or empties it. The other setters hand back a step holding the texts before and
 * after, or nothing when the edit is refused or changes nothing. Cells go through setCell, edits
 * of the shape through change(), and restore() puts a whole state back. The control list, its
 * origins and the columns of the rows share one order, with the columns shifted by one for the
 * open pitch, so an edit that adds, removes or moves a control must treat the three alike.
 */
#include "editing.h"

#include "move_text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tolvane::copedent {

namespace {

// The text with blanks at either end taken off, as a cell is read.
std::string trimmed(const std::string& text) {
    // std::isspace is undefined for negative values other than EOF, hence the unsigned char here
    // and in the casts below.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && blank(static_cast<unsigned char>(text[last - 1])))
        --last;
    // For " -1 " first is 1 and last is 3, which gives "-1". A text of blanks alone brings first
    // up to last and gives an empty string.
    return text.substr(first, last - first);
}

// "E9th, string 3, pedal B": a cell as the undo names it.
std::string placeName(EditorCell cell, const std::string& column) {
    // Rows count from 0 and strings from 1, so row 2 is named string 3.
    return Editing::neckName(cell.neck) + ", string " + std::to_string(cell.row + 1) + ", " +
           column;
}

// The words that start a fresh control's name, by kind.
constexpr std::array<std::string_view, 6> FreshPrefixes{"P", "LK", "RK", "LW", "RW", "LOCK"};

// Tries the prefix with 1, 2, 3 and so on until no control has the name: with P1 and P3 taken, a
// pedal gets P2. The list is finite, so a free number is found.
std::string freshName(const Controls& controls, ControlKind kind) {
    // The kind's numeric value is the index, so the prefixes must stand in the order of
    // ControlKind; at() throws for a value past the six.
    const std::string prefix(FreshPrefixes.at(static_cast<std::size_t>(kind)));
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (!controlIndex(controls, name))
            return name;
    }
}

// `to` is the element's index once the move is done, not a gap in the old list. Moving a from 0 to
// 2 in a b c d first leaves b c d, then gives b c a d.
template <typename T> void moveElement(std::vector<T>& list, int from, int to) {
    T element = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(element));
}

// The splits as the field shows them: "P1+RKL P5+RKR".
std::string splitsText(const Controls& controls, const Neck& neck) {
    std::string text;
    for (const Split& split : neck.splits) {
        // The blank goes in front of a later pair, so the text has none at its start or end.
        if (!text.empty())
            text += ' ';
        text += controls.at(static_cast<std::size_t>(split.raise)).name + "+" +
                controls.at(static_cast<std::size_t>(split.lower)).name;
    }
    return text;
}

// What keeps a splits field's pairs apart: blanks and commas.
bool betweenPairs(char c) {
    return c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The pairs of a splits field.
std::vector<std::string> splitWords(const std::string& text) {
    // Collects characters until a separator closes the word. In "P1+RKL, P5+RKR" the comma closes
    // the first pair and the blank after it finds no word open, so a run of separators makes no
    // empty pair.
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (betweenPairs(c)) {
            if (!word.empty())
                words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    // The last pair usually has no separator after it to close it.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Where a splits field names the control at `index`: each place's start
// and length, in order.
std::vector<std::pair<std::size_t, std::size_t>> namings(const Controls& controls,
                                                         const std::string& splits, int index) {
    // Cuts the text at + as well as between pairs. In "P1+RKL P5+RKR" the pieces start at 0, 3, 7
    // and 10, and the control named RKL gives the one place (3, 3).
    std::vector<std::pair<std::size_t, std::size_t>> places;
    const auto apart = [](char c) { return c == '+' || betweenPairs(c); };
    for (std::size_t start = 0; start < splits.size();) {
        std::size_t end = start;
        while (end < splits.size() && !apart(splits[end]))
            ++end;
        // A piece is looked up whole, so P1 is not found inside P10. A piece that names no control
        // gives an empty optional, which equals no index.
        if (end > start &&
            controlIndex(controls, std::string_view(splits).substr(start, end - start)) == index)
            places.emplace_back(start, end - start);
        start = end + 1;
    }
    return places;
}

// Its address serves as a mark: setCell compares addresses to tell a cell that does not exist from
// one that is merely empty. It must therefore be handed out by reference, not copied.
const std::string NoText;

// A table's text at the cell's row and column; NoText past its edges.
const std::string& at(const std::vector<std::vector<std::string>>& table, EditorCell cell) {
    // Negative values are turned away before the cast, which would make them huge unsigned ones.
    if (cell.row < 0 || cell.column < 0 || static_cast<std::size_t>(cell.row) >= table.size())
        return NoText;
    const auto& row = table[static_cast<std::size_t>(cell.row)];
    if (static_cast<std::size_t>(cell.column) >= row.size())
        return NoText;
    return row[static_cast<std::size_t>(cell.column)];
}

} // namespace

std::string CellStep::text() const {
    // Without a stored column name the default control list supplies it, not the controls being
    // edited.
    return "Edit " + placeName(cell, column.empty() ? Editing::spokenColumn(cell.column) : column);
}

bool CellStep::merge(const CellStep& next) {
    // The earlier step keeps its `before` and takes over the later `after`: "" to "+" and "+" to
    // "+1" become "" to "+1". If typing returns to the first text, the merged step is empty().
    if (next.cell != cell || next.session != session)
        return false;
    after = next.after;
    return true;
}

bool StateStep::merge(const StateStep& next) {
    // Steps without a field, such as adding or moving a control, stay separate even when they
    // follow one another in the same session. The text also stays that of the first step, so a
    // rename typed key by key still names the control as it was called before.
    if (field.empty() || next.field != field || next.session != session)
        return false;
    after = next.after;
    return true;
}

// The copedent is copied whole into opened_, which later serves as the measure for modified() and
// as the source of the tuning that carriedTuning() renumbers.
Editing::Editing(const Copedent& copedent) : opened_(copedent), name_(copedent.name) {
    state_.controls = copedent.controls;
    // At the start each control's origin is its own index; later edits keep the origins in step
    // with the controls.
    for (int control = 0; control < copedent.controlCount(); ++control)
        state_.origins.push_back(control);
    for (const NeckId neck : Necks) {
        const Neck& values = copedent.neck(neck);
        EditorState::NeckTexts& texts = neckTexts(neck);
        texts.tonic = copedent.tonic(neck);
        // The tonic is kept even for an absent neck, but its rows stay empty, and has() reads
        // exactly that.
        if (!copedent.has(neck))
            continue;
        // Each row is the open pitch followed by one move per control, so control c sits in column
        // c + 1.
        for (int string = 1; string <= values.stringCount(); ++string) {
            std::vector<std::string>& row = texts.rows.emplace_back();
            row.push_back(pitchName(values.open(string)));
            for (int control = 0; control < copedent.controlCount(); ++control)
                row.push_back(moveText(values.move(control, string)));
        }
        texts.splits = splitsText(copedent.controls, values);
    }
    // Parses the texts just written, so edited_ is built from them in the same way as after an
    // edit.
    check();
}

std::string Editing::neckName(NeckId neck) {
    return std::string(NeckNames[static_cast<std::size_t>(neck)]);
}

std::string Editing::spokenColumn(int column, const Controls& controls) {
    if (column == OpenColumn)
        return "open pitch";
    const auto control = static_cast<std::size_t>(column - 1);
    // A column past the controls is counted from 1: column 15 over thirteen controls is spoken as
    // "column 16".
    if (column < 0 || control >= controls.size())
        return "column " + std::to_string(column + 1);
    // Indexed by kind, in the same order as FreshPrefixes. Both knee kinds share one word, as do
    // both wrist kinds.
    static constexpr std::array<std::string_view, 6> Words{
        "pedal ", "knee lever ", "knee lever ", "wrist lever ", "wrist lever ", "lock "};
    return std::string(Words.at(static_cast<std::size_t>(controls[control].kind))) +
           controls[control].name;
}

std::string Editing::columnHeader(int column, const Controls& controls) {
    // For the open column the subtraction wraps to a huge value, so the test below must come
    // before the list is read. Unlike spokenColumn, a column out of range also gives "Open".
    const auto control = static_cast<std::size_t>(column - 1);
    if (column == OpenColumn || column < 0 || control >= controls.size())
        return "Open";
    return controls[control].name;
}

std::string Editing::spokenCell(EditorCell cell) const {
    const std::string& value = text(cell);
    // Passes the edited controls explicitly, since the default argument would speak the names of
    // the default list.
    return placeName(cell, spokenColumn(cell.column, state_.controls)) + ": " +
           (value.empty() ? "no change" : value);
}

// The writable text throws for a cell outside the table, where the const overload gives NoText. A
// caller must know that the cell exists, as setCell checks first.
std::string& Editing::text(EditorCell cell) {
    return neckTexts(cell.neck)
        .rows.at(static_cast<std::size_t>(cell.row))
        .at(static_cast<std::size_t>(cell.column));
}

const std::string& Editing::text(EditorCell cell) const {
    return at(neckTexts(cell.neck).rows, cell);
}

const std::string& Editing::cellProblem(EditorCell cell) const {
    return at(cellProblems_[static_cast<std::size_t>(cell.neck)], cell);
}

const std::string& Editing::controlProblem(int index) const {
    // The list has the length the controls had at the last check(), and an index outside it reads
    // as no problem.
    if (index < 0 || static_cast<std::size_t>(index) >= controlProblems_.size())
        return NoText;
    return controlProblems_[static_cast<std::size_t>(index)];
}

const std::string& Editing::splitsProblem(NeckId neck) const {
    return splitsProblems_[static_cast<std::size_t>(neck)];
}

void Editing::setName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    check();
}

std::optional<CellStep> Editing::setCell(EditorCell cell, const std::string& value, int session) {
    // as_const picks the overload that gives NoText for a missing cell. Comparing addresses rather
    // than texts lets an existing empty cell be written.
    if (&std::as_const(*this).text(cell) == &NoText)
        return std::nullopt;
    std::string& held = text(cell);
    if (held == value)
        return std::nullopt;
    // Braced initialisers run from left to right: exchange writes the new value into the cell and
    // gives the old one to `before`. The column's spoken name is taken now, so renaming or moving
    // the control later does not alter the step's words.
    CellStep step{cell, std::exchange(held, value), value, session,
                  spokenColumn(cell.column, state_.controls)};
    check();
    return step;
}

std::optional<std::string> Editing::respelling(EditorCell cell) const {
    if (cell.column != OpenColumn)
        return std::nullopt;
    // Parsing ignores blanks at the ends, but the comparison below uses the raw text, so " Eb4"
    // gives back "Eb4" too. Nothing is written here; the caller sends the result through setCell,
    // with the same session if it is to merge with the typing.
    const std::string& typed = text(cell);
    const auto pitch = parseTypedPitch(trimmed(typed));
    if (!pitch)
        return std::nullopt;
    std::string name = pitchName(*pitch);
    if (name == typed)
        return std::nullopt;
    return name;
}

template <typename Edit>
std::optional<StateStep> Editing::change(std::string text, Edit edit, std::string field,
                                         int session) {
    // The whole state is copied so that an edit can be any function on it and undo needs no
    // inverse. Callers build `text` before this point, so it speaks of the controls as they were.
    EditorState before = state_;
    edit(state_);
    // An edit without effect skips check(), since the problems and edited_ still fit the state.
    if (state_ == before)
        return std::nullopt;
    check();
    return StateStep{std::move(text), std::move(before), state_, std::move(field), session};
}

std::optional<StateStep> Editing::setStringCount(NeckId neck, int count) {
    const int now = stringCount(neck);
    // Refusing an absent neck also guarantees a last row to copy from below.
    if (!has(neck) || count < MinStrings || count > MaxStrings || count == now)
        return std::nullopt;
    // A range is named when the counts differ by more than one. From 10 to 12 gives "strings 11 to
    // 12", from 10 to 9 "string 10"; the larger count is the last string touched either way.
    const std::string numbers = count > now + 1 || now > count + 1
                                    ? "strings " + std::to_string(std::min(now, count) + 1) +
                                          " to " + std::to_string(std::max(now, count))
                                    : "string " + std::to_string(std::max(now, count));
    std::string text = count > now ? "Add " + numbers + " to " + neckName(neck)
                                   : "Remove " + numbers + " from " + neckName(neck);
    return change(std::move(text), [&](EditorState& state) {
        auto& rows = state.necks[static_cast<std::size_t>(neck)].rows;
        // Each new row copies the pitch of the row then last, so several strings added at once
        // share one pitch. The other cells start empty, and the row is as wide as its neighbour.
        while (static_cast<int>(rows.size()) < count) {
            std::vector<std::string> row(rows.back().size());
            row[OpenColumn] = rows.back()[OpenColumn];
            rows.push_back(std::move(row));
        }
        // Cuts rows off the end when the count falls; after the loop above has added rows it
        // changes nothing.
        rows.resize(static_cast<std::size_t>(count));
    });
}

std::optional<StateStep> Editing::addControl(ControlKind kind, int at) {
    if (controlCount() >= MaxControls)
        return std::nullopt;
    // A place outside the list is moved to its nearest end rather than refused.
    at = std::clamp(at, 0, controlCount());
    const std::string name = freshName(state_.controls, kind);
    return change("Add control " + name, [&](EditorState& state) {
        state.controls.insert(state.controls.begin() + at, Control{name, kind});
        // The -1 keeps carriedTuning() from tying anything in the opened tuning to this control.
        state.origins.insert(state.origins.begin() + at, -1);
        for (EditorState::NeckTexts& neck : state.necks) {
            // The 1 skips the open pitch: a control inserted at 0 gets column 1. An absent neck
            // has no rows and is passed over.
            for (std::vector<std::string>& row : neck.rows)
                row.insert(row.begin() + 1 + at, std::string());
        }
    });
}

std::optional<StateStep> Editing::removeControl(int index) {
    if (index < 0 || index >= controlCount() || controlCount() <= 1)
        return std::nullopt;
    // The splits texts are left as typed. A pair that names the removed control then fails in
    // checkSplits, unless another control bears that name, and the person decides what becomes of
    // it.
    return change("Remove control " + state_.controls[static_cast<std::size_t>(index)].name,
                  [&](EditorState& state) {
                      state.controls.erase(state.controls.begin() + index);
                      state.origins.erase(state.origins.begin() + index);
                      for (EditorState::NeckTexts& neck : state.necks) {
                          for (std::vector<std::string>& row : neck.rows)
                              row.erase(row.begin() + 1 + index);
                      }
                  });
}

std::optional<StateStep> Editing::moveControl(int index, int to) {
    if (index < 0 || index >= controlCount() || to < 0 || to >= controlCount() || to == index)
        return std::nullopt;
    // A reference into the live list, good until the move below shifts the elements; the step's
    // text is built from it before change() runs.
    const std::string& name = state_.controls[static_cast<std::size_t>(index)].name;
    return change("Move " + name + (to < index ? " up" : " down"), [&](EditorState& state) {
        // The same move on the controls, the origins and each row keeps names, tuning and columns
        // together. The splits keep their words, so a move can put a pair out of window order,
        // which checkSplits then reports.
        moveElement(state.controls, index, to);
        moveElement(state.origins, index, to);
        for (EditorState::NeckTexts& neck : state.necks) {
            for (std::vector<std::string>& row : neck.rows)
                moveElement(row, 1 + index, 1 + to);
        }
    });
}

std::optional<StateStep> Editing::renameControl(int index, const std::string& name, int session) {
    if (index < 0 || index >= controlCount())
        return std::nullopt;
    // A name typed key by key passes through names that are empty or
    // another control's: each key rewrites the splits from where they stood
    // at the first key of the field, so that none of those loses a split.
    if (!rename_ || rename_->index != index || rename_->session != session ||
        rename_->after != state_) {
        // A new record begins with the first key, with another control or session, or when
        // something else has changed the state since the last key. The places are found while the
        // control still has its old name.
        rename_ = Rename{index, session, {}, {}, {}};
        for (std::size_t n = 0; n < state_.necks.size(); ++n) {
            rename_->splits[n] = state_.necks[n].splits;
            rename_->places[n] = namings(state_.controls, rename_->splits[n], index);
        }
    }
    const Rename& from = *rename_;
    std::optional<StateStep> step = change(
        "Rename control " + state_.controls[static_cast<std::size_t>(index)].name,
        [&](EditorState& state) {
            state.controls[static_cast<std::size_t>(index)].name = name;
            for (std::size_t n = 0; n < state.necks.size(); ++n) {
                // Starts from the recorded text at each key, not from the current one. Typing P1,
                // then nothing, then Q turns "P1+RKL" into "+RKL" and then "Q+RKL", though the
                // middle text no longer names the control.
                std::string splits = from.splits[n];
                // Replaces from the last place to the first, because a name of another length
                // shifts what follows it. In "P1+RKL P1+RKR" the places are 0 and 7; writing P10
                // at 0 first would push the second one to 8.
                for (auto place = from.places[n].rbegin(); place != from.places[n].rend(); ++place)
                    splits.replace(place->first, place->second, name);
                state.necks[n].splits = std::move(splits);
            }
        },
        "control " + std::to_string(index), session);
    // Stored even when the key changed nothing. The next key compares it with state_ to learn
    // whether the typing went on undisturbed.
    rename_->after = state_;
    return step;
}

std::optional<StateStep> Editing::setControlKind(int index, ControlKind kind) {
    if (index < 0 || index >= controlCount())
        return std::nullopt;
    return change(
        "Make " + state_.controls[static_cast<std::size_t>(index)].name + " a " +
            std::string(kindName(kind)),
        [&](EditorState& state) { state.controls[static_cast<std::size_t>(index)].kind = kind; });
}

std::optional<StateStep> Editing::setTonic(NeckId neck, int pitchClass) {
    // The range also guards the index into PitchClassNames below.
    if (!has(neck) || pitchClass < 0 || pitchClass > 11)
        return std::nullopt;
    return change("Set the " + neckName(neck) + " tonic to " +
                      std::string(PitchClassNames[static_cast<std::size_t>(pitchClass)]),
                  [&](EditorState& state) {
                      state.necks[static_cast<std::size_t>(neck)].tonic = pitchClass;
                  });
}

std::optional<StateStep> Editing::setSplits(NeckId neck, const std::string& text, int session) {
    if (!has(neck))
        return std::nullopt;
    // The neck is part of the field's key, so typing in one neck's splits does not merge with
    // typing in the other's.
    return change(
        "Edit the " + neckName(neck) + " splits",
        [&](EditorState& state) { state.necks[static_cast<std::size_t>(neck)].splits = text; },
        "splits " + neckName(neck), session);
}

void Editing::restore(const EditorState& state) {
    // An equal state needs no new check. The name is no part of the state, so restoring leaves it
    // alone.
    if (state == state_)
        return;
    state_ = state;
    check();
}

std::string Editing::message() const {
    if (problems_.size() == 1)
        return problems_.front().text;
    if (problems_.size() > 1)
        return std::to_string(problems_.size()) +
               " things are wrong; each is marked and listed here:";
    return {};
}

// Stops at the first pair that fails and returns its problem. The pairs before it are already in
// `values` by then, but check() drops the whole result once there is a problem.
std::string Editing::checkSplits(NeckId neck, Neck& values, bool movesSound) const {
    const Controls& controls = state_.controls;
    const std::string where = neckName(neck) + " splits: \"";
    for (const std::string& word : splitWords(splits(neck))) {
        // Exactly one + with text on both sides is wanted: "P1", "+RKL", "P1+" and "P1+RKL+RKR"
        // are all turned away here.
        const auto plus = word.find('+');
        if (plus == std::string::npos || plus == 0 || plus + 1 == word.size() ||
            word.find('+', plus + 1) != std::string::npos)
            return where + word +
                   "\" is not a split (two controls joined by +, the raising one first: P1+RKL)";
        const std::string first = word.substr(0, plus);
        const std::string second = word.substr(plus + 1);
        const auto raise = controlIndex(controls, first);
        const auto lower = controlIndex(controls, second);
        // Both names are tested before either index is used, so the comparisons below may
        // dereference them.
        for (const auto& [index, name] : {std::pair(raise, first), std::pair(lower, second)}) {
            if (!index)
                return where + word + "\": " + name + " is not a control";
        }
        if (*raise == *lower)
            return where + word + "\" names " + first + " twice";
        // With the indices in ascending order a pair has just one form, and the test for a repeat
        // below need not look for it reversed.
        if (*raise > *lower)
            return where + word + "\": its controls are not in window order (" + second +
                   " comes before " + first + ")";
        const Split split{*raise, *lower};
        if (values.declares(split))
            return where + word + "\" is declared twice";
        // The pair must meet on one string where the first control's change is above zero and the
        // second's below it, such as +1 and -1. This reads the moves in `values`, so check() must
        // have filled the neck first.
        bool shared = false;
        for (int s = 1; s <= values.stringCount(); ++s) {
            const auto up = values.change(*raise, s);
            const auto down = values.change(*lower, s);
            shared = shared || (up && down && *up > 0 && *down < 0);
        }
        // While a cell is wrong the moves are not all known: the cell speaks.
        if (!shared && movesSound)
            return where + word + "\": " + first + " raises and " + second +
                   " lowers no common string";
        values.splits.push_back(split);
    }
    return {};
}

Tuning Editing::carriedTuning(const std::array<Neck, 2>& necks) const {
    // The tuning comes with the copedent edited. Its overrides and drops
    // name controls by their place in the list: they follow their controls
    // as they move, and go with a control taken away, as they go with a
    // cell an edit takes away.
    std::vector<int> now(opened_.controls.size(), -1);
    // Turns origins around, from the opened index to the present one. If the first of three
    // controls was removed and another added at the end, origins is 1, 2, -1 and `now` becomes -1,
    // 0, 1.
    for (std::size_t i = 0; i < state_.origins.size(); ++i) {
        if (const int origin = state_.origins[i]; origin >= 0)
            now[static_cast<std::size_t>(origin)] = static_cast<int>(i);
    }
    const auto follow = [&now](int control) -> std::optional<int> {
        // A negative value is no index and passes through unchanged; a control that is gone gives
        // nothing, and the entry that names it is then left out.
        if (control < 0)
            return control;
        if (static_cast<std::size_t>(control) >= now.size() ||
            now[static_cast<std::size_t>(control)] < 0)
            return std::nullopt;
        return now[static_cast<std::size_t>(control)];
    };
    const auto followStance = [&follow](Stance stance) -> std::optional<Stance> {
        // Rebuilds the set of controls bit by bit at their present places. In the example above,
        // bits 1 and 2 become bits 0 and 1. One engaged control that is gone voids the whole
        // stance, since a smaller set would be a different one.
        Stance moved = 0;
        for (int control = 0; control < MaxControls; ++control) {
            if (!engaged(stance, control))
                continue;
            const auto to = follow(control);
            if (!to)
                return std::nullopt;
            moved |= Stance{1} << *to;
        }
        return moved;
    };

    // Copies the tuning for its other members, then empties the two maps whose keys hold control
    // indices and refills them under new keys.
    Tuning tuning = opened_.tuning;
    tuning.overrides.clear();
    tuning.drops.clear();
    for (const auto& [opened, cents] : opened_.tuning.overrides) {
        ChartPlace place = opened;
        const auto control = follow(place.column.control);
        const auto lower = follow(place.column.lower);
        if (!control || !lower)
            continue;
        place.column.control = *control;
        place.column.lower = *lower;
        tuning.overrides.emplace(place, cents);
    }
    for (const auto& [opened, cents] : opened_.tuning.drops) {
        DropPlace place = opened;
        const auto stance = followStance(place.stance);
        const auto half = followStance(place.half);
        if (!stance || !half)
            continue;
        place.stance = *stance;
        place.half = *half;
        tuning.drops.emplace(place, cents);
    }
    // Comes last because `necks` is laid out in the present order, which the keys match only after
    // the renumbering.
    dropStrandedOverrides(tuning, necks);
    return tuning;
}

// Rebuilds everything from the texts in a fixed order: the names, each neck's cells and then its
// splits, and the tuning once nothing is amiss. The problems gathered on the way decide whether
// edited_ gets a value.
void Editing::check() {
    problems_.clear();
    Copedent result;
    result.name = name_;
    nameProblem_.clear();
    if (const auto problem = copedent::nameProblem(result.name)) {
        nameProblem_ = *problem;
        // This message has no place in front of it, so its own first letter is made a capital.
        if (!nameProblem_.empty())
            nameProblem_[0] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(nameProblem_[0])));
        problems_.push_back({nameProblem_, std::nullopt});
    }

    const Controls& controls = state_.controls;
    result.controls = controls;
    controlProblems_.assign(controls.size(), std::string());
    // A control is marked when looking up its name lands on a different one. If the fourth
    // control's name leads to index 0, the fourth is marked and its message points to control 1.
    // The problems are held back until after the necks to keep the order problems() promises.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const std::string where =
            "Control " + std::to_string(i + 1) + ", \"" + controls[i].name + "\": ";
        if (const auto problem = controlNameProblem(controls[i].name))
            controlProblems_[i] = where + *problem;
        else if (const auto first = controlIndex(controls, controls[i].name);
                 first && static_cast<std::size_t>(*first) != i)
            controlProblems_[i] =
                where + "control " + std::to_string(*first + 1) + " has this name too";
    }

    for (const NeckId neck : Necks) {
        const auto n = static_cast<std::size_t>(neck);
        Neck& values = result.neck(neck);
        const EditorState::NeckTexts& texts = neckTexts(neck);
        result.tonics[n] = texts.tonic;
        // The strings need their number before setMove is called below. One whose pitch cannot be
        // read keeps the default Pitch, which stays in a result that is then dropped.
        values.strings.assign(texts.rows.size(), Pitch{});
        Table& problems = cellProblems_[n];
        // Shaped like the rows, so cellProblem finds an entry for each cell, empty when the cell
        // is sound.
        problems.assign(texts.rows.size(),
                        std::vector<std::string>(static_cast<std::size_t>(columnCount())));
        bool movesSound = true;
        for (int string = 1; string <= stringCount(neck); ++string) {
            for (int column = 0; column < columnCount(); ++column) {
                const EditorCell cell{neck, string - 1, column};
                const std::string& typed = text(cell);
                const std::string where =
                    neckName(neck) + ", string " + std::to_string(string) + ", " +
                    (column == OpenColumn
                         ? std::string("open")
                         : "under " + controls[static_cast<std::size_t>(column - 1)].name);
                std::string problem;
                // The branches run from the exact to the general. A move that parses is stored;
                // one that would parse with a + in front, as "2" does as "+2", gets a message with
                // both signs written out; a faulty pair gets parseMove's own words. That last case
                // is known by how those words begin, so rewording them in parseMove would send
                // pairs to the general message.
                if (column == OpenColumn) {
                    if (const auto pitch = parseTypedPitch(trimmed(typed)))
                        values.strings[static_cast<std::size_t>(string - 1)] = *pitch;
                    else
                        problem = where + ": \"" + typed +
                                  "\" is not a pitch (a letter A to G, an optional # or b, an "
                                  "octave 0 to 8: Eb4)";
                } else if (const ParsedMove parsed = parseMove(typed); parsed.ok) {
                    values.setMove(column - 1, string, parsed.move);
                } else if (const std::string signed_ = "+" + trimmed(typed);
                           typed.find('/') == std::string::npos && parseMove(signed_).ok &&
                           signed_ != "+0") {
                    // A move is signed, as in a chart: which way the string
                    // goes is never left to guess.
                    problem = where + ": \"" + typed + "\" is not a change: write " + signed_ +
                              " to raise the string, or -" + trimmed(typed) + " to lower it";
                } else if (typed.find('/') != std::string::npos &&
                           parsed.problem.starts_with("a half-stop pair")) {
                    problem = where + ": \"" + typed + "\": " + parsed.problem;
                } else {
                    problem = where + ": \"" + typed +
                              "\" is not a change (empty, or -6 to +6: +2, -1, 0; a half-stop "
                              "pair: -1/-2)";
                }
                // One bad cell, the open pitch included, clears this for the whole neck.
                movesSound = movesSound && problem.empty();
                problems[static_cast<std::size_t>(string - 1)][static_cast<std::size_t>(column)] =
                    problem;
                // Moves the text away, so the copy into the table above has to come first.
                if (!problem.empty())
                    problems_.push_back({std::move(problem), cell});
            }
        }
        // Runs after the neck's cells, because it looks for a common string among the moves just
        // stored.
        splitsProblems_[n] = checkSplits(neck, values, movesSound);
        if (!splitsProblems_[n].empty())
            problems_.push_back({splitsProblems_[n], std::nullopt, std::nullopt, neck});
    }
    for (std::size_t i = 0; i < controlProblems_.size(); ++i) {
        if (!controlProblems_[i].empty())
            problems_.push_back(
                {controlProblems_[i], std::nullopt, static_cast<int>(i), std::nullopt});
    }
    // The tuning and validate() need complete necks, so they wait until the texts are sound. What
    // validate() finds concerns the copedent as a whole and carries no place.
    if (problems_.empty()) {
        // An edit that takes a cell or a control away drops its overrides.
        result.tuning = carriedTuning(result.necks);
        if (const auto problem = validate(result))
            problems_.push_back({*problem, std::nullopt});
    }
    // Asked again because validate() may have added a problem. Emptying edited_ keeps copedent()
    // from giving out an earlier result that no longer matches the texts.
    if (problems_.empty())
        edited_ = std::move(result);
    else
        edited_.reset();
}

} // namespace tolvane::copedent
