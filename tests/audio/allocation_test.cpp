// What may run on an audio thread allocates nothing: the synthesiser's
// process() and the detector's estimate(), counted by replacing the global
// operator new for this test program.
#include "audio/pitch.h"
#include "audio/pluck.h"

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

} // namespace
} // namespace tolvane::audio
