// The Copedent menu, its dialogs and the remembered copedent, on the real
// main window: the menu chosen with mouse clicks, files picked in the real
// file dialog, the editor typed into, message boxes read and closed as a
// person would. Settings live in a temporary file, never the user's own.
#include "app/form_copedent_host.h"
#include "copedent/io.h"
#include "form/steel.h"
#include "tests/common/change_spellings.h"
#include "view/copedent/copedent_editor.h"
#include "view/copedent/copedent_settings.h"
#include "view/qt_text.h"
#include "view/window/main_window.h"

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::view {
namespace {

using copedent::NeckId;

// Answers, in order, the modal windows the code under test opens, as a
// person at the screen would; each answer closes its window.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    explicit ModalAnswers(std::vector<Answer> answers) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    std::size_t answered() const { return next_; }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_ || next_ >= answers_.size())
            return;
        last_ = modal;
        answers_[next_++](modal);
    }

    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    QPointer<QWidget> last_;
    QTimer timer_;
};

ModalAnswers::Answer pickFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        dialog->selectFile(path);
        // As its Open or Save button does. The dialog checks the name
        // against its file model, which on a busy machine may not have read
        // the folder yet and keeps the dialog open: press again, as a person
        // would, until it closes.
        for (int tries = 0; tries < 500 && dialog->isVisible(); ++tries) {
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible())
                QTest::qWait(10);
        }
    };
}

ModalAnswers::Answer readMessage(QString& text) {
    return [&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        text = box->text();
        QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
    };
}

// The copedent editor, made active as a person's click on it makes it, and
// handed to `work`, which closes it.
ModalAnswers::Answer inEditor(std::function<void(CopedentEditor*)> work) {
    return [work = std::move(work)](QWidget* modal) {
        auto* editor = dynamic_cast<CopedentEditor*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        work(editor);
    };
}

class CopedentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
        form = CreateSteelGuitar();
        host = std::make_unique<FormCopedentHost>(*form);
        window = std::make_unique<MainWindow>(*form, *host, settings.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget* widget(const std::string& name) { return window->formWindow().widgetFor(name); }

    // Everything the form's window shows: every label and every cell.
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        for (int n = 1; n <= 17; ++n) {
            if (auto* label = qobject_cast<QLabel*>(widget("Label" + std::to_string(n))))
                texts.push_back(label->text().toStdString());
        }
        auto* grid = qobject_cast<QTableWidget*>(widget("StringGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int col = 0; col < grid->columnCount(); ++col)
                texts.push_back(grid->item(row, col)->text().toStdString());
        }
        return texts;
    }

    std::string openNote(int string) {
        auto* grid = qobject_cast<QTableWidget*>(widget("StringGrid1"));
        return grid->item(string, 0)->text().toStdString();
    }

    void clickControl(int control) {
        QTest::mouseClick(widget(std::string(form->buttonOf(control).name())), Qt::LeftButton);
    }

    // A mouse click on the menu's title, then one on the item.
    void chooseFromMenu(QAction* item) {
        QMenuBar* bar = window->menuBar();
        QMenu* menu = window->copedentMenu();
        QTest::mouseClick(
            window->windowHandle(), Qt::LeftButton, {},
            bar->mapTo(window.get(), bar->actionGeometry(menu->menuAction()).center()));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        const QPoint target = menu->actionGeometry(item).center();
        QTest::mouseMove(menu->windowHandle(), target);
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, target);
        QApplication::processEvents();
    }

    QString write(const QString& name, const std::string& bytes) {
        QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<FormCopedentHost> host;
    std::unique_ptr<MainWindow> window;
};

constexpr int RKL = 11; // the control index of the right knee lever left

TEST_F(CopedentWindowTest, KeepsTheFormsClientAreaUnderTheMenuBar) {
    EXPECT_EQ(window->formWindow().size(), QSize(1303, 675));
    EXPECT_EQ(window->formWindow().mapTo(window.get(), QPoint(0, 0)),
              QPoint(0, window->menuBar()->height()));
    EXPECT_EQ(window->windowTitle(), "SteelGuitar");
    EXPECT_TRUE(window->presetAction("Classic")->isChecked());
    EXPECT_FALSE(window->presetAction("Standard")->isChecked());
}

TEST_F(CopedentWindowTest, StandardChosenThroughTheMenuChangesTheLeversAndTheTitle) {
    clickControl(RKL);
    EXPECT_EQ(openNote(1), "F#"); // Classic's RKL leaves string 1 alone
    EXPECT_EQ(openNote(6), "G");
    clickControl(RKL);

    chooseFromMenu(window->presetAction("Standard"));
    EXPECT_EQ(form->copedent(), copedent::Standard());
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Standard");
    EXPECT_TRUE(window->presetAction("Standard")->isChecked());
    EXPECT_FALSE(window->presetAction("Classic")->isChecked());

    clickControl(RKL);
    EXPECT_EQ(openNote(1), "Ab"); // F#4 raised a whole tone
    EXPECT_EQ(openNote(2), "E");
    EXPECT_EQ(openNote(6), "F#");

    chooseFromMenu(window->presetAction("Classic"));
    EXPECT_EQ(window->windowTitle(), "SteelGuitar");
    EXPECT_EQ(openNote(1), "F#"); // loading released the lever
    EXPECT_EQ(settings->value("copedent/value").toString(), "Classic");
}

TEST_F(CopedentWindowTest, MenuOpensWithItsMnemonic) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->copedentMenu()->isVisible(); }));
    QTest::keyClick(window->copedentMenu(), Qt::Key_S); // &Standard
    EXPECT_EQ(form->copedent(), copedent::Standard());
}

TEST_F(CopedentWindowTest, BadFilePickedInTheDialogIsToldAndChangesNothing) {
    chooseFromMenu(window->presetAction("Standard"));
    clickControl(RKL);
    const std::vector<std::string> before = shown();
    const QString path = write("broken.json", R"({"format": "tolvane-copedent", "version": 1})");

    QString message;
    ModalAnswers answers({pickFile(path), readMessage(message)});
    window->openAction()->trigger();

    EXPECT_EQ(answers.answered(), 2U);
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(form->copedent(), copedent::Standard());
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Standard");
    EXPECT_EQ(settings->value("copedent/value").toString(), "Standard");
}

TEST_F(CopedentWindowTest, GoodFilePickedInTheDialogIsInForceAndRemembered) {
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Mine";
    const QString path = write("mine.json", copedent::toJson(mine));

    ModalAnswers answers({pickFile(path)});
    window->openAction()->trigger();

    EXPECT_EQ(answers.answered(), 1U);
    EXPECT_EQ(form->copedent(), mine);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Mine (mine.json)");
    EXPECT_FALSE(window->presetAction("Standard")->isChecked());
    EXPECT_EQ(settings->value("copedent/kind").toString(), "file");
    EXPECT_EQ(settings->value("copedent/value").toString(), QFileInfo(path).absoluteFilePath());
}

// Typed into the focused widget of the editor, one key at a time.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar ch : text)
        QTest::keyClick(widget, ch.toLatin1());
}

// Clicks the cell, then types: the first key opens the cell's editor, the
// rest go to it.
void typeInCell(CopedentEditor& editor, NeckId neck, int row, int column, const QString& text) {
    QTableWidget* table = editor.table(neck);
    editor.necks()->setCurrentWidget(table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(row, column)).center());
    QTest::keyClick(table, text.at(0).toLatin1());
    typeInto(editor.focusWidget(), text.mid(1));
}

TEST_F(CopedentWindowTest, EditorChecksAsYouTypeAndAppliesOnlyOnOk) {
    const int underB = 1 + 1; // column of pedal B
    std::vector<std::string> steps;
    ModalAnswers answers({inEditor([&](CopedentEditor* editor) {
        EXPECT_TRUE(editor->okButton()->isEnabled());

        typeInCell(*editor, NeckId::E9th, 2, underB, "x");
        EXPECT_EQ(editor->messageLabel()->text(),
                  "E9th, string 3, under B: \"x\" is not a change (empty, or -6 to +6: +2, -1, 0; "
                  "a half-stop pair: -1/-2)");
        EXPECT_FALSE(editor->okButton()->isEnabled());
        QTest::keyClick(editor->focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(editor->table(NeckId::E9th)->item(2, underB)->text(), "+1");
        EXPECT_TRUE(editor->okButton()->isEnabled());

        typeInCell(*editor, NeckId::C6th, 0, CopedentEditor::OpenColumn, "H4");
        EXPECT_EQ(editor->messageLabel()->text().left(27), "C6th, string 1, open: \"H4\" ");
        EXPECT_FALSE(editor->okButton()->isEnabled());
        QTest::keyClick(editor->focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(editor->focusWidget(), Qt::Key_Backspace);
        typeInto(editor->focusWidget(), "D4");
        EXPECT_TRUE(editor->messageLabel()->text().isEmpty());

        typeInCell(*editor, NeckId::E9th, 0, 1 + RKL, "+7");
        EXPECT_FALSE(editor->okButton()->isEnabled());
        QTest::keyClick(editor->focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(editor->focusWidget(), Qt::Key_Backspace);
        typeInto(editor->focusWidget(), "+2");
        EXPECT_TRUE(editor->okButton()->isEnabled());

        // Nothing is in force before OK.
        EXPECT_EQ(form->copedent(), copedent::Classic());
        steps.push_back("edited");
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    })});
    window->editAction()->trigger();
    ASSERT_EQ(steps, std::vector<std::string>{"edited"});

    copedent::Copedent want = copedent::Classic();
    want.neck(NeckId::C6th).strings[0] = *copedent::parsePitch("D4");
    want.neck(NeckId::E9th).changes[RKL][0] = 2;
    EXPECT_EQ(form->copedent(), want);
    // An edit is a change not yet saved: the title carries the mark.
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Classic (changed)[*]");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_FALSE(window->presetAction("Classic")->isChecked());
    clickControl(RKL);
    EXPECT_EQ(openNote(1), "Ab");
    EXPECT_EQ(settings->value("copedent/kind").toString(), "copedent");
}

TEST_F(CopedentWindowTest, EditorCancelledChangesNothing) {
    ModalAnswers answers({[&](QWidget* modal) {
        auto* editor = dynamic_cast<CopedentEditor*>(modal);
        ASSERT_NE(editor, nullptr);
        editor->nameEdit()->setText("Other");
        editor->reject();
    }});
    window->editAction()->trigger();
    EXPECT_EQ(answers.answered(), 1U);
    EXPECT_EQ(form->copedent(), copedent::Classic());
    EXPECT_FALSE(settings->contains("copedent/kind"));
}

// The editor shown and active, as a person meets it.
void showActive(CopedentEditor& editor) {
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
}

// Return in a cell's editor: the delegate closes it once events are
// processed, as they are for a person before the next key.
void pressReturn(CopedentEditor& editor) {
    QTest::keyClick(editor.focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

// Clicks a row of the editor's control list.
void clickControlRow(CopedentEditor& editor, int row) {
    QTableWidget* list = editor.controls();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, CopedentEditor::NameColumn)).center());
}

// The column headers of a neck's table, as shown.
QStringList headers(QTableWidget* table) {
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->horizontalHeaderItem(column)->text());
    return texts;
}

// The Universal 12's controls by their place: LKL, LKV, lock, LKR, P1 to P8,
// RKL, RKR.
constexpr int U12P1 = 4, U12P8 = 11, U12RKL = 12;

// A player's own guitar made from the twelve-string in the editor, as a
// person does it: a string added with the count's arrow, a pedal added
// after P8 and renamed by typing, a half-stop pair typed into its column,
// the tonic and a split; once accepted, the window's board has the new
// string's row and the new pedal's button, which moves the string.
TEST_F(CopedentWindowTest, EditorGrowsTheTwelveStringAndTheBoardFollows) {
    chooseFromMenu(window->presetAction("Universal 12"));
    ASSERT_EQ(form->copedent(), copedent::Universal12());
    ASSERT_TRUE(window->editAction()->isEnabled());
    EXPECT_EQ(window->editAction()->statusTip(), "");
    const int wah = U12P8 + 1;
    std::vector<std::string> steps;
    ModalAnswers answers({inEditor([&](CopedentEditor* editor) {
        ASSERT_EQ(editor->necks()->count(), 1) << "one neck, one tab";
        EXPECT_EQ(editor->table(NeckId::C6th), nullptr);
        QTableWidget* table = editor->table(NeckId::E9th);
        ASSERT_EQ(table->rowCount(), 12);
        ASSERT_EQ(table->columnCount(), 15);
        EXPECT_EQ(table->item(1, 1 + 13)->text(), "-1/-2"); // RKR's half stop on string 2
        EXPECT_EQ(editor->stringCount(NeckId::E9th)->value(), 12);
        EXPECT_EQ(editor->tonic(NeckId::E9th)->currentText(), "E");
        ASSERT_EQ(editor->controls()->rowCount(), 14);
        EXPECT_EQ(editor->kind(2)->currentText(), "lock");

        // A thirteenth string, tuned as the twelfth until retuned.
        editor->stringCount(NeckId::E9th)->setFocus();
        QTest::keyClick(editor->focusWidget(), Qt::Key_Up);
        ASSERT_EQ(table->rowCount(), 13);
        EXPECT_EQ(table->item(12, 0)->text(), "B1");
        typeInCell(*editor, NeckId::E9th, 12, CopedentEditor::OpenColumn, "a1");
        pressReturn(*editor);
        EXPECT_EQ(table->item(12, 0)->text(), "A1");

        // A pedal after P8, named as the player calls it.
        clickControlRow(*editor, U12P8);
        QTest::mouseClick(editor->addButton(), Qt::LeftButton);
        ASSERT_EQ(editor->controls()->rowCount(), 15);
        EXPECT_EQ(editor->controls()->item(wah, 0)->text(), "P9");
        EXPECT_EQ(editor->kind(wah)->currentText(), "pedal");
        EXPECT_EQ(editor->controls()->currentRow(), wah);
        EXPECT_EQ(table->horizontalHeaderItem(1 + wah)->text(), "P9");
        QTest::keyClick(editor->controls(), 'W');
        typeInto(editor->focusWidget(), "ah");
        pressReturn(*editor);
        EXPECT_EQ(editor->controls()->item(wah, 0)->text(), "Wah");
        EXPECT_EQ(headers(table).mid(1 + U12P8, 3), (QStringList{"P8", "Wah", "RKL"}));
        EXPECT_EQ(table->horizontalHeaderItem(1 + wah)->data(Qt::AccessibleTextRole).toString(),
                  "pedal Wah");

        // Its half stop on the new string, typed as a chart writes it.
        typeInCell(*editor, NeckId::E9th, 12, 1 + wah, "-1/-2");
        pressReturn(*editor);
        EXPECT_EQ(table->item(12, 1 + wah)->text(), "-1/-2");
        EXPECT_TRUE(editor->problem().isEmpty()) << editor->problem().toStdString();

        // The tonic a step up, and a split of P1 and RKL.
        editor->tonic(NeckId::E9th)->setFocus();
        QTest::keyClick(editor->tonic(NeckId::E9th), Qt::Key_Down);
        EXPECT_EQ(editor->tonic(NeckId::E9th)->currentText(), "F");
        editor->splits(NeckId::E9th)->setFocus();
        QTest::keyClicks(editor->splits(NeckId::E9th), "P1+RKL");
        EXPECT_TRUE(editor->okButton()->isEnabled()) << editor->problem().toStdString();

        editor->adjustSize();
        QApplication::processEvents();
        QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
        EXPECT_TRUE(editor->grab().save(TOLVANE_SCREENSHOT_DIR "/editor-universal12.png"));
        // Nothing is in force before OK.
        EXPECT_EQ(form->copedent(), copedent::Universal12());
        steps.push_back("edited");
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
    })});
    chooseFromMenu(window->editAction());
    ASSERT_EQ(steps, std::vector<std::string>{"edited"});

    const copedent::Copedent& mine = form->copedent();
    ASSERT_EQ(mine.controlCount(), 15);
    EXPECT_EQ(mine.controls[wah], (copedent::Control{"Wah", copedent::ControlKind::Pedal}));
    const copedent::Neck& neck = mine.neck(NeckId::E9th);
    ASSERT_EQ(neck.stringCount(), 13);
    EXPECT_EQ(copedent::pitchName(neck.open(13)), "A1");
    EXPECT_EQ(neck.move(wah, 13), (copedent::Move{-2, -1}));
    EXPECT_EQ(neck.splits, (std::vector<copedent::Split>{{U12P1, U12RKL + 1}}));
    EXPECT_EQ(mine.tonic(NeckId::E9th), 5);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Universal 12 (changed)[*]");

    // The board: a row for string 13, and the new pedal's button moving it.
    auto* grid = qobject_cast<QTableWidget*>(widget("StringGrid1"));
    ASSERT_EQ(grid->rowCount(), 14);
    EXPECT_EQ(openNote(13), "A");
    QWidget* pedal = widget(std::string(form->buttonOf(wah).name()));
    ASSERT_NE(pedal, nullptr);
    EXPECT_TRUE(pedal->isVisible());
    EXPECT_EQ(pedal->property("text").toString(), "Wah");
    QTest::mouseClick(pedal, Qt::LeftButton);
    EXPECT_EQ(openNote(13), "G");
    QTest::mouseClick(pedal, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->stateOf(wah), copedent::ControlState::Half);
    EXPECT_EQ(openNote(13), "Ab");
}

// Every edit of the shape made with the dialog's own widgets is a step:
// undone one by one, the editor and its copedent are as opened; redone, as
// edited.
TEST(CopedentEditorTest, UndoTakesBackEachEditOfTheShape) {
    CopedentEditor editor(copedent::Universal12());
    showActive(editor);
    QTableWidget* table = editor.table(NeckId::E9th);
    const QStringList opened = headers(table);

    editor.stringCount(NeckId::E9th)->setFocus();
    QTest::keyClick(editor.focusWidget(), Qt::Key_Up);
    QTest::keyClick(editor.focusWidget(), Qt::Key_Up);
    clickControlRow(editor, 0);
    QTest::mouseClick(editor.addButton(), Qt::LeftButton); // LK1, a left knee, second
    QTest::mouseClick(editor.downButton(), Qt::LeftButton);
    clickControlRow(editor, U12P1 - 1); // lock, after the move
    ASSERT_EQ(editor.controls()->item(U12P1 - 1, 0)->text(), "lock");
    QTest::mouseClick(editor.removeButton(), Qt::LeftButton);
    // LKL a right knee: F2 on its kind opens the list, as in a combo box.
    editor.controls()->setFocus();
    editor.controls()->setCurrentCell(0, CopedentEditor::KindColumn);
    QTest::keyClick(editor.controls(), Qt::Key_F2);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QAbstractItemView* kinds = editor.kind(0)->view();
    ASSERT_TRUE(kinds->isVisible());
    QTest::keyClick(kinds, Qt::Key_Down);
    QTest::keyClick(kinds, Qt::Key_Return);
    EXPECT_EQ(editor.kind(0)->currentText(), "right knee");
    editor.tonic(NeckId::E9th)->setFocus();
    QTest::keyClick(editor.tonic(NeckId::E9th), Qt::Key_Up);
    editor.splits(NeckId::E9th)->setFocus();
    QTest::keyClicks(editor.splits(NeckId::E9th), "P5+P8");

    ASSERT_EQ(editor.undoStack()->count(), 8);
    ASSERT_TRUE(editor.copedent()) << editor.problem().toStdString();
    const copedent::Copedent edited = *editor.copedent();
    EXPECT_EQ(edited.neck(NeckId::E9th).stringCount(), 14);
    EXPECT_EQ(headers(table).mid(0, 5), (QStringList{"Open", "LKL", "LKV", "LK1", "LKR"}));
    EXPECT_EQ(edited.controls[0].kind, copedent::ControlKind::RightKnee);
    EXPECT_EQ(edited.tonic(NeckId::E9th), 3);
    EXPECT_EQ(edited.neck(NeckId::E9th).splits.size(), 1U);
    EXPECT_EQ(editor.undoAction()->toolTip(), "Undo Edit the E9th splits");

    // Return would be OK's: the person leaves the field for the table.
    table->setFocus();
    for (int step = 0; step < 8; ++step)
        QTest::keySequence(table, QKeySequence::Undo);
    EXPECT_EQ(editor.copedent(), copedent::Universal12());
    EXPECT_EQ(headers(table), opened);
    EXPECT_EQ(table->rowCount(), 12);
    EXPECT_EQ(editor.stringCount(NeckId::E9th)->value(), 12);
    EXPECT_EQ(editor.tonic(NeckId::E9th)->currentText(), "E");
    EXPECT_EQ(editor.splits(NeckId::E9th)->text(), "");
    EXPECT_EQ(editor.kind(0)->currentText(), "left knee");
    EXPECT_EQ(editor.controls()->rowCount(), 14);
    EXPECT_FALSE(editor.isWindowModified());

    for (int step = 0; step < 8; ++step)
        QTest::keySequence(table, QKeySequence::Redo);
    EXPECT_EQ(editor.copedent(), edited);
    EXPECT_EQ(table->rowCount(), 14);
    EXPECT_EQ(editor.splits(NeckId::E9th)->text(), "P5+P8");
}

// A control renamed by typing in its cell: the splits field names it as it
// is now called, and one undo takes back the name and the splits together.
TEST(CopedentEditorTest, ASplitFollowsItsControlRenamed) {
    CopedentEditor editor(copedent::Universal12());
    showActive(editor);
    editor.splits(NeckId::E9th)->setFocus();
    QTest::keyClicks(editor.splits(NeckId::E9th), "P1+RKL");
    ASSERT_TRUE(editor.copedent()) << editor.problem().toStdString();

    clickControlRow(editor, U12P1);
    QTest::keyClick(editor.controls(), 'O');
    EXPECT_EQ(editor.splits(NeckId::E9th)->text(), "O+RKL") << "at the first key";
    typeInto(editor.focusWidget(), "ne");
    pressReturn(editor);
    EXPECT_EQ(editor.controls()->item(U12P1, 0)->text(), "One");
    EXPECT_EQ(editor.splits(NeckId::E9th)->text(), "One+RKL");
    ASSERT_TRUE(editor.copedent()) << editor.problem().toStdString();
    EXPECT_EQ(editor.copedent()->neck(NeckId::E9th).splits,
              (std::vector<copedent::Split>{{U12P1, U12RKL}}));

    editor.table(NeckId::E9th)->setFocus();
    QTest::keySequence(editor.table(NeckId::E9th), QKeySequence::Undo);
    EXPECT_EQ(editor.controls()->item(U12P1, 0)->text(), "P1");
    EXPECT_EQ(editor.splits(NeckId::E9th)->text(), "P1+RKL");
}

// A control's name and a neck's splits that are wrong are framed and listed
// like a cell, and the list takes the person to them.
TEST(CopedentEditorTest, AWrongNameOrSplitIsMarkedAndListed) {
    CopedentEditor editor(copedent::Universal12());
    showActive(editor);
    clickControlRow(editor, U12P8);
    QTest::keyClick(editor.controls(), 'P');
    typeInto(editor.focusWidget(), "1");
    pressReturn(editor);
    editor.splits(NeckId::E9th)->setFocus();
    QTest::keyClicks(editor.splits(NeckId::E9th), "RKL+P1");

    const QString name = "Control 12, \"P1\": control 5 has this name too";
    const QString split =
        "E9th splits: \"RKL+P1\": its controls are not in window order (P1 comes before RKL)";
    EXPECT_EQ(editor.problems(), (QStringList{split, name}));
    EXPECT_FALSE(editor.okButton()->isEnabled());
    EXPECT_EQ(editor.splits(NeckId::E9th)->toolTip(), split);
    EXPECT_EQ(editor.splits(NeckId::E9th)->accessibleDescription(), split);
    QTableWidgetItem* item = editor.controls()->item(U12P8, 0);
    EXPECT_EQ(item->data(CopedentEditor::ProblemRole).toString(), name);
    EXPECT_EQ(item->toolTip(), name);
    EXPECT_EQ(editor.table(NeckId::E9th)->horizontalHeaderItem(1 + U12P8)->text(), "P1");

    QTest::mouseClick(editor.problemList()->viewport(), Qt::LeftButton, {},
                      editor.problemList()->visualItemRect(editor.problemList()->item(1)).center());
    EXPECT_EQ(QApplication::focusWidget(), editor.controls());
    EXPECT_EQ(editor.controls()->currentRow(), U12P8);
    QTest::mouseClick(editor.problemList()->viewport(), Qt::LeftButton, {},
                      editor.problemList()->visualItemRect(editor.problemList()->item(0)).center());
    EXPECT_EQ(QApplication::focusWidget(), editor.splits(NeckId::E9th));
}

// The editor and the clipboard chart read a change alike: each spelling
// either both take, as the same change, or both refuse; the editor also
// takes a move up to a tritone, which any copedent may hold.
TEST(CopedentEditorTest, TakesTheSpellingsOfAChangeThatTheChartTakes) {
    const int underA = 1;
    const std::map<std::string_view, int> past = {{"+5", 5}, {"-5", -5}};
    for (const tests::ChangeSpelling& c : tests::changeSpellings()) {
        SCOPED_TRACE(c.why);
        if (const auto further = past.find(c.text); further != past.end()) {
            CopedentEditor editor(copedent::Classic());
            editor.table(NeckId::E9th)->item(1, underA)->setText(qText(c.text));
            ASSERT_TRUE(editor.copedent()) << editor.problem().toStdString();
            EXPECT_EQ(editor.copedent()->neck(NeckId::E9th).change(0, 2), further->second);
            EXPECT_FALSE(c.accepted) << "the chart of ten strings keeps to a major third";
            continue;
        }
        const QString text = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
        CopedentEditor editor(copedent::Classic());
        editor.table(NeckId::E9th)->item(1, underA)->setText(text);

        std::string chart = copedent::toChart(copedent::Classic());
        // String 2: its line ends in RKR's change, so the cell is no trailing blank.
        const std::string line = "\n2\tEb4\t\t";
        chart.replace(chart.find(line), line.size(), "\n2\tEb4\t" + std::string(c.text) + "\t");
        const copedent::LoadResult pasted = copedent::readChart(chart);

        ASSERT_EQ(editor.copedent().has_value(), c.accepted) << editor.problem().toStdString();
        ASSERT_EQ(pasted.ok(), c.accepted) << pasted.error();
        if (!c.accepted) {
            // A bare digit is answered with the change it most likely meant.
            const QString expected =
                text == QLatin1String("3")
                    ? "E9th, string 2, under A: \"3\" is not a change: write +3 to raise the "
                      "string, or -3 to lower it"
                    : "E9th, string 2, under A: \"" + text +
                          "\" is not a change (empty, or -6 to +6: +2, -1, 0; a half-stop pair: "
                          "-1/-2)";
            EXPECT_EQ(editor.problem(), expected);
            continue;
        }
        copedent::Copedent want = copedent::Classic();
        want.neck(NeckId::E9th).changes[0][1] = c.change;
        EXPECT_EQ(editor.copedent()->neck(NeckId::E9th), want.neck(NeckId::E9th));
        EXPECT_EQ(pasted.value().neck(NeckId::E9th), want.neck(NeckId::E9th));
    }
}

TEST(CopedentEditorTest, NamesTheFirstProblem) {
    struct Case {
        const char* what;
        std::function<void(CopedentEditor&)> edit;
        QString message;
    };
    const std::vector<Case> cases{
        {"empty name", [](CopedentEditor& e) { e.nameEdit()->clear(); },
         "The name must be 1 to 64 characters"},
        {"pitch beyond octave 8",
         [](CopedentEditor& e) { e.table(NeckId::E9th)->item(9, 0)->setText("C9"); },
         "E9th, string 10, open: \"C9\" is not a pitch (a letter A to G, an optional # or b, an "
         "octave 0 to 8: Eb4)"},
        {"change out of range",
         [](CopedentEditor& e) { e.table(NeckId::C6th)->item(4, 13)->setText("-7"); },
         "C6th, string 5, under RKR: \"-7\" is not a change (empty, or -6 to +6: +2, -1, 0; a "
         "half-stop pair: -1/-2)"},
        {"a half-stop pair",
         [](CopedentEditor& e) { e.table(NeckId::C6th)->item(4, 13)->setText("-1/-2"); }, ""},
        {"a change as the chart writes it is fine",
         [](CopedentEditor& e) { e.table(NeckId::C6th)->item(4, 13)->setText("+3"); }, ""},
        {"an unsigned digit is refused as in a chart",
         [](CopedentEditor& e) { e.table(NeckId::C6th)->item(4, 13)->setText("3"); },
         "C6th, string 5, under RKR: \"3\" is not a change: write +3 to raise the string, or -3 "
         "to lower it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopedentEditor editor(copedent::Standard());
        c.edit(editor);
        EXPECT_EQ(editor.problem(), c.message);
        EXPECT_EQ(editor.table(NeckId::C6th)->accessibleDescription(), c.message);
        EXPECT_EQ(editor.okButton()->isEnabled(), c.message.isEmpty());
        EXPECT_EQ(editor.copedent().has_value(), c.message.isEmpty());
    }
}

TEST(CopedentEditorTest, ShowsTheCopedentAndReadsBackEqual) {
    CopedentEditor editor(copedent::Standard());
    EXPECT_EQ(editor.table(NeckId::E9th)->item(1, 0)->text(), "Eb4");
    EXPECT_EQ(editor.table(NeckId::E9th)->item(8, 1 + 12)->text(), "-1"); // RKR on string 9
    EXPECT_EQ(editor.table(NeckId::E9th)->item(0, 1 + 0)->text(), "");
    ASSERT_TRUE(editor.copedent());
    EXPECT_EQ(*editor.copedent(), copedent::Standard());
}

TEST(CopedentEditorTest, TabWalksNameNecksTableButtons) {
    CopedentEditor editor(copedent::Standard());
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.nameEdit()->setFocus();
    std::vector<std::string> walk;
    for (int step = 0; step < 11; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        walk.push_back(focus == editor.table(NeckId::E9th)  ? "E9th table"
                       : focus == editor.okButton()         ? "OK"
                       : !focus->accessibleName().isEmpty() ? focus->accessibleName().toStdString()
                                                            : focus->metaObject()->className());
    }
    // The neck's fields under its table, then the controls; Move up is
    // disabled on the first control and left out.
    EXPECT_EQ(walk,
              (std::vector<std::string>{"QTabBar", "E9th table", "E9th string count", "E9th tonic",
                                        "E9th splits", "Controls", "Add control", "Remove control",
                                        "Move control down", "OK", "QPushButton"}));
    // Alt+C, the C6th tab's mnemonic, brings its table up.
    QTest::keyClick(&editor, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(editor.necks()->currentWidget(), editor.table(NeckId::C6th));
}

TEST(CopedentEditorTest, HeadersAndCellsHaveSpokenNames) {
    CopedentEditor editor(copedent::Standard());
    editor.show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(editor.table(NeckId::E9th));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), "E9th strings and changes");
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(2, 1 + 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "E9th, string 3, pedal B: +1");
    const QList<QAccessibleInterface*> columns = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns[0]->text(QAccessible::Name), "pedal B");
    const QList<QAccessibleInterface*> rows = cell->tableCellInterface()->rowHeaderCells();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->text(QAccessible::Name), "string 3");
    // Qt hands header cells to the caller without keeping them; registered,
    // they can be deleted.
    for (QAccessibleInterface* header : columns + rows)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    EXPECT_EQ(table->tableInterface()->cellAt(0, 1 + 10)->text(QAccessible::Name),
              "E9th, string 1, knee lever K: no change");
}

// What a screen reader hears as a cell's description.
QString spokenDescription(QTableWidget* table, int row, int column) {
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(table)->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Description) : QStringLiteral("no cell");
}

TEST(CopedentEditorTest, EveryBadCellIsMarkedAndEveryProblemListed) {
    CopedentEditor editor(copedent::Standard());
    showActive(editor);
    struct Bad {
        NeckId neck;
        int row;
        int column;
        QString typed;
        QString problem;
    };
    const std::vector<Bad> bad{
        {NeckId::E9th, 0, 0, "x9",
         "E9th, string 1, open: \"x9\" is not a pitch (a letter A to G, an optional # or b, "
         "an octave 0 to 8: Eb4)"},
        {NeckId::E9th, 4, 1 + 1, "+7",
         "E9th, string 5, under B: \"+7\" is not a change (empty, or -6 to +6: +2, -1, 0; a "
         "half-stop pair: -1/-2)"},
        {NeckId::C6th, 9, 0, "H2",
         "C6th, string 10, open: \"H2\" is not a pitch (a letter A to G, an optional # or b, "
         "an octave 0 to 8: Eb4)"},
    };
    for (const Bad& b : bad) {
        typeInCell(editor, b.neck, b.row, b.column, b.typed);
        pressReturn(editor);
    }
    editor.necks()->setCurrentWidget(editor.table(NeckId::E9th));
    QApplication::processEvents();
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(editor.grab().save(TOLVANE_SCREENSHOT_DIR "/copedent-editor-problems.png"));

    QStringList problems;
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.problem.toStdString());
        problems.append(b.problem);
        QTableWidgetItem* item = editor.table(b.neck)->item(b.row, b.column);
        EXPECT_EQ(item->text(), b.typed);
        EXPECT_EQ(item->data(CopedentEditor::ProblemRole).toString(), b.problem);
        EXPECT_EQ(item->toolTip(), b.problem);
        EXPECT_EQ(spokenDescription(editor.table(b.neck), b.row, b.column), b.problem);
    }
    EXPECT_EQ(editor.problems(), problems);
    ASSERT_TRUE(editor.problemList()->isVisible());
    ASSERT_EQ(editor.problemList()->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(editor.problemList()->item(i)->text(), problems[i]);
    EXPECT_EQ(editor.problem(), "3 things are wrong; each is marked and listed here:");
    EXPECT_FALSE(editor.okButton()->isEnabled());
    // A sound cell carries no mark.
    EXPECT_EQ(editor.table(NeckId::E9th)->item(1, 0)->toolTip(), "");
    EXPECT_EQ(spokenDescription(editor.table(NeckId::E9th), 1, 0), "");

    // A problem picked in the list takes the person to its cell.
    QTest::mouseClick(editor.problemList()->viewport(), Qt::LeftButton, {},
                      editor.problemList()->visualItemRect(editor.problemList()->item(2)).center());
    EXPECT_EQ(editor.necks()->currentWidget(), editor.table(NeckId::C6th));
    EXPECT_EQ(editor.table(NeckId::C6th)->currentRow(), 9);

    // Mended there, a cell loses its mark and its line.
    QTest::keyClick(editor.table(NeckId::C6th), Qt::Key_F2);
    QTest::keyClick(editor.focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeInto(editor.focusWidget(), "C2");
    pressReturn(editor);
    EXPECT_EQ(editor.table(NeckId::C6th)->item(9, 0)->text(), "C2");
    EXPECT_EQ(editor.table(NeckId::C6th)->item(9, 0)->toolTip(), "");
    EXPECT_EQ(editor.problems(), problems.mid(0, 2)) << editor.problems().join('\n').toStdString();
}

TEST(CopedentEditorTest, RowTenStaysInViewHoweverManyProblems) {
    CopedentEditor editor(copedent::Standard());
    QTableWidget* table = editor.table(NeckId::E9th);
    for (int row = 0; row < copedent::StringCount; ++row) {
        table->item(row, 0)->setText("x");
        table->item(row, 1)->setText("9");
    }
    editor.nameEdit()->clear();
    showActive(editor);
    QApplication::processEvents();
    EXPECT_EQ(editor.problems().size(), 21);
    EXPECT_EQ(editor.problemList()->count(), 21);
    const QRect last = table->visualItemRect(table->item(9, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(last))
        << last.y() << "+" << last.height() << " in " << table->viewport()->height();
    QDir().mkpath(TOLVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(editor.grab().save(TOLVANE_SCREENSHOT_DIR "/copedent-editor-many-problems.png"));
}

TEST(CopedentEditorTest, APitchInLowerCaseIsAcceptedAndRespelled) {
    struct Case {
        QString typed;
        QString shown;
    };
    const std::vector<Case> cases{{"g#4", "Ab4"}, {"eb3", "Eb3"}, {"D#4", "Eb4"}, {"c4", "C4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CopedentEditor editor(copedent::Standard());
        showActive(editor);
        typeInCell(editor, NeckId::C6th, 0, CopedentEditor::OpenColumn, c.typed);
        pressReturn(editor);
        EXPECT_EQ(editor.table(NeckId::C6th)->item(0, 0)->text(), c.shown);
        EXPECT_TRUE(editor.problem().isEmpty()) << editor.problem().toStdString();
        EXPECT_TRUE(editor.okButton()->isEnabled());
        ASSERT_TRUE(editor.copedent());
        EXPECT_EQ(copedent::pitchName(editor.copedent()->neck(NeckId::C6th).open(1)),
                  c.shown.toStdString());
    }
}

TEST(CopedentEditorTest, UndoAndRedoThroughTheKeys) {
    CopedentEditor editor(copedent::Standard());
    showActive(editor);
    QTableWidget* table = editor.table(NeckId::E9th);
    const int underA = 1;
    typeInCell(editor, NeckId::E9th, 0, underA, "+3");
    pressReturn(editor);
    typeInCell(editor, NeckId::E9th, 2, CopedentEditor::OpenColumn, "a4");
    pressReturn(editor);
    // Typed and taken back with Escape: no step.
    typeInCell(editor, NeckId::E9th, 5, underA, "x");
    QTest::keyClick(editor.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(editor.undoStack()->count(), 2);
    ASSERT_EQ(table->item(2, 0)->text(), "A4");

    // The step of a pitch holds its respelling: one undo gives back the old.
    table->setFocus();
    QTest::keySequence(table, QKeySequence::Undo);
    EXPECT_EQ(table->item(2, 0)->text(), "Ab4"); // Standard's own G#4, as the window spells it
    EXPECT_EQ(editor.undoStack()->index(), 1);
    QTest::keySequence(table, QKeySequence::Undo);
    EXPECT_EQ(table->item(0, underA)->text(), "");
    EXPECT_EQ(editor.copedent(), copedent::Standard());
    QTest::keySequence(table, QKeySequence::Redo);
    EXPECT_EQ(table->item(0, underA)->text(), "+3");
    ASSERT_TRUE(editor.copedent());
    EXPECT_EQ(editor.copedent()->neck(NeckId::E9th).change(0, 1), 3);
    EXPECT_TRUE(editor.undoAction()->isEnabled());
    EXPECT_TRUE(editor.redoAction()->isEnabled());
}

// Delete and Backspace on a cell empty it, each one step that Undo takes back;
// typed into a cell being edited, they are the field's own.
TEST(CopedentEditorTest, DeleteAndBackspaceEmptyACell) {
    CopedentEditor editor(copedent::Standard());
    showActive(editor);
    QTableWidget* table = editor.table(NeckId::E9th);
    const int underA = 1, underB = 2;
    ASSERT_EQ(table->item(4, underA)->text(), "+2"); // string 5 under A
    ASSERT_EQ(table->item(2, underB)->text(), "+1"); // string 3 under B
    table->setFocus();
    table->setCurrentCell(4, underA);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(table->item(4, underA)->text(), "");
    table->setCurrentCell(2, underB);
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(table->item(2, underB)->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), table); // emptied, not opened for typing
    ASSERT_TRUE(editor.copedent());
    EXPECT_EQ(editor.copedent()->neck(NeckId::E9th).change(0, 5), std::nullopt);
    EXPECT_EQ(editor.copedent()->neck(NeckId::E9th).change(1, 3), std::nullopt);
    EXPECT_EQ(editor.undoStack()->count(), 2);
    QTest::keySequence(table, QKeySequence::Undo);
    QTest::keySequence(table, QKeySequence::Undo);
    EXPECT_EQ(editor.copedent(), copedent::Standard());

    // Inside a cell being typed into, Backspace takes back a character.
    typeInCell(editor, NeckId::E9th, 0, underA, "+3");
    QTest::keyClick(editor.focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(editor.focusWidget(), "2");
    pressReturn(editor);
    EXPECT_EQ(table->item(0, underA)->text(), "+2");
}

TEST_F(CopedentWindowTest, SavedFileLoadsBackEqualAndIsRemembered) {
    chooseFromMenu(window->presetAction("Standard"));
    const QString path = dir.filePath("standard.json");
    ModalAnswers answers({pickFile(path)});
    window->saveAsAction()->trigger();
    EXPECT_EQ(answers.answered(), 1U);

    const copedent::LoadResult loaded = copedent::loadFile(path.toStdString());
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value(), copedent::Standard());
    EXPECT_EQ(settings->value("copedent/value").toString(), QFileInfo(path).absoluteFilePath());
}

// Restores the file size limit and the signal it raises, whatever the test does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(CopedentWindowTest, FailedSaveIsToldAndLeavesTheOldFileWhole) {
    const QString old = write("kept.json", "the old file\n");
    QString reported;
    window->setErrorReporter([&reported](const QString& message) { reported = message; });

    struct Case {
        const char* what;
        QString path;
        std::function<QString()> save;
        QString why;
    };
    const std::vector<Case> cases{
        {"missing folder", dir.filePath("no/such/folder/x.json"),
         [&] { return window->saveFile(dir.filePath("no/such/folder/x.json")); },
         "No such file or directory"},
        // The writing fails part way, as on a full disk: the file is bigger
        // than the process may write.
        {"write fails part way", old,
         [&] {
             const FileSizeLimit limit(64);
             return window->saveFile(old);
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        const QString error = c.save();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(error, c.path + ": " + c.why);
        EXPECT_TRUE(reported.contains(error)) << reported.toStdString();
        QFile kept(old);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the old file\n");
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList({"kept*", "x*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{"kept.json"});
    }
    EXPECT_FALSE(settings->contains("copedent/kind"));
}

TEST_F(CopedentWindowTest, ChartCopiedPastesBackAndABadChartNamesLineAndColumn) {
    chooseFromMenu(window->presetAction("Standard"));
    window->copyChartAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), qText(copedent::toChart(copedent::Standard())));

    QString reported;
    window->setErrorReporter([&reported](const QString& message) { reported = message; });
    QGuiApplication::clipboard()->setText("copedent\tX\nE9th\topen\tQ\n");
    window->pasteChartAction()->trigger();
    EXPECT_TRUE(reported.contains("line 2, column 11: ")) << reported.toStdString();
    EXPECT_EQ(form->copedent(), copedent::Standard());

    copedent::Copedent mine = copedent::Classic();
    mine.name = "Pasted";
    QGuiApplication::clipboard()->setText(qText(copedent::toChart(mine)));
    window->pasteChartAction()->trigger();
    EXPECT_EQ(form->copedent(), mine);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Pasted");
}

// A guitar of its own pasted over Classic: its controls from the header,
// those Classic has keeping their kinds and the others pedals, one neck of
// thirteen strings with a half stop and a split; the window shows it.
TEST_F(CopedentWindowTest, AGuitarsChartPastesOverTheCopedentInForce) {
    using copedent::ControlKind;
    copedent::Copedent guitar = copedent::Universal12();
    guitar.name = "Thirteen";
    guitar.controls.push_back({"RW", ControlKind::RightWrist});
    const auto index = [&guitar](std::string_view name) {
        return *copedent::controlIndex(guitar.controls, name);
    };
    copedent::Neck& neck = guitar.neck(NeckId::E9th);
    neck.strings.push_back(*copedent::parsePitch("E1"));
    neck.setMove(index("P8"), 13, copedent::Move{5, std::nullopt});
    neck.setMove(index("RW"), 13, copedent::Move{-5, std::nullopt});
    neck.splits = {{index("P1"), index("RKL")}};
    ASSERT_EQ(copedent::validate(guitar), std::nullopt);
    const std::string chart = copedent::toChart(guitar);

    QGuiApplication::clipboard()->setText(qText(chart));
    QString reported;
    window->setErrorReporter([&reported](const QString& message) { reported = message; });
    window->pasteChartAction()->trigger();
    ASSERT_EQ(reported, QString());

    copedent::Copedent want = guitar;
    for (copedent::Control& control : want.controls) {
        const bool knee = control.name == "LKL" || control.name == "LKR";
        const bool right = control.name == "RKL" || control.name == "RKR";
        control.kind =
            knee ? ControlKind::LeftKnee : (right ? ControlKind::RightKnee : ControlKind::Pedal);
    }
    EXPECT_EQ(form->copedent(), want);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Thirteen");
    // The board has a row a string; column 0 shows string 13's E.
    EXPECT_EQ(form->StringGrid1.cell(0, 13), "E");
    // Copied again, it is the chart that was pasted.
    window->copyChartAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), qText(chart));
}

// A chart carries no tuning: the one in force stays through a paste (less a
// target whose cell the pasted necks no longer have), never reset unsaid.
TEST_F(CopedentWindowTest, APastedChartKeepsTheTuningInForce) {
    chooseFromMenu(window->presetAction("Standard"));
    copedent::Tuning tuning;
    tuning.reference = 4420;
    tuning.sweetening = 50;
    tuning.offset = 25;
    tuning.overrides[{NeckId::E9th, 4, copedent::OpenColumn}] = 25;
    tuning.overrides[{NeckId::E9th, 5, 0}] = -120; // string 5 under A
    form->setTuning(tuning);
    window->setUnsavedAsker([](const QString&) { return QMessageBox::Discard; });

    copedent::Copedent pasted = copedent::Standard();
    pasted.name = "Pasted";
    QGuiApplication::clipboard()->setText(qText(copedent::toChart(pasted)));
    window->pasteChartAction()->trigger();
    EXPECT_EQ(form->copedent().name, "Pasted");
    EXPECT_EQ(form->copedent().tuning, tuning);

    // Pedal A no longer changes string 5: that target goes, the rest stays.
    pasted.neck(NeckId::E9th).changes[0][4] = std::nullopt;
    QGuiApplication::clipboard()->setText(qText(copedent::toChart(pasted)));
    window->pasteChartAction()->trigger();
    copedent::Tuning kept = tuning;
    kept.overrides.erase({NeckId::E9th, 5, 0});
    EXPECT_EQ(form->copedent().neck(NeckId::E9th), pasted.neck(NeckId::E9th));
    EXPECT_EQ(form->copedent().tuning, kept);
}

// Settings that cannot be written: the first choice that is lost says so,
// the later ones do not say it again.
TEST_F(CopedentWindowTest, SettingsThatCannotBeWrittenAreToldOnceARun) {
    // A home where the settings' folder cannot be made: a file stands in its way.
    write("config", "not a folder\n");
    QSettings blocked(dir.filePath("config/tolvane/tolvane.conf"), QSettings::IniFormat);
    const auto lostForm = CreateSteelGuitar();
    FormCopedentHost lostHost(*lostForm);
    MainWindow lost(*lostForm, lostHost, &blocked);
    std::vector<QString> reported;
    lost.setErrorReporter([&reported](const QString& message) { reported.push_back(message); });
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Mine";
    const QString path = write("mine.json", copedent::toJson(mine));

    lost.presetAction("Standard")->trigger();
    EXPECT_EQ(lost.openFile(path), "");
    EXPECT_EQ(lost.saveFile(dir.filePath("saved.json")), "");
    lost.presetAction("Classic")->trigger();

    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0], "The copedent in force will not come back at the next start: the "
                           "settings file " +
                               blocked.fileName() + " cannot be written.");
    EXPECT_EQ(lostForm->copedent(), copedent::Classic());
}

// A relative name is remembered as the absolute one, so that a start from
// another folder finds the file.
TEST_F(CopedentWindowTest, OpenRemembersTheAbsolutePath) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("picked") && QDir(dir.path()).mkpath("elsewhere"));
    copedent::Copedent picked = copedent::Standard();
    picked.name = "Picked";
    copedent::Copedent other = copedent::Standard();
    other.name = "Elsewhere";
    write("picked/mine.json", copedent::toJson(picked));
    write("elsewhere/mine.json", copedent::toJson(other));
    const QString was = QDir::currentPath();
    struct Cwd {
        QString back;
        ~Cwd() { QDir::setCurrent(back); }
    } restore{was};

    ASSERT_TRUE(QDir::setCurrent(dir.filePath("elsewhere")));
    // Given relative to the working folder.
    EXPECT_EQ(window->openFile(QStringLiteral("mine.json")), "");
    EXPECT_EQ(form->copedent(), other);
    EXPECT_EQ(settings->value("copedent/value").toString(), dir.filePath("elsewhere/mine.json"));

    // The next start, from a folder with a file of the same name.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("picked")));
    auto next = CreateSteelGuitar();
    FormCopedentHost nextHost(*next);
    EXPECT_EQ(startupCopedent(nextHost, settings.get()), "");
    EXPECT_EQ(next->copedent(), other);
}

// A file's name is bytes: one that is not UTF-8 opens, is remembered, and
// opens again at the next start.
TEST_F(CopedentWindowTest, FileNameThatIsNotUtf8OpensAndComesBack) {
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Bytes";
    const std::string name = QFile::encodeName(dir.path()).toStdString() + "/bad\xFFname.json";
    std::ofstream(name, std::ios::binary) << copedent::toJson(mine);

    EXPECT_EQ(window->openFile(std::filesystem::path(name)), "");
    EXPECT_EQ(form->copedent(), mine);
    settings->sync();

    auto next = CreateSteelGuitar();
    FormCopedentHost nextHost(*next);
    QSettings nextSettings(dir.filePath("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(startupCopedent(nextHost, &nextSettings), "");
    EXPECT_EQ(next->copedent(), mine);
}

// Save As offers the copedent's name as a file's name in the folder it
// always offers: no separator that would reach another folder, no hidden
// file, never nothing.
TEST_F(CopedentWindowTest, SaveAsSuggestsANameMadeSafe) {
    struct Case {
        std::string name;
        QString suggested;
    };
    const std::vector<Case> cases{
        {"Classic", "Classic.json"},
        {"E9/C6 Universal", "E9-C6 Universal.json"},
        {"back\\slash: a*b?\"c\"<d>|e", "back-slash- a-b--c--d--e.json"},
        {".hidden", "hidden.json"},
        {"...", "copedent.json"},
        {"/", "-.json"},
        {" spaced ", "spaced.json"},
        // 64 characters of four bytes each: cut to fit a file name's 255 bytes.
        {[] {
             std::string clefs;
             for (int i = 0; i < 64; ++i)
                 clefs += "\xF0\x9D\x84\x9E";
             return clefs;
         }(),
         [] {
             QString clefs;
             for (int i = 0; i < 62; ++i)
                 clefs += QString::fromUtf8("\xF0\x9D\x84\x9E");
             return clefs + ".json";
         }()},
    };
    QString normalFolder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copedent::Copedent named = copedent::Classic();
        named.name = c.name;
        ASSERT_FALSE(copedent::validate(named));
        host->apply(named);
        QString offered;
        QString folder;
        ModalAnswers answers({[&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            offered = edit->text();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        }});
        window->saveAsAction()->trigger();
        ASSERT_EQ(answers.answered(), 1U);
        EXPECT_EQ(offered.toStdString(), c.suggested.toStdString());
        if (normalFolder.isEmpty())
            normalFolder = folder;
        EXPECT_EQ(folder, normalFolder);
    }
}

// ---- Save and unsaved changes ---------------------------------------------

ModalAnswers::Answer pressInBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    return [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << modal->metaObject()->className();
        ASSERT_NE(box->button(button), nullptr);
        if (text)
            *text = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

std::string readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class UnsavedChangesTest : public CopedentWindowTest {
protected:
    // A file opened, then changed: pedal A raises E9th string 1 too.
    void openAndChange() {
        host->restore(copedent::Classic()); // nothing unsaved that would ask
        write("mine.json", copedent::toJson(mine));
        ASSERT_EQ(window->openFile(path), "");
        changed = mine;
        changed.neck(NeckId::E9th).changes[0][0] = 1;
        host->apply(changed);
        ASSERT_EQ(window->windowTitle(), "SteelGuitar - Mine (mine.json)[*]");
        ASSERT_TRUE(window->isWindowModified());
    }

    void pressCtrlS() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    }

    copedent::Copedent mine = [] {
        copedent::Copedent c = copedent::Standard();
        c.name = "Mine";
        return c;
    }();
    copedent::Copedent changed;
    QString path = write("mine.json", copedent::toJson(mine));
};

TEST_F(UnsavedChangesTest, CtrlSWritesTheFileAndClearsTheMark) {
    openAndChange();
    ModalAnswers none({});
    pressCtrlS();
    EXPECT_EQ(none.answered(), 0U); // the copedent has its file: no dialog
    EXPECT_EQ(readAll(path), copedent::toJson(changed));
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Mine (mine.json)");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(form->copedent(), changed);
}

TEST_F(UnsavedChangesTest, CtrlSWithoutAFileAsksForOneThenUsesIt) {
    copedent::Copedent edited = copedent::Classic();
    edited.name = "Edited";
    host->apply(edited);
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Edited[*]");
    const QString picked = dir.filePath("edited.json");
    {
        ModalAnswers answers({pickFile(picked)});
        pressCtrlS();
        EXPECT_EQ(answers.answered(), 1U);
    }
    EXPECT_EQ(readAll(picked), copedent::toJson(edited));
    EXPECT_FALSE(window->isWindowModified());
    // The title names the file picked.
    EXPECT_EQ(window->windowTitle(), "SteelGuitar - Edited (edited.json)");

    edited.neck(NeckId::C6th).changes[0][0] = -1;
    host->apply(edited);
    ModalAnswers none({});
    pressCtrlS();
    EXPECT_EQ(none.answered(), 0U);
    EXPECT_EQ(readAll(picked), copedent::toJson(edited));
    EXPECT_EQ(settings->value("copedent/value").toString(), QFileInfo(picked).absoluteFilePath());
}

TEST_F(UnsavedChangesTest, AFailedSaveSaysWhyAndKeepsTheChanges) {
    openAndChange();
    QString message;
    {
        // The write fails part way, as on a full disk.
        const FileSizeLimit limit(64);
        ModalAnswers answers({readMessage(message)});
        pressCtrlS();
        EXPECT_EQ(answers.answered(), 1U);
    }
    EXPECT_TRUE(message.startsWith("The copedent was not saved.")) << message.toStdString();
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_EQ(readAll(path), copedent::toJson(mine));
    EXPECT_EQ(form->copedent(), changed);
    EXPECT_TRUE(window->isWindowModified());
}

TEST_F(UnsavedChangesTest, ClosingWithChangesAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        QMessageBox::StandardButton answer;
        bool closed;
        std::string file;
    };
    const std::vector<Case> cases{
        {QMessageBox::Cancel, false, copedent::toJson(mine)},
        {QMessageBox::Discard, true, copedent::toJson(mine)},
        {QMessageBox::Save, true, ""}, // the changed copedent, below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        openAndChange();
        // Remembered as the Tuning panel remembers a change.
        window->rememberChanged(changed);
        window->show();
        QString question;
        ModalAnswers answers({pressInBox(c.answer, &question)});
        EXPECT_EQ(window->close(), c.closed);
        EXPECT_EQ(answers.answered(), 1U);
        EXPECT_TRUE(question.contains("Mine")) << question.toStdString();
        EXPECT_EQ(window->isVisible(), !c.closed);
        EXPECT_EQ(readAll(path), c.file.empty() ? copedent::toJson(changed) : c.file);
        // Whatever the answer, what is in force is what the person had.
        EXPECT_EQ(form->copedent(), changed);
        EXPECT_EQ(window->isWindowModified(), c.answer != QMessageBox::Save);
        // The next start brings the file back, changes discarded or saved;
        // what was cancelled stays remembered as it was.
        EXPECT_EQ(settings->value("copedent/kind").toString(),
                  c.answer == QMessageBox::Cancel ? "copedent" : "file");
    }
}

TEST_F(UnsavedChangesTest, ClosingWithoutChangesAsksNothing) {
    ASSERT_EQ(window->openFile(path), "");
    ModalAnswers none({});
    EXPECT_TRUE(window->close());
    QApplication::processEvents();
    EXPECT_EQ(none.answered(), 0U);
}

TEST_F(UnsavedChangesTest, LoadingAnotherWithChangesAsksFirst) {
    struct Case {
        QMessageBox::StandardButton answer;
        copedent::Copedent inForce;
        std::string file;
    };
    copedent::Copedent dummy;
    const std::vector<Case> cases{
        {QMessageBox::Cancel, dummy, copedent::toJson(mine)},
        {QMessageBox::Discard, copedent::Standard(), copedent::toJson(mine)},
        {QMessageBox::Save, copedent::Standard(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        openAndChange();
        ModalAnswers answers({pressInBox(c.answer)});
        chooseFromMenu(window->presetAction("Standard"));
        EXPECT_EQ(answers.answered(), 1U);
        const bool kept = c.answer == QMessageBox::Cancel;
        EXPECT_EQ(form->copedent(), kept ? changed : c.inForce);
        EXPECT_EQ(window->presetAction("Standard")->isChecked(), !kept);
        EXPECT_EQ(window->windowTitle(),
                  kept ? "SteelGuitar - Mine (mine.json)[*]" : "SteelGuitar - Standard");
        EXPECT_EQ(readAll(path), c.file.empty() ? copedent::toJson(changed) : c.file);
    }
    // A chart pasted and a file opened ask as well.
    openAndChange();
    {
        QGuiApplication::clipboard()->setText(qText(copedent::toChart(copedent::Standard())));
        ModalAnswers answers({pressInBox(QMessageBox::Cancel)});
        window->pasteChartAction()->trigger();
        EXPECT_EQ(answers.answered(), 1U);
        EXPECT_EQ(form->copedent(), changed);
    }
    {
        ModalAnswers answers({pressInBox(QMessageBox::Cancel)});
        EXPECT_EQ(window->openFile(path), "");
        EXPECT_EQ(answers.answered(), 1U);
        EXPECT_EQ(form->copedent(), changed);
    }
}

// ---- The copedent to start with ---------------------------------------------

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(dir.isValid());
    }

    // A fresh start: a new form, the settings read from their file again.
    struct Start {
        std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
        FormCopedentHost host{*form};
        QString message;
    };
    std::unique_ptr<Start> start(const QString& commandLine = {}) {
        auto s = std::make_unique<Start>();
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        s->message = startupCopedent(s->host, &settings, QFile::encodeName(commandLine));
        return s;
    }
    QSettings settings() const { return {dir.filePath("settings.ini"), QSettings::IniFormat}; }
    QString write(const QString& name, const std::string& bytes) {
        QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(StartupTest, RestoresWhatWasRemembered) {
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Mine";
    const QString path = write("mine.json", copedent::toJson(mine));
    copedent::Copedent edited = copedent::Classic();
    edited.name = "Edited";

    struct Case {
        const char* what;
        std::function<void(QSettings&)> remember;
        copedent::Copedent want;
        std::string title;
    };
    const std::vector<Case> cases{
        {"nothing yet", [](QSettings&) {}, copedent::Classic(), "SteelGuitar"},
        {"a preset", [](QSettings& s) { EXPECT_TRUE(rememberPreset(s, "Standard")); },
         copedent::Standard(), "SteelGuitar - Standard"},
        {"a file", [&](QSettings& s) { EXPECT_TRUE(rememberFile(s, path.toStdString())); }, mine,
         "SteelGuitar - Mine (mine.json)"},
        {"an edited copedent", [&](QSettings& s) { EXPECT_TRUE(rememberCopedent(s, edited)); },
         edited, "SteelGuitar - Edited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QSettings s = settings();
            s.clear();
            c.remember(s);
        }
        const auto first = start();
        EXPECT_EQ(first->form->copedent(), c.want);
        EXPECT_TRUE(first->message.isEmpty()) << first->message.toStdString();
        // The window's title as it opens.
        CopedentHost& host = first->host;
        view::MainWindow window(*first->form, host);
        EXPECT_EQ(window.windowTitle().toStdString(), c.title);
    }
}

// The presets' E9th strings 3 to 10 once stood an octave low. A remembered
// preset is remembered by name and comes back corrected; a copedent the
// player edited or pasted is theirs, and keeps its pitches even when it is
// the old preset's content to the byte.
TEST_F(StartupTest, ARememberedPresetComesBackCorrectedAndAPlayersCopedentAsItWas) {
    copedent::Copedent oldStandard = copedent::Standard();
    const std::array<const char*, 8> lowered{"G#3", "E3", "B2", "G#2", "F#2", "E2", "D2", "B1"};
    for (std::size_t i = 0; i < lowered.size(); ++i)
        oldStandard.neck(copedent::NeckId::E9th).strings.at(i + 2) =
            *copedent::parsePitch(lowered[i]);
    {
        QSettings s = settings();
        ASSERT_TRUE(rememberPreset(s, "Standard"));
    }
    const auto preset = start();
    EXPECT_EQ(preset->form->copedent(), copedent::Standard());
    EXPECT_EQ(copedent::pitchName(preset->form->copedent().neck(copedent::NeckId::E9th).open(10)),
              "B2");
    {
        QSettings s = settings();
        ASSERT_TRUE(rememberCopedent(s, oldStandard));
    }
    const auto players = start();
    EXPECT_EQ(players->form->copedent(), oldStandard);
    EXPECT_EQ(copedent::pitchName(players->form->copedent().neck(copedent::NeckId::E9th).open(10)),
              "B1");
    EXPECT_TRUE(players->message.isEmpty()) << players->message.toStdString();
}

TEST_F(StartupTest, CommandLineComesBeforeTheRememberedOne) {
    {
        QSettings s = settings();
        ASSERT_TRUE(rememberPreset(s, "Standard"));
    }
    EXPECT_EQ(start("Classic")->form->copedent(), copedent::Classic());
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Mine";
    EXPECT_EQ(start(write("mine.json", copedent::toJson(mine)))->form->copedent(), mine);

    const auto bad = start(dir.filePath("missing.json"));
    EXPECT_EQ(bad->form->copedent(), copedent::Classic());
    EXPECT_TRUE(bad->message.contains(dir.filePath("missing.json"))) << bad->message.toStdString();
    // The command line's mistake does not cost the remembered copedent.
    EXPECT_EQ(start()->form->copedent(), copedent::Standard());
}

TEST_F(StartupTest, CommandLineNameThatIsNeitherSaysBoth) {
    const auto bad = start("standard");
    EXPECT_EQ(bad->form->copedent(), copedent::Classic());
    EXPECT_TRUE(bad->message.endsWith("\n\nno preset or file \"standard\"; presets: Classic, "
                                      "Standard, Universal 12"))
        << bad->message.toStdString();
}

// A settings file that cannot be written says nothing at a start that
// changes nothing; one that must forget a broken copedent and cannot says why
// the same will be said next time.
TEST_F(StartupTest, SettingsThatCannotBeWrittenAreNotToldAtEveryStart) {
    {
        QSettings s = settings();
        ASSERT_TRUE(rememberPreset(s, "Standard"));
    }
    {
        const FileSizeLimit limit(16);
        const auto quiet = start();
        EXPECT_EQ(quiet->form->copedent(), copedent::Standard());
        EXPECT_EQ(quiet->message, "");
    }

    {
        QSettings s = settings();
        ASSERT_TRUE(rememberFile(s, dir.filePath("gone.json").toStdString()));
    }
    const QByteArray before = [this] {
        QFile file(dir.filePath("settings.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        const FileSizeLimit limit(16);
        const auto broken = start();
        EXPECT_EQ(broken->form->copedent(), copedent::Classic());
        EXPECT_TRUE(broken->message.endsWith("cannot be written, so this is said again at the "
                                             "next start."))
            << broken->message.toStdString();
    }
    QFile after(dir.filePath("settings.ini"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(StartupTest, BrokenRememberedFileStartsClassicAndIsToldOnce) {
    const QString broken = write("broken.json", "{\"format\": ");
    const QString missing = dir.filePath("gone.json");
    for (const QString& path : {broken, missing}) {
        SCOPED_TRACE(path.toStdString());
        {
            QSettings s = settings();
            ASSERT_TRUE(rememberFile(s, path.toStdString()));
        }
        const auto first = start();
        EXPECT_EQ(first->form->copedent(), copedent::Classic());
        EXPECT_TRUE(first->message.contains("starts with Classic")) << first->message.toStdString();
        EXPECT_TRUE(first->message.contains(path)) << first->message.toStdString();

        const auto second = start();
        EXPECT_EQ(second->form->copedent(), copedent::Classic());
        EXPECT_TRUE(second->message.isEmpty()) << second->message.toStdString();
    }
}

} // namespace
} // namespace tolvane::view
