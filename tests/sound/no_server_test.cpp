// The program without a sound server: run with PULSE_SERVER pointing at a
// socket that does not exist. The window comes up and works; the Sound menu
// and the tuner each say in one line why there is no sound, and nothing
// blocks. The Sound menu's choices are remembered all the same.
#include "sound_window.h"

#include "form/copedent_files.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvane::tests {
namespace {

TEST(NoSoundServer, TheWindowWorksAndSaysWhyThereIsNoSound) {
    ASSERT_EQ(qgetenv("PULSE_SERVER"), QByteArray("unix:/nonexistent"));
    QElapsedTimer timer;
    timer.start();
    SoundWindow w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");

    SteelSound& sound = *w.composed.sound;
    EXPECT_FALSE(sound.playOpenStrings());
    EXPECT_FALSE(sound.play({{4, 0}}));
    Q_EMIT sound.menu()->aboutToShow();
    EXPECT_TRUE(sound.statusAction()->isVisible());
    EXPECT_FALSE(sound.statusAction()->isEnabled());
    EXPECT_TRUE(sound.statusAction()->text().startsWith(QStringLiteral("No sound")))
        << sound.statusAction()->text().toStdString();

    view::TuningPanel& panel = *w.composed.tuningPanel;
    const QString why = panel.startListening();
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(panel.listening());
    EXPECT_EQ(panel.tunerStatus()->text(), why);

    // The rest of the window is unaffected: a pedal still moves the notes,
    // and the tuner still names what it is given.
    w.clickButton("Button2");
    EXPECT_EQ(w.form->StringGrid1.cell(0, 5), "C#");
    panel.hear(274.69);
    EXPECT_EQ(panel.tunerReading()->text(), QStringLiteral("string 5 A C#4 heard 0.0"));
}

// The volume and mute a person chooses are kept in the window's settings,
// and the next window starts with them.
TEST(NoSoundServer, VolumeAndMuteAreRememberedInTheWindowsSettings) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings settings(folder.filePath(QStringLiteral("tolvane.ini")), QSettings::IniFormat);
    {
        auto form = CreateSteelGuitar();
        FormCopedentHost host(*form);
        view::MainWindow window(*form, host, &settings);
        const Composition composed = composeMainWindow(*form, window);
        QMenu* menu = composed.sound->menu();
        auto* half = menu->findChild<QAction*>(QStringLiteral("volume50"));
        ASSERT_NE(half, nullptr);
        EXPECT_FALSE(half->isChecked());
        half->trigger();
        composed.sound->muteAction()->trigger();
        EXPECT_DOUBLE_EQ(composed.sound->output().volume(), 0.5);
        EXPECT_TRUE(composed.sound->output().muted());
    }
    auto form = CreateSteelGuitar();
    FormCopedentHost host(*form);
    view::MainWindow window(*form, host, &settings);
    const Composition composed = composeMainWindow(*form, window);
    EXPECT_TRUE(
        composed.sound->menu()->findChild<QAction*>(QStringLiteral("volume50"))->isChecked());
    EXPECT_TRUE(composed.sound->muteAction()->isChecked());
    EXPECT_DOUBLE_EQ(composed.sound->output().volume(), 0.5);
    EXPECT_TRUE(composed.sound->output().muted());
}

} // namespace
} // namespace tolvane::tests
