// The window from the keyboard alone, as the player meets it in the composed
// main window: a key for each pedal and knee lever that does what a click
// does, text fields that keep their letters, mnemonics that each reach their
// own target, and a focus that shows.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "view/copedent/copedent_editor.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/accessibility.h"
#include "view/window/help_menu.h"
#include "view/window/main_window.h"
#include "view/window/pedal_keys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// The main window as the application composes it, with what screen readers
// are told, shown and active (a shortcut reaches only the active window).
struct Composed {
    Composed() : form(CreateSteelGuitar()), observers(*form), host(*form), window(*form, host) {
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
    FormObservers observers;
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
    window.widget("RadioButton1")->setFocus(); // not a text field: the key is the pedal's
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

// A list, a drop-down or a table with the focus keeps the letters and digits
// that move through it, as any such widget does: no pedal's key fires there.
TEST(PedalKeys, ListsDropDownsAndTablesKeepTheirLettersAndDigits) {
    Composed window;
    const auto nonePressed = [&window] {
        for (int control = 0; control < copedent::ControlCount; ++control)
            EXPECT_FALSE(window.form->buttonOf(control).spoken().pressed.value_or(false))
                << control;
        for (const std::string& ran : window.trace)
            for (int control = 0; control < copedent::ControlCount; ++control)
                EXPECT_NE(ran.substr(ran.find_first_not_of(' ')),
                          window.form->buttonOf(control).name() + "Click");
    };

    // The note list: "B" picks its B, "8" nothing at all.
    auto* list = qobject_cast<QListWidget*>(window.widget("ListBox1"));
    list->setFocus();
    window.trace.clear();
    window.type(QKeySequence(Qt::Key_B));
    window.type(QKeySequence(Qt::Key_8)); // searched on as "B8": no entry
    nonePressed();
    ASSERT_GE(window.form->ListBox1.itemIndex(), 0);
    EXPECT_EQ(list->item(window.form->ListBox1.itemIndex())->text().left(1), "B");

    // The chord tools' drop-down of roots.
    window.composed.chords->trigger();
    auto* root = window.window.findChild<QComboBox*>(QStringLiteral("root"));
    ASSERT_NE(root, nullptr);
    QApplication::setActiveWindow(root->window());
    root->setFocus();
    window.trace.clear();
    window.type(QKeySequence(Qt::Key_A));
    nonePressed();
    EXPECT_EQ(root->currentText().left(1), "A");

    // The Tuning panel's table: letters move through it, or do nothing.
    window.composed.tuning->trigger();
    QTableWidget* table = window.composed.tuningPanel->table(copedent::NeckId::E9th);
    QApplication::setActiveWindow(table->window());
    table->setFocus();
    window.trace.clear();
    for (Qt::Key key : {Qt::Key_C, Qt::Key_4, Qt::Key_K, Qt::Key_Z})
        window.type(QKeySequence(key));
    nonePressed();

    // The board still takes them.
    window.widget("StringGrid1")->setFocus();
    window.type(QKeySequence(Qt::Key_A));
    EXPECT_EQ(window.form->Label1.caption(), "DN");
}

// File > Quit, Ctrl+Q, closes the window as its close button does: asking
// first about unsaved changes, and staying on Cancel.
TEST(FileMenu, QuitClosesTheWindowAfterAskingAboutUnsavedChanges) {
    Composed window;
    QMenu* file = nullptr;
    for (QAction* entry : window.window.menuBar()->actions()) {
        if (entry->menu() && entry->menu()->accessibleName() == QLatin1String("File"))
            file = entry->menu();
    }
    ASSERT_NE(file, nullptr);
    QAction* quit = file->actions().isEmpty() ? nullptr : file->actions().back();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), "&Quit");
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    copedent::Tuning tuning = window.form->copedent().tuning;
    tuning.offset = 25;
    window.form->setTuning(tuning);
    int asked = 0;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    window.window.setUnsavedAsker([&](const QString&) {
        ++asked;
        return answer;
    });
    window.widget("StringGrid1")->setFocus();
    window.type(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.window.isVisible());
    answer = QMessageBox::Discard;
    window.type(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.window.isVisible());
}

// Each button tells its key, to the eye and to screen readers, and the
// table of keys lists it.
TEST(PedalKeys, TooltipsScreenReadersAndTheShortcutsTableTellEachKey) {
    view::installAccessibility();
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
        QAccessibleInterface* spoken =
            QAccessible::queryAccessibleInterface(window.widget(button.name()));
        ASSERT_NE(spoken, nullptr);
        ASSERT_NE(spoken->actionInterface(), nullptr);
        EXPECT_EQ(spoken->actionInterface()->keyBindingsForAction(
                      QAccessibleActionInterface::pressAction()),
                  QStringList{key});
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const view::ShortcutRow& r) {
            return r.key == key && r.what == name;
        });
        EXPECT_TRUE(listed) << key.toStdString() << " " << name.toStdString();
    }
}

// ---- Mnemonics -------------------------------------------------------------

// A mnemonic a person can reach now: its letter and what it leads to.
struct Mnemonic {
    QKeySequence key; // Alt and the letter
    QString text;     // as written, with its &
    QWidget* owner;   // the label, button, tab bar or menu bar
    int index = -1;   // the tab or the menu bar's entry
};

QKeySequence mnemonicOf(const QString& text) {
    return QKeySequence::mnemonic(text);
}

// Every mnemonic of the widgets showing under `top`, its own windows (a tool
// window, a panel) included, and of its menu bar's entries.
std::vector<Mnemonic> showingMnemonics(QWidget& top) {
    std::vector<Mnemonic> found;
    const auto add = [&found](const QString& text, QWidget* owner, int index = -1) {
        if (const QKeySequence key = mnemonicOf(text); !key.isEmpty())
            found.push_back({key, text, owner, index});
    };
    QList<QWidget*> widgets = top.findChildren<QWidget*>();
    widgets.prepend(&top);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
            add(label->text(), label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text(), button);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title(), group);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i), tabs, i);
        else if (auto* bar = qobject_cast<QMenuBar*>(widget))
            for (int i = 0; i < bar->actions().size(); ++i)
                if (bar->actions()[i]->isVisible())
                    add(bar->actions()[i]->text(), bar, i);
    }
    return found;
}

// No two mnemonics showing together share a letter.
void expectNoClash(const std::vector<Mnemonic>& mnemonics, const std::string& where) {
    std::map<QString, QString> taken;
    for (const Mnemonic& m : mnemonics) {
        const QString key = m.key.toString();
        const auto [at, fresh] = taken.emplace(key, m.text);
        EXPECT_TRUE(fresh) << where << ": " << key.toStdString() << " is both \""
                           << at->second.toStdString() << "\" and \"" << m.text.toStdString()
                           << "\"";
    }
}

// Every combination of the tabs of the tab widgets showing under `top`: the
// pages that show together.
void forEveryPage(QWidget& top, const std::function<void(const std::string&)>& check) {
    std::vector<QTabWidget*> tabs;
    for (QTabWidget* widget : top.findChildren<QTabWidget*>())
        if (widget->isVisible())
            tabs.push_back(widget);
    std::function<void(std::size_t, std::string)> walk = [&](std::size_t i, std::string where) {
        if (i == tabs.size())
            return check(where);
        for (int page = 0; page < tabs[i]->count(); ++page) {
            tabs[i]->setCurrentIndex(page);
            walk(i + 1, where + " > " + tabs[i]->tabText(page).toStdString());
        }
    };
    walk(0, top.windowTitle().toStdString());
}

// The window a person brings to the front. A tool window counts as active
// while its owner is, so only the application's own word settles which of
// the two has the keyboard.
void activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Alt and the letter, typed where the focus is in the mnemonic's window,
// reach the mnemonic's own target.
void expectReachesItsTarget(const Mnemonic& m) {
    SCOPED_TRACE(m.text.toStdString());
    QWidget* window = m.owner->window();
    activate(window);
    QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const auto press = [&] {
        QTest::keyClick(from, static_cast<Qt::Key>(m.key[0].key() & ~Qt::KeyboardModifierMask),
                        Qt::AltModifier);
    };
    if (auto* label = qobject_cast<QLabel*>(m.owner)) {
        // The focus somewhere else first, so that its move shows.
        for (QWidget* other : window->findChildren<QWidget*>())
            if (other->window() == window && other->isVisible() &&
                other->focusPolicy() != Qt::NoFocus && other != label->buddy() &&
                !label->buddy()->isAncestorOf(other)) {
                other->setFocus();
                break;
            }
        from = QApplication::focusWidget();
        press();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == label->buddy() || label->buddy()->isAncestorOf(focus))
            << (focus ? focus->metaObject()->className() : "nothing") << " from "
            << from->metaObject()->className() << " " << from->objectName().toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(m.owner)) {
        // What the button does is its own suite's matter: here only that it
        // is clicked.
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        press();
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }));
    } else if (auto* tabs = qobject_cast<QTabBar*>(m.owner)) {
        // The page shown stays the walk's (forEveryPage).
        const int shown = tabs->currentIndex();
        tabs->setCurrentIndex(m.index == 0 ? 1 : 0);
        press();
        EXPECT_EQ(tabs->currentIndex(), m.index);
        tabs->setCurrentIndex(shown);
    } else if (auto* bar = qobject_cast<QMenuBar*>(m.owner)) {
        press();
        QMenu* menu = bar->actions()[m.index]->menu();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        menu->hide();
    } else if (auto* group = qobject_cast<QGroupBox*>(m.owner)) {
        press();
        EXPECT_TRUE(group->isAncestorOf(QApplication::focusWidget()));
    }
}

void checkScope(QWidget& top) {
    forEveryPage(top, [&top](const std::string& where) {
        const std::vector<Mnemonic> mnemonics = showingMnemonics(top);
        EXPECT_FALSE(mnemonics.empty()) << where;
        expectNoClash(mnemonics, where);
        // A disabled control's letter does nothing until it is enabled.
        for (const Mnemonic& m : mnemonics)
            if (m.owner->isEnabled())
                expectReachesItsTarget(m);
    });
}

// Within each menu, an item's letter chooses it alone.
void expectMenusWithoutClash(const QMenuBar& bar) {
    for (QMenu* menu : bar.findChildren<QMenu*>()) {
        std::vector<Mnemonic> items;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                if (const QKeySequence key = mnemonicOf(action->text()); !key.isEmpty())
                    items.push_back({key, action->text(), menu});
        expectNoClash(items, menu->title().toStdString());
    }
}

// The main window with every panel and tool window open: its menus, the
// Tuning panel and the chord tools are reachable together.
TEST(Mnemonics, TheMainWindowsAreUniqueAndEachReachesItsTarget) {
    Composed window;
    window.composed.tuning->trigger();
    window.composed.chords->trigger();
    QApplication::processEvents();
    view::TuningPanel& panel = *window.composed.tuningPanel;
    ASSERT_TRUE(panel.isVisible());
    // Clear works on a cell with a target of its own: one on each neck.
    copedent::Tuning tuning;
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th})
        tuning.overrides[{neck, 1, copedent::OpenColumn}] = 25;
    window.form->setTuning(tuning);
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th}) {
        const auto at = panel.cellOf({neck, 1, copedent::OpenColumn});
        panel.table(neck)->setCurrentCell(at->first, at->second);
    }
    ASSERT_TRUE(panel.clearButton()->isEnabled());
    std::vector<Mnemonic> all = showingMnemonics(window.window);
    // The menu bar, the Tuning panel and the chord tools all count.
    for (const char* text : {"&Help", "&Tools", "Reference A&4:", "Fin&d"})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [text](const Mnemonic& m) {
            return m.text == text;
        })) << text;
    checkScope(window.window);
    expectMenusWithoutClash(*window.window.menuBar());
}

TEST(Mnemonics, TheCopedentEditorsAreUniqueAndEachReachesItsTarget) {
    Composed window;
    view::CopedentEditor editor(window.form->copedent(), &window.window);
    editor.show();
    activate(&editor);
    checkScope(editor);
    // A single neck's editor: one tab, its fields and the control list.
    view::CopedentEditor single(copedent::Universal12(), &window.window);
    single.show();
    activate(&single);
    checkScope(single);
}

// ---- Help ------------------------------------------------------------------

void saveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(widget.grab().save(QStringLiteral(TOLVANE_SCREENSHOT_DIR "/") + name));
}

// Runs `inside` on the modal dialog `open` brings up, then closes it.
void withModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inside) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        seen = true;
        inside(*modal);
        modal->close();
    });
    open();
    EXPECT_TRUE(seen);
}

TEST(Help, F1OpensTheGuideOnEveryToolItCovers) {
    Composed window;
    window.widget("StringGrid1")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto* guide = window.window.findChild<QWidget*>(QStringLiteral("guideWindow"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    auto* text = guide->findChild<QTextBrowser*>(QStringLiteral("guideText"));
    ASSERT_NE(text, nullptr);
    const QString shown = text->toPlainText();
    for (const char* topic : {"Copedents", "Chords", "The tuning chart", "The tuner",
                              "Help > Keyboard shortcuts", "Tools > Tuning (Ctrl+U)"})
        EXPECT_TRUE(shown.contains(QLatin1String(topic))) << topic;
    saveScreenshot(*guide, QStringLiteral("help-guide.png"));
    // F1 again brings the same window back.
    guide->hide();
    activate(&window.window);
    QTest::keyClick(&window.window, Qt::Key_F1);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(window.window.findChildren<QTextBrowser*>().size(), 1);
}

TEST(Help, TheGuideIsTheInstalledOneFirst) {
    QTemporaryDir dir;
    const QString installed = dir.filePath("installed.html");
    const QString sources = dir.filePath("sources.html");
    for (const QString& path : {installed, sources}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString missing = dir.filePath("missing.html");
    struct Case {
        QStringList candidates;
        QString found;
    };
    for (const Case& c : std::vector<Case>{{{installed, sources}, installed},
                                           {{missing, sources}, sources},
                                           {{dir.path(), sources}, sources},
                                           {{missing}, QString()}}) {
        SCOPED_TRACE(c.candidates.join(" ").toStdString());
        EXPECT_EQ(view::findGuide(c.candidates), c.found);
    }
}

// The table lists what the window answers to when it opens: a key added to
// the window later shows too.
TEST(Help, TheShortcutsTableListsEveryKeyOfTheWindowNow) {
    Composed window;
    auto* later = new QAction(QStringLiteral("&Save"), &window.window);
    later->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window.window.copedentMenu()->addAction(later);
    auto* keys = window.window.findChild<QAction*>(QStringLiteral("shortcutsAction"));
    ASSERT_NE(keys, nullptr);
    withModal([keys] { keys->trigger(); },
              [](QWidget& dialog) {
                  auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
                  ASSERT_NE(table, nullptr);
                  std::map<QString, QString> rows;
                  for (int row = 0; row < table->rowCount(); ++row)
                      rows[table->item(row, 0)->text()] = table->item(row, 1)->text();
                  const std::map<QString, QString> expected{
                      {"Ctrl+O", "Copedent > Open"},
                      {"Ctrl+S", "Copedent > Save"},
                      {"Ctrl+U", "Tools > Tuning"},
                      {"Ctrl+K", "Tools > Chords"},
                      {"F1", "Help > User guide"},
                      {"P", "Sound > Play selected cells (in the fretboard)"},
                      {"B", "Pedal B"},
                      {"Z", "Knee lever LKL"},
                      {"K", "Knee lever K"}};
                  for (const auto& [key, what] : expected)
                      EXPECT_EQ(rows[key].toStdString(), what.toStdString()) << key.toStdString();
                  EXPECT_EQ(table->rowCount(), static_cast<int>(rows.size()));
                  saveScreenshot(dialog, QStringLiteral("help-shortcuts.png"));
              });
}

// The Help windows are dialogs of their own: their mnemonics count apart.
TEST(Help, WindowsHaveNoMnemonicClash) {
    Composed window;
    QTest::keyClick(&window.window, Qt::Key_F1);
    auto* guide = window.window.findChild<QWidget*>(QStringLiteral("guideWindow"));
    ASSERT_NE(guide, nullptr);
    activate(guide);
    forEveryPage(*guide, [guide](const std::string& where) {
        expectNoClash(showingMnemonics(*guide), where);
    });
    auto* keys = window.window.findChild<QAction*>(QStringLiteral("shortcutsAction"));
    withModal([keys] { keys->trigger(); },
              [](QWidget& dialog) {
                  forEveryPage(dialog, [&dialog](const std::string& where) {
                      expectNoClash(showingMnemonics(dialog), where);
                  });
              });
}

// The grip sheet's question before an export is a dialog of its own.
TEST(Mnemonics, TheGripSheetDialogsAreUniqueAndEachReachesItsTarget) {
    Composed window;
    QAction* gripSheet = nullptr;
    for (QAction* action : window.window.findChildren<QAction*>())
        if (action->text() == QStringLiteral("&Grip Sheet as PDF..."))
            gripSheet = action;
    ASSERT_NE(gripSheet, nullptr);
    withModal([gripSheet] { gripSheet->trigger(); }, [](QWidget& dialog) { checkScope(dialog); });
}

TEST(Help, AboutTellsTheVersionAndTheLicence) {
    Composed window;
    auto* about = window.window.findChild<QAction*>(QStringLiteral("aboutAction"));
    ASSERT_NE(about, nullptr);
    withModal([about] { about->trigger(); },
              [](QWidget& dialog) {
                  auto* box = qobject_cast<QMessageBox*>(&dialog);
                  ASSERT_NE(box, nullptr);
                  EXPECT_TRUE(box->text().contains(QStringLiteral("Tolvane " TOLVANE_VERSION)))
                      << box->text().toStdString();
                  EXPECT_TRUE(box->text().contains(QStringLiteral("MIT licence")));
              });
    // The Help menu is the menu bar's last.
    const QList<QAction*> menus = window.window.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus.back()->text(), QStringLiteral("&Help"));
}

// ---- Focus -----------------------------------------------------------------

// WCAG 2's relative luminance and contrast ratio.
double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the focus adds to a widget: the pixels that differ from the widget
// without focus by at least 3:1, their bounding box and their count.
struct FocusMark {
    QRect box;
    int pixels = 0;
};

FocusMark focusMark(const QImage& without, const QImage& with) {
    FocusMark mark;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (contrast(without.pixel(x, y), with.pixel(x, y)) >= 3.0) {
                mark.box |= QRect(x, y, 1, 1);
                ++mark.pixels;
            }
    return mark;
}

struct Focused {
    const char* name;
    std::function<void(Composed&)> prepare; // what a person has done before
};

class FocusTest : public ::testing::TestWithParam<Focused> {};

// The focus, brought by the keyboard, draws a frame that differs from what
// is there without it by at least 3:1, all round its place.
TEST_P(FocusTest, ShowsAtThreeToOne) {
    const Focused focused = GetParam();
    Composed window;
    if (focused.prepare)
        focused.prepare(window);
    QWidget* widget = window.widget(focused.name);
    window.widget("Button15")->setFocus();
    const QImage without = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Reached by the keyboard: Tab away from it and back.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(widget->hasFocus());
    const QImage with = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    with.save(QStringLiteral(TOLVANE_SCREENSHOT_DIR "/focus-%1.png").arg(focused.name));
    without.save(QStringLiteral(TOLVANE_SCREENSHOT_DIR "/nofocus-%1.png").arg(focused.name));
    const FocusMark mark = focusMark(without, with);
    // A frame round something a person can read, not a dot: at least its
    // perimeter's pixels.
    EXPECT_GE(mark.box.width(), 10);
    EXPECT_GE(mark.box.height(), 10);
    EXPECT_GE(mark.pixels, 2 * (mark.box.width() + mark.box.height()) - 4)
        << mark.pixels << " in " << mark.box.width() << "x" << mark.box.height();
}

INSTANTIATE_TEST_SUITE_P(KeyboardFocus, FocusTest,
                         ::testing::Values(Focused{"RadioButton3", {}}, Focused{"RadioButton1", {}},
                                           Focused{"ListBox1",
                                                   [](Composed& w) {
                                                       QTest::mouseClick(w.widget("ListBox1"),
                                                                         Qt::LeftButton, {},
                                                                         QPoint(10, 10));
                                                   }},
                                           Focused{"StringGrid1", {}}),
                         [](const ::testing::TestParamInfo<Focused>& focused) {
                             return std::string(focused.param.name);
                         });

} // namespace
} // namespace tolvane
