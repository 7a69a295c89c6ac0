// The tuner's reading filter on synthetic detector frames: what a player sees
// of silence, noise, a pluck's attack, a steady note, its fading tail, a
// vibrato, and the reading cleared.
#include "tuning/reading_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace tolvane::tuning {
namespace {

using State = ReadingFilter::State;

double centsFrom(double hertz, double target) {
    return 1200.0 * std::log2(hertz / target);
}

double hertzAt(double target, double cents) {
    return target * std::exp2(cents / 1200.0);
}

struct Frame {
    std::optional<double> hertz;
    double level;
};

// A plucked note as the detector hears it: frames reading sharp during the
// attack, then the note steady at `cents` from `target` and decaying slowly,
// then frames that straddle its end, reading off pitch and losing level.
std::vector<Frame> pluckedNote(double target, double cents) {
    std::vector<Frame> frames;
    frames.push_back({hertzAt(target, cents + 9.0), -30.0}); // the attack, a quarter of a frame
    for (int i = 0; i < 40; ++i)
        frames.push_back({hertzAt(target, cents), -24.0 - 0.2 * i});
    // The tail: three quarters, a half, a quarter of the last frame hold the note.
    frames.push_back({hertzAt(target, cents + 0.8), -33.3});
    frames.push_back({hertzAt(target, cents + 4.7), -35.0});
    frames.push_back({hertzAt(target, cents + 9.3), -38.0});
    frames.push_back({std::nullopt, -90.0});
    return frames;
}

TEST(ReadingFilter, SilenceAndNoiseShowNothing) {
    ReadingFilter filter;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anyPitch(60.0, 1500.0);
    for (int i = 0; i < 100; ++i) {
        filter.take(std::nullopt, -90.0); // silence
        EXPECT_EQ(filter.state(), State::None);
        filter.take(anyPitch(random), -20.0); // noise: loud, a pitch every frame, never the same
        EXPECT_EQ(filter.state(), State::None);
        EXPECT_FALSE(filter.hertz());
    }
    // A clean pitch under the noise floor is still silence.
    for (int i = 0; i < 20; ++i)
        filter.take(440.0, -60.0);
    EXPECT_EQ(filter.state(), State::None);
    EXPECT_DOUBLE_EQ(filter.level(), -60.0);
}

TEST(ReadingFilter, TheAttackIsSkippedAndTheNoteShownSteadily) {
    ReadingFilter filter;
    const double target = 412.03;
    const std::vector<Frame> note = pluckedNote(target, -7.0);
    filter.take(note[0].hertz, note[0].level);
    EXPECT_EQ(filter.state(), State::None) << "the attack's frame";
    int shownAfter = 0;
    for (std::size_t i = 1; i <= 40; ++i) {
        filter.take(note[i].hertz, note[i].level);
        if (filter.state() == State::None) {
            ++shownAfter;
            continue;
        }
        ASSERT_EQ(filter.state(), State::Live);
        EXPECT_NEAR(centsFrom(*filter.hertz(), target), -7.0, 0.05) << "frame " << i;
    }
    // Shown from the second frame after the pluck: as quick as the detector.
    EXPECT_LE(shownAfter, 1);
}

TEST(ReadingFilter, TheFadingNoteLeavesItsSteadyReadingHeldNeverTheTails) {
    for (const double cents : {0.0, -7.0, 13.0}) {
        SCOPED_TRACE(cents);
        ReadingFilter filter;
        const double target = 123.47; // B2
        for (const Frame& f : pluckedNote(target, cents))
            filter.take(f.hertz, f.level);
        ASSERT_EQ(filter.state(), State::Held);
        EXPECT_NEAR(centsFrom(*filter.hertz(), target), cents, 0.05);
        // And it stays through any length of silence.
        for (int i = 0; i < 200; ++i)
            filter.take(std::nullopt, -90.0);
        EXPECT_EQ(filter.state(), State::Held);
        EXPECT_NEAR(centsFrom(*filter.hertz(), target), cents, 0.05);
    }
}

TEST(ReadingFilter, ANewNoteReplacesTheHeldOneAndClearForgetsIt) {
    ReadingFilter filter;
    for (const Frame& f : pluckedNote(329.63, 0.0))
        filter.take(f.hertz, f.level);
    ASSERT_EQ(filter.state(), State::Held);
    for (const Frame& f : pluckedNote(246.94, 3.0)) {
        filter.take(f.hertz, f.level);
        // Live, damped: the tail's first frame may still nudge it a little.
        if (filter.state() == State::Live) {
            EXPECT_NEAR(centsFrom(*filter.hertz(), 246.94), 3.0, 0.2);
        }
    }
    EXPECT_NEAR(centsFrom(*filter.hertz(), 246.94), 3.0, 0.05);
    filter.clear();
    EXPECT_EQ(filter.state(), State::None);
    EXPECT_FALSE(filter.hertz());
    // After a clear a note still sounding shows again once steady.
    filter.take(246.94, -20.0);
    filter.take(246.94, -20.0);
    EXPECT_EQ(filter.state(), State::Live);
}

// A 5 Hz vibrato of +-5 cents (and the same through the detector's smearing,
// which already halves it) moves the shown reading at most +-1 cent about its
// centre once it has settled.
TEST(ReadingFilter, AVibratoIsDampedToWithinOneCent) {
    for (const double depth : {5.0, 2.6}) {
        SCOPED_TRACE(depth);
        ReadingFilter filter;
        const double period = filter.settings().framePeriod;
        const double target = 220.0;
        double low = 1e9, high = -1e9;
        for (int i = 0; i < 200; ++i) {
            const double t = i * period;
            const double cents = depth * std::sin(2.0 * std::numbers::pi * 5.0 * t);
            filter.take(hertzAt(target, cents), -20.0);
            if (t < 1.0)
                continue;
            ASSERT_EQ(filter.state(), State::Live);
            const double shown = centsFrom(*filter.hertz(), target);
            low = std::min(low, shown);
            high = std::max(high, shown);
        }
        EXPECT_LE(high, 1.0);
        EXPECT_GE(low, -1.0);
        EXPECT_GT(high - low, 0.0) << "the reading still moves";
    }
}

// A player turning a peg: the reading follows a slow glide within a cent.
TEST(ReadingFilter, ASlowGlideIsFollowed) {
    ReadingFilter filter;
    const double period = filter.settings().framePeriod;
    double cents = -20.0;
    for (int i = 0; i < 100; ++i) {
        cents += 4.0 * period; // 4 cents a second
        filter.take(hertzAt(440.0, cents), -20.0);
    }
    EXPECT_NEAR(centsFrom(*filter.hertz(), 440.0), cents, 1.2);
}

} // namespace
} // namespace tolvane::tuning
