// Copedents: how a guitar is set up. One or two necks of 10 to 16 strings,
// each string's open pitch, the list of pedals, knee and wrist levers and
// locks, and what each control does to which strings, in semitones, at its
// full stop and, for a half-stop, at its felt stop. Plain values, no Qt and no
// knowledge of any window: the form reads the copedent in force to write its
// notes, the chord tools read it to work out what a stance sounds.
//
// The window was built on ten strings and thirteen controls; a copedent of
// that shape (every version 1 or 2 file, both first presets) keeps those
// numbers, and StringCount and ControlCount name them.
//
// Reading and writing copedents (the JSON file, the plain-text chart) live in
// io.h; this header is the model alone.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::copedent {

// The strings of a neck as the window has always drawn it, and of every neck
// of a version 1 or 2 file. A neck's own count is Neck::stringCount().
inline constexpr int StringCount = 10;
inline constexpr int MinStrings = 10;
inline constexpr int MaxStrings = 16;
// The default controls; a copedent's own list is Copedent::controls.
inline constexpr int ControlCount = 13;
inline constexpr int MaxControls = 24;
// The changes a version 1 or 2 file, a chart's cell and the editor hold.
inline constexpr int MinChange = -4;
inline constexpr int MaxChange = 4;
// The moves a copedent holds: up to a tritone either way.
inline constexpr int MinMove = -6;
inline constexpr int MaxMove = 6;
inline constexpr std::size_t MaxNameLength = 64;

// A pitch as a MIDI note number: C4 (middle C) is 60, A4 (440 Hz) is 69.
// Copedents hold octaves 0 to 8 (C0 = 12 to B8 = 119).
struct Pitch {
    int midi = 60;

    // 0 (C) to 11 (B).
    constexpr int pitchClass() const { return ((midi % 12) + 12) % 12; }
    constexpr int octave() const { return midi / 12 - 1; }
    constexpr Pitch transposed(int semitones) const { return {midi + semitones}; }
    constexpr auto operator<=>(const Pitch&) const = default;
};

// The window's twelve spellings, indexed by pitch class.
inline constexpr std::array<std::string_view, 12> PitchClassNames{
    "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// "F#4", "Eb4", "D#4" (the same pitch as "Eb4"), "Cb4" (B3), "B#3" (C4): a
// letter A-G, an optional '#' or 'b', an octave digit 0-8. Anything else, or a
// spelling whose pitch falls outside octaves 0 to 8, is not a pitch.
std::optional<Pitch> parsePitch(std::string_view text);
// A pitch as a person types it into a field: as parsePitch, but the letter
// may be lower case and blanks may stand around it ("g#4", " eb4 "). Files
// and charts keep to parsePitch.
std::optional<Pitch> parseTypedPitch(std::string_view text);
// The pitch in the window's spelling with its octave: "Eb4", never "D#4".
std::string pitchName(Pitch pitch);
// The pitch class of one of the window's twelve spellings, exactly as spelt.
std::optional<int> pitchClassOf(std::string_view name);

// The thirteen controls in the window's order: pedals A, B, C, 4 to 8, then
// the knee levers LKL, LKR, K, RKL, RKR. An index into this is a control.
inline constexpr std::array<std::string_view, ControlCount> ControlCaptions{
    "A", "B", "C", "4", "5", "6", "7", "8", "LKL", "LKR", "K", "RKL", "RKR"};
inline constexpr int PedalCount = 8; // controls 0 to 7 are pedals
std::optional<int> controlIndex(std::string_view caption);

// What a control is on the guitar: where it sits and how the window draws it.
enum class ControlKind { Pedal, LeftKnee, RightKnee, LeftWrist, RightWrist, Lock };
// "pedal", "left knee", ... "lock", as the file writes them.
inline constexpr std::array<std::string_view, 6> ControlKindNames{
    "pedal", "left knee", "right knee", "left wrist", "right wrist", "lock"};
std::optional<ControlKind> controlKindOf(std::string_view name);
std::string_view kindName(ControlKind kind);

struct Control {
    std::string name; // 1 to 8 ASCII letters and digits
    ControlKind kind = ControlKind::Pedal;

    bool operator==(const Control&) const = default;
};
using Controls = std::vector<Control>;
// The window's thirteen: A, B, C, 4 to 8 pedals; LKL, LKR, K left knee; RKL,
// RKR right knee.
const Controls& defaultControls();
// The index of the control of that exact name in the list, or nothing.
std::optional<int> controlIndex(const Controls& controls, std::string_view name);
// What is wrong with a control's name, or nothing.
std::optional<std::string> controlNameProblem(std::string_view name);

// A control's move of a string: `full` semitones at its full stop and, for a
// half-stop pair, `half` at its felt stop. A single move is reached at the
// full stop only: it moves nothing at the half stop.
struct Move {
    int full = 0;
    std::optional<int> half;

    bool isPair() const { return half.has_value(); }
    bool operator==(const Move&) const = default;
};
// What is wrong with a half-stop pair, or nothing: half and full not both 0,
// not of opposite signs, |half| < |full|, both MinMove to MaxMove.
std::optional<std::string> pairProblem(int half, int full);

// Where a control is: released, engaged (at its full stop), or at its half
// stop.
enum class ControlState { Released, Engaged, Half };

enum class NeckId { E9th, C6th };
inline constexpr std::array<std::string_view, 2> NeckNames{"E9th", "C6th"};

// A split declared on a neck: two controls, in window order, the first
// raising and the second lowering some string they both move. It gets its
// own cells in the tuning chart and may be searched by the chord tools.
struct Split {
    int raise = 0;
    int lower = 0;

    bool operator==(const Split&) const = default;
};

struct Neck {
    // String 1 (highest, nearest the player) first. Its size is the neck's
    // string count, MinStrings to MaxStrings; a copedent's absent second neck
    // has none.
    std::vector<Pitch> strings = std::vector<Pitch>(StringCount);
    // changes[control][string - 1]: the semitones the control moves the
    // string at its full stop, or nothing when the control leaves the string
    // alone. Cells past the neck's strings or the copedent's controls stay
    // empty.
    using Cells = std::array<std::array<std::optional<int>, MaxStrings>, MaxControls>;
    Cells changes{};
    // halves[control][string - 1]: for a half-stop pair, the move at the felt
    // stop (0 included); nothing for a single move or no move.
    Cells halves{};
    std::vector<Split> splits;

    int stringCount() const { return static_cast<int>(strings.size()); }
    Pitch open(int string) const { return strings.at(static_cast<std::size_t>(string - 1)); }
    // The move at the full stop.
    std::optional<int> change(int control, int string) const {
        return changes.at(static_cast<std::size_t>(control))
            .at(static_cast<std::size_t>(string - 1));
    }
    std::optional<Move> move(int control, int string) const;
    void setMove(int control, int string, std::optional<Move> move);
    // Whether the control changes any string on this neck; one that does not
    // does nothing at all there.
    bool acts(int control) const;
    // Whether the control has a half-stop pair on some string of this neck.
    bool hasHalfStop(int control) const;
    bool declares(Split split) const;

    bool operator==(const Neck&) const = default;
};

// A control's change of a string as players write it, in a chart's cell and
// in the editor's table: empty for a control that leaves the string alone,
// "0", or a sign and one digit 1 to 4 ("+2", "-1"). Nothing else, blanks
// included, is a change: a chart's cells are exact.
struct ParsedChange {
    bool ok = false;             // false: the text is no change
    std::optional<int> change{}; // nothing for an empty cell
};
ParsedChange parseChange(std::string_view text);
// The change as a chart and the editor show it: "" for none, "0", "+1" to
// "+4", "-1" to "-4".
std::string changeText(std::optional<int> change);

// A column of the tuning chart: a string open, under a control at its full
// stop or at its half stop, or under a split of two controls, the first
// raising the string and the second lowering it. The chart of a string holds
// open, then for each control that moves it, in window order, its half stop
// ("RKR/half", when the move is a pair with a half move other than 0) and its
// full stop ("RKR"), then each split the neck declares that raises and lowers
// it ("P1+RKL"). The tuner names any stance's column the same way, a split
// with a control at its half stop included ("P5+RKR/half"), though only the
// chart's columns have targets of their own.
inline constexpr int OpenColumn = -1;
struct Column {
    enum class Kind : std::uint8_t { Open, Control, Split };
    Kind kind = Kind::Open;
    int control = OpenColumn; // the control, or a split's raising one
    bool half = false;        // that control at its half stop
    int lower = OpenColumn;   // a split's lowering control
    bool lowerHalf = false;   // that one at its half stop

    constexpr Column() = default;
    // OpenColumn, or a control at its full stop: the columns of a chart of
    // the window's thirteen controls.
    constexpr Column(int column) // NOLINT(google-explicit-constructor)
        : kind(column == OpenColumn ? Kind::Open : Kind::Control), control(column) {}
    static constexpr Column atHalf(int control) {
        Column c(control);
        c.half = true;
        return c;
    }
    static constexpr Column split(int raise, int lower, bool raiseHalf = false,
                                  bool lowerHalf = false) {
        Column c(raise);
        c.kind = Kind::Split;
        c.half = raiseHalf;
        c.lower = lower;
        c.lowerHalf = lowerHalf;
        return c;
    }
    constexpr bool isOpen() const { return kind == Kind::Open; }

    bool operator==(const Column&) const = default;
    // Open first, then the controls in window order, each at its half stop
    // before its full stop, then the splits by their controls.
    std::strong_ordering operator<=>(const Column& other) const;
};
// "open", "RKR", "RKR/half", "P1+RKL", with the copedent's control names.
std::string columnName(const Controls& controls, Column column);
// The column a name gives over the controls, exactly as spelt: "open", a
// control's name, with "/half" after it or not, or two such joined by "+"
// (the first control before the second in window order). Whether a string
// has it is hasColumn's.
std::optional<Column> columnOf(const Controls& controls, std::string_view name);
// The columns the chart has for a string of the neck, in chart order.
std::vector<Column> columns(const Neck& neck, int string);
// Whether the string has that column in the neck's chart: open always, a
// control when it moves the string there (a change of 0 included), its half
// stop when that is a pair whose half move is not 0, a split when the neck
// declares it and it raises and lowers the string.
bool hasColumn(const Neck& neck, int string, Column column);
// The semitones the column moves the string: a control's move at its stop,
// a split's two moves summed; 0 open.
int columnChange(const Neck& neck, int string, Column column);

// A set of engaged controls, bit i for control i.
using Stance = std::uint32_t;
static_assert(sizeof(Stance) * 8 >= MaxControls);
constexpr bool engaged(Stance stance, int control) {
    return (stance >> control) & 1U;
}

// Every control's state: the controls engaged at their full stop, and those
// at their half stop. No control is in both.
struct Stops {
    Stance engaged = 0;
    Stance half = 0;

    ControlState state(int control) const {
        if (copedent::engaged(half, control))
            return ControlState::Half;
        return copedent::engaged(engaged, control) ? ControlState::Engaged : ControlState::Released;
    }
    bool operator==(const Stops&) const = default;
};
// The move a control makes at the stop it is at: the full move engaged, the
// pair's half move (a single move's 0) at the half stop, nothing released.
std::optional<int> moveAt(const Move& move, ControlState state);

// A stance's name on a neck: its controls in window order joined by "+"
// ("A", "A+B", "B+LKL"); empty for the empty stance.
std::string stanceName(Stance stance);
// The stance a name gives on the neck: one to thirteen captions joined by
// "+", distinct, in window order, each a control that changes a string
// there. Anything else, the empty text included, is no stance name.
std::optional<Stance> parseStanceName(const Neck& neck, std::string_view name);

// A stance of one neck whose cabinet drop the player measured: its controls
// at their full stops and those at their half stops. Ordered by neck, then
// by the stances' controls in window order ("A" before "A+B" before "B"),
// a control at its half stop before the same control engaged, the order the
// file writes them in.
struct DropPlace {
    NeckId neck = NeckId::E9th;
    Stance stance = 0;
    Stance half = 0;

    bool operator==(const DropPlace&) const = default;
};
bool operator<(const DropPlace& a, const DropPlace& b);

// One cell of the tuning chart.
struct ChartPlace {
    NeckId neck = NeckId::E9th;
    int string = 1;
    Column column{};

    auto operator<=>(const ChartPlace&) const = default;
};

// How a guitar is tuned against equal temperament. Decimals are held in
// tenths, as players write them and the file keeps them (one digit after the
// point), so that a value read, shown and written back is the same value.
struct Tuning {
    static constexpr int MinReference = 4300, MaxReference = 4500; // tenths of a hertz
    static constexpr int MaxSweetening = 100;                      // percent
    static constexpr int MaxCents = 500;                           // tenths of a cent, either way

    int reference = 4400; // A4, in tenths of a hertz
    int sweetening = 100; // how much of the just offset, 0 (equal) to 100 (just)
    int offset = 0;       // tenths of a cent added to every computed target
    // A player's own target for a cell, in tenths of a cent: it replaces the
    // computed one, offset and all. Ordered by neck, string and column.
    std::map<ChartPlace, int> overrides;
    // The cabinet drop the player measured for some stances, in tenths of a
    // cent, MinDrop to 0: how flat the strings a stance leaves alone go
    // while it is held.
    static constexpr int MinDrop = -200;
    std::map<DropPlace, int> drops;

    bool isDefault() const { return *this == Tuning{}; }
    bool operator==(const Tuning&) const = default;
};

// The stance's name over a copedent's own controls.
std::string stanceName(const Controls& controls, Stance stance);
std::optional<Stance> parseStanceName(const Controls& controls, const Neck& neck,
                                      std::string_view name);
// A stance's name with a control at its half stop written NAME/half
// ("RKR/half", "P5+RKR/half"), and the stops such a name gives on the neck:
// as parseStanceName, where a control with a half stop on the neck may be
// at it.
std::string stanceName(const Controls& controls, Stops stops);
std::optional<Stops> parseStopsName(const Controls& controls, const Neck& neck,
                                    std::string_view name);

// The overrides of the tuning whose cell the necks still have, and the
// drops whose stance still names controls that act on their neck; the others
// are dropped when an edit of the copedent takes their cell or control away.
void dropStrandedOverrides(Tuning& tuning, const std::array<Neck, 2>& necks);

// The pitch class a neck's just offsets are taken from, unless set.
inline constexpr std::array<int, 2> DefaultTonics{4, 0}; // E for E9th, C for C6th

struct Copedent {
    std::string name;
    // E9th, then C6th; a single-neck guitar's C6th has no strings.
    std::array<Neck, 2> necks{};
    Tuning tuning{};
    // In window order: the order of chart columns, stance names and grips.
    Controls controls = defaultControls();
    // Pitch classes, by neck.
    std::array<int, 2> tonics = DefaultTonics;

    const Neck& neck(NeckId id) const { return necks[static_cast<std::size_t>(id)]; }
    Neck& neck(NeckId id) { return necks[static_cast<std::size_t>(id)]; }
    bool has(NeckId id) const { return !neck(id).strings.empty(); }
    int tonic(NeckId id) const { return tonics[static_cast<std::size_t>(id)]; }
    int controlCount() const { return static_cast<int>(controls.size()); }

    bool operator==(const Copedent&) const = default;
};

// The presets that ship with the program; Classic is the default.
const Copedent& Classic();
const Copedent& Standard();
// A maker's factory E9/B6 twelve-string: one neck, fourteen controls with a
// lock.
const Copedent& Universal12();
std::span<const Copedent* const> presets();
// The preset of that exact name, or nullptr. Universal12 is found by its
// name, though not yet among presets().
const Copedent* presetNamed(std::string_view name);

// What is wrong with a copedent's name, or nothing: it must be well-formed
// UTF-8 of 1 to 64 characters with no control character (C0, DEL or C1).
std::optional<std::string> nameProblem(std::string_view name);

// What is wrong with a copedent built in memory (the editor's), in words, or
// nothing when it is sound: the name's length and characters, the controls'
// names and kinds, the necks' strings and pitches' octaves, the moves' range
// and pairs, the splits, the tuning's ranges and its overrides' cells.
std::optional<std::string> validate(const Copedent& copedent);

// Whether a version 1 or 2 file holds the copedent: two necks of ten strings,
// the default controls, tonics E and C, changes -4 to +4, no half-stop and
// no declared split.
bool fitsVersion2(const Copedent& copedent);

// The pitch a string sounds when it shows the note `pitchClass`: its open
// pitch moved by the change, -4 to +4 semitones, that gives that note. A
// note no change can give (5 to 7 semitones away) is reached the shorter way.
// A string's note alone cannot tell its octave; this is what the chord names'
// bass and the tuner's targets rest on.
Pitch soundingPitch(Pitch open, int pitchClass);

// How a stance holds a string: the largest raise among its controls'
// changes of the string (0 if none) and the most negative lowering (0 if
// none), with the controls that give them (the first in the window's order
// on a tie), or nothing where none moves the string that way. Each control's
// move is taken at the stop it is at.
struct Hold {
    int raise = 0;
    int lowering = 0;
    std::optional<int> raisedBy;
    std::optional<int> loweredBy;
    // Whether the raise (the lowering) is a control's half-stop move.
    bool raisedAtHalf = false;
    bool loweredAtHalf = false;

    // The change the string sounds: the raise plus the lowering, so a split
    // (a raise with a lowering) gives their sum.
    int change() const { return raise + lowering; }
    bool split() const { return raise > 0 && lowering < 0; }
};
Hold hold(const Neck& neck, Stance stance, int string);
Hold hold(const Neck& neck, Stops stops, int string);

// The pitch the string sounds under the stance: its open pitch moved by the
// hold's change.
Pitch heldPitch(const Neck& neck, Stance stance, int string);
Pitch heldPitch(const Neck& neck, Stops stops, int string);

// The change a stance makes to a string, as the chord tools search it: the
// hold's change, or nothing for a split.
std::optional<int> stanceChange(const Neck& neck, Stance stance, int string);

} // namespace tolvane::copedent
