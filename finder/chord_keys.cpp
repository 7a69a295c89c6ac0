#include "chord_keys.h"

#include <stdexcept>
#include <vector>

namespace tolvane {

namespace {

// Every chord type uses the same intervals in all twelve keys.
// clang-format off
const std::array<std::vector<int>, ChordTypeCount> tonesByType{{
    {0, 4, 7},      // "Maj"
    {0, 4, 7, 11},  // "Maj7": root, major third, fifth, major seventh
    {0, 4, 7, 10},  // "7th"
    {0, 3, 6},      // "Dim"
    {0, 3, 7},      // "Minor"
    {0, 3, 7, 10},  // "Min 7th"
    {0, 4, 7, 2},   // "+ 9": the ninth folded into the octave
    {0, 4, 6},      // "b 5th"
}};
// clang-format on

constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};

} // namespace

std::span<const int> chordTones(int chordType) {
    if (chordType < 0 || chordType >= ChordTypeCount)
        throw std::out_of_range("no chord type " + std::to_string(chordType));
    return tonesByType[static_cast<std::size_t>(chordType)];
}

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
