/*
 * Synthesises seeded test tones and measures sampled sound by windowed FFT or directly on the
 * samples. The spectral measures share one path: choose a power-of-two length, apply a Hann
 * window, zero-pad, transform, then search or sum the power bins. Bin k stands for k * rate / size
 * Hz, so the rate passed in must be the one the samples were made at. Nothing is kept between
 * calls.
 */
#include "measure.h"

#include "audio/fft.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace tolvane::audio::test {
namespace {

constexpr double Pi = std::numbers::pi;

// The half-sample offset makes the window symmetric and keeps both end samples slightly above
// zero.
double hann(std::size_t i, std::size_t n) {
    return 0.5 - 0.5 * std::cos(2 * Pi * (static_cast<double>(i) + 0.5) / static_cast<double>(n));
}

// The power spectrum of the windowed samples zero-padded to `size`.
std::vector<double> powerSpectrum(std::span<const float> samples, std::size_t size) {
    // `size` must be at least the number of samples, since the copy below writes one padded entry
    // for each.
    std::vector<float> padded(size, 0.0F);
    for (std::size_t i = 0; i < samples.size(); ++i)
        padded[i] = static_cast<float>(samples[i] * hann(i, samples.size()));
    const RealFft fft(static_cast<int>(size));
    std::vector<std::complex<float>> spectrum(static_cast<std::size_t>(fft.bins()));
    fft.forward(padded, spectrum);
    std::vector<double> power(spectrum.size());
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        power[k] = std::norm(std::complex<double>(spectrum[k]));
    return power;
}

// Rounds up to a power of two, at least 2 even for empty input: 48000 gives 65536.
std::size_t evenSize(std::size_t n) {
    return std::bit_ceil(std::max<std::size_t>(n, 2));
}

} // namespace

// Positive when `frequency` is the higher, 1200 to the octave: 440 against 220 gives 1200. Both
// must be above zero.
double cents(double frequency, double reference) {
    return 1200.0 * std::log2(frequency / reference);
}

double peakFrequency(std::span<const float> samples, int rate, double near) {
    const std::size_t size = evenSize(8 * samples.size());
    const std::vector<double> power = powerSpectrum(samples, size);
    const double binHz = static_cast<double>(rate) / static_cast<double>(size);
    const auto lo = static_cast<std::size_t>(near * 0.97 / binHz);
    // Stopping at the last bin but one keeps `best + 1` inside the spectrum. For 48000 samples at
    // 48 kHz and `near` 440, size is 524288 and the search covers bins 4661 to 4951.
    const auto hi = std::min(power.size() - 2, static_cast<std::size_t>(near * 1.03 / binHz) + 1);
    std::size_t best = lo;
    for (std::size_t k = lo; k <= hi; ++k) {
        if (power[k] > power[best])
            best = k;
    }
    const double a = std::log(power[best - 1]);
    const double b = std::log(power[best]);
    const double c = std::log(power[best + 1]);
    // The parabola's vertex, in bins from `best`, leans towards the stronger neighbour: logs 1, 3,
    // 2 give +1/6.
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return (static_cast<double>(best) + shift) * binHz;
}

double energyAbove(std::span<const float> samples, int rate, double hertz) {
    const std::size_t size = evenSize(samples.size());
    const std::vector<double> power = powerSpectrum(samples, size);
    const double binHz = static_cast<double>(rate) / static_cast<double>(size);
    double sum = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        if (static_cast<double>(k) * binHz >= hertz)
            sum += power[k];
    }
    return sum;
}

double energy(std::span<const float> samples) {
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return sum;
}

double centroid(std::span<const float> samples, int rate) {
    const std::size_t size = evenSize(samples.size());
    const std::vector<double> power = powerSpectrum(samples, size);
    const double binHz = static_cast<double>(rate) / static_cast<double>(size);
    double weighted = 0;
    double total = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        weighted += static_cast<double>(k) * binHz * power[k];
        total += power[k];
    }
    // The transform's scale cancels in the ratio; silence gives 0 instead of dividing by zero.
    return total > 0 ? weighted / total : 0;
}

float largestStep(std::span<const float> samples) {
    float step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step;
}

std::vector<float> tone(double frequency, std::span<const double> harmonics, int rate,
                        double seconds, double decaySeconds, double snrDb, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0, 2 * Pi);
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<double> signal(count, 0.0);
    // 6.907755 is ln 1000, an amplitude fall of 60 dB.
    const double decay = 6.907755 / decaySeconds;
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
        const double f = frequency * static_cast<double>(h + 1);
        // Drawn before the Nyquist check, so a skipped harmonic still uses its draw and the noise
        // that follows is the same for a seed at any rate.
        const double start = phase(random);
        if (f >= 0.5 * rate)
            continue;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            signal[i] += harmonics[h] * std::exp(-decay * t) * std::sin(2 * Pi * f * t + start);
        }
    }
    double power = 0;
    for (const double s : signal)
        power += s * s;
    power /= static_cast<double>(std::max<std::size_t>(count, 1));
    // Taken before noise is added, so the clean tone peaks at 0.5 and noise may pass it; the floor
    // keeps an all-zero signal from dividing by zero.
    const double peak = std::max(
        1e-12, std::abs(*std::max_element(signal.begin(), signal.end(), [](double a, double b) {
            return std::abs(a) < std::abs(b);
        })));
    // Power is the mean over the whole decaying tone, so the tail is noisier than `snrDb` says. At
    // 20 dB, sigma is a tenth of the RMS. The 1.0 is never drawn from.
    const double sigma = snrDb < 0 ? 1.0 : std::sqrt(power * std::pow(10.0, -snrDb / 10));
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(0.5 * (signal[i] + (snrDb < 0 ? 0.0 : noise(random))) / peak);
    return out;
}

} // namespace tolvane::audio::test
