// The composed main window on every screen a player brings: the board takes
// the width the window gives (every fret in view, the pedals, levers and note
// entry on the screen, the panels docked), widens with a larger window, and
// reads like a fretboard (string numbers, inlay markers) without changing
// what its cells say. On a real X server the screen is the display's, framed
// by a window manager or not; on Qt's offscreen platform, a table of screens.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "tests/common/composed_window.h"
#include "tests/common/on_screen.h"
#include "view/chords/chord_dock.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

using tests::onScreen;
using tests::text;

bool onXcb() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The screens to fit into: the display's own on a real X server, else the
// ones players brought.
std::vector<QRect> screens() {
    if (onXcb())
        return {QGuiApplication::primaryScreen()->availableGeometry()};
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    std::vector<QRect> sizes;
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(1024, 768)})
        sizes.emplace_back(QPoint(), size / ratio);
    return sizes;
}

class FitTest : public tests::ComposedWindowFixture {
protected:
    void TearDown() override { closeComposed(); }

    void open(const QRect& available) {
        openComposed(nullptr, available);
        // The fit waits for the window manager's frame.
        ASSERT_TRUE(QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }))
            << text(window->frameGeometry()) << " on " << text(available);
        QApplication::processEvents();
    }

    QWidget* board(const std::string& name) const { return window->formWindow().widgetFor(name); }
    QTableWidget* grid() const { return qobject_cast<QTableWidget*>(board("StringGrid1")); }

    // A cell of the grid where the screen shows it.
    QRect cellOnScreen(int row, int col) const {
        QTableWidget* g = grid();
        const QRect cell = g->visualRect(g->model()->index(row, col));
        return QRect(g->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
};

// ---- Every screen ------------------------------------------------------------

// With the panels docked beside it, the board shows all 25 frets whole, and
// every pedal, lever and the note entry lie wholly on the screen, unscrolled.
TEST_F(FitTest, FitsEveryFretPedalAndLeverOnTheScreenWithThePanelsDocked) {
    for (const QRect& screen : screens()) {
        SCOPED_TRACE(text(screen));
        open(screen);
        ASSERT_TRUE(composed.chordsPanel->isVisible());
        EXPECT_FALSE(composed.chordsPanel->isFloating());
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << text(window->frameGeometry());
        QTableWidget* g = grid();
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
        const QRect viewport = onScreen(*g->viewport());
        for (int row = 0; row < g->rowCount(); ++row) {
            const QRect cell = cellOnScreen(row, 24);
            EXPECT_TRUE(viewport.contains(cell))
                << "fret 24, row " << row << " at " << text(cell) << " outside " << text(viewport);
            EXPECT_TRUE(screen.contains(cell)) << text(cell);
        }
        std::vector<std::string> names{"Edit1", "Button15", "ListBox1"};
        for (int control = 0; control < copedent::ControlCount; ++control)
            names.push_back(form->buttonOf(control).name());
        for (const std::string& name : names) {
            QWidget* w = board(name);
            const QRect shown = onScreen(*w);
            EXPECT_EQ(shown.size(), w->size()) << name << " cut to " << text(shown);
            EXPECT_TRUE(screen.contains(shown)) << name << " at " << text(shown);
        }
        // No two of the board's controls run into each other.
        std::vector<QWidget*> placed;
        for (Control* control : form->children()) {
            QWidget* w = board(control->name());
            if (w && w->isVisible() && control->kind() != Kind::Label)
                placed.push_back(w);
        }
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i]->geometry().intersects(placed[j]->geometry()))
                    << placed[i]->objectName().toStdString() << " and "
                    << placed[j]->objectName().toStdString();
    }
}

// With no panel open, the window at the form's own size looks as it always
// has, every control where the layout puts it; a larger window widens the
// fret columns and grows their text, up to a limit, and the board never
// leaves grey space beside it with frets hidden.
TEST_F(FitTest, TheColumnsWidenWithTheWindow) {
    const QRect large =
        onXcb() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    if (large.width() < 1600 || large.height() < 900)
        GTEST_SKIP() << "a screen too small to widen the window on";
    open(large);
    composed.chordsPanel->close();
    composed.tuningPanel->close();
    window->resize(1303, 675 + window->menuBar()->height());
    QApplication::processEvents();
    ASSERT_EQ(window->formWindow().size(), QSize(1303, 675));
    for (Control* control : form->children()) {
        QWidget* w = board(control->name());
        if (!w || control->kind() == Kind::Label)
            continue;
        const Bounds& b = control->bounds;
        EXPECT_EQ(w->geometry(), QRect(b.left, b.top, b.width, b.height)) << control->name();
    }
    QTableWidget* g = grid();
    const int narrow = g->columnWidth(5);
    const int text = QFontInfo(g->font()).pixelSize();

    window->resize(large.width() - 40, large.height() - 80);
    QApplication::processEvents();
    EXPECT_GT(g->columnWidth(5), narrow * 5 / 4);
    EXPECT_GT(QFontInfo(g->font()).pixelSize(), text);
    EXPECT_LE(QFontInfo(g->font()).pixelSize(), text * 3 / 2);
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    const QRect viewport = g->viewport()->rect();
    EXPECT_TRUE(viewport.contains(g->visualRect(g->model()->index(10, 24))));
    // The last fret ends near the grid's right edge: no wide blank beside it.
    EXPECT_LT(viewport.right() - g->visualRect(g->model()->index(10, 24)).right(),
              g->columnWidth(24));
    // Every row shows whole, the last one too, and the pedals below the grid.
    EXPECT_TRUE(viewport.contains(g->visualRect(g->model()->index(10, 0))));
    EXPECT_GT(board("Button2")->y(), g->geometry().bottom());
}

// No list in the panels is taller than its entries need: the chord tools'
// other names, empty at start, take a couple of rows, not the panel's height.
TEST_F(FitTest, TheOtherNamesListIsAsTallAsItsEntries) {
    open(QRect(0, 0, 1920, 1080));
    auto* names = window->findChild<QListWidget*>(QStringLiteral("otherNames"));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->count(), 0);
    const int row = names->fontMetrics().height() + 4;
    EXPECT_LE(names->height(), 2 * row + 2 * names->frameWidth());
    EXPECT_GE(names->height(), 2 * row);
}

// ---- A fretboard's marks -------------------------------------------------------

// How many separate dark marks a row of pixels crosses.
int marksAlong(const QImage& image, int y, int from, int to) {
    int marks = 0;
    bool inMark = false;
    for (int x = from; x < to; ++x) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inMark)
            ++marks;
        inMark = dark;
    }
    return marks;
}

// Each string's number before its open note, and the inlay markers under the
// fret numbers, a double one at the octave; the cells say what they said.
TEST_F(FitTest, TheBoardReadsLikeAFretboard) {
    open(QRect(0, 0, 1920, 1080));
    QTableWidget* g = grid();
    const QImage image = g->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto scaled = [ratio](int v) { return static_cast<int>(v * ratio); };

    // The string numbers: dark marks in the pinned column left of the note,
    // where the note's own text, centred in the cell, does not reach.
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        const int noteLeft = cell.center().x() -
                             QFontMetrics(g->font()).horizontalAdvance(g->item(row, 0)->text()) / 2;
        bool number = false;
        for (int x = cell.left() + 1; x < noteLeft - 1 && !number; ++x)
            for (int y = cell.top() + 2; y < cell.bottom() - 1 && !number; ++y)
                number = qGray(image.pixel(scaled(x), scaled(y))) < 160;
        EXPECT_TRUE(number) << "no number before the open note";
    }

    // The markers: below the fret numbers' text, in the cell's lowest part.
    const std::vector<std::pair<int, int>> frets{{1, 0},  {2, 0},  {3, 1},  {5, 1},  {7, 1},
                                                 {9, 1},  {11, 0}, {12, 2}, {15, 1}, {17, 1},
                                                 {19, 1}, {21, 1}, {22, 0}, {24, 1}};
    for (const auto& [fret, expected] : frets) {
        SCOPED_TRACE(fret);
        const QRect cell = g->visualRect(g->model()->index(0, fret));
        int most = 0;
        for (int y = cell.bottom() - cell.height() / 5; y < cell.bottom(); ++y)
            most = std::max(most, marksAlong(image, scaled(y), scaled(cell.left() + 1),
                                             scaled(cell.right() - 1)));
        EXPECT_EQ(most, expected);
    }

    // What the cells say, to the eye and to a screen reader.
    EXPECT_EQ(g->item(0, 12)->text().toStdString(), "12");
    EXPECT_EQ(g->item(3, 0)->text().toStdString(), "Ab");
    EXPECT_EQ(g->item(3, 0)->data(Qt::AccessibleTextRole).toString().toStdString(),
              "string 3, fret 0: Ab");
    EXPECT_EQ(g->item(0, 12)->data(Qt::AccessibleTextRole).toString().toStdString(), "fret 12");
}

// A twelve-string single-neck guitar with fourteen controls: a row a string,
// every control drawn from its list, on the screen and clear of the others.
TEST_F(FitTest, FitsTheUniversal12OnEveryScreen) {
    for (const QRect& screen : screens()) {
        SCOPED_TRACE(text(screen));
        open(screen);
        ASSERT_EQ(host->choosePreset("Universal 12"), "");
        QApplication::processEvents();
        QTableWidget* g = grid();
        ASSERT_EQ(g->rowCount(), 13);
        // From a laptop's 1366x768 up, every string's fret 24 in view; a
        // smaller screen scrolls the taller board.
        const QRect viewport = onScreen(*g->viewport());
        for (int row = 0; row < g->rowCount() && screen.width() >= 1366; ++row) {
            const QRect cell = cellOnScreen(row, 24);
            EXPECT_TRUE(viewport.contains(cell))
                << "fret 24, row " << row << " at " << text(cell) << " outside " << text(viewport);
        }
        EXPECT_EQ(g->item(12, 0)->text().toStdString(), "B");
        for (int control = 0; control < form->copedent().controlCount(); ++control) {
            QWidget* w = board(form->buttonOf(control).name());
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible()) << form->buttonOf(control).name();
            EXPECT_EQ(w->property("text").toString().toStdString(),
                      form->copedent().controls[static_cast<std::size_t>(control)].name);
            EXPECT_TRUE(screen.contains(onScreen(*w))) << form->buttonOf(control).name();
            QWidget* indicator = board(form->indicatorOf(control).name());
            ASSERT_NE(indicator, nullptr);
            EXPECT_TRUE(indicator->isVisible());
        }
        // The seed's pedals A to 8 and lever K are not on this guitar.
        EXPECT_FALSE(board("Button2")->isVisible());
        EXPECT_FALSE(board("Button14")->isVisible());
        // Neither its controls nor their indicators run into each other.
        std::vector<QWidget*> placed;
        for (Control* control : form->children()) {
            QWidget* w = board(control->name());
            if (w && w->isVisible() && control->kind() != Kind::Label)
                placed.push_back(w);
        }
        for (int control = 0; control < form->copedent().controlCount(); ++control)
            placed.push_back(board(form->indicatorOf(control).name()));
        for (std::size_t i = 0; i < placed.size(); ++i)
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i]->geometry().intersects(placed[j]->geometry()))
                    << placed[i]->objectName().toStdString() << " and "
                    << placed[j]->objectName().toStdString();
    }
}

// Not a check: pictures of the window for a reviewer, with the panels docked,
// on each screen.
TEST_F(FitTest, WritesScreenshotsOnEveryScreen) {
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    for (const QRect& screen : screens()) {
        // "fit-offscreen-1x-1920x1080.png"
        const auto shot = [&](const char* name) {
            const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/%1-%2-%3x-%4x%5.png")
                                     .arg(QLatin1String(name), QGuiApplication::platformName())
                                     .arg(ratio)
                                     .arg(qRound(screen.width() * ratio))
                                     .arg(qRound(screen.height() * ratio));
            EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
        };
        open(screen);
        QTest::mouseClick(board("Button2"), Qt::LeftButton);
        shot("fit");
        // The twelve-string universal, its lock and P6 engaged and RKR at its
        // half stop.
        ASSERT_EQ(host->choosePreset("Universal 12"), "");
        for (const char* name : {"lock", "P6"}) {
            const auto control = copedent::controlIndex(form->copedent().controls, name);
            ASSERT_TRUE(control);
            QTest::mouseClick(board(form->buttonOf(*control).name()), Qt::LeftButton);
        }
        const auto rkr = copedent::controlIndex(form->copedent().controls, "RKR");
        ASSERT_TRUE(rkr);
        QTest::mouseClick(board(form->buttonOf(*rkr).name()), Qt::LeftButton, Qt::ShiftModifier);
        EXPECT_EQ(form->stateOf(*rkr), copedent::ControlState::Half);
        QApplication::processEvents();
        shot("universal12");
    }
}

} // namespace
} // namespace tolvane
