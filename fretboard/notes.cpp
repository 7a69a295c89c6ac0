/*
 * Turns a note name into its number, one above its pitch class.
 */
#include "notes.h"

namespace tolvane {

NoteNumber noteNumberOf(std::string_view text, NoteNumber fallback) {
    const std::optional<int> pitchClass = copedent::pitchClassOf(text);
    return pitchClass ? *pitchClass + 1 : fallback;
}

} // namespace tolvane
