/*
 * Lets a person edit a copedent as text, in a name field and one table per neck, and turns that
 * text back into a copedent after every change. The delegate commits each keystroke to the table,
 * the table's itemChanged runs check(), and check() rebuilds the whole copedent from the widgets.
 * The widgets are therefore the working copy; edited_ holds a result just while everything parses
 * and validates, and check() sets it, the message and the OK button together. The tuning has no
 * widget and is carried along from the copedent passed in.
 */
#include "copedent_editor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace tolvane::view {

namespace {

using copedent::ControlCount;
using copedent::NeckId;
using copedent::StringCount;

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
    // Column 0 is the open pitch, so column 3 is control 2; controls below PedalCount are pedals
    // and the rest knee levers.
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
class CellItem : public QTableWidgetItem {
public:
    CellItem(NeckId neck, const QString& text) : QTableWidgetItem(text), neck_(neck) {}

    // Row and column are asked when the text is wanted, so the item stores just its neck, the one
    // thing the table cannot tell it.
    QVariant data(int role) const override {
        if (role != Qt::AccessibleTextRole)
            return QTableWidgetItem::data(role);
        const QString value = text().isEmpty() ? QStringLiteral("no change") : text();
        // The last two values go in by one call, so a percent sign typed into the cell is not
        // taken for a place to fill.
        return QStringLiteral("%1, string %2, %3: %4")
            .arg(neckName(neck_))
            .arg(row() + 1)
            .arg(spokenColumn(column()), value);
    }

    // The base class's clone() would give a plain QTableWidgetItem, without the neck and the
    // spoken text.
    QTableWidgetItem* clone() const override { return new CellItem(*this); }

private:
    NeckId neck_;
};

// Hands every keystroke to the table as it is typed, so the editor can
// check the cell before the person leaves it; Escape still puts back what
// the cell held before the edit began.
class LiveDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return editor;
        // The delegate's signals are not part of its constness.
        auto* self = const_cast<LiveDelegate*>(this);
        // textEdited comes from the person's typing and not from setText(), so filling the editor
        // with the cell's value does not commit it back.
        QObject::connect(line, &QLineEdit::textEdited, self,
                         [self, line] { Q_EMIT self->commitData(line); });
        // The cell's value is taken before the first keystroke overwrites it. If the cell held
        // "+2" and "+3" has been typed, the table already says "+3" when Escape comes, and "+2" is
        // set again, which runs the check once more.
        const QPersistentModelIndex cell(index);
        const QVariant before = index.data(Qt::EditRole);
        // One delegate serves all the cells of a table, so the handler first makes sure that its
        // own editor is the one closing. With the line as context, the connection ends when the
        // editor is destroyed.
        QObject::connect(self, &QAbstractItemDelegate::closeEditor, line,
                         [line, cell, before](QWidget* closed, EndEditHint hint) {
                             if (closed == line && hint == RevertModelCache && cell.isValid())
                                 const_cast<QAbstractItemModel*>(cell.model())
                                     ->setData(cell, before, Qt::EditRole);
                         });
        return editor;
    }
};

} // namespace

CopedentEditor::CopedentEditor(const copedent::Copedent& copedent, QWidget* parent)
    : QDialog(parent), tuning_(copedent.tuning) {
    setWindowTitle(QStringLiteral("Edit copedent"));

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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(necks_, 1);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // Tab goes in the order the widgets were made: the name, the necks' tabs,
    // the table in view, OK, Cancel.

    QObject::connect(name_, &QLineEdit::textChanged, this, [this] { check(); });
    // Connected after the tables are filled, so that building them does not run check() for each
    // cell.
    for (QTableWidget* table : tables_)
        QObject::connect(table, &QTableWidget::itemChanged, this, [this] { check(); });
    // Sets edited_, the message and OK for the copedent as given; without it copedent() would be
    // empty until the first edit. check() uses the tables, the message and OK, so all of them must
    // exist by now.
    check();
}

CopedentEditor::~CopedentEditor() = default;

// Fills every cell, even one with no change, because check() reads each item's text without asking
// whether the item is there. The items, headers and delegate belong to the table, and the table to
// the dialog until the tab widget takes it over.
QTableWidget* CopedentEditor::buildTable(NeckId neck, const copedent::Neck& values) {
    auto* table = new QTableWidget(StringCount, 1 + ControlCount, this);
    table->setAccessibleName(QStringLiteral("%1 strings and changes").arg(neckName(neck)));
    table->setItemDelegate(new LiveDelegate(table));
    // Tab leaves the table; the arrows move within it.
    table->setTabKeyNavigation(false);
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
    // Set before the columns are fitted, as the fitting respects it: fourteen columns take at
    // least 560 pixels, however short their texts.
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

// Reads the name, then each neck string by string, the open pitch before its changes, and stops at
// the first thing wrong, so one message stands at a time. Each run starts from an empty result, so
// nothing from an earlier run has to be undone.
void CopedentEditor::check() {
    // A screen reader hears the problem with whichever field it is in.
    const auto describe = [this](const QString& problem) {
        name_->setAccessibleDescription(problem);
        for (QTableWidget* table : tables_)
            table->setAccessibleDescription(problem);
    };
    const auto fail = [this, &describe](const QString& message) {
        edited_.reset();
        message_->setText(message);
        describe(message);
        ok_->setEnabled(false);
    };

    copedent::Copedent result;
    result.name = name_->text().toStdString();
    if (const auto problem = copedent::nameProblem(result.name)) {
        QString text = qText(*problem);
        text[0] = text[0].toUpper();
        return fail(text);
    }
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        const QTableWidget* table = this->table(neck);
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
            const QString open = table->item(string - 1, OpenColumn)->text();
            const auto pitch = copedent::parsePitch(open.trimmed().toStdString());
            if (!pitch) {
                return fail(QStringLiteral("%1: \"%2\" is not a pitch (a letter A to G, an "
                                           "optional # or b, an octave 0 to 8: Eb4)")
                                .arg(where(OpenColumn), open));
            }
            values.strings[static_cast<std::size_t>(string - 1)] = *pitch;
            for (int control = 0; control < ControlCount; ++control) {
                const QString text = table->item(string - 1, 1 + control)->text();
                const copedent::ParsedChange parsed = copedent::parseChange(text.toStdString());
                // An empty cell parses well and carries no change, so ok, and not the presence of
                // a change, tells whether the text was good.
                if (!parsed.ok) {
                    return fail(QStringLiteral("%1: \"%2\" is not a change (empty, or -4 to +4: "
                                               "+2, -1, 0)")
                                    .arg(where(1 + control), text));
                }
                values.changes[static_cast<std::size_t>(control)]
                              [static_cast<std::size_t>(string - 1)] = parsed.change;
            }
        }
    }
    // Starts from the tuning as it came each time, not from an already trimmed one: an override
    // dropped while its cell is empty comes back when the change is typed again.
    result.tuning = tuning_;
    copedent::dropStrandedOverrides(result.tuning, result.necks);
    if (const auto problem = copedent::validate(result))
        return fail(qText(*problem));
    edited_ = std::move(result);
    message_->clear();
    describe({});
    ok_->setEnabled(true);
}

} // namespace tolvane::view
