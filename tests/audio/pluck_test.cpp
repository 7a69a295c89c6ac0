// The synthesiser's strings, measured on what they render: the pitch against
// the target across the neck's range and at two rates, the glide, the shape
// of a note's start and end, the decay, the mix of ten strings, and that the
// same calls give the same samples.
#include "audio/pluck.h"

#include "measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tolvane::audio {
namespace {

using test::cents;

// One string plucked at `frequency`, rendered for `seconds`.
std::vector<float> pluckOne(double frequency, int rate, double seconds) {
    Synth synth(rate);
    synth.pluck(0, frequency);
    std::vector<float> out(static_cast<std::size_t>(seconds * rate));
    synth.process(out);
    return out;
}

std::span<const float> stretch(const std::vector<float>& samples, int rate, double from,
                               double to) {
    const auto begin = static_cast<std::size_t>(from * rate);
    const auto end = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    return std::span(samples).subspan(begin, end - begin);
}

TEST(Measure, ResolvesAKnownSineToAHundredthOfACent) {
    for (const double f : {61.0, 440.0, 1499.0}) {
        const std::array<double, 1> pure{1.0};
        const auto sine = test::tone(f, pure, 48000, 1.0, 1e9, -1, 7);
        EXPECT_NEAR(cents(test::peakFrequency(sine, 48000, f), f), 0.0, 0.01) << f << " Hz";
    }
}

struct PitchCase {
    double frequency;
    int rate;
};

class StringPitch : public ::testing::TestWithParam<PitchCase> {};

// The fundamental over a second of the sustain, after the attack.
TEST_P(StringPitch, RingsWithinHalfACentOfItsTarget) {
    const auto [frequency, rate] = GetParam();
    const auto samples = pluckOne(frequency, rate, 1.2);
    const double measured = test::peakFrequency(stretch(samples, rate, 0.2, 1.2), rate, frequency);
    EXPECT_NEAR(cents(measured, frequency), 0.0, 0.5) << measured << " Hz";
}

std::vector<PitchCase> pitchCases() {
    // 60 Hz, the open strings of both necks, and up the neck to fret 24 of
    // the highest string.
    const std::array<double, 14> frequencies{60.0,   82.41,   110.0,   146.83, 196.0,
                                             246.94, 329.63,  415.30,  554.37, 698.46,
                                             880.0,  1108.73, 1318.51, 1500.0};
    std::vector<PitchCase> cases;
    for (const int rate : {48000, 44100}) {
        for (const double f : frequencies)
            cases.push_back({f, rate});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Range, StringPitch, ::testing::ValuesIn(pitchCases()),
                         [](const auto& row) {
                             return std::to_string(static_cast<int>(row.param.frequency * 100)) +
                                    "cHz_at_" + std::to_string(row.param.rate);
                         });

struct GlideCase {
    const char* name;
    double from;
    double to;
};

class StringGlide : public ::testing::TestWithParam<GlideCase> {};

// Plucked, left to ring, glided over 150 ms like a pedal going down: the new
// pitch is reached, and the glide adds nothing above 10 kHz (raised by the
// interval, where the string's own partials go) beyond -40 dB of the sound:
// a step in the loop would spread far more than that over the whole band.
TEST_P(StringGlide, ReachesTheNewPitchWithoutAClick) {
    const GlideCase c = GetParam();
    const int rate = 48000;
    Synth synth(rate);
    synth.pluck(0, c.from);
    std::vector<float> out(static_cast<std::size_t>(1.8 * rate));
    const auto at = static_cast<std::size_t>(0.5 * rate);
    synth.process(std::span(out).first(at));
    synth.glide(0, c.to);
    synth.process(std::span(out).subspan(at));

    const double measured = test::peakFrequency(stretch(out, rate, 0.8, 1.8), rate, c.to);
    EXPECT_NEAR(cents(measured, c.to), 0.0, 0.5) << measured << " Hz";

    // 5 ms frames: the steady state before the glide, then the glide itself.
    const double frame = 0.005;
    const double cutoff = 10000 * std::max(1.0, c.to / c.from);
    double before = 0;
    for (double t = 0.4; t < 0.5; t += frame)
        before =
            std::max(before, test::energyAbove(stretch(out, rate, t, t + frame), rate, cutoff));
    for (double t = 0.5; t < 0.66; t += frame) {
        const auto part = stretch(out, rate, t, t + frame);
        const double high = test::energyAbove(part, rate, cutoff);
        EXPECT_LE(high, 2 * before + 1e-4 * test::energy(part))
            << "at " << t << " s: " << high << " against " << before << " before, of "
            << test::energy(part);
    }
}

INSTANTIATE_TEST_SUITE_P(Pedals, StringGlide,
                         ::testing::Values(GlideCase{"WholeToneUp", 220.0, 246.94},
                                           GlideCase{"HalfToneDown", 440.0, 415.30},
                                           GlideCase{"FifthUpLow", 110.0, 164.81},
                                           GlideCase{"HighUp", 1000.0, 1500.0},
                                           GlideCase{"HighDown", 1318.51, 1174.66}),
                         [](const auto& row) { return std::string(row.param.name); });

class StringEnds : public ::testing::TestWithParam<double> {};

// A note fades in over a few milliseconds from exact silence, and a release
// fades it out to exact silence, no step larger than the note's own.
TEST_P(StringEnds, StartAndReleaseAreClickFree) {
    const double frequency = GetParam();
    const int rate = 48000;
    Synth synth(rate);
    synth.pluck(0, frequency, 0.01);
    std::vector<float> out(static_cast<std::size_t>(0.6 * rate));
    const auto releaseAt = static_cast<std::size_t>(0.4 * rate);
    synth.process(std::span(out).first(releaseAt));
    synth.releaseAll();
    synth.process(std::span(out).subspan(releaseAt));

    const auto onset = static_cast<std::size_t>(0.01 * rate);
    const float peak = std::abs(*std::max_element(
        out.begin(), out.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    ASSERT_GT(peak, 0.05F);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(onset),
                            [](float s) { return s == 0.0F; }));
    // The first quarter millisecond is still near silence.
    const auto quarter = std::span(out).subspan(onset, static_cast<std::size_t>(0.00025 * rate));
    for (const float s : quarter)
        EXPECT_LE(std::abs(s), 0.05F * peak);

    const float sustained = test::largestStep(stretch(out, rate, 0.3, 0.4));
    const float releasing = test::largestStep(stretch(out, rate, 0.4, 0.45));
    EXPECT_LE(releasing, sustained) << "a step at the release";
    const auto silent = static_cast<std::size_t>((0.4 + PluckedString::ReleaseSeconds) * rate);
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(silent), out.end(),
                            [](float s) { return s == 0.0F; }));
    EXPECT_FALSE(synth.anySounding());
}

INSTANTIATE_TEST_SUITE_P(Strings, StringEnds, ::testing::Values(61.74, 110.0, 440.0, 1318.51),
                         [](const auto& row) {
                             return std::to_string(static_cast<int>(row.param)) + "Hz";
                         });

class StringDecay : public ::testing::TestWithParam<double> {};

// Long sustain, bright attack mellowing: after 1.5 s the string is much
// quieter than at 0.1 s but still clearly sounding, and its spectrum's
// centre has moved down.
TEST_P(StringDecay, SustainsAndMellows) {
    const double frequency = GetParam();
    const int rate = 48000;
    const auto out = pluckOne(frequency, rate, 1.6);
    const auto early = stretch(out, rate, 0.1, 0.15);
    const auto late = stretch(out, rate, 1.5, 1.55);
    const double ratio = test::energy(late) / test::energy(early);
    EXPECT_LT(ratio, 0.5);
    EXPECT_GT(ratio, 1e-4);
    EXPECT_LT(test::centroid(late, rate), 0.9 * test::centroid(early, rate));
}

INSTANTIATE_TEST_SUITE_P(Strings, StringDecay, ::testing::Values(82.41, 329.63, 1000.0),
                         [](const auto& row) {
                             return std::to_string(static_cast<int>(row.param)) + "Hz";
                         });

// The Standard E9th's open strings, 1 to 10.
constexpr std::array<double, 10> OpenE9{369.99, 311.13, 415.30, 329.63, 246.94,
                                        207.65, 146.83, 123.47, 110.0,  82.41};

TEST(Synth, TenStringsNeverClipAndAllSound) {
    const auto out = render(OpenE9, 2.0, 48000);
    ASSERT_EQ(out.size(), 96000U);
    float peak = 0;
    for (const float s : out)
        peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 1.0F);
    EXPECT_GT(peak, 0.3F);
    // Strings whose fundamentals no other string's partials crowd.
    for (const double f : {82.41, 207.65, 311.13}) {
        const double measured = test::peakFrequency(std::span(out).subspan(4800, 72000), 48000, f);
        EXPECT_NEAR(cents(measured, f), 0.0, 0.5) << f << " Hz in the chord";
    }
    // The file ends faded out, not cut.
    EXPECT_EQ(out.back(), 0.0F);
}

TEST(Synth, SoftLimiterIsTheIdentityBelowTheKneeAndBoundedAbove) {
    for (const float x : {0.0F, 0.25F, -0.5F})
        EXPECT_EQ(softLimit(x), x);
    float previous = 0.5F;
    for (const float x : {0.6F, 1.0F, 2.0F, 10.0F, 1000.0F}) {
        EXPECT_GE(softLimit(x), previous);
        EXPECT_LT(softLimit(x), 1.0F);
        EXPECT_EQ(softLimit(-x), -softLimit(x));
        previous = softLimit(x);
    }
}

TEST(Synth, SameCallsSameSamples) {
    const auto first = render(OpenE9, 0.5, 48000);
    EXPECT_EQ(render(OpenE9, 0.5, 48000), first);

    const auto play = [](std::uint32_t seed) {
        Synth synth(44100, seed);
        synth.strum(OpenE9, 0.02);
        std::vector<float> out(22050);
        synth.process(std::span(out).first(5000));
        synth.glide(3, 349.23);
        synth.pluck(3, 329.63);
        synth.process(std::span(out).subspan(5000));
        return out;
    };
    EXPECT_EQ(play(5), play(5));
    EXPECT_NE(play(5), play(6));
}

// A strum starts string i after i strum delays: until the second string
// starts, the mix is the first string alone.
TEST(Synth, StrumDelaysEachString) {
    const int rate = 48000;
    const std::array<double, 2> two{329.63, 246.94};
    Synth strummed(rate);
    strummed.strum(two, 0.1);
    Synth single(rate);
    single.pluck(0, two[0]);
    std::vector<float> a(static_cast<std::size_t>(0.2 * rate));
    std::vector<float> b(a.size());
    strummed.process(a);
    single.process(b);
    const auto second = static_cast<std::ptrdiff_t>(0.1 * rate);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + second, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + second, a.end(), b.begin() + second));
}

// Every string of the ten sounds alone, at its own pitch, and counts as
// sounding until released: string 10 as much as string 1.
TEST(Synth, EachOfSixteenStringsSoundsAlone) {
    const int rate = 48000;
    // The E9th's ten, then a universal's low strings down to a sixteenth.
    std::vector<double> open(OpenE9.begin(), OpenE9.end());
    open.insert(open.end(), {82.41, 61.74, 55.0, 51.91, 46.25, 41.20});
    ASSERT_EQ(open.size(), static_cast<std::size_t>(Synth::Strings));
    for (int string = 0; string < Synth::Strings; ++string) {
        SCOPED_TRACE("string " + std::to_string(string + 1));
        Synth synth(rate);
        synth.pluck(string, open[static_cast<std::size_t>(string)]);
        EXPECT_TRUE(synth.sounding(string));
        for (int other = 0; other < Synth::Strings; ++other)
            EXPECT_EQ(synth.sounding(other), other == string) << "string " << other + 1;
        std::vector<float> out(static_cast<std::size_t>(0.6 * rate));
        synth.process(out);
        const double f = open[static_cast<std::size_t>(string)];
        EXPECT_NEAR(cents(test::peakFrequency(stretch(out, rate, 0.1, 0.6), rate, f), f), 0.0, 0.5);
        synth.release(string);
        EXPECT_FALSE(synth.sounding(string));
    }
    // A string past the sixteenth is no string: nothing sounds.
    Synth synth(rate);
    synth.pluck(Synth::Strings, 220.0);
    EXPECT_FALSE(synth.anySounding());
}

// A pedal pressed during a strum, before a string's turn has come: that
// string already counts as sounding, takes the glide, and starts at the new
// pitch when its turn comes.
TEST(Synth, AGlideReachesAStrummedStringThatHasNotStartedYet) {
    const int rate = 48000;
    const std::array<double, 2> two{329.63, 246.94};
    Synth synth(rate);
    synth.strum(two, 0.2);
    std::vector<float> out(static_cast<std::size_t>(1.2 * rate));
    const auto at = static_cast<std::size_t>(0.05 * rate);
    synth.process(std::span(out).first(at));
    ASSERT_TRUE(synth.sounding(1)) << "a string waiting for its turn counts as sounding";
    synth.glide(1, 277.18);
    synth.process(std::span(out).subspan(at));
    // The first string alone, subtracted, leaves the second.
    Synth first(rate);
    first.pluck(0, two[0]);
    std::vector<float> alone(out.size());
    first.process(alone);
    for (std::size_t i = 0; i < out.size(); ++i)
        alone[i] = out[i] - alone[i];
    EXPECT_NEAR(cents(test::peakFrequency(stretch(alone, rate, 0.5, 1.2), rate, 277.18), 277.18),
                0.0, 0.5);
}

// Plucking a sounding string again fades the old note out under the new
// one. Beside it, the same plucks on two strings: the difference between the
// two mixes is exactly the old note's fade, with no step in it larger than
// the old note's own.
TEST(Synth, PluckingASoundingStringAgainFadesTheOldNote) {
    const int rate = 48000;
    const auto again = static_cast<std::size_t>(0.3 * rate);
    std::vector<float> replucked(static_cast<std::size_t>(0.6 * rate));
    std::vector<float> beside(replucked.size());
    Synth one(rate);
    one.pluck(0, 110.0);
    one.process(std::span(replucked).first(again));
    one.pluck(0, 146.83);
    one.process(std::span(replucked).subspan(again));
    Synth two(rate);
    two.pluck(0, 110.0);
    two.pluck(1, 146.83, 0.3);
    two.process(beside);

    const auto at = static_cast<std::ptrdiff_t>(again);
    EXPECT_TRUE(std::equal(replucked.begin(), replucked.begin() + at, beside.begin()));
    std::vector<float> difference(replucked.size());
    for (std::size_t i = 0; i < difference.size(); ++i)
        difference[i] = replucked[i] - beside[i];
    const float oldSteps = test::largestStep(stretch(beside, rate, 0.2, 0.3));
    EXPECT_LE(test::largestStep(difference), oldSteps);
    // Once faded, the difference is the old note, still ringing on the other.
    const float oldLevel = test::largestStep(stretch(difference, rate, 0.4, 0.6));
    EXPECT_GT(oldLevel, 0.0F);
    EXPECT_TRUE(one.sounding(0));
}

} // namespace
} // namespace tolvane::audio
