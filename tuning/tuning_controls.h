// The Tuning panel's controls: what the panel shows and what a player sets
// in it, as typed properties with one change signal each. The tuning's own
// fields (reference, sweetening, offset, the overrides, the drops) take a
// person's writes; the charts of both necks, the checked neck, the stance
// and the cell each string sounds follow from them and from the window.
// Plain values over the chart and the tuner, no Qt and no form: the form's
// controller (form/tuning_controller.h) puts a person's writes in force and
// fills in what follows; a view mirrors every property and writes only what
// a person does.
#pragma once

#include "base/property.h"
#include "tuning/live_tuner.h"
#include "tuning/tuner.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::tuning {

// One neck's table of the chart: its columns (open, then for each control
// that moves a string on the neck, in window order, its half stop when some
// string has one and its full stop, then the splits the neck declares, in
// its order), their names, and one row a string of the neck, string 1
// first, each string's cell under each column; nothing where the string has
// no such column. A neck the guitar has not has no columns and no rows.
struct ChartTable {
    std::vector<copedent::Column> columns;
    std::vector<std::string> names;
    std::vector<std::vector<std::optional<Cell>>> rows;

    bool operator==(const ChartTable&) const = default;
};
ChartTable chartTable(const copedent::Copedent& copedent, copedent::NeckId neck);

// The chart place each string of the checked neck sounds now, string 1
// first: what the panel highlights. A split the neck does not declare, and a
// split with a control at its half stop, sound under the raising control's
// column at its stop.
using Sounding = std::array<std::optional<copedent::ChartPlace>, copedent::MaxStrings>;
Sounding soundingPlaces(const copedent::Copedent& copedent, const Targets& targets);

struct TuningControls {
    // ---- What the player sets: the tuning in force, field by field --------
    // A person's write puts the tuning in force with the new value; a value
    // out of range is refused, and the property shows the tuning again.
    Property<int> reference{copedent::Tuning{}.reference}; // tenths of a hertz
    Property<int> sweetening{copedent::Tuning{}.sweetening};
    Property<int> offset{copedent::Tuning{}.offset}; // tenths of a cent
    Property<std::map<copedent::ChartPlace, int>> overrides;
    Property<std::map<copedent::DropPlace, int>> drops;

    // ---- What follows -------------------------------------------------------
    std::array<Property<ChartTable>, 2> tables;
    // The neck of the checked tuning switch, or nothing while neither is.
    Property<std::optional<copedent::NeckId>> neck;
    // The controls engaged on the checked neck (none while no neck is).
    Property<copedent::Stance> stance{0};
    // Where the controls are on the checked neck, half stops included.
    Property<copedent::Stops> stops{};
    // What each string of the checked neck sounds now, as the tuner aims it
    // (the stance's cabinet drop included).
    Property<Targets> targets;
    Property<Sounding> sounding;

    // The tuner while it listens; it follows the targets and the reference,
    // and forgets its reading when the tuning changes.
    std::shared_ptr<LiveTuner> live = std::make_shared<LiveTuner>();

    // Sets up the stops on the checked neck as a person would, by clicks on
    // the pedal and lever buttons (a Shift+click for a half stop); false
    // when the window cannot sound them exactly. The controller provides it.
    std::function<bool(copedent::Stops)> engage;

    Property<ChartTable>& table(copedent::NeckId id) {
        return tables[static_cast<std::size_t>(id)];
    }
    const Property<ChartTable>& table(copedent::NeckId id) const {
        return tables[static_cast<std::size_t>(id)];
    }
    // What the tuner makes of a heard frequency (positive hertz) now.
    Reading hear(double hertz) const;
    bool sounds(copedent::ChartPlace place) const;
};

// The chart as a spreadsheet takes it, tab-separated: the reference, the
// sweetening and the offset, one line each ("reference\t440.0"); then for
// each neck, after a blank line, a header ("neck", "string", then for each
// column its pitch, cents and hertz, "open pitch", "open cents", "open
// hertz", "A pitch", ..., and "own targets") and one line a string, empty
// fields where it has no such column, its last field naming the columns
// whose target the player set ("open A"). Every line ends with "\n".
std::string chartSheet(const TuningControls& controls);

} // namespace tolvane::tuning
