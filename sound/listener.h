// The audio thread's side of the tuner, without any device: captured
// samples gathered in a ring of one detector frame, the pitch estimated
// every quarter frame (about 23 times a second at 48 kHz) with the frame's
// level, and each reading handed to the window through a lock-free queue.
// capture() allocates nothing, takes no lock and writes no log; everything
// is sized at construction.
#pragma once

#include "audio/pitch.h"
#include "sound/spsc_queue.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::sound {

struct Reading {
    double hertz = 0;      // 0: silence or no clear pitch
    double levelDb = 0;    // the frame's RMS in dBFS, at least FloorDb
    std::uint64_t end = 0; // the samples captured up to the frame's end
};

class Listener {
public:
    static constexpr double FloorDb = -120.0;

    explicit Listener(int sampleRate);

    // The window's side: the next reading, oldest first.
    bool next(Reading& reading);
    // Readings dropped because the window took none for seconds.
    std::uint64_t lost() const { return lost_.load(std::memory_order_relaxed); }
    int hop() const { return static_cast<int>(ring_.size() / 4); }
    // Forgets what was captured; call while nothing captures.
    void reset();

    // The audio thread's side.
    void capture(std::span<const float> samples);

private:
    audio::PitchDetector detector_;
    std::vector<float> ring_;
    std::vector<float> frame_;
    std::uint64_t written_ = 0;
    std::size_t sinceReading_ = 0;
    SpscQueue<Reading, 128> readings_;
    std::atomic<std::uint64_t> lost_{0};
};

} // namespace tolvane::sound
