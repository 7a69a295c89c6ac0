/*
 * Turns the detector's pitch into a reading against the strings' targets, and that reading into
 * words. Frames pass through take() into the filter; reading() stores nothing but matches the
 * filter's pitch to the kept targets on each call, and inTune() and measuredDrop() build on it.
 * The filter's pitch and the targets must therefore belong together, so a change of targets
 * empties the filter.
 */
#include "tuning/live_tuner.h"

#include <algorithm>
#include <cmath>

namespace tolvane::tuning {

namespace {

bool sameTargets(const Targets& a, const Targets& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value())
            return false;
        if (a[i] && (a[i]->place != b[i]->place || a[i]->hertz != b[i]->hertz))
            return false;
    }
    return true;
}

// The octave starts after the accidental, if there is one: "Ab4" becomes "A flat 4", "E4" becomes
// "E 4".
std::string spokenPitch(copedent::Pitch pitch) {
    const std::string name = anyPitchName(pitch);
    std::string spoken(1, name[0]);
    std::size_t digits = 1;
    if (name[1] == 'b') {
        spoken += " flat";
        digits = 2;
    } else if (name[1] == '#') {
        spoken += " sharp";
        digits = 2;
    }
    return spoken + " " + name.substr(digits);
}

std::string spokenCents(double cents) {
    const std::string text = centsText(cents);
    if (text[0] == '-')
        return "minus " + text.substr(1) + " cents";
    if (text[0] == '+')
        return "plus " + text.substr(1) + " cents";
    return text + " cents";
}

} // namespace

std::string spokenReading(const std::optional<Reading>& reading, bool held) {
    if (!reading)
        return "no reading";
    std::string text = held ? "held, " : "";
    if (!reading->target)
        return text + "no string, " + spokenPitch(reading->nearest) + ", " +
               spokenCents(reading->cents);
    const Cell& t = *reading->target;
    text += "string " + std::to_string(t.place.string) + ", " + spokenPitch(t.pitch) + ", " +
            spokenCents(reading->cents);
    text += std::abs(reading->cents) <= InTuneCents ? ", in tune" : ", not in tune";
    if (t.drop != 0.0)
        text += ", drop " + spokenCents(t.drop);
    return text;
}

bool SpokenPace::due(int string, double seconds) {
    // The initial -2 matches no string, 0 or -1, so a first reading is due at once. A refusal
    // leaves spokenAt_ alone: spoken at 5.0 s, the same string is refused at 5.9 and due at 6.0.
    if (string != string_ || seconds - spokenAt_ >= 1.0) {
        string_ = string;
        spokenAt_ = seconds;
        return true;
    }
    return false;
}

void LiveTuner::setTargets(const Targets& targets, double referenceHz) {
    // Repeating the same targets keeps the reading and emits nothing.
    if (sameTargets(targets, targets_) && referenceHz == reference_)
        return;
    // Stored before clear(), whose signal may make listeners read back.
    targets_ = targets;
    reference_ = referenceHz;
    clear();
}

void LiveTuner::take(std::optional<double> hertz, double levelDb) {
    filter_.take(hertz, levelDb);
    changed.emit();
}

void LiveTuner::clear() {
    filter_.clear();
    changed.emit();
}

std::optional<Reading> LiveTuner::reading() const {
    const auto hertz = filter_.hertz();
    if (!hertz)
        return std::nullopt;
    return hear(targets_, reference_, *hertz);
}

bool LiveTuner::inTune() const {
    // A held pitch still yields a reading, so the state is checked first.
    if (state() != State::Live)
        return false;
    const auto shown = reading();
    return shown && shown->target && std::abs(shown->cents) <= InTuneCents;
}

std::optional<int> LiveTuner::measuredDrop() const {
    const auto shown = reading();
    if (!shown || !shown->target || shown->target->place.column != copedent::OpenColumn)
        return std::nullopt;
    // The target already includes its drop: -2.0 cents against a drop of -3.0 gives -5.0, or -50
    // tenths. A positive sum clamps to 0.
    const double cents = shown->cents + shown->target->drop;
    return std::clamp(toTenths(cents), copedent::Tuning::MinDrop, 0);
}

} // namespace tolvane::tuning
