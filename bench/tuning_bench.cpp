// The tuning chart's costs: the whole chart of both necks, as the Tuning
// panel rebuilds it on every change of the tuning, and the tuner's choice of
// a string for a heard frequency, made at every reading. Each beside a
// baseline that does the bare arithmetic of the same cells with no rule: an
// equal-tempered frequency per cell, and the cents from ten targets.
#include "collector.h"
#include "figures.h"

#include "tuning/temperament.h"
#include "tuning/tuner.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace tolvane::bench {
namespace {

using copedent::NeckId;

copedent::Copedent tuned() {
    copedent::Copedent c = copedent::Standard();
    c.tuning.sweetening = 80;
    c.tuning.offset = 20;
    c.tuning.overrides[{NeckId::E9th, 4, copedent::OpenColumn}] = 25;
    c.tuning.overrides[{NeckId::E9th, 5, *copedent::controlIndex("A")}] = -120;
    return c;
}

void BM_Chart(benchmark::State& state) {
    const copedent::Copedent copedent = tuned();
    for (auto _ : state) {
        auto cells = tuning::chart(copedent);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_Chart);

// Every cell's pitch and an equal-tempered frequency for it, nothing else.
void BM_ChartBaseline(benchmark::State& state) {
    const copedent::Copedent copedent = tuned();
    for (auto _ : state) {
        double sum = 0;
        for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
            const copedent::Neck& n = copedent.neck(neck);
            for (int string = 1; string <= copedent::StringCount; ++string) {
                for (int column = copedent::OpenColumn; column < copedent::ControlCount; ++column) {
                    if (copedent::hasColumn(n, string, column))
                        sum += std::exp2((tuning::cellPitch(n, string, column).midi - 69) / 12.0);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ChartBaseline);

// Frequencies round the neck, one a run, some near a string, some not.
const std::array<double, 8> Heard{412.5, 329.0, 247.9, 441.0, 123.4, 185.0, 300.0, 61.0};

void BM_TunerString(benchmark::State& state) {
    const tuning::Targets targets = tuning::targets(tuned(), NeckId::E9th, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        auto reading = tuning::hear(targets, 440.0, Heard[i++ % Heard.size()]);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(BM_TunerString);

// The cents from ten targets, the nearest kept.
void BM_TunerBaseline(benchmark::State& state) {
    const tuning::Targets targets = tuning::targets(tuned(), NeckId::E9th, 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const double heard = Heard[i++ % Heard.size()];
        double nearest = 1e9;
        for (const auto& target : targets)
            nearest = std::min(nearest, std::abs(1200.0 * std::log2(heard / target->hertz)));
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_TunerBaseline);

const TimedFigure rows[] = {
    {"BM_Chart", "BM_ChartBaseline", "tuning chart of both necks", 50e3},
    {"BM_TunerString", "BM_TunerBaseline", "tuner's string for a frequency", 2e3},
};

void printFigures(const Collector& collector) {
    printTimedFigures(collector, rows);
}

} // namespace
} // namespace tolvane::bench

int main(int argc, char** argv) {
    return tolvane::bench::benchmarkMain(argc, argv, tolvane::bench::printFigures);
}
