// The program without a sound server: run with PULSE_SERVER pointing at a
// socket that does not exist. The window comes up and works; the Sound menu
// and the tuner each say in one line why there is no sound, and nothing
// blocks.
#include "sound_window.h"

#include "app/copedent_files.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>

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

} // namespace
} // namespace tolvane::tests
