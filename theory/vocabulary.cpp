/*
 * Keeps the fixed table of chord types, finds entries in it by id, position or window button, and
 * turns notes and intervals into text for a given type. Tones are bit sets counted from the root,
 * and the text functions reduce their numbers with pitchClass, so negative intervals and notes
 * from other octaves work. Pointers, references and the span handed out refer to the table itself,
 * which is constant. Reordering the rows changes what vocabularyIndex returns and the order
 * vocabulary() is walked in.
 */
#include "theory/vocabulary.h"

#include "copedent/copedent.h"

#include <algorithm>
#include <array>

namespace tolvane::theory {

namespace {

// clang-format off
const std::array<ChordType, 27> Vocabulary{{
    // id       symbol      tones                     caption
    {"maj",     "",         toneSet({0, 4, 7}),         "Maj"},
    {"m",       "m",        toneSet({0, 3, 7}),         "Minor"},
    {"dim",     "dim",      toneSet({0, 3, 6}),         "Dim"},
    {"aug",     "+",        toneSet({0, 4, 8}),         ""},
    {"b5",      "(b5)",     toneSet({0, 4, 6}),         "b 5th"},
    {"sus2",    "sus2",     toneSet({0, 2, 7}),         ""},
    {"sus4",    "sus4",     toneSet({0, 5, 7}),         ""},
    {"6",       "6",        toneSet({0, 4, 7, 9}),      ""},
    {"m6",      "m6",       toneSet({0, 3, 7, 9}),      ""},
    {"7",       "7",        toneSet({0, 4, 7, 10}),     "7th"},
    {"maj7",    "maj7",     toneSet({0, 4, 7, 11}),     "Maj7"},
    {"m7",      "m7",       toneSet({0, 3, 7, 10}),     "Min 7th"},
    {"mmaj7",   "m(maj7)",  toneSet({0, 3, 7, 11}),     ""},
    {"m7b5",    "m7b5",     toneSet({0, 3, 6, 10}),     ""},
    {"dim7",    "dim7",     toneSet({0, 3, 6, 9}),      ""},
    {"7sus4",   "7sus4",    toneSet({0, 5, 7, 10}),     ""},
    {"7#5",     "7#5",      toneSet({0, 4, 8, 10}),     ""},
    {"7b5",     "7b5",      toneSet({0, 4, 6, 10}),     ""},
    {"add9",    "add9",     toneSet({0, 2, 4, 7}),      "+ 9"},
    {"madd9",   "m(add9)",  toneSet({0, 2, 3, 7}),      ""},
    {"6/9",     "6/9",      toneSet({0, 2, 4, 7, 9}),   ""},
    {"9",       "9",        toneSet({0, 2, 4, 7, 10}),  ""},
    {"maj9",    "maj9",     toneSet({0, 2, 4, 7, 11}),  ""},
    {"m9",      "m9",       toneSet({0, 2, 3, 7, 10}),  ""},
    {"7b9",     "7b9",      toneSet({0, 1, 4, 7, 10}),  ""},
    {"7#9",     "7#9",      toneSet({0, 3, 4, 7, 10}),  ""},
    {"13",      "13",       toneSet({0, 4, 9, 10}),     ""},
}};

// Degree names by interval; the few that a type spells otherwise are
// decided in degreeName.
constexpr std::array<std::string_view, 12> DegreeNames{
    "R", "b9", "9", "b3", "3", "4", "b5", "5", "#5", "6", "b7", "7"};
// clang-format on

} // namespace

// Tests bits 0 to 11 from low to high, which gives the ascending order: 145 (1 + 16 + 128) becomes
// 0, 4, 7. An empty set gives an empty vector.
std::vector<int> tonesOf(ToneSet set) {
    std::vector<int> tones;
    for (int tone = 0; tone < 12; ++tone) {
        if (hasTone(set, tone))
            tones.push_back(tone);
    }
    return tones;
}

std::span<const ChordType> vocabulary() {
    return Vocabulary;
}

// Types compare by id alone, so a copy of a table entry finds its place too. An id that is not in
// the table gives 27, one past the last valid index.
int vocabularyIndex(const ChordType& type) {
    const auto found = std::find(Vocabulary.begin(), Vocabulary.end(), type);
    return static_cast<int>(found - Vocabulary.begin());
}

// The id must match exactly, case included; an unknown one gives null. A non-null result points
// into the table and must not be freed.
const ChordType* chordType(std::string_view id) {
    const auto found = std::find_if(Vocabulary.begin(), Vocabulary.end(),
                                    [id](const ChordType& type) { return type.id == id; });
    return found == Vocabulary.end() ? nullptr : &*found;
}

const ChordType& windowChordType(int button) {
    // Each id listed must exist in the table, since the lookup's result is dereferenced directly.
    // A button outside 0 to 7 makes at() throw std::out_of_range; a negative one becomes a huge
    // index in the cast.
    static constexpr std::array<std::string_view, WindowChordTypeCount> ids{
        "maj", "maj7", "7", "dim", "m", "m7", "add9", "b5"};
    return *chordType(ids.at(static_cast<std::size_t>(button)));
}

// "7" is 0, 4, 7, 10 and comes back as 0, 4, 10. Triads keep their fifth, and "13" and "m7b5" come
// back whole because they hold no tone 7.
ToneSet requiredTones(const ChordType& type) {
    if (toneCount(type.tones) >= 4 && hasTone(type.tones, PerfectFifth))
        return static_cast<ToneSet>(type.tones & ~toneBit(PerfectFifth));
    return type.tones;
}

std::string_view degreeName(int interval, const ChordType& type) {
    // Callers may pass a plain difference of pitch classes: note 0 over key 9 is -9, which becomes
    // 3.
    const int degree = pitchClass(interval);
    if (degree == 3 && type.id == "7#9")
        return "#9"; // its 4 is the third
    if (degree == 9 && type.id == "13")
        return "13";
    if (degree == 9 && type.id == "dim7")
        return "bb7";
    // A fourth stacked over a chord that already has its third and a
    // seventh is an eleventh, as the 6 over a 7th chord is the 13; in place
    // of the third (sus4, 7sus4) it is the 4. No type of the vocabulary has
    // a fourth beside a third and a seventh, so every fourth it holds reads "4".
    if (degree == 5) {
        // The interval asked about need not be a tone of the type: 5 over "m7" reads "11", while
        // over "maj", which has no seventh, it reads "4".
        const bool third = hasTone(type.tones, 3) || hasTone(type.tones, 4);
        const bool seventh = hasTone(type.tones, 10) || hasTone(type.tones, 11);
        return third && seventh ? "11" : "4";
    }
    return DegreeNames[static_cast<std::size_t>(degree)];
}

std::optional<std::string> degreeDescription(int note, int key, const ChordType& type) {
    // The caption doubles as the mark of a window type, so filling in an empty caption in the
    // table would also make that type described here.
    if (type.caption.empty())
        return std::nullopt;
    const auto name = [](int pc) {
        return copedent::PitchClassNames[static_cast<std::size_t>(pitchClass(pc))];
    };
    std::string text(name(note));
    text += ": ";
    text += degreeName(note - key, type);
    text += " of ";
    text += name(key);
    text += ' ';
    text += type.caption;
    return text;
}

std::string typeLabel(const ChordType& type) {
    return type.symbol.empty() ? std::string("major") : std::string(type.symbol);
}

// The word form needs a space and the symbol form must not have one, hence the two branches. The
// root may be any integer, as it is reduced to a pitch class.
std::string chordLabel(int root, const ChordType& type) {
    std::string label(copedent::PitchClassNames[static_cast<std::size_t>(pitchClass(root))]);
    return type.symbol.empty() ? label + " major" : label + std::string(type.symbol);
}

} // namespace tolvane::theory
