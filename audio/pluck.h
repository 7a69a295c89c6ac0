// The plucked steel string and the synthesiser of a neck's strings over it. A string is
// an extended Karplus-Strong loop: a delay line, a first-order allpass that
// supplies the fractional part of the period, and a linear-phase loss filter
// whose one sample of delay is counted in the period, so that the loop rings
// at its frequency to well under a cent. The loss filter damps the upper
// partials faster than the fundamental: a bright attack that mellows over a
// long sustain. A pluck is a burst of filtered noise from a seeded generator,
// so that the same calls give the same samples. Starts, releases and glides
// are shaped so that none of them clicks.
//
// Everything is allocated at construction; process() allocates nothing and
// may run on an audio thread. Moving the buffers to and from a sound device
// is the caller's business.
#pragma once

#include "copedent/copedent.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::audio {

// One string. Frequencies are clamped to [MinFrequency, rate / 4].
class PluckedString {
public:
    static constexpr double MinFrequency = 20.0;
    static constexpr double AttackSeconds = 0.003;
    static constexpr double ReleaseSeconds = 0.030;
    static constexpr double GlideSeconds = 0.150;

    explicit PluckedString(int sampleRate);

    // Starts a note after `delaySamples` of silence. A string that still sounds
    // is restarted from its current state, so call this on a silent string
    // (the Synth does).
    void pluck(double frequency, std::uint32_t seed, int delaySamples = 0);
    // Moves a sounding string to `frequency` over `seconds`, smoothly; a
    // string not yet started simply starts at it.
    void glide(double frequency, double seconds = GlideSeconds);
    // Fades the string out over ReleaseSeconds, then it falls silent.
    void release();
    // Silent at once (no fade): for a string nobody hears any more.
    void stop();

    bool active() const { return state_ != State::Idle; }
    bool releasing() const { return state_ == State::Releasing; }
    // The frequency the string rings at now, mid-glide included.
    double frequency() const;

    // Adds the string's next samples to `out`.
    void addTo(std::span<float> out);

private:
    enum class State { Idle, Waiting, Sounding, Releasing };
    struct Loss {
        double gain = 0;
        double spread = 0; // the weight of each outer tap of the loss filter
    };

    Loss lossFor(double frequency) const;
    void setPeriod(double period);
    void resyncAllpass();
    float next();

    int rate_;
    std::vector<float> line_;
    std::size_t mask_;
    std::size_t write_ = 0;
    std::vector<float> excitation_;
    std::size_t excitationLength_ = 0;
    std::size_t excitationAt_ = 0;

    State state_ = State::Idle;
    int wait_ = 0;
    // The period in samples: delay_ whole samples, the allpass's fraction
    // and the loss filter's one sample.
    double period_ = 0;
    std::size_t delay_ = 0;
    float eta_ = 0;
    float allpassIn_ = 0;
    float allpassOut_ = 0;
    float lossIn1_ = 0;
    float lossIn2_ = 0;
    float gain_ = 0;
    float spread_ = 0;

    // The glide: the log period and the loss moving along a raised cosine.
    int glideLength_ = 0;
    int glideAt_ = 0;
    double glideFrom_ = 0;
    double glideTo_ = 0;
    Loss lossFrom_;
    Loss lossTo_;

    int attackLength_;
    int attackAt_ = 0;
    int releaseLength_;
    int releaseAt_ = 0;
    std::size_t quiet_ = 0;
};

// A one-pole high-pass at about 10 Hz, for after the mix (the sound
// output's and the rendered scenes'): takes the slow offset that plucks,
// glides and releases leave in it, and leaves the lowest string (a C2 at
// 65 Hz) within a tenth of a decibel. The synthesiser itself keeps exact
// silence after its strings stop.
class DcBlocker {
public:
    static constexpr double CutoffHertz = 10.0;
    explicit DcBlocker(int sampleRate);
    void process(std::span<float> samples);

private:
    float pole_;
    float in_ = 0;
    float out_ = 0;
};

// Up to a neck's strings at once, numbered from 0 like the strings of a neck,
// mixed through a master gain and a soft limiter that keeps every sample
// inside (-1, 1).
class Synth {
public:
    static constexpr int Strings = copedent::MaxStrings;
    static constexpr double DefaultGain = 0.35;

    explicit Synth(int sampleRate, std::uint32_t seed = 1);

    int sampleRate() const { return rate_; }
    // Plucks string `string` after `delaySeconds`. If it still sounds, the old
    // note fades out under the new one.
    void pluck(int string, double frequency, double delaySeconds = 0);
    // Plucks strings 0 to frequencies.size() - 1, string i after i x
    // `strumSeconds`.
    void strum(std::span<const double> frequencies, double strumSeconds = 0);
    // Glides string `string`, if it sounds, to `frequency`.
    void glide(int string, double frequency, double seconds = PluckedString::GlideSeconds);
    void release(int string);
    void releaseAll();
    // Every voice silent at once, no fade: for a mix nobody hears any more.
    void stopAll();
    bool sounding(int string) const;
    bool anySounding() const;
    void setGain(double gain) { gain_ = static_cast<float>(gain); }

    // Writes the next out.size() samples of the mix into `out`.
    void process(std::span<float> out);

private:
    PluckedString* voiceOf(int string);
    const PluckedString* voiceOf(int string) const;

    int rate_;
    std::uint32_t seed_;
    std::uint32_t plucks_ = 0;
    float gain_ = static_cast<float>(DefaultGain);
    // Two voices per string, so that a string plucked again can fade its old
    // note out while the new one starts.
    std::vector<PluckedString> voices_;
    std::array<int, Strings> current_{};
};

// These strings plucked together and left to ring for `seconds`, the last
// few milliseconds faded out: the sound of a chord, as the WAV export writes
// it. At most Synth::Strings frequencies count.
std::vector<float> render(std::span<const double> frequencies, double seconds, int rate);

// The soft limiter of the mix: the identity up to 0.5, then a tanh knee that
// approaches but never reaches 1.
float softLimit(float x);

} // namespace tolvane::audio
