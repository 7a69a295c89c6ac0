// SIGTERM and SIGINT (a shutdown, kill, Ctrl+C in the terminal that started
// the program) close the windows as the window manager's close button does:
// the event loop ends and the program exits normally. A signal handler may
// only do async-signal-safe things, so it writes one byte to a pipe; the
// event loop watches the pipe and does the closing.
#pragma once

#include <memory>

class QSocketNotifier;

namespace tolvane::entry {

// Needs a QApplication. A signal ignored when the program started (nohup, a
// shell's background job) stays ignored. The signals go back to what they
// did before when this is destroyed. Where POSIX signals do not exist it does
// nothing.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tolvane::entry
