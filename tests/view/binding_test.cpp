// Every property a control announces reaches its widget, for every kind of
// control, on a small window of its own (not the steel guitar's): the program
// changes each property and the widget follows, and no handler runs that the
// control itself does not run.
#include "view/window/form_window.h"
#include "view/window/palette.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::view {
namespace {

// A form with one control of each kind and a pair of radio buttons, built only to be changed. The
// members declared below are already constructed when the constructor's body runs, so it can wire
// them up freely.
struct ProbeForm : Form {
    ProbeForm() : Form("Probe") {
        setCaption("Probe");
        bounds = {100, 100, 400, 600};
        int top = 8;
        // Stacked 70 apart with a height of 60, so the tops run 8, 78, 148 and so on to 358 and no
        // control covers another.
        for (Control* c :
             std::initializer_list<Control*>{&label, &button, &group, &grid, &edit, &list}) {
            c->setParent(this);
            c->bounds = {8, top, 160, 60};
            top += 70;
        }
        // Children of the group and not of the form: that is why hiding or colouring the group
        // reaches them, and why checking one unchecks the other.
        for (RadioButton* r : {&first, &second}) {
            r->setParent(&group);
            r->bounds = {8, r == &first ? 16 : 36, 100, 17};
        }
        label.setCaption("Label");
        button.setCaption("Button");
        group.setCaption("Group");
        first.setCaption("First");
        second.setCaption("Second");
        // With the first one checked from the start, checking the second and unchecking the first
        // are both real changes.
        first.setChecked(true);
        grid.setSize(3, 3);
        list.items = {"a", "b", "c"};
        // Every event runs a handler, so that one run by the view would show.
        const auto probe = [](const char* name) { return Handler{name, [](Control*) {}}; };
        button.OnClick = probe("ButtonClick");
        group.OnClick = probe("GroupClick");
        first.OnClick = probe("FirstClick");
        second.OnClick = probe("SecondClick");
        edit.OnChange = probe("EditChange");
        list.OnClick = probe("ListClick");
    }

    Label label{"label"};
    Button button{"button"};
    GroupBox group{"group"};
    RadioButton first{"first"};
    RadioButton second{"second"};
    StringGrid grid{"grid"};
    Edit edit{"edit"};
    ListBox list{"list"};
};

class BindingTest : public ::testing::Test {
public: // the cases below reach in
    // A fresh form and window, with an empty trace of its handlers.
    void rebuild() {
        // Taken down in the reverse order of building, as the trace and the window both refer to
        // the form. Replacing the form first would leave the old window pointing at one already
        // destroyed.
        trace.reset();
        window.reset();
        form = std::make_unique<ProbeForm>();
        window = std::make_unique<FormWindow>(*form);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        handlers.clear();
        // Connected after the window is shown, so that nothing run while building it counts
        // against the case.
        trace = Connection<std::string_view, int>(
            form->dispatcher.started,
            [this](std::string_view name, int) { handlers.emplace_back(name); });
    }

    // Finds a widget by its control's name and expects its kind to be W. A widget of another kind
    // is reported under that name, and null is returned.
    template <typename W> W* widget(const char* name) {
        auto* w = dynamic_cast<W*>(window->widgetFor(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static QColor windowColor(QWidget* w) { return w->palette().color(QPalette::Window); }

    // Declared before the window and the trace so that it is destroyed after them.
    std::unique_ptr<ProbeForm> form;
    std::unique_ptr<FormWindow> window;
    std::vector<std::string> handlers;
    Connection<std::string_view, int> trace;
};

// One property: the change is made on the form as a program would make it, the check looks at the
// widget, and the handlers are compared as an exact list. That list is empty where the control
// runs nothing for a change made by the program.
struct Case {
    const char* name;
    std::function<void(ProbeForm&)> change;
    std::function<void(BindingTest&)> check;
    std::vector<std::string> handlers; // what the control itself runs
};

// The sharpest cases are the widgets that report their own changes. When the view checks a radio
// button or selects a row to follow the form, that must not come back as a click; when it writes
// the edit's text, EditChange must not run a second time.
TEST_F(BindingTest, EveryAnnouncedPropertyReachesItsWidget) {
    using T = BindingTest;
    const std::vector<Case> cases{
        {"form caption",
         [](ProbeForm& f) { f.setCaption("Renamed"); },
         [](T& t) { EXPECT_EQ(t.window->windowTitle(), "Renamed"); },
         {}},
        {"label caption",
         [](ProbeForm& f) { f.label.setCaption("A longer caption"); },
         [](T& t) {
             auto* w = t.widget<QLabel>("label");
             EXPECT_EQ(w->text(), "A longer caption");
             // The label has to grow with its caption, or the longer text would be cut off.
             EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(w->text()));
         },
         {}},
        {"label colour",
         [](ProbeForm& f) { f.label.setColor(Color::clLime); },
         [](T& t) { EXPECT_EQ(windowColor(t.widget<QLabel>("label")), QColor(0, 255, 0)); },
         {}},
        {"button caption",
         [](ProbeForm& f) { f.button.setCaption("Pressed"); },
         [](T& t) {
             EXPECT_EQ(t.widget<QPushButton>("button")->text(), "Pressed");
             EXPECT_EQ(t.widget<QPushButton>("button")->accessibleName(), "Pressed");
         },
         {}},
        {"button colour",
         [](ProbeForm& f) { f.button.setColor(Color::clLime); },
         [](T& t) { EXPECT_EQ(windowColor(t.widget<QPushButton>("button")), QColor(0, 255, 0)); },
         {}},
        {"button hidden",
         [](ProbeForm& f) { f.button.setVisible(false); },
         [](T& t) { EXPECT_FALSE(t.widget<QPushButton>("button")->isVisible()); },
         {}},
        {"group caption",
         [](ProbeForm& f) { f.group.setCaption("Retitled"); },
         [](T& t) { EXPECT_EQ(t.widget<QGroupBox>("group")->title(), "Retitled"); },
         {}},
        // The radio buttons take the group's colour, having none of their own.
        {"group colour",
         [](ProbeForm& f) { f.group.setColor(Color::clLime); },
         [](T& t) {
             EXPECT_EQ(windowColor(t.widget<QGroupBox>("group")), QColor(0, 255, 0));
             EXPECT_EQ(windowColor(t.widget<QRadioButton>("second")), QColor(0, 255, 0));
         },
         {}},
        {"radio caption",
         [](ProbeForm& f) { f.second.setCaption("Other"); },
         [](T& t) { EXPECT_EQ(t.widget<QRadioButton>("second")->text(), "Other"); },
         {}},
        {"radio checked",
         [](ProbeForm& f) { f.second.setChecked(true); },
         [](T& t) {
             // The form unchecks the first button when the second is checked, and both changes
             // have to arrive.
             EXPECT_TRUE(t.widget<QRadioButton>("second")->isChecked());
             EXPECT_FALSE(t.widget<QRadioButton>("first")->isChecked());
         },
         {}},
        {"radio unchecked",
         [](ProbeForm& f) { f.first.setChecked(false); },
         [](T& t) { EXPECT_FALSE(t.widget<QRadioButton>("first")->isChecked()); },
         {}},
        {"group hidden",
         [](ProbeForm& f) { f.group.setVisible(false); },
         [](T& t) {
             // Qt counts a child of a hidden parent as not visible, so hiding the group has to
             // hide its radio buttons without a change to them.
             EXPECT_FALSE(t.widget<QGroupBox>("group")->isVisible());
             EXPECT_FALSE(t.widget<QRadioButton>("first")->isVisible());
         },
         {}},
        {"grid cell",
         [](ProbeForm& f) { f.grid.setCell(2, 1, "C#"); },
         [](T& t) { EXPECT_EQ(t.widget<QTableWidget>("grid")->item(1, 2)->text(), "C#"); },
         {}},
        // A description is read when asked for, from the cell as it is then.
        {"grid description",
         [](ProbeForm& f) {
             // An empty cell gets an empty description, so in this case only the cell that is set
             // has one.
             f.grid.setDescriber([](const StringGrid& g, int col, int row) {
                 return g.cell(col, row).empty() ? std::string() : "about " + g.cell(col, row);
             });
             f.grid.setCell(2, 1, "C#");
         },
         [](T& t) {
             // The form's grid takes column then row, the table widget row then column, so cell
             // (2, 1) is item (1, 2).
             QTableWidgetItem* item = t.widget<QTableWidget>("grid")->item(1, 2);
             EXPECT_EQ(item->toolTip(), "about C#");
             EXPECT_EQ(item->data(Qt::AccessibleDescriptionRole).toString(), "about C#");
             // Read again with no events processed in between: the item has to ask the describer
             // anew and keep no old text. Without a describer the answer is empty.
             t.form->grid.setCell(2, 1, "D");
             EXPECT_EQ(item->toolTip(), "about D");
             t.form->grid.setDescriber({});
             EXPECT_EQ(item->toolTip(), "");
         },
         {}},
        {"grid caption",
         [](ProbeForm& f) { f.grid.setCaption("board"); },
         [](T& t) { EXPECT_EQ(t.widget<QTableWidget>("grid")->accessibleName(), "board"); },
         {}},
        {"edit text",
         [](ProbeForm& f) { f.edit.setText("typed"); },
         [](T& t) { EXPECT_EQ(t.widget<QLineEdit>("edit")->text(), "typed"); },
         {"EditChange"}},
        {"edit hidden",
         [](ProbeForm& f) { f.edit.setVisible(false); },
         [](T& t) { EXPECT_FALSE(t.widget<QLineEdit>("edit")->isVisible()); },
         {}},
        {"list item index",
         [](ProbeForm& f) { f.list.setItemIndex(2); },
         [](T& t) {
             const auto rows = t.widget<QListWidget>("list")->selectionModel()->selectedRows();
             // Checked before first(), which needs at least one row.
             ASSERT_EQ(rows.size(), 1);
             EXPECT_EQ(rows.first().row(), 2);
         },
         {}},
        {"list unselected",
         [](ProbeForm& f) {
             // Selecting an item first makes the step to -1, no selection, a real change for the
             // widget to follow.
             f.list.setItemIndex(1);
             f.list.setItemIndex(-1);
         },
         [](T& t) {
             EXPECT_TRUE(t.widget<QListWidget>("list")->selectionModel()->selectedRows().isEmpty());
         },
         {}},
        {"label shown again",
         [](ProbeForm& f) {
             // Hidden and shown before any events are processed, so the widget has to end in the
             // last state announced.
             f.label.setVisible(false);
             f.label.setVisible(true);
         },
         [](T& t) { EXPECT_TRUE(t.widget<QLabel>("label")->isVisible()); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so that no case depends on what an earlier one changed.
        rebuild();
        c.change(*form);
        // Lets whatever the view has queued take effect before the widget is looked at; a handler
        // run by such queued work is then in the list as well.
        QApplication::processEvents();
        c.check(*this);
        EXPECT_EQ(handlers, c.handlers);
    }
}

} // namespace
} // namespace tolvane::view
