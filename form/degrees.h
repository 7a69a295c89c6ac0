// The degrees the window's kept notes play in its chord. After a submit in
// Get Chord mode with one of the twelve spellings as the key, every kept fret
// cell describes its note's degree in that key's chord ("E: 3 of C Maj"), and
// the description follows the cells as later handlers rewrite them; a submit
// in Get Note mode, or with a key that is not a note, clears them. Only the
// grid's descriptions are written: nothing the window shows otherwise, nor
// any handler, is touched.
#pragma once

#include "action.h"
#include "base/signal.h"

namespace tolvane {

class TSteelGuitar;

// Keeps the form's grid descriptions up to date for as long as the returned
// connection lives; the form must outlive it.
[[nodiscard]] Connection<const Action&> describeDegrees(TSteelGuitar& form);

} // namespace tolvane
