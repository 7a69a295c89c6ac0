// The window as screen readers meet it, in process on the offscreen platform:
// what they are told (roles, names, states, headers), the one sentence spoken
// after each action that changes the fretboard, and that every act they can
// perform reaches the form as the same act of a person does.
#include "app/compose.h"
#include "form/steel.h"
#include "view/window/form_window.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::view {
namespace {

// A copy of what an event said at the moment it was sent; the event itself is gone, and the name
// may have changed, by the time a test looks.
struct Spoken {
    QAccessible::Event type;
    QString object;
    QString name;
};

// Shared by the whole process because Qt's update handler is a plain function with no place for a
// context. SetUp empties it, so that no test reads the events of the one before.
std::vector<Spoken>& events() {
    static std::vector<Spoken> all;
    return all;
}

// Reads the name at once, while it is the one the event is about. An event may come without an
// object or an interface; it is then kept with empty strings.
void record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    events().push_back({event->type(), event->object() ? event->object()->objectName() : QString(),
                        iface ? iface->text(QAccessible::Name) : QString()});
}

// A window with the form's observers, as the application builds it.
struct Window {
    // The trace is connected last, once the window is up, so handlers run while the form and
    // window are being built are not in the list.
    Window() : form(CreateSteelGuitar()), observers(*form), window(*form) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        trace = Connection<std::string_view, int>(
            form->dispatcher.started, [this](std::string_view name, int depth) {
                // Two spaces for each level of nesting: a handler at depth 0 is listed as its bare
                // name, one it starts at depth 1 with two spaces before it. Comparing two lists
                // therefore compares who called whom as well as the order.
                handlers.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                                   std::string(name));
            });
    }

    QWidget* widget(const char* name) const { return window.widgetFor(name); }
    // Qt keeps the interface in its own cache and owns it, so callers must not delete it. It
    // answers from the live widget, and may be asked again after a click.
    QAccessibleInterface* spoken(const char* name) const {
        return QAccessible::queryAccessibleInterface(widget(name));
    }
    // A radio button reacts only where its indicator and text are, and the centre of a wide one
    // can be blank, so the click goes 7 pixels from the left edge. For other widgets the null
    // point makes QTest click the centre.
    void click(const char* name) const {
        QWidget* w = widget(name);
        const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        QTest::mouseClick(w, Qt::LeftButton, {}, radio ? QPoint(7, w->height() / 2) : QPoint());
    }

    // What the window shows, for comparing two windows.
    std::string shown() const {
        // One line for each control, in the form's order, with the parts a person can see for its
        // kind. A list with its fourth item chosen reads "ListBox1 shown item 3 of 1": current row
        // 3, one row selected. Both numbers are kept because a list can have a current row without
        // a selected one.
        std::string text;
        for (const Control* control : form->controls()) {
            QWidget* w = widget(control->name().c_str());
            text += control->name() + (w->isVisible() ? " shown" : " hidden");
            if (auto* radio = qobject_cast<QRadioButton*>(w))
                text += radio->isChecked() ? " checked" : "";
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                text += " [" + edit->text().toStdString() + "]";
            if (auto* list = qobject_cast<QListWidget*>(w))
                text += " item " + std::to_string(list->currentRow()) + " of " +
                        std::to_string(list->selectionModel()->selectedRows().size());
            // Reads the cells from the table widget and not from the form, so a change that never
            // reached the view shows up as a difference.
            if (auto* grid = qobject_cast<QTableWidget*>(w)) {
                for (int row = 0; row < grid->rowCount(); ++row)
                    for (int col = 0; col < grid->columnCount(); ++col)
                        text += " " + grid->item(row, col)->text().toStdString();
            }
            text += "\n";
        }
        return text;
    }

    // The order of these members matters: the observers and the window are built on the form and
    // must be destroyed before it, and the trace, which writes into the handlers, goes before
    // them.
    std::unique_ptr<TSteelGuitar> form;
    FormObservers observers;
    FormWindow window;
    std::vector<std::string> handlers;
    Connection<std::string_view, int> trace;
};

class AccessibilityTest : public ::testing::Test {
protected:
    // Qt passes updates to the handler only while accessibility is active, and the offscreen
    // platform has no screen reader to turn it on, so it is switched on by hand. The events are
    // cleared last, to drop what the activation itself may have sent.
    void SetUp() override {
        QAccessible::installUpdateHandler(record);
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(true);
        events().clear();
    }
    // Both settings belong to the process and not to the test, so they are undone here; otherwise
    // later tests would keep recording.
    void TearDown() override {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    // The sentences spoken: the names the status had as it was shown.
    static std::vector<std::string> sentences() {
        // Showing the status is what counts as speaking. A sentence spoken twice is listed twice,
        // which lets the tests below catch a repeat as well as a silence.
        std::vector<std::string> spoken;
        for (const Spoken& e : events()) {
            if (e.type == QAccessible::ObjectShow && e.object == "announcements")
                spoken.push_back(e.name.toStdString());
        }
        return spoken;
    }
};

// The tree has to agree in both directions, since a screen reader walks down by child and back up
// by parent and index: the last child must give the window as its parent, and the window must find
// it at that same index.
TEST_F(AccessibilityTest, TheMainWindowIsAFrameWithTheStatusAsItsLastChild) {
    Window w;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "SteelGuitar");
    QAccessibleInterface* last = window->child(window->childCount() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->role(), QAccessible::Notification);
    EXPECT_EQ(window->indexOfChild(last), window->childCount() - 1);
    EXPECT_EQ(last->parent(), window);
}

// The description of the button and the name of its indicator must be the same sentence, before
// and after the click. The cases share one window, so earlier pedals and levers stay engaged while
// the next one is tested.
TEST_F(AccessibilityTest, PedalsAndLeversTellWhetherTheyArePressedAndWhatTheirIndicatorShows) {
    Window w;
    struct Case {
        const char* button;
        const char* indicator;
        const char* released;
        const char* engaged;
    };
    const Case cases[] = {
        {"Button2", "Label1", "pedal A: UP", "pedal A: DN"},
        {"Button10", "Label11", "knee lever LKL: released", "knee lever LKL: ACTIVE"},
        {"Button14", "Label13", "knee lever K: released", "knee lever K: ACTIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QAccessibleInterface* button = w.spoken(c.button);
        EXPECT_TRUE(button->state().checkable);
        EXPECT_FALSE(button->state().checked);
        EXPECT_EQ(button->text(QAccessible::Description), c.released);
        EXPECT_EQ(w.spoken(c.indicator)->text(QAccessible::Name), c.released);
        w.click(c.button);
        EXPECT_TRUE(button->state().checked);
        // The mouse button is up again by now, so this is the toggle's lasting state and not the
        // click in progress.
        EXPECT_TRUE(button->state().pressed);
        EXPECT_EQ(button->text(QAccessible::Description), c.engaged);
        EXPECT_EQ(w.spoken(c.indicator)->text(QAccessible::Name), c.engaged);
    }
    // The submit is no toggle.
    EXPECT_FALSE(w.spoken("Button15")->state().checkable);
}

// Row numbers are string numbers, since row 0 of the grid holds the headers, and column 0 is the
// open string. The row's description takes the open note as it sounds now: pedal A pulls string 5
// from B to C#, and the text follows.
TEST_F(AccessibilityTest, GridHeadersNameTheFretsAndTheStringsWithTheirOpenNotes) {
    Window w;
    QAccessibleTableInterface* table = w.spoken("StringGrid1")->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnDescription(0), "fret 0");
    EXPECT_EQ(table->columnDescription(5), "fret 5");
    EXPECT_EQ(table->rowDescription(3), "string 3, open Ab");
    EXPECT_EQ(table->rowDescription(10), "string 10, open B");
    w.click("Button2");
    EXPECT_EQ(table->rowDescription(5), "string 5, open C#");
}

TEST_F(AccessibilityTest, EachActionThatChangesTheFretboardSpeaksOneSentence) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks; // the last one is heard
        // Called after the clicks, with the form as they left it, so a sentence with a count can
        // be worked out from the final board.
        std::function<std::string(const TSteelGuitar&)> sentence;
    };
    // How many frets a finder left showing, counted here from the cells.
    const auto shown = [](const TSteelGuitar& form) {
        // Strings 1 to 10 times frets 1 to 24 make the 240 of the sentences; fret 0, the open
        // string, is not counted. The cell takes the column first, then the row.
        int count = 0;
        for (int row = 1; row <= 10; ++row)
            for (int fret = 1; fret <= 24; ++fret)
                count += form.StringGrid1.cell(fret, row).empty() ? 0 : 1;
        return std::to_string(count);
    };
    // Strings that reach the same note share a clause, as 5 and 10 do for pedal A; pedal C takes
    // strings 4 and 5 to different notes and needs two. The release cases click the same toggle
    // twice, and the refill first thins the board so that there is something to refill.
    const std::vector<Case> cases{
        {"pedal A down",
         {"Button2"},
         [](auto&) { return "Pedal A down: strings 5 and 10 now C sharp"; }},
        {"pedal A up",
         {"Button2", "Button2"},
         [](auto&) { return "Pedal A up: strings 5 and 10 now B"; }},
        {"pedal C down",
         {"Button4"},
         [](auto&) { return "Pedal C down: string 4 now F sharp, string 5 now C sharp"; }},
        {"lever LKL",
         {"Button10"},
         [](auto&) { return "Knee lever LKL engaged: strings 4 and 8 now F"; }},
        {"lever LKL released",
         {"Button10", "Button10"},
         [](auto&) { return "Knee lever LKL released: strings 4 and 8 now E"; }},
        {"C6th", {"RadioButton2"}, [](auto&) { return "C6th tuning"; }},
        {"Get Chord",
         {"RadioButton4"},
         [shown](auto& f) { return "Get Chord, C Maj: " + shown(f) + " of 240 frets shown"; }},
        {"Get Note",
         {"Button15"},
         [shown](auto& f) { return "Get Note, C: " + shown(f) + " of 240 frets shown"; }},
        {"refill", {"Button15", "GroupBox1"}, [](auto&) { return "All 240 frets shown"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        for (const char* name : c.clicks) {
            // Cleared before each click, so that only the sentence of the last one is left to
            // compare.
            events().clear();
            // Clicked just inside the lower right corner, because the centre of a group box can be
            // covered by a child that would take the click instead.
            if (std::string(name) == "GroupBox1") {
                QWidget* frame = w.widget(name);
                QTest::mouseClick(frame, Qt::LeftButton, {},
                                  QPoint(frame->width() - 5, frame->height() - 5));
            } else {
                w.click(name);
            }
        }
        // The whole list is compared, so silence fails just as a second sentence does.
        EXPECT_EQ(sentences(), std::vector<std::string>{c.sentence(*w.form)});
    }
}

// The events are not cleared after the window is built, so filling the board on opening must be
// silent too.
TEST_F(AccessibilityTest, AnActionThatChangesNoFretSaysNothing) {
    Window w;
    w.click("Button5");      // a C6th pedal while E9th is checked
    w.click("RadioButton3"); // already checked
    EXPECT_TRUE(sentences().empty());
}

// Pedal A raises the open string 5 from B to C#, so its fret 1, a semitone higher, becomes D. The
// count of one also rules out a cell announced twice, and the name was taken during the event, so
// the cell must already hold its new note by then.
TEST_F(AccessibilityTest, ChangedCellsAreRenamedForScreenReaders) {
    Window w;
    w.click("Button2");
    const auto renamed = std::count_if(events().begin(), events().end(), [](const Spoken& e) {
        return e.type == QAccessible::NameChanged && e.name == "string 5, fret 1: D";
    });
    EXPECT_EQ(renamed, 1);
}

// The same request made by a person and by a screen reader, each on a fresh
// window: the same handlers run in the same order, and the windows end alike.
TEST_F(AccessibilityTest, EveryActOfAScreenReaderIsAPersonsAct) {
    struct Case {
        const char* name;
        std::function<void(Window&)> person;
        std::function<void(Window&)> screenReader;
    };
    // Makes a step that performs the named action through the interface a screen reader uses. The
    // offer is checked first, so that a missing action fails here rather than as an unexplained
    // difference between the windows. A failed assertion leaves only this step; the comparison
    // still runs.
    const auto action = [](const char* name, const QString& act) {
        return [name, act](Window& w) {
            QAccessibleActionInterface* actions = w.spoken(name)->actionInterface();
            ASSERT_NE(actions, nullptr);
            ASSERT_TRUE(actions->actionNames().contains(act));
            actions->doAction(act);
        };
    };
    // Selecting everything and pasting replaces the text in one change, as the screen reader's
    // calls do; typing "Db" would change the box once for each letter. An empty text pasted over
    // the selection clears the box.
    const auto paste = [](const QString& text) {
        return [text](Window& w) {
            auto* edit = qobject_cast<QLineEdit*>(w.widget("Edit1"));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        };
    };
    // The note box opens with the single letter C, which the edit cases rest on: inserting D at
    // position 1 has to match a paste of "CD", and deleting from 0 to 1 a paste of nothing.
    // Toggling the checked E9th matches a click that changes nothing.
    const std::vector<Case> cases{
        {"toggle Get Chord", [](Window& w) { w.click("RadioButton4"); },
         action("RadioButton4", QAccessibleActionInterface::toggleAction())},
        {"press Get Chord", [](Window& w) { w.click("RadioButton4"); },
         action("RadioButton4", QAccessibleActionInterface::pressAction())},
        {"toggle the checked E9th", [](Window& w) { w.click("RadioButton1"); },
         action("RadioButton1", QAccessibleActionInterface::toggleAction())},
        {"press pedal A", [](Window& w) { w.click("Button2"); },
         action("Button2", QAccessibleActionInterface::pressAction())},
        {"press submit", [](Window& w) { w.click("Button15"); },
         action("Button15", QAccessibleActionInterface::pressAction())},
        {"set the note box to Db", paste("Db"),
         [](Window& w) { w.spoken("Edit1")->setText(QAccessible::Value, "Db"); }},
        {"replace the note box's text", paste("E"),
         [](Window& w) { w.spoken("Edit1")->editableTextInterface()->replaceText(0, 1, "E"); }},
        {"insert into the note box", paste("CD"),
         [](Window& w) { w.spoken("Edit1")->editableTextInterface()->insertText(1, "D"); }},
        {"delete from the note box", paste(""),
         [](Window& w) { w.spoken("Edit1")->editableTextInterface()->deleteText(0, 1); }},
        {"select a list item",
         [](Window& w) {
             // The item's rectangle is in the coordinates of the viewport, so the click has to go
             // to the viewport and not to the list.
             auto* list = qobject_cast<QListWidget*>(w.widget("ListBox1"));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->item(3)).center());
         },
         [](Window& w) { w.spoken("ListBox1")->tableInterface()->selectRow(3); }},
        {"toggle a list item's selection",
         [](Window& w) {
             auto* list = qobject_cast<QListWidget*>(w.widget("ListBox1"));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->item(1)).center());
         },
         [](Window& w) {
             // To a screen reader the list is a table of one column, so its second item is row 1,
             // column 0.
             QAccessibleInterface* item = w.spoken("ListBox1")->tableInterface()->cellAt(1, 0);
             ASSERT_NE(item, nullptr);
             item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window person;
        c.person(person);
        Window reader;
        c.screenReader(reader);
        // Lets queued work finish in both windows, which are still open, before they are compared.
        QApplication::processEvents();
        // The handlers are compared as well as the look, because two paths can end in the same
        // picture while one of them runs a handler twice or skips it.
        EXPECT_EQ(reader.handlers, person.handlers);
        EXPECT_EQ(reader.shown(), person.shown());
    }
}

// A screen reader cannot take back a list's selection, as a person cannot.
TEST_F(AccessibilityTest, AListSelectionCannotBeTakenBack) {
    Window w;
    // A person's choice runs handlers of its own, so the list is emptied after it; whatever is in
    // it later came from the attempt to unselect.
    w.form->ListBox1.userSelect(2);
    w.handlers.clear();
    w.spoken("ListBox1")->tableInterface()->unselectRow(2);
    QApplication::processEvents();
    EXPECT_TRUE(w.handlers.empty());
    auto* list = qobject_cast<QListWidget*>(w.widget("ListBox1"));
    // Stops the test unless there is exactly one selected row, since first() needs a list that is
    // not empty.
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().first().row(), 2);
}

} // namespace
} // namespace tolvane::view
