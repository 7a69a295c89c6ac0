// The chord tools' panel in the real main window, on Qt's offscreen
// platform: naming what a person selects or ticks as the pedals move, finding
// grips and showing one on the board, all of it by keyboard too, and the
// degrees the board's kept cells describe.
#include "app/chord_wiring.h"
#include "app/form_copedent_host.h"
#include "form/chord_controller.h"
#include "form/steel.h"
#include "tests/common/drop_down.h"
#include "tests/common/note_names.h"
#include "tests/common/pixels.h"
#include "tests/common/window_fixture.h"
#include "theory/grips.h"
#include "toggles/toggles.h"
#include "view/cell_images.h"
#include "view/chords/chord_tools_widget.h"
#include "view/window/form_window.h"
#include "view/window/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::view {
namespace {

using Cells = std::set<std::pair<int, int>>; // (fret, string)

using tests::kNotes;

// A note name as Qt text.
QString noteName(int pitchClass) {
    const std::string_view name = kNotes[static_cast<std::size_t>(pitchClass)];
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

class ChordToolsTest : public ::testing::Test, protected tests::FormWidgets {
protected:
    // The panel is attached as the application does, before the window shows.
    void SetUp() override {
        form = CreateSteelGuitar();
        observers = std::make_unique<FormObservers>(*form); // as the application observes it
        host = std::make_unique<FormCopedentHost>(*form);
        window = std::make_unique<MainWindow>(*form, *host);
        action = attachChordsPanel(*form, *window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    FormWindow& formWindow() override { return window->formWindow(); }

    void openChords() {
        action->trigger();
        chords = window->findChild<QWidget*>(QStringLiteral("ChordTools"));
        ASSERT_NE(chords, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return chords->isVisible(); }));
        QApplication::processEvents(); // the layout at the window's size, where clicks land
    }

    template <typename W> W* child(const char* name) {
        auto* w = chords->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QTableWidget* grips() { return child<QTableWidget>("grips"); }
    std::string bestName() { return child<QLabel>("bestName")->text().toStdString(); }
    std::string nameStatus() { return child<QLabel>("nameStatus")->text().toStdString(); }

    void clickCell(int fret, int string, Qt::KeyboardModifiers modifiers = {}) {
        QTableWidget* table = grid();
        table->scrollToItem(table->item(string, fret));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                          table->visualItemRect(table->item(string, fret)).center());
    }

    // A check box is clicked on its box, as a person aims: a wide one's
    // centre is outside its box and text.
    void tick(const char* name) {
        auto* box = child<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
    }

    Cells gridSelection() {
        Cells cells;
        for (const QModelIndex& index : grid()->selectionModel()->selectedIndexes())
            cells.emplace(index.column(), index.row());
        return cells;
    }

    Cells ticked() {
        Cells cells;
        for (int string = 1; string <= 10; ++string) {
            if (child<QCheckBox>(("string" + std::to_string(string)).c_str())->isChecked())
                cells.emplace(child<QSpinBox>("fret")->value(), string);
        }
        return cells;
    }

    void showFind(const char* root, const char* type) {
        child<QTabWidget>("")->setCurrentIndex(1);
        auto* roots = child<QComboBox>("root");
        roots->setCurrentIndex(roots->findText(QString::fromLatin1(root)));
        auto* types = child<QComboBox>("type");
        types->setCurrentIndex(types->findData(QString::fromLatin1(type)));
    }

    void clickGripRow(int row) {
        QTableWidget* table = grips();
        table->scrollToItem(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(row, 0)).center());
    }

    // The grip is what the main window shows: exactly its stance engaged,
    // column 0 sounding each string's open note moved by the stance, its
    // cells selected.
    void expectShown(const theory::Grip& grip) {
        const copedent::Neck& neck = *form->checkedNeck();
        for (int control = 0; control < copedent::ControlCount; ++control)
            EXPECT_EQ(form->isEngaged(control), copedent::engaged(grip.stance, control))
                << "control " << copedent::ControlCaptions[static_cast<std::size_t>(control)];
        for (int string = 1; string <= 10; ++string) {
            // The largest raise, or the deepest drop, of the engaged controls.
            int change = 0;
            for (int control = 0; control < copedent::ControlCount; ++control) {
                const auto c = neck.change(control, string);
                if (copedent::engaged(grip.stance, control) && c &&
                    (c > 0 ? *c > change : *c < change))
                    change = *c;
            }
            EXPECT_EQ(
                grid()->item(string, 0)->text().toStdString(),
                kNotes[static_cast<std::size_t>(neck.open(string).transposed(change).pitchClass())])
                << "string " << string;
        }
        Cells cells;
        for (const int string : grip.strings)
            cells.emplace(grip.fret, string);
        if (grip.fret > 0) { // column 0 is the grid's header: never selected
            EXPECT_EQ(gridSelection(), cells);
        }
        EXPECT_EQ(ticked(), cells);
    }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormObservers> observers;
    std::unique_ptr<FormCopedentHost> host;
    std::unique_ptr<MainWindow> window;
    QAction* action = nullptr;
    QWidget* chords = nullptr;
};

// ---- Name ------------------------------------------------------------------

TEST_F(ChordToolsTest, NamesTickedStringsAndFollowsThePedals) {
    openChords();
    for (const char* box : {"string3", "string4", "string5", "string6"})
        tick(box);
    EXPECT_EQ(bestName(), "E/Ab");
    EXPECT_EQ(nameStatus(), "Strings 3, 4, 5, 6 at fret 0 sound Ab, E, B, Ab.");
    clickButton("Button2"); // A raises string 5 to C#
    EXPECT_EQ(bestName(), "C#m/Ab");
    EXPECT_EQ(child<QListWidget>("otherNames")->item(0)->text(), "E6/Ab");
    clickButton("Button2");
    EXPECT_EQ(bestName(), "E/Ab");
    child<QSpinBox>("fret")->setValue(3);
    EXPECT_EQ(bestName(), "G/B");
}

TEST_F(ChordToolsTest, NamesTheStringsSelectedInOneFret) {
    openChords();
    clickButton("Button2");
    clickCell(1, 3);
    clickCell(1, 6, Qt::ShiftModifier);
    EXPECT_EQ(gridSelection(), (Cells{{1, 3}, {1, 4}, {1, 5}, {1, 6}}));
    EXPECT_EQ(ticked(), (Cells{{1, 3}, {1, 4}, {1, 5}, {1, 6}}));
    EXPECT_EQ(bestName(), "Dm/A");

    clickCell(2, 3, Qt::ControlModifier);
    EXPECT_EQ(bestName(), "No name");
    EXPECT_EQ(nameStatus(), "Select strings of one fret.");
    EXPECT_EQ(child<QListWidget>("otherNames")->count(), 0);

    // The keyboard selects too: shift and the arrows.
    clickCell(5, 3);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(ticked(), (Cells{{5, 3}, {5, 4}, {5, 5}}));
    EXPECT_EQ(bestName(), "F#m");
    clickButton("Button2"); // releasing A: B at fret 5 is E
    EXPECT_EQ(bestName(), "A/E");
}

// ---- The board follows the Name tab -------------------------------------------

// A click where a person aims on the board: the open strings' column lies
// over the grid and takes its own clicks.
void clickBoard(QTableWidget* table, int fret, int string, Qt::KeyboardModifiers modifiers = {}) {
    QTableWidgetItem* item = table->item(string, fret);
    table->scrollToItem(item);
    QWidget* top = table->window();
    const QPoint at = table->viewport()->mapTo(top, table->visualItemRect(item).center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, modifiers, at);
}

TEST_F(ChordToolsTest, TheBoardHighlightsWhatTheTicksName) {
    openChords();
    for (const char* box : {"string3", "string4", "string5"})
        tick(box);
    EXPECT_EQ(gridSelection(), (Cells{{0, 3}, {0, 4}, {0, 5}})) << "open strings, in column 0";
    EXPECT_EQ(bestName(), "E/B");

    auto* fret = child<QSpinBox>("fret");
    fret->setFocus();
    QTest::keyClick(fret, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fret, "15");
    EXPECT_EQ(gridSelection(), (Cells{{15, 3}, {15, 4}, {15, 5}}));
    const QRect shown = grid()->visualItemRect(grid()->item(3, 15));
    EXPECT_TRUE(grid()->viewport()->rect().contains(shown)) << "fret 15 in view";
    tick("string4");
    EXPECT_EQ(gridSelection(), (Cells{{15, 3}, {15, 5}}));
    EXPECT_EQ(nameStatus(), "Strings 3, 5 at fret 15 sound B, D.");

    clickButton("Button2");
    EXPECT_EQ(nameStatus(), "Strings 3, 5 at fret 15 with A sound B, E.");
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(chords->grab().save(TOLVANE_SCREENSHOT_DIR "/chords-name-with-a.png"));
}

TEST_F(ChordToolsTest, OpenStringsAndSlantsOnTheBoardAreNamed) {
    openChords();
    clickBoard(grid(), 0, 3);
    clickBoard(grid(), 0, 5, Qt::ShiftModifier);
    EXPECT_EQ(gridSelection(), (Cells{{0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(ticked(), (Cells{{0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(bestName(), "E/B");

    // A slant: F and C over the open Ab.
    clickBoard(grid(), 0, 6);
    clickBoard(grid(), 1, 4, Qt::ControlModifier);
    clickBoard(grid(), 1, 5, Qt::ControlModifier);
    EXPECT_EQ(gridSelection(), (Cells{{0, 6}, {1, 4}, {1, 5}}));
    EXPECT_EQ(bestName(), "Fm/Ab");
    EXPECT_EQ(nameStatus(), "Strings 4, 5, 6 at frets 1, 1, 0 sound F, C, Ab.");
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(window->grab().save(TOLVANE_SCREENSHOT_DIR "/chords-slant-on-the-board.png"));
}

// One click on a grip row names its strings once, and the board shows a
// grip at fret 0 in the open strings' column.
TEST_F(ChordToolsTest, OneClickOnAGripNamesItOnce) {
    openChords();
    showFind("E", "maj");
    auto* others = child<QListWidget>("otherNames");
    int renamed = 0;
    // The count lives on this test's stack: the connection ends with it.
    const QObject counting;
    QObject::connect(others->model(), &QAbstractItemModel::modelReset, &counting,
                     [&renamed] { ++renamed; });
    const auto expected = theory::findGrips(*form->checkedNeck(), 4, *theory::chordType("maj"));
    ASSERT_EQ(expected.front().fret, 0);
    clickGripRow(0);
    EXPECT_EQ(renamed, 1);
    EXPECT_NE(bestName(), "No name");
    expectShown(expected.front());
    Cells open;
    for (const int string : expected.front().strings)
        open.emplace(0, string);
    EXPECT_EQ(gridSelection(), open);
}

// The window built alone over a host: every widget shows its control, and a
// program's write to a control reaches no handler through the widget.
TEST_F(ChordToolsTest, ThePanelMirrorsTheControlsWithoutEcho) {
    auto alone = std::make_shared<SteelChordsHost>(*form, *grid());
    ChordToolsWidget panel(alone);
    chords = &panel;
    theory::ChordTools& tools = alone->tools();
    tools.strings.userSet({4, 5, 6});
    EXPECT_EQ(ticked(), (Cells{{0, 4}, {0, 5}, {0, 6}}));
    EXPECT_EQ(bestName(), "E/Ab");

    tools.fret.set(7);
    EXPECT_EQ(child<QSpinBox>("fret")->value(), 7);
    EXPECT_EQ(tools.cells.get(), (std::vector<theory::FrettedString>{{0, 4}, {0, 5}, {0, 6}}))
        << "the fret box's mirror ran the fret's handler";
    const std::vector<theory::Grip> before = tools.grips.get();
    tools.type.set(theory::vocabularyIndex(*theory::chordType("m7")));
    EXPECT_EQ(child<QComboBox>("type")->currentText(), "m7");
    EXPECT_EQ(tools.grips.get(), before) << "the type box's mirror ran the type's handler";
    tools.maxControls.set(2);
    EXPECT_EQ(child<QSpinBox>("maxControls")->value(), 2);
    tools.stringCount.set(4);
    EXPECT_EQ(child<QComboBox>("stringCount")->currentText(), "Only 4");
    tools.names.set({});
    EXPECT_EQ(bestName(), "No name");
    chords = nullptr;
}

// ---- Find ------------------------------------------------------------------

TEST_F(ChordToolsTest, ListsGripsInOrderAndShowsTheChosenOne) {
    form->loadCopedent(copedent::Standard());
    openChords();
    showFind("D", "m7");
    const copedent::Neck& neck = *form->checkedNeck();
    const std::vector<theory::Grip> expected = theory::findGrips(neck, 2, *theory::chordType("m7"));
    QTableWidget* table = grips();
    ASSERT_EQ(table->rowCount(), static_cast<int>(expected.size()));
    ASSERT_GT(table->rowCount(), 2);
    for (int row = 0; row < table->rowCount(); ++row) {
        const theory::Grip& grip = expected[static_cast<std::size_t>(row)];
        EXPECT_EQ(table->item(row, 0)->text().toInt(), grip.fret) << row;
        EXPECT_EQ(table->item(row, 1)->text().toStdString(), theory::stanceText(grip.stance));
        QStringList strings;
        QStringList notes;
        for (std::size_t i = 0; i < grip.strings.size(); ++i) {
            strings << QString::number(grip.strings[i]);
            const int interval = (grip.notes[i] + 12 - 2) % 12;
            const std::map<int, const char*> degrees{{0, "R"}, {3, "b3"}, {7, "5"}, {10, "b7"}};
            notes << QStringLiteral("%1 (%2)").arg(noteName(grip.notes[i]), degrees.at(interval));
        }
        EXPECT_EQ(table->item(row, 2)->text(), strings.join(", ")) << row;
        EXPECT_EQ(table->item(row, 3)->text(), notes.join(", ")) << row;
    }

    // A grip of two controls, chosen with another control engaged.
    std::size_t chosen = 0;
    while (chosen < expected.size() && std::popcount(expected[chosen].stance) < 2)
        ++chosen;
    ASSERT_LT(chosen, expected.size());
    const theory::Grip& grip = expected[chosen];
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (neck.acts(control) && !copedent::engaged(grip.stance, control)) {
            form->buttonOf(control).userClick();
            break;
        }
    }
    clickGripRow(static_cast<int>(chosen));
    expectShown(grip);
    const QRect fret = grid()->visualItemRect(grid()->item(grip.strings.front(), grip.fret));
    EXPECT_TRUE(grid()->viewport()->rect().contains(fret)) << "fret " << grip.fret;
    // The list stays as it was through the pedals it moved.
    EXPECT_EQ(table->rowCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(table->currentRow(), static_cast<int>(chosen));

    // Then an open grip: everything engaged is released.
    clickGripRow(0);
    expectShown(expected[0]);
}

// The grips' cells are copied from their looks once drawn, and measured once
// per text: the table is the one the style draws and sizes directly, a
// chosen row's highlight included, after the list was found again.
TEST_F(ChordToolsTest, GripsDrawnAndSizedFromKeptLooksAreTheGripsDrawnDirectly) {
    openChords();
    showFind("C", "maj");
    showFind("G", "7");
    showFind("C", "maj");
    QTableWidget* table = grips();
    ASSERT_GT(table->rowCount(), 3);
    QApplication::processEvents(); // the headers size their sections on a timer
    const auto same = [table](const char* state) {
        SCOPED_TRACE(state);
        tests::expectCellImagesDrawnDirectly(*table);
    };
    same("no grip chosen");
    clickGripRow(2);
    QApplication::processEvents();
    same("the third grip chosen");

    std::vector<int> widths;
    for (int col = 0; col < 3; ++col)
        widths.push_back(table->columnWidth(col));
    table->setItemDelegate(new QStyledItemDelegate(table));
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(widths[static_cast<std::size_t>(col)],
                  std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(col),
                           table->horizontalHeader()->sectionSizeHint(col)))
            << "column " << col;
}

TEST_F(ChordToolsTest, TypesAreSaidOnceAndCountsNameTheNeckAndCopedent) {
    form->loadCopedent(copedent::Standard());
    openChords();
    auto* types = child<QComboBox>("type");
    const std::map<QString, QString> labels{
        {"maj", "major"}, {"m7", "m7"}, {"b5", "(b5)"}, {"mmaj7", "m(maj7)"}, {"7#9", "7#9"}};
    for (const auto& [id, label] : labels)
        EXPECT_EQ(types->itemText(types->findData(id)), label) << id.toStdString();
    for (int i = 0; i < types->count(); ++i)
        EXPECT_FALSE(types->itemText(i).contains(" (")) << types->itemText(i).toStdString();

    QTest::mouseClick(formWindow().widgetFor("RadioButton2"), Qt::LeftButton, {}, QPoint(7, 8));
    showFind("C", "maj");
    const auto expected = theory::findGrips(*form->checkedNeck(), 0, *theory::chordType("maj"));
    EXPECT_EQ(child<QLabel>("gripStatus")->text(),
              QStringLiteral("%1 grips of C major on C6th (Standard).").arg(expected.size()));
}

// Escape on an open drop-down closes the drop-down; the focus stays in the
// tools. The next Escape leaves them, and the docked panel stays.
TEST_F(ChordToolsTest, EscapeClosesAnOpenDropDownFirst) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    openChords();
    showFind("C", "m7");
    auto* types = child<QComboBox>("type");
    ASSERT_NE(types, nullptr);
    tests::escapeAnOpenDropDown(*types);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(chords->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), types);
    QTest::keyClick(types, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(chords->isVisible());
    EXPECT_FALSE(chords->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ChordToolsTest, FiltersNarrowTheList) {
    openChords();
    showFind("E", "maj");
    const copedent::Neck& neck = *form->checkedNeck();
    theory::GripFilter filter;
    filter.maxControls = 1;
    filter.lowestFret = 3;
    filter.highestFret = 7;
    filter.stringCount = 3;
    child<QSpinBox>("maxControls")->setValue(1);
    child<QSpinBox>("lowestFret")->setValue(3);
    child<QSpinBox>("highestFret")->setValue(7);
    child<QComboBox>("stringCount")->setCurrentIndex(1);
    const auto expected = theory::findGrips(neck, 4, *theory::chordType("maj"), filter);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(grips()->rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < grips()->rowCount(); ++row) {
        const int fretNumber = grips()->item(row, 0)->text().toInt();
        EXPECT_TRUE(fretNumber >= 3 && fretNumber <= 7);
        EXPECT_EQ(grips()->item(row, 2)->text().count(','), 2);
        EXPECT_FALSE(grips()->item(row, 1)->text().contains('+'));
    }
    child<QSpinBox>("lowestFret")->setValue(8);
    EXPECT_EQ(grips()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>("gripStatus")->text(), "The lowest fret is above the highest.");
}

// ---- Keyboard and screen readers -------------------------------------------

TEST_F(ChordToolsTest, EverythingByKeyboard) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    chords = window->findChild<QWidget*>(QStringLiteral("ChordTools"));
    ASSERT_NE(chords, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return chords->isAncestorOf(QApplication::focusWidget()); }));

    auto focused = [] { return QApplication::focusWidget(); };
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier); // to the Find tab
    EXPECT_EQ(child<QTabWidget>("")->currentIndex(), 1);
    for (int i = 0; i < 12 && focused() != grips(); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), grips());
    QTest::keyClick(grips(), Qt::Key_Down);
    QTest::keyClick(grips(), Qt::Key_Down);
    const int row = grips()->currentRow();
    ASSERT_GE(row, 0);
    std::size_t grip = static_cast<std::size_t>(row);
    // A pedal moved in between; Enter shows the grip again.
    form->buttonOf(0).userClick();
    form->buttonOf(2).userClick();
    QTest::keyClick(grips(), Qt::Key_Return);
    const auto expected = theory::findGrips(*form->checkedNeck(), 0, *theory::chordType("maj"));
    ASSERT_LT(grip, expected.size());
    expectShown(expected[grip]);
    EXPECT_EQ(QApplication::focusWidget(), grips()); // the main window took no focus
}

TEST_F(ChordToolsTest, ScreenReadersHearHeadersNamesAndTheChord) {
    openChords();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grips());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QStringList headers;
    for (int col = 0; col < 4; ++col)
        headers << table->tableInterface()->columnDescription(col);
    EXPECT_EQ(headers, (QStringList{"Fret", "Pedals and levers", "Strings", "Notes"}));
    EXPECT_EQ(table->text(QAccessible::Name), "Grips");
    for (const char* name : {"root", "type", "maxControls", "lowestFret", "highestFret",
                             "stringCount", "fret", "otherNames"}) {
        QAccessibleInterface* input =
            QAccessible::queryAccessibleInterface(chords->findChild<QWidget*>(name));
        ASSERT_NE(input, nullptr) << name;
        EXPECT_FALSE(input->text(QAccessible::Name).isEmpty()) << name;
    }
    for (const char* box : {"string4", "string5", "string6"})
        tick(box);
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(child<QLabel>("bestName"));
    EXPECT_EQ(name->text(QAccessible::Name), "Chord name: E/Ab");
}

// ---- Degrees in the main window ----------------------------------------------

TEST_F(ChordToolsTest, KeptCellsTellTheirDegree) {
    clickRadio("RadioButton4");
    ASSERT_TRUE(form->RadioButton4.checked());
    QTableWidgetItem* e = grid()->item(4, 12); // string 4, open E
    ASSERT_EQ(e->text(), "E");
    EXPECT_EQ(e->toolTip(), "E: 3 of C Maj");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(4, 12);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Description), "E: 3 of C Maj");
    ASSERT_EQ(grid()->item(4, 1)->text(), ""); // F is no tone of C Maj
    EXPECT_EQ(grid()->item(4, 1)->toolTip(), "");

    clickRadio("RadioButton3");
    EXPECT_EQ(grid()->item(4, 12)->toolTip(), "");
    EXPECT_EQ(cell->text(QAccessible::Description), "");
}

// The tool over a twelve-string with fourteen controls, its host the form's
// controller alone: a tick for each string, a person's click on string 12
// names it, the stances read in the guitar's own names, and the limit on
// controls reaches its widest stance. Back on Classic, ten ticks again.
TEST(ChordToolsOwnGuitar, TicksStancesAndLimitFollowTheCopedent) {
    struct Host : ChordsHost {
        explicit Host(TSteelGuitar& form) : controller(form) {}
        theory::ChordTools& tools() override { return controller.tools(); }
        ChordToolsController controller;
    };
    const std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    auto host = std::make_shared<Host>(*form);
    ChordToolsWidget widget(host);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const auto ticks = [&widget] {
        return widget.findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^string\\d+$")));
    };
    ASSERT_EQ(ticks().size(), copedent::StringCount);

    form->loadCopedent(copedent::Universal12());
    ASSERT_EQ(ticks().size(), 12);
    auto* twelve = widget.findChild<QCheckBox*>(QStringLiteral("string12"));
    ASSERT_NE(twelve, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([twelve] { return twelve->isVisible(); }));
    for (const char* name : {"string10", "string11"})
        widget.findChild<QCheckBox*>(QString::fromLatin1(name))->click();
    QTest::mouseClick(twelve, Qt::LeftButton, {}, QPoint(7, twelve->height() / 2));
    EXPECT_EQ(host->tools().strings.get(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(widget.findChild<QLabel*>(QStringLiteral("bestName"))->text(), "E/B");

    auto* limit = widget.findChild<QSpinBox*>(QStringLiteral("maxControls"));
    EXPECT_EQ(limit->maximum(), 5);
    EXPECT_EQ(limit->value(), 5);
    host->tools().root.userSet(2);
    host->tools().type.userSet(theory::vocabularyIndex(*theory::chordType("m7")));
    // The list, hidden behind the Name tab, is filled as the Find tab shows.
    const auto* table = widget.findChild<QTableWidget*>(QStringLiteral("grips"));
    const auto& grips = widget.grips();
    ASSERT_FALSE(grips.empty());
    widget.findChild<QTabWidget*>()->setCurrentIndex(1);
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), static_cast<int>(grips.size()));
    bool sawHalf = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        const theory::Grip& grip = grips[static_cast<std::size_t>(row)];
        const QString stance = table->item(row, 1)->text();
        EXPECT_EQ(stance.toStdString(),
                  theory::stanceText(copedent::Universal12().controls, grip.stops()));
        sawHalf = sawHalf || stance == QStringLiteral("P2+RKR/half");
    }
    EXPECT_TRUE(sawHalf);

    form->loadCopedent(copedent::Classic());
    EXPECT_EQ(ticks().size(), copedent::StringCount);
    EXPECT_EQ(limit->maximum(), theory::MaxStanceControls);
    EXPECT_EQ(host->tools().strings.get(), (std::vector<int>{10}));
}

} // namespace
} // namespace tolvane::view
