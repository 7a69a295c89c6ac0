// libpulse as the program meets it at run time: not loaded while the window
// starts and is painted, loaded by the first note; and, on a machine where it
// cannot be loaded (the loader finds under its name a file that is no
// library, or a library that is not libpulse), the window still works, and the Sound menu,
// the output choices and the tuner each say why in one line.
#include "sound_window.h"

#include "form/copedent_files.h"
#include "sound/pulse_link.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <span>
#include <string>

namespace tolvane::tests {
namespace {

bool libpulseLoaded() {
    void* handle = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Renders nothing: the links below never reach a server.
class Silence : public sound::PulseLink::Client {
public:
    void render(std::span<float> out) override { std::fill(out.begin(), out.end(), 0.0F); }
    void capture(std::span<const float>) override {}
};

TEST(PulseLibrary, IsLoadedByTheFirstNoteNotByTheWindow) {
    ASSERT_EQ(qgetenv("PULSE_SERVER").toStdString(), "unix:/nonexistent");
    SoundWindow w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");
    w.clickButton("Button2");
    EXPECT_FALSE(libpulseLoaded());

    // No server answers, but the library was needed to ask.
    EXPECT_FALSE(w.composed.sound->playOpenStrings());
    EXPECT_TRUE(libpulseLoaded());
    EXPECT_EQ(w.composed.sound->output().problem(),
              QStringLiteral("No sound: no output device (is a sound server running?)"));
}

// What each part of the program says when libpulse cannot be used: every
// line names the library file and the same reason.
void expectEverywhereSays(const QString& reason) {
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_FALSE(reason.contains(QLatin1Char('\n'))) << reason.toStdString();
    SoundWindow w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");

    // Before any note, the Sound menu's status asks for the output devices.
    SteelSound& sound = *w.composed.sound;
    Q_EMIT sound.menu()->aboutToShow();
    EXPECT_TRUE(sound.statusAction()->isVisible());
    EXPECT_EQ(sound.statusAction()->text(), QStringLiteral("No sound: ") + reason);

    EXPECT_FALSE(sound.playOpenStrings());
    EXPECT_FALSE(sound.play({{4, 0}}));
    EXPECT_EQ(sound.output().problem(), QStringLiteral("No sound: ") + reason);
    EXPECT_FALSE(libpulseLoaded());
    // The output tries again every second; the answer stays the same.
    QTest::qWait(1200);
    EXPECT_EQ(sound.output().problem(), QStringLiteral("No sound: ") + reason);
    Q_EMIT sound.menu()->aboutToShow();
    EXPECT_EQ(sound.statusAction()->text(), QStringLiteral("No sound: ") + reason);

    view::TuningPanel& panel = *w.composed.tuningPanel;
    const QString why = panel.startListening();
    EXPECT_TRUE(why.endsWith(reason)) << why.toStdString();
    EXPECT_FALSE(panel.listening());
    EXPECT_EQ(panel.tunerStatus()->text(), why);

    // The window is unaffected: a pedal still moves the notes.
    w.clickButton("Button2");
    EXPECT_EQ(w.form->StringGrid1.cell(0, 5), "C#");
}

// The link's own answer, for both directions, and the device lists'.
QString linkSays() {
    Silence silence;
    std::string first;
    for (const auto direction :
         {sound::PulseLink::Direction::Output, sound::PulseLink::Direction::Input}) {
        sound::PulseLink link(direction, silence, 0.015);
        const std::string why = link.open();
        EXPECT_EQ(link.state(), sound::PulseLink::State::Off);
        std::string listed;
        EXPECT_TRUE(sound::PulseLink::devices(direction, &listed).empty());
        EXPECT_EQ(listed, why);
        if (first.empty())
            first = why;
        EXPECT_EQ(why, first);
        // Closing a link that never opened is harmless.
        link.close();
    }
    return QString::fromStdString(first);
}

TEST(PulseLibrary, ABrokenLibraryIsSaidAndNothingCrashes) {
    ASSERT_TRUE(qgetenv("LD_LIBRARY_PATH").endsWith("broken-pulse"));
    const QString reason = linkSays();
    EXPECT_TRUE(reason.startsWith(
        QStringLiteral("PulseAudio's library (libpulse.so.0) could not be loaded: ")))
        << reason.toStdString();
    expectEverywhereSays(reason);
}

TEST(PulseLibrary, ALibraryWithoutPulsesFunctionsIsSaidAndNothingCrashes) {
    ASSERT_TRUE(qgetenv("LD_LIBRARY_PATH").endsWith("not-pulse"));
    const QString reason = linkSays();
    EXPECT_TRUE(
        reason.startsWith(QStringLiteral("PulseAudio's library (libpulse.so.0) has no pa_")))
        << reason.toStdString();
    expectEverywhereSays(reason);
}

} // namespace
} // namespace tolvane::tests
