// What the Chords tool window needs of the application, and nothing more:
// the tools' controls to mirror and to write a person's acts into, and the
// sound of the board's selection. The application implements it over its
// form's controller and grid widget; the view knows neither.
#pragma once

#include "theory/chord_controls.h"

namespace tolvane::view {

class ChordsHost {
public:
    virtual ~ChordsHost() = default;

    // The controls of the chord tools; they outlive the host's every user.
    virtual theory::ChordTools& tools() = 0;
    // Sounds the cells highlighted on the board, together or strummed one
    // after another. A host without sound returns false, and the window
    // offers no Play button.
    virtual bool canPlay() const { return false; }
    virtual void playSelection(bool /*strum*/) {}
};

} // namespace tolvane::view
