/*
 * Turns what an action did to the fretboard grid into one sentence for the form to announce, and
 * keeps the spoken state of the toggle buttons and their indicators in step with the form. While
 * an action runs, cell writes are only noted by index beside a copy of the grid from before it.
 * When it finishes, the noted cells are compared with that copy, and only afterwards are the copy
 * and the held notes brought up to date. A new copedent rebuilds the toggles and their caption
 * connections; a board of another size restarts the copy.
 */
#include "announcer.h"

#include "fretboard/fretboard.h"
#include "toggles/toggles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace tolvane {

namespace {

// Only the first byte is raised. The cast to unsigned char is needed because toupper is undefined
// for a negative char.
std::string capitalised(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "C#" reads "C sharp", "Eb" "E flat"; any other text as it is.
std::string spokenNote(std::string_view note) {
    // Text from the entry comes through here too, so the test is strict: "Bb" becomes "B flat",
    // while "c#" or "C#m" is returned as typed.
    if (note.size() == 2 && note[0] >= 'A' && note[0] <= 'G') {
        if (note[1] == '#')
            return std::string(1, note[0]) + " sharp";
        if (note[1] == 'b')
            return std::string(1, note[0]) + " flat";
    }
    return std::string(note);
}

// "string 4", "strings 5 and 10", "strings 1, 5 and 9".
std::string strings(const std::vector<int>& numbers) {
    std::string text = numbers.size() == 1 ? "string " : "strings ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The separator depends on the position: for 1, 5 and 9 the second number gets ", " before
        // it and the last " and ".
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// The first checked radio button among the group's children, or null when none is checked, which
// callers must test for.
RadioButton* checkedIn(const GroupBox& group) {
    for (Control* child : group.children()) {
        if (child->kind() == Kind::RadioButton && static_cast<RadioButton*>(child)->checked())
            return static_cast<RadioButton*>(child);
    }
    return nullptr;
}

} // namespace

// The copies of the grid and of the held notes are taken before any signal is connected, so that
// no handler runs against empty ones.
Announcer::Announcer(TSteelGuitar& form) : form_(form), before_(cells()), held_(heldNotes()) {
    followToggles();
    isWritten_.assign(before_.size(), false);
    cells_ = Connection<int, int>(form.StringGrid1.cellChanged,
                                  [this](int col, int row) { cellChanged(col, row); });
    finished_ = Connection<const Action&>(form.actionFinished,
                                          [this](const Action& action) { actionFinished(action); });
    copedent_ = Connection<>(form.copedentChanged, [this] { followToggles(); });
    layout_ = Connection<>(form.layoutChanged, [this] { followGrid(); });
}

// A button and its indicator share their spoken name ("pedal A").
void Announcer::followToggles() {
    // The connections go first: their handlers hold references into toggles_, which is emptied
    // next.
    indicators_.clear();
    toggles_.clear();
    const int count = form_.copedent().controlCount();
    // Room for all toggles up front. A push_back that moved the vector would leave the earlier
    // handlers with dangling references.
    toggles_.reserve(static_cast<std::size_t>(count));
    for (int control = 0; control < count; ++control) {
        toggles_.push_back({control, &form_.buttonOf(control), &form_.indicatorOf(control)});
        const Toggle& toggle = toggles_.back();
        showToggle(toggle);
        indicators_.emplace_back(toggle.indicator->captionChanged,
                                 [this, &toggle] { showToggle(toggle); });
    }
}

// A board of another length: what it showed before is gone, so the action
// that resized it is told against the new board as it was first written.
void Announcer::followGrid() {
    if (before_.size() == static_cast<std::size_t>(form_.StringGrid1.colCount()) *
                              static_cast<std::size_t>(form_.StringGrid1.rowCount()))
        return;
    before_ = cells();
    // Indexes noted on the old board would name other cells on the new one, so they are dropped
    // with the copy they belonged to.
    written_.clear();
    isWritten_.assign(before_.size(), false);
    held_ = heldNotes();
}

// The state comes from the form's stance; the caption only words it. A
// lever's released caption repeats its name, so it is said as "released".
void Announcer::showToggle(const Toggle& toggle) {
    // Without this return, at() below would throw for an index past the new control count.
    if (toggle.control >= form_.copedent().controlCount())
        return; // a toggle of the copedent before, told again once all is loaded
    const copedent::ControlState state = form_.stateOf(toggle.control);
    const bool engaged = state != copedent::ControlState::Released;
    const copedent::Control& control =
        form_.copedent().controls.at(static_cast<std::size_t>(toggle.control));
    const bool pedal = control.kind == copedent::ControlKind::Pedal;
    const toggles::IndicatorText captions = toggles::indicatorText(control);
    Control::Spoken indicator;
    // A pedal at rest and any fully engaged control get no state of their own here, so their
    // caption is left to speak for itself.
    if (!engaged && !pedal)
        indicator.state = "released";
    else if (state == copedent::ControlState::Half)
        indicator.state = "half stop";
    toggle.indicator->setSpoken(indicator);
    Control::Spoken button;
    button.pressed = engaged;
    // The last branch is reached only for a released control: a pedal uses its released caption, a
    // lever the word "released" set above.
    button.description = toggle.indicator->accessibleName + ": " +
                         (state == copedent::ControlState::Half ? std::string("half stop")
                          : engaged                             ? captions.engaged
                                    : (pedal ? captions.released : indicator.state));
    toggle.button->setSpoken(button);
}

Announcer::NoteNames Announcer::heldNotes() const {
    // One entry for each row below the fixed ones. Rows beyond the neck's strings, or all of them
    // when no neck is checked, stay empty.
    NoteNames notes(
        static_cast<std::size_t>(form_.StringGrid1.rowCount() - form_.StringGrid1.fixedRows));
    if (const copedent::Neck* neck = form_.checkedNeck()) {
        const auto pitches = form_.heldPitches(*neck);
        for (std::size_t i = 0; i < notes.size() && i < pitches.size(); ++i)
            notes[i] = noteName(pitches[i]);
    }
    return notes;
}

// Row by row, fixed rows and columns included, so a cell sits at row * columns + column.
// cellChanged, catchUp and describe all count on this order: with 25 columns, column 3 of row 2 is
// index 53.
std::vector<std::string> Announcer::cells() const {
    const StringGrid& grid = form_.StringGrid1;
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(grid.colCount()) *
                static_cast<std::size_t>(grid.rowCount()));
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = 0; col < grid.colCount(); ++col)
            all.push_back(grid.cell(col, row));
    }
    return all;
}

// Only the cells written are copied: a pedal writes two or three strings.
void Announcer::catchUp() {
    const StringGrid& grid = form_.StringGrid1;
    const auto cols = static_cast<std::size_t>(grid.colCount());
    for (const std::size_t i : written_) {
        // The index taken apart again: with 25 columns, 53 gives column 53 % 25 = 3 and row 53 /
        // 25 = 2.
        before_[i] = grid.cell(static_cast<int>(i % cols), static_cast<int>(i / cols));
        isWritten_[i] = false;
    }
    written_.clear();
}

// A cell written between actions is no action's doing: it joins the grid
// as it was before the next one. A cell an action writes is noted once.
void Announcer::cellChanged(int col, int row) {
    const std::size_t i =
        static_cast<std::size_t>(row) * static_cast<std::size_t>(form_.StringGrid1.colCount()) +
        static_cast<std::size_t>(col);
    // The copy can be shorter than the grid until followGrid renews it; a write past its end is
    // ignored.
    if (i >= before_.size())
        return;
    if (!form_.acting()) {
        before_[i] = form_.StringGrid1.cell(col, row);
        return;
    }
    // The flag spares a search through written_ when an action writes the same cell again.
    if (!isWritten_[i]) {
        isWritten_[i] = true;
        written_.push_back(i);
    }
}

void Announcer::actionFinished(const Action& action) {
    if (written_.empty())
        return;
    // The sentence must come before the two updates below, since describe compares with before_
    // and held_ as they stood before the action. The announcement comes last, when both are
    // current again.
    const std::string sentence = describe(action, before_);
    catchUp();
    held_ = heldNotes();
    if (!sentence.empty())
        form_.announce(sentence);
}

// Null for -1, which actions other than a toggle carry, and for an index past the list. The
// pointer holds until followToggles rebuilds the list.
const Announcer::Toggle* Announcer::toggleOf(int control) const {
    if (control < 0 || control >= static_cast<int>(toggles_.size()))
        return nullptr;
    return &toggles_[static_cast<std::size_t>(control)];
}

// Three wordings are tried in turn: the toggle, the tuning, then the count of frets shown. A
// toggle not found in the list, or a tuning switch with no tuning checked, falls through to the
// count.
std::string Announcer::describe(const Action& action,
                                const std::vector<std::string>& before) const {
    const StringGrid& grid = form_.StringGrid1;
    const auto cols = static_cast<std::size_t>(grid.colCount());
    const auto was = [&before, cols](int col, int row) -> const std::string& {
        return before[static_cast<std::size_t>(row) * cols + static_cast<std::size_t>(col)];
    };
    const auto changed = [&](std::size_t i) {
        const int col = static_cast<int>(i % cols);
        const int row = static_cast<int>(i / cols);
        return was(col, row) != grid.cell(col, row);
    };
    // A cell written and put back to its old text is no change, so such an action stays silent.
    if (std::none_of(written_.begin(), written_.end(), changed))
        return {};

    if (const Toggle* toggle =
            action.kind == ActionKind::Toggled ? toggleOf(action.control) : nullptr) {
        // The open notes it retuned, strings grouped by their new note.
        const NoteNames held = heldNotes();
        // A vector keeps the groups in the order of their lowest string. If strings 5 and 10 both
        // go to C#, string 5 opens the group and string 10 joins it: "strings 5 and 10 now C
        // sharp".
        std::vector<std::pair<std::string_view, std::vector<int>>> retuned;
        for (std::size_t i = 0; i < held.size(); ++i) {
            const std::string_view note = held[i];
            // A string that held_ does not cover counts as retuned.
            if (i < held_.size() && note == held_[i])
                continue;
            const int string = static_cast<int>(i) + 1;
            const auto same = std::find_if(retuned.begin(), retuned.end(),
                                           [note](const auto& r) { return r.first == note; });
            if (same == retuned.end())
                retuned.push_back({note, {string}});
            else
                same->second.push_back(string);
        }
        const copedent::ControlState state = form_.stateOf(toggle->control);
        // Unlike in showToggle, a half stop is not engaged here; it is worded first, so the flag
        // only chooses between down and up, or engaged and released.
        const bool engaged = state == copedent::ControlState::Engaged;
        const bool pedal =
            form_.copedent().controls.at(static_cast<std::size_t>(toggle->control)).kind ==
            copedent::ControlKind::Pedal;
        std::string sentence = capitalised(toggle->button->accessibleName) + " " +
                               (state == copedent::ControlState::Half ? "at half stop"
                                : pedal                               ? (engaged ? "down" : "up")
                                        : (engaged ? "engaged" : "released"));
        // When no open note changed, the loop adds nothing and the sentence ends after the state,
        // as in "Pedal A down".
        for (std::size_t i = 0; i < retuned.size(); ++i) {
            sentence += i == 0 ? ": " : ", ";
            sentence += strings(retuned[i].second) + " now " + spokenNote(retuned[i].first);
        }
        return sentence;
    }

    if (action.kind == ActionKind::TuningSwitched) {
        if (const RadioButton* tuning = checkedIn(form_.GroupBox1))
            return tuning->caption() + " tuning";
    }

    int shown = 0;
    int frets = 0;
    for (int row = grid.fixedRows; row < grid.rowCount(); ++row) {
        for (int col = grid.fixedCols; col < grid.colCount(); ++col) {
            ++frets;
            // A fret counts as shown when its cell has any text.
            shown += grid.cell(col, row).empty() ? 0 : 1;
        }
    }
    const std::string count =
        std::to_string(shown) + " of " + std::to_string(frets) + " frets shown";
    if (shown == frets)
        return "All " + std::to_string(frets) + " frets shown";
    const RadioButton* mode = checkedIn(form_.GroupBox2);
    std::string request = mode ? mode->caption() : std::string("Fretboard");
    request += ", " + spokenNote(form_.Edit1.text());
    // The chord type is said only while RadioButton4 is the checked mode; in any other mode a type
    // still checked in GroupBox3 is left out.
    if (mode == &form_.RadioButton4) {
        if (const RadioButton* chord = checkedIn(form_.GroupBox3))
            request += " " + chord->caption();
    }
    return request + ": " + count;
}

} // namespace tolvane
