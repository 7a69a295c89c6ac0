/*
 * Builds three fixed pedal-steel setups, converts pitches, changes, columns and stances to and
 * from text, checks a whole setup against its rules, and works out what each string sounds when
 * controls are held. Necks store changes as a table indexed by control and string, and a control's
 * position in its list, here called window order, is its row in that table and its bit in a
 * stance. Names are resolved to positions first, then looked up on a neck, and hold() reduces a
 * stance to one raise and one lowering per string. Strings are numbered from 1 in calls and from 0
 * in storage. The text parsers return an empty optional for bad input, while table access through
 * at() throws, so positions must be in range before a neck is asked about them.
 */
#include "copedent.h"

#include "utf8.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace tolvane::copedent {

namespace {

// With parsePitch()'s formula C0 is (0 + 1) * 12 + 0 = 12 and B8 is (8 + 1) * 12 + 11 = 119.
// validate() applies the same two bounds to open strings.
constexpr int MinMidi = 12;  // C0
constexpr int MaxMidi = 119; // B8

// Semitones above C of the natural letters A to G.
constexpr std::array<int, 7> letterSemitones{9, 11, 0, 2, 4, 5, 7};

// One cell of a preset table. The string counts from 1, as players number them, and the sign of
// the semitones gives the direction.
struct Change {
    int string;
    int semitones;
};
// One row of a preset table. It views its name and list without owning them, so it is fit for the
// arguments of a makeNeck() call and not for keeping.
struct ControlChanges {
    std::string_view control;
    std::initializer_list<Change> changes;
};

// Control names are looked up in the given list, so that list must be complete before the call. A
// misspelt pitch or control makes value() throw, and a string or control beyond the table makes
// at() throw, so a typing error in a preset surfaces when the preset is first built. Strings left
// out of a row keep the empty cell of a fresh Neck.
Neck makeNeck(std::initializer_list<std::string_view> open,
              std::initializer_list<ControlChanges> table,
              const Controls& controls = defaultControls()) {
    Neck neck;
    // A fresh Neck may already hold strings; without clearing, the listed ones would be appended
    // after them and every number in the table would point at the wrong string.
    neck.strings.clear();
    for (std::string_view pitch : open)
        neck.strings.push_back(parsePitch(pitch).value());
    for (const ControlChanges& row : table) {
        const int control = controlIndex(controls, row.control).value();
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
    // RKL gives string 1 a change of 0. That is a stored value and not an empty cell: hasColumn()
    // finds a column for it, while hold() leaves the string's pitch alone.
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

// Read from the maker's published chart. The lock is the latch that turns
// E9 into B6: with it, P6 brings string 4 back to E and takes string 8 to D.
Copedent makeUniversal12() {
    Copedent c{"Universal 12", {}, {}};
    // The order here sets each control's index, so lock is 2, P6 is 9 and RKR is 13. Moving an
    // entry changes the meaning of any stance bit or column built from these numbers. The list
    // must also be filled before makeNeck() resolves the rows below against it.
    c.controls = {{"LKL", ControlKind::LeftKnee}, {"LKV", ControlKind::LeftKnee},
                  {"lock", ControlKind::Lock},    {"LKR", ControlKind::LeftKnee},
                  {"P1", ControlKind::Pedal},     {"P2", ControlKind::Pedal},
                  {"P3", ControlKind::Pedal},     {"P4", ControlKind::Pedal},
                  {"P5", ControlKind::Pedal},     {"P6", ControlKind::Pedal},
                  {"P7", ControlKind::Pedal},     {"P8", ControlKind::Pedal},
                  {"RKL", ControlKind::RightKnee}, {"RKR", ControlKind::RightKnee}};
    c.neck(NeckId::E9th) = makeNeck(
        {"F#4", "D#4", "G#4", "E4", "B3", "G#3", "F#3", "E3", "B2", "G#2", "E2", "B1"},
        {{"LKL",  {{4, +1}, {8, +1}}},
         {"LKV",  {{1, +1}, {7, +1}}},
         {"lock", {{4, -1}, {8, -1}}},
         {"LKR",  {{4, -1}, {8, -1}}},
         {"P1",   {{5, +2}, {9, +2}}},
         {"P2",   {{3, +1}, {6, +1}, {10, +1}}},
         {"P3",   {{4, +2}, {5, +2}}},
         {"P4",   {{6, +2}, {10, +2}}},
         {"P5",   {{1, +1}, {7, -1}, {11, +1}, {12, +2}}},
         {"P6",   {{4, +1}, {8, -2}}},
         {"P7",   {{5, +2}, {6, +2}}},
         {"P8",   {{9, +1}, {11, -1}, {12, -3}}},
         {"RKL",  {{5, -1}, {9, -1}}},
         {"RKR",  {{9, +3}}}},
        c.controls);
    // RKR lowers string 2 to D at its felt stop and to C# at full travel.
    c.neck(NeckId::E9th).setMove(controlIndex(c.controls, "RKR").value(), 2, Move{-2, -1});
    // A neck with no strings is an absent neck. validate() accepts it because the rest of it is
    // still as a fresh Neck has it.
    c.neck(NeckId::C6th).strings.clear();
    return c;
}
// clang-format on

} // namespace

// Takes a capital letter, at most one '#' or 'b', and one octave digit. "Eb4" gives 4 for E, less
// 1 for the flat, then (4 + 1) * 12 + 3 = 63. Enharmonic spellings meet at one number, so "D#4"
// gives 63 too.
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
    // The octave is the last character for both lengths, so "E4" and "Eb4" share the code from
    // here on.
    const char digit = text.back();
    if (digit < '0' || digit > '8')
        return std::nullopt;
    const int midi = (digit - '0' + 1) * 12 + semitone;
    // The digit test alone does not keep the range, since an accidental can cross an octave's
    // edge: "Cb0" comes to 11 and "B#8" to 120, and both are refused here.
    if (midi < MinMidi || midi > MaxMidi)
        return std::nullopt;
    return Pitch{midi};
}

// Forgives spaces around the text and a small note letter, then leaves the rest to parsePitch().
// Tabs and inner spaces are still refused.
std::optional<Pitch> parseTypedPitch(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // A character other than a space is known to exist by now, so find_last_not_of() cannot fail
    // and the length is at least 1, which makes reading upper[0] below valid.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::string upper(text);
    // Raises the first letter and no other, because a later 'b' means flat: "bb3" becomes "Bb3",
    // which is 58.
    if (upper[0] >= 'a' && upper[0] <= 'g')
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    return parsePitch(upper);
}

// Each pitch class has one spelling in PitchClassNames, so a pitch read from a flat may print as a
// sharp or the reverse. The sounding pitch is kept, the typed spelling is not.
std::string pitchName(Pitch pitch) {
    return std::string(PitchClassNames[static_cast<std::size_t>(pitch.pitchClass())]) +
           std::to_string(pitch.octave());
}

// The position in PitchClassNames is the answer, so other spellings of the same note, small
// letters and names with an octave are not found.
std::optional<int> pitchClassOf(std::string_view name) {
    const auto found = std::find(PitchClassNames.begin(), PitchClassNames.end(), name);
    if (found == PitchClassNames.end())
        return std::nullopt;
    return static_cast<int>(found - PitchClassNames.begin());
}

// Tells three results apart: empty text is valid and means no change, "0" is valid and means a
// change of zero, and a default ParsedChange reports text that could not be read. "-2" gives -2,
// while "2" and "+0" are refused.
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

// Writes the form parseChange() reads: 2 becomes "+2", 0 becomes "0", and no change becomes empty
// text. The minus sign comes from to_string(), so the plus is the one sign added by hand.
std::string changeText(std::optional<int> change) {
    if (!change)
        return {};
    return (*change > 0 ? "+" : "") + std::to_string(*change);
}

// Casts the position of the name to the enumerator, and kindName() does the reverse.
// ControlKindNames must therefore stay in the enumerators' order, or both would pair names with
// the wrong kinds.
std::optional<ControlKind> controlKindOf(std::string_view name) {
    const auto found = std::find(ControlKindNames.begin(), ControlKindNames.end(), name);
    if (found == ControlKindNames.end())
        return std::nullopt;
    return static_cast<ControlKind>(found - ControlKindNames.begin());
}

std::string_view kindName(ControlKind kind) {
    return ControlKindNames.at(static_cast<std::size_t>(kind));
}

// Built once on the first call and then shared, so the returned reference stays valid. The kind is
// derived from the caption: the five knee captions are named here, and a caption added to
// ControlCaptions without a case becomes a pedal.
const Controls& defaultControls() {
    static const Controls controls = [] {
        Controls list;
        for (int control = 0; control < ControlCount; ++control) {
            const std::string_view caption = ControlCaptions[static_cast<std::size_t>(control)];
            ControlKind kind = ControlKind::Pedal;
            if (caption == "LKL" || caption == "LKR" || caption == "K")
                kind = ControlKind::LeftKnee;
            else if (caption == "RKL" || caption == "RKR")
                kind = ControlKind::RightKnee;
            list.push_back({std::string(caption), kind});
        }
        return list;
    }();
    return controls;
}

// Compares names exactly, case included, and returns the first match. validate() relies on that
// first match to find duplicates.
std::optional<int> controlIndex(const Controls& controls, std::string_view name) {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const Control& c) { return c.name == name; });
    if (found == controls.end())
        return std::nullopt;
    return static_cast<int>(found - controls.begin());
}

// Barring '+' and '/' keeps names readable again, because columnOf() and parseStopsName() cut at
// '+' and strip a trailing "/half". The explicit ranges do not depend on the locale as isalnum()
// would. Empty text needs its own test, since all_of() is true for it.
std::optional<std::string> controlNameProblem(std::string_view name) {
    const bool alphanumeric = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (name.empty() || name.size() > 8 || !alphanumeric)
        return "a control's name is 1 to 8 ASCII letters and digits";
    return std::nullopt;
}

// Checks one string's moves at the two stops of one control. The half move must go the same way as
// the full one and be smaller: -1 then -2 passes, 2 then 1 does not. A half move of 0 with a full
// move of 3 is allowed.
std::optional<std::string> pairProblem(int half, int full) {
    if (half < MinMove || half > MaxMove || full < MinMove || full > MaxMove)
        return "a half-stop pair's moves are -6 to +6";
    // Two zeros would also fail the last test, but this earlier one gives the message that fits
    // them.
    if (full == 0 && half == 0)
        return "a half-stop pair does not move by 0 at both stops";
    if ((half < 0 && full > 0) || (half > 0 && full < 0))
        return "a half-stop pair does not move both ways";
    if (std::abs(half) >= std::abs(full))
        return "a half-stop pair moves less at the half stop than at the full stop";
    return std::nullopt;
}

// An empty result means the control is released, which callers can tell from a control that is in
// use but moves the string by 0.
std::optional<int> moveAt(const Move& move, ControlState state) {
    switch (state) {
    case ControlState::Released:
        return std::nullopt;
    case ControlState::Engaged:
        return move.full;
    case ControlState::Half:
        // A control may have a half stop for some of its strings and not for others. In Universal
        // 12, RKR at its half stop lowers string 2 by 1 and leaves string 9 where it is until full
        // travel raises it by 3.
        return move.half.value_or(0);
    }
    return std::nullopt;
}

// This overload searches the fixed captions, so its result fits defaultControls() and not a setup
// with its own control list.
std::optional<int> controlIndex(std::string_view caption) {
    const auto found = std::find(ControlCaptions.begin(), ControlCaptions.end(), caption);
    if (found == ControlCaptions.end())
        return std::nullopt;
    return static_cast<int>(found - ControlCaptions.begin());
}

// The full change decides whether there is a move at all. A half value stored without a full one
// is not reported here, and validate() refuses such a neck.
std::optional<Move> Neck::move(int control, int string) const {
    const auto full = change(control, string);
    if (!full)
        return std::nullopt;
    return Move{
        *full,
        halves.at(static_cast<std::size_t>(control)).at(static_cast<std::size_t>(string - 1))};
}

// Writes both tables together, so clearing a move or giving one without a half stop also wipes the
// old half value. An index outside the tables throws; string 0 does too, since it wraps to a huge
// index.
void Neck::setMove(int control, int string, std::optional<Move> move) {
    const auto c = static_cast<std::size_t>(control);
    const auto s = static_cast<std::size_t>(string - 1);
    changes.at(c).at(s) = move ? std::optional<int>(move->full) : std::nullopt;
    halves.at(c).at(s) = move ? move->half : std::nullopt;
}

// A stored change of 0 counts, because the test is for a value being present and not for movement.
bool Neck::acts(int control) const {
    const auto& row = changes.at(static_cast<std::size_t>(control));
    return std::any_of(row.begin(), row.end(), [](const auto& c) { return c.has_value(); });
}

bool Neck::hasHalfStop(int control) const {
    const auto& row = halves.at(static_cast<std::size_t>(control));
    return std::any_of(row.begin(), row.end(), [](const auto& c) { return c.has_value(); });
}

bool Neck::declares(Split split) const {
    return std::find(splits.begin(), splits.end(), split) != splits.end();
}

// A local static is built on first use, so its order against other globals does not matter. The
// object lasts for the rest of the program, which lets presets() hold its address.
const Copedent& Classic() {
    static const Copedent classic = makeClassic();
    return classic;
}

const Copedent& Standard() {
    static const Copedent standard = makeStandard();
    return standard;
}

const Copedent& Universal12() {
    static const Copedent universal = makeUniversal12();
    return universal;
}

// Asking for the list builds all three presets. The span views a static array and so may be kept
// by the caller.
std::span<const Copedent* const> presets() {
    static const std::array<const Copedent*, 3> all{&Classic(), &Standard(), &Universal12()};
    return all;
}

// Needs the exact name. The pointer refers to a shared preset that the caller must not delete, and
// it is null when no preset matches.
const Copedent* presetNamed(std::string_view name) {
    for (const Copedent* preset : presets()) {
        if (preset->name == name)
            return preset;
    }
    return nullptr;
}

// Valid UTF-8 must be settled first, since the character count and the two-byte control test below
// both depend on it. Length is counted in characters, so accented letters cost no more than plain
// ones.
std::optional<std::string> nameProblem(std::string_view name) {
    if (utf8::firstInvalidByte(name))
        return "the name is not UTF-8 text";
    if (name.empty() || utf8::characterCount(name) > MaxNameLength)
        return "the name must be 1 to 64 characters";
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and pass for
        // control characters in the test against 0x20.
        const auto u = static_cast<unsigned char>(name[i]);
        // U+0080 to U+009F (the C1 controls) are 0xC2 0x80 to 0xC2 0x9F.
        const bool c1 =
            u == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (u < 0x20 || u == 0x7F || c1)
            return "the name must not hold control characters";
    }
    return std::nullopt;
}

// Returns the first problem found, or nothing when the setup keeps the rules. The order matters:
// the control list is checked before the necks, and the necks before the tuning, because later
// steps index, shift by and print what earlier ones have checked.
std::optional<std::string> validate(const Copedent& copedent) {
    if (auto problem = nameProblem(copedent.name))
        return problem;
    const Controls& controls = copedent.controls;
    if (controls.size() > static_cast<std::size_t>(MaxControls))
        return "more than 24 controls";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (auto problem = controlNameProblem(controls[i].name))
            return "control " + std::to_string(i + 1) + ": " + *problem;
        // controlIndex() stops at the first match, so a repeated name finds a smaller index than
        // its own: with A, B, A the third entry finds 0 and not 2.
        if (controlIndex(controls, controls[i].name) != static_cast<int>(i))
            return "the control " + controls[i].name + " appears twice";
        if (static_cast<std::size_t>(controls[i].kind) >= ControlKindNames.size())
            return "the control " + controls[i].name + " has no kind";
    }
    if (!copedent.has(NeckId::E9th))
        return "the E9th neck has no strings";
    for (std::size_t n = 0; n < copedent.necks.size(); ++n) {
        const Neck& neck = copedent.necks[n];
        const std::string where(NeckNames[n]);
        const int strings = neck.stringCount();
        if (strings == 0) {
            // An absent neck is compared with a fresh one that has had its strings removed, so
            // leftover changes or other altered contents are caught without naming each field.
            Neck absent;
            absent.strings.clear();
            if (neck != absent)
                return where + ": a neck without strings has changes";
            continue;
        }
        if (strings < MinStrings || strings > MaxStrings)
            return where + ": " + std::to_string(strings) + " strings, not 10 to 16";
        const int tonic = copedent.tonics[n];
        if (tonic < 0 || tonic > 11)
            return where + ": the tonic is not a pitch class";
        for (int s = 1; s <= strings; ++s) {
            const Pitch p = neck.open(s);
            if (p.midi < MinMidi || p.midi > MaxMidi)
                return where + ": string " + std::to_string(s) + " is outside octaves 0 to 8";
        }
        // Walks the whole table and not just the part in use, so values left beyond the last
        // control or string are found. A half value without a full one is refused by the same
        // test.
        for (int control = 0; control < MaxControls; ++control) {
            for (int s = 1; s <= MaxStrings; ++s) {
                const auto c = static_cast<std::size_t>(control);
                const auto i = static_cast<std::size_t>(s - 1);
                const bool moves = neck.changes[c][i] || neck.halves[c][i];
                if (!moves)
                    continue;
                if (control >= copedent.controlCount() || s > strings || !neck.changes[c][i])
                    return where + ": a change outside the controls and strings";
                const std::string what =
                    where + ": " + controls[c].name + " changes string " + std::to_string(s);
                // The cell is known to hold a full change here, so move() cannot come back empty.
                const Move move = *neck.move(control, s);
                if (move.full < MinMove || move.full > MaxMove)
                    return what + " by " + std::to_string(move.full) + ", not -6 to +6";
                if (move.half) {
                    if (auto problem = pairProblem(*move.half, move.full))
                        return what + ": " + *problem;
                }
            }
        }
        for (const Split& split : neck.splits) {
            // Together the three tests put both indexes inside the control list, which the name
            // lookup just below depends on. The raising control must come earlier in the list than
            // the lowering one.
            if (split.raise < 0 || split.lower >= copedent.controlCount() ||
                split.raise >= split.lower)
                return where + ": a split names two controls in window order";
            const std::string name = controls[static_cast<std::size_t>(split.raise)].name + "+" +
                                     controls[static_cast<std::size_t>(split.lower)].name;
            if (std::count(neck.splits.begin(), neck.splits.end(), split) > 1)
                return where + ": the split " + name + " appears twice";
            // A split needs a string that the first control raises and the second lowers. In
            // Standard's E9th neck, B raises string 6 by 1 and RKL lowers it by 2, so that pair
            // shares string 6.
            bool shared = false;
            for (int s = 1; s <= strings; ++s) {
                const auto up = neck.change(split.raise, s);
                const auto down = neck.change(split.lower, s);
                shared = shared || (up && down && *up > 0 && *down < 0);
            }
            if (!shared)
                return where + ": " + name + " raise and lower no common string";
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
                                  columnName(copedent.controls, place.column);
        // hasColumn() knows the size of the table but not the length of the control list, so the
        // control indexes are compared with the list here first.
        const Neck& neck = copedent.neck(place.neck);
        if (place.string < 1 || place.string > neck.stringCount() ||
            place.column.control >= copedent.controlCount() ||
            place.column.lower >= copedent.controlCount() ||
            !hasColumn(neck, place.string, place.column))
            return where + " is not a cell of the tuning chart";
        if (std::abs(cents) > Tuning::MaxCents)
            return where + ": the override is not -50.0 to +50.0 cents";
    }
    for (const auto& [place, cents] : tuning.drops) {
        const Stops stops{place.stance, place.half};
        const std::string name = stanceName(copedent.controls, stops);
        const std::string where =
            std::string(NeckNames[static_cast<std::size_t>(place.neck)]) + ": the drop of " + name;
        // A drop needs at least one control, none at both stops, and no bit beyond the list.
        // Reading the name back then proves that each control acts on this neck and has a half
        // stop where one is used. The shift is defined because the list was limited to 24 entries
        // above.
        if ((place.stance | place.half) == 0 || (place.stance & place.half) != 0 ||
            (place.stance | place.half) >> copedent.controls.size() != 0 ||
            parseStopsName(copedent.controls, copedent.neck(place.neck), name) != stops)
            return where + " is not a stance of that neck";
        if (cents < Tuning::MinDrop || cents > 0)
            return where + " is not -20.0 to 0.0 cents";
    }
    return std::nullopt;
}

// Says whether the setup fits the narrower form: default controls and tonics, StringCount strings
// on both necks, no splits, no half stops, and changes from MinChange to MaxChange. Comparing the
// controls first makes ControlCount the right bound for the loop. An absent neck fails on its
// string count.
bool fitsVersion2(const Copedent& copedent) {
    if (copedent.controls != defaultControls() || copedent.tonics != DefaultTonics)
        return false;
    for (const Neck& neck : copedent.necks) {
        if (neck.stringCount() != StringCount || !neck.splits.empty())
            return false;
        for (int control = 0; control < ControlCount; ++control) {
            if (neck.hasHalfStop(control))
                return false;
            for (int s = 1; s <= StringCount; ++s) {
                const auto change = neck.change(control, s);
                if (change && (*change < MinChange || *change > MaxChange))
                    return false;
            }
        }
    }
    return true;
}

// Sorts splits after other columns, then by control, then the half stop before the full one. False
// sorts before true, which is why half is negated. columns() lists a control's two stops in the
// same order.
std::strong_ordering Column::operator<=>(const Column& other) const {
    const auto key = [](const Column& c) {
        return std::tuple(c.kind == Kind::Split, c.control, !c.half, c.lower, c.lowerHalf);
    };
    return key(*this) <=> key(other);
}

std::string columnName(const Controls& controls, Column column) {
    if (column.isOpen())
        return "open";
    const auto named = [&](int control, bool half) {
        // An index outside the list prints as "?" because validate() builds its message before it
        // has checked the override's controls.
        const std::string name = control >= 0 && control < static_cast<int>(controls.size())
                                     ? controls[static_cast<std::size_t>(control)].name
                                     : std::string("?");
        return half ? name + "/half" : name;
    };
    std::string name = named(column.control, column.half);
    if (column.kind == Column::Kind::Split)
        name += "+" + named(column.lower, column.lowerHalf);
    return name;
}

// Reads what columnName() writes, such as "RKR/half" or "B+RKL". It checks names and order against
// the control list but not whether a neck has the column; hasColumn() answers that.
std::optional<Column> columnOf(const Controls& controls, std::string_view name) {
    if (name == "open")
        return Column{};
    struct Stop {
        int control;
        bool half;
    };
    const auto stop = [&](std::string_view text) -> std::optional<Stop> {
        constexpr std::string_view Half = "/half";
        const bool half = text.ends_with(Half);
        if (half)
            text.remove_suffix(Half.size());
        const auto control = controlIndex(controls, text);
        if (!control)
            return std::nullopt;
        return Stop{*control, half};
    };
    // Without a '+', find() gives npos and substr() then takes the whole name, so single controls
    // need no separate path.
    const std::size_t plus = name.find('+');
    const auto first = stop(name.substr(0, plus));
    if (!first)
        return std::nullopt;
    if (plus == std::string_view::npos)
        return first->half ? Column::atHalf(first->control) : Column(first->control);
    const auto second = stop(name.substr(plus + 1));
    // The second control must come later in the list, which leaves one spelling per split and
    // refuses a control paired with itself. A third part is refused too, since a control's name
    // cannot contain '+'.
    if (!second || second->control <= first->control)
        return std::nullopt;
    return Column::split(first->control, second->control, first->half, second->half);
}

// The open column comes first and is returned even for a string the neck lacks. String 2 of
// Universal 12 gives open, RKR/half and RKR, as no other control moves it.
std::vector<Column> columns(const Neck& neck, int string) {
    std::vector<Column> list{Column{}};
    if (string < 1 || string > neck.stringCount())
        return list;
    for (int control = 0; control < MaxControls; ++control) {
        if (hasColumn(neck, string, Column::atHalf(control)))
            list.push_back(Column::atHalf(control));
        if (hasColumn(neck, string, Column(control)))
            list.push_back(Column(control));
    }
    for (const Split& split : neck.splits) {
        const Column column = Column::split(split.raise, split.lower);
        if (hasColumn(neck, string, column))
            list.push_back(column);
    }
    return list;
}

namespace {

// Keeps a bad index away from Neck::move(), where at() would throw instead of giving a plain no.
bool isControl(int control) {
    return control >= 0 && control < MaxControls;
}

} // namespace

// The single test for whether a cell exists on the tuning chart; columns(), validate() and
// dropStrandedOverrides() all go by it, so a change here alters which overrides are kept.
bool hasColumn(const Neck& neck, int string, Column column) {
    if (string < 1 || string > neck.stringCount())
        return false;
    switch (column.kind) {
    case Column::Kind::Open:
        return true;
    case Column::Kind::Control: {
        if (!isControl(column.control))
            return false;
        const auto move = neck.move(column.control, string);
        // A full change of 0 still has a column, but a half stop has one only when it moves the
        // string, since otherwise it would repeat the open pitch.
        return move && (!column.half || move->half.value_or(0) != 0);
    }
    case Column::Kind::Split: {
        // Splits are charted at full travel only. columnOf() can read a split with a half stop,
        // but it has no cell here.
        if (!isControl(column.control) || !isControl(column.lower) || column.half ||
            column.lowerHalf || !neck.declares({column.control, column.lower}))
            return false;
        const auto up = neck.change(column.control, string);
        const auto down = neck.change(column.lower, string);
        return up && down && *up > 0 && *down < 0;
    }
    }
    return false;
}

// Adds the two moves of a split: B+RKL on string 6 of Standard's E9th gives 1 - 2 = -1. A control
// without a move for the string adds 0, so this does not show whether the column exists.
int columnChange(const Neck& neck, int string, Column column) {
    if (column.isOpen())
        return 0;
    const auto at = [&](int control, bool half) {
        const auto move = neck.move(control, string);
        return move ? moveAt(*move, half ? ControlState::Half : ControlState::Engaged).value_or(0)
                    : 0;
    };
    const int change = at(column.control, column.half);
    return column.kind == Column::Kind::Split ? change + at(column.lower, column.lowerHalf)
                                              : change;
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

std::string stanceName(const Controls& controls, Stance stance) {
    return stanceName(controls, Stops{stance, 0});
}

// Lists held controls in window order, the order parseStopsName() demands. In Universal 12 a held
// lock with RKR at its half stop gives "lock+RKR/half", and a stance with nothing held gives empty
// text.
std::string stanceName(const Controls& controls, Stops stops) {
    std::string name;
    for (std::size_t control = 0; control < controls.size(); ++control) {
        const ControlState state = stops.state(static_cast<int>(control));
        if (state == ControlState::Released)
            continue;
        if (!name.empty())
            name += '+';
        name += controls[control].name;
        if (state == ControlState::Half)
            name += "/half";
    }
    return name;
}

// Reads one part per turn and needs each control to act on this neck, with a half stop if "/half"
// is given. An empty name fails, and so does a trailing '+', because it leaves an empty part for
// the next turn.
std::optional<Stops> parseStopsName(const Controls& controls, const Neck& neck,
                                    std::string_view name) {
    Stops stops;
    int last = -1;
    constexpr std::string_view Half = "/half";
    while (true) {
        const std::size_t plus = name.find('+');
        std::string_view part = name.substr(0, plus);
        const bool half = part.ends_with(Half);
        if (half)
            part.remove_suffix(Half.size());
        const auto control = controlIndex(controls, part);
        // Indexes must rise strictly, which refuses repeats and other orders. Each stance so has a
        // single accepted name, and validate() can compare the parsed result with the stops it
        // started from.
        if (!control || *control <= last || !neck.acts(*control) ||
            (half && !neck.hasHalfStop(*control)))
            return std::nullopt;
        Stance& stance = half ? stops.half : stops.engaged;
        stance = static_cast<Stance>(stance | (1U << *control));
        last = *control;
        if (plus == std::string_view::npos)
            return stops;
        name.remove_prefix(plus + 1);
    }
}

std::optional<Stance> parseStanceName(const Neck& neck, std::string_view name) {
    return parseStanceName(defaultControls(), neck, name);
}

// Accepts full stops only: a part ending in "/half" is not a control's name and is refused by the
// lookup.
std::optional<Stance> parseStanceName(const Controls& controls, const Neck& neck,
                                      std::string_view name) {
    Stance stance = 0;
    int last = -1;
    while (true) {
        const std::size_t plus = name.find('+');
        const auto control = controlIndex(controls, name.substr(0, plus));
        if (!control || *control <= last || !neck.acts(*control))
            return std::nullopt;
        stance = static_cast<Stance>(stance | (1U << *control));
        last = *control;
        if (plus == std::string_view::npos)
            return stance;
        name.remove_prefix(plus + 1);
    }
}

// Compares lists of controls and not the bit masks as numbers, so drops sort as their names read.
// LKL+RKR comes before LKV although its mask is larger, and lock comes before lock+P6 because a
// list that runs out first is smaller.
bool operator<(const DropPlace& a, const DropPlace& b) {
    if (a.neck != b.neck)
        return a.neck < b.neck;
    // Each control of the stance in window order, at its half stop (0) before
    // engaged (1).
    const auto controls = [](const DropPlace& place) {
        std::vector<std::pair<int, int>> list;
        for (int control = 0; control < MaxControls; ++control) {
            if (engaged(place.half, control))
                list.emplace_back(control, 0);
            else if (engaged(place.stance, control))
                list.emplace_back(control, 1);
        }
        return list;
    };
    const auto inA = controls(a);
    const auto inB = controls(b);
    return std::lexicographical_compare(inA.begin(), inA.end(), inB.begin(), inB.end());
}

// Removes tuning entries that the given necks no longer support, which validate() would refuse. It
// looks at cells and stances only and leaves the cents values unchecked.
void dropStrandedOverrides(Tuning& tuning, const std::array<Neck, 2>& necks) {
    std::erase_if(tuning.overrides, [&](const auto& entry) {
        const ChartPlace& place = entry.first;
        return !hasColumn(necks[static_cast<std::size_t>(place.neck)], place.string, place.column);
    });
    std::erase_if(tuning.drops, [&](const auto& entry) {
        const DropPlace& place = entry.first;
        const Neck& neck = necks[static_cast<std::size_t>(place.neck)];
        for (int control = 0; control < MaxControls; ++control) {
            const bool full = engaged(place.stance, control);
            const bool half = engaged(place.half, control);
            // One control that no longer acts, or has lost the half stop the drop uses, removes
            // the entire drop, since the remaining controls would describe a different stance.
            if ((full || half) && (!neck.acts(control) || (half && !neck.hasHalfStop(control))))
                return true;
        }
        return false;
    });
}

// Finds the pitch of the wanted class nearest to the open string. From E4 (64) to class 2 the
// distance up is 10, so it goes down 2 to 62. At exactly 6 semitones it goes up.
Pitch soundingPitch(Pitch open, int pitchClass) {
    // In C++ the remainder of a negative number is negative, so 12 is added before the second
    // remainder to bring the distance into 0 to 11.
    const int up = ((pitchClass - open.pitchClass()) % 12 + 12) % 12;
    return open.transposed(up <= 6 ? up : up - 12);
}

Hold hold(const Neck& neck, Stance stance, int string) {
    return hold(neck, Stops{stance, 0}, string);
}

// Keeps the largest raise and the deepest lowering apart and does not add up controls that pull
// the same way. Lock lowers string 8 of Universal 12 by 1 and P6 by 2, so together they lower it
// by 2, not 3.
Hold hold(const Neck& neck, Stops stops, int string) {
    Hold h;
    // Set bits in window order; the first control wins a tie.
    constexpr Stance Known = (Stance{1} << MaxControls) - 1;
    // Each turn takes the lowest set bit and then clears it with rest - 1. The mask drops bits
    // past the table, which would make Neck::move() throw.
    for (Stance rest = (stops.engaged | stops.half) & Known; rest != 0; rest &= rest - 1) {
        const int control = std::countr_zero(rest);
        const auto move = neck.move(control, string);
        if (!move)
            continue;
        // The half stop takes precedence if a control's bit is set in both masks.
        const bool atHalf = engaged(stops.half, control);
        const int change = *moveAt(*move, atHalf ? ControlState::Half : ControlState::Engaged);
        // The strict comparisons let the earlier control keep a tie: P1 and P3 both raise string 5
        // of Universal 12 by 2, and P1 is named. A move of 0 changes neither side.
        if (change > h.raise) {
            h.raise = change;
            h.raisedBy = control;
            h.raisedAtHalf = atHalf;
        } else if (change < h.lowering) {
            h.lowering = change;
            h.loweredBy = control;
            h.loweredAtHalf = atHalf;
        }
    }
    return h;
}

Pitch heldPitch(const Neck& neck, Stance stance, int string) {
    return neck.open(string).transposed(hold(neck, stance, string).change());
}

// With lock and P6 held, string 8 of Universal 12 goes from E3 (52) down 2 to D3 (50). The string
// must exist on the neck.
Pitch heldPitch(const Neck& neck, Stops stops, int string) {
    return neck.open(string).transposed(hold(neck, stops, string).change());
}

// Gives no number when hold() reports a split, so callers that need the raise and the lowering of
// such a string must take them from hold().
std::optional<int> stanceChange(const Neck& neck, Stance stance, int string) {
    const Hold h = hold(neck, stance, string);
    if (h.split())
        return std::nullopt;
    return h.change();
}

} // namespace tolvane::copedent
