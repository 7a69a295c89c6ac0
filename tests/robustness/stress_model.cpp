// tolvane_stress_model ACTIONS [SEED]: runs that many random lines through
// tolvane-driver's headless back end, checking the window after every one,
// and prints the process's peak memory, so that two runs of different
// lengths can be compared (stress-memory.sh). Nothing of the run is kept:
// the lines are made one at a time and what the driver prints is counted
// and dropped. Exits 1 at the first inconsistent window.
#include "tests/common/form_invariants.h"
#include "tests/common/random_actions.h"
#include "tools/driver/driver.h"
#include "tools/driver/model_backend.h"

#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

// An output that keeps nothing, only counts the bytes.
class CountingBuffer : public std::streambuf {
public:
    long long count = 0;

protected:
    int_type overflow(int_type c) override {
        ++count;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += n;
        return n;
    }
};

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " ACTIONS [SEED]\n";
        return 2;
    }
    const long actions = std::strtol(argv[1], nullptr, 10);
    const auto seed = static_cast<unsigned>(argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 1);

    tolvane::driver::ModelBackend backend;
    CountingBuffer buffer;
    std::ostream out(&buffer);
    tolvane::driver::Driver driver(backend, out);
    // An error escaping a handler is a bug here, not an outcome.
    tolvane::Dispatcher& dispatcher = backend.form().dispatcher;
    std::string escaped;
    dispatcher.failed.connect([&escaped](std::string_view message) { escaped = message; });
    tolvane::robustness::RandomActions lines(seed);
    const long startKib = peakKib();
    for (long i = 0; i < actions; ++i) {
        const std::string line = lines.next();
        driver.runLine(line);
        std::string wrong = tolvane::robustness::formProblems(backend.form());
        if (!escaped.empty())
            wrong += "an error escaped a handler: " + escaped + "\n";
        if (!wrong.empty()) {
            std::cerr << "action " << i + 1 << " (seed " << seed << "): " << line << "\n" << wrong;
            return 1;
        }
    }
    std::cout << "actions " << actions << " printed_bytes " << buffer.count << " start_kib "
              << startKib << " peak_kib " << peakKib() << "\n";
    return 0;
}
