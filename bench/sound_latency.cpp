// The time from a click on a fretboard cell to the first sample of its note
// at the sound server, measured outside the program: the default sink's
// monitor is recorded (bench/monitor.h) and the click's moment is taken
// just before the mouse event is sent. Beside it, from the same run, a bare
// stream of the engine's library and buffer (a PulseLink whose callback
// writes a burst when asked): what any note must wait for. Each figure is a
// median over many clicks with its jitter (the standard deviation); the
// first note after the stream is prepared at start-up is shown too.
//
// Needs a sound server (scripts/bench.sh starts a private one); without one
// it says so and exits 0.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "app/sound_tool.h"
#include "figures.h"
#include "form/copedent_files.h"
#include "form/steel.h"
#include "monitor.h"
#include "sound/pulse_link.h"
#include "sound/sound_output.h"
#include "view/window/main_window.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using tolvane::bench::Monitor;
using Clock = Monitor::Clock;
constexpr int Runs = 60;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Waits for the monitor's silence with the window's events running.
void settle(Monitor& monitor) {
    for (int i = 0;
         i < 200 && !monitor.waitQuiet(std::chrono::milliseconds(60), std::chrono::milliseconds(5));
         ++i)
        QTest::qWait(5);
}

// A bare stream: 10 ms of a burst from the first callback after a request.
class Burst : public tolvane::sound::PulseLink::Client {
public:
    std::atomic<bool> fire{false};
    void render(std::span<float> out) override {
        if (fire.exchange(false, std::memory_order_acquire))
            left_ = Monitor::Rate / 100;
        for (float& sample : out) {
            sample = left_ > 0 ? 0.5F : 0.0F;
            left_ = left_ > 0 ? left_ - 1 : 0;
        }
    }
    void capture(std::span<const float>) override {}

private:
    int left_ = 0;
};

std::vector<double> bareStream(Monitor& monitor, std::mt19937& random) {
    Burst burst;
    tolvane::sound::PulseLink link(tolvane::sound::PulseLink::Direction::Output, burst,
                                   tolvane::sound::SoundOutput::LatencySeconds);
    if (!link.open().empty())
        return {};
    QTest::qWait(700);
    std::vector<double> waits;
    std::uniform_int_distribution<int> pause(20, 80);
    for (int run = 0; run < Runs; ++run) {
        settle(monitor);
        QTest::qWait(pause(random));
        const Clock::time_point mark = Clock::now();
        burst.fire.store(true, std::memory_order_release);
        const auto heard = monitor.firstSoundAfter(mark, std::chrono::seconds(2));
        if (!heard)
            return {};
        waits.push_back(milliseconds(*heard - mark));
    }
    return waits;
}

struct WindowFigures {
    double first = 0;
    std::vector<double> waits;
};

WindowFigures clickToSound(Monitor& monitor, std::mt19937& random) {
    using namespace tolvane;
    WindowFigures figures;
    auto form = CreateSteelGuitar();
    FormCopedentHost host(*form);
    view::MainWindow window(*form, host);
    const Composition composed = composeMainWindow(*form, window);
    choosePresetCopedent(*form, "Standard");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    auto* grid = qobject_cast<QTableWidget*>(window.formWindow().widgetFor("StringGrid1"));
    sound::SoundOutput& output = composed.sound->output();
    // As the application does it: the stream opens once the window is up.
    if (!output.prepare())
        return {};
    const auto click = [&](int run) -> std::optional<double> {
        const int string = 1 + run % 10;
        const int fret = 1 + run % 12;
        const QRect cell = grid->visualRect(grid->model()->index(string, fret));
        const Clock::time_point mark = Clock::now();
        QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, cell.center());
        const auto heard = monitor.firstSoundAfter(mark, std::chrono::seconds(2));
        if (!heard)
            return std::nullopt;
        return milliseconds(*heard - mark);
    };
    QTest::qWait(300);
    const auto first = click(0);
    if (!first)
        return {};
    figures.first = *first;
    std::uniform_int_distribution<int> pause(20, 80);
    for (int run = 1; run <= Runs; ++run) {
        output.releaseAll();
        settle(monitor);
        QTest::qWait(pause(random));
        const auto wait = click(run);
        if (!wait)
            return {};
        figures.waits.push_back(*wait);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Monitor monitor;
    if (!monitor.ok()) {
        std::printf("sound latency: skipped, no sound server\n");
        return 0;
    }
    std::mt19937 random(7);
    const std::vector<double> base = bareStream(monitor, random);
    const WindowFigures ours = clickToSound(monitor, random);
    if (base.empty() || ours.waits.empty()) {
        std::printf("sound latency: skipped, %s never reached the monitor\n",
                    base.empty() ? "the bare stream" : "the window's note");
        return 0;
    }
    const auto b = tolvane::bench::spreadOf(base);
    const auto o = tolvane::bench::spreadOf(ours.waits);
    std::printf("click to the monitor: median %.1f ms, jitter %.1f ms (5-95%% %.1f-%.1f) over %d "
                "clicks, the first %.1f ms; bare stream: median %.1f ms, jitter %.1f ms "
                "(5-95%% %.1f-%.1f)\n",
                o.median, o.jitter, o.p5, o.p95, Runs, ours.first, b.median, b.jitter, b.p5, b.p95);
    const std::string platform = QGuiApplication::platformName().toStdString();
    tolvane::bench::print({.name = "click to its note at the server's monitor (median)",
                           .platform = platform,
                           .measured = tolvane::bench::format("%.1f ms", o.median),
                           .baseline = tolvane::bench::format("%.1f ms", b.median),
                           .ratio = o.median / b.median,
                           .goal = "<= 20 ms",
                           .met = o.median <= 20.0});
    tolvane::bench::print({.name = "click to its note at the server's monitor (jitter, sd)",
                           .platform = platform,
                           .measured = tolvane::bench::format("%.1f ms", o.jitter),
                           .baseline = tolvane::bench::format("%.1f ms", b.jitter),
                           .ratio = o.jitter / b.jitter,
                           .goal = "<= 3 ms",
                           .met = o.jitter <= 3.0});
    tolvane::bench::print({.name = "first note after start-up at the server's monitor",
                           .platform = platform,
                           .measured = tolvane::bench::format("%.1f ms", ours.first),
                           .baseline = tolvane::bench::format("%.1f ms", o.median),
                           .ratio = ours.first / o.median,
                           .goal = "<= 20 ms",
                           .met = ours.first <= 20.0});
    return 0;
}
