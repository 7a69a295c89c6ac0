// The tuner as a player meets it, through a real sound server: plucked
// tones played into the private PulseAudio's null sink and heard through
// its monitor. Silence shows nothing; a note's reading is held when it ends,
// at its steady value and never its tail's; Stop and a copedent loaded clear
// it; a vibrato is damped; and the guided walk goes through a whole E9th
// chart of tones made at its targets. Run under scripts/with-pulseaudio.sh.
#include "sound_window.h"

#include "audio/pluck.h"
#include "audio/wav.h"
#include "form/copedent_files.h"
#include "tuning/live_tuner.h"
#include "view/tuning/tuner_seat.h"
#include "view/tuning/tuning_walk_view.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tolvane::tests {
namespace {

constexpr int Rate = 48000;
using State = tuning::LiveTuner::State;

bool recording() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                          QStringLiteral("source-outputs")});
    return pactl.waitForFinished(5000) && !pactl.readAllStandardOutput().trimmed().isEmpty();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A plucked string at `hertz` for `seconds`, then cut off within 30 ms: the
// tail the tuner must not show.
std::vector<float> pluckedTone(double hertz, double seconds, std::uint32_t seed = 7) {
    audio::PluckedString string(Rate);
    string.pluck(hertz, seed);
    std::vector<float> samples(static_cast<std::size_t>(Rate * (seconds + 0.5)), 0.0f);
    const auto sounding = static_cast<std::size_t>(Rate * seconds);
    string.addTo(std::span<float>(samples).first(sounding));
    string.release();
    string.addTo(std::span<float>(samples).subspan(sounding));
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::abs(s));
    for (float& s : samples)
        s *= 0.5f / peak;
    return samples;
}

// A bowed-like tone with a vibrato of `depth` cents at `rate` Hz.
std::vector<float> vibratoTone(double hertz, double depth, double rate, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(Rate * seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f =
            hertz * std::exp2(depth * std::sin(2 * std::numbers::pi * rate * t) / 1200);
        phase += 2 * std::numbers::pi * f / Rate;
        samples[i] = static_cast<float>(0.2 * std::sin(phase) + 0.1 * std::sin(2 * phase) +
                                        0.05 * std::sin(3 * phase));
    }
    return samples;
}

class TunerListen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            << "run under scripts/with-pulseaudio.sh";
        ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");
        w.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
        panel = w.composed.tuningPanel;
        ASSERT_EQ(panel->startListening(), QString());
        ASSERT_TRUE(QTest::qWaitFor(recording, 10000)) << "the tuner's stream never showed";
        ASSERT_TRUE(dir.isValid());
    }

    // Plays the samples into the default sink, in the background.
    void play(const std::vector<float>& samples) {
        const QString path = dir.filePath(QStringLiteral("tone%1.wav").arg(++files));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = audio::toWav(samples, Rate);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        ASSERT_TRUE(QProcess::startDetached(QStringLiteral("paplay"), {path}));
    }

    tuning::LiveTuner& live() { return panel->liveTuner(); }

    // The readings while live, until the note is held for good (a moment's
    // hold in mid-note, a frame the server dropped on a busy machine, is
    // not the note's end), or `timeout` ms.
    std::vector<double> liveUntilHeld(int timeout = 8000) {
        std::vector<double> cents;
        bool wasLive = false;
        int heldLooks = 0;
        (void)QTest::qWaitFor(
            [&] {
                if (live().state() == State::Live) {
                    wasLive = true;
                    heldLooks = 0;
                    cents.push_back(live().reading()->cents);
                }
                heldLooks = live().state() == State::Held ? heldLooks + 1 : 0;
                return wasLive && heldLooks >= 25;
            },
            timeout);
        return cents;
    }

    SoundWindow w;
    view::TuningPanel* panel = nullptr;
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(TunerListen, SilenceShowsNothingAndAFadedNoteHoldsItsSteadyReading) {
    // Silence: the input's level sits at the floor and nothing is shown.
    for (int look = 0; look < 25; ++look) {
        QTest::qWait(40);
        EXPECT_EQ(live().state(), State::None);
    }
    EXPECT_EQ(panel->tunerReading()->text(), "no reading");

    struct Tone {
        const char* what;
        double hertz;
    };
    // String 3's target exactly, and a B2 tuned 7 cents flat of equal.
    for (const Tone& tone :
         {Tone{"412.03 Hz", 412.03}, Tone{"B2 7 cents flat", 123.4708 * std::exp2(-7.0 / 1200)}}) {
        SCOPED_TRACE(tone.what);
        play(pluckedTone(tone.hertz, 1.6));
        const std::vector<double> readings = liveUntilHeld();
        ASSERT_GE(readings.size(), 10U) << panel->tunerReading()->text().toStdString();
        const double steady =
            median(std::vector<double>(readings.begin() + readings.size() / 2, readings.end()));
        ASSERT_EQ(live().state(), State::Held);
        const double held = live().reading()->cents;
        EXPECT_NEAR(held, steady, 0.3);
        EXPECT_TRUE(panel->tunerReading()->text().endsWith(QStringLiteral(" (held)")));
        // The tail has passed: the held reading stays as it was.
        QTest::qWait(800);
        ASSERT_EQ(live().state(), State::Held);
        EXPECT_DOUBLE_EQ(live().reading()->cents, held);
        std::printf("%s: steady %+.2f, held %+.2f cents over %zu live readings\n", tone.what,
                    steady, held, readings.size());
    }

    // Stop clears it; listening again shows nothing until a note.
    panel->stopListening();
    EXPECT_EQ(live().state(), State::None);
    EXPECT_EQ(panel->tunerReading()->text(), "no reading");
    ASSERT_EQ(panel->startListening(), QString());
    play(pluckedTone(329.63, 1.0));
    liveUntilHeld();
    ASSERT_EQ(live().state(), State::Held);
    // A copedent loaded clears it.
    ASSERT_EQ(choosePresetCopedent(*w.form, "Classic"), "");
    EXPECT_EQ(live().state(), State::None);
    EXPECT_EQ(panel->tunerReading()->text(), "no reading");
}

TEST_F(TunerListen, AVibratoOfFiveCentsMovesTheReadingAtMostACent) {
    play(vibratoTone(246.94, 5.0, 5.0, 4.0));
    std::vector<double> cents;
    (void)QTest::qWaitFor(
        [&] {
            if (live().state() == State::Live)
                cents.push_back(live().reading()->cents);
            return live().state() == State::Held;
        },
        10000);
    ASSERT_GE(cents.size(), 60U);
    // Settled: past the first second of readings.
    const std::vector<double> settled(cents.begin() + static_cast<long>(cents.size() / 3),
                                      cents.end());
    const auto [low, high] = std::minmax_element(settled.begin(), settled.end());
    const double centre = median(settled);
    std::printf("vibrato +-5 cents at 5 Hz: shown %+.2f to %+.2f about %+.2f\n", *low, *high,
                centre);
    EXPECT_LE(*high - centre, 1.0);
    EXPECT_LE(centre - *low, 1.0);
}

TEST_F(TunerListen, TheWalkGoesThroughAWholeE9thChartOfTonesAtItsTargets) {
    QTest::keyClick(w.window.get(), Qt::Key_T, Qt::AltModifier);
    QWidget* tools = QApplication::activePopupWidget();
    ASSERT_NE(tools, nullptr);
    QTest::keyClick(tools, Qt::Key_N);
    auto* seat = w.window->findChild<view::TunerSeat*>(QStringLiteral("tunerSeat"));
    ASSERT_NE(seat, nullptr);
    view::TuningWalkView& walk = *seat->walk();
    QTest::mouseClick(walk.startButton(), Qt::LeftButton);
    ASSERT_TRUE(walk.walk().walking());
    const int count = walk.walk().count();
    while (!walk.walk().finished()) {
        const int index = walk.walk().index();
        const tuning::WalkStep step = walk.walk().step();
        SCOPED_TRACE(step.text);
        // A plucked tone at the step's target, as a string tuned to it
        // sounds under the stance the walk set up in the window.
        bool moved = false;
        for (int pluck = 0; pluck < 4 && !moved; ++pluck) {
            play(pluckedTone(step.cell.hertz, 2.5, static_cast<std::uint32_t>(pluck + 1)));
            moved = QTest::qWaitFor([&] { return walk.walk().index() != index; }, 6000);
        }
        ASSERT_TRUE(moved) << "stuck at " << walk.progressLabel()->text().toStdString() << ": "
                           << panel->tunerReading()->text().toStdString();
        ASSERT_EQ(walk.walk().index(), index + 1);
    }
    EXPECT_EQ(walk.progressLabel()->text(), "done");
    // The drops the walk measured, each near none: the tones knew no cabinet.
    const auto& drops = w.form->copedent().tuning.drops;
    EXPECT_EQ(drops.size(), 4U); // A, B, C, then A+B
    for (const auto& [place, tenths] : drops)
        EXPECT_GE(tenths, -5) << copedent::stanceName(place.stance);
    std::printf("walked %d steps\n", count);
}

} // namespace
} // namespace tolvane::tests
