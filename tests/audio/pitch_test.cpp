// The pitch detector on recorded-style tones: partials of varied strength,
// an exponential decay and white noise at 20 dB SNR, at rates from 8 to
// 96 kHz and notes from B1 to A5; tones whose fundamental is weaker than a
// higher partial; silence and noise; and whole recordings.
#include "audio/pitch.h"

#include "audio/pluck.h"
#include "measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace tolvane::audio {
namespace {

using test::cents;

struct Profile {
    const char* name;
    std::vector<double> harmonics;
};

// A bright steel string, a mellow one, and one whose fundamental is weaker
// than its second partial.
const std::array<Profile, 3> Profiles{{
    {"Bright", {1.0, 0.8, 0.6, 0.5, 0.35, 0.3, 0.2, 0.15, 0.1, 0.08}},
    {"Mellow", {1.0, 0.35, 0.12, 0.05}},
    {"WeakFundamental", {0.45, 1.0, 0.6, 0.4, 0.2}},
}};

struct Note {
    const char* name;
    double frequency;
};

const std::array<Note, 9> Notes{{{"B1", 61.74},
                                 {"E2", 82.41},
                                 {"A2", 110.0},
                                 {"E3", 164.81},
                                 {"B3", 246.94},
                                 {"E4", 329.63},
                                 {"A4", 440.0},
                                 {"E5", 659.26},
                                 {"A5", 880.0}}};

using Case = std::tuple<int, std::size_t, std::size_t>; // rate, note, profile

class DetectorAccuracy : public ::testing::TestWithParam<Case> {};

// The median over the whole recording reads within half a cent. So does one
// frame, taken a tenth of a second into the tone, from A2 up; below, on B1
// and E2, 20 dB of noise moves a single frame's reading by up to about a
// cent (the frame's Cramer-Rao bound is near 0.1 cent, and noise draws
// reach several times that), which the median over frames takes out.
TEST_P(DetectorAccuracy, ReadsWithinHalfACent) {
    const auto [rate, noteIndex, profileIndex] = GetParam();
    const Note& note = Notes[noteIndex];
    const Profile& profile = Profiles[profileIndex];
    const auto seed = static_cast<std::uint32_t>(rate + 31 * noteIndex + 7 * profileIndex);
    const auto samples = test::tone(note.frequency, profile.harmonics, rate, 1.0, 4.0, 20.0, seed);

    PitchDetector detector(rate, frameSizeFor(rate));
    const auto frame = std::span(samples).subspan(static_cast<std::size_t>(rate / 10));
    const auto reading = detector.estimate(frame);
    ASSERT_TRUE(reading.has_value());
    const double frameTolerance = note.frequency < 100 ? 1.5 : 0.5;
    EXPECT_NEAR(cents(*reading, note.frequency), 0.0, frameTolerance) << *reading << " Hz";
    EXPECT_GT(detector.clarity(), 0.8);

    const auto whole = fileFrequency(samples, rate);
    ASSERT_TRUE(whole.has_value());
    EXPECT_NEAR(cents(*whole, note.frequency), 0.0, 0.5) << *whole << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Tones, DetectorAccuracy,
                         ::testing::Combine(::testing::Values(8000, 22050, 44100, 48000, 96000),
                                            ::testing::Range<std::size_t>(0, Notes.size()),
                                            ::testing::Range<std::size_t>(0, Profiles.size())),
                         [](const auto& row) {
                             return std::string(Notes[std::get<1>(row.param)].name) + "_" +
                                    Profiles[std::get<2>(row.param)].name + "_" +
                                    std::to_string(std::get<0>(row.param));
                         });

struct OctaveCase {
    const char* name;
    std::vector<double> harmonics;
};

class OctaveErrors : public ::testing::TestWithParam<OctaveCase> {};

// Tones whose strongest partial is not the fundamental still read the
// fundamental, not an octave or a twelfth above it.
TEST_P(OctaveErrors, ReadTheFundamental) {
    const OctaveCase& c = GetParam();
    for (const double f : {82.41, 246.94, 440.0}) {
        const auto samples = test::tone(f, c.harmonics, 48000, 0.5, 4.0, 20.0, 11);
        PitchDetector detector(48000);
        const auto reading = detector.estimate(std::span(samples).subspan(2400));
        ASSERT_TRUE(reading.has_value()) << f << " Hz";
        EXPECT_NEAR(cents(*reading, f), 0.0, 0.5) << f << " Hz read as " << *reading;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, OctaveErrors,
    ::testing::Values(OctaveCase{"SecondTwiceTheFundamental", {0.5, 1.0, 0.3}},
                      OctaveCase{"SecondAndFourthStrong", {0.4, 1.0, 0.2, 0.8}},
                      OctaveCase{"ThirdStrongest", {0.3, 0.5, 1.0, 0.3}},
                      OctaveCase{"EvenPartialsStrong", {0.5, 1.0, 0.3, 0.9, 0.2, 0.7}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Detector, FindsNothingInSilenceOrNoise) {
    PitchDetector detector(48000);
    const std::vector<float> zeros(4096, 0.0F);
    EXPECT_FALSE(detector.estimate(zeros).has_value());
    const std::vector<float> whisper(4096, 1e-6F);
    EXPECT_FALSE(detector.estimate(whisper).has_value());
    EXPECT_FALSE(detector.estimate({}).has_value());

    // White noise, without a tone: 40 dB of noise over no signal at all.
    const std::array<double, 1> none{0.0};
    const auto noise = test::tone(440.0, none, 48000, 0.2, 4.0, -1, 3);
    std::vector<float> hiss(4096);
    std::uint32_t state = 12345;
    for (float& s : hiss) {
        state = state * 1664525U + 1013904223U;
        s = static_cast<float>(state >> 8) / static_cast<float>(1U << 24) - 0.5F;
    }
    EXPECT_FALSE(detector.estimate(hiss).has_value());
    EXPECT_FALSE(fileFrequency(std::vector<float>(48000, 0.0F), 48000).has_value());
    EXPECT_TRUE(std::all_of(noise.begin(), noise.end(), [](float s) { return s == 0.0F; }));
}

// The frame sizes the rates get, each holding at least three periods of the
// lowest string and no more than a tenth of a second between readings when
// hopped by a quarter.
TEST(Detector, FrameSizesSuitTheLowestStringAtEveryRate) {
    for (const int rate : {8000, 11025, 22050, 44100, 48000, 96000, 192000}) {
        const int size = frameSizeFor(rate);
        EXPECT_EQ(size & (size - 1), 0) << rate;
        EXPECT_GE(size / 2.0, 1.8 * rate / 61.74) << rate;
        EXPECT_LE(size / 4.0 / rate, 0.1) << rate;
    }
}

// A copy is a detector of its own with the same answers.
TEST(Detector, IsAValue) {
    const std::array<double, 3> partials{1.0, 0.5, 0.25};
    const auto samples = test::tone(196.0, partials, 44100, 0.2, 4.0, 20.0, 5);
    PitchDetector original(44100);
    PitchDetector copy = original;
    const auto a = original.estimate(samples);
    const auto b = copy.estimate(samples);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

// The whole recording's reading is the median of its frames' readings, as a
// slow, plain count of them gives it: the middle one of an odd number, the
// mean of the middle two of an even number. A tone gliding from 200 to
// 210 Hz gives every frame its own reading.
TEST(Detector, AWholeRecordingReadsTheMedianOfItsFrames) {
    const int rate = 48000;
    const auto size = static_cast<std::size_t>(frameSizeFor(rate));
    for (std::size_t frames = 1; frames <= 6; ++frames) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        const std::size_t length = size + (frames - 1) * (size / 4);
        std::vector<float> samples(length);
        double phase = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double hertz =
                200.0 + 10.0 * static_cast<double>(i) / static_cast<double>(length);
            phase += 2 * std::numbers::pi * hertz / rate;
            samples[i] = static_cast<float>(0.5 * std::sin(phase) + 0.25 * std::sin(2 * phase));
        }
        PitchDetector detector(rate, static_cast<int>(size));
        std::vector<double> readings;
        for (std::size_t start = 0; start + size <= length; start += size / 4) {
            const auto reading = detector.estimate(std::span(samples).subspan(start, size));
            ASSERT_TRUE(reading.has_value());
            readings.push_back(*reading);
        }
        ASSERT_EQ(readings.size(), frames);
        std::sort(readings.begin(), readings.end());
        if (frames > 1) {
            ASSERT_GT(readings.back() - readings.front(), 0.5) << "the frames read alike";
        }
        const double median = frames % 2 == 1
                                  ? readings[frames / 2]
                                  : 0.5 * (readings[frames / 2 - 1] + readings[frames / 2]);
        const auto whole = fileFrequency(samples, rate);
        ASSERT_TRUE(whole.has_value());
        EXPECT_DOUBLE_EQ(*whole, median);
    }
}

// The synthesiser's own strings, as the tuner hears the program's sound.
TEST(Detector, ReadsTheSynthesisersStrings) {
    for (const double f : {61.74, 146.83, 329.63, 1318.51}) {
        const std::array<double, 1> one{f};
        const auto samples = render(one, 1.0, 48000);
        const auto reading = fileFrequency(samples, 48000);
        ASSERT_TRUE(reading.has_value()) << f;
        EXPECT_NEAR(cents(*reading, f), 0.0, 0.5) << f << " Hz read as " << *reading;
    }
}

} // namespace
} // namespace tolvane::audio
