// What screen readers are told of the steel guitar beyond what it draws.
//
// After each action that changes the fretboard (the outermost handler's
// run), the announcer hands the form one sentence in a player's words:
// "Pedal A down: strings 5 and 10 now C sharp", "C6th tuning", "Get Chord,
// C Maj: 60 of 240 frets shown". And it keeps the pedals' and knee levers'
// spoken state current: each button reads as pressed while its toggle is
// engaged and is described by its indicator ("knee lever LKL: released").
//
// It only watches the form (its actions, the grid's cells, the indicators'
// captions) and writes nothing a window draws; the view turns the sentence
// into an accessibility event.
#pragma once

#include "steel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class Announcer {
public:
    // The form must outlive the announcer.
    explicit Announcer(TSteelGuitar& form);
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

private:
    struct Toggle {
        int control; // in the copedent's order
        Button* button;
        Label* indicator;
    };
    // The note each string shows open, string 1 first.
    using NoteNames = std::vector<std::string_view>;

    void cellChanged(int col, int row);
    void actionFinished(const Action& action);
    void showToggle(const Toggle& toggle);
    const Toggle* toggleOf(int control) const;
    // The sentence for an action, given the grid as it was before it; empty
    // when the fretboard did not change.
    std::string describe(const Action& action, const std::vector<std::string>& before) const;
    std::vector<std::string> cells() const;
    NoteNames heldNotes() const;
    void catchUp(); // the cells the action wrote brought into before_
    // The toggles of the copedent in force, each spoken as it stands.
    void followToggles();
    // The grid as it is now, after it changed its size.
    void followGrid();

    TSteelGuitar& form_;
    std::vector<Toggle> toggles_;
    std::vector<std::string> before_;  // the grid before the action that runs
    std::vector<std::size_t> written_; // the cells the action wrote, by index, once each
    std::vector<bool> isWritten_;      // by index
    NoteNames held_;                   // the strings as held before the action that runs
    Connection<const Action&> finished_;
    Connection<int, int> cells_;
    std::vector<Connection<>> indicators_;
    Connection<> copedent_;
    Connection<> layout_;
};

} // namespace tolvane
