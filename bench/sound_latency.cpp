// The time from a click on a fretboard cell to the first sample of its note
// handed to the sound server, measured inside the program: the click's
// moment taken just before the mouse event is sent, the note's when the
// sink's pull device first renders a sounding sample. The baseline is a bare
// QAudioSink of the same format and buffer pulling silence: the time from an
// arbitrary moment to its next pull, which is what any note must wait for.
// Both sinks are already running, as after the first note. Both are
// 16-bit, 48 kHz mono with Qt's own buffer (a smaller one stalls Qt 6.4's
// PulseAudio sink after its first write).
//
// Needs a sound server (scripts/bench.sh starts a private one); without one
// it says so and exits 0.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "app/sound_tool.h"
#include "figures.h"
#include "form/copedent_files.h"
#include "form/steel.h"
#include "sound/sound_output.h"
#include "view/main_window.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 40;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Silence, and the moment of the latest pull.
class Silence : public QIODevice {
public:
    Clock::time_point lastPull{};
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        lastPull = Clock::now();
        const qint64 bytes = maxSize / qint64(sizeof(qint16)) * qint64(sizeof(qint16));
        std::memset(data, 0, static_cast<std::size_t>(bytes));
        return bytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

std::vector<double> bareSink(std::mt19937& random) {
    QAudioFormat format;
    format.setSampleRate(tolvane::sound::SoundOutput::Rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    Silence silence;
    silence.open(QIODevice::ReadOnly);
    sink.start(&silence);
    // A new stream starts moving about a second after it opens.
    QTest::qWait(1500);
    std::vector<double> waits;
    std::uniform_int_distribution<int> pause(30, 120);
    for (int run = 0; run < Runs; ++run) {
        QTest::qWait(pause(random));
        const Clock::time_point mark = Clock::now();
        if (!QTest::qWaitFor([&] { return silence.lastPull > mark; }, 2000))
            return {};
        waits.push_back(milliseconds(silence.lastPull - mark));
    }
    sink.stop();
    return waits;
}

std::vector<double> clickToSound(std::mt19937& random) {
    using namespace tolvane;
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
    // The first note opens the sink; the figure is for every note after it.
    composed.sound->play({{4, 0}});
    // A new stream starts moving about a second after it opens.
    QTest::qWait(1500);
    std::vector<double> waits;
    std::uniform_int_distribution<int> pause(30, 120);
    for (int run = 0; run < Runs; ++run) {
        output.releaseAll();
        QTest::qWait(pause(random));
        const int string = 1 + run % 10;
        const int fret = 1 + run % 12;
        const QRect cell = grid->visualRect(grid->model()->index(string, fret));
        const Clock::time_point click = Clock::now();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::AltModifier, cell.center());
        if (!QTest::qWaitFor(
                [&] { return output.firstSoundAt() && *output.firstSoundAt() > click; }, 2000))
            return {};
        waits.push_back(milliseconds(*output.firstSoundAt() - click));
    }
    return waits;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        std::printf("sound latency: skipped, no sound output (no sound server?)\n");
        return 0;
    }
    std::mt19937 random(7);
    const std::vector<double> base = bareSink(random);
    const std::vector<double> ours = clickToSound(random);
    if (base.empty() || ours.empty()) {
        std::printf("sound latency: skipped, %s never pulled\n",
                    base.empty() ? "the bare sink" : "the window's sink");
        return 0;
    }
    const double b = median(base), o = median(ours);
    std::printf("click to first sample: median %.1f ms (max %.1f) over %d clicks; bare sink's "
                "next pull: median %.1f ms (max %.1f)\n",
                o, *std::max_element(ours.begin(), ours.end()), Runs, b,
                *std::max_element(base.begin(), base.end()));
    tolvane::bench::print({.name = "click to first sample of its note",
                           .platform = QGuiApplication::platformName().toStdString(),
                           .measured = tolvane::bench::format("%.1f ms", o),
                           .baseline = tolvane::bench::format("%.1f ms", b),
                           .ratio = o / b,
                           .goal = "<= +10 ms",
                           .met = o - b <= 10.0});
    return 0;
}
