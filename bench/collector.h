// Running a Google Benchmark program the way every Tolvane benchmark runs,
// and collecting each benchmark's time per run for the figures printed after
// Google Benchmark's own table (figures.h).
#pragma once

#include "figures.h"

#include <benchmark/benchmark.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace tolvane::bench {

// Google Benchmark's console table, and beside it the time per run of each
// benchmark: the median over the repetitions where there are several.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            const double nanos = run.GetAdjustedCPUTime() *
                                 benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = nanos;
            else if (run.run_type == Run::RT_Iteration && !medians_.contains(name))
                single_[name] = nanos;
        }
    }

    // The time per run in nanoseconds, or 0 for a benchmark that did not run.
    double nanos(const std::string& name) const {
        if (const auto m = medians_.find(name); m != medians_.end())
            return m->second;
        const auto s = single_.find(name);
        return s == single_.end() ? 0 : s->second;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
};

// By default each benchmark runs five times, interleaved in random order so
// that a noisy neighbour hits all of them alike, and the medians count.
// Options given on the command line come after the defaults and win. False
// when the command line holds an option Google Benchmark does not know.
inline bool runBenchmarks(int argc, char** argv, Collector& collector) {
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string minTime = "--benchmark_min_time=0.3";
    std::vector<char*> args{argv[0], repetitions.data(), interleave.data(), aggregates.data(),
                            minTime.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return true;
}

// A benchmark program's main: runs the benchmarks, then prints the figures
// worked out from what was collected. Exits 1 on a bad command line.
inline int benchmarkMain(int argc, char** argv, void (*printFigures)(const Collector&)) {
    Collector collector;
    if (!runBenchmarks(argc, argv, collector))
        return 1;
    printFigures(collector);
    return 0;
}

// A time as the figures print it: "1.25 ms", "3.40 us", "118 ns".
inline std::string timeText(double nanos) {
    return nanos >= 1e6   ? format("%.2f ms", nanos / 1e6)
           : nanos >= 1e3 ? format("%.2f us", nanos / 1e3)
                          : format("%.0f ns", nanos);
}

// A figure that is one benchmark's time per run beside its baseline's, held
// to an absolute time (goalNanos), or shown for reference (0).
struct TimedFigure {
    const char* benchmark;
    const char* baseline;
    const char* figure;
    double goalNanos;
};

inline void printTimedFigures(const Collector& collector, std::span<const TimedFigure> rows,
                              const char* platform = "model") {
    for (const TimedFigure& row : rows) {
        const double nanos = collector.nanos(row.benchmark);
        const double baseline = collector.nanos(row.baseline);
        if (nanos <= 0 || baseline <= 0)
            continue;
        print({.name = row.figure,
               .platform = platform,
               .measured = timeText(nanos),
               .baseline = timeText(baseline),
               .ratio = nanos / baseline,
               .goal = row.goalNanos > 0 ? "<= " + timeText(row.goalNanos) : "",
               .met = row.goalNanos > 0 && nanos <= row.goalNanos});
    }
}

} // namespace tolvane::bench
