/*
 * Spells out a key's major scale by picking seven semitone offsets from its row of KeyScales; a
 * key outside 1 to 12 throws std::out_of_range.
 */
#include "chord_keys.h"

namespace tolvane {

namespace {

constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};

} // namespace

std::string scaleText(NoteNumber key) {
    const Scale& scale = KeyScales[key];
    std::string text(scale[0]);
    text += " Maj Scale = ";
    const char* separator = "";
    for (int index : majorScale) {
        text += separator;
        text += scale[static_cast<std::size_t>(index)];
        separator = "  ";
    }
    return text;
}

} // namespace tolvane
