// The sound library's costs. Synthesis: ten strings ringing, a second of
// sound at 48 kHz in blocks of 256 as a sound device asks for them, against
// the second itself (the goal: made at least 50 times faster than real time);
// beside it, the same blocks only cleared and limited, the mix's bare
// floor. Detection: one 4,096-sample frame (the goal: 2 ms at most), against
// a bare real FFT of the same size; and the tuner's own frame at 48 kHz.
#include "collector.h"
#include "figures.h"

#include "audio/fft.h"
#include "audio/pitch.h"
#include "audio/pluck.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tolvane::bench {
namespace {

constexpr int Rate = 48000;
constexpr std::size_t Block = 256;
constexpr int FrameSize = 4096;
// The Standard E9th's open strings, 1 to 10.
constexpr std::array<double, 10> Strings{369.99, 311.13, 415.30, 329.63, 246.94,
                                         207.65, 146.83, 123.47, 110.0,  82.41};

// One second of the ten strings; plucked again every ten seconds of sound
// so that they never fall silent.
void BM_SynthTenStrings(benchmark::State& state) {
    audio::Synth synth(Rate);
    std::vector<float> block(Block);
    int second = 0;
    for (auto _ : state) {
        if (second++ % 10 == 0)
            synth.strum(Strings);
        for (int done = 0; done < Rate; done += static_cast<int>(Block))
            synth.process(block);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_SynthTenStrings)->Unit(benchmark::kMillisecond);

// The same second's blocks with nothing sounding: cleared and limited.
void BM_SynthSilent(benchmark::State& state) {
    audio::Synth synth(Rate);
    std::vector<float> block(Block);
    for (auto _ : state) {
        for (int done = 0; done < Rate; done += static_cast<int>(Block))
            synth.process(block);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_SynthSilent)->Unit(benchmark::kMillisecond);

std::vector<float> frame() {
    std::vector<float> samples(FrameSize);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 110.0 * t) +
                                        0.3 * std::sin(2 * std::numbers::pi * 220.0 * t + 1) +
                                        0.1 * std::sin(2 * std::numbers::pi * 330.0 * t + 2));
    }
    return samples;
}

void BM_DetectFrame(benchmark::State& state) {
    audio::PitchDetector detector(Rate, FrameSize);
    const std::vector<float> samples = frame();
    for (auto _ : state) {
        auto reading = detector.estimate(samples);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_DetectFrame)->Unit(benchmark::kMicrosecond);

void BM_BareFft(benchmark::State& state) {
    const audio::RealFft fft(FrameSize);
    const std::vector<float> samples = frame();
    std::vector<std::complex<float>> spectrum(static_cast<std::size_t>(fft.bins()));
    for (auto _ : state) {
        fft.forward(samples, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}
BENCHMARK(BM_BareFft)->Unit(benchmark::kMicrosecond);

// The frame the tuner uses at 48 kHz (frameSizeFor()), for reference.
void BM_DetectTunerFrame(benchmark::State& state) {
    const int size = audio::frameSizeFor(Rate);
    audio::PitchDetector detector(Rate, size);
    std::vector<float> samples = frame();
    samples.resize(static_cast<std::size_t>(size));
    for (std::size_t i = FrameSize; i < samples.size(); ++i)
        samples[i] = samples[i - FrameSize];
    for (auto _ : state) {
        auto reading = detector.estimate(samples);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_DetectTunerFrame)->Unit(benchmark::kMicrosecond);

std::string timeText(double nanos) {
    return nanos >= 1e6   ? format("%.2f ms", nanos / 1e6)
           : nanos >= 1e3 ? format("%.2f us", nanos / 1e3)
                          : format("%.0f ns", nanos);
}

void printFigures(const Collector& collector) {
    const double synth = collector.nanos("BM_SynthTenStrings");
    const double silent = collector.nanos("BM_SynthSilent");
    if (synth > 0) {
        // Read as speed: a second of sound against the time it takes to make.
        const double second = 1e9;
        print({.name = "ten strings at 48 kHz, sound per work",
               .platform = "model",
               .measured = timeText(second) + " of sound",
               .baseline = timeText(synth) + " of work",
               .ratio = second / synth,
               .goal = ">= 50x",
               .met = second / synth >= 50});
    }
    if (synth > 0 && silent > 0)
        print({.name = "ten strings against the silent mix",
               .platform = "model",
               .measured = timeText(synth),
               .baseline = timeText(silent),
               .ratio = synth / silent,
               .goal = "",
               .met = false});
    const double detect = collector.nanos("BM_DetectFrame");
    const double fft = collector.nanos("BM_BareFft");
    if (detect > 0 && fft > 0)
        print({.name = "pitch of a 4096-sample frame",
               .platform = "model",
               .measured = timeText(detect),
               .baseline = timeText(fft) + " (real FFT, 4096)",
               .ratio = detect / fft,
               .goal = "<= 2.00 ms",
               .met = detect <= 2e6});
    const double tuner = collector.nanos("BM_DetectTunerFrame");
    if (tuner > 0 && fft > 0)
        print({.name = "pitch of the tuner's 8192-sample frame",
               .platform = "model",
               .measured = timeText(tuner),
               .baseline = timeText(fft) + " (real FFT, 4096)",
               .ratio = tuner / fft,
               .goal = "",
               .met = false});
}

} // namespace
} // namespace tolvane::bench

int main(int argc, char** argv) {
    return tolvane::bench::benchmarkMain(argc, argv, tolvane::bench::printFigures);
}
