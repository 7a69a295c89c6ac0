// What the enumerations of every grip share, worked out from the rules of a
// grip alone: the notes a set of strings sounds at a fret, whether a grip of
// one string fewer sounds the same notes (then this one is no grip), and the
// notes as a set of pitch classes.
#pragma once

#include <bitset>
#include <cstddef>
#include <set>
#include <vector>

namespace tolvane::theory::rules {

inline std::set<int> distinct(const std::vector<int>& notes) {
    return {notes.begin(), notes.end()};
}

// A four-string grip one of whose strings can go without losing a note.
inline bool aSmallerGripSoundsTheSame(const std::vector<int>& notes) {
    if (notes.size() != 4)
        return false;
    for (std::size_t left = 0; left < notes.size(); ++left) {
        std::vector<int> fewer = notes;
        fewer.erase(fewer.begin() + static_cast<long>(left));
        if (distinct(fewer) == distinct(notes))
            return true;
    }
    return false;
}

inline std::bitset<12> sounded(const std::vector<int>& notes) {
    std::bitset<12> set;
    for (const int note : notes)
        set.set(static_cast<std::size_t>(note));
    return set;
}

} // namespace tolvane::theory::rules
