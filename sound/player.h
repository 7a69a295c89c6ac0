// The audio thread's side of the sound output, without any device: the
// synthesiser of a neck's strings driven by events the window sends through a
// lock-free queue (pluck, glide, release, gain, silence), its mix through a
// DC blocker at a gain that moves smoothly, so that neither a volume change nor mute steps.
// render() is what the device's callback calls: it allocates nothing, takes
// no lock and writes no log. The window may ask which strings sound; the
// answer runs at most one callback behind.
#pragma once

#include "audio/pluck.h"
#include "sound/spsc_queue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace tolvane::sound {

struct Command {
    enum class Kind : std::uint8_t { Pluck, Glide, Release, Gain, Silence };
    Kind kind = Kind::Silence;
    int string = 0;   // from 0, as audio::Synth numbers them
    double value = 0; // hertz, or the gain
    double delaySeconds = 0;
};

class Player {
public:
    static constexpr double GainSeconds = 0.010;

    explicit Player(int sampleRate);

    // The window's side. False when the queue is full (a burst of hundreds
    // of events within one callback).
    bool pluck(int string, double hertz, double delaySeconds = 0);
    bool glide(int string, double hertz);
    bool releaseAll();
    bool setGain(double gain);
    // Every voice stopped and every event still queued before it dropped:
    // for a device that went away under them.
    bool silence();
    // Plucked and not yet released or faded out (or plucked and not yet
    // rendered).
    bool sounding(int string) const;

    // The audio thread's side.
    void render(std::span<float> out);

private:
    bool send(const Command& command);
    void apply(const Command& command);

    static constexpr std::size_t QueueSize = 512;
    SpscQueue<Command, QueueSize> commands_;
    std::array<Command, QueueSize> pending_{};
    audio::Synth synth_;
    audio::DcBlocker dc_;
    float gain_ = 1.0F;
    float gainTarget_ = 1.0F;
    float gainStep_;
    // Per string: plucks sent, and plucks rendered, counted once the
    // callback that took them has stored what sounds; what sounded after
    // the latest callback.
    std::array<std::atomic<std::uint32_t>, audio::Synth::Strings> sent_{};
    std::array<std::atomic<std::uint32_t>, audio::Synth::Strings> rendered_{};
    std::atomic<std::uint32_t> sounding_{0};
};

} // namespace tolvane::sound
