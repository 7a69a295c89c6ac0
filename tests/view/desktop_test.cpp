// The window as a desktop application: the faces its fonts resolve to, text
// that fits its controls, the keyboard, screen readers, and the error box.
#include "form/layout.h"
#include "form/steel.h"
#include "tests/common/window_fixture.h"
#include "view/window/application.h"
#include "view/window/form_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace tolvane::view {
namespace {

class DesktopTest : public tests::WindowFixture {
protected:
    DesktopTest() : WindowFixture(Activation::ShownAndActive) {}

    QString accessibleName(QObject* object) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        return iface ? iface->text(QAccessible::Name) : QString();
    }
};

// ---- Fonts -----------------------------------------------------------------

TEST_F(DesktopTest, FontNamesResolveToFacesOfTheLayoutsPixelHeight) {
    struct Case {
        const char* control;
        const char* family; // the face that draws it
        int pixelSize;
        bool bold;
    };
    // The bitmap metric match of MS Sans Serif draws the regular 8-point
    // text (a 13-pixel line) at 1x; sizes, weights and scales it lacks are
    // drawn in Liberation Sans, the title in URW Gothic.
    const bool scaled = window->devicePixelRatio() != 1.0;
    const Case regular =
        scaled ? Case{"", "Liberation Sans", 13, false} : Case{"", "MS Sans Serif", 13, false};
    const Case cases[] = {
        {"Label1", regular.family, regular.pixelSize, false},
        {"Button15", regular.family, regular.pixelSize, false},
        {"Button10", "Liberation Sans", 11, true},
        {"Button2", "Liberation Sans", 16, true},
        {"Label9", "Liberation Sans", 24, false},
        {"Label16", "Liberation Sans", 16, true},
        {"StringGrid1", "Liberation Sans", 19, true},
        {"Edit1", "Liberation Sans", 24, false},
        {"ListBox1", "Liberation Sans", 24, true},
        {"Label10", "URW Gothic", 37, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QFontInfo info(widget(c.control)->font());
        EXPECT_TRUE(info.family().startsWith(QString::fromLatin1(c.family)))
            << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), c.pixelSize);
        EXPECT_EQ(info.bold(), c.bold);
    }
}

TEST_F(DesktopTest, EveryCaptionFitsItsControl) {
    for (Control* control : form->controls()) {
        QWidget* w = widget(control->name().c_str());
        QString text;
        int room = w->width();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // The room the style leaves for the caption inside the bevel or
            // beside the indicator.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text = button->text();
            const auto contents = qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                 : QStyle::SE_PushButtonContents;
            room = w->style()->subElementRect(contents, &option, w).width();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
        } else {
            continue;
        }
        SCOPED_TRACE(control->name());
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
        EXPECT_LE(w->fontMetrics().height(), w->height());
    }
}

// The height in device pixels of the text drawn in a label: its rows that
// hold a dark pixel.
int inkHeight(QWidget* label) {
    const QImage image = label->grab().toImage();
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 80) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The "U" and "P" of "UP" are 9 pixels tall at 1x; on a scaled screen the
// regular 8-point text grows with everything else.
TEST_F(DesktopTest, SmallTextScalesWithTheScreen) {
    const qreal ratio = window->devicePixelRatio();
    for (const char* name : {"Label1", "Label13", "Label15"}) { // "UP", "LKUP", "RKR"
        SCOPED_TRACE(name);
        EXPECT_GE(inkHeight(widget(name)), std::floor(9 * ratio) - 1);
    }
}

// Overlaps that the layout itself draws (the heading "Valid Entries" reaches
// 4 pixels into the list below it) are not the window's doing.
bool layoutOverlaps(const QString& a, const QString& b) {
    auto rect = [](const QString& name) {
        for (const LayoutRow& row : windowLayout()) {
            if (QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size())) ==
                name)
                return QRect(row.left, row.top, row.width, row.height);
        }
        return QRect();
    };
    return rect(a).intersects(rect(b));
}

TEST_F(DesktopTest, NoTwoControlsOverlapBeyondTheLayout) {
    std::vector<QWidget*> shown;
    QWidget* surface = widget("StringGrid1")->parentWidget();
    for (Control* control : form->controls()) {
        QWidget* w = widget(control->name().c_str());
        if (w->isVisible() && w->parentWidget() == surface)
            shown.push_back(w);
    }
    ASSERT_GT(shown.size(), 20u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (layoutOverlaps(shown[i]->objectName(), shown[j]->objectName()))
                continue;
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and "
                << shown[j]->objectName().toStdString();
        }
    }
}

// ---- Screen readers --------------------------------------------------------

TEST_F(DesktopTest, ControlsHaveAccessibleNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Button2", "pedal A"},           {"Button14", "knee lever K"},
        {"Button15", "Enter and submit"}, {"RadioButton4", "Get Chord"},
        {"GroupBox1", "NECK TUNING"},     {"Edit1", "note or key"},
        {"ListBox1", "Valid Entries"},    {"StringGrid1", "fretboard"},
        {"Label1", "pedal A: UP"},        {"Label13", "knee lever K: released"},
        {"Label9", "E9th Tuning"},
    };
    for (const auto& [name, spoken] : cases)
        EXPECT_EQ(accessibleName(widget(name)), spoken) << name;
}

TEST_F(DesktopTest, IndicatorReadsItsToggleAndState) {
    QTest::mouseClick(widget("Button2"), Qt::LeftButton);
    EXPECT_EQ(accessibleName(widget("Label1")), "pedal A: DN");
    form->RadioButton1.setChecked(true);
    QTest::mouseClick(widget("Button10"), Qt::LeftButton);
    EXPECT_EQ(accessibleName(widget("Label11")), "knee lever LKL: ACTIVE");
}

TEST_F(DesktopTest, GridCellsReadWithTheirPlace) {
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(widget("StringGrid1"));
    ASSERT_NE(grid, nullptr);
    QAccessibleTableInterface* table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    auto cellName = [table](int row, int col) {
        QAccessibleInterface* cell = table->cellAt(row, col);
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(cellName(3, 5), "string 3, fret 5: C#");
    EXPECT_EQ(cellName(1, 0), "string 1, fret 0: F#");
    EXPECT_EQ(cellName(0, 7), "fret 7");
    // A finder's blank reads as blank.
    form->Edit1.setText("E");
    form->Button15.Click();
    EXPECT_EQ(cellName(3, 5), "string 3, fret 5: blank");
    EXPECT_EQ(cellName(4, 12), "string 4, fret 12: E");
}

// ---- Keyboard --------------------------------------------------------------

// Tab visits the focusable controls in the layout's order; a radio group is
// one stop, at its checked button; a hidden group is skipped.
TEST_F(DesktopTest, TabFollowsTheLayoutsOrder) {
    auto tabCycle = [this](const char* start, std::size_t stops) {
        std::vector<std::string> visited;
        widget(start)->setFocus(Qt::TabFocusReason);
        for (std::size_t i = 0; i < stops; ++i) {
            QWidget* focused = QApplication::focusWidget();
            visited.push_back(focused ? focused->objectName().toStdString() : "(none)");
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        return visited;
    };
    const std::vector<std::string> order{"StringGrid1", "Edit1",        "Button2",  "Button3",
                                         "Button4",     "Button5",      "Button6",  "Button7",
                                         "Button8",     "Button9",      "Button10", "Button11",
                                         "Button12",    "Button13",     "Button14", "RadioButton1",
                                         "Button15",    "RadioButton3", "ListBox1", "StringGrid1"};
    EXPECT_EQ(tabCycle("StringGrid1", order.size()), order);

    form->RadioButton4.userClick(); // Get Chord shows the chord types
    form->RadioButton11.userClick();
    auto visited = tabCycle("RadioButton4", 3);
    EXPECT_EQ(visited, (std::vector<std::string>{"RadioButton4", "RadioButton11", "ListBox1"}));
}

TEST_F(DesktopTest, SpaceOnAFocusedButtonClicksIt) {
    QWidget* pedal = widget("Button2");
    pedal->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pedal, Qt::Key_Space);
    EXPECT_EQ(form->Label1.caption(), "DN");
    EXPECT_EQ(form->StringGrid1.cell(0, 5), "C#");
}

TEST_F(DesktopTest, ReturnOrEnterOnAFocusedButtonClicksIt) {
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        QWidget* pedal = widget("Button2");
        widget("Edit1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widget("Edit1"), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), pedal);
        const std::string before = form->Label1.caption();
        QTest::keyClick(pedal, key);
        EXPECT_NE(form->Label1.caption(), before);
        EXPECT_EQ(form->StringGrid1.cell(0, 5), before == "UP" ? "C#" : "B");
    }
}

// WCAG's contrast ratio of two colours.
double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels that focus changes, each with the colour it had before; and the
// best contrast among them with what surrounds the control, inside and out.
struct FocusMark {
    int pixels = 0;
    int standingOut = 0; // pixels of 3:1 or more against both surroundings
};

FocusMark focusMark(const QImage& before, const QImage& after, QRgb inside, QRgb outside) {
    FocusMark mark;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            ++mark.pixels;
            if (contrast(after.pixel(x, y), inside) >= 3 &&
                contrast(after.pixel(x, y), outside) >= 3)
                ++mark.standingOut;
        }
    }
    return mark;
}

// A focus ring reads against both the button's face and the window around
// it: at least a ring's worth of its pixels have a 3:1 contrast with both.
TEST_F(DesktopTest, FocusRingOfAButtonStandsOut) {
    QWidget* pedal = widget("Button2");
    const QRect around = pedal->geometry().adjusted(-3, -3, 3, 3);
    QWidget* surface = pedal->parentWidget();
    widget("Edit1")->setFocus(Qt::TabFocusReason);
    const QImage before = surface->grab(around).toImage();
    QTest::keyClick(widget("Edit1"), Qt::Key_Tab);
    ASSERT_TRUE(pedal->hasFocus());
    const QImage after = surface->grab(around).toImage();
    const FocusMark mark = focusMark(before, after, pedal->palette().color(QPalette::Button).rgb(),
                                     window->palette().color(QPalette::Window).rgb());
    const int ring =
        2 * (pedal->width() + pedal->height()) * static_cast<int>(window->devicePixelRatio());
    EXPECT_GE(mark.standingOut, ring) << mark.pixels << " pixels changed";
}

// Tabbing into the fretboard marks its first note cell, and the arrows move
// from there among the notes, never onto the fret numbers or open strings.
TEST_F(DesktopTest, FretboardShowsTheKeyboardFocus) {
    auto* grid = qobject_cast<QTableWidget*>(widget("StringGrid1"));
    QWidget* edit = widget("Edit1");
    edit->setFocus(Qt::TabFocusReason);
    const QImage before = grid->grab().toImage();
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    const QImage after = grid->grab().toImage();
    const QRect cell = grid->visualItemRect(grid->item(1, 1));
    const FocusMark mark = focusMark(before, after, grid->palette().color(QPalette::Base).rgb(),
                                     grid->palette().color(QPalette::Base).rgb());
    EXPECT_GE(mark.standingOut, 2 * (cell.width() + cell.height()));
}

TEST_F(DesktopTest, ArrowsInTheFretboardMoveAmongTheNotes) {
    struct Case {
        std::vector<Qt::Key> keys;
        int row;
        int col;
    };
    const Case cases[] = {
        {{Qt::Key_Down}, 2, 1},
        {{Qt::Key_Right}, 1, 2},
        {{Qt::Key_Up}, 1, 1},
        {{Qt::Key_Left}, 1, 1},
        {{Qt::Key_Right, Qt::Key_Up}, 1, 2},
        {{Qt::Key_Down, Qt::Key_Left}, 2, 1},
    };
    QTableWidget* grid = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        open();
        grid = qobject_cast<QTableWidget*>(widget("StringGrid1"));
        QWidget* edit = widget("Edit1");
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(grid->hasFocus());
        for (Qt::Key key : c.keys)
            QTest::keyClick(grid, key);
        EXPECT_EQ(grid->currentRow(), c.row);
        EXPECT_EQ(grid->currentColumn(), c.col);
    }
}

TEST_F(DesktopTest, SpaceOnAFocusedRadioButtonChecksIt) {
    QWidget* c6th = widget("RadioButton2");
    c6th->setFocus(Qt::TabFocusReason);
    QTest::keyClick(c6th, Qt::Key_Space);
    EXPECT_TRUE(form->RadioButton2.checked());
    EXPECT_FALSE(form->RadioButton1.checked());
    EXPECT_EQ(form->Label9.caption(), "C6th Tuning");
}

TEST_F(DesktopTest, ArrowsMoveTheCheckInARadioGroup) {
    std::vector<std::string> trace;
    form->dispatcher.started.connect([&trace](std::string_view name, int depth) {
        trace.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(name));
    });
    QWidget* note = widget("RadioButton3");
    note->setFocus(Qt::TabFocusReason);
    QTest::keyClick(note, Qt::Key_Down);
    EXPECT_TRUE(form->RadioButton4.checked());
    EXPECT_FALSE(form->RadioButton3.checked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget("RadioButton4"))->isChecked());
    EXPECT_EQ(trace, (std::vector<std::string>{"RadioButton4Click", "  Button15Click"}));
    EXPECT_TRUE(widget("GroupBox3")->isVisible());
}

TEST_F(DesktopTest, ArrowsMoveTheSelectionInTheList) {
    auto* list = qobject_cast<QListWidget*>(widget("ListBox1"));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down); // nothing selected yet: the first item
    EXPECT_EQ(form->ListBox1.itemIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form->ListBox1.itemIndex(), 2);
    EXPECT_EQ(form->Edit1.text(), "D");
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 2);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(form->Edit1.text(), "B");
}

TEST_F(DesktopTest, EveryRequestCanBeMadeWithoutAMouse) {
    // Get Chord, key D, "Maj7", all from the keyboard.
    QWidget* mode = widget("RadioButton3");
    mode->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mode, Qt::Key_Down);
    auto* edit = qobject_cast<QLineEdit*>(widget("Edit1"));
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "D");
    QWidget* maj = widget("RadioButton5");
    maj->setFocus(Qt::TabFocusReason);
    QTest::keyClick(maj, Qt::Key_Down);
    EXPECT_TRUE(form->RadioButton6.checked());
    EXPECT_EQ(form->Label16.caption(), "D Maj Scale = D  E  F#  G  A  B  C#");
    for (int fret = 1; fret <= 24; ++fret) {
        const std::string& note = form->StringGrid1.cell(fret, 9); // string 9, open D
        EXPECT_TRUE(note.empty() || note == "D" || note == "F#" || note == "A" || note == "C#")
            << note;
    }
}

// ---- Right-to-left desktops -----------------------------------------------

// Sets the application's direction for the life of a scope.
class LayoutDirection {
public:
    explicit LayoutDirection(Qt::LayoutDirection direction)
        : saved_(QGuiApplication::layoutDirection()) {
        QGuiApplication::setLayoutDirection(direction);
    }
    ~LayoutDirection() { QGuiApplication::setLayoutDirection(saved_); }
    LayoutDirection(const LayoutDirection&) = delete;
    LayoutDirection& operator=(const LayoutDirection&) = delete;

private:
    Qt::LayoutDirection saved_;
};

// The window is drawn as it is on a left-to-right desktop, pixel for pixel,
// and the last fret scrolls into view beside the pinned column.
TEST_F(DesktopTest, RightToLeftDesktopKeepsTheWindowLeftToRight) {
    const QImage leftToRight = window->grab().toImage();
    window.reset();
    const LayoutDirection rightToLeft(Qt::RightToLeft);
    const auto mirrorForm = CreateSteelGuitar();
    FormWindow mirror(*mirrorForm);
    mirror.show();
    mirror.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mirror));
    EXPECT_EQ(mirror.grab().toImage(), leftToRight);

    auto* grid = qobject_cast<QTableWidget*>(mirror.widgetFor("StringGrid1"));
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const QRect fret24 = grid->visualItemRect(grid->item(1, 24));
    EXPECT_TRUE(grid->viewport()->rect().contains(fret24)) << fret24.x();
    EXPECT_GE(fret24.left(), grid->columnWidth(0));
}

// ---- Small screens ---------------------------------------------------------

// The window keeps its size where the screen holds it; on a smaller one it
// takes the available area, and every control can be scrolled into view.
TEST_F(DesktopTest, FitsTheAvailableScreen) {
    const QSize whole(1303, 675);
    const QRect available[] = {
        {0, 0, 1920, 1080}, {0, 0, 1303, 675},  {0, 0, 1280, 720},
        {0, 0, 1366, 740},  {0, 28, 1366, 740}, {0, 0, 800, 600},
    };
    QScrollArea* area = window->scrollArea();
    for (const QRect& screen : available) {
        SCOPED_TRACE(testing::PrintToString(std::vector{screen.width(), screen.height()}));
        window->resize(whole);
        window->fitInto(screen);
        QApplication::processEvents();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y();
        const QSize framed = whole + frame.size() - window->size();
        const bool fits = screen.width() >= framed.width() && screen.height() >= framed.height();
        EXPECT_EQ(window->size() == whole, fits);
        // A narrower screen narrows the board; only one narrower than its
        // smallest, or lower than the form, scrolls.
        const QSize smallest = window->smallestSize() + frame.size() - window->size();
        const bool reads =
            screen.width() >= smallest.width() && screen.height() >= smallest.height();
        EXPECT_EQ(area->horizontalScrollBar()->isVisible() ||
                      area->verticalScrollBar()->isVisible(),
                  !reads);
        // Controls in the far corners, each smaller than the smallest screen.
        for (const char* name : {"RadioButton2", "ListBox1", "Label15", "Button2", "Button15"}) {
            QWidget* w = widget(name);
            area->ensureWidgetVisible(w, 0, 0);
            const QRect shown(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(window->rect().contains(shown) || !w->isVisible()) << name;
        }
    }
}

// The window on the screen it is shown on, as the application places it.
TEST_F(DesktopTest, FitsTheScreenItIsShownOn) {
    const QRect screen = window->screen()->availableGeometry();
    window->fitInto(screen);
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    const bool fits = screen.width() >= 1303 && screen.height() >= 675;
    EXPECT_EQ(window->size() == QSize(1303, 675), fits);
    QScrollArea* area = window->scrollArea();
    const QSize smallest = window->smallestSize();
    const bool reads = screen.width() >= smallest.width() && screen.height() >= smallest.height();
    EXPECT_EQ(area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible(),
              !reads);
}

// ---- Errors ----------------------------------------------------------------

TEST_F(DesktopTest, AnErrorInAHandlerShowsAMessageBoxAndTheWindowGoesOn) {
    const auto errorBox = reportErrorsInMessageBoxes(*form, window.get());
    form->Button15.OnClick =
        Handler{"Button15Click", [](Control*) { throw std::runtime_error("the submit broke"); }};
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    QTest::mouseClick(widget("Button15"), Qt::LeftButton);
    EXPECT_EQ(text, "the submit broke");
    EXPECT_EQ(title, QCoreApplication::applicationName());
    EXPECT_EQ(form->dispatcher.depth(), 0);

    QTest::mouseClick(widget("Button2"), Qt::LeftButton);
    EXPECT_EQ(form->Label1.caption(), "DN");
}

// Not a check: keeps a picture of a Get Chord search for a reviewer.
TEST_F(DesktopTest, WritesAScreenshotOfAChordSearch) {
    form->Edit1.setText("A");
    QWidget* chord = widget("RadioButton4");
    QTest::mouseClick(chord, Qt::LeftButton, {}, QPoint(7, chord->height() / 2));
    QWidget* minor = widget("RadioButton9");
    QTest::mouseClick(minor, Qt::LeftButton, {}, QPoint(7, minor->height() / 2));
    ASSERT_TRUE(form->RadioButton9.checked());
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    const QString path = QStringLiteral(TOLVANE_SCREENSHOT_DIR "/get-chord-a-minor-%1-%2x.png")
                             .arg(QGuiApplication::platformName())
                             .arg(window->devicePixelRatio());
    const QImage image = window->grab().toImage();
    ASSERT_TRUE(image.save(path));
    EXPECT_EQ(image.size(), QSize(1303, 675) * window->devicePixelRatio());
}

} // namespace
} // namespace tolvane::view
