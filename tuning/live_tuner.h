// The tuner while it listens: the detector's frames through the reading
// filter (reading_filter.h), and what the steady pitch reads against the
// strings' targets under the window as it is now. Whoever shows the tuner
// (the Tuning panel, the seat view, the guided walk) reads it here and hears
// of each change through `changed`; the sound device that feeds it and the
// window that gives it the targets are the caller's.
//
// A reading stands against the targets it was heard under: new targets (a
// pedal or lever moving a string, a copedent loaded, the tuning changed)
// clear it, as Stop does.
#pragma once

#include "base/signal.h"
#include "tuning/reading_filter.h"
#include "tuning/tuner.h"

#include <optional>
#include <string>

namespace tolvane::tuning {

// A string reads in tune within this many cents of its target.
inline constexpr double InTuneCents = 1.0;

// What a screen reader says of what the tuner shows: "string 4, E 4, plus
// 0.4 cents, in tune", "string 3, A flat 4, minus 7.2 cents, not in tune",
// "held, string 3, ...", "no string, A 4, plus 3.9 cents", "no reading".
std::string spokenReading(const std::optional<Reading>& reading, bool held);

// When a reading is spoken: at once when the string named changes (a
// reading appears, goes, or names another string), otherwise at most once a
// second, so that a reader is not drowned by twenty readings a second.
class SpokenPace {
public:
    // Whether to speak now, at `seconds` on any steady clock, a reading that
    // names `string` (0 for none, -1 for no reading at all).
    bool due(int string, double seconds);

private:
    int string_ = -2;
    double spokenAt_ = 0.0;
};

class LiveTuner {
public:
    using State = ReadingFilter::State;

    LiveTuner() = default;
    explicit LiveTuner(ReadingFilter::Settings settings) : filter_(settings) {}

    // The strings' targets now and the reference for a pitch no string is
    // near. Different targets clear the reading.
    void setTargets(const Targets& targets, double referenceHz);
    // One frame of the detector (ReadingFilter::take).
    void take(std::optional<double> hertz, double levelDb);
    // Forgets the reading: listening stopped.
    void clear();

    State state() const { return filter_.state(); }
    // The steady (or held) pitch, in hertz; nothing in State::None.
    std::optional<double> hertz() const { return filter_.hertz(); }
    // What the steady (or held) pitch reads; nothing in State::None.
    std::optional<Reading> reading() const;
    // The last frame's level, dBFS.
    double level() const { return filter_.level(); }
    // A string named and within InTuneCents of its target, read now (not held).
    bool inTune() const;
    const ReadingFilter::Settings& settings() const { return filter_.settings(); }

    // The cabinet drop the reading measures, in tenths of a cent: the held or
    // steady reading of a string the stance leaves alone, against that
    // string's open target (its cents plus the drop its target already
    // carries), kept within -20.0 to 0.0. Nothing without such a reading.
    std::optional<int> measuredDrop() const;

    // After every frame taken, and after a clear or new targets.
    Signal<> changed;

private:
    ReadingFilter filter_;
    Targets targets_{};
    double reference_ = 440.0;
};

} // namespace tolvane::tuning
