// The window's layout as data: one row a control, in the order the form
// creates them, with the properties a view needs to draw it. The view reads
// only the properties that the rows put on the controls, never this table.
#pragma once

#include "controls/controls.h"
#include "copedent/copedent.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tolvane {

// The properties that only some rows set.
struct LayoutExtras {
    std::optional<Color> color{}; // none: the parent's colour
    bool visible = true;
    bool checked = false;
    int colCount = 0; // grids
    int rowCount = 0;
    int defaultColWidth = 0;
    std::string_view rowNoun{}; // grids: what a row and a column are called aloud
    std::string_view colNoun{};
    int itemHeight = 0;                // list boxes
    std::string_view accessibleName{}; // what a screen reader calls it, beside its caption
};

struct LayoutRow {
    std::string_view control;
    Kind kind;
    std::string_view parent; // "" for the form itself, "form" for its children
    int left, top, width, height;
    std::string_view text;    // caption, or the edit box's text
    std::optional<Font> font; // none: the parent's font
    LayoutExtras extras;
    int tabOrder; // -1 for controls that take no focus
};

std::span<const LayoutRow> windowLayout();

// The designer names of the pedals' and knee levers' buttons and indicator
// labels, in the window's order of controls (copedent::ControlCaptions:
// pedals A, B, C, 4 to 8, then LKL, LKR, K, RKL, RKR). The one place that
// ties a role to its name; everything else asks the form by role.
struct ToggleNames {
    std::string_view button;
    std::string_view indicator;
};
std::span<const ToggleNames> toggleNames();

// Where the board and the controls around it go for a guitar other than the
// seed's ten strings and thirteen controls. The seed's own controls keep
// their places; a longer board pushes what lies under it down.
struct TogglePlace {
    Bounds button;
    Bounds indicator;
};
struct GuitarPlaces {
    // By the control's place in the copedent's list: where each control
    // outside the default thirteen goes (the default ones are where the
    // seed has them, and their entry is unused).
    std::vector<TogglePlace> controls;
    // How much lower everything under the board sits, and how much taller the
    // form is, in layout pixels.
    int boardGrowth = 0;
    int formGrowth = 0;
};
// A grid row's height in the seed's layout: the board grows by this for
// each string past ten.
inline constexpr int BoardRowHeight = 27;
// Pedals go in the pedal row at the first spot free (a seed pedal the
// copedent leaves out frees its spot), knee and wrist levers and locks
// beside them, between the seed's levers: left kinds from the left, the
// others from the right. Past the free spots, a second pedal row under the
// first.
GuitarPlaces guitarPlaces(const copedent::Controls& controls, int strings);

// The designer names of the chord-type buttons, in the order the finder
// tests them ("Maj" first).
std::span<const std::string_view> chordTypeNames();

// The items of ListBox1: the twelve spellings of a note, C first.
std::span<const std::string_view> listBoxItems();

} // namespace tolvane
