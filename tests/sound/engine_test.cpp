// The audio thread's side of the sound, without a server: what the player
// renders from the window's events, sample to sample, and the queue that
// carries those events between two threads.
#include "sound/player.h"
#include "sound/spsc_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::sound {
namespace {

constexpr int Rate = 48000;

// The largest change from one sample to the next.
float largestStep(const std::vector<float>& samples) {
    float most = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        most = std::max(most, std::abs(samples[i] - samples[i - 1]));
    return most;
}

// A string rings, then an event comes; from 10 ms before it to 0.5 ms
// after, where a click would be, no step may be larger than the ringing
// string's own (its wave). A pluck's bright noise later in its 3 ms
// attack is its sound, not a step.
struct StepCase {
    std::string name;
    std::function<void(Player&)> event;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class NoStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(NoStep, AtTheEventNoLargerStepThanTheRingingString) {
    Player player(Rate);
    player.setGain(1.0);
    std::vector<float> out;
    std::vector<float> block(128);
    const auto run = [&](double seconds) {
        for (int n = 0; n < seconds * Rate / 128; ++n) {
            player.render(block);
            out.insert(out.end(), block.begin(), block.end());
        }
    };
    // A low string, mellow past its first half second: its own steps are a
    // small part of its swing, where a click's would be all of it.
    player.pluck(3, 123.47);
    run(0.8);
    const std::vector<float> ringing(out.begin() + Rate / 2, out.end());
    const float own = largestStep(ringing);
    ASSERT_GT(own, 0.0005F);
    const std::size_t at = out.size();
    GetParam().event(player);
    run(0.3);
    const std::vector<float> around(out.begin() + static_cast<std::ptrdiff_t>(at) - 480,
                                    out.begin() + static_cast<std::ptrdiff_t>(at) + 24);
    EXPECT_LE(largestStep(around), 1.25F * own) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Events, NoStep,
    ::testing::Values(StepCase{"a new string starts", [](Player& p) { p.pluck(5, 246.94); }},
                      StepCase{"the same string again", [](Player& p) { p.pluck(3, 123.47); }},
                      StepCase{"a pedal glides it", [](Player& p) { p.glide(3, 130.81); }},
                      StepCase{"everything released", [](Player& p) { p.releaseAll(); }},
                      StepCase{"muted", [](Player& p) { p.setGain(0.0); }},
                      StepCase{"volume to a quarter", [](Player& p) { p.setGain(0.0625); }},
                      StepCase{"volume back up",
                               [](Player& p) {
                                   p.setGain(0.0);
                                   p.setGain(1.0);
                               }}),
    [](const auto& param) {
        std::string name = param.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Mute and volume move the gain over milliseconds, never at once: beside
// the same string rendered without the change, the first sample after it is
// still at full gain, ten milliseconds later a little over a third, fifty
// later nothing is left.
TEST(Player, MuteRampsTheGainInsteadOfCuttingIt) {
    Player muted(Rate);
    Player reference(Rate);
    std::vector<float> a(480);
    std::vector<float> b(480);
    for (Player* p : {&muted, &reference}) {
        p->setGain(1.0);
        p->pluck(3, 123.47);
    }
    for (int n = 0; n < 50; ++n) {
        muted.render(a);
        reference.render(b);
    }
    ASSERT_EQ(a, b);
    muted.setGain(0.0);
    muted.render(a);
    reference.render(b);
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(b[i]) > 1e-3F)
            ratios.push_back(a[i] / b[i]);
    }
    ASSERT_GT(ratios.size(), 100u);
    EXPECT_GT(ratios.front(), 0.99);
    EXPECT_NEAR(ratios.back(), std::exp(-1.0), 0.05);
    EXPECT_TRUE(std::is_sorted(ratios.rbegin(), ratios.rend()));
    for (int n = 0; n < 5; ++n) {
        muted.render(a);
        reference.render(b);
    }
    float loudest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        loudest = std::max(loudest, std::abs(a[i]) / std::max(1e-3F, std::abs(b[i])));
    EXPECT_LT(loudest, 0.01F);
}

// The mix leaves no offset: a chord with glides, over seconds, averages to
// nothing (the synthesiser alone keeps a slow offset after its attacks).
TEST(Player, TheMixCarriesNoOffset) {
    Player player(Rate);
    player.setGain(1.0);
    const double chord[] = {329.63, 246.94, 207.65, 164.81, 123.47};
    for (int s = 0; s < 5; ++s)
        player.pluck(s + 2, chord[s], 0.02 * s);
    std::vector<float> block(480);
    double sum = 0;
    double square = 0;
    std::size_t count = 0;
    for (int n = 0; n < 300; ++n) {
        if (n == 50)
            player.glide(5, 138.59);
        if (n == 100)
            player.glide(3, 220.0);
        player.render(block);
        if (n < 100)
            continue;
        for (const float x : block) {
            sum += x;
            square += double(x) * x;
            ++count;
        }
    }
    const double mean = sum / static_cast<double>(count);
    const double rms = std::sqrt(square / static_cast<double>(count));
    EXPECT_LT(std::abs(mean), 0.01 * rms) << "mean " << mean << " rms " << rms;
}

TEST(Player, SilenceDropsWhatWasQueuedForALostDevice) {
    Player player(Rate);
    std::vector<float> block(256);
    player.pluck(0, 440.0);
    player.silence();
    player.render(block);
    for (const float x : block)
        EXPECT_EQ(x, 0.0F);
    EXPECT_FALSE(player.sounding(0));
    player.pluck(1, 220.0);
    EXPECT_TRUE(player.sounding(1)); // before any render: sent, not yet heard
    player.render(block);
    EXPECT_TRUE(player.sounding(1));
}

// The window asks right after a pluck whether the string sounds, while the
// audio thread may be halfway through the callback that takes the pluck: it
// must never see the pluck taken and the string not yet ringing.
TEST(Player, APluckSoundsFromTheMomentItIsSentWhateverTheAudioThreadIsDoing) {
    Player player(Rate);
    player.setGain(1.0);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> block(512);
        while (!stop.load())
            player.render(block);
    });
    // Each pluck on a string that has fallen silent, so that only the pluck
    // itself can make it sound.
    int silent = 0;
    int plucked = 0;
    for (int n = 0; n < 20000; ++n) {
        player.releaseAll();
        while (player.sounding(0))
            std::this_thread::yield();
        if (player.pluck(0, 220.0)) {
            // As long as the window takes to come back and ask, about as
            // long as the audio thread takes to render a block.
            const auto asked = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
            while (std::chrono::steady_clock::now() < asked) {
            }
            ++plucked;
            silent += player.sounding(0) ? 0 : 1;
        }
    }
    stop = true;
    audio.join();
    EXPECT_EQ(plucked, 20000);
    EXPECT_EQ(silent, 0);
}

// Two threads, one pushing and one popping, every value through in order.
TEST(SpscQueue, CarriesEveryValueInOrderBetweenTwoThreads) {
    SpscQueue<std::uint64_t, 64> queue;
    constexpr std::uint64_t Count = 200000;
    std::thread producer([&] {
        for (std::uint64_t i = 0; i < Count;) {
            if (queue.push(i))
                ++i;
        }
    });
    std::uint64_t expected = 0;
    bool inOrder = true;
    while (expected < Count) {
        std::uint64_t value = 0;
        if (queue.pop(value)) {
            inOrder = inOrder && value == expected;
            ++expected;
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    std::uint64_t extra = 0;
    EXPECT_FALSE(queue.pop(extra));
}

TEST(SpscQueue, AFullQueueRefusesAndKeepsWhatItHolds) {
    SpscQueue<int, 4> queue;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.push(i));
    EXPECT_FALSE(queue.push(99));
    int value = -1;
    EXPECT_TRUE(queue.pop(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(queue.push(4));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(queue.pop(value));
        EXPECT_EQ(value, i);
    }
}

} // namespace
} // namespace tolvane::sound
