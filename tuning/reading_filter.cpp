/*
 * Turns a stream of pitch and level frames into one damped reading, kept in cents and converted
 * back to a frequency by hertz(). Each take() compares its frame with the one before and either
 * feeds the reading or calls end(), which freezes a Live reading as Held and leaves the other
 * states alone. Frames must arrive in order and at the set period, because time since an onset is
 * counted in frames.
 */
#include "tuning/reading_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane::tuning {

namespace {

// A pitch this far from the frame before is another note.
constexpr double NewNoteCents = 50.0;

} // namespace

ReadingFilter::ReadingFilter(Settings settings)
    : settings_(settings), level_(-std::numeric_limits<double>::infinity()) {}

std::optional<double> ReadingFilter::hertz() const {
    if (state_ == State::None)
        return std::nullopt;
    return 440.0 * std::exp2(shown_ / 1200.0);
}

void ReadingFilter::clear() {
    state_ = State::None;
    previous_.reset();
    recentCount_ = 0;
}

void ReadingFilter::end() {
    if (state_ != State::Live)
        return;
    // A Live reading has stored at least one value, so the subtraction cannot wrap. With five
    // values and heldBack 2, index 2 is held; with one value, that one.
    const std::size_t back = std::min(settings_.heldBack, recentCount_ - 1);
    shown_ = recent_[recentCount_ - 1 - back];
    state_ = State::Held;
}

void ReadingFilter::take(std::optional<double> hertz, double levelDb) {
    level_ = levelDb;
    // The comparisons are negated so that a NaN frequency or level also ends the note.
    if (!hertz || !(*hertz > 0.0) || !(levelDb >= settings_.noiseFloor)) {
        previous_.reset();
        end();
        return;
    }
    const double cents = 1200.0 * std::log2(*hertz / 440.0);
    if (!previous_) {
        previous_ = Frame{cents, levelDb};
        sinceOnset_ = 0.0;
        end();
        return;
    }
    const Frame before = *previous_;
    previous_ = Frame{cents, levelDb};
    const double moved = std::abs(cents - before.cents);
    if (moved > NewNoteCents || levelDb - before.level > settings_.pluck)
        sinceOnset_ = 0.0;
    else
        sinceOnset_ += settings_.framePeriod;
    const bool steady = moved <= settings_.steadyCents &&
                        before.level - levelDb <= settings_.steadyFall &&
                        sinceOnset_ >= settings_.attack;
    if (!steady) {
        end();
        return;
    }
    if (state_ != State::Live) {
        state_ = State::Live;
        shown_ = cents;
        recentCount_ = 0;
        liveFrames_ = 1;
    } else {
        // The mean of the note's frames until the damping's own weight is
        // the larger: the first frames, nearest the attack, are forgotten
        // as fast as they can be.
        ++liveFrames_;
        // With the default settings the fixed weight is about 0.157: frames one to six are
        // averaged evenly, and the seventh, at 1/7, is the first to use it.
        const double alpha = std::max(1.0 - std::exp(-settings_.framePeriod / settings_.smoothing),
                                      1.0 / static_cast<double>(liveFrames_));
        shown_ += alpha * (cents - shown_);
    }
    if (recentCount_ == recent_.size()) {
        std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
        --recentCount_;
    }
    recent_[recentCount_++] = shown_;
}

} // namespace tolvane::tuning
