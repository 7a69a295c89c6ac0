#include "audio/pitch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace tolvane::audio {
namespace {

// The first key maximum at least this share of the highest is the period.
constexpr double PeakShare = 0.9;
// A multiple of the period whose peak has fallen below this share of the
// chosen peak is too damped or noisy to refine on.
constexpr double RefineShare = 0.5;

} // namespace

int frameSizeFor(int sampleRate) {
    const auto scaled = static_cast<unsigned>(std::max(1, sampleRate) * 8192LL / 48000);
    return static_cast<int>(std::max(2048U, std::bit_ceil(std::max(1U, scaled))));
}

PitchDetector::PitchDetector(int sampleRate, int frameSize)
    : rate_(sampleRate), size_(frameSize), fft_(2 * frameSize),
      signal_(static_cast<std::size_t>(frameSize)),
      padded_(2 * static_cast<std::size_t>(frameSize)),
      spectrum_(static_cast<std::size_t>(fft_.bins())),
      nsdf_(static_cast<std::size_t>(frameSize) / 2 + 1) {
    if (sampleRate <= 0 || frameSize < 64 || frameSize % 2 != 0)
        throw std::invalid_argument(
            "PitchDetector: a positive rate and an even frame of 64 or more");
}

double PitchDetector::interpolatedPeak(std::size_t lag) const {
    const double a = nsdf_[lag - 1];
    const double b = nsdf_[lag];
    const double c = nsdf_[lag + 1];
    const double curve = a - 2 * b + c;
    const double shift = curve < 0 ? 0.5 * (a - c) / curve : 0.0;
    return static_cast<double>(lag) + std::clamp(shift, -0.5, 0.5);
}

std::optional<double> PitchDetector::estimate(std::span<const float> frame) {
    clarity_ = 0;
    const std::size_t n = std::min(frame.size(), signal_.size());
    if (n < 64)
        return std::nullopt;

    double mean = 0;
    for (std::size_t i = 0; i < n; ++i)
        mean += frame[i];
    mean /= static_cast<double>(n);
    double energy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        signal_[i] = static_cast<float>(frame[i] - mean);
        energy += static_cast<double>(signal_[i]) * signal_[i];
    }
    if (energy / static_cast<double>(n) < MinLevel * MinLevel)
        return std::nullopt;

    // The autocorrelation for every lag at once: the inverse transform of the
    // power spectrum of the frame padded to twice its length, so that no lag
    // wraps round.
    std::copy_n(signal_.begin(), n, padded_.begin());
    std::fill(padded_.begin() + static_cast<std::ptrdiff_t>(n), padded_.end(), 0.0F);
    fft_.forward(padded_, spectrum_);
    for (auto& bin : spectrum_)
        bin = std::norm(bin);
    fft_.inverse(spectrum_, padded_);
    const double scale = 1.0 / fft_.size();

    // NSDF(lag) = 2 r(lag) / m(lag), m the sum of the squares of both
    // overlapping parts, kept up to date lag by lag.
    const std::size_t maxLag = n / 2;
    double m = 2 * energy;
    nsdf_[0] = 1;
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        const double early = signal_[lag - 1];
        const double late = signal_[n - lag];
        m -= early * early + late * late;
        nsdf_[lag] = m > 1e-12 * energy ? 2 * padded_[lag] * scale / m : 0.0;
    }

    // Key maxima: the highest point of each positive stretch after the first
    // zero crossing. The first at PeakShare of the highest wins.
    const double highestFrequency = std::min(MaxFrequency, rate_ / 4.0);
    const auto minLag =
        std::max<std::size_t>(2, static_cast<std::size_t>(rate_ / highestFrequency));
    std::size_t lag = 1;
    while (lag <= maxLag && nsdf_[lag] > 0)
        ++lag;
    double highest = 0;
    for (std::size_t i = lag; i < maxLag; ++i) {
        if (i >= minLag && nsdf_[i] > nsdf_[i - 1] && nsdf_[i] >= nsdf_[i + 1])
            highest = std::max(highest, nsdf_[i]);
    }
    if (highest < MinClarity)
        return std::nullopt;
    std::size_t chosen = 0;
    while (lag < maxLag && chosen == 0) {
        while (lag < maxLag && nsdf_[lag] <= 0)
            ++lag;
        std::size_t best = lag;
        while (lag < maxLag && nsdf_[lag] > 0) {
            if (nsdf_[lag] > nsdf_[best])
                best = lag;
            ++lag;
        }
        // A stretch cut off by the end of the lags has no peak to interpolate.
        if (best >= minLag && best + 1 <= maxLag && nsdf_[best] >= PeakShare * highest &&
            nsdf_[best] >= nsdf_[best + 1])
            chosen = best;
    }
    if (chosen == 0)
        return std::nullopt;
    clarity_ = nsdf_[chosen];

    // Refine on the peaks at multiples of the period, each multiple about
    // twice the last, up to the furthest the lags reach.
    double period = interpolatedPeak(chosen);
    std::size_t used = 1;
    for (;;) {
        const std::size_t window =
            std::clamp<std::size_t>(static_cast<std::size_t>(period / 4), 1, 3);
        const double reach = static_cast<double>(maxLag - window - 1);
        std::size_t multiple =
            std::min<std::size_t>(2 * used, static_cast<std::size_t>(reach / period));
        if (multiple <= used)
            break;
        const auto centre =
            static_cast<std::size_t>(std::lround(static_cast<double>(multiple) * period));
        std::size_t best = centre - window;
        for (std::size_t i = centre - window; i <= centre + window; ++i) {
            if (nsdf_[i] > nsdf_[best])
                best = i;
        }
        if (best == centre - window || best == centre + window ||
            nsdf_[best] < RefineShare * clarity_)
            break;
        period = interpolatedPeak(best) / static_cast<double>(multiple);
        used = multiple;
    }
    return rate_ / period;
}

std::optional<double> fileFrequency(std::span<const float> samples, int rate) {
    PitchDetector detector(rate, frameSizeFor(rate));
    const auto size = static_cast<std::size_t>(detector.frameSize());
    std::vector<double> readings;
    if (samples.size() <= size) {
        if (const auto f = detector.estimate(samples))
            readings.push_back(*f);
    } else {
        for (std::size_t start = 0; start + size <= samples.size(); start += size / 4) {
            if (const auto f = detector.estimate(samples.subspan(start, size)))
                readings.push_back(*f);
        }
    }
    if (readings.empty())
        return std::nullopt;
    const auto middle = readings.begin() + static_cast<std::ptrdiff_t>(readings.size() / 2);
    std::nth_element(readings.begin(), middle, readings.end());
    if (readings.size() % 2 == 1)
        return *middle;
    const double below = *std::max_element(readings.begin(), middle);
    return 0.5 * (below + *middle);
}

} // namespace tolvane::audio
