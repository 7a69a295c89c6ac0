#include "widgets.h"

#include "focus_frame.h"
#include "palette.h"
#include "view/cell_images.h"
#include "view/qt_text.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvane::view {

namespace {

// A grid cell that a screen reader reads with its place: "string 3, fret 5:
// C", or "fret 5" for a cell of the fixed row, and then its description,
// which is also its tooltip.
class GridCellItem : public QTableWidgetItem {
public:
    GridCellItem(const StringGrid& grid, int col, int row)
        : QTableWidgetItem(qText(grid.cell(col, row))), grid_(grid), col_(col), row_(row) {}

    QVariant data(int role) const override {
        switch (role) {
        case Qt::AccessibleTextRole:
            return spokenText();
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            return qText(grid_.cellDescription(col_, row_));
        default:
            return QTableWidgetItem::data(role);
        }
    }

private:
    QString spokenText() const {
        const QString place = QStringLiteral("%1 %2").arg(qText(grid_.colNoun)).arg(col_);
        if (row_ < grid_.fixedRows)
            return place;
        const QString value = text().isEmpty() ? QStringLiteral("blank") : text();
        return QStringLiteral("%1 %2, %3: %4")
            .arg(qText(grid_.rowNoun))
            .arg(row_)
            .arg(place, value);
    }

    const StringGrid& grid_;
    int col_;
    int row_;
};

// A row's header, which screen readers read as the row's name: "string 3,
// open Ab" after the open string's cell. Hidden, it is never drawn; written
// on each change of an open string, it would have the table lay out and
// repaint itself whole.
class RowHeaderItem : public QTableWidgetItem {
public:
    RowHeaderItem(const StringGrid& grid, int row) : grid_(grid), row_(row) {}

    QVariant data(int role) const override {
        if (role != Qt::DisplayRole || grid_.fixedCols == 0)
            return QTableWidgetItem::data(role);
        if (row_ < grid_.fixedRows)
            return qText(grid_.colNoun) + QStringLiteral(" numbers");
        return QStringLiteral("%1 %2, open %3")
            .arg(qText(grid_.rowNoun))
            .arg(row_)
            .arg(qText(grid_.cell(0, row_)));
    }

private:
    const StringGrid& grid_;
    int row_;
};

// Draws the grid's headers as a fretboard's: each string's number before its
// open note, and the inlay markers under the fret numbers (a double one at
// the octave). Only drawn: the cells' texts and what a screen reader reads
// of them stay as they are.
class FretboardDelegate : public QStyledItemDelegate {
public:
    FretboardDelegate(const StringGrid& grid, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid) {}

    // The room before an open note for its string's number.
    static int numberWidth(const QFont& font) {
        return QFontMetrics(numberFont(font)).horizontalAdvance(QStringLiteral("10")) + 4;
    }

    static int markers(int fret) {
        switch (fret) {
        case 3:
        case 5:
        case 7:
        case 9:
        case 15:
        case 17:
        case 19:
        case 21:
        case 24:
            return 1;
        case 12:
            return 2;
        default:
            return 0;
        }
    }

    // A cell as the style draws it, with a string's number or the inlay
    // markers where the board has them, copied from its look once drawn
    // (view/cell_images.h): a pedal repaints its strings' rows at the cost
    // of copying them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString extra =
            QString::number(numberOf(index)) + QLatin1Char('/') + QString::number(markersOf(index));
        paintCellImage(painter, item, extra,
                       [this, &index](QPainter* onto, const QStyleOptionViewItem& at) {
                           drawCell(onto, at, index);
                       });
    }

private:
    // What the cell shows beside its text: a string's number, or the
    // fret's markers; nothing (0) for a plain cell.
    int numberOf(const QModelIndex& index) const {
        return index.row() >= grid_.fixedRows && index.column() < grid_.fixedCols ? index.row() : 0;
    }
    int markersOf(const QModelIndex& index) const {
        return index.row() < grid_.fixedRows ? markers(index.column()) : 0;
    }

    void drawCell(QPainter* painter, QStyleOptionViewItem item, const QModelIndex& index) const {
        const QWidget* view = item.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        const bool numbered = numberOf(index) > 0;
        const bool marked = markersOf(index) > 0;
        if (!numbered && !marked) {
            style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
            return;
        }
        const QString text = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
        painter->save();
        // Left to right, as the whole board: "F#" never reads "#F".
        painter->setLayoutDirection(Qt::LeftToRight);
        const bool selected = item.state & QStyle::State_Selected;
        const QColor ink =
            item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QRect textRect = item.rect;
        if (numbered) {
            const int room = numberWidth(item.font);
            painter->setFont(numberFont(item.font));
            painter->setPen(selected ? ink : item.palette.color(QPalette::Mid).darker(150));
            painter->drawText(
                QRect(item.rect.left(), item.rect.top(), room - 2, item.rect.height()),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(index.row()));
            textRect.setLeft(textRect.left() + room);
        }
        const int dots = marked ? markers(index.column()) : 0;
        const int radius = std::max(2, item.rect.height() / 12);
        // The number moves up to leave the markers their own room.
        if (dots > 0)
            textRect.setBottom(textRect.bottom() - 2 * radius);
        painter->setFont(item.font);
        painter->setPen(ink);
        painter->drawText(textRect, item.displayAlignment, text);
        if (dots > 0) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(ink);
            const QPointF centre(item.rect.center().x() + 0.5, item.rect.bottom() - radius);
            for (int dot = 0; dot < dots; ++dot) {
                const qreal shift = dots == 1 ? 0.0 : (dot == 0 ? -2.0 : 2.0) * radius;
                painter->drawEllipse(centre + QPointF(shift, 0), radius, radius);
            }
        }
        painter->restore();
    }

    static QFont numberFont(const QFont& font) {
        QFont small = font;
        small.setBold(false);
        if (font.pixelSize() > 0)
            small.setPixelSize(std::max(8, font.pixelSize() * 11 / 19));
        else
            small.setPointSizeF(std::max(6.0, font.pointSizeF() * 11 / 19));
        return small;
    }

    const StringGrid& grid_;
};

} // namespace

int fretboardNumberWidth(const QFont& font) {
    return FretboardDelegate::numberWidth(font);
}

// ---- Any control -------------------------------------------------------------

QString ControlWidget::spokenName(const Control& control) const {
    return qText(control.accessibleName.empty() ? control.caption() : control.accessibleName);
}

void ControlWidget::showSpokenName(const QString& name) {
    if (widget().accessibleName() != name)
        widget().setAccessibleName(name);
}

void ControlWidget::place(const Bounds& bounds) {
    widget().setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

// ---- Label -----------------------------------------------------------------

LabelWidget::LabelWidget(Label& label, QWidget* parent) : QLabel(parent), label_(label) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}

// A label sizes itself to its caption, as the layout expects.
void LabelWidget::showCaption() {
    setText(qText(label_.caption()));
    adjustSize();
}

void LabelWidget::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

// An indicator reads as its toggle and state, "pedal A: DN", or "knee lever
// LKL: released" where its caption would only repeat the lever's name.
QString LabelWidget::spokenName(const Control& control) const {
    if (control.accessibleName.empty())
        return qText(control.caption());
    const std::string& state =
        control.spoken().state.empty() ? control.caption() : control.spoken().state;
    return qText(control.accessibleName) + QStringLiteral(": ") + qText(state);
}

void LabelWidget::place(const Bounds& bounds) {
    move(bounds.left, bounds.top);
}

// ---- Button ----------------------------------------------------------------

ButtonWidget::ButtonWidget(Button& button, QWidget* parent) : QPushButton(parent), button_(button) {
    connect(this, &QPushButton::clicked, this, [this] {
        if (shift_)
            button_.userShiftClick();
        else
            button_.userClick();
    });
}

// A click with Shift held, by the mouse or by Space, is the button's
// Shift+click.
void ButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    shift_ = event->modifiers().testFlag(Qt::ShiftModifier);
    QPushButton::mouseReleaseEvent(event);
    shift_ = false;
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* event) {
    shift_ = event->modifiers().testFlag(Qt::ShiftModifier);
    QPushButton::keyReleaseEvent(event);
    shift_ = false;
}

// Return and Enter press a focused button as Space does; Qt leaves them to a
// dialog's default button, and this window has none.
void ButtonWidget::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// The style's focus ring is a blue that barely shows against the grey window;
// a ring in the window's text colour reads against both the face and the
// window. Like the style's, it follows the keyboard only.
void ButtonWidget::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(this);
    painter.setPen(QPen(toQColor(Color::clWindowText), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ButtonWidget::showCaption() {
    setText(qText(button_.caption()));
}

// ---- RadioButton -----------------------------------------------------------

RadioButtonWidget::RadioButtonWidget(RadioButton& radio, QWidget* parent)
    : QRadioButton(parent), radio_(radio) {}

void RadioButtonWidget::showCaption() {
    const QSignalBlocker blocker(this);
    setText(qText(radio_.caption()));
}

void RadioButtonWidget::nextCheckState() {
    radio_.userClick();
}

// The focus frame round the whole button, indicator and caption.
void RadioButtonWidget::paintEvent(QPaintEvent* event) {
    QRadioButton::paintEvent(event);
    if (!showsKeyboardFocus(*this))
        return;
    QPainter painter(this);
    drawFocusFrame(painter, rect(), palette().color(backgroundRole()));
}

void RadioButtonWidget::watchOwn() {
    checked_ = Connection<>(radio_.checkedChanged, [this] { showOwn(); });
}

void RadioButtonWidget::showOwn() {
    if (isChecked() == radio_.checked())
        return;
    const QSignalBlocker blocker(this);
    // Qt will not uncheck the checked button of an exclusive group by itself;
    // the control has already checked another one, or will at once.
    setAutoExclusive(false);
    setChecked(radio_.checked());
    setAutoExclusive(true);
    // Tab stops at the checked button of a group, however it was checked.
    if (radio_.checked()) {
        for (auto* sibling :
             parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            sibling->setFocusPolicy(sibling == this ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// ---- GroupBox --------------------------------------------------------------

GroupBoxWidget::GroupBoxWidget(GroupBox& group, QWidget* parent)
    : QGroupBox(parent), group_(group) {
    // Left, even where the desktop's direction would turn a plain "left" round.
    setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
}

void GroupBoxWidget::showCaption() {
    setTitle(qText(group_.caption()));
}

// A click on the frame, the caption or the empty inside; the radio buttons
// inside take their own clicks.
void GroupBoxWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QGroupBox::mousePressEvent(event);
}

void GroupBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    QGroupBox::mouseReleaseEvent(event);
    if (clicked)
        group_.userClick();
}

// ---- Grid ------------------------------------------------------------------

GridWidget::GridWidget(StringGrid& grid, QWidget* parent)
    : QTableWidget(grid.rowCount(), grid.colCount(), parent), grid_(grid) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(grid.defaultColWidth);
    verticalHeader()->setDefaultSectionSize(grid.defaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Strings of one fret can be picked together (ctrl or shift and a click,
    // shift and the arrows), for the chord tools to name what they sound.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab leaves the grid; arrows move within it

    makeItems(0, 0);

    // The fixed column is a second view of the same cells laid over the
    // first column, so it does not scroll with the frets.
    fixedColumn_ = new QTableView(this);
    fixedColumn_->setModel(model());
    fixedColumn_->setSelectionModel(selectionModel());
    fixedColumn_->setFocusPolicy(Qt::NoFocus);
    fixedColumn_->horizontalHeader()->hide();
    fixedColumn_->verticalHeader()->hide();
    fixedColumn_->verticalHeader()->setMinimumSectionSize(1);
    fixedColumn_->verticalHeader()->setDefaultSectionSize(grid.defaultRowHeight);
    fixedColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedColumn_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedColumn_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fixedColumn_->setFrameShape(QFrame::NoFrame);
    fixedColumn_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int col = grid.fixedCols; col < grid.colCount(); ++col)
        fixedColumn_->setColumnHidden(col, true);
    fixedColumn_->setColumnWidth(0, grid.defaultColWidth);
    viewport()->stackUnder(fixedColumn_);
    auto* delegate = new FretboardDelegate(grid, this);
    setItemDelegate(delegate);
    fixedColumn_->setItemDelegate(delegate);
    // Whole columns only (see updateGeometries).
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int step = horizontalScrollBar()->singleStep();
        if (step > 1 && value % step != 0)
            horizontalScrollBar()->setValue((value + step / 2) / step * step);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fixedColumn_->verticalScrollBar(),
            &QScrollBar::setValue);
    placeFixedColumn();
}

// The headers are hidden, but screen readers read them as the names of the
// columns and rows: "fret 5", "string 3, open Ab".
void GridWidget::makeItems(int fromRow, int fromCol) {
    const StringGrid& grid = grid_;
    for (int col = fromCol; col < grid.colCount(); ++col)
        setHorizontalHeaderItem(
            col, new QTableWidgetItem(QStringLiteral("%1 %2").arg(qText(grid.colNoun)).arg(col)));
    for (int row = fromRow; row < grid.rowCount(); ++row)
        setVerticalHeaderItem(row, new RowHeaderItem(grid_, row));

    const QBrush header(toQColor(Color::clBtnFace));
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int col = row < fromRow ? fromCol : 0; col < grid.colCount(); ++col) {
            auto* item = new GridCellItem(grid_, col, row);
            item->setTextAlignment(Qt::AlignCenter);
            if (row < grid.fixedRows || col < grid.fixedCols) {
                // An open string is a cell a person may select with the
                // fretted ones; the fret numbers are not.
                item->setFlags(row < grid.fixedRows ? Qt::ItemIsEnabled
                                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setBackground(header);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            setItem(row, col, item);
        }
    }
}

void GridWidget::followSize() {
    const int rows = rowCount();
    const int cols = columnCount();
    if (rows == grid_.rowCount() && cols == grid_.colCount())
        return;
    setRowCount(grid_.rowCount());
    setColumnCount(grid_.colCount());
    if (grid_.rowCount() > rows || grid_.colCount() > cols)
        makeItems(std::min(rows, grid_.rowCount()), std::min(cols, grid_.colCount()));
    for (int col = grid_.fixedCols; col < grid_.colCount(); ++col)
        fixedColumn_->setColumnHidden(col, true);
    showOwn();
}

void GridWidget::watchOwn() {
    cells_ =
        Connection<int, int>(grid_.cellChanged, [this](int col, int row) { showCell(col, row); });
    descriptions_ = Connection<>(grid_.descriptionsChanged, [this] { showDescriptions(); });
}

void GridWidget::showOwn() {
    for (int row = 0; row < grid_.rowCount(); ++row) {
        for (int col = 0; col < grid_.colCount(); ++col)
            showCell(col, row);
    }
}

void GridWidget::showCell(int col, int row) {
    QTableWidgetItem* cell = item(row, col);
    const QString text = qText(grid_.cell(col, row));
    if (cell->text() == text)
        return;
    {
        const QSignalBlocker blocker(this);
        // The views are told once a row (tellViews): a switch of the tuning
        // writes every cell, and each cell's own notice grew the region to
        // repaint one rectangle at a time.
        const QSignalBlocker quiet(model());
        cell->setText(text);
    }
    if (changed_.empty()) // the first cell written since the views were told
        QMetaObject::invokeMethod(
            this, [this] { tellViews(); }, Qt::QueuedConnection);
    const auto at = static_cast<std::size_t>(row);
    if (changed_.size() <= at)
        changed_.resize(at + 1);
    ChangedCols& cols = changed_[at];
    cols.first = std::min(cols.first, col);
    cols.last = std::max(cols.last, col);
    // A screen reader may hold the cell's name from before.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
            table && table->tableInterface()) {
            if (QAccessibleInterface* spoken = table->tableInterface()->cellAt(row, col)) {
                QAccessibleEvent renamed(spoken, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&renamed);
            }
        }
    }
}

void GridWidget::tellViews() {
    std::vector<ChangedCols> changed;
    changed.swap(changed_);
    const QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    const QSignalBlocker blocker(this); // the cells are shown, not edited
    for (int row = 0; row < std::min(rowCount(), static_cast<int>(changed.size())); ++row) {
        const ChangedCols& cols = changed[static_cast<std::size_t>(row)];
        const int last = std::min(cols.last, columnCount() - 1);
        if (cols.first <= last)
            Q_EMIT model()->dataChanged(model()->index(row, cols.first), model()->index(row, last),
                                        roles);
    }
}

void GridWidget::showDescriptions() {
    if (!QAccessible::isActive() || rowCount() == 0 || columnCount() == 0)
        return;
    QAccessibleTableModelChangeEvent changed(this, QAccessibleTableModelChangeEvent::DataChanged);
    changed.setFirstRow(0);
    changed.setFirstColumn(0);
    changed.setLastRow(rowCount() - 1);
    changed.setLastColumn(columnCount() - 1);
    QAccessible::updateAccessibility(&changed);
}

void GridWidget::sizeCells(int pinnedWidth, int columnWidth, int rowHeight) {
    for (int col = 0; col < columnCount(); ++col)
        setColumnWidth(col, col < grid_.fixedCols ? pinnedWidth : columnWidth);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    fixedColumn_->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int row = 0; row < rowCount(); ++row) {
        setRowHeight(row, rowHeight);
        fixedColumn_->setRowHeight(row, rowHeight);
    }
    for (int col = 0; col < grid_.fixedCols; ++col)
        fixedColumn_->setColumnWidth(col, pinnedWidth);
    placeFixedColumn();
}

void GridWidget::placeFixedColumn() {
    if (!fixedColumn_ || grid_.fixedCols == 0)
        return;
    const int width = columnWidth(0) + (showGrid() ? 1 : 0);
    fixedColumn_->setGeometry(frameWidth(), frameWidth(), width, viewport()->height());
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    placeFixedColumn();
}

void GridWidget::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    // Qt's own focus mark on a cell is faint, and the grid shows no other;
    // like the buttons' focus rings, this one follows the keyboard only.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawRect(visualRect(current).adjusted(1, 1, -1, -1));
}

// The frets scroll a whole column at a time, so the column beside the pinned
// one always shows whole: scrolled by pixels, the last position leaves it cut,
// its text hidden under the pin and a blank sliver showing. (Qt's scrolling
// by items does the same at its last position, aligning the last column with
// the right edge.) The last position is rounded up, leaving the blank past
// the last fret instead.
void GridWidget::updateGeometries() {
    QTableWidget::updateGeometries();
    const int step = columnWidth(grid_.fixedCols);
    QScrollBar* bar = horizontalScrollBar();
    if (!fixedColumn_ || step <= 0 || bar->maximum() == 0)
        return;
    const int shown = std::max(1, (viewport()->width() - fixedColumn_->width()) / step);
    bar->setRange(0, (bar->maximum() + step - 1) / step * step);
    bar->setSingleStep(step);
    bar->setPageStep(shown * step);
    // Qt's own range has just clamped the position; the last one is further.
    bar->setValue((bar->value() + step / 2) / step * step);
}

// The keyboard starts on the first note cell and stays among the notes: the
// fret numbers and the open strings are headers.
QModelIndex GridWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!currentIndex().isValid())
        return model()->index(grid_.fixedRows, grid_.fixedCols);
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    if (!next.isValid())
        return next;
    return model()->index(std::max(next.row(), grid_.fixedRows),
                          std::max(next.column(), grid_.fixedCols));
}

// A cell is in view when it is clear of the pinned column too.
void GridWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.column() < grid_.fixedCols)
        return;
    QTableWidget::scrollTo(index, hint);
    QScrollBar* bar = horizontalScrollBar();
    while (visualRect(index).right() >= viewport()->width() && bar->value() < bar->maximum())
        bar->setValue(bar->value() + bar->singleStep());
    while (visualRect(index).left() < fixedColumn_->width() - 1 && bar->value() > bar->minimum())
        bar->setValue(bar->value() - bar->singleStep());
}

// ---- Edit ------------------------------------------------------------------

EditWidget::EditWidget(Edit& edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
    // The box takes any text; the default cap would cut a long paste short.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit_.userEdit(text.toStdString()); });
}

void EditWidget::watchOwn() {
    text_ = Connection<>(edit_.textChanged, [this] { showOwn(); });
}

void EditWidget::showOwn() {
    const QString text = qText(edit_.text());
    if (this->text() == text)
        return;
    const QSignalBlocker blocker(this);
    setText(text);
}

// ---- ListBox ---------------------------------------------------------------

ListBoxWidget::ListBoxWidget(ListBox& list, QWidget* parent) : QListWidget(parent), list_(list) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    for (const std::string& text : list.items) {
        auto* item = new QListWidgetItem(qText(text), this);
        item->setSizeHint(QSize(0, list.itemHeight));
    }
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionMade(); });
}

void ListBoxWidget::selectionMade() {
    if (mirroring_)
        return;
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.size() == 1)
        list_.userSelect(selected.first().row());
    showOwn();
}

// The widget never selects by itself: it asks the control, which selects and
// runs the list's click; the selection shown follows from the control.
void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        list_.userSelect(index.row());
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent*) {}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    default:
        QListWidget::keyPressEvent(event);
        return;
    }
    const QModelIndex index =
        list_.itemIndex() < 0 ? model()->index(0, 0) : moveCursor(action, event->modifiers());
    if (index.isValid())
        list_.userSelect(index.row());
    event->accept();
}

// The focus frame round the current entry, or round the whole list while
// none is current.
void ListBoxWidget::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!showsKeyboardFocus(*this))
        return;
    const QModelIndex current = currentIndex();
    const bool selected = current.isValid() && selectionModel()->isSelected(current);
    QPainter painter(viewport());
    drawFocusFrame(painter, current.isValid() ? visualRect(current) : viewport()->rect(),
                   palette().color(selected ? QPalette::Highlight : QPalette::Base));
}

void ListBoxWidget::watchOwn() {
    itemIndex_ = Connection<>(list_.itemIndexChanged, [this] { showOwn(); });
}

void ListBoxWidget::showOwn() {
    const QScopedValueRollback mirroring(mirroring_, true);
    const QSignalBlocker blocker(this);
    const int index = list_.itemIndex();
    if (index < 0) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

} // namespace tolvane::view
