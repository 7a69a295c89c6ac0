// The Tuning panel's controller over the main window: it puts a person's
// writes to the panel's controls (tuning/tuning_controls.h) in force as the
// tuning of the copedent in force, refuses what the tuning cannot hold, and
// keeps the rest of the controls in step with the form: the charts of both
// necks after any tuning or copedent, and the checked neck, the stance, the
// strings' targets and the cells they sound after every action. The tuner
// it feeds follows the same targets.
//
// It owns no widget and knows no toolkit; the panel, the driver and the
// tests drive the controls alike.
#pragma once

#include "form/steel.h"
#include "tuning/tuning_controls.h"

namespace tolvane {

class TuningController {
public:
    // The form outlives the controller.
    explicit TuningController(TSteelGuitar& form);
    TuningController(const TuningController&) = delete;
    TuningController& operator=(const TuningController&) = delete;

    tuning::TuningControls& controls() { return controls_; }
    const tuning::TuningControls& controls() const { return controls_; }
    const copedent::Copedent& copedent() const { return form_.copedent(); }

    // After a person's edit put a new tuning in force.
    Signal<> edited;

private:
    void commit(copedent::Tuning tuning);
    void followTuning();
    void followSound();

    TSteelGuitar& form_;
    tuning::TuningControls controls_;
    Connection<const Action&> actions_;
    Connection<> tuning_;
};

} // namespace tolvane
