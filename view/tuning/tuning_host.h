// What the Tuning panel needs of whoever holds the copedent in force: its
// tuning to read and to change, the neck checked now, and what each string
// sounds now (the tuner's targets), with a signal for each kind of change.
// The application implements it over its form; the view knows neither.
#pragma once

#include "base/signal.h"
#include "copedent/copedent.h"
#include "tuning/tuner.h"

#include <optional>

namespace tolvane::view {

class TuningHost {
public:
    virtual ~TuningHost() = default;

    virtual const copedent::Copedent& copedent() const = 0;
    // Puts the tuning in force on the copedent in force; the copedent with it
    // must pass copedent::validate.
    virtual void setTuning(const copedent::Tuning& tuning) = 0;
    // The neck of the checked tuning switch, or nothing while neither is.
    virtual std::optional<copedent::NeckId> neck() const = 0;
    // The chart cell each string of the checked neck sounds now.
    virtual tuning::Targets targets() const = 0;
    // The controls engaged on the checked neck now (none while no neck is).
    virtual copedent::Stance stance() const = 0;
    // Sets up the stance on the checked neck as a person would, by clicks
    // on the pedal and lever buttons; false when the window cannot sound it
    // exactly.
    virtual bool engage(copedent::Stance stance) = 0;

    // After the tuning changes, a copedent with its own tuning included.
    Signal<> tuningChanged;
    // After anything that may change what the strings sound: a pedal or
    // lever, the tuning switch, a copedent loaded.
    Signal<> soundChanged;
};

} // namespace tolvane::view
