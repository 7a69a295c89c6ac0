// What may run on an audio thread allocates nothing: the synthesiser's
// process(), the detector's estimate(), and the audio thread's callbacks
// themselves (the player's render with the window's events queued, the
// listener's capture with its readings queued), counted by replacing the
// global operator new for this test program.
#include "audio/pitch.h"
#include "audio/pluck.h"
#include "sound/listener.h"
#include "sound/player.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tolvane::audio {
namespace {

TEST(RealTime, ProcessAllocatesNothing) {
    const std::array<double, 10> strings{369.99, 311.13, 415.30, 329.63, 246.94,
                                         207.65, 146.83, 123.47, 110.0,  82.41};
    Synth synth(48000);
    std::vector<float> block(256);
    const long before = allocations.load();
    synth.strum(strings, 0.01);
    for (int i = 0; i < 100; ++i) {
        if (i == 20)
            synth.glide(3, 349.23);
        if (i == 40)
            synth.pluck(0, 392.0);
        if (i == 80)
            synth.releaseAll();
        synth.process(block);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(block.size(), 0U);
}

TEST(RealTime, EstimateAllocatesNothing) {
    PitchDetector detector(48000, frameSizeFor(48000));
    std::vector<float> frame(static_cast<std::size_t>(detector.frameSize()));
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<float>(
            std::sin(2 * 3.141592653589793 * 220.0 * static_cast<double>(i) / 48000));
    const long before = allocations.load();
    const auto reading = detector.estimate(frame);
    EXPECT_EQ(allocations.load() - before, 0);
    ASSERT_TRUE(reading.has_value());
    EXPECT_NEAR(*reading, 220.0, 0.01);
}

// The output callback as the audio thread runs it, every kind of event in
// its queue.
TEST(RealTime, ThePlayersRenderAllocatesNothing) {
    sound::Player player(48000);
    std::vector<float> block(256);
    player.render(block);
    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        if (i == 1)
            for (int s = 0; s < 10; ++s)
                player.pluck(s, 110.0 * (1 + s), 0.01 * s);
        if (i == 20)
            player.glide(3, 349.23);
        if (i == 30)
            player.setGain(0.25);
        if (i == 60)
            player.releaseAll();
        if (i == 70)
            player.silence();
        if (i == 80)
            player.pluck(0, 392.0);
        player.render(block);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_TRUE(player.sounding(0));
}

// The input callback: a second of a tone in blocks, a reading every quarter
// frame.
TEST(RealTime, TheListenersCaptureAllocatesNothing) {
    sound::Listener listener(48000);
    std::vector<float> block(480);
    std::size_t at = 0;
    const long before = allocations.load();
    for (int i = 0; i < 100; ++i) {
        for (float& x : block)
            x = static_cast<float>(
                0.5 * std::sin(2 * 3.141592653589793 * 220.0 * static_cast<double>(at++) / 48000));
        listener.capture(block);
    }
    EXPECT_EQ(allocations.load() - before, 0);
    sound::Reading reading;
    int readings = 0;
    while (listener.next(reading))
        ++readings;
    EXPECT_EQ(readings, static_cast<int>((48000 - listener.hop() * 4) / listener.hop()) + 1);
    EXPECT_NEAR(reading.hertz, 220.0, 0.05);
    EXPECT_NEAR(reading.levelDb, -9.03, 0.1); // a sine of 0.5: RMS 0.354
}

} // namespace
} // namespace tolvane::audio
