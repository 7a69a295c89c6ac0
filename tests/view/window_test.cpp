// The real window on Qt's offscreen platform: a person's input reaches the
// handlers, and the widgets show what the controls hold.
#include "form/layout.h"
#include "form/steel.h"
#include "tests/common/note_names.h"
#include "tests/common/pixels.h"
#include "tests/common/window_fixture.h"
#include "view/cell_images.h"
#include "view/window/form_window.h"
#include "view/window/palette.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::view {
namespace {

using WindowTest = tests::WindowFixture;

TEST_F(WindowTest, ShowsTheStartUpFretboard) {
    for (int fret = 0; fret <= 24; ++fret)
        EXPECT_EQ(cell(fret, 0), std::to_string(fret));
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(cell(0, row), tests::kE9th[static_cast<std::size_t>(row - 1)])
            << "string " << row;
    const char* string1[] = {"G", "Ab", "A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#"};
    for (int fret = 1; fret <= 24; ++fret)
        EXPECT_EQ(cell(fret, 1), string1[(fret - 1) % 12]) << "fret " << fret;
    EXPECT_EQ(widget<QLabel>("Label9")->text(), "E9th Tuning");
    EXPECT_EQ(widget<QLabel>("Label16")->text(), "Label16");
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), "C");
    EXPECT_TRUE(widget<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(widget<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_FALSE(window->widgetFor("GroupBox3")->isVisible());
    EXPECT_FALSE(window->widgetFor("Button1")->isVisible());
    EXPECT_FALSE(window->widgetFor("Button16")->isVisible());
    EXPECT_TRUE(widget<QListWidget>("ListBox1")->selectionModel()->selectedRows().isEmpty());
}

TEST_F(WindowTest, ClickOnTheTuningFrameRebuildsTheFretboard) {
    clickButton("Button2");
    ASSERT_EQ(cell(0, 5), "C#");
    ASSERT_EQ(widget<QLabel>("Label1")->text(), "DN");

    std::vector<std::string> trace;
    form->dispatcher.started.connect(
        [&trace](std::string_view name, int) { trace.emplace_back(name); });
    // A point of the frame that no radio button covers.
    QWidget* frame = window->widgetFor("GroupBox1");
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() - 5, frame->height() - 5));

    EXPECT_EQ(trace, std::vector<std::string>{"Button1Click"});
    // The board comes back as the engaged pedal holds the strings.
    EXPECT_EQ(cell(0, 5), "C#");
    EXPECT_EQ(cell(0, 10), "C#");
    EXPECT_EQ(cell(1, 5), "D");
    // The initialisation leaves the indicator as it was.
    EXPECT_EQ(widget<QLabel>("Label1")->text(), "DN");
    EXPECT_EQ(colorFromQColor(widget<QLabel>("Label1")->palette().color(QPalette::Window)),
              Color::clLime);
}

TEST_F(WindowTest, EngagedIndicatorIsPaintedPureGreen) {
    clickButton("Button2");
    QApplication::processEvents();
    auto* label = widget<QLabel>("Label1");
    const QImage image = label->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(0, 255, 0));
}

// Pedal A's caption, drawn in the layout's darkest edge colour, reads as dark
// as the other pedals' at start: nothing about it looks disabled.
TEST_F(WindowTest, PedalACaptionDoesNotLookDisabled) {
    const auto darkest = [this](const char* name) {
        const QImage image = window->widgetFor(name)->grab().toImage();
        int least = 255;
        // The caption, in the face's middle, clear of its frame.
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    };
    const QPalette a = window->widgetFor("Button2")->palette();
    EXPECT_LE(a.color(QPalette::ButtonText).lightness(),
              window->widgetFor("Button3")->palette().color(QPalette::ButtonText).lightness());
    EXPECT_LE(darkest("Button2"), darkest("Button3") + 8);
}

TEST_F(WindowTest, RadioClickChecksBeforeItsHandlerAndMirrorsTheGroup) {
    bool e9thCheckedInHandler = true;
    form->RadioButton2.OnClick = Handler{"probe", [this, &e9thCheckedInHandler](Control* s) {
                                             e9thCheckedInHandler = form->RadioButton1.checked();
                                             form->RadioButton2Click(s);
                                         }};
    clickRadio("RadioButton2");
    EXPECT_FALSE(e9thCheckedInHandler);
    EXPECT_FALSE(widget<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(cell(0, 1), "G");
    EXPECT_EQ(widget<QLabel>("Label9")->text(), "C6th Tuning");
}

TEST_F(WindowTest, ClickOnTheCheckedRadioRunsNothing) {
    int handlers = 0;
    form->dispatcher.started.connect([&handlers](std::string_view, int) { ++handlers; });
    clickRadio("RadioButton1");
    EXPECT_EQ(handlers, 0);
    EXPECT_TRUE(widget<QRadioButton>("RadioButton1")->isChecked());
}

TEST_F(WindowTest, TypedDbBecomesCSharpWithoutASubmit) {
    auto* edit = widget<QLineEdit>("Edit1");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Backspace);
    std::vector<std::string> trace;
    form->dispatcher.started.connect([&trace](std::string_view name, int depth) {
        trace.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(name));
    });
    QTest::keyClicks(edit, "Db");
    EXPECT_EQ(edit->text(), "C#");
    EXPECT_EQ(form->Edit1.text(), "C#");
    EXPECT_EQ(trace, (std::vector<std::string>{"Edit1Change", "Edit1Change", "  Edit1Change"}));
    EXPECT_EQ(cell(1, 1), "G"); // typing never filters the grid
}

// The grid draws each look of a cell once and copies it after: the copies
// are the cells drawn directly, pixel for pixel, whatever the board shows
// (notes, blanks left by a finder, the headers' numbers and markers, a
// selected cell, the keyboard's focus), the first time and from the cache.
TEST_F(WindowTest, CellsCopiedFromTheirDrawnLookAreTheCellsDrawnDirectly) {
    auto* grid = widget<QTableWidget>("StringGrid1");
    const auto same = [grid](const char* state) {
        SCOPED_TRACE(state);
        tests::expectCellImagesDrawnDirectly(*grid);
    };
    same("start-up");
    clickButton("Button2");
    clickButton("Button12");
    same("pedal A and a knee lever engaged");
    clickRadio("RadioButton4");
    same("a chord found");
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_FALSE(grid->selectionModel()->selectedIndexes().isEmpty());
    same("cells selected, the keyboard's focus on one");
}

TEST_F(WindowTest, ListPickFiltersAtOnce) {
    auto* list = widget<QListWidget>("ListBox1");
    list->scrollToItem(list->item(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(3)).center());
    EXPECT_EQ(form->ListBox1.itemIndex(), 3);
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 3);
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), "Eb");
    // String 2 is open Eb: only frets 12 and 24 keep a note.
    for (int fret = 1; fret <= 24; ++fret)
        EXPECT_EQ(cell(fret, 2), fret % 12 == 0 ? "Eb" : "") << "fret " << fret;
}

TEST_F(WindowTest, ChordSelectorFollowsTheMode) {
    clickRadio("RadioButton4");
    EXPECT_TRUE(window->widgetFor("GroupBox3")->isVisible());
    EXPECT_EQ(widget<QLabel>("Label16")->text().toStdString(), "C Maj Scale = C  D  E  F  G  A  B");
    clickRadio("RadioButton3");
    EXPECT_FALSE(window->widgetFor("GroupBox3")->isVisible());
    EXPECT_FALSE(window->widgetFor("RadioButton5")->isVisible());
}

TEST_F(WindowTest, ControlsSitWhereTheLayoutPutsThem) {
    for (const char* name : {"StringGrid1", "Edit1", "Button2", "Button14", "Button15", "GroupBox1",
                             "GroupBox2", "ListBox1", "RadioButton3"}) {
        SCOPED_TRACE(name);
        const LayoutRow* row = nullptr;
        for (const LayoutRow& r : windowLayout()) {
            if (r.control == name)
                row = &r;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(window->widgetFor(name)->geometry(),
                  QRect(row->left, row->top, row->width, row->height));
    }
    EXPECT_EQ(window->size(), QSize(1303, 675));
    EXPECT_EQ(window->windowTitle(), "SteelGuitar");
}

// The board's columns share the grid's width, so it never scrolls sideways in
// the window; a grid narrowed below its columns' width, as any grid may be,
// scrolls, and these keep its pinned column right.
void narrowBelowItsColumns(QTableWidget& table) {
    // Taller by the scroll bar that then shows, so that every row still does.
    table.resize(table.width() / 2,
                 table.height() + table.horizontalScrollBar()->sizeHint().height());
    QApplication::processEvents();
}

TEST_F(WindowTest, OpenNotesStayInViewWhileTheFretsScroll) {
    QTableWidget* table = grid();
    narrowBelowItsColumns(*table);
    const QRect column0(table->frameWidth(), table->frameWidth(), table->columnWidth(0),
                        11 * table->rowHeight(0));
    const QImage before = table->grab(column0).toImage();
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(table->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(table->grab(column0).toImage(), before);
}

// Scrolled fully right, the column beside the pinned one is shown whole: its
// first grid line lies a column's width from the pin, with its notes between.
TEST_F(WindowTest, NoGapBesideThePinnedColumnWhenScrolledFullyRight) {
    QTableWidget* table = grid();
    narrowBelowItsColumns(*table);
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(table->horizontalScrollBar()->value(), 0);
    const QImage image = table->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRgb base = table->palette().color(QPalette::Base).rgb();
    const int top = static_cast<int>(table->rowHeight(0) * ratio);
    const int bottom = static_cast<int>(11 * table->rowHeight(0) * ratio) - 1;
    const auto isLine = [&](int x) {
        for (int y = top; y < bottom; ++y) {
            if (image.pixel(x, y) == base)
                return false;
        }
        return true;
    };
    const int pin = static_cast<int>((table->columnWidth(0) + 1) * ratio);
    int line = pin;
    while (line < image.width() && !isLine(line))
        ++line;
    EXPECT_GE(line - pin, static_cast<int>((table->columnWidth(1) - 2) * ratio));
    bool text = false;
    for (int x = pin; x < line && !text; ++x) {
        for (int y = top; y < bottom && !text; ++y)
            text = qGray(image.pixel(x, y)) < 80;
    }
    EXPECT_TRUE(text);
    // The last fret is in view.
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualItemRect(table->item(1, 24))));
}

TEST_F(WindowTest, GridCellsCannotBeEdited) {
    QTableWidget* table = grid();
    const QRect rect = table->visualItemRect(table->item(3, 3));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::keyClicks(table, "X");
    EXPECT_EQ(cell(3, 3), "B");
    EXPECT_EQ(form->StringGrid1.cell(3, 3), "B");
}

// What a click on a pedal does to the fretboard's widget: it rewrites only the
// cells whose note changed, one cell at a time, and repaints nothing else.
// The region asked for and the region painted are both checked, since a
// single call that rewrites or repaints the whole table would pass either
// count on its own.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

TEST_F(WindowTest, PedalClickRewritesAndRepaintsOnlyTheCellsItChanges) {
    QTableWidget* table = grid();
    // Engaged and released once: the first click takes the focus from the
    // grid, which repaints it whole once.
    for (int i = 0; i < 2; ++i) {
        clickButton("Button2");
        QApplication::processEvents();
    }
    // Pedals A and B and a knee lever, each engaged and released; each
    // retunes two or three strings.
    for (const char* button :
         {"Button2", "Button2", "Button3", "Button10", "Button3", "Button10"}) {
        SCOPED_TRACE(button);
        std::vector<std::string> before;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int col = 0; col < table->columnCount(); ++col)
                before.push_back(cell(col, row));
        std::vector<std::pair<QModelIndex, QModelIndex>> written;
        const QMetaObject::Connection watch =
            QObject::connect(table->model(), &QAbstractItemModel::dataChanged, table,
                             [&written](const QModelIndex& from, const QModelIndex& to) {
                                 written.emplace_back(from, to);
                             });
        PaintRegions regions(table->viewport());
        clickButton(button);
        QTRY_COMPARE_WITH_TIMEOUT(regions.paints > 0, true, 2000);
        QApplication::processEvents();
        QObject::disconnect(watch);

        QRegion changed;
        std::set<std::pair<int, int>> cells; // row, column
        std::set<int> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int col = 0; col < table->columnCount(); ++col) {
                if (cell(col, row) !=
                    before[static_cast<std::size_t>(row * table->columnCount() + col)]) {
                    // A cell with its grid lines, right and below; a row's
                    // cells told together are repainted one pixel past them.
                    changed += table->visualItemRect(table->item(row, col)).adjusted(0, 0, 1, 2);
                    cells.emplace(row, col);
                    rows.insert(row);
                }
            }
        }
        EXPECT_GE(rows.size(), 1U);
        EXPECT_LE(rows.size(), 3U);
        // The views are told a row at a time, each cell once.
        std::set<std::pair<int, int>> rewritten;
        for (const auto& [from, to] : written) {
            EXPECT_EQ(from.row(), to.row()) << "rows told together";
            for (int col = from.column(); col <= to.column(); ++col)
                EXPECT_TRUE(rewritten.emplace(from.row(), col).second)
                    << "told twice: row " << from.row() << ", column " << col;
        }
        EXPECT_EQ(rewritten, cells);
        EXPECT_EQ(regions.paints, 1);
        EXPECT_TRUE(regions.painted.subtracted(changed).isEmpty())
            << "painted beyond the changed cells: " << regions.painted.boundingRect().width()
            << " x " << regions.painted.boundingRect().height();
    }
}

// The grid shows through two viewports: the frets' and the pinned first
// column's laid over it. A pedal click retunes open notes and frets alike;
// each viewport paints once, and the pinned cells only where they are seen,
// never again under the pin.
TEST_F(WindowTest, PedalClickPaintsEachViewportOnceAndThePinnedCellsOnlyInThePin) {
    QTableWidget* table = grid();
    const auto pins = table->findChildren<QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pins.size(), 1);
    QWidget* pin = pins.front()->viewport();
    for (int i = 0; i < 2; ++i) {
        clickButton("Button2");
        QApplication::processEvents();
    }
    const QRect pinned(table->viewport()->mapFromGlobal(pin->mapToGlobal(QPoint(0, 0))),
                       pin->size());
    for (const char* button : {"Button2", "Button2", "Button3", "Button3"}) {
        SCOPED_TRACE(button);
        const auto openNotes = [this] {
            std::string notes;
            for (int row = 1; row <= 10; ++row)
                notes += cell(0, row) + " ";
            return notes;
        };
        const std::string before = openNotes();
        PaintRegions frets(table->viewport());
        PaintRegions open(pin);
        clickButton(button);
        QTRY_COMPARE_WITH_TIMEOUT(frets.paints > 0 && open.paints > 0, true, 2000);
        QApplication::processEvents();
        ASSERT_NE(openNotes(), before);
        EXPECT_EQ(frets.paints, 1);
        EXPECT_EQ(open.paints, 1);
        EXPECT_TRUE(frets.painted.intersected(pinned).isEmpty())
            << "painted under the pinned column: "
            << frets.painted.intersected(pinned).boundingRect().width() << " x "
            << frets.painted.intersected(pinned).boundingRect().height();
    }
}

// Tooltips and what screen readers read are worked out when asked for; after
// a pedal retunes strings in Get Chord mode, each cell tells the degree of
// the note it shows now.
TEST_F(WindowTest, AfterAPedalClickEachCellTellsTheDegreeOfItsNoteNow) {
    clickRadio("RadioButton4"); // Get Chord, C Maj
    ASSERT_TRUE(form->RadioButton4.checked());
    const std::map<std::string, std::string> degrees{
        {"C", "C: R of C Maj"}, {"E", "E: 3 of C Maj"}, {"G", "G: 5 of C Maj"}};
    QTableWidget* table = grid();
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(spoken, nullptr);
    ASSERT_NE(spoken->tableInterface(), nullptr);
    for (const char* button : {"Button2", "Button3", "Button2"}) {
        SCOPED_TRACE(button);
        clickButton(button);
        std::string wrong;
        for (int row = 1; row <= 10; ++row) {
            for (int fret = 1; fret <= 24; ++fret) {
                const auto degree = degrees.find(cell(fret, row));
                const QString want =
                    degree == degrees.end() ? QString() : QString::fromStdString(degree->second);
                QAccessibleInterface* read = spoken->tableInterface()->cellAt(row, fret);
                if (table->item(row, fret)->toolTip() != want || !read ||
                    read->text(QAccessible::Description) != want)
                    wrong += " (" + std::to_string(fret) + "," + std::to_string(row) + ")";
            }
        }
        EXPECT_EQ(wrong, "");
    }
}

// Not a check: keeps a picture of the start-up window for a reviewer.
TEST_F(WindowTest, WritesAScreenshotOfTheStartUpWindow) {
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    // A picture for each platform: the suite runs on both at once.
    const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/startup-%1.png")
                             .arg(QGuiApplication::platformName());
    ASSERT_TRUE(window->grab().save(path));
    EXPECT_EQ(QImage(path).size(), QSize(1303, 675) * window->devicePixelRatio());
}

} // namespace
} // namespace tolvane::view
