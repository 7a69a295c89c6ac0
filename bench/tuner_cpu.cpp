// What listening costs: the CPU share of the composed window with the
// tuner's seat view open and listening to a note that sounds throughout,
// beside the same window shown and idle, not listening, measured in the
// same run. The share is user and system time over wall time, of one core.
// The note is a plucked tone played again and again into the private
// PulseAudio's sink, whose monitor the tuner hears.
//
// Needs a sound server (scripts/bench.sh starts a private one); without one
// it says so and exits 0.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "audio/pluck.h"
#include "audio/wav.h"
#include "figures.h"
#include "form/copedent_files.h"
#include "form/steel.h"
#include "tuning/live_tuner.h"
#include "view/tuning/tuner_seat.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

#include <sys/resource.h>

namespace {

double cpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto millis = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return millis(usage.ru_utime) + millis(usage.ru_stime);
}

// Percent of one core used over `seconds` of the event loop.
double share(double seconds) {
    QElapsedTimer wall;
    wall.start();
    const double before = cpuMillis();
    QTest::qWait(static_cast<int>(seconds * 1000));
    return 100.0 * (cpuMillis() - before) / static_cast<double>(wall.elapsed());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    using namespace tolvane;
    const std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    FormCopedentHost host(*form);
    view::MainWindow window(*form, host);
    window.setErrorReporter({});
    Composition composed = composeMainWindow(*form, window);
    (void)choosePresetCopedent(*form, "Standard");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(500);
    const double idle = share(5.0);

    // A long E4, played into the sink.
    QTemporaryDir dir;
    audio::PluckedString string(48000);
    string.pluck(329.63, 3);
    std::vector<float> samples(48000 * 20);
    string.addTo(samples);
    const QString path = dir.filePath(QStringLiteral("e4.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const std::string bytes = audio::toWav(samples, 48000);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();

    view::TuningPanel& panel = *composed.tuningPanel;
    if (!panel.startListening().isEmpty()) {
        std::printf("skipped: the tuner cannot listen (%s)\n",
                    panel.tunerStatus()->text().toStdString().c_str());
        return 0;
    }
    QProcess::startDetached(QStringLiteral("paplay"), {path});
    // A new stream moves its first samples about a second late.
    if (!QTest::qWaitFor(
            [&] { return panel.liveTuner().state() == tuning::LiveTuner::State::Live; }, 8000)) {
        std::printf("skipped: the tuner heard nothing\n");
        return 0;
    }
    const double listening = share(4.0);
    composed.tuner->trigger();
    QTest::qWait(200);
    const double seat = share(4.0);
    const bool heard = panel.liveTuner().state() != tuning::LiveTuner::State::None;
    std::printf("idle window %.2f%% of a core; listening %.2f%%, with the seat view open %.2f%% "
                "(the note %s)\n",
                idle, listening, seat, heard ? "heard throughout" : "lost");
    bench::print({"tuner listening: CPU share", "offscreen", bench::format("%.2f %%", listening),
                  bench::format("%.2f %%", idle), idle > 0 ? listening / idle : 0.0, "<= 3 %",
                  listening <= 3.0});
    bench::print({"tuner listening, seat view open: CPU share", "offscreen",
                  bench::format("%.2f %%", seat), bench::format("%.2f %%", idle),
                  idle > 0 ? seat / idle : 0.0, "<= 3 %", seat <= 3.0});
    return 0;
}
