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

using copedent::ControlCount;
using copedent::NeckId;
using copedent::StringCount;

QString neckName(NeckId neck) {
    return qText(copedent::NeckNames[static_cast<std::size_t>(neck)]);
}

QString caption(int control) {
    return qText(copedent::ControlCaptions[static_cast<std::size_t>(control)]);
}

// What a screen reader calls a column: "open pitch", "pedal B", "knee lever K".
QString spokenColumn(int column) {
    if (column == CopedentEditor::OpenColumn)
        return QStringLiteral("open pitch");
    const int control = column - 1;
    return (control < copedent::PedalCount ? QStringLiteral("pedal %1")
                                           : QStringLiteral("knee lever %1"))
        .arg(caption(control));
}

QString changeText(std::optional<int> change) {
    return qText(copedent::changeText(change));
}

// A cell read with its place, as a screen reader moves through the table:
// "E9th, string 3, pedal B: +1".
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

class CellItem : public QTableWidgetItem {
public:
    CellItem(NeckId neck, const QString& text) : QTableWidgetItem(text), neck_(neck) {}

    QVariant data(int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QTableWidgetItem::data(role);
        const QString value = text().isEmpty() ? QStringLiteral("no change") : text();
        return QStringLiteral("%1, string %2, %3: %4")
            .arg(neckName(neck_))
            .arg(row() + 1)
            .arg(spokenColumn(column()), value);
    }

    QTableWidgetItem* clone() const override { return new CellItem(*this); }

private:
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

QString placeName(NeckId neck, int row, int column) {
    return QStringLiteral("%1, string %2, %3")
        .arg(neckName(neck))
        .arg(row + 1)
        .arg(spokenColumn(column));
}

// One cell's edit, as one step however many keys it took: the keystrokes
// typed into one cell editor, and the respelling when it closes, merge.
class CellStep : public QUndoCommand {
public:
    CellStep(CopedentEditor& editor, NeckId neck, int row, int column, QString before,
             QString after, int session)
        : QUndoCommand(QStringLiteral("Edit %1").arg(placeName(neck, row, column))),
          editor_(editor), neck_(neck), row_(row), column_(column), before_(std::move(before)),
          after_(std::move(after)), session_(session) {}

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const CellStep*>(other);
        if (next->neck_ != neck_ || next->row_ != row_ || next->column_ != column_ ||
            next->session_ != session_)
            return false;
        after_ = next->after_;
        // Typed and then taken back: no step at all.
        setObsolete(after_ == before_);
        return true;
    }
    void undo() override { editor_.setCellText(neck_, row_, column_, before_); }
    void redo() override { editor_.setCellText(neck_, row_, column_, after_); }

private:
    CopedentEditor& editor_;
    NeckId neck_;
    int row_;
    int column_;
    QString before_;
    QString after_;
    int session_;
};

} // namespace

CopedentEditor::CopedentEditor(const copedent::Copedent& copedent, QWidget* parent)
    : QDialog(parent), tuning_(copedent.tuning) {
    setWindowTitle(QStringLiteral("Edit copedent"));
    undo_ = new QUndoStack(this);

    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    name_ = new QLineEdit(qText(copedent.name), this);
    name_->setAccessibleName(QStringLiteral("Copedent name"));
    nameLabel->setBuddy(name_);

    necks_ = new QTabWidget(this);
    necks_->setAccessibleName(QStringLiteral("Necks"));
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QTableWidget* table = buildTable(neck, copedent.neck(neck));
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

    QObject::connect(name_, &QLineEdit::textChanged, this, [this] { check(); });
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QTableWidget* table = this->table(neck);
        for (int row = 0; row < StringCount; ++row) {
            for (int column = 0; column <= ControlCount; ++column)
                shown_[static_cast<std::size_t>(neck)][static_cast<std::size_t>(row)]
                      [static_cast<std::size_t>(column)] = table->item(row, column)->text();
        }
        QObject::connect(table, &QTableWidget::itemChanged, this,
                         [this, neck](QTableWidgetItem* item) { cellChanged(neck, item); });
    }
    check();
}

CopedentEditor::~CopedentEditor() = default;

QTableWidget* CopedentEditor::buildTable(NeckId neck, const copedent::Neck& values) {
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
        auto* header = new QTableWidgetItem(column == OpenColumn ? QStringLiteral("Open")
                                                                 : caption(column - 1));
        header->setData(Qt::AccessibleTextRole, spokenColumn(column));
        header->setToolTip(spokenColumn(column));
        table->setHorizontalHeaderItem(column, header);
    }
    for (int string = 1; string <= StringCount; ++string) {
        auto* header = new QTableWidgetItem(QString::number(string));
        header->setData(Qt::AccessibleTextRole, QStringLiteral("string %1").arg(string));
        table->setVerticalHeaderItem(string - 1, header);

        table->setItem(string - 1, OpenColumn,
                       new CellItem(neck, qText(copedent::pitchName(values.open(string)))));
        for (int control = 0; control < ControlCount; ++control) {
            auto* item = new CellItem(neck, changeText(values.change(control, string)));
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(string - 1, 1 + control, item);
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
    QString& shown = shown_[static_cast<std::size_t>(neck)][static_cast<std::size_t>(item->row())]
                           [static_cast<std::size_t>(item->column())];
    const QString now = item->text();
    if (now == shown)
        return;
    QString before = std::exchange(shown, now);
    if (!replaying_)
        undo_->push(new CellStep(*this, neck, item->row(), item->column(), std::move(before), now,
                                 editSession_));
    check();
}

void CopedentEditor::respell(NeckId neck, int row, int column) {
    if (column != OpenColumn)
        return;
    QTableWidgetItem* item = table(neck)->item(row, column);
    const auto pitch = copedent::parseTypedPitch(item->text().trimmed().toStdString());
    if (!pitch)
        return;
    const QString name = qText(copedent::pitchName(*pitch));
    if (item->text() != name)
        item->setText(name);
}

void CopedentEditor::check() {
    problems_.clear();
    problemPlaces_.clear();
    const auto add = [this](const QString& problem, Place place) {
        problems_.append(problem);
        problemPlaces_.push_back(place);
    };

    copedent::Copedent result;
    result.name = name_->text().toStdString();
    QString nameProblem;
    if (const auto problem = copedent::nameProblem(result.name)) {
        nameProblem = qText(*problem);
        nameProblem[0] = nameProblem[0].toUpper();
        add(nameProblem, {});
    }
    name_->setToolTip(nameProblem);
    name_->setStyleSheet(nameProblem.isEmpty()
                             ? QString()
                             : QStringLiteral("QLineEdit { border: 2px solid rgb(192, 0, 0); }"));

    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        QTableWidget* table = this->table(neck);
        // Marking a cell is no edit of it.
        const QSignalBlocker quiet(table);
        copedent::Neck& values = result.neck(neck);
        for (int string = 1; string <= StringCount; ++string) {
            const auto where = [&](int column) {
                return QStringLiteral("%1, string %2, %3")
                    .arg(neckName(neck))
                    .arg(string)
                    .arg(column == OpenColumn
                             ? QStringLiteral("open")
                             : QStringLiteral("under %1").arg(caption(column - 1)));
            };
            for (int column = 0; column <= ControlCount; ++column) {
                QTableWidgetItem* item = table->item(string - 1, column);
                const QString text = item->text();
                QString problem;
                if (column == OpenColumn) {
                    if (const auto pitch =
                            copedent::parseTypedPitch(text.trimmed().toStdString())) {
                        values.strings[static_cast<std::size_t>(string - 1)] = *pitch;
                    } else {
                        problem = QStringLiteral("%1: \"%2\" is not a pitch (a letter A to G, "
                                                 "an optional # or b, an octave 0 to 8: Eb4)")
                                      .arg(where(column), text);
                    }
                } else if (const copedent::ParsedChange parsed =
                               copedent::parseChange(text.toStdString());
                           parsed.ok) {
                    values.changes[static_cast<std::size_t>(column - 1)]
                                  [static_cast<std::size_t>(string - 1)] = parsed.change;
                } else if (const QString signed_ = QLatin1Char('+') + text.trimmed();
                           copedent::parseChange(signed_.toStdString()).ok &&
                           signed_ != QLatin1String("+0")) {
                    // A change is signed, as in a chart: which way the string
                    // goes is never left to guess.
                    problem = QStringLiteral("%1: \"%2\" is not a change: write %3 to raise "
                                             "the string, or -%4 to lower it")
                                  .arg(where(column), text, signed_, text.trimmed());
                } else {
                    problem = QStringLiteral("%1: \"%2\" is not a change (empty, or -4 to +4: "
                                             "+2, -1, 0)")
                                  .arg(where(column), text);
                }
                if (item->data(ProblemRole).toString() != problem) {
                    item->setData(ProblemRole, problem);
                    item->setToolTip(problem);
                    item->setData(Qt::AccessibleDescriptionRole, problem);
                }
                if (!problem.isEmpty())
                    add(problem, {static_cast<int>(neck), string - 1, column});
            }
        }
    }
    if (problems_.isEmpty()) {
        result.tuning = tuning_;
        copedent::dropStrandedOverrides(result.tuning, result.necks);
        if (const auto problem = copedent::validate(result))
            add(qText(*problem), {});
    }

    QString message;
    if (problems_.size() == 1)
        message = problems_.front();
    else if (problems_.size() > 1)
        message = QStringLiteral("%1 things are wrong; each is marked and listed here:")
                      .arg(problems_.size());
    message_->setText(message);
    // A screen reader hears the problem with whichever field it is in.
    name_->setAccessibleDescription(message);
    for (QTableWidget* table : tables_)
        table->setAccessibleDescription(message);
    showProblems();

    if (problems_.isEmpty())
        edited_ = std::move(result);
    else
        edited_.reset();
    ok_->setEnabled(problems_.isEmpty());
}

void CopedentEditor::showProblems() {
    problemList_->clear();
    if (problems_.size() > 1)
        problemList_->addItems(problems_);
    problemList_->setVisible(problems_.size() > 1);
}

void CopedentEditor::goToProblem(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= problemPlaces_.size())
        return;
    const Place place = problemPlaces_[static_cast<std::size_t>(index)];
    if (place.neck < 0) {
        name_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTableWidget* table = this->table(static_cast<NeckId>(place.neck));
    necks_->setCurrentWidget(table);
    table->setCurrentCell(place.row, place.column);
    table->setFocus(Qt::OtherFocusReason);
}

} // namespace tolvane::view
