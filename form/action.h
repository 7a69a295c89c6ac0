// What a person or the program did to the steel guitar, as the form names it
// once the action is over: the outermost handler's run, with all it fired
// inside. Whoever follows the form (the degrees, the announcer, the tools,
// the driver) reads this instead of the handlers' names.
#pragma once

namespace tolvane {

enum class ActionKind {
    Create,          // the start-up initialisation
    Rebuild,         // the fretboard rebuilt in the checked tuning (Button1, GroupBox1's frame)
    TuningSwitched,  // E9th or C6th chosen
    Toggled,         // a pedal or knee lever clicked
    Submitted,       // Enter and submit
    KeyEdited,       // the entry's text changed
    KeyPicked,       // a note picked in Valid Entries
    ModeChosen,      // Get Note or Get Chord chosen
    ChordTypeChosen, // a chord type chosen
};

struct Action {
    ActionKind kind = ActionKind::Create;
    // Toggled: the control, in the window's order (copedent::ControlCaptions);
    // -1 for any other action.
    int control = -1;
    // Whether the submit ran within the action: its own, or the one a pick,
    // a mode or a chord type fires.
    bool submitted = false;

    bool operator==(const Action&) const = default;
};

} // namespace tolvane
