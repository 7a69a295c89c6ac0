/*
 * Works out what chord a group of sounding strings can be called. Every nameStrings overload and
 * nameFretted turn strings and frets into pitch classes and a lowest note, then leave the matching
 * and ranking to nameChord. stanceChange tells how far a stance moves one string, and the grip
 * search uses it as well to refuse undeclared splits. Bad string numbers throw, while notes that
 * match no chord simply give an empty list.
 */
#include "theory/naming.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace tolvane::theory {

namespace {

std::string_view spelling(int pc) {
    return copedent::PitchClassNames[static_cast<std::size_t>(pitchClass(pc))];
}

// Has to run before any string is used as an index, since the callers read position s-1 and take
// the first string without a test of their own.
void checkStrings(std::span<const int> strings, std::size_t count) {
    if (strings.empty())
        throw std::invalid_argument("no strings to name");
    for (const int s : strings) {
        if (s < 1 || static_cast<std::size_t>(s) > count)
            throw std::out_of_range("string " + std::to_string(s) + " is not 1 to " +
                                    std::to_string(count));
    }
}

} // namespace

std::string ChordName::text() const {
    std::string name(spelling(root));
    name += type->symbol;
    // The bass is written only when it is not the root, so a chord in root position has no slash.
    if (bass != root) {
        name += '/';
        name += spelling(bass);
    }
    return name;
}

std::vector<ChordName> nameChord(std::span<const int> pitchClasses, int bass) {
    ToneSet sounded = 0;
    for (const int pc : pitchClasses)
        sounded |= toneBit(pc);
    std::vector<ChordName> names;
    // Doubled notes fall together in the set, so four strings sounding two different tones get no
    // name.
    if (toneCount(sounded) < 3)
        return names;
    bass = pitchClass(bass);
    for (const ChordType& type : vocabulary()) {
        const bool mayLeaveOutFifth = requiredTones(type) != type.tones;
        for (int root = 0; root < 12; ++root) {
            const ToneSet tones = transposed(type.tones, root);
            // For a seventh chord on 0, tones 0,4,7,10, this leaves 0,4,10. A type without a
            // perfect fifth is unchanged by it and can match only as complete.
            const ToneSet withoutFifth =
                static_cast<ToneSet>(tones & ~toneBit(root + PerfectFifth));
            // The match is exact, so one tone too many rules a name out. All roots are tried
            // because the same tones can be read from several: 0,4,7,9 is a sixth chord on 0 and a
            // minor seventh on 9.
            if (sounded == tones)
                names.push_back({root, &type, bass, false});
            else if (mayLeaveOutFifth && sounded == withoutFifth)
                names.push_back({root, &type, bass, true});
        }
    }
    // False sorts before true, so complete chords come before those lacking the fifth, then chords
    // with the root in the bass before slash chords. With 9 in the bass, the minor seventh on 9
    // beats the sixth on 0. Type and root come last and settle every tie, as each pair is added at
    // most once.
    const auto rank = [](const ChordName& n) {
        return std::make_tuple(n.fifthLeftOut, n.root != n.bass, toneCount(n.type->tones),
                               vocabularyIndex(*n.type), n.root);
    };
    std::sort(names.begin(), names.end(),
              [&](const ChordName& a, const ChordName& b) { return rank(a) < rank(b); });
    return names;
}

// No value means an undeclared split, which is not the same as 0, a string left where it was.
std::optional<int> stanceChange(const copedent::Neck& neck, copedent::Stops stance, int string) {
    const copedent::Hold h = copedent::hold(neck, stance, string);
    if (!h.split())
        return h.change();
    // Every control of the stance that raises the string with every one that
    // lowers it must be a declared pair.
    std::vector<int> raising;
    std::vector<int> lowering;
    const copedent::Stance held = stance.engaged | stance.half;
    for (int control = 0; control < copedent::MaxControls; ++control) {
        if (!copedent::engaged(held, control))
            continue;
        const auto move = neck.move(control, string);
        // A control that does not move this string counts as 0 and joins neither side.
        const int change = move ? copedent::moveAt(*move, stance.state(control)).value_or(0) : 0;
        if (change > 0)
            raising.push_back(control);
        else if (change < 0)
            lowering.push_back(control);
    }
    // Each raising control is checked against each lowering one: with 1 and 4 raising and 2
    // lowering, both 1,2 and 2,4 must be declared. The pair is asked for with the lower number
    // first.
    for (const int up : raising) {
        for (const int down : lowering) {
            if (!neck.declares({std::min(up, down), std::max(up, down)}))
                return std::nullopt;
        }
    }
    return h.change();
}

std::vector<ChordName> nameStrings(std::span<const copedent::Pitch> open, int fret,
                                   std::span<const int> strings) {
    checkStrings(strings, open.size());
    std::vector<int> sounded;
    copedent::Pitch bass = open[static_cast<std::size_t>(strings.front() - 1)];
    for (const int s : strings) {
        const copedent::Pitch pitch = open[static_cast<std::size_t>(s - 1)];
        sounded.push_back(pitch.pitchClass() + fret);
        // The bass is the lowest pitch, not the highest string number. Open pitches can be
        // compared because one fret raises them all equally.
        bass = std::min(bass, pitch);
    }
    return nameChord(sounded, bass.pitchClass() + fret);
}

std::vector<ChordName> nameStrings(const copedent::Neck& neck, std::span<const int> columnZero,
                                   int fret, std::span<const int> strings) {
    // Only strings present in both the neck and the column can be named; a higher number is
    // refused by the overload called below.
    const auto count = std::min(columnZero.size(), static_cast<std::size_t>(neck.stringCount()));
    std::vector<copedent::Pitch> open(count);
    for (std::size_t i = 0; i < count; ++i)
        open[i] = copedent::soundingPitch(neck.open(static_cast<int>(i) + 1), columnZero[i]);
    return nameStrings(open, fret, strings);
}

std::vector<ChordName> nameStrings(const copedent::Neck& neck, copedent::Stops stance, int fret,
                                   std::span<const int> strings) {
    checkStrings(strings, static_cast<std::size_t>(neck.stringCount()));
    std::vector<copedent::Pitch> open(static_cast<std::size_t>(neck.stringCount()));
    // Only the asked strings are filled in, and the others are not read later. A split on a string
    // that is not asked for does not throw, though isLegalStance would reject that stance.
    for (const int s : strings) {
        const auto change = stanceChange(neck, stance, s);
        if (!change)
            throw std::invalid_argument("the stance splits string " + std::to_string(s));
        open[static_cast<std::size_t>(s - 1)] = neck.open(s).transposed(*change);
    }
    return nameStrings(open, fret, strings);
}

std::vector<ChordName> nameStrings(const copedent::Neck& neck, copedent::Stance stance, int fret,
                                   std::span<const int> strings) {
    return nameStrings(neck, copedent::Stops{stance, 0}, fret, strings);
}

std::vector<ChordName> nameFretted(const copedent::Neck& neck, std::span<const int> columnZero,
                                   std::span<const FrettedString> cells) {
    std::vector<int> strings;
    for (const FrettedString& cell : cells) {
        if (std::find(strings.begin(), strings.end(), cell.string) != strings.end())
            throw std::invalid_argument("string " + std::to_string(cell.string) +
                                        " is stopped twice");
        strings.push_back(cell.string);
    }
    // Also throws when there are no cells, which is what guarantees that `bass` has a value at the
    // end.
    checkStrings(strings,
                 std::min(columnZero.size(), static_cast<std::size_t>(neck.stringCount())));
    std::vector<int> sounded;
    std::optional<copedent::Pitch> bass;
    for (const FrettedString& cell : cells) {
        const auto i = static_cast<std::size_t>(cell.string - 1);
        // The frets may differ, so each is added before the pitches are compared: an open pitch of
        // 10 at fret 5 gives 15, above an open 12 at fret 1, which gives 13 and is the bass.
        const copedent::Pitch pitch =
            copedent::soundingPitch(neck.open(cell.string), columnZero[i]).transposed(cell.fret);
        sounded.push_back(pitch.pitchClass());
        bass = bass ? std::min(*bass, pitch) : pitch;
    }
    return nameChord(sounded, bass->pitchClass());
}

// Keeps the order it is given, so after nameChord the best name stands first.
std::string namesText(std::span<const ChordName> names) {
    if (names.empty())
        return "none";
    std::string text;
    for (const ChordName& name : names) {
        if (!text.empty())
            text += ", ";
        text += name.text();
    }
    return text;
}

} // namespace tolvane::theory
