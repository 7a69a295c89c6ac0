// Pitch detection for the tuner: the McLeod pitch method. A frame's
// normalised square difference function (NSDF) comes from its
// autocorrelation, computed with the FFT; the first of its key maxima that
// comes near the highest gives the period, which is then refined on the
// NSDF's peak at the furthest multiple of the period the frame allows, so
// that the parabolic interpolation's error is divided by that multiple.
// Taking the first strong peak rather than the highest is what keeps a tone
// whose fundamental is weaker than its second harmonic from reading an
// octave high.
//
// The detector is a value: all its buffers are allocated at construction,
// and estimate() allocates nothing. Feeding it from a sound device (a hop of
// at most a quarter frame gives well over ten readings a second) and
// showing the reading are the caller's business.
#pragma once

#include "audio/fft.h"

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace tolvane::audio {

// The frame, in samples, for the tuner at `sampleRate`: 8192 at 48 kHz (170
// ms), scaled with the rate to a power of two, at least 2048. Half a cent on
// the lowest string (B1, 61.7 Hz) through 20 dB of noise takes that long: the
// Cramer-Rao bound on a frame of 4096 samples is already about 0.3 cent
// there. Hopped by a quarter frame, it still gives over twenty readings a
// second.
int frameSizeFor(int sampleRate);

class PitchDetector {
public:
    // The highest frequency read, lowered to a quarter of the rate at low rates.
    static constexpr double MaxFrequency = 2500.0;
    // A frame whose strongest NSDF peak is below this is unvoiced.
    static constexpr double MinClarity = 0.6;
    // A frame quieter than this (RMS, full scale 1) is silence.
    static constexpr double MinLevel = 1e-4;

    // `frameSize` is even, at least 64. The lowest frequency read is about
    // 2 x sampleRate / frameSize.
    explicit PitchDetector(int sampleRate, int frameSize = 4096);

    int sampleRate() const { return rate_; }
    int frameSize() const { return size_; }

    // The frequency in Hz of the first frameSize() samples of `frame` (all of
    // them if fewer), or nothing for silence or a frame with no clear pitch.
    std::optional<double> estimate(std::span<const float> frame);
    // The NSDF peak the last estimate() chose, 0 to 1: how periodic the frame
    // was. 0 when it found no peak.
    double clarity() const { return clarity_; }

private:
    double interpolatedPeak(std::size_t lag) const;

    int rate_;
    int size_;
    RealFft fft_;
    std::vector<float> signal_;
    std::vector<float> padded_;
    std::vector<std::complex<float>> spectrum_;
    std::vector<double> nsdf_;
    double clarity_ = 0;
};

// The median frequency of the voiced frames of a whole recording (frames of
// frameSizeFor(rate), a quarter frame apart), or nothing when none is voiced.
std::optional<double> fileFrequency(std::span<const float> samples, int rate);

} // namespace tolvane::audio
