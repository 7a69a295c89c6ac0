// The audio engine against a real sound server: a window blocked under a
// ringing note, a server killed under it and started again, a program
// started before its server, and the clicks that sound a cell. Run under
// scripts/with-pulseaudio.sh; each test gets a server of its own.
#include "server.h"
#include "sound_window.h"

#include "form/copedent_files.h"
#include "sound/sound_output.h"
#include "sound/tuner_input.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QMenu>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace tolvane::tests {
namespace {

constexpr double E4 = 329.63;

// Waits until the tuner's line names this string.
bool hears(view::TuningPanel& panel, int string, int milliseconds = 5000) {
    return QTest::qWaitFor(
        [&] {
            const auto heard = heardString(panel.tunerReading()->text());
            return heard && heard->string == string;
        },
        milliseconds);
}

struct ServerWindow : SoundWindow {
    ServerWindow() {
        EXPECT_EQ(choosePresetCopedent(*form, "Standard"), "");
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    SteelSound& sound() { return *composed.sound; }
    view::TuningPanel& panel() { return *composed.tuningPanel; }
    // The panel's ear, by its name (it is no Q_OBJECT for qobject_cast).
    sound::TunerInput* ear() {
        return static_cast<sound::TunerInput*>(
            panel().findChild<QObject*>(QStringLiteral("tunerEar")));
    }
};

TEST(EngineServer, AWindowBlockedUnderARingingNoteLosesNoSoundAndNoReading) {
    ASSERT_TRUE(serverAnswers()) << "run under scripts/with-pulseaudio.sh";
    ServerWindow w;
    ASSERT_EQ(w.panel().startListening(), QString());
    ASSERT_TRUE(QTest::qWaitFor(recording, 10000));
    ASSERT_TRUE(w.sound().play({{4, 0}}));
    ASSERT_TRUE(hears(w.panel(), 4, 15000)) << w.panel().tunerReading()->text().toStdString();
    sound::TunerInput* ear = w.ear();
    ASSERT_NE(ear, nullptr);

    // The note plucked again, then the window blocked under it for 0.2 s:
    // what the tuner heard over that time, and what the output lost.
    struct Blocked {
        std::vector<std::optional<double>> readings;
        double seconds = 0;
        std::uint32_t underruns = 0;
        std::uint64_t readingsLost = 0;
    };
    const auto blockTheWindow = [&] {
        w.sound().output().releaseAll();
        QTest::qWait(200);
        EXPECT_TRUE(w.sound().play({{4, 0}}));
        QTest::qWait(400); // past the attack, the frame full of the new note
        Blocked blocked;
        const Connection<std::optional<double>> counting(
            ear->heard, [&](std::optional<double> hertz) { blocked.readings.push_back(hertz); });
        const std::uint32_t underruns = w.sound().output().underruns();
        const std::uint64_t lost = ear->readingsLost();
        const auto start = std::chrono::steady_clock::now();
        QTest::qWait(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the window blocked
        QTest::qWait(500);
        blocked.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        blocked.underruns = w.sound().output().underruns() - underruns;
        blocked.readingsLost = ear->readingsLost() - lost;
        return blocked;
    };
    // The block is thirteen times the output's 15 ms buffer: sound that
    // waited for the window would run dry at every try. A machine busy
    // elsewhere may now and then run a buffer that short dry whatever the
    // window does, so the first of up to three tries without one is judged.
    Blocked blocked = blockTheWindow();
    for (int tries = 1; tries < 3 && blocked.underruns != 0; ++tries) {
        std::printf("%u underruns in %.2f s: once more\n", blocked.underruns, blocked.seconds);
        blocked = blockTheWindow();
    }
    const std::vector<std::optional<double>>& readings = blocked.readings;
    const double seconds = blocked.seconds;

    EXPECT_EQ(blocked.underruns, 0u);
    EXPECT_EQ(blocked.readingsLost, 0u);
    // A reading every quarter frame of sound, the blocked time's included,
    // each of them the ringing E4.
    const double perSecond = 48000.0 / (audio::frameSizeFor(48000) / 4);
    EXPECT_GE(static_cast<double>(readings.size()), seconds * perSecond - 2.5)
        << readings.size() << " readings in " << seconds << " s";
    for (const std::optional<double>& hertz : readings) {
        ASSERT_TRUE(hertz.has_value()) << "a gap in the readings";
        EXPECT_NEAR(std::log2(*hertz / E4) * 1200, 0.0, 5.0);
    }
    std::printf("%zu readings in %.2f s with the window blocked for 0.2 s, %u underruns\n",
                readings.size(), seconds, blocked.underruns);
}

TEST(EngineServer, StartedBeforeTheServerAndKilledUnderANoteItNeverCrashesAndComesBack) {
    ASSERT_TRUE(serverAnswers()) << "run under scripts/with-pulseaudio.sh";
    ASSERT_TRUE(killServer());
    ServerWindow w;
    SteelSound& sound = w.sound();
    int problems = 0;
    const Connection<> counting(sound.output().problemChanged, [&] { ++problems; });

    // No server yet: silent, said once however often a note is tried.
    EXPECT_FALSE(sound.play({{4, 0}}));
    EXPECT_TRUE(sound.output().problem().startsWith(QStringLiteral("No sound")));
    EXPECT_FALSE(w.panel().startListening().isEmpty());
    QTest::qWait(1500);
    EXPECT_FALSE(sound.play({{5, 0}}));
    EXPECT_EQ(problems, 1);

    // The server comes: sound comes back by itself, and the tuner hears it.
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound.output().problem().isEmpty(); }, 5000));
    ASSERT_EQ(w.panel().startListening(), QString());
    ASSERT_TRUE(QTest::qWaitFor(recording, 10000));
    ASSERT_TRUE(sound.play({{4, 0}}));
    ASSERT_TRUE(hears(w.panel(), 4, 15000)) << w.panel().tunerReading()->text().toStdString();

    // Killed under the ringing note, played again while it is gone.
    ASSERT_TRUE(killServer());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.output().problem().isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.panel().listening(); }, 5000));
    EXPECT_FALSE(w.panel().tunerStatus()->text().isEmpty());
    EXPECT_FALSE(sound.play({{5, 0}}));
    EXPECT_FALSE(sound.play({{6, 0}}));
    w.clickButton("Button2"); // a glide asked of a string that cannot sound
    w.clickButton("Button2");

    // Back again: sound and tuner with no restart.
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sound.output().problem().isEmpty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.panel().listening(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor(recording, 10000));
    w.panel().tunerReading()->clear();
    ASSERT_TRUE(sound.play({{5, 0}}));
    EXPECT_TRUE(hears(w.panel(), 5, 15000)) << w.panel().tunerReading()->text().toStdString();
}

// A sink and a source plugged in while the program runs: the output's and
// the tuner's lists follow, the Sound menu's and the Tuning panel's too.
TEST(EngineServer, TheOutputAndInputChoosersFollowDevicesPluggedIn) {
    ASSERT_TRUE(serverAnswers()) << "run under scripts/with-pulseaudio.sh";
    ServerWindow w;
    sound::SoundOutput& output = w.sound().output();
    ASSERT_TRUE(output.prepare());
    ASSERT_EQ(w.panel().startListening(), QString());
    const auto outputIds = [] {
        QList<QByteArray> ids;
        for (const sound::DeviceChoice& choice : sound::SoundOutput::outputs())
            ids.push_back(choice.id);
        return ids;
    };
    ASSERT_FALSE(outputIds().isEmpty());
    EXPECT_EQ(outputIds().front(), QByteArray("ci_out")); // the default first
    int outputsChanged = 0;
    int inputsChanged = 0;
    const Connection<> countOutputs(output.devicesChanged, [&] { ++outputsChanged; });
    const Connection<> countInputs(w.ear()->inputsChanged, [&] { ++inputsChanged; });

    QProcess::execute(QStringLiteral("pactl"),
                      {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=plugged_out")});
    QProcess::execute(QStringLiteral("pactl"),
                      {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                       QStringLiteral("source_name=plugged_in")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputsChanged > 0 && inputsChanged > 0; }, 5000));
    EXPECT_TRUE(outputIds().contains(QByteArray("plugged_out")));

    Q_EMIT w.sound().outputMenu()->aboutToShow();
    QStringList offered;
    for (QAction* action : w.sound().outputMenu()->actions())
        offered.push_back(action->data().toString());
    EXPECT_TRUE(offered.contains(QStringLiteral("plugged_out"))) << offered.join(' ').toStdString();

    auto* inputs = w.panel().findChild<QComboBox*>(QStringLiteral("tunerInput"));
    ASSERT_NE(inputs, nullptr);
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(inputs, &focus);
    EXPECT_GE(inputs->findData(QByteArray("plugged_in")), 0);
}

// A middle click sounds a cell and leaves the selection; a plain click does
// only with "Play what I click", which the next window remembers; Alt+click
// stays.
TEST(EngineServer, AMiddleClickOrPlayWhatIClickSoundsACell) {
    ASSERT_TRUE(serverAnswers()) << "run under scripts/with-pulseaudio.sh";
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("tolvane.ini")), QSettings::IniFormat);
    auto form = CreateSteelGuitar();
    FormCopedentHost host(*form);
    {
        view::MainWindow window(*form, host, &settings);
        const Composition composed = composeMainWindow(*form, window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* grid = qobject_cast<QTableWidget*>(window.formWindow().widgetFor("StringGrid1"));
        sound::SoundOutput& output = composed.sound->output();
        const auto centre = [&](int string, int fret) {
            return grid->visualRect(grid->model()->index(string, fret)).center();
        };
        grid->setCurrentCell(1, 1);
        const QList<QTableWidgetItem*> selected = grid->selectedItems();

        QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, centre(4, 3));
        EXPECT_TRUE(output.sounding(4)) << output.problem().toStdString();
        EXPECT_EQ(grid->selectedItems(), selected);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::AltModifier, centre(7, 2));
        EXPECT_TRUE(output.sounding(7));
        EXPECT_EQ(grid->selectedItems(), selected);

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(5, 3));
        EXPECT_FALSE(output.sounding(5));
        EXPECT_EQ(grid->currentRow(), 5);

        QAction* toggle = composed.sound->playOnClickAction();
        ASSERT_FALSE(toggle->isChecked());
        toggle->trigger();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(6, 4));
        EXPECT_TRUE(output.sounding(6));
        EXPECT_EQ(grid->currentRow(), 6); // and it selects as always
        EXPECT_EQ(grid->currentColumn(), 4);
    }
    view::MainWindow window(*form, host, &settings);
    const Composition composed = composeMainWindow(*form, window);
    EXPECT_TRUE(composed.sound->playOnClickAction()->isChecked());
}

} // namespace
} // namespace tolvane::tests
