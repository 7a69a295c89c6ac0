// What the Tuning panel needs of whoever holds the copedent in force: the
// panel's controls (tuning/tuning_controls.h), which its controller keeps in
// step with the window and whose writes it puts in force, and the copedent
// they chart. The application implements it over its form; the view knows
// neither.
#pragma once

#include "copedent/copedent.h"
#include "tuning/tuning_controls.h"

#include <optional>

namespace tolvane::view {

class TuningHost {
public:
    virtual ~TuningHost() = default;

    virtual tuning::TuningControls& controls() = 0;
    virtual const copedent::Copedent& copedent() const = 0;

    // The neck of the checked tuning switch, or nothing while neither is.
    std::optional<copedent::NeckId> neck() { return controls().neck.get(); }
    // Sets up the stops on the checked neck as a person would; false when
    // the window cannot sound them exactly.
    bool engage(copedent::Stops stops) { return controls().engage && controls().engage(stops); }
};

} // namespace tolvane::view
