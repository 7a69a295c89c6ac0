#include "audio/pluck.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>

namespace tolvane::audio {
namespace {

constexpr double Pi = std::numbers::pi;
// -ln(10^-3): a 60 dB decay in nepers.
constexpr double Decay60 = 6.907755278982137;
// The allpass's share of the period stays in [0.618, 1.618) samples, where
// its phase delay is flattest across the band and its pole well inside the
// unit circle.
constexpr double MinFraction = 0.618;
// Past samples run through the allpass when its whole-sample delay changes;
// its memory (|eta| <= 0.24) has died out long before.
constexpr std::size_t ResyncSamples = 16;
// A loop whose last period stayed below this is silent (and spared
// denormal arithmetic).
constexpr float Silence = 1e-7F;

// How long the fundamental and the upper partials ring (to -60 dB): a low
// string nine seconds, falling to three and a half at 1.5 kHz; a partial near 4 kHz
// about half a second, which is what makes the attack bright and the tail
// mellow.
double sustainSeconds(double frequency) {
    return 9.0 * std::pow(frequency / 60.0, -0.3);
}
constexpr double BrightSeconds = 0.6;
constexpr double BrightFrequency = 4000.0;

// The loss filter's magnitude relative to its gain: spread, 1 - 2 spread,
// spread, at angular frequency w.
double lossShape(double spread, double w) {
    return 1.0 - 2.0 * spread * (1.0 - std::cos(w));
}

} // namespace

PluckedString::PluckedString(int sampleRate)
    : rate_(sampleRate),
      line_(std::bit_ceil(static_cast<std::size_t>(sampleRate / MinFrequency) + ResyncSamples + 8)),
      mask_(line_.size() - 1), excitation_(line_.size()),
      attackLength_(std::max(1, static_cast<int>(std::lround(AttackSeconds * sampleRate)))),
      releaseLength_(std::max(1, static_cast<int>(std::lround(ReleaseSeconds * sampleRate)))) {}

PluckedString::Loss PluckedString::lossFor(double frequency) const {
    const double w0 = 2 * Pi * frequency / rate_;
    const double wh = 2 * Pi * std::min(BrightFrequency, 0.4 * rate_) / rate_;
    const double perPeriod0 = -Decay60 / (frequency * sustainSeconds(frequency));
    // The loop's gain at DC must stay below one, which bounds how much the
    // filter may take from the fundamental.
    const double maxGain = 0.99999;
    const double floor0 = std::exp(perPeriod0) / maxGain;
    double most = 0.25;
    if (1.0 - std::cos(w0) > 0)
        most = std::min(most, (1.0 - floor0) / (2.0 * (1.0 - std::cos(w0))));
    double spread = 0;
    if (wh > w0 && most > 0) {
        // The spread that gives the upper partial its decay, by bisection:
        // the filter's extra loss there grows with the spread.
        const double perPeriodH = -Decay60 / (frequency * BrightSeconds);
        const double wanted = perPeriodH - perPeriod0;
        const auto extra = [&](double b) {
            return std::log(lossShape(b, wh)) - std::log(lossShape(b, w0));
        };
        double lo = 0;
        double hi = most;
        if (extra(hi) >= wanted) {
            spread = hi;
        } else {
            for (int i = 0; i < 50; ++i) {
                const double mid = 0.5 * (lo + hi);
                (extra(mid) > wanted ? lo : hi) = mid;
            }
            spread = 0.5 * (lo + hi);
        }
    }
    const double gain = std::min(maxGain, std::exp(perPeriod0) / lossShape(spread, w0));
    return {gain, spread};
}

void PluckedString::setPeriod(double period) {
    period_ = period;
    const auto whole = static_cast<std::size_t>(std::floor(period - 1.0 - MinFraction));
    const double fraction = period - 1.0 - static_cast<double>(whole);
    // The first-order allpass whose phase delay at the fundamental is exactly
    // `fraction` samples (not just near DC), so high strings tune too.
    const double w = 2 * Pi / period;
    eta_ =
        static_cast<float>(std::sin(w * (1.0 - fraction) / 2) / std::sin(w * (1.0 + fraction) / 2));
    if (whole != delay_) {
        delay_ = whole;
        resyncAllpass();
    }
}

// When a glide moves the whole-sample delay by one, the allpass takes up the
// other side of its range. Its state is rebuilt as if it had always run at
// the new setting over the line's past, so that its output carries on
// without a step.
void PluckedString::resyncAllpass() {
    float in = 0;
    float out = 0;
    float loss1 = 0;
    float loss2 = 0;
    for (std::size_t k = ResyncSamples; k >= 1; --k) {
        const float x = line_[(write_ - k - delay_) & mask_];
        const float a = eta_ * x + in - eta_ * out;
        in = x;
        out = a;
        loss2 = loss1;
        loss1 = a;
    }
    allpassIn_ = in;
    allpassOut_ = out;
    lossIn1_ = loss1;
    lossIn2_ = loss2;
}

double PluckedString::frequency() const {
    return period_ > 0 ? rate_ / period_ : 0;
}

void PluckedString::pluck(double frequency, std::uint32_t seed, int delaySamples) {
    frequency = std::clamp(frequency, MinFrequency, rate_ / 4.0);
    std::fill(line_.begin(), line_.end(), 0.0F);
    write_ = 0;
    allpassIn_ = allpassOut_ = lossIn1_ = lossIn2_ = 0;
    delay_ = 0;
    setPeriod(rate_ / frequency);
    const Loss loss = lossFor(frequency);
    gain_ = static_cast<float>(loss.gain);
    spread_ = static_cast<float>(loss.spread);
    glideLength_ = glideAt_ = 0;
    attackAt_ = releaseAt_ = 0;
    quiet_ = 0;
    wait_ = std::max(0, delaySamples);
    state_ = wait_ > 0 ? State::Waiting : State::Sounding;

    // One period of noise, softened by a one-pole low-pass, then combed as a
    // pick a fifth of the way along the string would shape it, its ends
    // tapered so that the loop's first round joins smoothly.
    const std::size_t length =
        std::min(excitation_.size(), std::max<std::size_t>(4, std::lround(period_)));
    const std::size_t pick = std::max<std::size_t>(1, length / 5);
    std::minstd_rand noise(seed);
    const double lowpass = 1.0 - std::exp(-2 * Pi * std::min(7000.0, 0.3 * rate_) / rate_);
    double smooth = 0;
    double mean = 0;
    for (std::size_t i = 0; i < length + pick; ++i) {
        const double white = 2.0 * static_cast<double>(noise() - std::minstd_rand::min()) /
                                 (std::minstd_rand::max() - std::minstd_rand::min()) -
                             1.0;
        smooth += lowpass * (white - smooth);
        if (i >= pick) {
            // The comb's older tap sits `pick` back; the line holds it.
            excitation_[i - pick] += static_cast<float>(smooth);
        }
        if (i < length)
            excitation_[i] = -static_cast<float>(smooth);
    }
    for (std::size_t i = 0; i < length; ++i)
        mean += excitation_[i];
    mean /= static_cast<double>(length);
    const std::size_t taper = std::max<std::size_t>(1, length / 8);
    float peak = 0;
    for (std::size_t i = 0; i < length; ++i) {
        double v = excitation_[i] - mean;
        const std::size_t edge = std::min(i, length - 1 - i);
        if (edge < taper)
            v *= 0.5 - 0.5 * std::cos(Pi * (static_cast<double>(edge) + 0.5) /
                                      static_cast<double>(taper));
        excitation_[i] = static_cast<float>(v);
        peak = std::max(peak, std::abs(excitation_[i]));
    }
    const float scale = peak > 0 ? 1.0F / peak : 0.0F;
    for (std::size_t i = 0; i < length; ++i)
        excitation_[i] *= scale;
    excitationLength_ = length;
    excitationAt_ = 0;
}

void PluckedString::glide(double frequency, double seconds) {
    if (state_ == State::Idle)
        return;
    frequency = std::clamp(frequency, MinFrequency, rate_ / 4.0);
    const Loss target = lossFor(frequency);
    if (state_ == State::Waiting) {
        setPeriod(rate_ / frequency);
        gain_ = static_cast<float>(target.gain);
        spread_ = static_cast<float>(target.spread);
        return;
    }
    glideFrom_ = std::log(period_);
    glideTo_ = std::log(rate_ / frequency);
    lossFrom_ = {gain_, spread_};
    lossTo_ = target;
    glideLength_ = std::max(1, static_cast<int>(std::lround(seconds * rate_)));
    glideAt_ = 0;
}

void PluckedString::release() {
    if (state_ == State::Waiting)
        state_ = State::Idle;
    else if (state_ == State::Sounding) {
        state_ = State::Releasing;
        releaseAt_ = 0;
    }
}

void PluckedString::stop() {
    state_ = State::Idle;
}

float PluckedString::next() {
    const float x = line_[(write_ - delay_) & mask_];
    const float a = eta_ * x + allpassIn_ - eta_ * allpassOut_;
    allpassIn_ = x;
    allpassOut_ = a;
    float y = gain_ * (spread_ * (a + lossIn2_) + (1.0F - 2.0F * spread_) * lossIn1_);
    lossIn2_ = lossIn1_;
    lossIn1_ = a;
    if (excitationAt_ < excitationLength_)
        y += excitation_[excitationAt_++];
    line_[write_] = y;
    write_ = (write_ + 1) & mask_;
    return y;
}

void PluckedString::addTo(std::span<float> out) {
    for (float& sample : out) {
        if (state_ == State::Idle)
            return;
        if (state_ == State::Waiting) {
            if (wait_-- > 0)
                continue;
            state_ = State::Sounding;
        }
        if (glideAt_ < glideLength_) {
            ++glideAt_;
            const double t = static_cast<double>(glideAt_) / glideLength_;
            const double s = 0.5 - 0.5 * std::cos(Pi * t);
            gain_ = static_cast<float>(lossFrom_.gain + s * (lossTo_.gain - lossFrom_.gain));
            spread_ =
                static_cast<float>(lossFrom_.spread + s * (lossTo_.spread - lossFrom_.spread));
            setPeriod(std::exp(glideFrom_ + s * (glideTo_ - glideFrom_)));
        }
        const float y = next();
        float envelope = 1.0F;
        if (attackAt_ < attackLength_) {
            ++attackAt_;
            envelope =
                static_cast<float>(0.5 - 0.5 * std::cos(Pi * attackAt_ / (attackLength_ + 1.0)));
        }
        if (state_ == State::Releasing) {
            ++releaseAt_;
            envelope *= static_cast<float>(0.5 + 0.5 * std::cos(Pi * releaseAt_ / releaseLength_));
            if (releaseAt_ >= releaseLength_)
                state_ = State::Idle;
        }
        sample += envelope * y;

        quiet_ = std::abs(y) < Silence && excitationAt_ >= excitationLength_ ? quiet_ + 1 : 0;
        if (quiet_ > delay_ + 4)
            state_ = State::Idle;
    }
}

Synth::Synth(int sampleRate, std::uint32_t seed)
    : rate_(sampleRate), seed_(seed), voices_(2 * Strings, PluckedString(sampleRate)) {
    for (int s = 0; s < Strings; ++s)
        current_[static_cast<std::size_t>(s)] = s;
}

PluckedString* Synth::voiceOf(int string) {
    if (string < 0 || string >= Strings)
        return nullptr;
    return &voices_[static_cast<std::size_t>(current_[static_cast<std::size_t>(string)])];
}

const PluckedString* Synth::voiceOf(int string) const {
    return const_cast<Synth*>(this)->voiceOf(string);
}

void Synth::pluck(int string, double frequency, double delaySeconds) {
    PluckedString* old = voiceOf(string);
    if (!old)
        return;
    old->release();
    int& current = current_[static_cast<std::size_t>(string)];
    current = current < Strings ? current + Strings : current - Strings;
    PluckedString& voice = voices_[static_cast<std::size_t>(current)];
    // Plucked a third time before the first note has faded: that one goes.
    voice.stop();
    // Each pluck its own noise, the same from run to run.
    const std::uint32_t seed = seed_ * 2654435761U + ++plucks_ * 40503U;
    voice.pluck(frequency, seed,
                static_cast<int>(std::lround(std::max(0.0, delaySeconds) * rate_)));
}

void Synth::strum(std::span<const double> frequencies, double strumSeconds) {
    const auto count = std::min<std::size_t>(frequencies.size(), Strings);
    for (std::size_t i = 0; i < count; ++i)
        pluck(static_cast<int>(i), frequencies[i], static_cast<double>(i) * strumSeconds);
}

void Synth::glide(int string, double frequency, double seconds) {
    if (PluckedString* voice = voiceOf(string); voice && !voice->releasing())
        voice->glide(frequency, seconds);
}

void Synth::release(int string) {
    if (PluckedString* voice = voiceOf(string))
        voice->release();
}

void Synth::releaseAll() {
    for (int s = 0; s < Strings; ++s)
        release(s);
}

void Synth::stopAll() {
    for (PluckedString& voice : voices_)
        voice.stop();
}

bool Synth::sounding(int string) const {
    const PluckedString* voice = voiceOf(string);
    return voice && voice->active() && !voice->releasing();
}

bool Synth::anySounding() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const PluckedString& v) { return v.active(); });
}

void Synth::process(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0F);
    for (PluckedString& voice : voices_) {
        if (voice.active())
            voice.addTo(out);
    }
    for (float& sample : out)
        sample = softLimit(gain_ * sample);
}

DcBlocker::DcBlocker(int sampleRate)
    : pole_(static_cast<float>(1.0 - 2 * Pi * CutoffHertz / sampleRate)) {}

void DcBlocker::process(std::span<float> samples) {
    for (float& sample : samples) {
        out_ = sample - in_ + pole_ * out_;
        // Spared the denormals of a tail dying away in silence.
        if (std::abs(out_) < 1e-20F)
            out_ = 0;
        in_ = sample;
        sample = out_;
    }
}

float softLimit(float x) {
    // The knee's slope is one, so the curve bends without a corner; the
    // ceiling stays short of 1 even where float's tanh rounds to 1.
    constexpr float Knee = 0.5F;
    constexpr float Ceiling = 0.98F;
    const float size = std::abs(x);
    if (size <= Knee)
        return x;
    const float limited = Knee + (Ceiling - Knee) * std::tanh((size - Knee) / (Ceiling - Knee));
    return std::copysign(limited, x);
}

std::vector<float> render(std::span<const double> frequencies, double seconds, int rate) {
    Synth synth(rate);
    synth.strum(frequencies);
    const auto total = static_cast<std::size_t>(std::max(0L, std::lround(seconds * rate)));
    std::vector<float> out(total);
    const auto fade = static_cast<std::size_t>(std::lround(PluckedString::ReleaseSeconds * rate));
    const std::size_t held = total > fade ? total - fade : 0;
    synth.process(std::span(out).first(held));
    synth.releaseAll();
    synth.process(std::span(out).subspan(held));
    return out;
}

} // namespace tolvane::audio
