#include "copedent.h"

#include "utf8.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace tolvane::copedent {

namespace {

constexpr int MinMidi = 12;  // C0
constexpr int MaxMidi = 119; // B8

// Semitones above C of the natural letters A to G.
constexpr std::array<int, 7> letterSemitones{9, 11, 0, 2, 4, 5, 7};

struct Change {
    int string;
    int semitones;
};
struct ControlChanges {
    std::string_view control;
    std::initializer_list<Change> changes;
};

Neck makeNeck(std::initializer_list<std::string_view> open,
              std::initializer_list<ControlChanges> table) {
    Neck neck;
    std::size_t i = 0;
    for (std::string_view pitch : open)
        neck.strings.at(i++) = parsePitch(pitch).value();
    for (const ControlChanges& row : table) {
        const int control = controlIndex(row.control).value();
        for (const Change& c : row.changes)
            neck.changes.at(static_cast<std::size_t>(control))
                .at(static_cast<std::size_t>(c.string - 1)) = c.semitones;
    }
    return neck;
}

// clang-format off
Copedent makeClassic() {
    Copedent c{"Classic", {}, {}};
    c.neck(NeckId::E9th) = makeNeck(
        {"F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "D3", "B2"},
        {{"A",   {{10, +2}, {5, +2}}},
         {"B",   {{6, +1}, {3, +1}}},
         {"C",   {{5, +2}, {4, +2}}},
         {"LKL", {{8, +1}, {4, +1}}},
         {"LKR", {{8, -1}, {4, -1}}},
         {"K",   {{10, -1}, {5, -1}}},
         {"RKL", {{6, -1}}},
         {"RKR", {{2, -2}}}});
    c.neck(NeckId::C6th) = makeNeck(
        {"G4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"},
        {{"4",   {{8, +2}, {4, +2}}},
         {"5",   {{10, +2}, {9, +1}, {5, -1}, {1, +1}}},
         {"6",   {{6, -1}, {2, +1}}},
         {"7",   {{4, +2}, {3, +2}}},
         {"8",   {{10, -3}, {9, -1}, {7, +1}}},
         {"RKL", {{6, +2}, {1, 0}}},
         {"RKR", {{3, -1}}}});
    return c;
}

Copedent makeStandard() {
    Copedent c{"Standard", {}, {}};
    c.neck(NeckId::E9th) = makeNeck(
        {"F#4", "D#4", "G#4", "E4", "B3", "G#3", "F#3", "E3", "D3", "B2"},
        {{"A",   {{5, +2}, {10, +2}}},
         {"B",   {{3, +1}, {6, +1}}},
         {"C",   {{4, +2}, {5, +2}}},
         {"LKL", {{4, +1}, {8, +1}}},
         {"LKR", {{4, -1}, {8, -1}}},
         {"K",   {{5, -1}, {10, -1}}},
         {"RKL", {{1, +2}, {2, +1}, {6, -2}}},
         {"RKR", {{2, -2}, {9, -1}}}});
    c.neck(NeckId::C6th) = makeNeck(
        {"D4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"},
        {{"4",   {{4, +2}, {8, +2}}},
         {"5",   {{5, -1}, {9, +1}, {10, +2}}},
         {"6",   {{2, +1}, {6, -1}}},
         {"7",   {{3, +2}, {4, +2}}},
         {"8",   {{7, +1}, {9, -1}, {10, -3}}},
         {"LKL", {{4, -1}}},
         {"LKR", {{4, +1}}},
         {"RKL", {{3, -1}}},
         {"RKR", {{3, +1}}}});
    return c;
}
// clang-format on

} // namespace

std::optional<Pitch> parsePitch(std::string_view text) {
    if (text.size() < 2 || text.size() > 3 || text[0] < 'A' || text[0] > 'G')
        return std::nullopt;
    int semitone = letterSemitones[static_cast<std::size_t>(text[0] - 'A')];
    if (text.size() == 3) {
        if (text[1] == '#')
            ++semitone;
        else if (text[1] == 'b')
            --semitone;
        else
            return std::nullopt;
    }
    const char digit = text.back();
    if (digit < '0' || digit > '8')
        return std::nullopt;
    const int midi = (digit - '0' + 1) * 12 + semitone;
    if (midi < MinMidi || midi > MaxMidi)
        return std::nullopt;
    return Pitch{midi};
}

std::optional<Pitch> parseTypedPitch(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string upper(text);
    if (upper[0] >= 'a' && upper[0] <= 'g')
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    return parsePitch(upper);
}

std::string pitchName(Pitch pitch) {
    return std::string(PitchClassNames[static_cast<std::size_t>(pitch.pitchClass())]) +
           std::to_string(pitch.octave());
}

std::optional<int> pitchClassOf(std::string_view name) {
    const auto found = std::find(PitchClassNames.begin(), PitchClassNames.end(), name);
    if (found == PitchClassNames.end())
        return std::nullopt;
    return static_cast<int>(found - PitchClassNames.begin());
}

ParsedChange parseChange(std::string_view text) {
    if (text.empty())
        return {true, std::nullopt};
    if (text == "0")
        return {true, 0};
    // Anything else is signed, so that a chart read back by eye says which
    // way each string goes.
    if (text.size() != 2 || (text[0] != '+' && text[0] != '-') || text[1] < '1' ||
        text[1] - '0' > MaxChange)
        return {};
    const int size = text[1] - '0';
    return {true, text[0] == '-' ? -size : size};
}

std::string changeText(std::optional<int> change) {
    if (!change)
        return {};
    return (*change > 0 ? "+" : "") + std::to_string(*change);
}

std::optional<int> controlIndex(std::string_view caption) {
    const auto found = std::find(ControlCaptions.begin(), ControlCaptions.end(), caption);
    if (found == ControlCaptions.end())
        return std::nullopt;
    return static_cast<int>(found - ControlCaptions.begin());
}

bool Neck::acts(int control) const {
    const auto& row = changes.at(static_cast<std::size_t>(control));
    return std::any_of(row.begin(), row.end(), [](const auto& c) { return c.has_value(); });
}

const Copedent& Classic() {
    static const Copedent classic = makeClassic();
    return classic;
}

const Copedent& Standard() {
    static const Copedent standard = makeStandard();
    return standard;
}

std::span<const Copedent* const> presets() {
    static const std::array<const Copedent*, 2> all{&Classic(), &Standard()};
    return all;
}

const Copedent* presetNamed(std::string_view name) {
    for (const Copedent* preset : presets()) {
        if (preset->name == name)
            return preset;
    }
    return nullptr;
}

std::optional<std::string> nameProblem(std::string_view name) {
    if (utf8::firstInvalidByte(name))
        return "the name is not UTF-8 text";
    if (name.empty() || utf8::characterCount(name) > MaxNameLength)
        return "the name must be 1 to 64 characters";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto u = static_cast<unsigned char>(name[i]);
        // U+0080 to U+009F (the C1 controls) are 0xC2 0x80 to 0xC2 0x9F.
        const bool c1 =
            u == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (u < 0x20 || u == 0x7F || c1)
            return "the name must not hold control characters";
    }
    return std::nullopt;
}

std::optional<std::string> validate(const Copedent& copedent) {
    if (auto problem = nameProblem(copedent.name))
        return problem;
    for (std::size_t n = 0; n < copedent.necks.size(); ++n) {
        const Neck& neck = copedent.necks[n];
        const std::string where(NeckNames[n]);
        for (int s = 1; s <= StringCount; ++s) {
            const Pitch p = neck.open(s);
            if (p.midi < MinMidi || p.midi > MaxMidi)
                return where + ": string " + std::to_string(s) + " is outside octaves 0 to 8";
        }
        for (int control = 0; control < ControlCount; ++control) {
            for (int s = 1; s <= StringCount; ++s) {
                const auto change = neck.change(control, s);
                if (change && (*change < MinChange || *change > MaxChange))
                    return where + ": " +
                           std::string(ControlCaptions[static_cast<std::size_t>(control)]) +
                           " changes string " + std::to_string(s) + " by " +
                           std::to_string(*change) + ", not -4 to +4";
            }
        }
    }
    const Tuning& tuning = copedent.tuning;
    if (tuning.reference < Tuning::MinReference || tuning.reference > Tuning::MaxReference)
        return "the tuning's reference is not 430.0 to 450.0 Hz";
    if (tuning.sweetening < 0 || tuning.sweetening > Tuning::MaxSweetening)
        return "the tuning's sweetening is not 0 to 100 %";
    if (std::abs(tuning.offset) > Tuning::MaxCents)
        return "the tuning's offset is not -50.0 to +50.0 cents";
    for (const auto& [place, cents] : tuning.overrides) {
        const std::string where = std::string(NeckNames[static_cast<std::size_t>(place.neck)]) +
                                  ": string " + std::to_string(place.string) + " " +
                                  std::string(columnName(place.column));
        if (place.string < 1 || place.string > StringCount ||
            !hasColumn(copedent.neck(place.neck), place.string, place.column))
            return where + " is not a cell of the tuning chart";
        if (std::abs(cents) > Tuning::MaxCents)
            return where + ": the override is not -50.0 to +50.0 cents";
    }
    for (const auto& [place, cents] : tuning.drops) {
        const std::string where = std::string(NeckNames[static_cast<std::size_t>(place.neck)]) +
                                  ": the drop of " + stanceName(place.stance);
        if (place.stance == 0 ||
            parseStanceName(copedent.neck(place.neck), stanceName(place.stance)) != place.stance)
            return where + " is not a stance of that neck";
        if (cents < Tuning::MinDrop || cents > 0)
            return where + " is not -20.0 to 0.0 cents";
    }
    return std::nullopt;
}

std::string_view columnName(int column) {
    return column == OpenColumn ? std::string_view("open")
                                : ControlCaptions.at(static_cast<std::size_t>(column));
}

std::optional<int> columnOf(std::string_view name) {
    if (name == "open")
        return OpenColumn;
    return controlIndex(name);
}

std::string stanceName(Stance stance) {
    std::string name;
    for (int control = 0; control < ControlCount; ++control) {
        if (!engaged(stance, control))
            continue;
        if (!name.empty())
            name += '+';
        name += ControlCaptions[static_cast<std::size_t>(control)];
    }
    return name;
}

std::optional<Stance> parseStanceName(const Neck& neck, std::string_view name) {
    Stance stance = 0;
    int last = -1;
    while (true) {
        const std::size_t plus = name.find('+');
        const auto control = controlIndex(name.substr(0, plus));
        if (!control || *control <= last || !neck.acts(*control))
            return std::nullopt;
        stance = static_cast<Stance>(stance | (1U << *control));
        last = *control;
        if (plus == std::string_view::npos)
            return stance;
        name.remove_prefix(plus + 1);
    }
}

bool operator<(const DropPlace& a, const DropPlace& b) {
    if (a.neck != b.neck)
        return a.neck < b.neck;
    const auto controls = [](Stance stance) {
        std::vector<int> list;
        for (int control = 0; control < ControlCount; ++control) {
            if (engaged(stance, control))
                list.push_back(control);
        }
        return list;
    };
    const std::vector<int> inA = controls(a.stance);
    const std::vector<int> inB = controls(b.stance);
    return std::lexicographical_compare(inA.begin(), inA.end(), inB.begin(), inB.end());
}

bool hasColumn(const Neck& neck, int string, int column) {
    if (column == OpenColumn)
        return true;
    return column >= 0 && column < ControlCount && neck.change(column, string).has_value();
}

void dropStrandedOverrides(Tuning& tuning, const std::array<Neck, 2>& necks) {
    std::erase_if(tuning.overrides, [&](const auto& entry) {
        const ChartPlace& place = entry.first;
        return place.string < 1 || place.string > StringCount ||
               !hasColumn(necks[static_cast<std::size_t>(place.neck)], place.string, place.column);
    });
    std::erase_if(tuning.drops, [&](const auto& entry) {
        const DropPlace& place = entry.first;
        return !parseStanceName(necks[static_cast<std::size_t>(place.neck)],
                                stanceName(place.stance));
    });
}

Pitch soundingPitch(Pitch open, int pitchClass) {
    const int up = ((pitchClass - open.pitchClass()) % 12 + 12) % 12;
    return open.transposed(up <= 6 ? up : up - 12);
}

Hold hold(const Neck& neck, Stance stance, int string) {
    Hold h;
    for (int control = 0; control < ControlCount; ++control) {
        if (!engaged(stance, control))
            continue;
        const auto change = neck.change(control, string);
        if (!change)
            continue;
        if (*change > h.raise) {
            h.raise = *change;
            h.raisedBy = control;
        } else if (*change < h.lowering) {
            h.lowering = *change;
            h.loweredBy = control;
        }
    }
    return h;
}

Pitch heldPitch(const Neck& neck, Stance stance, int string) {
    return neck.open(string).transposed(hold(neck, stance, string).change());
}

std::optional<int> stanceChange(const Neck& neck, Stance stance, int string) {
    const Hold h = hold(neck, stance, string);
    if (h.split())
        return std::nullopt;
    return h.change();
}

} // namespace tolvane::copedent
