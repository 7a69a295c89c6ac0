/*
 * Each write by a person is made on a copy of the tuning in force, and the whole tuning is
 * validated before the form takes it. The controls are refreshed from the form, not from the
 * write, so a refused value gives way to the one in force. A tuning change refreshes the tuning
 * controls and the sound, a finished action only the sound. Grips go the other way, as clicks on
 * the form's buttons.
 */
#include "form/tuning_controller.h"

#include "form/sounding.h"
#include "toggles/stance_clicks.h"

namespace tolvane {

TuningController::TuningController(TSteelGuitar& form)
    : form_(form), actions_(form.actionFinished, [this](const Action&) { followSound(); }),
      tuning_(form.tuningChanged, [this] {
          followTuning();
          // A reading stands against the tuning it was heard under.
          controls_.live->clear();
          followSound();
      }) {
    tuning::TuningControls& c = controls_;
    c.reference.onUser = [this] {
        // Starting from the tuning in force keeps the other four fields as they are; each handler
        // below does the same for its own field.
        copedent::Tuning t = form_.copedent().tuning;
        t.reference = controls_.reference.get();
        commit(t);
    };
    c.sweetening.onUser = [this] {
        copedent::Tuning t = form_.copedent().tuning;
        t.sweetening = controls_.sweetening.get();
        commit(t);
    };
    c.offset.onUser = [this] {
        copedent::Tuning t = form_.copedent().tuning;
        t.offset = controls_.offset.get();
        commit(t);
    };
    c.overrides.onUser = [this] {
        copedent::Tuning t = form_.copedent().tuning;
        t.overrides = controls_.overrides.get();
        commit(t);
    };
    c.drops.onUser = [this] {
        copedent::Tuning t = form_.copedent().tuning;
        t.drops = controls_.drops.get();
        commit(t);
    };
    // As the chord tools set up a grip: the clicks the window's own handlers
    // need, in their order.
    c.engage = [this](copedent::Stops stops) {
        const copedent::Neck* neck = form_.checkedNeck();
        if (!neck)
            return false;
        // The whole list of clicks is worked out before the first is made; if clicksToStops gives
        // none, nothing is clicked and the result is false.
        const auto clicks = toggles::clicksToStops(*neck, stopsOn(form_, *neck), stops);
        for (const toggles::StopClick& click : clicks.value_or(std::vector<toggles::StopClick>{})) {
            if (click.shift)
                form_.halfControl(click.control);
            else
                form_.buttonOf(click.control).userClick();
        }
        // Success is judged by the stops read back after the clicks, not by having made them.
        return clicks && stopsOn(form_, *neck) == stops;
    };
    // The signals report only later changes, so the controls get their first values here.
    followTuning();
    followSound();
}

// A tuning the copedent cannot hold (a number out of range, an override of
// a cell it has not) is refused whole: the controls show the tuning in force
// again.
void TuningController::commit(copedent::Tuning tuning) {
    if (tuning == form_.copedent().tuning) {
        followTuning();
        return;
    }
    copedent::Copedent changed = form_.copedent();
    changed.tuning = std::move(tuning);
    // validate returns the problem it finds, so a true result means refusal.
    if (copedent::validate(changed)) {
        followTuning();
        return;
    }
    form_.setTuning(changed.tuning);
    edited.emit();
}

void TuningController::followTuning() {
    const copedent::Copedent& now = form_.copedent();
    tuning::TuningControls& c = controls_;
    c.reference.set(now.tuning.reference);
    c.sweetening.set(now.tuning.sweetening);
    c.offset.set(now.tuning.offset);
    c.overrides.set(now.tuning.overrides);
    c.drops.set(now.tuning.drops);
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th})
        c.table(neck).set(tuning::chartTable(now, neck));
}

void TuningController::followSound() {
    tuning::TuningControls& c = controls_;
    c.neck.set(checkedNeckId(form_));
    c.stance.set(engagedStance(form_));
    const copedent::Neck* neck = form_.checkedNeck();
    c.stops.set(neck ? stopsOn(form_, *neck) : copedent::Stops{});
    // The targets are set before the sounding places and the live tuner, which both read them back
    // from the control.
    c.targets.set(soundingTargets(form_));
    c.sounding.set(tuning::soundingPlaces(form_.copedent(), c.targets.get()));
    c.live->setTargets(c.targets.get(), tuning::referenceHz(form_.copedent().tuning));
}

} // namespace tolvane
