// Each of the ten strings played alone through the window's sound, against
// a private sound server (scripts/with-pulseaudio.sh): it sounds, and no
// other string does, string 10 as much as string 1.
#include "sound_window.h"

#include "form/copedent_files.h"
#include "sound/sound_output.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane::tests {
namespace {

TEST(EveryString, EachOfTheTenSoundsAloneThroughTheSink) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        << "run under scripts/with-pulseaudio.sh";
    SoundWindow w;
    ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    SteelSound& sound = *w.composed.sound;
    // The engine takes events on its own thread: a release is heard once the
    // audio thread has rendered it, and a pluck once it has rendered that.
    const auto silent = [&sound] {
        for (int string = 1; string <= 10; ++string) {
            if (sound.output().sounding(string))
                return false;
        }
        return true;
    };
    // Long enough for the stream to render several periods.
    constexpr int RenderedMs = 200;
    for (int string = 1; string <= 10; ++string) {
        SCOPED_TRACE("string " + std::to_string(string));
        sound.output().releaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(silent(), 2000);
        ASSERT_TRUE(sound.play({{string, 0}})) << sound.output().problem().toStdString();
        QTest::qWait(RenderedMs);
        for (int other = 1; other <= 10; ++other)
            EXPECT_EQ(sound.output().sounding(other), other == string) << "string " << other;
    }
    // All ten strummed: every one sounds, the last ones after their turn.
    sound.output().releaseAll();
    QTRY_VERIFY_WITH_TIMEOUT(silent(), 2000);
    ASSERT_TRUE(sound.playOpenStrings());
    QTest::qWait(RenderedMs + 600);
    for (int string = 1; string <= 10; ++string)
        EXPECT_TRUE(sound.output().sounding(string)) << "string " << string;
}

} // namespace
} // namespace tolvane::tests
