// The program heard by itself through a real sound server: strings of a grip
// played through its own sink, heard through its own tuner. Run under
// scripts/with-pulseaudio.sh, whose null sink's monitor is the default
// input; the server's remap adds a little pitch bias, so each string's
// median reading must lie within 2 cents of its target, not the half cent
// the files hold.
#include "sound_window.h"

#include "form/copedent_files.h"
#include "form/sounding.h"
#include "sound/sound_output.h"

#include <QProcess>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace tolvane::tests {
namespace {

// Whether the server lists a recording stream: until it does, what plays is
// lost to the tuner.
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

TEST(ListenBack, TheTunerHearsEachStringOfAGripThroughTheSoundServer) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        << "run under scripts/with-pulseaudio.sh";
    SoundWindow w;
    ASSERT_EQ(choosePresetCopedent(*w.form, "Standard"), "");
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    // The grip's stance: pedals A and B down, the A chord at the open frets.
    w.clickButton("Button2");
    w.clickButton("Button3");

    view::TuningPanel& panel = *w.composed.tuningPanel;
    ASSERT_EQ(panel.startListening(), QString());
    ASSERT_TRUE(QTest::qWaitFor(recording, 10000)) << "the tuner's stream never showed";
    SteelSound& sound = *w.composed.sound;
    auto* grid = qobject_cast<QTableWidget*>(w.window->formWindow().widgetFor("StringGrid1"));
    ASSERT_NE(grid, nullptr);
    // New streams move their first samples about a second late, later on a
    // busy machine: a first note, until the tuner hears it.
    ASSERT_TRUE(sound.play({{1, 0}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel.tunerReading()->text().startsWith(QStringLiteral("string")); }, 15000))
        << "the tuner never heard the sink: " << panel.tunerReading()->text().toStdString();
    // E4 open, C#4 (pedal A), A3 (pedal B), and fret 5 of string 8: E3
    // raised to an equal A3, which the tuner names string 6's A3 (its just
    // target 2 cents flat of equal) heard 2 cents sharp.
    const std::vector<SoundCell> grip{{4, 0}, {5, 0}, {6, 0}, {8, 5}};
    const tuning::Targets targets = soundingTargets(*w.form);
    const double reference = w.form->copedent().tuning.reference / 10.0;
    for (const SoundCell& cell : grip) {
        const tuning::Reading expected =
            tuning::hear(targets, reference, *fretHertz(targets, cell.string, cell.fret));
        ASSERT_TRUE(expected.target);
        const int named = expected.target->place.string;
        sound.output().releaseAll();
        QTest::qWait(150);
        if (cell.fret == 0) {
            ASSERT_TRUE(sound.play({cell})) << sound.output().problem().toStdString();
        } else {
            // A fretted cell as a person sounds it: Alt and a click, which
            // leaves the grid's selection as it was.
            const QList<QTableWidgetItem*> selected = grid->selectedItems();
            const QRect place = grid->visualRect(grid->model()->index(cell.string, cell.fret));
            ASSERT_TRUE(grid->viewport()->rect().contains(place.center()));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::AltModifier, place.center());
            EXPECT_EQ(grid->selectedItems(), selected);
        }
        // Whatever the panel shows from here on, the tuner heard after the
        // pluck. Past the attack, the frame still holding the last note,
        // the ring is read as a person reads it: the line, every 40 ms.
        panel.tunerReading()->clear();
        QTest::qWait(350);
        std::vector<double> cents;
        std::map<int, int> strings;
        QString last;
        for (int look = 0; look < 30; ++look) {
            QTest::qWait(40);
            last = panel.tunerReading()->text();
            if (const auto heard = heardString(last)) {
                ++strings[heard->string];
                if (heard->string == named)
                    cents.push_back(heard->cents);
            }
        }
        ASSERT_GE(cents.size(), 5u)
            << "string " << cell.string << ": too few readings (" << last.toStdString() << ")";
        EXPECT_NEAR(median(cents), expected.cents, 2.0) << "string " << cell.string;
        int others = 0;
        for (const auto& [string, count] : strings)
            others += string == named ? 0 : count;
        EXPECT_LE(others, static_cast<int>(cents.size()) / 4)
            << "string " << cell.string << " heard as another string too often";
        std::printf("string %d fret %d: heard as string %d, median %+.1f cents (expected %+.1f) "
                    "over %zu readings\n",
                    cell.string, cell.fret, named, median(cents), expected.cents, cents.size());
    }

    // Pedal A pressed under a ringing string 5: the string glides from B3
    // to C#4, and the tuner follows it to the pedal's own target.
    w.clickButton("Button2");
    w.clickButton("Button3");
    sound.output().releaseAll();
    QTest::qWait(150);
    ASSERT_TRUE(sound.play({{5, 0}}));
    QTest::qWait(500);
    const auto before = heardString(panel.tunerReading()->text());
    ASSERT_TRUE(before && before->string == 5) << panel.tunerReading()->text().toStdString();
    EXPECT_TRUE(panel.tunerReading()->text().startsWith(QStringLiteral("string 5 open B3")));
    EXPECT_NEAR(before->cents, 0.0, 2.0);
    w.clickButton("Button2");
    panel.tunerReading()->clear();
    QTest::qWait(450);
    std::vector<double> glided;
    for (int look = 0; look < 10; ++look) {
        QTest::qWait(40);
        const auto heard = heardString(panel.tunerReading()->text());
        if (heard && heard->string == 5 &&
            panel.tunerReading()->text().startsWith(QStringLiteral("string 5 A C#4")))
            glided.push_back(heard->cents);
    }
    ASSERT_GE(glided.size(), 5u) << panel.tunerReading()->text().toStdString();
    EXPECT_NEAR(median(glided), 0.0, 2.0);
    std::printf("string 5 glided to C#4 under pedal A: median %+.1f cents over %zu readings\n",
                median(glided), glided.size());

    EXPECT_EQ(sound.output().problem(), QString());

    // The server goes away under a ringing note: the sound and the listening
    // stop cleanly, each saying why, and the window goes on.
    ASSERT_TRUE(sound.play({{4, 0}}));
    QTest::qWait(200);
    QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.listening(); }, 10000));
    EXPECT_FALSE(panel.tunerStatus()->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sound.output().problem().isEmpty(); }, 10000));
    std::printf("server gone: sound \"%s\", tuner \"%s\"\n",
                sound.output().problem().toStdString().c_str(),
                panel.tunerStatus()->text().toStdString().c_str());
    w.clickButton("Button3");
    EXPECT_EQ(w.form->StringGrid1.cell(0, 6), "A"); // pedal B down: G# raised to A
}

} // namespace
} // namespace tolvane::tests
