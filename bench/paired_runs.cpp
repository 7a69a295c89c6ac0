// Times two commands run by run: baseline, candidate, candidate, baseline,
// ... (the order flips every pair, so that neither always runs second), each
// from exec to exit with standard input empty and its output discarded.
// Prints the medians and the median of the per-pair ratios as one figure:
// a pair shares whatever load the machine had at that moment.
//
// usage: tolvane-paired-runs NAME GOAL_RATIO RUNS -- BASELINE... -- CANDIDATE...
#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double millis = 0;
    long maxRssKiB = 0;
};

// Runs the command to its end; exits the whole program if it fails, as
// a figure of a failing command would mean nothing.
Run runOnce(const std::vector<char*>& command) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        execvp(command[0], command.data());
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(1);
    }
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s NAME GOAL_RATIO RUNS -- BASELINE... -- CANDIDATE...\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 8 || std::string_view(argv[4]) != "--")
        return usage(argv[0]);
    const std::string name = argv[1];
    const double goal = std::atof(argv[2]);
    const int runs = std::atoi(argv[3]);
    std::vector<char*> baseline;
    std::vector<char*> candidate;
    std::vector<char*>* filling = &baseline;
    for (int i = 5; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--" && filling == &baseline)
            filling = &candidate;
        else
            filling->push_back(argv[i]);
    }
    if (goal <= 0 || runs <= 0 || baseline.empty() || candidate.empty())
        return usage(argv[0]);
    baseline.push_back(nullptr);
    candidate.push_back(nullptr);

    for (int i = 0; i < 2; ++i) { // warm the page cache and the X server
        runOnce(baseline);
        runOnce(candidate);
    }
    std::vector<double> baseTimes;
    std::vector<double> candidateTimes;
    std::vector<double> ratios;
    std::vector<double> baseRss;
    std::vector<double> candidateRss;
    for (int i = 0; i < runs; ++i) {
        Run base;
        Run cand;
        if (i % 2 == 0) {
            base = runOnce(baseline);
            cand = runOnce(candidate);
        } else {
            cand = runOnce(candidate);
            base = runOnce(baseline);
        }
        baseTimes.push_back(base.millis);
        candidateTimes.push_back(cand.millis);
        ratios.push_back(cand.millis / base.millis);
        baseRss.push_back(static_cast<double>(base.maxRssKiB));
        candidateRss.push_back(static_cast<double>(cand.maxRssKiB));
    }
    const double ratio = median(ratios);
    std::printf("%s: %s %.1f ms, %s %.1f ms (medians of %d runs each), median ratio of the "
                "pairs %.2f; peak memory %.1f MiB and %.1f MiB\n",
                name.c_str(), candidate[0], median(candidateTimes), baseline[0], median(baseTimes),
                runs, ratio, median(candidateRss) / 1024, median(baseRss) / 1024);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    using tolvane::bench::format;
    tolvane::bench::print({.name = name,
                           .platform = platform ? platform : "default",
                           .measured = format("%.1f ms", median(candidateTimes)),
                           .baseline = format("%.1f ms", median(baseTimes)),
                           .ratio = ratio,
                           .goal = format("<= %.1fx", goal),
                           .met = ratio <= goal});
    return 0;
}
