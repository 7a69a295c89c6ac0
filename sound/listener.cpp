/*
 * Slides a window of one frame over the captured samples and turns it into pitch and level
 * readings, a quarter of a frame apart. capture() fills the ring and queues readings on the audio
 * thread; next() takes them on the window's.
 */
#include "sound/listener.h"

#include <algorithm>
#include <cmath>

namespace tolvane::sound {

Listener::Listener(int sampleRate)
    : detector_(sampleRate, audio::frameSizeFor(sampleRate)),
      ring_(static_cast<std::size_t>(detector_.frameSize())), frame_(ring_.size()) {}

bool Listener::next(Reading& reading) {
    return readings_.pop(reading);
}

void Listener::reset() {
    Reading stale;
    while (readings_.pop(stale)) {
    }
    std::fill(ring_.begin(), ring_.end(), 0.0F);
    written_ = 0;
    sinceReading_ = 0;
}

void Listener::capture(std::span<const float> samples) {
    const std::size_t size = ring_.size();
    const std::size_t hop = size / 4;
    for (const float sample : samples) {
        ring_[written_ % size] = sample;
        ++written_;
        // No reading until a full frame has come in, then one per hop: with a frame of 8, after
        // samples 8, 10 and 12.
        if (++sinceReading_ < hop || written_ < size)
            continue;
        sinceReading_ = 0;
        // The latest frame, oldest sample first.
        const auto start = static_cast<std::ptrdiff_t>(written_ % size);
        // With a size of 8 and 10 written, start is 2: ring 2 to 7 goes first, then 0 and 1.
        std::copy(ring_.begin() + start, ring_.end(), frame_.begin());
        std::copy(ring_.begin(), ring_.begin() + start,
                  frame_.begin() + static_cast<std::ptrdiff_t>(size) - start);
        double square = 0;
        for (const float x : frame_)
            square += double(x) * double(x);
        const double rms = std::sqrt(square / static_cast<double>(size));
        Reading reading;
        reading.levelDb = rms > 0 ? std::max(FloorDb, 20.0 * std::log10(rms)) : FloorDb;
        reading.hertz = detector_.estimate(frame_).value_or(0.0);
        reading.end = written_;
        if (!readings_.push(reading))
            lost_.fetch_add(1, std::memory_order_relaxed);
    }
}

} // namespace tolvane::sound
