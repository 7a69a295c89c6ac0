#include "widgets_backend.h"

#include "app/export_tool.h"
#include "base/whole_file.h"
#include "theory/vocabulary.h"
#include "tuning/temperament.h"
#include "view/qt_text.h"
#include "view/tuning/tuning_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "form/copedent_files.h"
#include "view/window/form_window.h"
#include "view/window/main_window.h"
#include "view/window/palette.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace tolvane::driver {

namespace {

using view::qText;

// Where a person clicks a control: inside the indicator of a radio button
// (its centre may lie beyond indicator and caption), and elsewhere the first
// point, from the centre outwards, that the control itself receives: for a
// group box a point of its frame or inside that no child covers.
QPoint clickPoint(QWidget* widget, Kind kind) {
    if (kind == Kind::RadioButton)
        return {7, widget->height() / 2};
    QWidget* window = widget->window();
    const auto reaches = [&](const QPoint& p) {
        QWidget* hit = window->childAt(widget->mapTo(window, p));
        return hit == widget || (kind != Kind::GroupBox && hit && widget->isAncestorOf(hit));
    };
    const QPoint centre = widget->rect().center();
    if (reaches(centre))
        return centre;
    for (int y = 2; y < widget->height() - 1; y += 2) {
        for (int x = 2; x < widget->width() - 1; x += 2) {
            if (reaches({x, y}))
                return {x, y};
        }
    }
    return centre;
}

} // namespace

WidgetsBackend::WidgetsBackend()
    : form_(CreateSteelGuitar()), observers_(*form_), host_(*form_),
      window_(std::make_unique<view::MainWindow>(*form_, host_)),
      composed_(composeMainWindow(*form_, *window_)) {
    // A message box would wait for a person; the driver prints the error the
    // window's own code returns instead.
    window_->setErrorReporter({});
    // Nor may the question about unsaved changes, or the Save As dialog,
    // wait for one: the script's answer is given, and no file is picked.
    window_->setUnsavedAsker([this](const QString&) {
        switch (unsavedAnswer_) {
        case UnsavedAnswer::Save:
            return QMessageBox::Save;
        case UnsavedAnswer::Discard:
            return QMessageBox::Discard;
        case UnsavedAnswer::Cancel:
            break;
        }
        return QMessageBox::Cancel;
    });
    window_->setSavePathPicker([](const QString&) { return QString(); });
    window_->show();
    window_->activateWindow();
    (void)QTest::qWaitForWindowExposed(window_.get());
    window_->activateWindow();
    settle();
}

WidgetsBackend::~WidgetsBackend() = default;

view::FormWindow& WidgetsBackend::window() const {
    return window_->formWindow();
}

QWidget* WidgetsBackend::widgetOf(const Control& control) const {
    return window().widgetFor(control.name());
}

void WidgetsBackend::settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WidgetsBackend::clickAt(QWidget* widget, const QPoint& point,
                             Qt::KeyboardModifiers modifiers) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, modifiers, widget->mapTo(top, point));
}

void WidgetsBackend::focus(QWidget* widget) {
    if (!widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
}

bool WidgetsBackend::isVisible(const Control& control) {
    return widgetOf(control)->isVisible();
}

void WidgetsBackend::click(Control& control) {
    QWidget* widget = widgetOf(control);
    clickAt(widget, clickPoint(widget, control.kind()));
    settle();
}

void WidgetsBackend::shiftClick(Button& button) {
    QWidget* widget = widgetOf(button);
    clickAt(widget, clickPoint(widget, button.kind()), Qt::ShiftModifier);
    settle();
}

void WidgetsBackend::select(ListBox& list, int index) {
    auto* widget = static_cast<QListWidget*>(widgetOf(list));
    QListWidgetItem* item = widget->item(index);
    widget->scrollToItem(item);
    settle();
    const QRect shown = widget->visualItemRect(item) & widget->viewport()->rect();
    clickAt(widget->viewport(), shown.center());
    settle();
}

void WidgetsBackend::type(Edit& edit, const std::vector<std::string>& characters) {
    QWidget* widget = widgetOf(edit);
    focus(widget);
    QTest::keyClick(widget, Qt::Key_End);
    for (const std::string& character : characters) {
        if (character.size() == 1) {
            QTest::keyClick(widget, character[0]);
        } else {
            // QTest has no key for a character beyond ASCII; it comes as an
            // input method's commit, as from a compose key or an IME.
            QInputMethodEvent commit;
            commit.setCommitString(qText(character));
            QCoreApplication::sendEvent(widget, &commit);
        }
    }
    settle();
}

void WidgetsBackend::paste(Edit& edit, std::string_view text) {
    QWidget* widget = widgetOf(edit);
    const QString pasted = qText(text);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(pasted);
    focus(widget);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (clipboard->text() == pasted) {
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    } else if (pasted.isEmpty()) {
        QTest::keyClick(widget, Qt::Key_Delete);
    } else {
        // A platform without a clipboard: the whole text in one insert.
        QInputMethodEvent commit;
        commit.setCommitString(pasted);
        QCoreApplication::sendEvent(widget, &commit);
    }
    settle();
}

void WidgetsBackend::backspace(Edit& edit) {
    QWidget* widget = widgetOf(edit);
    focus(widget);
    QTest::keyClick(widget, Qt::Key_End);
    QTest::keyClick(widget, Qt::Key_Backspace);
    settle();
}

void WidgetsBackend::clear(Edit& edit) {
    QWidget* widget = widgetOf(edit);
    focus(widget);
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    settle();
}

void WidgetsBackend::fire(Button& button) {
    button.Click();
    settle();
}

std::string WidgetsBackend::caption(const Label& label) {
    return static_cast<QLabel*>(widgetOf(label))->text().toStdString();
}

std::string WidgetsBackend::colorName(const Label& label) {
    const auto color = view::colorFromQColor(widgetOf(label)->palette().color(QPalette::Window));
    return color ? std::string(tolvane::colorName(*color)) : "unknown";
}

bool WidgetsBackend::isChecked(const RadioButton& radio) {
    return static_cast<QRadioButton*>(widgetOf(radio))->isChecked();
}

std::string WidgetsBackend::text(const Edit& edit) {
    return static_cast<QLineEdit*>(widgetOf(edit))->text().toStdString();
}

// The selection, not the current row: focus alone can set a current row.
int WidgetsBackend::selectedIndex(const ListBox& list) {
    const QModelIndexList selected =
        static_cast<QListWidget*>(widgetOf(list))->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

std::string WidgetsBackend::cell(const StringGrid& grid, int col, int row) {
    const QTableWidgetItem* item = static_cast<QTableWidget*>(widgetOf(grid))->item(row, col);
    return item ? item->text().toStdString() : std::string();
}

// The form's window, as it always was: the menu bar above it is not part of
// the form.
std::string WidgetsBackend::screenshot(const std::string& file) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!window().grab().save(&buffer, "PNG"))
        return "cannot save a screenshot to " + file + ": the PNG could not be encoded";
    if (const std::string why = base::writeWholeFile(
            file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        !why.empty())
        return "cannot save a screenshot to " + file + ": " + why;
    return {};
}

// As a person does: a click on the menu's title in the menu bar opens it, a
// click on the preset's item chooses it.
std::string WidgetsBackend::choosePreset(std::string_view name) {
    QAction* item = window_->presetAction(name);
    if (!item) {
        // The menu offers no such choice; the app says so in its own words,
        // changing nothing.
        return choosePresetCopedent(*form_, name);
    }
    QMenuBar* bar = window_->menuBar();
    QMenu* menu = window_->copedentMenu();
    clickAt(bar, bar->actionGeometry(menu->menuAction()).center());
    settle();
    if (!menu->isVisible())
        return "the Copedent menu did not open";
    const QPoint target = menu->actionGeometry(item).center();
    // The pointer travels to the item before it presses, as a hand does.
    QTest::mouseMove(menu->windowHandle(), target);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, target);
    settle();
    return {};
}

// What the Open dialog runs once a file is picked, the dialog itself skipped.
// The path goes on as its bytes, as the model's does.
std::string WidgetsBackend::openCopedentFile(const std::string& path) {
    const QString error = window_->openFile(std::filesystem::path(path));
    settle();
    return error.toStdString();
}

// What the File menu runs once a file is picked, the dialog itself skipped.
std::string WidgetsBackend::exportFile(const ExportRequest& request, const std::string& path) {
    const QString error = exportTo(*form_, request, QString::fromStdString(path));
    settle();
    return error.toStdString();
}

// Save runs what Ctrl+S runs for a copedent with a file; Save As what its
// dialog runs once a file is picked, the dialog itself skipped.
std::string WidgetsBackend::saveCopedent(const std::optional<std::string>& path) {
    QString error;
    if (path) {
        error = window_->saveFile(QFile::decodeName(QByteArray::fromStdString(*path)));
    } else if (const auto& file = host_.file()) {
        error = window_->saveFile(QFile::decodeName(QByteArray::fromStdString(file->native())));
    } else {
        return host_.menu().save(); // no file: the window would ask for one
    }
    settle();
    return error.toStdString();
}

// As the window system shows it, the mark for unsaved changes resolved.
std::string WidgetsBackend::title() {
    return window_->windowHandle()->title().toStdString();
}

std::string WidgetsBackend::copedentChart() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    window_->copyChartAction()->trigger();
    settle();
    const QString copied = clipboard->text();
    // A platform without a clipboard: the text the action would have put there.
    return copied.isEmpty() ? tolvane::copedentChart(*form_) : copied.toStdString();
}

QWidget& WidgetsBackend::chordsPanel(int tab) {
    auto* panel = window_->findChild<QWidget*>(QStringLiteral("ChordTools"));
    if (!panel || !panel->isVisible()) {
        composed_.chords->trigger();
        settle();
        panel = window_->findChild<QWidget*>(QStringLiteral("ChordTools"));
        (void)QTest::qWaitForWindowExposed(panel);
        settle();
    }
    QTabBar* tabs = panel->findChild<QTabWidget*>()->tabBar();
    if (tabs->currentIndex() != tab) {
        clickAt(tabs, tabs->tabRect(tab).center());
        settle();
    }
    return *panel;
}

void WidgetsBackend::choose(QComboBox* box, int index) {
    if (box->currentIndex() == index)
        return;
    clickAt(box, box->rect().center());
    settle();
    QAbstractItemView* list = box->view();
    const QModelIndex item = list->model()->index(index, box->modelColumn());
    list->scrollTo(item);
    settle();
    clickAt(list->viewport(), list->visualRect(item).center());
    settle();
}

// Ticks and the fret box as a person sets them, then the names as the Name
// tab shows them; the main window is then the active one again.
std::vector<std::string> WidgetsBackend::chordNames(int fret, const std::vector<int>& strings) {
    QWidget& panel = chordsPanel(0);
    const int count = form().checkedNeck()->stringCount();
    for (int string = 1; string <= count; ++string) {
        auto* box = panel.findChild<QCheckBox*>(QStringLiteral("string%1").arg(string));
        const bool wanted = std::find(strings.begin(), strings.end(), string) != strings.end();
        if (box->isChecked() != wanted) {
            clickAt(box, {7, box->height() / 2});
            settle();
        }
    }
    auto* fretBox = panel.findChild<QSpinBox*>(QStringLiteral("fret"));
    if (fretBox->value() != fret)
        retype(fretBox, QString::number(fret));

    std::vector<std::string> names;
    const QString best = panel.findChild<QLabel*>(QStringLiteral("bestName"))->text();
    if (best != QStringLiteral("No name")) {
        names.push_back(best.toStdString());
        const auto* others = panel.findChild<QListWidget*>(QStringLiteral("otherNames"));
        for (int i = 0; i < others->count(); ++i)
            names.push_back(others->item(i)->text().toStdString());
    }
    window_->activateWindow();
    settle();
    return names;
}

// The root and the type chosen on the Find tab, then its table read row by
// row: "3, 4, 5" is "3,4,5", "Ab (R), E (3)" is "Ab,E".
std::vector<std::string> WidgetsBackend::gripLines(int root, const theory::ChordType& type) {
    QWidget& panel = chordsPanel(1);
    choose(panel.findChild<QComboBox*>(QStringLiteral("root")), root);
    choose(panel.findChild<QComboBox*>(QStringLiteral("type")), theory::vocabularyIndex(type));

    std::vector<std::string> lines;
    const auto* table = panel.findChild<QTableWidget*>(QStringLiteral("grips"));
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList notes;
        for (const QString& note : table->item(row, 3)->text().split(QStringLiteral(", ")))
            notes << note.section(QLatin1Char(' '), 0, 0);
        lines.push_back(QStringLiteral("grip %1 %2 %3 %4")
                            .arg(table->item(row, 0)->text(), table->item(row, 1)->text(),
                                 table->item(row, 2)->text().remove(QLatin1Char(' ')),
                                 notes.join(QLatin1Char(',')))
                            .toStdString());
    }
    window_->activateWindow();
    settle();
    return lines;
}

view::TuningPanel& WidgetsBackend::tuningPanel() {
    view::TuningPanel& panel = *composed_.tuningPanel;
    if (!panel.isVisible()) {
        // Floating, so that the form's window keeps its size and place.
        panel.setFloating(true);
        composed_.tuning->trigger();
        settle();
        (void)QTest::qWaitForWindowExposed(&panel);
    }
    return panel;
}

void WidgetsBackend::retype(QWidget* field, const QString& text) {
    field->activateWindow();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
}

void WidgetsBackend::setReference(int tenths) {
    retype(tuningPanel().referenceBox(), qText(tuning::tenthsText(tenths, false)));
}

void WidgetsBackend::setSweetening(int percent) {
    retype(tuningPanel().sweeteningBox(), QString::number(percent));
}

void WidgetsBackend::setOffset(int tenths) {
    retype(tuningPanel().offsetBox(), qText(tuning::tenthsText(tenths, true)));
}

void WidgetsBackend::clickTuningCell(copedent::ChartPlace place) {
    view::TuningPanel& panel = tuningPanel();
    // A person looks at the panel before clicking in it: its window comes to
    // the front, so the keys that follow go to it and not to whatever held
    // the focus in the board's window.
    panel.activateWindow();
    (void)QTest::qWaitForWindowActive(panel.window());
    settle();
    QTabBar* tabs = panel.neckTabs()->tabBar();
    clickAt(tabs, tabs->tabRect(static_cast<int>(place.neck)).center());
    settle();
    QTableWidget* table = panel.table(place.neck);
    const auto cell = panel.cellOf(place);
    if (!cell)
        return;
    QTableWidgetItem* item = table->item(cell->first, cell->second);
    table->scrollToItem(item);
    settle();
    const QRect shown = table->visualItemRect(item) & table->viewport()->rect();
    clickAt(table->viewport(), shown.center());
    settle();
}

std::string WidgetsBackend::setOverride(copedent::ChartPlace place, int tenths) {
    const std::string where =
        std::string(copedent::NeckNames.at(static_cast<std::size_t>(place.neck))) + " string " +
        std::to_string(place.string);
    clickTuningCell(place);
    QTableWidget* table = tuningPanel().table(place.neck);
    const auto cell = tuningPanel().cellOf(place);
    if (!cell || table->currentRow() != cell->first || table->currentColumn() != cell->second)
        return "the tuning chart's cell of " + where + " could not be reached";
    table->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(table, Qt::Key_F2);
    settle();
    // The cell's own editor, wherever the focus went: keys typed anywhere
    // else would land in another field or press a pedal.
    QLineEdit* editor = nullptr;
    for (QLineEdit* field : table->viewport()->findChildren<QLineEdit*>()) {
        if (field->isVisible())
            editor = field;
    }
    if (!editor)
        return "the tuning chart's cell of " + where + " did not open for typing";
    editor->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, qText(tuning::tenthsText(tenths, true)));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    window_->activateWindow();
    settle();
    const auto& overrides = form().copedent().tuning.overrides;
    const auto held = overrides.find(place);
    if (held == overrides.end() || held->second != tenths)
        return "the tuning chart's cell of " + where + " did not take the target typed";
    return {};
}

std::string WidgetsBackend::clearOverride(copedent::ChartPlace place) {
    clickTuningCell(place);
    QPushButton* clear = tuningPanel().clearButton();
    if (clear->isEnabled())
        clickAt(clear, clear->rect().center());
    settle();
    window_->activateWindow();
    settle();
    if (form().copedent().tuning.overrides.contains(place))
        return "the tuning chart's cell of " +
               std::string(copedent::NeckNames.at(static_cast<std::size_t>(place.neck))) +
               " string " + std::to_string(place.string) + " was not cleared";
    return {};
}

// A drop as a person sets it in the panel: the neck chosen with the keys,
// the cents typed, then the stance typed and entered.
void WidgetsBackend::setDrop(copedent::DropPlace place, int tenths) {
    view::TuningPanel& panel = tuningPanel();
    QComboBox* neck = panel.dropNeckBox();
    neck->activateWindow();
    neck->setFocus(Qt::TabFocusReason);
    QTest::keyClick(neck, Qt::Key_Home);
    for (int i = 0; i < static_cast<int>(place.neck); ++i)
        QTest::keyClick(neck, Qt::Key_Down);
    settle();
    retype(panel.dropCentsBox(), qText(tuning::tenthsText(tenths, true)));
    retype(panel.dropStanceBox(),
           qText(copedent::stanceName(form().copedent().controls,
                                      copedent::Stops{place.stance, place.half})));
}

namespace {

// A person scrolls a widget into view before clicking it: the panel's
// drops and tuner scroll below the chart where the panel is short.
void scrollIntoView(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(widget);
    }
}

} // namespace

// The drop's row chosen in the list, then Remove drop; a stance the list
// lacks leaves nothing to remove.
void WidgetsBackend::clearDrop(copedent::DropPlace place) {
    view::TuningPanel& panel = tuningPanel();
    QTableWidget* list = panel.dropList();
    const QString neck = qText(copedent::NeckNames[static_cast<std::size_t>(place.neck)]);
    const QString stance = qText(copedent::stanceName(form().copedent().controls,
                                                      copedent::Stops{place.stance, place.half}));
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, 0)->text() != neck || list->item(row, 1)->text() != stance)
            continue;
        QTableWidgetItem* item = list->item(row, 1);
        scrollIntoView(list);
        list->scrollToItem(item);
        settle();
        clickAt(list->viewport(), list->visualItemRect(item).center());
        settle();
        QPushButton* remove = panel.removeDropButton();
        scrollIntoView(remove);
        settle();
        clickAt(remove, remove->rect().center());
        settle();
        return;
    }
}

// Read off the cells as the panel shows them: "Ab4 -13.7" over "412.03 Hz",
// a star marking the player's own target; after each neck's cells, its rows
// of the drop list.
std::string WidgetsBackend::tuningChart() {
    view::TuningPanel& panel = tuningPanel();
    std::string chart;
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th}) {
        const QTableWidget* table = panel.table(neck);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int col = 0; col < table->columnCount(); ++col) {
                const QTableWidgetItem* item = table->item(row, col);
                if (!item || !(item->flags() & Qt::ItemIsEnabled))
                    continue;
                const QStringList lines = item->text().split(QLatin1Char('\n'));
                const QStringList top = lines.value(0).split(QLatin1Char(' '));
                QString cents = top.value(1);
                if (cents.endsWith(QLatin1Char('*')))
                    cents.chop(1);
                const QString hertz = lines.value(1).split(QLatin1Char(' ')).value(0);
                chart += std::string(copedent::NeckNames[static_cast<std::size_t>(neck)]) + " " +
                         std::to_string(row + 1) + " " +
                         table->horizontalHeaderItem(col)->text().toStdString() + " " +
                         top.value(0).toStdString() + " " + cents.toStdString() + " " +
                         hertz.toStdString() + "\n";
            }
        }
        const QTableWidget* drops = panel.dropList();
        const QString neckName = qText(copedent::NeckNames[static_cast<std::size_t>(neck)]);
        for (int row = 0; row < drops->rowCount(); ++row) {
            if (drops->item(row, 0)->text() != neckName)
                continue;
            chart += QStringLiteral("%1 drop %2 %3\n")
                         .arg(neckName, drops->item(row, 1)->text(), drops->item(row, 2)->text())
                         .toStdString();
        }
    }
    return chart;
}

std::string WidgetsBackend::tunerReading(double hertz) {
    view::TuningPanel& panel = tuningPanel();
    panel.hear(hertz);
    settle();
    return panel.tunerReading()->text().toStdString();
}

} // namespace tolvane::driver
