// The Tuning panel in the real main window, on Qt's offscreen platform: the
// chart a player tunes by, set and overridden by keyboard, the cell each
// string sounds following the pedals, what a screen reader hears, and the
// chart copied for a spreadsheet.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "view/main_window.h"
#include "view/tuning_panel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace tolvane {
namespace {

using copedent::ChartPlace;
using copedent::NeckId;
using copedent::OpenColumn;

int control(std::string_view caption) {
    return *copedent::controlIndex(caption);
}

class TuningPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = CreateSteelGuitar();
        host = std::make_unique<FormCopedentHost>(*form);
        window = std::make_unique<view::MainWindow>(*form, *host);
        composed = composeMainWindow(*form, *window);
        ASSERT_EQ(host->choosePreset("Standard"), "");
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        panel = composed.tuningPanel;
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
    }

    void openPanel() {
        QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
    }

    QTableWidget* e9th() const { return panel->table(NeckId::E9th); }

    QTableWidgetItem* item(ChartPlace place) const {
        const auto at = panel->cellOf(place);
        return at ? panel->table(place.neck)->item(at->first, at->second) : nullptr;
    }

    bool highlighted(ChartPlace place) const {
        return item(place)->data(view::TuningPanel::SoundingRole).toBool();
    }

    QString spoken(ChartPlace place) const {
        QTableWidget* table = panel->table(place.neck);
        const auto at = panel->cellOf(place);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
        auto* cells = iface ? iface->tableInterface() : nullptr;
        QAccessibleInterface* cell = cells ? cells->cellAt(at->first, at->second) : nullptr;
        return cell ? cell->text(QAccessible::Name) : QString();
    }

    void clickPedal(const char* name) {
        QTest::mouseClick(window->formWindow().widgetFor(name), Qt::LeftButton);
        QApplication::processEvents();
    }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormCopedentHost> host;
    std::unique_ptr<view::MainWindow> window;
    Composition composed;
    view::TuningPanel* panel = nullptr;
};

TEST_F(TuningPanelTest, ShowsTheChartOfTheCopedentInForce) {
    openPanel();
    EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(item({NeckId::E9th, 3, OpenColumn})->text(), "Ab4 -13.7\n412.03 Hz");
    EXPECT_EQ(item({NeckId::E9th, 5, control("A")})->text(), "C#4 -15.6\n274.69 Hz");
    EXPECT_EQ(item({NeckId::E9th, 4, control("LKL")})->text(), "F4 -29.3\n343.36 Hz");
    // Pedals 4 to 8 change nothing on E9th: they are no columns there.
    EXPECT_EQ(e9th()->columnCount(), 9);
    EXPECT_EQ(panel->table(NeckId::C6th)->columnCount(), 10);
    EXPECT_EQ(item({NeckId::E9th, 4, control("A")}), nullptr);
}

TEST_F(TuningPanelTest, FieldsSetTheTuningAndMirrorItWithoutEcho) {
    openPanel();
    int changes = 0;
    const Connection<> counted(form->tuningChanged, [&] { ++changes; });
    panel->referenceBox()->setFocus();
    QTest::keyClick(panel->referenceBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(panel->referenceBox(), "441.5");
    QTest::keyClick(panel->referenceBox(), Qt::Key_Return);
    EXPECT_EQ(form->copedent().tuning.reference, 4415);
    EXPECT_EQ(changes, 1);
    // The slider moves the number beside it, and the chart, once.
    panel->sweeteningSlider()->setFocus();
    QTest::keyClick(panel->sweeteningSlider(), Qt::Key_PageDown);
    EXPECT_EQ(form->copedent().tuning.sweetening, 90);
    EXPECT_EQ(panel->sweeteningBox()->value(), 90);
    EXPECT_EQ(changes, 2);
    // A tuning put in force elsewhere (a copedent loaded) shows in the fields.
    ASSERT_EQ(host->choosePreset("Classic"), "");
    EXPECT_DOUBLE_EQ(panel->referenceBox()->value(), 440.0);
    EXPECT_EQ(panel->sweeteningSlider()->value(), 100);
    EXPECT_EQ(form->copedent().tuning, copedent::Tuning{});
}

TEST_F(TuningPanelTest, ACellsOwnTargetIsTypedAndClearedByKeyboard) {
    openPanel();
    e9th()->setFocus();
    const auto at = panel->cellOf({NeckId::E9th, 4, OpenColumn});
    e9th()->setCurrentCell(at->first, at->second);
    EXPECT_FALSE(panel->clearButton()->isEnabled());
    QTest::keyClick(e9th(), Qt::Key_F2);
    auto* editor = e9th()->viewport()->findChild<QDoubleSpinBox*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_DOUBLE_EQ(editor->value(), 0.0);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "2.5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an editor's data once events run, and the panel puts
    // it in force once the editor is closed.
    const ChartPlace place{NeckId::E9th, 4, OpenColumn};
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->copedent().tuning.overrides.contains(place); }));
    ASSERT_TRUE(form->copedent().tuning.overrides.contains(place));
    EXPECT_EQ(form->copedent().tuning.overrides.at(place), 25);
    EXPECT_EQ(item(place)->text(), "E4 +2.5*\n330.10 Hz");
    EXPECT_TRUE(item(place)->font().italic());
    EXPECT_EQ(spoken(place), "string 4, open, E 4, plus 2.5 cents, your own target, sounding now");
    // The offset moves the other cells, not this one.
    form->setTuning([&] {
        copedent::Tuning t = form->copedent().tuning;
        t.offset = 50;
        return t;
    }());
    EXPECT_EQ(item(place)->text(), "E4 +2.5*\n330.10 Hz");
    EXPECT_EQ(item({NeckId::E9th, 3, OpenColumn})->text(), "Ab4 -8.7\n413.23 Hz");
    // Clear, reached from the table by Tab, gives the cell its computed target
    // back.
    EXPECT_TRUE(panel->clearButton()->isEnabled());
    e9th()->setFocus();
    for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != panel->clearButton(); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), panel->clearButton());
    QTest::keyClick(panel->clearButton(), Qt::Key_Space);
    EXPECT_FALSE(form->copedent().tuning.overrides.contains(place));
    EXPECT_EQ(item(place)->text(), "E4 +5.0\n330.58 Hz");
}

TEST_F(TuningPanelTest, TheSoundingCellFollowsPedalsLeversAndTheTuningSwitch) {
    openPanel();
    const ChartPlace open5{NeckId::E9th, 5, OpenColumn};
    const ChartPlace a5{NeckId::E9th, 5, control("A")};
    EXPECT_TRUE(highlighted(open5));
    EXPECT_FALSE(highlighted(a5));
    EXPECT_EQ(spoken({NeckId::E9th, 3, OpenColumn}),
              "string 3, open, A flat 4, minus 13.7 cents, sounding now");
    clickPedal("Button2"); // pedal A
    EXPECT_FALSE(highlighted(open5));
    EXPECT_TRUE(highlighted(a5));
    EXPECT_EQ(spoken(a5), "string 5, A, C sharp 4, minus 15.6 cents, sounding now");
    EXPECT_EQ(spoken(open5), "string 5, open, B 3, plus 2.0 cents");
    clickPedal("Button2");
    EXPECT_TRUE(highlighted(open5));
    // The C6th neck: its own cells sound, E9th's none.
    QTest::mouseClick(window->formWindow().widgetFor("RadioButton2"), Qt::LeftButton, {},
                      QPoint(7, 8));
    QApplication::processEvents();
    ASSERT_TRUE(form->RadioButton2.checked());
    EXPECT_FALSE(highlighted(open5));
    EXPECT_TRUE(highlighted({NeckId::C6th, 3, OpenColumn}));
}

// A pedal click rewrites only the cells whose mark changes, in the table
// shown, through the role the delegate draws from: never a font, which would
// lay the table out again.
TEST_F(TuningPanelTest, APedalMarksOnlyTheCellsItChangesInTheTableShown) {
    openPanel();
    std::map<QAbstractItemModel*, std::set<std::pair<int, int>>> touched;
    std::set<int> roles;
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QAbstractItemModel* model = panel->table(neck)->model();
        QObject::connect(model, &QAbstractItemModel::dataChanged, panel,
                         [&touched, &roles, model](const QModelIndex& from, const QModelIndex& to,
                                                   const QList<int>& changed) {
                             for (int row = from.row(); row <= to.row(); ++row) {
                                 for (int col = from.column(); col <= to.column(); ++col)
                                     touched[model].insert({row, col});
                             }
                             roles.insert(changed.begin(), changed.end());
                         });
    }
    clickPedal("Button2"); // pedal A: strings 5 and 10
    std::set<std::pair<int, int>> expected;
    for (const int string : {5, 10}) {
        for (const int column : {OpenColumn, control("A")})
            expected.insert(*panel->cellOf({NeckId::E9th, string, column}));
    }
    EXPECT_EQ(touched[e9th()->model()], expected);
    EXPECT_TRUE(touched[panel->table(NeckId::C6th)->model()].empty());
    EXPECT_FALSE(roles.contains(Qt::FontRole));
    EXPECT_FALSE(roles.contains(Qt::BackgroundRole));
    // What a screen reader hears is what it heard when the font marked it.
    EXPECT_EQ(spoken({NeckId::E9th, 10, control("A")}).endsWith(", sounding now"), true);
    EXPECT_FALSE(item({NeckId::E9th, 5, control("A")})->font().bold());
}

// A hidden panel follows nothing, and catches up when it is shown.
TEST_F(TuningPanelTest, AHiddenPanelShowsTheSoundingCellOnceOpened) {
    clickPedal("Button2"); // pedal A, the panel still hidden
    openPanel();
    EXPECT_TRUE(highlighted({NeckId::E9th, 5, control("A")}));
    EXPECT_FALSE(highlighted({NeckId::E9th, 5, OpenColumn}));
}

TEST_F(TuningPanelTest, CopyChartGivesATabSeparatedTable) {
    openPanel();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(panel->copyButton(), Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_GT(lines.size(), 50);
    EXPECT_EQ(lines[0], "neck\tstring\tcolumn\tpitch\tcents\thertz");
    EXPECT_TRUE(lines.contains("E9th\t3\topen\tAb4\t-13.7\t412.03"));
    EXPECT_TRUE(lines.contains("C6th\t10\t8\tA1\t-15.6\t54.51"));
}

TEST_F(TuningPanelTest, TheTunerNamesTheStringHeard) {
    openPanel();
    panel->hear(412.5);
    EXPECT_EQ(panel->tunerReading()->text(), "string 3 open Ab4 heard +2.0");
    panel->hear(441.0);
    EXPECT_EQ(panel->tunerReading()->text(), "no string, A4 +3.9");
}

TEST_F(TuningPanelTest, WritesAScreenshotDockedBesideTheBoard) {
    openPanel();
    clickPedal("Button2");
    window->resize(window->sizeHint().expandedTo(QSize(1900, 800)));
    QApplication::processEvents();
    // Docked beside the board, it covers none of it.
    const QRect board(window->formWindow().mapTo(window.get(), QPoint()),
                      window->formWindow().size());
    EXPECT_FALSE(board.intersects(QRect(panel->mapTo(window.get(), QPoint()), panel->size())));
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/tuning-panel-%1-%2x.png")
                             .arg(QGuiApplication::platformName())
                             .arg(window->devicePixelRatio());
    ASSERT_TRUE(window->grab().save(path));
}

} // namespace
} // namespace tolvane
