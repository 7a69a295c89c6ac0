// The chord tools as a panel of the composed main window: docked beside the
// board by default and covering none of it, floated, closed and docked again
// by its title bar, back where it was at the next start, reached by Ctrl+K
// and left by Escape, and the whole window on small and scaled screens, framed
// by a window manager or not.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "tests/common/composed_window.h"
#include "tests/common/drop_down.h"
#include "tests/common/on_screen.h"
#include "view/chords/chord_dock.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using tests::onScreen;
using tests::text;

class ChordsPanelTest : public tests::ComposedWindowFixture {
protected:
    void TearDown() override { closeComposed(); }

    // A fresh form in a fresh composed window, fitted into `available` as the
    // application does before it shows the window.
    void open(std::optional<QRect> available = std::nullopt, QSettings* settings = nullptr) {
        openComposed(settings, available);
    }

    QWidget* board(const char* name) const { return window->formWindow().widgetFor(name); }
    QTableWidget* grid() const { return qobject_cast<QTableWidget*>(board("StringGrid1")); }

    // Ctrl+K, as a person presses it on the board.
    void pressCtrlK() {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_K, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // The chord tools, wherever the window put them.
    QWidget* tools() const { return window->findChild<QWidget*>(QStringLiteral("ChordTools")); }

    // The dock that holds the chord tools, or nullptr.
    QDockWidget* dock() const {
        for (QWidget* w = tools(); w; w = w->parentWidget()) {
            if (auto* d = qobject_cast<QDockWidget*>(w))
                return d;
        }
        return nullptr;
    }

    QAbstractButton* titleButton(const char* name) const {
        return dock()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }

    // What a player must see while choosing chords: the board's open strings
    // and first frets (columns 0 to 3, all rows), the pedals and levers, the
    // neck selector and the menu bar.
    std::vector<std::pair<std::string, QRect>> namedParts() const {
        std::vector<std::pair<std::string, QRect>> parts;
        QTableWidget* g = grid();
        for (int col = 0; col <= 3; ++col) {
            const QRect column = g->visualRect(g->model()->index(0, col))
                                     .united(g->visualRect(g->model()->index(10, col)));
            parts.emplace_back("column " + std::to_string(col),
                               QRect(g->viewport()->mapToGlobal(column.topLeft()), column.size()) &
                                   onScreen(*g->viewport()));
        }
        for (int pedal = 2; pedal <= 14; ++pedal) {
            const std::string name = "Button" + std::to_string(pedal);
            parts.emplace_back(name, onScreen(*board(name.c_str())));
        }
        parts.emplace_back("neck selector", onScreen(*board("GroupBox1")));
        parts.emplace_back("menu bar", onScreen(*window->menuBar()));
        return parts;
    }
};

// ---- Where it is -------------------------------------------------------------

TEST_F(ChordsPanelTest, OpensDockedBesideTheBoardCoveringNoneOfIt) {
    const QRect screens[] = {
        {0, 0, 1920, 1080}, {0, 0, 1600, 1000}, {0, 0, 1280, 720}, {0, 0, 1024, 768}};
    for (const QRect& screen : screens) {
        SCOPED_TRACE(text(screen));
        open(screen);
        pressCtrlK();
        ASSERT_NE(tools(), nullptr);
        ASSERT_TRUE(tools()->isVisible());
        QDockWidget* panel = dock();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(window->dockWidgetArea(panel), Qt::RightDockWidgetArea);
        EXPECT_FALSE(panel->isFloating());
        // Beside the form, not over it.
        const QRect shown = onScreen(*panel);
        EXPECT_FALSE(shown.intersects(onScreen(window->formWindow()))) << text(shown);
        for (const auto& [name, part] : namedParts())
            EXPECT_FALSE(shown.intersects(part)) << name << " under the panel";
        // The nut and the first frets in sight beside it, on every screen.
        QTableWidget* g = grid();
        for (int col = 0; col <= 3; ++col) {
            const QRect cell = g->visualRect(g->model()->index(10, col));
            EXPECT_TRUE(g->viewport()->rect().contains(cell)) << "column " << col;
        }
    }
}

TEST_F(ChordsPanelTest, IsShownFromTheStartAndFromTheToolsMenu) {
    open();
    ASSERT_NE(dock(), nullptr);
    EXPECT_TRUE(dock()->isVisible());
    // The form keeps its own size beside the panel where there is room.
    EXPECT_EQ(window->formWindow().size(), QSize(1303, 675));
    QAction* entry = nullptr;
    for (QAction* menu : window->menuBar()->actions()) {
        if (menu->menu() && menu->menu()->objectName() == QStringLiteral("toolsMenu")) {
            for (QAction* item : menu->menu()->actions())
                entry = item->objectName() == QStringLiteral("chordsAction") ? item : entry;
        }
    }
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(titleButton("qt_dockwidget_closebutton"), Qt::LeftButton);
    EXPECT_FALSE(dock()->isVisible());
    entry->trigger();
    EXPECT_TRUE(dock()->isVisible());
    EXPECT_EQ(window->dockWidgetArea(dock()), Qt::RightDockWidgetArea);
}

// ---- Float, close, dock again, and the next start ---------------------------

TEST_F(ChordsPanelTest, FloatsClosesAndDocksAgainByItsTitleBar) {
    open();
    QDockWidget* panel = dock();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(titleButton("qt_dockwidget_floatbutton"), Qt::LeftButton);
    ASSERT_TRUE(panel->isFloating());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_TRUE(panel->isVisible());

    // Floating, it is a tool window of its own: Escape closes it, and Ctrl+K
    // brings it back where it floated.
    panel->move(panel->pos() + QPoint(40, 30));
    const QPoint floated = panel->pos();
    pressCtrlK();
    ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    pressCtrlK();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isFloating());
    EXPECT_EQ(panel->pos(), floated);

    // Its float button docks it again where it was.
    QTest::mouseClick(titleButton("qt_dockwidget_floatbutton"), Qt::LeftButton);
    EXPECT_FALSE(panel->isFloating());
    EXPECT_EQ(window->dockWidgetArea(panel), Qt::RightDockWidgetArea);
    EXPECT_TRUE(panel->isVisible());
    // The floating window had the focus; the main window takes it back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::mouseClick(titleButton("qt_dockwidget_closebutton"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    pressCtrlK();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isFloating());
}

TEST_F(ChordsPanelTest, ComesBackWhereItWasLeftAtTheNextStart) {
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Case {
        const char* name;
        void (*leave)(view::MainWindow&, QDockWidget&);
        Qt::DockWidgetArea area;
        bool floating;
        bool visible;
    };
    const Case cases[] = {
        {"closed", [](view::MainWindow&, QDockWidget& d) { d.close(); }, Qt::RightDockWidgetArea,
         false, false},
        {"floating",
         [](view::MainWindow&, QDockWidget& d) {
             d.setFloating(true);
             d.setGeometry(150, 120, 420, 380);
         },
         Qt::RightDockWidgetArea, true, true},
        {"docked on the left",
         [](view::MainWindow& w, QDockWidget& d) { w.addDockWidget(Qt::LeftDockWidgetArea, &d); },
         Qt::LeftDockWidgetArea, false, true},
        {"floated and docked again",
         [](view::MainWindow&, QDockWidget& d) {
             d.setFloating(true);
             d.setFloating(false);
         },
         Qt::RightDockWidgetArea, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A settings file of its own for each case, as a person's first start.
        QSettings settings(home.filePath(QString::fromLatin1(c.name) + QStringLiteral(".conf")),
                           QSettings::IniFormat);
        open(std::nullopt, &settings);
        ASSERT_NE(dock(), nullptr);
        c.leave(*window, *dock());
        QApplication::processEvents();
        const QRect left = dock()->geometry();
        closeComposed(); // as the person closes the window

        open(std::nullopt, &settings);
        QDockWidget* panel = dock();
        EXPECT_EQ(panel->isVisible(), c.visible);
        EXPECT_EQ(panel->isFloating(), c.floating);
        EXPECT_EQ(window->dockWidgetArea(panel), c.area);
        if (c.floating) {
            EXPECT_EQ(panel->geometry(), left) << text(panel->geometry());
        }
        // Wherever it was, Ctrl+K finds it.
        pressCtrlK();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
        closeComposed(); // before its settings go
    }
}

TEST_F(ChordsPanelTest, SettingsOfAnotherKindLeaveThePanelDocked) {
    const QTemporaryDir home;
    QSettings settings(home.filePath(QStringLiteral("tolvane.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/panels"), QByteArray("not a window's state"));
    open(std::nullopt, &settings);
    ASSERT_NE(dock(), nullptr);
    EXPECT_TRUE(dock()->isVisible());
    EXPECT_EQ(window->dockWidgetArea(dock()), Qt::RightDockWidgetArea);
    closeComposed(); // before its settings go
}

// ---- Keyboard ----------------------------------------------------------------

TEST_F(ChordsPanelTest, CtrlKPutsTheFocusInsideAndEscapeGivesItBack) {
    open();
    grid()->setFocus();
    pressCtrlK();
    QWidget* panel = dock();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));

    // Escape on an open drop-down closes the drop-down only.
    auto* tabs = tools()->findChild<QTabWidget*>();
    tabs->setCurrentIndex(1);
    auto* type = tools()->findChild<QComboBox*>(QStringLiteral("type"));
    ASSERT_NE(type, nullptr);
    tests::escapeAnOpenDropDown(*type);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(QApplication::focusWidget(), type);
    EXPECT_TRUE(panel->isVisible());

    // The next goes back to the board; the panel stays beside it, and the
    // window stays open.
    QTest::keyClick(type, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(window->isVisible());

    // Ctrl+K from the board again: into the panel, where the focus was left.
    pressCtrlK();
    EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
}

// ---- Screens -----------------------------------------------------------------

// The window as the application shows it on the screen it is on: framed, its
// scroll bars and the whole panel on the screen, the panel's tools scrolling
// in it rather than pushing the window past the screen.
TEST_F(ChordsPanelTest, FitsTheScreenItIsShownOn) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    open(screen);
    pressCtrlK();
    ASSERT_NE(tools(), nullptr);
    // The fit waits for the window manager's frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.contains(window->frameGeometry()); }))
        << text(window->frameGeometry()) << " on " << text(screen);
    const QRect panel = onScreen(*tools()->parentWidget());
    EXPECT_TRUE(screen.contains(panel)) << text(panel);
    QScrollArea* area = window->formWindow().scrollArea();
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (bar->isVisible()) {
            EXPECT_TRUE(screen.contains(onScreen(*bar))) << text(onScreen(*bar));
        }
    }
    // The tools' whole width shows where the screen holds it beside the
    // board at its narrowest (every fret in view); on a narrower one the
    // board comes first and the tools scroll sideways too.
    auto* scroller = dock()->findChild<QScrollArea*>(QStringLiteral("chordsScroller"));
    ASSERT_NE(scroller, nullptr);
    const int board = window->formWindow().smallestSize().width();
    const int whole =
        tools()->minimumSizeHint().width() + scroller->verticalScrollBar()->sizeHint().width() + 40;
    if (screen.width() < board + whole)
        return; // a narrow strip beside the board, scrolling both ways
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_GE(tools()->height(), tools()->minimumSizeHint().height());
    // The top of the tools at the top of the scroll, the bottom at its end:
    // every field whole and on the screen.
    QScrollBar* bar = scroller->verticalScrollBar();
    const std::pair<int, const char*> ends[] = {{bar->minimum(), "bestName"},
                                                {bar->minimum(), "string1"},
                                                {bar->maximum(), "string10"},
                                                {bar->maximum(), "fret"}};
    for (const auto& [value, name] : ends) {
        QWidget* field = tools()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        bar->setValue(value);
        QApplication::processEvents();
        const QRect shown = onScreen(*field);
        EXPECT_EQ(shown.size(), field->size()) << name << " cut to " << text(shown);
        EXPECT_TRUE(screen.contains(shown)) << name << " at " << text(shown);
    }
}

// Not a check: keeps pictures of the window with the panel for a reviewer,
// at 1x on a large screen and on a 1024 x 768 one, at 2x on a 1600 x 1000 one.
TEST_F(ChordsPanelTest, WritesScreenshotsWithThePanelDocked) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const std::vector<QRect> screens =
        ratio == 1.0 ? std::vector<QRect>{{0, 0, 1920, 1080}, {0, 0, 1024, 768}}
                     : std::vector<QRect>{QRect(QPoint(), QSize(1600, 1000) / ratio)};
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    for (const QRect& screen : screens) {
        open(screen);
        ASSERT_EQ(host->choosePreset("Standard"), "");
        QTest::mouseClick(board("Button2"), Qt::LeftButton);
        pressCtrlK();
        auto* root = tools()->findChild<QComboBox*>(QStringLiteral("root"));
        auto* type = tools()->findChild<QComboBox*>(QStringLiteral("type"));
        tools()->findChild<QTabWidget*>()->setCurrentIndex(1);
        root->setCurrentIndex(root->findText(QStringLiteral("D")));
        type->setCurrentIndex(type->findData(QStringLiteral("m7")));
        QApplication::processEvents();
        const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/chords-panel-%1-%2x-%3x%4.png")
                                 .arg(QGuiApplication::platformName())
                                 .arg(ratio)
                                 .arg(qRound(screen.width() * ratio))
                                 .arg(qRound(screen.height() * ratio));
        ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
    }
}

// File > Export > Grip Sheet starts from the chord the Find tab shows, and
// each type's label names its chord on the root chosen, not on C.
TEST_F(ChordsPanelTest, GripSheetStartsWithThePanelsChord) {
    open();
    auto* root = tools()->findChild<QComboBox*>(QStringLiteral("root"));
    auto* type = tools()->findChild<QComboBox*>(QStringLiteral("type"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(type, nullptr);
    root->setCurrentIndex(root->findText(QStringLiteral("D")));
    type->setCurrentIndex(type->findData(QStringLiteral("m7")));

    QAction* gripSheet = nullptr;
    for (QAction* menu : window->menuBar()->actions()) {
        for (QAction* sub : menu->menu() ? menu->menu()->actions() : QList<QAction*>{}) {
            for (QAction* item : sub->menu() ? sub->menu()->actions() : QList<QAction*>{}) {
                if (item->text() == QStringLiteral("&Grip Sheet as PDF..."))
                    gripSheet = item;
            }
        }
    }
    ASSERT_NE(gripSheet, nullptr);
    std::vector<std::string> seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QStringLiteral("gripSheetDialog"))
            return;
        auto* roots = dialog->findChild<QComboBox*>(QStringLiteral("root"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("type"));
        seen.push_back(roots->currentText().toStdString());
        seen.push_back(types->currentText().toStdString());
        roots->setCurrentIndex(roots->findText(QStringLiteral("E")));
        seen.push_back(types->currentText().toStdString());
        seen.push_back(types->itemText(0).toStdString());
        static_cast<QDialog*>(dialog)->reject();
    });
    gripSheet->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"D", "m7 (Dm7)", "m7 (Em7)", "maj (E)"}));
}

} // namespace
} // namespace tolvane
