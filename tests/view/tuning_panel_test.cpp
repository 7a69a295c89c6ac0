// The Tuning panel in the real main window, on Qt's offscreen platform: the
// chart a player tunes by, set and overridden by keyboard, the cell each
// string sounds following the pedals, what a screen reader hears, and the
// chart copied for a spreadsheet.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "app/tuning_tool.h"
#include "form/steel.h"
#include "tests/common/composed_window.h"
#include "tests/common/pixels.h"
#include "view/cell_images.h"
#include "view/chords/chord_dock.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// What each watched widget painted: how many times, and where.
struct Painted {
    int times = 0;
    QRegion region;
};

class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::map<QObject*, Painted>& painted) : painted_(painted) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Painted& painted = painted_[watched];
            ++painted.times;
            painted.region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    std::map<QObject*, Painted>& painted_;
};

class TuningPanelTest : public tests::ComposedWindowFixture {
protected:
    void SetUp() override {
        openWith("Standard");
        if (HasFatalFailure())
            return;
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

// The chart's cells are copied from their looks once drawn: the copies are
// the cells drawn directly, the sounding cell's mark and both necks' tables
// included, the first time and from the cache.
TEST_F(TuningPanelTest, CellsCopiedFromTheirDrawnLookAreTheCellsDrawnDirectly) {
    openPanel();
    const auto same = [this](const char* state) {
        SCOPED_TRACE(state);
        for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
            QTableWidget* table = panel->table(neck);
            if (table->isVisible())
                tests::expectCellImagesDrawnDirectly(*table);
        }
    };
    same("start-up");
    clickPedal("Button2");
    same("pedal A down");
    QTest::mouseClick(window->formWindow().widgetFor("RadioButton2"), Qt::LeftButton, {},
                      QPoint(7, 8));
    QApplication::processEvents();
    ASSERT_TRUE(form->RadioButton2.checked());
    same("the C6th neck");
}

// A pedal click marks only the cells whose mark changes, in the table shown,
// and repaints only them. The mark is no data of the model: a change of it
// would make the headers, which size their sections to the cells, measure
// every cell again and the panel lay itself out again.
TEST_F(TuningPanelTest, APedalMarksOnlyTheCellsItChangesInTheTableShown) {
    openPanel();
    clickPedal("Button2"); // pedal A on and off: the focus settles on the board
    clickPedal("Button2");
    const auto marks = [this](NeckId neck) {
        std::set<std::pair<int, int>> marked;
        const QTableWidget* table = panel->table(neck);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int col = 0; col < table->columnCount(); ++col) {
                if (table->item(row, col) &&
                    table->item(row, col)->data(view::TuningPanel::SoundingRole).toBool())
                    marked.insert({row, col});
            }
        }
        return marked;
    };
    const std::set<std::pair<int, int>> before = marks(NeckId::E9th);
    const std::set<std::pair<int, int>> beforeC6th = marks(NeckId::C6th);
    int modelChanges = 0;
    std::map<QObject*, Painted> painted;
    PaintWatch paints(painted);
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QAbstractItemModel* model = panel->table(neck)->model();
        QObject::connect(model, &QAbstractItemModel::dataChanged, panel,
                         [&modelChanges] { ++modelChanges; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, panel,
                         [&modelChanges] { ++modelChanges; });
        panel->table(neck)->viewport()->installEventFilter(&paints);
    }

    clickPedal("Button2"); // pedal A: strings 5 and 10
    std::set<std::pair<int, int>> expected;
    QRegion cells;
    for (const int string : {5, 10}) {
        for (const int column : {OpenColumn, control("A")}) {
            const auto at = *panel->cellOf({NeckId::E9th, string, column});
            expected.insert(at);
            cells += e9th()->visualRect(e9th()->model()->index(at.first, at.second));
        }
    }
    const std::set<std::pair<int, int>> after = marks(NeckId::E9th);
    std::set<std::pair<int, int>> changed;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::inserter(changed, changed.begin()));
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(marks(NeckId::C6th), beforeC6th);
    EXPECT_EQ(modelChanges, 0);
    const QRegion e9thPainted = painted[e9th()->viewport()].region;
    EXPECT_FALSE(e9thPainted.isEmpty());
    EXPECT_TRUE(e9thPainted.subtracted(cells).isEmpty()) << "painted beyond the marked cells";
    EXPECT_TRUE(painted[panel->table(NeckId::C6th)->viewport()].region.isEmpty());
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

// Copy chart gives a spreadsheet the tuning and one row a string, each value
// in a field of its own, and says which targets are the player's own.
// The player's own guitar: a row a string of its one neck, RKR's half stop
// in a column before RKR, no second tab; a guitar of two necks brings it back.
TEST_F(TuningPanelTest, ShowsTheUniversal12sTwelveStringsAndItsHalfStop) {
    ASSERT_EQ(host->choosePreset("Universal 12"), "");
    openPanel();
    EXPECT_EQ(e9th()->rowCount(), 12);
    EXPECT_EQ(e9th()->verticalHeaderItem(11)->text(), "12");
    QStringList headers;
    for (int col = 0; col < e9th()->columnCount(); ++col)
        headers << e9th()->horizontalHeaderItem(col)->text();
    EXPECT_EQ(headers.indexOf("RKR/half") + 1, headers.indexOf("RKR"))
        << headers.join(' ').toStdString();
    EXPECT_EQ(headers.mid(0, 5), (QStringList{"open", "LKL", "LKV", "lock", "LKR"}));
    const int rkr = *copedent::controlIndex(form->copedent().controls, "RKR");
    EXPECT_EQ(item({NeckId::E9th, 2, copedent::Column::atHalf(rkr)})->text(),
              "D4 +17.6\n296.66 Hz");
    EXPECT_EQ(item({NeckId::E9th, 12, OpenColumn})->text(), "B1 +2.0\n61.81 Hz");
    EXPECT_FALSE(panel->neckTabs()->isTabVisible(1));
    ASSERT_EQ(host->choosePreset("Standard"), "");
    EXPECT_TRUE(panel->neckTabs()->isTabVisible(1));
    EXPECT_EQ(e9th()->rowCount(), 10);
}

TEST_F(TuningPanelTest, CopyChartGivesATabSeparatedTable) {
    copedent::Tuning tuning = form->copedent().tuning;
    tuning.reference = 4415;
    tuning.sweetening = 90;
    tuning.offset = 50;
    tuning.overrides[{NeckId::E9th, 5, control("A")}] = -120;
    tuning.overrides[{NeckId::E9th, 5, OpenColumn}] = 25;
    form->setTuning(tuning);
    openPanel();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(panel->copyButton(), Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_GT(lines.size(), 25);
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"reference\t441.5", "sweetening\t90", "offset\t+5.0", ""}));
    // E9th's header: a pitch, cents and hertz for each of its nine columns.
    const QStringList header = lines[4].split('\t');
    ASSERT_EQ(header.size(), 2 + 9 * 3 + 1);
    EXPECT_EQ(header.mid(0, 5),
              (QStringList{"neck", "string", "open pitch", "open cents", "open hertz"}));
    EXPECT_EQ(header.mid(5, 3), (QStringList{"A pitch", "A cents", "A hertz"}));
    EXPECT_EQ(header.last(), "own targets");
    // One line a string, as wide as the header, empty where it has no column.
    for (int string = 1; string <= 10; ++string) {
        SCOPED_TRACE(string);
        const QStringList row = lines[4 + string].split('\t');
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row.mid(0, 2), (QStringList{"E9th", QString::number(string)}));
    }
    const QStringList three = lines[4 + 3].split('\t');
    EXPECT_EQ(three.mid(2, 3), (QStringList{"Ab4", "-7.3", "414.96"}));
    EXPECT_EQ(three.mid(5, 3), (QStringList{"", "", ""})); // pedal A leaves string 3
    EXPECT_EQ(three.last(), "");
    const QStringList five = lines[4 + 5].split('\t');
    EXPECT_EQ(five.mid(2, 6), (QStringList{"B3", "+2.5", "248.14", "C#4", "-12.0", "276.21"}));
    EXPECT_EQ(five.last(), "open A");
    // Then C6th, after a blank line, with its own ten columns.
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16].split('\t').size(), 2 + 10 * 3 + 1);
    EXPECT_TRUE(lines[17].startsWith("C6th\t1\t"));
}

TEST_F(TuningPanelTest, TheTunerNamesTheStringHeard) {
    openPanel();
    panel->hear(412.5);
    EXPECT_EQ(panel->tunerReading()->text(), "string 3 open Ab4 heard +2.0");
    panel->hear(441.0);
    EXPECT_EQ(panel->tunerReading()->text(), "no string, A4 +3.9");
}

// Docked as a player has it, on a 1920x1080 screen, the chart shows all ten
// strings without scrolling.
TEST_F(TuningPanelTest, ShowsEveryStringOfTheChartOnAFullHdScreen) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QRect screen(QPoint(), QSize(1920, 1080) / ratio);
    window->fitInto(screen);
    openPanel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contains(window->frameGeometry()); }));
    QApplication::processEvents();
    EXPECT_FALSE(panel->isFloating());
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        panel->neckTabs()->setCurrentIndex(static_cast<int>(neck));
        QApplication::processEvents();
        QTableWidget* table = panel->table(neck);
        EXPECT_FALSE(table->verticalScrollBar()->isVisible());
        for (int row = 0; row < table->rowCount(); ++row) {
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            EXPECT_TRUE(table->viewport()->rect().contains(cell))
                << "string " << row + 1 << " at y " << cell.y() << " height " << cell.height()
                << " in a viewport " << table->viewport()->height() << " high";
        }
    }
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/tuning-panel-%1-%2x-1920x1080.png")
                             .arg(QGuiApplication::platformName())
                             .arg(ratio);
    ASSERT_TRUE(window->grab().save(path));
}

// The chart's tab follows the window's tuning switch.
TEST_F(TuningPanelTest, TheChartsTabFollowsTheNeckSwitch) {
    openPanel();
    EXPECT_EQ(panel->neckTabs()->currentIndex(), static_cast<int>(NeckId::E9th));
    for (const auto& [radio, neck] :
         {std::pair{"RadioButton2", NeckId::C6th}, std::pair{"RadioButton1", NeckId::E9th}}) {
        SCOPED_TRACE(radio);
        QTest::mouseClick(window->formWindow().widgetFor(radio), Qt::LeftButton, {}, QPoint(7, 8));
        QApplication::processEvents();
        EXPECT_EQ(panel->neckTabs()->currentIndex(), static_cast<int>(neck));
    }
}

// A switch of the tuning paints the chart it shows once, and the charts' tabs
// once: Qt's tab widget laid itself out and repainted whole again at the
// layout request its page's switch posts, and the repaints Qt posts for the
// widgets it shows came after the click's own. The tabs still lay their page
// out again when they are resized.
TEST_F(TuningPanelTest, ASwitchPaintsTheChartItShowsOnceAndTheTabsFollowTheirSize) {
    openPanel();
    QTabWidget* tabs = panel->neckTabs();
    std::map<QObject*, Painted> paints;
    PaintWatch watch(paints);
    tabs->tabBar()->installEventFilter(&watch);
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        panel->table(neck)->installEventFilter(&watch);
        panel->table(neck)->viewport()->installEventFilter(&watch);
    }
    for (const auto& [radio, neck] :
         {std::pair{"RadioButton2", NeckId::C6th}, std::pair{"RadioButton1", NeckId::E9th}}) {
        SCOPED_TRACE(radio);
        paints.clear();
        QTest::mouseClick(window->formWindow().widgetFor(radio), Qt::LeftButton, {}, QPoint(7, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints[tabs->tabBar()].times > 0; }));
        for (int i = 0; i < 3; ++i) // what a switch leaves posted: layouts, timers
            QTest::qWait(10);
        EXPECT_EQ(tabs->currentIndex(), static_cast<int>(neck));
        EXPECT_EQ(paints[tabs->tabBar()].times, 1);
        EXPECT_EQ(paints[panel->table(neck)].times, 1);
        EXPECT_EQ(paints[panel->table(neck)->viewport()].times, 1);
    }

    QWidget* page = panel->table(NeckId::E9th)->parentWidget(); // the tabs' pages
    const QSize margin = tabs->size() - page->size();
    tabs->resize(tabs->size() + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(tabs->size() - page->size(), margin);
    EXPECT_EQ(panel->table(NeckId::E9th)->size(), page->size());
}

// The cabinet drops' list is as tall as its drops: one row's room with none,
// and every drop shown without scrolling once there are some.
TEST_F(TuningPanelTest, TheDropsListIsAsTallAsItsDrops) {
    openPanel();
    auto* drops = panel->findChild<QTableWidget*>(QStringLiteral("tuningDrops"));
    ASSERT_NE(drops, nullptr);
    const int row = drops->verticalHeader()->defaultSectionSize();
    const int empty = drops->height();
    EXPECT_LE(empty,
              drops->horizontalHeader()->sizeHint().height() + row + 2 * drops->frameWidth());

    copedent::Copedent mine = copedent::Standard();
    const copedent::Neck& neck = mine.neck(NeckId::E9th);
    for (const char* stance : {"A", "B", "C", "A+B"})
        mine.tuning.drops[{NeckId::E9th, *copedent::parseStanceName(neck, stance)}] = -15;
    form->loadCopedent(mine);
    QApplication::processEvents();
    ASSERT_EQ(drops->rowCount(), 4);
    EXPECT_GE(drops->height(), empty + 3 * row);
    EXPECT_GE(drops->viewport()->height(), 4 * row) << "a drop hidden behind a scroll bar";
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

// ---- Built when first needed -------------------------------------------------

// Every cell of a neck's chart: its text, its marks and what a screen reader
// hears.
std::vector<QString> cells(const QTableWidget& table) {
    std::vector<QString> all;
    for (int col = 0; col < table.columnCount(); ++col)
        all.push_back(table.horizontalHeaderItem(col)->text());
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.columnCount(); ++col) {
            const QTableWidgetItem* item = table.item(row, col);
            all.push_back(
                item ? item->text() + QLatin1Char('|') +
                           item->data(Qt::AccessibleTextRole).toString() + QLatin1Char('|') +
                           QString::number(item->data(view::TuningPanel::SoundingRole).toBool()) +
                           QLatin1Char('|') + QString::number(item->font().italic())
                     : QStringLiteral("none"));
        }
    }
    return all;
}

// A closed panel costs the start nothing: neither its chart, nor its host
// (the controller that follows every pedal), nor the tuner's seat view is
// built until the player opens it. Opened late, it shows what a panel built
// at the start and following every action all along shows.
TEST_F(TuningPanelTest, IsBuiltWhenFirstOpenedAndShowsWhatOneBuiltAtTheStartShows) {
    EXPECT_FALSE(panel->isBuilt());
    EXPECT_FALSE(panel->hasHost());
    EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("tuningE9th")), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("tunerSeat")), nullptr);

    // Built at once, shown beside the window, and following from now on.
    view::TuningPanel early(std::make_shared<SteelTuningHost>(*form));
    early.resize(800, 600);
    early.show();
    ASSERT_TRUE(early.isBuilt());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&early));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    copedent::Tuning tuning = form->copedent().tuning;
    tuning.overrides[{NeckId::E9th, 3, OpenColumn}] = 25;
    form->setTuning(tuning);
    clickPedal("Button2"); // pedal A
    clickPedal("Button3"); // pedal B
    EXPECT_FALSE(panel->isBuilt());
    EXPECT_FALSE(panel->hasHost());

    openPanel();
    EXPECT_TRUE(panel->isBuilt());
    EXPECT_EQ(window->findChild<QTableWidget*>(QStringLiteral("tuningE9th")), e9th());
    EXPECT_TRUE(highlighted({NeckId::E9th, 5, control("A")}));
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        SCOPED_TRACE(static_cast<int>(neck));
        EXPECT_EQ(cells(*panel->table(neck)), cells(*early.table(neck)));
    }
    EXPECT_EQ(panel->referenceBox()->value(), early.referenceBox()->value());
    EXPECT_EQ(panel->clearButton()->isEnabled(), early.clearButton()->isEnabled());
}

// The chart's columns and rows are sized to their cells when it is filled,
// as wide and tall as headers that sized themselves to their contents would
// make them, for both necks, an overridden cell and a pedal's mark included.
TEST_F(TuningPanelTest, ColumnsAndRowsAreAsWideAndTallAsTheirCells) {
    openPanel();
    copedent::Tuning tuning = form->copedent().tuning;
    tuning.overrides[{NeckId::C6th, 4, OpenColumn}] = -125;
    form->setTuning(tuning);
    clickPedal("Button2");
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        SCOPED_TRACE(static_cast<int>(neck));
        panel->neckTabs()->setCurrentIndex(static_cast<int>(neck));
        QApplication::processEvents();
        QTableWidget* table = panel->table(neck);
        const auto sizes = [table] {
            std::vector<int> all;
            for (int col = 0; col < table->columnCount(); ++col)
                all.push_back(table->columnWidth(col));
            for (int row = 0; row < table->rowCount(); ++row)
                all.push_back(table->rowHeight(row));
            return all;
        };
        const std::vector<int> filled = sizes();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        QApplication::processEvents();
        EXPECT_EQ(filled, sizes());
    }
}

// Where the player left the Tuning panel, it comes back at the next start:
// shown in front of the chord tools, floating, behind them or closed. A
// panel that comes back shown is built at once, its chart filled; one that
// comes back hidden is built when it is first shown.
class TuningPanelPlacesTest : public tests::ComposedWindowFixture {
protected:
    void TearDown() override { closeComposed(); }

    // The title of the tab in front of the panels docked as tabs, or nothing.
    QString tabInFront() const {
        for (const QTabBar* tabs : window->findChildren<QTabBar*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->tabText(i) == composed.tuningPanel->windowTitle())
                    return tabs->tabText(tabs->currentIndex());
            }
        }
        return {};
    }

    static bool chartFilled(view::TuningPanel& panel) {
        const QTableWidget* table = panel.table(NeckId::E9th);
        return table->columnCount() > 1 && table->item(0, 0) &&
               !table->item(0, 0)->text().isEmpty();
    }
};

TEST_F(TuningPanelPlacesTest, ComesBackAsItWasLeftAndBuiltOnlyWhenShown) {
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Case {
        const char* name;
        void (*leave)(Composition&);
        bool visible;
        bool floating;
        bool inFront; // of the chord tools, as a tab
    };
    const Case cases[] = {
        {"never opened", [](Composition&) {}, false, false, false},
        {"in front of the chord tools", [](Composition& c) { c.tuning->trigger(); }, true, false,
         true},
        {"floating",
         [](Composition& c) {
             c.tuning->trigger();
             c.tuningPanel->setFloating(true);
             c.tuningPanel->setGeometry(150, 120, 520, 600);
         },
         true, true, false},
        {"opened, then closed",
         [](Composition& c) {
             c.tuning->trigger();
             c.tuningPanel->close();
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings settings(home.filePath(QString::fromLatin1(c.name) + QStringLiteral(".conf")),
                           QSettings::IniFormat);
        openComposed(&settings);
        if (HasFatalFailure())
            return;
        c.leave(composed);
        QApplication::processEvents();
        const QRect left = composed.tuningPanel->geometry();
        ASSERT_EQ(composed.tuningPanel->isFloating(), c.floating);
        ASSERT_EQ(tabInFront() == composed.tuningPanel->windowTitle(), c.inFront);
        closeComposed(); // as the person closes the window

        openComposed(&settings);
        if (HasFatalFailure())
            return;
        view::TuningPanel& panel = *composed.tuningPanel;
        EXPECT_EQ(panel.isVisible(), c.visible);
        EXPECT_EQ(panel.isBuilt(), c.visible);
        EXPECT_EQ(panel.isFloating(), c.floating);
        EXPECT_EQ(window->dockWidgetArea(&panel), Qt::RightDockWidgetArea);
        EXPECT_EQ(window->tabifiedDockWidgets(&panel).contains(composed.chordsPanel), c.inFront);
        EXPECT_EQ(tabInFront() == panel.windowTitle(), c.inFront);
        if (c.visible) {
            EXPECT_EQ(panel.geometry().size(), left.size());
            if (c.floating) {
                EXPECT_EQ(panel.geometry(), left);
            }
            EXPECT_TRUE(chartFilled(panel));
        }
        // Wherever it was, Tools > Tuning shows it with its chart.
        composed.tuning->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_TRUE(chartFilled(panel));
        closeComposed(); // before its settings go
    }
}

} // namespace
} // namespace tolvane
