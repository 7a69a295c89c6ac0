// The tuner's readings on plucked strings, headless, frame by frame as the
// sound device hands them over (a frame of frameSizeFor(48000) samples every
// quarter frame): how soon after the pluck a reading within a cent shows,
// and how close the shown reading lies, for clean plucks from B1 to A5 and
// with noise 20 dB under the tone. The baseline is the detector's own
// readings, unfiltered, on the same frames: what the tuner showed before it
// waited for a steady note.
#include "audio/pitch.h"
#include "audio/pluck.h"
#include "figures.h"
#include "tuning/reading_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rate = 48000;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double levelOf(std::span<const float> frame) {
    double sum = 0.0;
    for (const float s : frame)
        sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / static_cast<double>(frame.size()));
    return rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
}

struct Note {
    double first = -1;    // seconds from the pluck to the first shown reading within a cent
    double rawFirst = -1; // the same for the detector's own readings
    double error = 0;     // median cents of the shown readings, over the note's first 1.5 s
    double rawError = 0;
};

// A pluck at `hertz` after 0.2 s of silence (or noise), `noiseDb` under the
// tone's RMS (nothing for none).
Note listen(double hertz, std::optional<double> noiseDb, std::uint32_t seed) {
    const int frame = tolvane::audio::frameSizeFor(Rate);
    const int hop = frame / 4;
    const auto lead = static_cast<std::size_t>(0.2 * Rate);
    std::vector<float> samples(lead + static_cast<std::size_t>(2.0 * Rate), 0.0f);
    tolvane::audio::PluckedString string(Rate);
    string.pluck(hertz, seed);
    string.addTo(std::span<float>(samples).subspan(lead));
    for (float& s : samples)
        s *= 0.3f;
    if (noiseDb) {
        const double toneDb = levelOf(std::span<const float>(samples).subspan(lead, Rate));
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, std::pow(10.0, (toneDb - *noiseDb) / 20.0));
        for (float& s : samples)
            s += static_cast<float>(noise(random));
    }
    tolvane::audio::PitchDetector detector(Rate, frame);
    tolvane::tuning::ReadingFilter filter;
    Note note;
    std::vector<double> shown, raw;
    std::vector<float> window(static_cast<std::size_t>(frame), 0.0f);
    for (std::size_t end = static_cast<std::size_t>(hop); end <= samples.size();
         end += static_cast<std::size_t>(hop)) {
        // The ring: the latest frame, zeros before the first samples.
        std::fill(window.begin(), window.end(), 0.0f);
        const std::size_t take = std::min(end, static_cast<std::size_t>(frame));
        std::copy(samples.begin() + static_cast<long>(end - take),
                  samples.begin() + static_cast<long>(end), window.end() - static_cast<long>(take));
        const auto heard = detector.estimate(window);
        filter.take(heard, levelOf(window));
        const double since = (static_cast<double>(end) - static_cast<double>(lead)) / Rate;
        if (since <= 0 || since > 1.5)
            continue;
        if (heard) {
            const double cents = 1200.0 * std::log2(*heard / hertz);
            raw.push_back(cents);
            if (note.rawFirst < 0 && std::abs(cents) <= 1.0)
                note.rawFirst = since;
        }
        if (filter.state() == tolvane::tuning::ReadingFilter::State::Live) {
            const double cents = 1200.0 * std::log2(*filter.hertz() / hertz);
            shown.push_back(cents);
            if (note.first < 0 && std::abs(cents) <= 1.0)
                note.first = since;
        }
    }
    note.error = shown.empty() ? 99.0 : median(shown);
    note.rawError = raw.empty() ? 99.0 : median(raw);
    return note;
}

} // namespace

int main() {
    using tolvane::bench::format;
    // B1 to A5, a few notes an octave.
    std::vector<double> notes;
    for (int midi = 35; midi <= 81; midi += 4)
        notes.push_back(440.0 * std::exp2((midi - 69) / 12.0));
    for (const std::optional<double> noise :
         {std::optional<double>(), std::optional<double>(20.0)}) {
        std::vector<double> first, rawFirst;
        double worstError = 0, rawWorstError = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const Note n = listen(notes[i], noise, static_cast<std::uint32_t>(i + 1));
            first.push_back(n.first < 0 ? 9.0 : n.first);
            rawFirst.push_back(n.rawFirst < 0 ? 9.0 : n.rawFirst);
            worstError = std::max(worstError, std::abs(n.error));
            rawWorstError = std::max(rawWorstError, std::abs(n.rawError));
            std::printf("%s %7.2f Hz: shown within a cent after %.0f ms (detector %.0f ms), "
                        "median %+.2f cents (detector %+.2f)\n",
                        noise ? "noisy" : "clean", notes[i], 1000 * n.first, 1000 * n.rawFirst,
                        n.error, n.rawError);
        }
        const char* what = noise ? ", noise 20 dB under" : ", clean";
        const double speed = median(first), rawSpeed = median(rawFirst);
        tolvane::bench::print(
            {std::string("tuner: first reading within 1 cent after the pluck") + what, "model",
             format("%.0f ms", 1000 * speed), format("%.0f ms", 1000 * rawSpeed), speed / rawSpeed,
             "<= 1.5x", speed / rawSpeed <= 1.5});
        tolvane::bench::print(
            {std::string("tuner: worst median error B1 to A5") + what, "model",
             format("%.2f cents", worstError), format("%.2f cents", rawWorstError),
             rawWorstError > 0 ? worstError / rawWorstError : 0.0,
             noise ? "<= 0.5 cent" : "<= 0.1 cent", worstError <= (noise ? 0.5 : 0.1)});
    }
    return 0;
}
