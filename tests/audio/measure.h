// Measuring rendered and recorded-style sound in the tests, by means that
// share nothing with the pitch detector under test: a long, zero-padded FFT
// whose peak is interpolated on the log spectrum, and band energies.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::audio::test {

double cents(double frequency, double reference);

// The frequency of the strongest spectral peak within 3% of `near`, from a
// Hann-windowed FFT of `samples` zero-padded to at least eight times their
// length, the peak bin refined by a parabola through the log magnitudes.
double peakFrequency(std::span<const float> samples, int rate, double near);

// The energy of `samples` (Hann-windowed) above `hertz`, and in all.
double energyAbove(std::span<const float> samples, int rate, double hertz);
double energy(std::span<const float> samples);

// The spectral centroid in Hz of a Hann-windowed stretch.
double centroid(std::span<const float> samples, int rate);

// The largest step between neighbouring samples.
float largestStep(std::span<const float> samples);

// A recorded-style tone: harmonics of `frequency` with the given amplitudes
// (those at or above Nyquist left out), each with its own seeded phase,
// decaying by 60 dB over `decaySeconds`, plus white Gaussian noise
// `snrDb` below the tone's power (no noise when snrDb is negative).
std::vector<float> tone(double frequency, std::span<const double> harmonics, int rate,
                        double seconds, double decaySeconds, double snrDb, std::uint32_t seed);

} // namespace tolvane::audio::test
