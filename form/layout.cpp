/*
 * Holds the window's fixed geometry as a table and works out where a copedent's additional pedals
 * and levers go around it. The table gives each control its parent, rectangle, text, font and tab
 * position; three short lists tie control names to the seed's toggles, the chord types and the
 * note list. guitarPlaces() starts from the same coordinates: it frees the pedal spots the
 * copedent leaves unused, hands spots out in the order of the copedent's controls, then moves
 * everything down by the board's growth. It keeps no state between calls, and the lists are
 * returned as views of static data.
 */
#include "layout.h"

#include "copedent/copedent.h"

#include <algorithm>
#include <array>

namespace tolvane {

namespace {

using enum Color;
using enum Kind;

// These fonts have to stay above the table: objects at namespace scope are initialised in the
// order they are defined, and the table's rows copy them.
const Font sans11{"MS Sans Serif", -11, false};
const Font sans11Bold{"MS Sans Serif", -11, true};
const Font sans16{"MS Sans Serif", -16, false};
const Font sans16Bold{"MS Sans Serif", -16, true};
// Used by one row, pedal A's button (Button2); the other pedal buttons use sans16Bold, which
// leaves the colour at Font's default.
const Font sans16BoldDark{"MS Sans Serif", -16, true, cl3DDkShadow};
const Font sans19Bold{"MS Sans Serif", -19, true};
const Font sans24{"MS Sans Serif", -24, false};
const Font sans24Bold{"MS Sans Serif", -24, true};
// The colour is spelled out here because the character set comes after it in the positional list
// and cannot be given without it.
const Font title37{"Industrial736 BT", -37, false, clWindowText, "ANSI_CHARSET"};

// An empty optional marks a row that names no font of its own. It is a named constant so that the
// column reads differently from a font left out by mistake.
const std::optional<Font> parentFont;

// clang-format off
const std::array<LayoutRow, 52> layout{{
//   control          kind         parent       left  top   width height  caption or text       font            other properties                                                                                                                tab
    {"SteelGuitar",   Form,        "",          262,  205,  1303, 675,    "SteelGuitar",        sans11,         {.color = clBtnShadow},                                                                                                         -1},
    {"Label1",        Label,       "form",      160,  560,  15,   13,     "UP",                 parentFont,     {.color = clBtnShadow, .accessibleName = "pedal A"},                                                                            -1},
    {"Label2",        Label,       "form",      200,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal B"},                                                                                                  -1},
    {"Label3",        Label,       "form",      240,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal C"},                                                                                                  -1},
    {"Label4",        Label,       "form",      280,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal 4"},                                                                                                  -1},
    {"Label5",        Label,       "form",      320,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal 5"},                                                                                                  -1},
    {"Label6",        Label,       "form",      360,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal 6"},                                                                                                  -1},
    {"Label7",        Label,       "form",      400,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal 7"},                                                                                                  -1},
    {"Label8",        Label,       "form",      440,  560,  15,   13,     "UP",                 parentFont,     {.accessibleName = "pedal 8"},                                                                                                  -1},
    {"Label9",        Label,       "form",      120,  104,  129,  29,     "E9th Tuning",        sans24,         {},                                                                                                                             -1},
    {"Label10",       Label,       "form",      328,  8,    543,  45,     "Quillaro",           title37,        {},                                                                                                                             -1},
    {"Label11",       Label,       "form",      112,  608,  19,   13,     "LKL",                parentFont,     {.accessibleName = "knee lever LKL"},                                                                                           -1},
    {"Label12",       Label,       "form",      560,  608,  21,   13,     "LKR",                parentFont,     {.accessibleName = "knee lever LKR"},                                                                                           -1},
    {"Label13",       Label,       "form",      696,  496,  28,   13,     "LKUP",               parentFont,     {.accessibleName = "knee lever K"},                                                                                             -1},
    {"Label14",       Label,       "form",      848,  608,  21,   13,     "RKL",                parentFont,     {.accessibleName = "knee lever RKL"},                                                                                           -1},
    {"Label15",       Label,       "form",      1040, 608,  23,   13,     "RKR",                parentFont,     {.accessibleName = "knee lever RKR"},                                                                                           -1},
    {"Label16",       Label,       "form",      280,  104,  65,   20,     "Label16",            sans16Bold,     {},                                                                                                                             -1},
    {"Label17",       Label,       "form",      856,  80,   103,  20,     "Valid Entries",      sans16Bold,     {},                                                                                                                             -1},
    {"StringGrid1",   StringGrid,  "form",      104,  136,  1049, 305,    "",                   sans19Bold,     {.colCount = 25, .rowCount = 11, .defaultColWidth = 45, .rowNoun = "string", .colNoun = "fret", .accessibleName = "fretboard"},  0},
    {"Button1",       Button,      "form",      32,   48,   81,   33,     "Initilialize",       sans16,         {.visible = false},                                                                                                              1},
    {"Edit1",         Edit,        "form",      768,  96,   57,   37,     "C",                  sans24,         {.accessibleName = "note or key"},                                                                                               2},
    {"Button2",       Button,      "form",      160,  472,  25,   81,     "A",                  sans16BoldDark, {.accessibleName = "pedal A"},                                                                                                   3},
    {"Button3",       Button,      "form",      200,  472,  25,   81,     "B",                  sans16Bold,     {.accessibleName = "pedal B"},                                                                                                   4},
    {"Button4",       Button,      "form",      240,  472,  25,   81,     "C",                  sans16Bold,     {.accessibleName = "pedal C"},                                                                                                   5},
    {"Button5",       Button,      "form",      280,  472,  25,   81,     "4",                  sans16Bold,     {.accessibleName = "pedal 4"},                                                                                                   6},
    {"Button6",       Button,      "form",      320,  472,  25,   81,     "5",                  sans16Bold,     {.accessibleName = "pedal 5"},                                                                                                   7},
    {"Button7",       Button,      "form",      360,  472,  25,   81,     "6",                  sans16Bold,     {.accessibleName = "pedal 6"},                                                                                                   8},
    {"Button8",       Button,      "form",      400,  472,  25,   81,     "7",                  sans16Bold,     {.accessibleName = "pedal 7"},                                                                                                   9},
    {"Button9",       Button,      "form",      440,  472,  25,   81,     "8",                  sans16Bold,     {.accessibleName = "pedal 8"},                                                                                                  10},
    {"Button10",      Button,      "form",      112,  464,  25,   137,    "LKL",                sans11Bold,     {.accessibleName = "knee lever LKL"},                                                                                           11},
    {"Button11",      Button,      "form",      560,  464,  25,   137,    "LKR",                sans11Bold,     {.accessibleName = "knee lever LKR"},                                                                                           12},
    {"Button12",      Button,      "form",      848,  464,  25,   137,    "RKL",                sans11Bold,     {.accessibleName = "knee lever RKL"},                                                                                           13},
    {"Button13",      Button,      "form",      1040, 464,  25,   137,    "RKR",                sans11,         {.accessibleName = "knee lever RKR"},                                                                                           14},
    {"Button14",      Button,      "form",      648,  456,  121,  25,     "K",                  sans16Bold,     {.accessibleName = "knee lever K"},                                                                                             15},
    {"GroupBox1",     GroupBox,    "form",      120,  40,   153,  41,     "NECK TUNING",        sans11Bold,     {},                                                                                                                             16},
    {"RadioButton1",  RadioButton, "GroupBox1", 8,    16,   49,   17,     "E9th",               parentFont,     {.checked = true},                                                                                                               0},
    {"RadioButton2",  RadioButton, "GroupBox1", 80,   16,   49,   17,     "C6th",               parentFont,     {},                                                                                                                              1},
    {"Button15",      Button,      "form",      760,  64,   89,   25,     "Enter and submit",   parentFont,     {},                                                                                                                             17},
    {"GroupBox2",     GroupBox,    "form",      648,  64,   97,   65,     "Select",             parentFont,     {},                                                                                                                             18},
    {"RadioButton3",  RadioButton, "GroupBox2", 8,    16,   73,   17,     "Get Note",           parentFont,     {.checked = true},                                                                                                               0},
    {"RadioButton4",  RadioButton, "GroupBox2", 8,    40,   73,   17,     "Get Chord",          parentFont,     {},                                                                                                                              1},
    {"GroupBox3",     GroupBox,    "form",      968,  16,   177,  113,    "Chord Selector",     parentFont,     {.visible = false},                                                                                                             19},
    {"RadioButton5",  RadioButton, "GroupBox3", 8,    16,   49,   17,     "Maj",                parentFont,     {.checked = true},                                                                                                               0},
    {"RadioButton6",  RadioButton, "GroupBox3", 8,    40,   57,   17,     "Maj7",               parentFont,     {},                                                                                                                              1},
    {"RadioButton7",  RadioButton, "GroupBox3", 8,    64,   49,   17,     "7th",                parentFont,     {},                                                                                                                              2},
    {"RadioButton8",  RadioButton, "GroupBox3", 8,    88,   49,   17,     "Dim",                parentFont,     {},                                                                                                                              3},
    {"RadioButton9",  RadioButton, "GroupBox3", 88,   16,   57,   17,     "Minor",              parentFont,     {},                                                                                                                              4},
    {"RadioButton10", RadioButton, "GroupBox3", 88,   40,   57,   17,     "Min 7th",            parentFont,     {},                                                                                                                              5},
    {"RadioButton11", RadioButton, "GroupBox3", 88,   64,   49,   17,     "+ 9",                parentFont,     {},                                                                                                                              6},
    {"RadioButton12", RadioButton, "GroupBox3", 88,   88,   57,   17,     "b 5th",              parentFont,     {},                                                                                                                              7},
    {"ListBox1",      ListBox,     "form",      880,  96,   65,   33,     "",                   sans24Bold,     {.itemHeight = 29, .accessibleName = "Valid Entries"},                                                                          20},
    {"Button16",      Button,      "form",      1176, 104,  75,   25,     "List box Ctl",       parentFont,     {.visible = false},                                                                                                             21},
}};
// clang-format on

} // namespace

// A group box's row stands before the rows that name it as parent, and the form's row comes first,
// so a reader building the window in one pass finds each parent already made. Tab positions count
// from 0 within each parent: RadioButton1 is 0 inside GroupBox1, while GroupBox1 itself is 16 on
// the form. Labels and the form carry -1. Each group of radio buttons starts with exactly one
// checked, and GroupBox3 starts hidden to agree with Get Note being the checked mode.
std::span<const LayoutRow> windowLayout() {
    return layout;
}

// The pairs stand in the order of the seed's control numbers, not of the button numbers: Button14
// with Label13 is entry 10, ahead of Button12 at 11 and Button13 at 12, just as the click handlers
// number them. Label9 and Label10 are skipped because they are the tuning label and the title.
// Sorting the list by name would pair the levers with the wrong seeds.
std::span<const ToggleNames> toggleNames() {
    // Static, so the span returned below outlives the call. The size is ControlCount: too many
    // pairs would not compile, but too few would, leaving empty names at the end.
    static constexpr std::array<ToggleNames, copedent::ControlCount> names{{
        {"Button2", "Label1"},
        {"Button3", "Label2"},
        {"Button4", "Label3"},
        {"Button5", "Label4"},
        {"Button6", "Label5"},
        {"Button7", "Label6"},
        {"Button8", "Label7"},
        {"Button9", "Label8"},
        {"Button10", "Label11"},
        {"Button11", "Label12"},
        {"Button14", "Label13"},
        {"Button12", "Label14"},
        {"Button13", "Label15"},
    }};
    return names;
}

namespace {

// The seed's pedal row and lever column, as its layout places them.
constexpr int PedalTop = 472, PedalWidth = 25, PedalHeight = 81, PedalLabelTop = 560;
// These repeat the numbers of the lever rows in the table, such as Button10's top 464 and height
// 137 and Label11's top 608, and the pedal constants do the same for Button2 and Label1. Move the
// table's rows and these together, or added controls fall out of line with the seed's.
constexpr int LeverTop = 464, LeverWidth = 25, LeverHeight = 137, LeverLabelTop = 608;
// The size of the pedals' "UP" labels in the table, used for added levers as well, although the
// seed's lever labels are wider.
constexpr int LabelWidth = 15, LabelHeight = 13;
// The strings the table's board has room for: its 11 rows less the one for the fret numbers.
constexpr int SeedStrings = 10;
// Spots no seed control takes, under the board and clear of the seed's
// controls and of each other's indicators: two more pedals after pedal 8,
// and levers between and after the seed's levers, left to right.
constexpr std::array<int, 10> SeedPedalSpots{160, 200, 240, 280, 320, 360, 400, 440, 480, 520};
// Kept in ascending order without duplicates: levers are taken from both ends, and a taken spot is
// erased by its value. Each is clear of its neighbours; 784, for instance, begins after Button14,
// which ends at 648 + 121 = 769.
constexpr std::array<int, 6> LeverSpots{600, 784, 896, 960, 1088, 1136};
// The second pedal row, under the levers' labels.
constexpr int SecondRowShift = 152;

// Decides from which end of the free lever spots a control is served. A kind not listed here
// counts as right, and so would one added to the enum later.
bool leftKind(copedent::ControlKind kind) {
    using enum copedent::ControlKind;
    // A lock is grouped with the left knee and wrist, so it too takes the leftmost free spot.
    return kind == LeftKnee || kind == LeftWrist || kind == Lock;
}

} // namespace

// Returns one place per control, at the same index as in the list given. The place of a control
// with a seed name is not worked out: its entry stays as resize() made it, apart from the board's
// growth added at the end, so its position has to come from the table's row. The order of the list
// matters, since each new control takes the best spot left by those before it.
GuitarPlaces guitarPlaces(const copedent::Controls& controls, int strings) {
    GuitarPlaces places;
    // Ten strings or fewer give no growth, so a short neck never pulls the controls up; twelve
    // give two rows' height. The board ends at 136 + 305 = 441 and the highest control below it
    // starts at 456, so additional rows would run into the controls if these stayed put.
    places.boardGrowth = std::max(0, strings - SeedStrings) * BoardRowHeight;
    places.formGrowth = places.boardGrowth;
    places.controls.resize(controls.size());

    // Free spots, left to right. A seed pedal's spot is free only when the copedent does not list
    // that pedal, whose button is then hidden.
    std::vector<int> pedalSpots;
    for (std::size_t i = 0; i < SeedPedalSpots.size(); ++i) {
        // Spots from PedalCount on belong to no seed pedal and are always free. The test also
        // keeps the caption lookup to the pedals, as the captions go on with the levers. Without
        // pedal 7, for example, the free spots are 400, 480 and 520.
        const bool seedTaken = i < copedent::PedalCount &&
                               copedent::controlIndex(controls, copedent::ControlCaptions[i]);
        if (!seedTaken)
            pedalSpots.push_back(SeedPedalSpots[i]);
    }
    // Tops here are those of a ten-string board; the board's growth is added once, in the last
    // loop.
    const auto pedalAt = [](int left, int shift) {
        return TogglePlace{{left, PedalTop + shift, PedalWidth, PedalHeight},
                           {left, PedalLabelTop + shift, LabelWidth, LabelHeight}};
    };
    // Counts the pedals already put in the second row.
    int secondRow = 0;
    // Takes the leftmost free spot of the first row and falls back on the second row once none is
    // left. It serves levers too, when their own spots have run out.
    const auto nextPedal = [&]() {
        if (!pedalSpots.empty()) {
            const int left = pedalSpots.front();
            pedalSpots.erase(pedalSpots.begin());
            return pedalAt(left, 0);
        }
        // Assigned rather than added to, so the form grows by one row however many pedals land
        // there.
        places.formGrowth = places.boardGrowth + SecondRowShift;
        // Steps by 40, the spacing of the first row: 160, 200, 240 and so on. The button's top
        // becomes 472 + 152 = 624, just under the lever labels, which end at 608 + 13 = 621.
        return pedalAt(SeedPedalSpots.front() + 40 * secondRow++, SecondRowShift);
    };
    // Left kinds from the left, the others from the right.
    std::vector<int> leverSpots(LeverSpots.begin(), LeverSpots.end());
    // Two new left levers and one right one get 600, 784 and 1136. The two sides share one pool,
    // so a guitar with many levers on one side can use the spots of the other.
    const auto nextLever = [&](bool left) {
        // Such a lever is drawn with a pedal's size, and may take a pedal spot ahead of a pedal
        // that comes later in the list.
        if (leverSpots.empty())
            return nextPedal();
        // A copy, not a reference, because the erase that follows changes the vector it was read
        // from.
        const int at = left ? leverSpots.front() : leverSpots.back();
        std::erase(leverSpots, at);
        return TogglePlace{{at, LeverTop, LeverWidth, LeverHeight},
                           {at, LeverLabelTop, LabelWidth, LabelHeight}};
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const copedent::Control& control = controls[i];
        // Looks the name up among the seed's own controls, unlike the lookup above, which searches
        // the copedent's. The name alone decides: a control called LKL keeps the seed's place
        // whatever its kind.
        if (copedent::controlIndex(control.name))
            continue; // a seed control: where the seed has it
        places.controls[i] = control.kind == copedent::ControlKind::Pedal
                                 ? nextPedal()
                                 : nextLever(leftKind(control.kind));
    }
    // The form's growth already includes the board's, so only the buttons and indicators are moved
    // here. Doing it once at the end covers first row, second row and levers alike.
    for (TogglePlace& place : places.controls) {
        place.button.top += places.boardGrowth;
        place.indicator.top += places.boardGrowth;
    }
    return places;
}

// Goes down the group box's left column and then the right, so position 3 is Dim and position 4 is
// Minor. Chord types are numbered from zero in the same way by checkedChordType(), and the two
// orders have to agree.
std::span<const std::string_view> chordTypeNames() {
    static constexpr std::array<std::string_view, 8> names{
        "RadioButton5", "RadioButton6",  "RadioButton7",  "RadioButton8",
        "RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12"};
    return names;
}

// A picked item is copied into Edit1 and submitted as the note or key, so each item has to be a
// spelling the submit can read as a note.
std::span<const std::string_view> listBoxItems() {
    return copedent::PitchClassNames;
}

} // namespace tolvane
