/*
 * Runs the dialog in which a copedent is edited: a table per neck, fields for the neck in view and
 * a list of controls, as views over one Editing model. A person's edit goes from the widget to the
 * model, which may answer with a step; the step goes on the undo stack, and the widgets are then
 * checked or filled again from the model. Edits of a cell's text pass through cellChanged and
 * edits of the shape through took, with a command class for each. Tables are refilled with their
 * signals blocked, or the refill would come back as an edit.
 */
#include "copedent_editor.h"
#include "view/qt_text.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>
#include <string>
#include <utility>

namespace tolvane::view {

namespace {

using copedent::CellStep;
using copedent::ControlKind;
using copedent::EditorCell;
using copedent::NeckId;
using copedent::StateStep;

QString neckName(NeckId neck) {
    return qText(copedent::Editing::neckName(neck));
}

// Keys a table answers before its own handling of them; `take` says whether
// it took the key.
class TableKeys : public QObject {
public:
    // The table is the filter's parent and deletes it, so the callers can write a bare new and
    // keep no pointer.
    TableKeys(QTableWidget& table, std::function<bool(const QKeyEvent&)> take)
        : QObject(&table), table_(table), take_(std::move(take)) {
        table.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested before the cast, so take_ is asked about key presses only. Returning
        // true stops the event here; on false the table handles the key in its usual way.
        return watched == &table_ && event->type() == QEvent::KeyPress &&
               take_(*static_cast<const QKeyEvent*>(event));
    }

private:
    QTableWidget& table_;
    std::function<bool(const QKeyEvent&)> take_;
};

// Delete and Backspace on a cell that is not being typed into empty it, one
// step of the undo like any edit. A cell being typed into has its own field,
// which takes these keys.
bool emptyCell(QTableWidget& table, const QKeyEvent& key) {
    // The keypad flag is masked out, so Delete on the number pad counts too. With Ctrl, Shift or
    // Alt held the key is left to the table.
    if ((key.key() != Qt::Key_Delete && key.key() != Qt::Key_Backspace) ||
        (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // setText raises itemChanged, which leads to cellChanged and so to the undo stack. A cell that
    // is already empty is skipped and raises nothing.
    if (QTableWidgetItem* item = table.currentItem(); item && !item->text().isEmpty())
        item->setText({});
    // The key counts as taken even when there was nothing to empty; otherwise it would reach the
    // table, where AnyKeyPressed is one of the edit triggers.
    return true;
}

// F2, Space or Alt+Down on a control's kind opens its list of kinds, as they
// open a combo box that has the focus.
bool openKinds(QTableWidget& list, const QKeyEvent& key) {
    // In the name column the same keys keep their ordinary meaning, such as F2 opening the cell
    // for typing.
    if (list.currentColumn() != CopedentEditor::KindColumn)
        return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool opens =
        ((key.key() == Qt::Key_F2 || key.key() == Qt::Key_Space) && modifiers == Qt::NoModifier) ||
        (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    auto* box =
        qobject_cast<QComboBox*>(list.cellWidget(list.currentRow(), CopedentEditor::KindColumn));
    if (!opens || !box)
        return false;
    // The combo gets the focus before its list opens, so that the keys still go to it once the
    // list has closed.
    box->setFocus(Qt::OtherFocusReason);
    box->showPopup();
    return true;
}

// A cell read with its place, as a screen reader moves through the table:
// "E9th, string 3, pedal B: +1".
class CellItem : public QTableWidgetItem {
public:
    // Holds a reference to the model, not a copy of the text to speak, so the model must be there
    // whenever the item is read.
    CellItem(const copedent::Editing& editing, NeckId neck, const QString& text)
        : QTableWidgetItem(text), editing_(editing), neck_(neck) {}

    QVariant data(int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QTableWidgetItem::data(role);
        // Row and column are asked for at the moment of reading, so the item speaks for the place
        // it has now and not for the one it was made for.
        return qText(editing_.spokenCell({neck_, row(), column()}));
    }

    // Qt copies an item through clone(); without this override the copy would be a plain item that
    // reads out only its text.
    QTableWidgetItem* clone() const override { return new CellItem(*this); }

private:
    const copedent::Editing& editing_;
    NeckId neck_;
};

// Hands every keystroke to the table as it is typed, so the editor can
// check the cell before the person leaves it; Escape still puts back what
// the cell held before the edit began. Tells the editor when a cell's editor
// opens and once it is gone, and frames a cell that is wrong.
class LiveDelegate : public QStyledItemDelegate {
public:
    LiveDelegate(QObject* parent, std::function<void()> opened,
                 std::function<void(const QModelIndex&)> closed)
        : QStyledItemDelegate(parent), opened_(std::move(opened)), closed_(std::move(closed)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Only a line editor is followed key by key and reported as opened; an editor of another
        // type goes back as the base class made it.
        if (!line)
            return editor;
        opened_();
        // The delegate's signals are not part of its constness.
        auto* self = const_cast<LiveDelegate*>(this);
        // commitData makes the view write the field's text into the table, which raises
        // itemChanged: typing "+1" commits "+" and then "+1". textEdited is raised by typing and
        // not by setText, so loading the cell's text into the field commits nothing.
        QObject::connect(line, &QLineEdit::textEdited, self,
                         [self, line] { Q_EMIT self->commitData(line); });
        // A persistent index follows its cell while rows or columns change under an open editor,
        // and turns invalid if the cell goes. The text is taken now, since the first keystroke
        // already overwrites it in the table.
        const QPersistentModelIndex cell(index);
        const QVariant before = index.data(Qt::EditRole);
        // One delegate serves many cells, hence the test that the editor being closed is this one.
        // The line is the connection's context, so the connection ends with it. Escape arrives as
        // RevertModelCache: a cell that held "+1" and was typed to "+12" is set to "+1" again, and
        // that write goes through itemChanged like the typing did.
        QObject::connect(self, &QAbstractItemDelegate::closeEditor, line,
                         [line, cell, before](QWidget* closed, EndEditHint hint) {
                             if (closed == line && hint == RevertModelCache && cell.isValid())
                                 const_cast<QAbstractItemModel*>(cell.model())
                                     ->setData(cell, before, Qt::EditRole);
                         });
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // The callback comes after the base class has let go of the editor, so whatever it writes
        // to the cell is no longer competing with a field being typed into. The index may be
        // invalid by now; the callback has to check.
        QStyledItemDelegate::destroyEditor(editor, index);
        closed_(index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The tint goes under the base painting and the frame over it, so the text stays readable
        // and a selected cell still shows its frame.
        const bool wrong = !index.data(CopedentEditor::ProblemRole).toString().isEmpty();
        if (wrong)
            painter->fillRect(option.rect, QColor(255, 228, 228));
        QStyledItemDelegate::paint(painter, option, index);
        if (!wrong)
            return;
        // The painter is shared with the cells drawn next, so pen and brush are put back
        // afterwards.
        painter->save();
        painter->setPen(QPen(QColor(192, 0, 0), 2));
        painter->setBrush(Qt::NoBrush);
        // A pen two pixels wide is centred on its line, so the rectangle is drawn one pixel in: in
        // a cell 40 wide the left line lies at 1 and covers 0 to 2, the right one lies at 39 and
        // covers 38 to 40. Without the inset half of the frame would fall outside the cell.
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

private:
    std::function<void()> opened_;
    std::function<void(const QModelIndex&)> closed_;
};

// One cell's edit on the undo stack, as the editing merges it.
class CellCommand : public QUndoCommand {
public:
    // The base class is initialised before the members, so the label is read from the step before
    // the step is moved from.
    CellCommand(CopedentEditor& editor, CellStep step)
        : QUndoCommand(qText(step.text())), editor_(editor), step_(std::move(step)) {}

    // The undo stack offers a command for merging only to one with the same id. The ids of the two
    // command classes must therefore differ, since mergeWith casts without a check.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        if (!step_.merge(static_cast<const CellCommand*>(other)->step_))
            return false;
        // Steps can cancel out, as when a cell is typed back to what it held. An obsolete command
        // is dropped by the stack, so no undo is left that changes nothing.
        setObsolete(step_.empty());
        return true;
    }
    void undo() override { play(step_.before); }
    // The stack also calls redo when the command is pushed. The typed text is in the cell by then,
    // and setCellText stops early on equal text.
    void redo() override { play(step_.after); }

private:
    void play(const std::string& text) {
        // The text goes in through the table, whose itemChanged carries it on to the model; the
        // model is not written to directly here.
        editor_.setCellText(step_.cell.neck, step_.cell.row, step_.cell.column, qText(text));
    }

    CopedentEditor& editor_;
    CellStep step_;
};

// An edit of the shape on the undo stack: the whole state before and after.
// It is made before it is pushed, so the push plays nothing.
class StateCommand : public QUndoCommand {
public:
    StateCommand(CopedentEditor& editor, StateStep step)
        : QUndoCommand(qText(step.text)), editor_(editor), step_(std::move(step)) {}

    // Differs from CellCommand's id, so a cell's edit and an edit of the shape stay separate steps
    // however closely they follow each other.
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override {
        if (!step_.merge(static_cast<const StateCommand*>(other)->step_))
            return false;
        setObsolete(step_.empty());
        return true;
    }
    void undo() override { editor_.restoreState(step_.before); }
    void redo() override {
        // The exchange gives true on the first call, the one made by the push, and false from then
        // on, so a later redo does restore the state. A command that is merged away has had its
        // one call as well, because the stack calls redo before it tries to merge.
        if (!std::exchange(pushed_, false))
            editor_.restoreState(step_.after);
    }

private:
    CopedentEditor& editor_;
    StateStep step_;
    bool pushed_ = true;
};

// A field framed as a wrong cell is, with the reason as its tooltip.
void markField(QWidget& field, const QString& problem, const char* type) {
    // An empty problem clears both the tooltip and the style. The style rule names the widget's
    // type so that the border is not handed on to child widgets.
    field.setToolTip(problem);
    field.setStyleSheet(
        problem.isEmpty()
            ? QString()
            : QStringLiteral("%1 { border: 2px solid rgb(192, 0, 0); }").arg(QLatin1String(type)));
}

} // namespace

CopedentEditor::CopedentEditor(const copedent::Copedent& copedent, QWidget* parent)
    : QDialog(parent), editing_(copedent) {
    // Qt puts its mark for unsaved changes where [*] stands, and shows it only while the window is
    // set as modified, which showChecked does.
    setWindowTitle(QStringLiteral("Edit copedent[*]"));
    undo_ = new QUndoStack(this);

    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    name_ = new QLineEdit(qText(editing_.name()), this);
    name_->setAccessibleName(QStringLiteral("Copedent name"));
    nameLabel->setBuddy(name_);

    // A tab per neck the guitar has; under the tabs, the fields of the neck
    // shown.
    necks_ = new QTabWidget(this);
    necks_->setAccessibleName(QStringLiteral("Necks"));
    neckFields_ = new QStackedWidget(this);
    for (const NeckId neck : copedent::Editing::Necks) {
        if (!editing_.has(neck))
            continue;
        QTableWidget* table = buildTable(neck);
        // Each neck has its slot by its enumerator. A neck the guitar lacks keeps a null table,
        // which is why later loops over the necks test the table first.
        neckWidgets_[static_cast<std::size_t>(neck)].table = table;
        necks_->addTab(table, QLatin1Char('&') + neckName(neck));
    }
    // A second loop, so that all the tables are made before any of the fields and the Tab order
    // follows. Both loops go through the necks in the same order with the same test, so tab n and
    // page n belong to the same neck; the connection below passes the bare index and depends on
    // that.
    for (const NeckId neck : copedent::Editing::Necks) {
        if (editing_.has(neck))
            neckFields_->addWidget(buildNeckFields(neck));
    }
    QObject::connect(necks_, &QTabWidget::currentChanged, neckFields_,
                     &QStackedWidget::setCurrentIndex);
    QWidget* controls = buildControls();

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(QStringLiteral("Problem"));
    // Shown as plain text, so that angle brackets in a message appear as they are and are not read
    // as markup.
    message_->setTextFormat(Qt::PlainText);
    QPalette warning = message_->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    message_->setPalette(warning);

    // Every problem, a few lines high at most: however many there are, the
    // tables keep their room and the list scrolls.
    problemList_ = new QListWidget(this);
    problemList_->setAccessibleName(QStringLiteral("Problems"));
    problemList_->setWordWrap(false);
    // Four lines of text, the frame above and below, and 8 pixels to spare: with lines of 16
    // pixels and a frame of 1 that is 64 + 2 + 8 = 74.
    problemList_->setFixedHeight(4 * problemList_->fontMetrics().lineSpacing() +
                                 2 * problemList_->frameWidth() + 8);
    problemList_->hide();
    // Activation covers the keyboard and itemClicked a single click. Where the platform activates
    // on one click both may arrive, and the second simply goes to the same place again.
    QObject::connect(problemList_, &QListWidget::itemActivated, this,
                     [this](QListWidgetItem* item) { goToProblem(problemList_->row(item)); });
    QObject::connect(problemList_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { goToProblem(problemList_->row(item)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Undo and redo reach every cell from anywhere in the dialog; in a field
    // being typed into, the field's own undo answers the same keys first.
    // Short names keep the buttons' width; the tooltip names the step.
    undoAction_ = new QAction(QStringLiteral("&Undo"), this);
    undoAction_->setShortcut(QKeySequence::Undo);
    // The stack starts empty and reports only changes, so the action has to start disabled by
    // hand.
    undoAction_->setEnabled(false);
    QObject::connect(undoAction_, &QAction::triggered, undo_, &QUndoStack::undo);
    QObject::connect(undo_, &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
    // The stack outlives the editor's own members (a child, it is deleted
    // with the widget) and clears itself then: the slots reach the actions,
    // their receivers, and never the editor.
    QObject::connect(undo_, &QUndoStack::undoTextChanged, undoAction_,
                     [action = undoAction_](const QString& step) {
                         action->setToolTip(QStringLiteral("Undo %1").arg(step));
                     });
    redoAction_ = new QAction(QStringLiteral("&Redo"), this);
    redoAction_->setShortcut(QKeySequence::Redo);
    redoAction_->setEnabled(false);
    QObject::connect(redoAction_, &QAction::triggered, undo_, &QUndoStack::redo);
    QObject::connect(undo_, &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
    QObject::connect(undo_, &QUndoStack::redoTextChanged, redoAction_,
                     [action = redoAction_](const QString& step) {
                         action->setToolTip(QStringLiteral("Redo %1").arg(step));
                     });
    for (QAction* action : {undoAction_, redoAction_}) {
        // With this context a shortcut works while the focus is in a widget that holds the action
        // or in one of its children. The action is therefore added to the dialog itself; on the
        // toolbar alone it would not answer from the tables.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    auto* tools = new QToolBar(this);
    tools->setAccessibleName(QStringLiteral("Edit"));
    tools->addAction(undoAction_);
    tools->addAction(redoAction_);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(tools);
    auto* neckColumn = new QVBoxLayout;
    neckColumn->addWidget(necks_, 1);
    neckColumn->addWidget(neckFields_);
    auto* body = new QHBoxLayout;
    body->addLayout(neckColumn, 1);
    body->addWidget(controls);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(body, 1);
    layout->addWidget(message_);
    layout->addWidget(problemList_);
    layout->addWidget(buttons);

    // Tab goes in the order the widgets were made: the name, the necks' tabs,
    // the table in view, its neck's fields, the controls and their buttons,
    // the problems while listed, OK, Cancel.

    QObject::connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The name goes straight to the model and makes no step, so the dialog's undo stack knows
        // nothing of it. Necks and controls do not show the name, so checking again is enough.
        editing_.setName(text.toStdString());
        showChecked();
    });
    for (const NeckId neck : copedent::Editing::Necks) {
        // Connected with the neck bound in, since an item knows its row and column but not its
        // neck.
        if (QTableWidget* table = this->table(neck))
            QObject::connect(table, &QTableWidget::itemChanged, this,
                             [this, neck](QTableWidgetItem* item) { cellChanged(neck, item); });
    }
    // The controls first: the tables take the room the list leaves.
    showControls();
    showNecks();
    showChecked();
}

CopedentEditor::~CopedentEditor() = default;

QTableWidget* CopedentEditor::buildTable(NeckId neck) {
    auto* table = new QTableWidget(this);
    table->setAccessibleName(QStringLiteral("%1 strings and changes").arg(neckName(neck)));
    // Each opening of a cell starts a new session number, which goes to the model with every
    // keystroke. If a cell is opened as session 5, typing "+1" gives two edits numbered 5, while
    // the next cell opened gets 6; that is how one stay in a cell can be told from the next.
    table->setItemDelegate(new LiveDelegate(
        table, [this] { ++editSession_; },
        [this, neck](const QModelIndex& cell) {
            // The cell may have gone while its editor was open, and then there is nothing to spell
            // again.
            if (cell.isValid())
                respell(neck, cell.row(), cell.column());
        }));
    // Tab leaves the table; the arrows move within it.
    table->setTabKeyNavigation(false);
    new TableKeys(*table, [table](const QKeyEvent& key) { return emptyCell(*table, key); });
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    table->horizontalHeader()->setMinimumSectionSize(40);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return table;
}

QWidget* CopedentEditor::buildNeckFields(NeckId neck) {
    auto* page = new QWidget(neckFields_);
    // A reference to the neck's slot, so the fields made here are the ones showNecks and
    // showChecked find later.
    NeckWidgets& widgets = neckWidgets_[static_cast<std::size_t>(neck)];
    const QString name = neckName(neck);

    auto* stringsLabel = new QLabel(QStringLiteral("&Strings:"), page);
    widgets.strings = new QSpinBox(page);
    // The spin box holds a typed count within these bounds, so the model is asked only for counts
    // from MinStrings to MaxStrings.
    widgets.strings->setRange(copedent::MinStrings, copedent::MaxStrings);
    widgets.strings->setAccessibleName(QStringLiteral("%1 string count").arg(name));
    widgets.strings->setToolTip(
        QStringLiteral("Strings are added and taken away at the end of the neck; a string "
                       "added is tuned as the last one"));
    // A count typed is taken once complete: Return, or the field left.
    widgets.strings->setKeyboardTracking(false);
    stringsLabel->setBuddy(widgets.strings);

    auto* tonicLabel = new QLabel(QStringLiteral("&Tonic:"), page);
    widgets.tonic = new QComboBox(page);
    // The items stand in the order of PitchClassNames, and the combo's index is used directly as
    // the tonic both when it is read and when it is shown.
    for (const std::string_view spelling : copedent::PitchClassNames)
        widgets.tonic->addItem(qText(spelling));
    widgets.tonic->setAccessibleName(QStringLiteral("%1 tonic").arg(name));
    widgets.tonic->setToolTip(QStringLiteral("The note the neck's just offsets are taken from"));
    tonicLabel->setBuddy(widgets.tonic);

    auto* splitsLabel = new QLabel(QStringLiteral("Spl&its:"), page);
    widgets.splits = new QLineEdit(page);
    widgets.splits->setAccessibleName(QStringLiteral("%1 splits").arg(name));
    widgets.splits->setPlaceholderText(QStringLiteral("none (P1+RKL: raise+lower)"));
    splitsLabel->setBuddy(widgets.splits);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(stringsLabel);
    row->addWidget(widgets.strings);
    row->addSpacing(12);
    row->addWidget(tonicLabel);
    row->addWidget(widgets.tonic);
    row->addSpacing(12);
    row->addWidget(splitsLabel);
    row->addWidget(widgets.splits, 1);

    QObject::connect(widgets.strings, &QSpinBox::valueChanged, this,
                     [this, neck](int count) { took(editing_.setStringCount(neck, count)); });
    // activated is raised only when a person chooses, unlike the spin box's valueChanged, which
    // setValue raises too. That is why showNecks blocks the spin box and not this combo.
    QObject::connect(widgets.tonic, &QComboBox::activated, this,
                     [this, neck](int index) { took(editing_.setTonic(neck, index)); });
    QObject::connect(widgets.splits, &QLineEdit::textEdited, this,
                     [this, neck](const QString& text) {
                         // Each keystroke goes to the model with the current session number, and
                         // editingFinished below moves the number on.
                         took(editing_.setSplits(neck, text.toStdString(), editSession_));
                     });
    // What is typed between two finished edits is one step.
    QObject::connect(widgets.splits, &QLineEdit::editingFinished, this, [this] { ++editSession_; });
    return page;
}

QWidget* CopedentEditor::buildControls() {
    auto* box = new QWidget(this);
    auto* label = new QLabel(QStringLiteral("Contro&ls:"), box);
    // The list starts without rows; showControls makes them, with their items and combos, as the
    // model has controls.
    controls_ = new QTableWidget(0, 2, box);
    controls_->setAccessibleName(QStringLiteral("Controls"));
    controls_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Kind")});
    controls_->setTabKeyNavigation(false);
    controls_->setSelectionMode(QAbstractItemView::SingleSelection);
    controls_->setSelectionBehavior(QAbstractItemView::SelectRows);
    controls_->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Only names are typed here, so only their column gets the live delegate. A closed name needs
    // no respelling, hence the empty callback.
    controls_->setItemDelegateForColumn(
        NameColumn, new LiveDelegate(
                        controls_, [this] { ++editSession_; }, [](const QModelIndex&) {}));
    controls_->horizontalHeader()->setStretchLastSection(true);
    controls_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new TableKeys(*controls_,
                  [list = controls_](const QKeyEvent& key) { return openKinds(*list, key); });
    label->setBuddy(controls_);

    // The button's text carries an ampersand for its Alt key and is short, so the name a screen
    // reader speaks is given separately.
    const auto button = [box](const QString& text, const QString& spoken, const QString& tip) {
        auto* made = new QPushButton(text, box);
        made->setAccessibleName(spoken);
        made->setToolTip(tip);
        return made;
    };
    add_ = button(QStringLiteral("&Add"), QStringLiteral("Add control"),
                  QStringLiteral("Add a control of the selected one's kind after it"));
    remove_ = button(QStringLiteral("Remo&ve"), QStringLiteral("Remove control"),
                     QStringLiteral("Remove the selected control and its column"));
    up_ = button(QStringLiteral("Move u&p"), QStringLiteral("Move control up"),
                 QStringLiteral("Move the selected control earlier in window order"));
    down_ = button(QStringLiteral("Move &down"), QStringLiteral("Move control down"),
                   QStringLiteral("Move the selected control later in window order"));

    auto* buttons = new QGridLayout;
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(remove_, 0, 1);
    buttons->addWidget(up_, 1, 0);
    buttons->addWidget(down_, 1, 1);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(controls_, 1);
    layout->addLayout(buttons);

    QObject::connect(controls_, &QTableWidget::itemChanged, this,
                     [this](QTableWidgetItem* item) { controlChanged(item); });
    QObject::connect(controls_, &QTableWidget::currentCellChanged, this, [this] { showButtons(); });
    QObject::connect(add_, &QPushButton::clicked, this, [this] { addControl(); });
    QObject::connect(remove_, &QPushButton::clicked, this, [this] { removeControl(); });
    QObject::connect(up_, &QPushButton::clicked, this, [this] { moveControl(-1); });
    QObject::connect(down_, &QPushButton::clicked, this, [this] { moveControl(+1); });
    return box;
}

void CopedentEditor::showNecks() {
    const copedent::Controls& controls = editing_.controls();
    for (const NeckId neck : copedent::Editing::Necks) {
        const NeckWidgets& widgets = neckWidgets(neck);
        QTableWidget* table = widgets.table;
        if (!table)
            continue;
        // Showing the shape is no edit of it.
        const QSignalBlocker quiet(table);
        const int rows = editing_.stringCount(neck);
        const int columns = editing_.columnCount();
        // Compared before the counts are set below; after that the two would always agree.
        const bool reshaped = table->rowCount() != rows || table->columnCount() != columns;
        // Shrinking drops the items past the new end. Growing leaves empty places, which the loops
        // below fill, so that afterwards each cell has an item for showChecked to mark.
        table->setRowCount(rows);
        table->setColumnCount(columns);
        for (int column = 0; column < columns; ++column) {
            const QString spoken = qText(copedent::Editing::spokenColumn(column, controls));
            QTableWidgetItem* header = table->horizontalHeaderItem(column);
            if (!header) {
                header = new QTableWidgetItem;
                table->setHorizontalHeaderItem(column, header);
            }
            // Set on each pass, because a control that is renamed, moved or given another kind can
            // change the header while the column count stays the same.
            header->setText(qText(copedent::Editing::columnHeader(column, controls)));
            header->setData(Qt::AccessibleTextRole, spoken);
            header->setToolTip(spoken);
        }
        for (int row = 0; row < rows; ++row) {
            // A row's header depends on its number alone, so one made earlier is still right.
            if (!table->verticalHeaderItem(row)) {
                auto* header = new QTableWidgetItem(QString::number(row + 1));
                header->setData(Qt::AccessibleTextRole, QStringLiteral("string %1").arg(row + 1));
                table->setVerticalHeaderItem(row, header);
            }
            for (int column = 0; column < columns; ++column) {
                const QString text = qText(editing_.cell({neck, row, column}));
                if (QTableWidgetItem* item = table->item(row, column)) {
                    // An equal text is left alone, so that an editor open on the cell is not
                    // loaded again under the person's hands.
                    if (item->text() != text)
                        item->setText(text);
                    continue;
                }
                auto* item = new CellItem(editing_, neck, text);
                if (column != OpenColumn)
                    item->setTextAlignment(Qt::AlignCenter);
                table->setItem(row, column, item);
            }
        }
        // Measured again only when the number of rows or columns changed, so a rename or an edited
        // split leaves the column widths and the table's size as they are.
        if (reshaped || table->minimumWidth() == 0) {
            table->resizeColumnsToContents();
            // The whole table in view while it fits the screen; a larger one
            // scrolls.
            const int frame = 2 * table->frameWidth();
            QSize whole(table->verticalHeader()->sizeHint().width() +
                            table->horizontalHeader()->length() + frame,
                        table->horizontalHeader()->sizeHint().height() +
                            table->verticalHeader()->length() + frame);
            if (const QScreen* screen = this->screen()) {
                const QSize room = screen->availableSize();
                // Leaves room for the controls beside the table, 80 pixels for the rest, and two
                // fifths of the height. On a screen with 1920 by 1080 free and controls 250 wide,
                // the limit is 1590 by 648. The controls' minimum width is set by showControls,
                // which is why the constructor calls that one first.
                whole = whole.boundedTo(
                    QSize(room.width() - controls_->minimumWidth() - 80, room.height() * 3 / 5));
            }
            table->setMinimumSize(whole);
        }

        // setValue raises valueChanged, which would ask the model for a new string count while it
        // is only being shown.
        const QSignalBlocker quietCount(widgets.strings);
        widgets.strings->setValue(rows);
        widgets.tonic->setCurrentIndex(editing_.tonic(neck));
        const QString splits = qText(editing_.splits(neck));
        // Rewritten only when it differs, so that the cursor stays put.
        if (widgets.splits->text() != splits)
            widgets.splits->setText(splits);
    }
}

void CopedentEditor::showControls() {
    const QSignalBlocker quiet(controls_);
    const copedent::Controls& controls = editing_.controls();
    // Read before the row count changes, because removing rows can move the current cell.
    const int current = controls_->currentRow();
    controls_->setRowCount(editing_.controlCount());
    for (int row = 0; row < editing_.controlCount(); ++row) {
        const copedent::Control& control = controls[static_cast<std::size_t>(row)];
        QTableWidgetItem* name = controls_->item(row, NameColumn);
        if (!name) {
            name = new QTableWidgetItem;
            controls_->setItem(row, NameColumn, name);
        }
        if (name->text() != qText(control.name))
            name->setText(qText(control.name));
        // The kind's cell holds its combo; the item speaks for it.
        QTableWidgetItem* kindItem = controls_->item(row, KindColumn);
        if (!kindItem) {
            kindItem = new QTableWidgetItem;
            // Not editable, so that a key press or double click does not open a text field beneath
            // the combo.
            kindItem->setFlags(kindItem->flags() & ~Qt::ItemIsEditable);
            controls_->setItem(row, KindColumn, kindItem);
        }
        kindItem->setText(qText(copedent::kindName(control.kind)));
        auto* box = qobject_cast<QComboBox*>(controls_->cellWidget(row, KindColumn));
        if (!box) {
            box = new QComboBox;
            for (const std::string_view kind : copedent::ControlKindNames)
                box->addItem(qText(kind));
            // The combo finds its row when chosen: rows move.
            QObject::connect(box, &QComboBox::activated, this, [this, box](int index) {
                // The return leaves the loop as soon as the row is found, which matters because
                // took fills the list again and may change what is being walked.
                for (int at = 0; at < controls_->rowCount(); ++at) {
                    if (controls_->cellWidget(at, KindColumn) == box)
                        return took(editing_.setControlKind(at, static_cast<ControlKind>(index)));
                }
            });
            // Tab walks past the list's combos, as it walks past its cells;
            // the keyboard opens one from its cell (openKinds).
            box->setFocusPolicy(Qt::ClickFocus);
            controls_->setCellWidget(row, KindColumn, box);
            // A widget made late would come at the end of the focus order; this puts the combo
            // next to its list.
            QWidget::setTabOrder(controls_, box);
        }
        const QSignalBlocker quietBox(box);
        // The items were added in the order of ControlKindNames, and the index is cast to and from
        // ControlKind, so that list and the enumeration must keep the same order.
        box->setCurrentIndex(static_cast<int>(control.kind));
        box->setAccessibleName(QStringLiteral("Kind of %1").arg(qText(control.name)));
    }
    // Both columns in view; a long list scrolls down, never sideways.
    controls_->resizeColumnToContents(NameColumn);
    // The column is as wide as its header or its widest combo, whichever is larger.
    int kindWidth = controls_->horizontalHeader()->sectionSizeHint(KindColumn);
    for (int row = 0; row < controls_->rowCount(); ++row)
        kindWidth = std::max(kindWidth, controls_->cellWidget(row, KindColumn)->sizeHint().width());
    controls_->setColumnWidth(KindColumn, kindWidth);
    // The scroll bar's width is counted even while it is not shown, so that it covers no part of
    // the kinds when the list grows long enough to need it.
    controls_->setMinimumWidth(controls_->verticalHeader()->sizeHint().width() +
                               controls_->columnWidth(NameColumn) + kindWidth +
                               controls_->verticalScrollBar()->sizeHint().width() +
                               2 * controls_->frameWidth());
    // Keeps a row selected when the old one is gone: with the last of five rows current and one
    // removed, 4 is clamped to 3, and with none selected -1 becomes 0. The test for rows comes
    // first because clamp needs its upper bound not to be below its lower.
    if (controls_->rowCount() > 0 && (current < 0 || current >= controls_->rowCount()))
        controls_->setCurrentCell(std::clamp(current, 0, controls_->rowCount() - 1), NameColumn);
    // The list's signals are blocked in here, so currentCellChanged cannot bring the buttons up to
    // date.
    showButtons();
}

void CopedentEditor::showButtons() {
    const int row = controls_->currentRow();
    const int count = editing_.controlCount();
    add_->setEnabled(count < copedent::MaxControls);
    // The last control cannot be removed. With no row selected the current row is -1, which turns
    // off all the buttons but Add.
    remove_->setEnabled(row >= 0 && count > 1);
    up_->setEnabled(row > 0);
    // With three controls, row 1 can still move down since 2 < 3, and row 2 cannot.
    down_->setEnabled(row >= 0 && row + 1 < count);
}

QComboBox* CopedentEditor::kind(int control) const {
    // Null for a row the list does not have.
    return qobject_cast<QComboBox*>(controls_->cellWidget(control, KindColumn));
}

QString CopedentEditor::problem() const {
    // Read from the label, so it is the message as showChecked last put it there.
    return message_->text();
}

const std::optional<copedent::Copedent>& CopedentEditor::copedent() const {
    // A reference into the model the dialog owns, so it must not be kept longer than the dialog.
    return editing_.copedent();
}

void CopedentEditor::setCellText(NeckId neck, int row, int column, const QString& text) {
    // The neck must be one the guitar has and the cell must exist, as neither pointer is tested.
    QTableWidget* table = this->table(neck);
    QTableWidgetItem* item = table->item(row, column);
    // The person sees what an undo or a redo changed.
    necks_->setCurrentWidget(table);
    table->setCurrentCell(row, column);
    if (item->text() == text)
        return;
    // setText reaches cellChanged before it returns, and the flag tells it to update the model
    // without pushing a command: a push while the stack is in the middle of an undo or redo would
    // disturb its history. The rollback resets the flag on the way out, on an exception too.
    const QScopedValueRollback replaying(replaying_, true);
    item->setText(text);
}

void CopedentEditor::restoreState(const copedent::EditorState& state) {
    // The model comes first, as the widgets are filled from it. showChecked comes last, because it
    // marks items that showNecks and showControls may only just have made.
    editing_.restore(state);
    showNecks();
    showControls();
    showChecked();
}

void CopedentEditor::cellChanged(NeckId neck, QTableWidgetItem* item) {
    // The model takes the new text here, in a replay as well; only the push below depends on the
    // flag. Without a step there is nothing to undo and nothing to check again.
    std::optional<CellStep> step = editing_.setCell({neck, item->row(), item->column()},
                                                    item->text().toStdString(), editSession_);
    if (!step)
        return;
    if (!replaying_)
        undo_->push(new CellCommand(*this, std::move(*step)));
    // The cell already shows its text and the shape is the same, so the tables are checked but not
    // filled again.
    showChecked();
}

void CopedentEditor::controlChanged(QTableWidgetItem* item) {
    // The kind is changed through its combo, which reports to the model itself.
    if (item->column() != NameColumn)
        return;
    // The name's cell may still be open: the list keeps its rows, the
    // necks' headers follow.
    took(editing_.renameControl(item->row(), item->text().toStdString(), editSession_));
}

void CopedentEditor::took(std::optional<StateStep> step) {
    if (!step)
        return;
    // The model has already made the change by the time it hands over the step, so the push only
    // records it and the calls after it bring the widgets up to date.
    undo_->push(new StateCommand(*this, std::move(*step)));
    showNecks();
    showControls();
    showChecked();
}

void CopedentEditor::addControl() {
    const int row = controls_->currentRow();
    // The new control takes the selected one's kind and goes right after it: with row 2 selected
    // it becomes row 3. With nothing selected it is a pedal at the end.
    const ControlKind kind =
        row >= 0 ? editing_.controls()[static_cast<std::size_t>(row)].kind : ControlKind::Pedal;
    const int at = row >= 0 ? row + 1 : editing_.controlCount();
    std::optional<StateStep> step = editing_.addControl(kind, at);
    // Without a step no row was added, and selecting row at below would point at the wrong control
    // or at none.
    if (!step)
        return;
    // took has to run before the selection, since it is what makes the new row in the list.
    took(std::move(step));
    controls_->setCurrentCell(at, NameColumn);
}

void CopedentEditor::removeControl() {
    // The row may be -1 here, which the Remove button prevents by being disabled. showControls
    // then picks a row that still exists if the removed one was last.
    took(editing_.removeControl(controls_->currentRow()));
}

void CopedentEditor::moveControl(int by) {
    const int row = controls_->currentRow();
    std::optional<StateStep> step = editing_.moveControl(row, row + by);
    if (!step)
        return;
    took(std::move(step));
    // The selection follows the control: moving row 2 up selects row 1, so pressing the button
    // again moves the same control further.
    controls_->setCurrentCell(row + by, NameColumn);
}

void CopedentEditor::respell(NeckId neck, int row, int column) {
    // Written with setText and signals on, so the new spelling passes through cellChanged to the
    // model just as typing does.
    if (const std::optional<std::string> name = editing_.respelling({neck, row, column}))
        table(neck)->item(row, column)->setText(qText(*name));
}

// Shows what the editing found: each wrong cell and field marked, the
// message and the list, and OK only while all is sound.
void CopedentEditor::showChecked() {
    // The texts are copied in the model's own order, so a row of the list is also an index into
    // problems(); goToProblem relies on that.
    problems_.clear();
    for (const copedent::Editing::Problem& problem : editing_.problems())
        problems_.append(qText(problem.text));

    const QString message = qText(editing_.message());
    message_->setText(message);
    markField(*name_, qText(editing_.nameProblem()), "QLineEdit");
    // A screen reader hears the problem with whichever field it is in.
    name_->setAccessibleDescription(message);
    const auto mark = [](QTableWidgetItem* item, const QString& problem) {
        // Most passes change few marks, and an equal one is skipped so that the cell is not
        // repainted for nothing. A cell not marked before reads as an empty string here, the same
        // as no problem.
        if (item->data(ProblemRole).toString() == problem)
            return;
        // LiveDelegate::paint reads this role to tint and frame the cell.
        item->setData(ProblemRole, problem);
        item->setToolTip(problem);
        item->setData(Qt::AccessibleDescriptionRole, problem);
    };
    for (const NeckId neck : copedent::Editing::Necks) {
        const NeckWidgets& widgets = neckWidgets(neck);
        if (!widgets.table)
            continue;
        {
            // Marking a cell is no edit of it.
            const QSignalBlocker quiet(widgets.table);
            for (int row = 0; row < widgets.table->rowCount(); ++row) {
                for (int column = 0; column < widgets.table->columnCount(); ++column)
                    mark(widgets.table->item(row, column),
                         qText(editing_.cellProblem({neck, row, column})));
            }
        }
        widgets.table->setAccessibleDescription(message);
        const QString splits = qText(editing_.splitsProblem(neck));
        markField(*widgets.splits, splits, "QLineEdit");
        // The field's own problem is spoken first; the general message stands in when the field
        // has none.
        widgets.splits->setAccessibleDescription(splits.isEmpty() ? message : splits);
    }
    {
        // Setting a role raises itemChanged as a new text does, and controlChanged would take the
        // mark for a rename.
        const QSignalBlocker quiet(controls_);
        for (int row = 0; row < controls_->rowCount(); ++row)
            mark(controls_->item(row, NameColumn), qText(editing_.controlProblem(row)));
    }
    controls_->setAccessibleDescription(message);
    showProblems();
    ok_->setEnabled(problems_.isEmpty());
    setWindowModified(editing_.modified());
}

void CopedentEditor::showProblems() {
    problemList_->clear();
    // A single problem is already in the message above, so the list appears only from two on.
    if (problems_.size() > 1)
        problemList_->addItems(problems_);
    problemList_->setVisible(problems_.size() > 1);
}

void CopedentEditor::goToProblem(int index) {
    // An index outside the model's current problems, such as the -1 of an item no longer in the
    // list, is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= editing_.problems().size())
        return;
    const copedent::Editing::Problem& problem =
        editing_.problems()[static_cast<std::size_t>(index)];
    if (problem.control) {
        controls_->setCurrentCell(*problem.control, NameColumn);
        controls_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (problem.splits) {
        // The tab comes to the front first, because a field on a hidden page cannot take the
        // focus. Changing the tab also turns the page of fields beneath it.
        necks_->setCurrentWidget(table(*problem.splits));
        splits(*problem.splits)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A problem with no control, splits or cell of its own is taken to be the name's.
    if (!problem.place) {
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTableWidget* table = this->table(problem.place->neck);
    necks_->setCurrentWidget(table);
    table->setCurrentCell(problem.place->row, problem.place->column);
    table->setFocus(Qt::OtherFocusReason);
}

} // namespace tolvane::view
