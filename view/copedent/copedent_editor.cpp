#include "copedent_editor.h"
#include "view/qt_text.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <utility>

namespace tolvane::view {

namespace {

using copedent::CellStep;
using copedent::ControlCount;
using copedent::EditorCell;
using copedent::NeckId;
using copedent::StringCount;

QString neckName(NeckId neck) {
    return qText(copedent::Editing::neckName(neck));
}

QString spokenColumn(int column) {
    return qText(copedent::Editing::spokenColumn(column));
}

// Delete and Backspace on a cell that is not being typed into empty it, one
// step of the undo like any edit.
class EmptyingKeys : public QObject {
public:
    explicit EmptyingKeys(QTableWidget& table) : QObject(&table), table_(table) {
        table.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &table_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A cell being typed into has its own field, which takes these keys.
        if ((key->key() != Qt::Key_Delete && key->key() != Qt::Key_Backspace) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (QTableWidgetItem* item = table_.currentItem(); item && !item->text().isEmpty())
            item->setText({});
        return true;
    }

private:
    QTableWidget& table_;
};

// A cell read with its place, as a screen reader moves through the table:
// "E9th, string 3, pedal B: +1".
class CellItem : public QTableWidgetItem {
public:
    CellItem(const copedent::Editing& editing, NeckId neck, const QString& text)
        : QTableWidgetItem(text), editing_(editing), neck_(neck) {}

    QVariant data(int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QTableWidgetItem::data(role);
        return qText(editing_.spokenCell({neck_, row(), column()}));
    }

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
        if (!line)
            return editor;
        opened_();
        // The delegate's signals are not part of its constness.
        auto* self = const_cast<LiveDelegate*>(this);
        QObject::connect(line, &QLineEdit::textEdited, self,
                         [self, line] { Q_EMIT self->commitData(line); });
        const QPersistentModelIndex cell(index);
        const QVariant before = index.data(Qt::EditRole);
        QObject::connect(self, &QAbstractItemDelegate::closeEditor, line,
                         [line, cell, before](QWidget* closed, EndEditHint hint) {
                             if (closed == line && hint == RevertModelCache && cell.isValid())
                                 const_cast<QAbstractItemModel*>(cell.model())
                                     ->setData(cell, before, Qt::EditRole);
                         });
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::destroyEditor(editor, index);
        closed_(index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool wrong = !index.data(CopedentEditor::ProblemRole).toString().isEmpty();
        if (wrong)
            painter->fillRect(option.rect, QColor(255, 228, 228));
        QStyledItemDelegate::paint(painter, option, index);
        if (!wrong)
            return;
        painter->save();
        painter->setPen(QPen(QColor(192, 0, 0), 2));
        painter->setBrush(Qt::NoBrush);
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
    CellCommand(CopedentEditor& editor, CellStep step)
        : QUndoCommand(qText(step.text())), editor_(editor), step_(std::move(step)) {}

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        if (!step_.merge(static_cast<const CellCommand*>(other)->step_))
            return false;
        setObsolete(step_.empty());
        return true;
    }
    void undo() override { play(step_.before); }
    void redo() override { play(step_.after); }

private:
    void play(const std::string& text) {
        editor_.setCellText(step_.cell.neck, step_.cell.row, step_.cell.column, qText(text));
    }

    CopedentEditor& editor_;
    CellStep step_;
};

} // namespace

CopedentEditor::CopedentEditor(const copedent::Copedent& copedent, QWidget* parent)
    : QDialog(parent), editing_(copedent) {
    setWindowTitle(QStringLiteral("Edit copedent[*]"));
    undo_ = new QUndoStack(this);

    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    name_ = new QLineEdit(qText(editing_.name()), this);
    name_->setAccessibleName(QStringLiteral("Copedent name"));
    nameLabel->setBuddy(name_);

    necks_ = new QTabWidget(this);
    necks_->setAccessibleName(QStringLiteral("Necks"));
    for (const NeckId neck : copedent::Editing::Necks) {
        QTableWidget* table = buildTable(neck);
        tables_[static_cast<std::size_t>(neck)] = table;
        necks_->addTab(table, QLatin1Char('&') + neckName(neck));
    }

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(QStringLiteral("Problem"));
    message_->setTextFormat(Qt::PlainText);
    QPalette warning = message_->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    message_->setPalette(warning);

    // Every problem, a few lines high at most: however many there are, the
    // tables keep their room and the list scrolls.
    problemList_ = new QListWidget(this);
    problemList_->setAccessibleName(QStringLiteral("Problems"));
    problemList_->setWordWrap(false);
    problemList_->setFixedHeight(4 * problemList_->fontMetrics().lineSpacing() +
                                 2 * problemList_->frameWidth() + 8);
    problemList_->hide();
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(necks_, 1);
    layout->addWidget(message_);
    layout->addWidget(problemList_);
    layout->addWidget(buttons);

    // Tab goes in the order the widgets were made: the name, the necks' tabs,
    // the table in view, the problems while listed, OK, Cancel.

    QObject::connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        editing_.setName(text.toStdString());
        showChecked();
    });
    for (const NeckId neck : copedent::Editing::Necks) {
        QObject::connect(this->table(neck), &QTableWidget::itemChanged, this,
                         [this, neck](QTableWidgetItem* item) { cellChanged(neck, item); });
    }
    showChecked();
}

CopedentEditor::~CopedentEditor() = default;

QTableWidget* CopedentEditor::buildTable(NeckId neck) {
    auto* table = new QTableWidget(StringCount, 1 + ControlCount, this);
    table->setAccessibleName(QStringLiteral("%1 strings and changes").arg(neckName(neck)));
    table->setItemDelegate(new LiveDelegate(
        table, [this] { ++editSession_; },
        [this, neck](const QModelIndex& cell) {
            if (cell.isValid())
                respell(neck, cell.row(), cell.column());
        }));
    // Tab leaves the table; the arrows move within it.
    table->setTabKeyNavigation(false);
    new EmptyingKeys(*table);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    for (int column = 0; column <= ControlCount; ++column) {
        auto* header = new QTableWidgetItem(qText(copedent::Editing::columnHeader(column)));
        header->setData(Qt::AccessibleTextRole, spokenColumn(column));
        header->setToolTip(spokenColumn(column));
        table->setHorizontalHeaderItem(column, header);
    }
    for (int string = 1; string <= StringCount; ++string) {
        auto* header = new QTableWidgetItem(QString::number(string));
        header->setData(Qt::AccessibleTextRole, QStringLiteral("string %1").arg(string));
        table->setVerticalHeaderItem(string - 1, header);

        for (int column = 0; column <= ControlCount; ++column) {
            auto* item =
                new CellItem(editing_, neck, qText(editing_.cell({neck, string - 1, column})));
            if (column != OpenColumn)
                item->setTextAlignment(Qt::AlignCenter);
            table->setItem(string - 1, column, item);
        }
    }
    table->horizontalHeader()->setMinimumSectionSize(40);
    table->resizeColumnsToContents();
    // The whole table in view: ten strings and fourteen columns are few.
    const int frame = 2 * table->frameWidth();
    table->setMinimumSize(
        table->verticalHeader()->sizeHint().width() + table->horizontalHeader()->length() + frame,
        table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() + frame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return table;
}

QString CopedentEditor::problem() const {
    return message_->text();
}

const std::optional<copedent::Copedent>& CopedentEditor::copedent() const {
    return editing_.copedent();
}

void CopedentEditor::setCellText(NeckId neck, int row, int column, const QString& text) {
    QTableWidget* table = this->table(neck);
    QTableWidgetItem* item = table->item(row, column);
    // The person sees what an undo or a redo changed.
    necks_->setCurrentWidget(table);
    table->setCurrentCell(row, column);
    if (item->text() == text)
        return;
    const QScopedValueRollback replaying(replaying_, true);
    item->setText(text);
}

void CopedentEditor::cellChanged(NeckId neck, QTableWidgetItem* item) {
    std::optional<CellStep> step = editing_.setCell({neck, item->row(), item->column()},
                                                    item->text().toStdString(), editSession_);
    if (!step)
        return;
    if (!replaying_)
        undo_->push(new CellCommand(*this, std::move(*step)));
    showChecked();
}

void CopedentEditor::respell(NeckId neck, int row, int column) {
    if (const std::optional<std::string> name = editing_.respelling({neck, row, column}))
        table(neck)->item(row, column)->setText(qText(*name));
}

// Shows what the editing found: each wrong cell marked, the name's problem,
// the message and the list, and OK only while all is sound.
void CopedentEditor::showChecked() {
    problems_.clear();
    for (const copedent::Editing::Problem& problem : editing_.problems())
        problems_.append(qText(problem.text));

    const QString nameProblem = qText(editing_.nameProblem());
    name_->setToolTip(nameProblem);
    name_->setStyleSheet(nameProblem.isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { border: 2px solid rgb(192, 0, 0); }"));
    for (const NeckId neck : copedent::Editing::Necks) {
        QTableWidget* table = this->table(neck);
        // Marking a cell is no edit of it.
        const QSignalBlocker quiet(table);
        for (int row = 0; row < StringCount; ++row) {
            for (int column = 0; column <= ControlCount; ++column) {
                QTableWidgetItem* item = table->item(row, column);
                const QString problem = qText(editing_.cellProblem({neck, row, column}));
                if (item->data(ProblemRole).toString() != problem) {
                    item->setData(ProblemRole, problem);
                    item->setToolTip(problem);
                    item->setData(Qt::AccessibleDescriptionRole, problem);
                }
            }
        }
    }

    const QString message = qText(editing_.message());
    message_->setText(message);
    // A screen reader hears the problem with whichever field it is in.
    name_->setAccessibleDescription(message);
    for (QTableWidget* table : tables_)
        table->setAccessibleDescription(message);
    showProblems();
    ok_->setEnabled(problems_.isEmpty());
    setWindowModified(editing_.modified());
}

void CopedentEditor::showProblems() {
    problemList_->clear();
    if (problems_.size() > 1)
        problemList_->addItems(problems_);
    problemList_->setVisible(problems_.size() > 1);
}

void CopedentEditor::goToProblem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= editing_.problems().size())
        return;
    const std::optional<EditorCell> place =
        editing_.problems()[static_cast<std::size_t>(index)].place;
    if (!place) {
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTableWidget* table = this->table(place->neck);
    necks_->setCurrentWidget(table);
    table->setCurrentCell(place->row, place->column);
    table->setFocus(Qt::OtherFocusReason);
}

} // namespace tolvane::view
