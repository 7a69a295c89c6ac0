// The window from the keyboard alone, as the player meets it in the composed
// main window: a key for each pedal and knee lever that does what a click
// does, text fields that keep their letters, mnemonics that each reach their
// own target, and a focus that shows.
#include "app/compose.h"
#include "app/copedent_host.h"
#include "form/announcer.h"
#include "form/steel.h"
#include "view/help_menu.h"
#include "view/main_window.h"
#include "view/pedal_keys.h"
#include "view/tuning_panel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// The main window as the application composes it, with what screen readers
// are told, shown and active (a shortcut reaches only the active window).
struct Composed {
    Composed() : form(CreateSteelGuitar()), announcer(*form), host(*form), window(*form, host) {
        composed = composeMainWindow(*form, window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        handlers = Connection<std::string_view, int>(
            form->dispatcher.started, [this](std::string_view name, int depth) {
                trace.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                                std::string(name));
            });
        announced = Connection<std::string_view>(
            form->announced, [this](std::string_view text) { spoken.emplace_back(text); });
    }

    QWidget* widget(const std::string& name) const { return window.formWindow().widgetFor(name); }

    // What the window shows: every cell and every caption.
    std::string shown() const {
        std::string text;
        for (int row = 0; row < form->StringGrid1.rowCount(); ++row)
            for (int col = 0; col < form->StringGrid1.colCount(); ++col)
                text += form->StringGrid1.cell(col, row) + ",";
        for (const Control* control : form->controls())
            text += control->name() + "=" + control->caption() + ";";
        return text;
    }

    // A key typed where the focus is, as a person types it.
    void type(QKeySequence key) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : const_cast<view::MainWindow*>(&window),
                        static_cast<Qt::Key>(key[0].key()), key[0].keyboardModifiers());
        QApplication::processEvents();
    }

    std::unique_ptr<TSteelGuitar> form;
    Announcer announcer;
    FormCopedentHost host;
    view::MainWindow window;
    Composition composed;
    std::vector<std::string> trace;
    std::vector<std::string> spoken;
    Connection<std::string_view, int> handlers;
    Connection<std::string_view> announced;
};

void clickRadio(QWidget* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(7, radio->height() / 2));
}

// ---- Pedals and knee levers ------------------------------------------------

struct Press {
    const char* neck; // the tuning's radio button
    int control;
};

class PedalKeyTest : public ::testing::TestWithParam<Press> {};

// The key and a click, each in a fresh window on the same tuning, run the
// same handlers once, tell screen readers the same and leave the same board.
TEST_P(PedalKeyTest, KeyDoesWhatAClickDoes) {
    const Press press = GetParam();
    Composed keyed;
    clickRadio(keyed.widget(press.neck));
    // The focus stays where it is: one key press, no Tabs.
    keyed.widget("StringGrid1")->setFocus();
    keyed.trace.clear();
    keyed.spoken.clear();
    keyed.type(view::pedalKey(press.control));
    EXPECT_TRUE(keyed.widget("StringGrid1")->hasFocus());

    Composed clicked;
    clickRadio(clicked.widget(press.neck));
    clicked.trace.clear();
    clicked.spoken.clear();
    const std::string button = clicked.form->buttonOf(press.control).name();
    QTest::mouseClick(clicked.widget(button), Qt::LeftButton);

    ASSERT_EQ(keyed.trace, std::vector<std::string>{button + "Click"});
    EXPECT_EQ(keyed.trace, clicked.trace);
    EXPECT_EQ(keyed.spoken, clicked.spoken);
    EXPECT_EQ(keyed.shown(), clicked.shown());
}

std::vector<Press> everyControlOnBothNecks() {
    std::vector<Press> presses;
    for (const char* neck : {"RadioButton1", "RadioButton2"})
        for (int control = 0; control < copedent::ControlCount; ++control)
            presses.push_back({neck, control});
    return presses;
}

INSTANTIATE_TEST_SUITE_P(EveryControl, PedalKeyTest, ::testing::ValuesIn(everyControlOnBothNecks()),
                         [](const ::testing::TestParamInfo<Press>& press) {
                             return std::string(press.param.neck) + "_" +
                                    std::string(copedent::ControlCaptions.at(
                                        static_cast<std::size_t>(press.param.control)));
                         });

TEST(PedalKeys, PedalBIsOneKeyAwayAndSpokenAsAClick) {
    Composed window;
    window.widget("Edit1")->setFocus();
    window.widget("ListBox1")->setFocus(); // not a text field: the key is the pedal's
    window.type(QKeySequence(Qt::Key_B));
    EXPECT_EQ(window.form->Label2.caption(), "DN");
    ASSERT_EQ(window.spoken.size(), 1u);
    EXPECT_EQ(window.spoken.front().rfind("Pedal B down", 0), 0u) << window.spoken.front();
    window.type(QKeySequence(Qt::Key_B));
    EXPECT_EQ(window.form->Label2.caption(), "UP");
}

// A text field keeps every letter and digit typed into it, wherever it is.
TEST(PedalKeys, TextFieldsKeepTheirLetters) {
    Composed window;
    auto* edit = qobject_cast<QLineEdit*>(window.widget("Edit1"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Bb");
    EXPECT_EQ(window.form->Edit1.text(), "Bb");
    EXPECT_EQ(window.form->Label2.caption(), "UP");

    // The Tuning panel's fields.
    window.composed.tuning->trigger();
    QDoubleSpinBox* reference = window.composed.tuningPanel->referenceBox();
    reference->setFocus();
    QTest::keyClick(reference, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(reference, "445");
    QTest::keyClick(reference, Qt::Key_Return);
    EXPECT_EQ(window.form->copedent().tuning.reference, 4450);

    // The chord tools' fields.
    window.composed.chords->trigger();
    auto* fret = window.window.findChild<QSpinBox*>(QStringLiteral("fret"));
    ASSERT_NE(fret, nullptr);
    QApplication::setActiveWindow(fret->window());
    fret->setFocus();
    QTest::keyClick(fret, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fret, "7");
    EXPECT_EQ(fret->value(), 7);

    for (int control = 0; control < copedent::ControlCount; ++control)
        EXPECT_FALSE(window.form->buttonOf(control).spoken().pressed.value_or(false)) << control;
    EXPECT_EQ(window.trace, std::vector<std::string>(2, "Edit1Change"));
}

// Each button tells its key, and the table of keys lists it.
TEST(PedalKeys, TooltipsAndTheShortcutsTableTellEachKey) {
    Composed window;
    const QList<view::ShortcutRow> rows = view::windowShortcuts(window.window);
    for (int control = 0; control < copedent::ControlCount; ++control) {
        const Button& button = window.form->buttonOf(control);
        const QString key = view::pedalKey(control).toString(QKeySequence::NativeText);
        SCOPED_TRACE(button.accessibleName);
        EXPECT_TRUE(window.widget(button.name())->toolTip().endsWith("(key " + key + ")"))
            << window.widget(button.name())->toolTip().toStdString();
        QString name = QString::fromStdString(button.accessibleName);
        name[0] = name[0].toUpper();
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const view::ShortcutRow& r) {
            return r.key == key && r.what == name;
        });
        EXPECT_TRUE(listed) << key.toStdString() << " " << name.toStdString();
    }
}

} // namespace
} // namespace tolvane
