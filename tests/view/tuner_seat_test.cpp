// The tuner's seat view in the composed main window, on Qt's offscreen
// platform, fed the detector's frames as the sound device gives them: what a
// player reads from the seat (large type, the in-tune sign, a held reading
// dimmed), what clears it, what a screen reader hears, the guided walk, and
// the cabinet drop measured with the tuner. Its screenshots go to the
// screenshots folder.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "tests/common/composed_window.h"
#include "view/tuning/tuner_seat.h"
#include "view/tuning/tuning_panel.h"
#include "view/tuning/tuning_walk_view.h"
#include "view/window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tolvane {
namespace {

using copedent::NeckId;

constexpr double E4 = 329.6275569; // string 4's target on Standard E9th
constexpr double E3 = E4 / 2;      // string 8's

double at(double hertz, double cents) {
    return hertz * std::exp2(cents / 1200.0);
}

class TunerSeatTest : public tests::ComposedWindowFixture {
protected:
    void SetUp() override {
        openWith("Standard");
        if (HasFatalFailure())
            return;
        panel = composed.tuningPanel;
    }

    // Tools > Tuner, from the keyboard.
    void openSeat() {
        QTest::keyClick(window.get(), Qt::Key_T, Qt::AltModifier);
        QWidget* tools = QApplication::activePopupWidget();
        ASSERT_NE(tools, nullptr);
        QTest::keyClick(tools, Qt::Key_N);
        QApplication::processEvents();
        seat = window->findChild<view::TunerSeat*>(QStringLiteral("tunerSeat"));
        ASSERT_NE(seat, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(seat));
        ASSERT_TRUE(QTest::qWaitForWindowActive(seat));
    }

    // `seconds` of frames of a note, as the sound device gives them.
    void play(double hertz, double seconds, double level = -20.0) {
        for (double t = 0; t < seconds; t += 2048.0 / 48000.0)
            panel->takeFrame(hertz, level);
        QApplication::processEvents();
    }
    void silence(int frames = 5) {
        for (int i = 0; i < frames; ++i)
            panel->takeFrame(std::nullopt, -90.0);
        QApplication::processEvents();
    }

    void clickPedal(const char* name) {
        QTest::mouseClick(window->formWindow().widgetFor(name), Qt::LeftButton);
        QApplication::processEvents();
    }

    QString spoken() const {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(seat->spokenLabel());
        return iface ? iface->text(QAccessible::Name) : QString();
    }

    view::TuningPanel* panel = nullptr;
    view::TunerSeat* seat = nullptr;
};

TEST_F(TunerSeatTest, ToolsTunerOpensItFloatingWithTypeReadFromTheSeat) {
    openSeat();
    EXPECT_TRUE(seat->isWindow());
    seat->resize(1366, 768);
    QApplication::processEvents();
    play(at(E4, 0.4), 0.5);
    EXPECT_EQ(seat->stringLabel()->text(), "String 4  E4");
    EXPECT_EQ(seat->centsLabel()->text(), "+0.4 cents");
    EXPECT_EQ(seat->inTuneLabel()->text(), "✔ in tune");
    // The string and note at least 48 pixels tall, and taller in a bigger window.
    const QFontMetrics big(seat->stringLabel()->font());
    EXPECT_GE(big.ascent(), 48);
    EXPECT_GE(seat->stringLabel()->height(), big.height());
    const int pixels = seat->stringLabel()->font().pixelSize();
    seat->resize(1900, 1060);
    QApplication::processEvents();
    EXPECT_GT(seat->stringLabel()->font().pixelSize(), pixels);
    seat->resize(1366, 768);
    QApplication::processEvents();

    // Out of tune: no sign of it being in tune, the way to go instead.
    play(at(E4, -6.3), 1.5);
    EXPECT_EQ(seat->centsLabel()->text(), "-6.3 cents");
    EXPECT_EQ(seat->inTuneLabel()->text(), "▼ flat");
    EXPECT_EQ(seat->needle()->value(), -6);
    EXPECT_NEAR(seat->needle()->cents(), -6.3, 0.05);

    play(at(E4, 0.2), 2.0);
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/tuner-seat-%1-%2x.png")
                             .arg(QGuiApplication::platformName())
                             .arg(seat->devicePixelRatio());
    ASSERT_TRUE(seat->grab().save(path));
    silence();
    const QString held = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/tuner-seat-held-%1-%2x.png")
                             .arg(QGuiApplication::platformName())
                             .arg(seat->devicePixelRatio());
    ASSERT_TRUE(seat->grab().save(held));
}

TEST_F(TunerSeatTest, F11FillsTheScreenAndEscapeLeavesIt) {
    openSeat();
    QTest::keyClick(seat, Qt::Key_F11);
    QApplication::processEvents();
    EXPECT_TRUE(seat->isFullScreen());
    EXPECT_GE(seat->stringLabel()->font().pixelSize(), 48);
    QTest::keyClick(seat, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(seat->isFullScreen());
    EXPECT_TRUE(seat->isVisible());
}

TEST_F(TunerSeatTest, AFadedNoteIsHeldDimmedAndStopLoadAndTuningClearIt) {
    openSeat();
    // Silence and noise: no reading.
    silence(20);
    EXPECT_EQ(seat->stringLabel()->text(), "–");
    for (int i = 0; i < 30; ++i)
        panel->takeFrame(80.0 + 37.0 * i, -15.0);
    EXPECT_EQ(seat->stringLabel()->text(), "–");
    EXPECT_EQ(panel->tunerReading()->text(), "no reading");
    EXPECT_EQ(seat->levelMeter()->value(), -15);

    const auto heldThenCleared = [&](const std::function<void()>& clear, const char* what) {
        SCOPED_TRACE(what);
        play(at(E3, 2.5), 1.0);
        EXPECT_EQ(seat->stringLabel()->text(), "String 8  E3");
        EXPECT_TRUE(seat->stringLabel()->isEnabled());
        EXPECT_EQ(seat->heldLabel()->text(), "");
        silence();
        EXPECT_EQ(seat->stringLabel()->text(), "String 8  E3");
        EXPECT_EQ(seat->centsLabel()->text(), "+2.5 cents");
        EXPECT_EQ(seat->heldLabel()->text(), "held");
        EXPECT_FALSE(seat->stringLabel()->isEnabled());
        EXPECT_EQ(panel->tunerReading()->text(), "string 8 open E3 heard +2.5 (held)");
        EXPECT_FALSE(panel->tunerReading()->isEnabled());
        clear();
        QApplication::processEvents();
        EXPECT_EQ(seat->stringLabel()->text(), "–");
        EXPECT_EQ(panel->tunerReading()->text(), "no reading");
    };
    heldThenCleared([&] { panel->stopListening(); }, "Stop");
    heldThenCleared([&] { ASSERT_EQ(host->choosePreset("Standard"), ""); }, "a copedent loaded");
    heldThenCleared(
        [&] {
            copedent::Tuning tuning = form->copedent().tuning;
            tuning.offset = 10;
            form->setTuning(tuning);
        },
        "the tuning changed");
}

TEST_F(TunerSeatTest, AScreenReaderHearsTheReadingOnAStringChangeAndAtMostOnceASecond) {
    openSeat();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(seat->spokenLabel());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Notification);
    play(at(E4, 0.5), 0.5);
    EXPECT_EQ(spoken(), "string 4, E 4, plus 0.5 cents, in tune");
    // Twenty readings a second, the same string: the reader keeps up.
    play(at(E4, 3.0), 1.0);
    EXPECT_EQ(seat->centsLabel()->text(), "+3.0 cents");
    EXPECT_EQ(spoken(), "string 4, E 4, plus 0.5 cents, in tune");
    // Another string is spoken at once.
    play(at(E3, -4.0), 0.5);
    EXPECT_EQ(spoken(), "string 8, E 3, minus 4.0 cents, not in tune");
    play(at(E3, -2.0), 1.0);
    QTest::qWait(1100);
    play(at(E3, -2.0), 0.1);
    EXPECT_EQ(spoken(), "string 8, E 3, minus 2.0 cents, not in tune");
    // The needle's value is the cents.
    QAccessibleInterface* needle = QAccessible::queryAccessibleInterface(seat->needle());
    ASSERT_NE(needle, nullptr);
    ASSERT_NE(needle->valueInterface(), nullptr);
    EXPECT_EQ(needle->valueInterface()->currentValue().toInt(), -2);
}

TEST_F(TunerSeatTest, TheStrobeDriftsWithTheErrorAndStandsStillInTune) {
    openSeat();
    play(E4, 0.5);
    const double still = seat->strobe()->phase();
    QTest::qWait(300);
    EXPECT_DOUBLE_EQ(seat->strobe()->phase(), still);
    play(at(E4, 8.0), 3.0);
    const double before = seat->strobe()->phase();
    QTest::qWait(500);
    const double sharp = seat->strobe()->phase() - before;
    EXPECT_GT(sharp, 0.5 * 8.0 * 0.4);
    EXPECT_LT(sharp, 8.0 * 0.8);
    play(at(E4, -8.0), 3.0);
    const double back = seat->strobe()->phase();
    QTest::qWait(500);
    EXPECT_LT(seat->strobe()->phase() - back, -0.5 * 8.0 * 0.4);
}

TEST_F(TunerSeatTest, TheWalkTakesThePlayerThroughTheChartEngagingEachStance) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("walk.ini")), QSettings::IniFormat);
    panel->setSettings(&settings);
    openSeat();
    view::TuningWalkView& walk = *seat->walk();
    QTest::mouseClick(walk.startButton(), Qt::LeftButton);
    const int count = walk.walk().count();
    EXPECT_EQ(walk.stepLabel()->text(), "Open: tune string 4 to E4, 0.0 cents");
    EXPECT_EQ(walk.progressLabel()->text(), QStringLiteral("1 of %1").arg(count));
    // In tune for a second moves it on; less does not.
    play(at(E4, 0.3), 0.8);
    EXPECT_EQ(walk.walk().index(), 0);
    play(at(E4, 0.3), 0.4);
    EXPECT_EQ(walk.stepLabel()->text(), "Open: tune string 8 to E3, 0.0 cents");
    // Space, Next, Skip and Back.
    QTest::keyClick(seat, Qt::Key_Space);
    EXPECT_EQ(walk.walk().index(), 2);
    while (walk.walk().index() < 10)
        QTest::mouseClick(walk.nextButton(), Qt::LeftButton);
    EXPECT_EQ(walk.stepLabel()->text(), "Hold A: tune string 5 to C#4, -15.6 cents");
    EXPECT_EQ(walk.progressLabel()->text(), QStringLiteral("11 of %1").arg(count));
    // The window follows: pedal A down, string 5 sounds C#.
    EXPECT_EQ(form->StringGrid1.cell(0, 5), "C#");
    play(at(274.69, 0.0), 1.5);
    EXPECT_EQ(walk.walk().index(), 11);
    QTest::mouseClick(walk.skipButton(), Qt::LeftButton);
    EXPECT_EQ(walk.walk().index(), 12);
    QTest::mouseClick(walk.backButton(), Qt::LeftButton);
    QTest::mouseClick(walk.backButton(), Qt::LeftButton);
    QTest::mouseClick(walk.backButton(), Qt::LeftButton);
    EXPECT_EQ(walk.walk().index(), 9);
    EXPECT_EQ(form->StringGrid1.cell(0, 5), "B") << "an open step releases the pedal";
    // Stopped and started again, it takes up where it stopped.
    QTest::mouseClick(walk.startButton(), Qt::LeftButton);
    EXPECT_FALSE(walk.walk().walking());
    QTest::mouseClick(walk.startButton(), Qt::LeftButton);
    EXPECT_EQ(walk.walk().index(), 9);
    EXPECT_EQ(settings.value(QStringLiteral("tuner/walk/E9th")).toInt(), 9);
}

TEST_F(TunerSeatTest, ADropIsMeasuredWithTheTunerAndMovesTheOpenStringsTarget) {
    openSeat();
    panel->show();
    clickPedal("Button2");
    clickPedal("Button3");
    // With A and B down, string 4 (left alone) reads 1.8 cents flat.
    play(at(E4, -1.8), 1.0);
    QTest::mouseClick(panel->measureDropButton(), Qt::LeftButton);
    const copedent::DropPlace ab{NeckId::E9th, 3};
    ASSERT_TRUE(form->copedent().tuning.drops.contains(ab));
    EXPECT_EQ(form->copedent().tuning.drops.at(ab), -18);
    EXPECT_EQ(panel->dropList()->rowCount(), 1);
    // Now the same string reads in tune against its dropped target.
    play(at(E4, -1.8), 1.0);
    EXPECT_EQ(panel->tunerReading()->text(), "string 4 open E4 heard 0.0 drop -1.8");
    EXPECT_EQ(seat->inTuneLabel()->text(), "✔ in tune");
    EXPECT_EQ(seat->centsLabel()->text(), "0.0 cents  (drop -1.8)");
    // Measured again with the drop in force, it stays what it is.
    QTest::mouseClick(panel->measureDropButton(), Qt::LeftButton);
    EXPECT_EQ(form->copedent().tuning.drops.at(ab), -18);
    // A string the stance pulls cannot measure it.
    play(at(274.69, 0.0), 1.0);
    QTest::mouseClick(panel->measureDropButton(), Qt::LeftButton);
    EXPECT_EQ(form->copedent().tuning.drops.at(ab), -18);
}

// Universal 12: RKR lowers string 2 a semitone at its felt stop and two at
// full travel. Strings 4 and 8 are E4 and E3 there too, RKR leaves them alone.
class UniversalTunerSeatTest : public TunerSeatTest {
protected:
    void SetUp() override {
        TunerSeatTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(host->choosePreset("Universal 12"), "");
        rkr = *copedent::controlIndex(form->copedent().controls, "RKR");
    }
    QWidget* rkrButton() const {
        return window->formWindow().widgetFor(form->buttonOf(rkr).name());
    }
    int rkr = 0;
};

TEST_F(UniversalTunerSeatTest, ADropIsMeasuredWithALeverAtItsHalfStop) {
    openSeat();
    panel->show();
    // A Shift+click: RKR at its half stop.
    QTest::mouseClick(rkrButton(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(form->stateOf(rkr), copedent::ControlState::Half);
    play(at(E4, -0.9), 1.0);
    QTest::mouseClick(panel->measureDropButton(), Qt::LeftButton);
    const copedent::DropPlace half{NeckId::E9th, 0, copedent::Stance{1} << rkr};
    ASSERT_TRUE(form->copedent().tuning.drops.contains(half));
    EXPECT_EQ(form->copedent().tuning.drops.at(half), -9);
    EXPECT_FALSE(form->copedent().tuning.drops.contains({NeckId::E9th, copedent::Stance{1} << rkr}))
        << "the half stop's drop is not the full stop's";
    EXPECT_EQ(panel->dropList()->item(0, 1)->text(), "RKR/half");
    // The tuner aims the open strings by it while RKR stays at its half stop.
    play(at(E4, -0.9), 1.0);
    EXPECT_EQ(panel->tunerReading()->text(), "string 4 open E4 heard 0.0 drop -0.9");
    // At its full stop it is another stance, with no drop measured.
    QTest::mouseClick(rkrButton(), Qt::LeftButton);
    QTest::mouseClick(rkrButton(), Qt::LeftButton);
    ASSERT_EQ(form->stateOf(rkr), copedent::ControlState::Engaged);
    play(at(E4, -0.9), 1.0);
    EXPECT_EQ(panel->tunerReading()->text(), "string 4 open E4 heard -0.9");
}

TEST_F(UniversalTunerSeatTest, TheWalkHoldsALeverAtItsHalfStopForItsColumn) {
    openSeat();
    view::TuningWalkView& walk = *seat->walk();
    QTest::mouseClick(walk.startButton(), Qt::LeftButton);
    const auto steps = walk.walk().steps();
    const auto halfStep =
        std::find_if(steps.begin(), steps.end(), [](const tuning::WalkStep& step) {
            return step.text.starts_with("Hold RKR/half:");
        });
    ASSERT_NE(halfStep, steps.end());
    while (walk.walk().index() < halfStep - steps.begin())
        QTest::mouseClick(walk.nextButton(), Qt::LeftButton);
    EXPECT_EQ(walk.stepLabel()->text(), "Hold RKR/half: tune string 2 to D4, +17.6 cents");
    EXPECT_EQ(form->stateOf(rkr), copedent::ControlState::Half);
    EXPECT_EQ(form->StringGrid1.cell(0, 2), "D");
    // In tune at the half stop's target moves it on, to the full stop.
    play(at(halfStep->cell.hertz, 0.2), 1.5);
    EXPECT_EQ(walk.stepLabel()->text(), "Hold RKR: tune string 2 to C#4, -15.6 cents");
    EXPECT_EQ(form->stateOf(rkr), copedent::ControlState::Engaged);
    EXPECT_EQ(form->StringGrid1.cell(0, 2), "C#");
    QTest::mouseClick(walk.backButton(), Qt::LeftButton);
    EXPECT_EQ(form->stateOf(rkr), copedent::ControlState::Half);
}

} // namespace
} // namespace tolvane
