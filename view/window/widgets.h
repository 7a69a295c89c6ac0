// One Qt widget for each kind of control. A widget shows what its control
// holds and sends a person's input into it as the control's user operation;
// it keeps no state of its own. Its show functions are called by its binding
// (binding.h), never by itself; mirroring a change never calls back into the
// control, so no handler runs twice.
#pragma once

#include "base/signal.h"
#include "controls/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <limits>
#include <vector>

class QTableView;

namespace tolvane::view {

// What a binding asks of the widget that shows a control, whatever its kind:
// each kind mirrors what it draws, and is placed and named as it needs.
class ControlWidget {
public:
    ControlWidget() = default;
    ControlWidget(const ControlWidget&) = delete;
    ControlWidget& operator=(const ControlWidget&) = delete;
    virtual ~ControlWidget() = default;

    virtual QWidget& widget() = 0;
    // Kinds drawn without a caption show none; it may still be their
    // spoken name.
    virtual void showCaption() {}
    // The kind's own property (checked, text, item index, cells), shown now
    // and, once watchOwn has been called, whenever the control announces it.
    virtual void showOwn() {}
    virtual void watchOwn() {}
    virtual void showVisible(bool visible) { widget().setVisible(visible); }
    // What a screen reader calls the control: its accessible name where the
    // layout gives one, else its caption.
    virtual QString spokenName(const Control& control) const;
    virtual void showSpokenName(const QString& name);
    // Where the layout puts the control.
    virtual void place(const Bounds& bounds);
};

class LabelWidget : public QLabel, public ControlWidget {
public:
    LabelWidget(Label& label, QWidget* parent);

    QWidget& widget() override { return *this; }
    void showCaption() override;
    QString spokenName(const Control& control) const override;
    // A label sizes itself to its caption.
    void place(const Bounds& bounds) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    Label& label_;
};

class ButtonWidget : public QPushButton, public ControlWidget {
public:
    ButtonWidget(Button& button, QWidget* parent);

    Button& control() const { return button_; }
    QWidget& widget() override { return *this; }
    void showCaption() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Button& button_;
    bool shift_ = false; // the click under way is a Shift+click
};

class RadioButtonWidget : public QRadioButton, public ControlWidget {
public:
    RadioButtonWidget(RadioButton& radio, QWidget* parent);

    RadioButton& control() const { return radio_; }
    QWidget& widget() override { return *this; }
    void showCaption() override;
    void showOwn() override; // checked
    void watchOwn() override;

protected:
    // A click or an arrow key asks the control to check the button; the
    // check mark follows from the control.
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    RadioButton& radio_;
    Connection<> checked_;
};

class GroupBoxWidget : public QGroupBox, public ControlWidget {
public:
    GroupBoxWidget(GroupBox& group, QWidget* parent);

    QWidget& widget() override { return *this; }
    void showCaption() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    GroupBox& group_;
    bool pressed_ = false;
};

// The grid. Its first row and column are drawn as headers; the first column
// stays in view while the others scroll sideways, a whole column at a time.
// The keyboard moves among the note cells, and the current one is framed
// while the keyboard has brought the focus here.
//
// Only a changed cell is written and repainted. What is read rather than
// seen (a cell's place and description, a row's name) is worked out from the
// grid when asked for: a tooltip shown, a screen reader reading.
// The room a grid's pinned column needs, beside its open note, for a
// string's number drawn in `font`, the grid's.
int fretboardNumberWidth(const QFont& font);

class GridWidget : public QTableWidget, public ControlWidget {
public:
    GridWidget(StringGrid& grid, QWidget* parent);

    StringGrid& control() const { return grid_; }
    QWidget& widget() override { return *this; }
    void showOwn() override; // every cell
    void watchOwn() override;
    // Shows the cell's text.
    void showCell(int col, int row);
    // Tells a screen reader that the cells may be described otherwise; a
    // tooltip asks for its text when it shows.
    void showDescriptions();
    // Sizes the cells: the pinned columns, every other column and every row.
    void sizeCells(int pinnedWidth, int columnWidth, int rowHeight);
    // Takes the grid's number of rows and columns, as it is now.
    void followSize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void placeFixedColumn();
    // Makes the items of rows and columns from `fromRow` and `fromCol` on.
    void makeItems(int fromRow, int fromCol);
    // Tells the views which cells were written since they were last told,
    // a range of columns a row, once the writing handler has returned.
    void tellViews();
    StringGrid& grid_;
    QTableView* fixedColumn_ = nullptr;
    struct ChangedCols {
        int first = std::numeric_limits<int>::max();
        int last = -1;
    };
    // By row, since the views were last told; tellViews is on its way
    // while it holds any.
    std::vector<ChangedCols> changed_;
    Connection<int, int> cells_;
    Connection<> descriptions_;
};

class EditWidget : public QLineEdit, public ControlWidget {
public:
    EditWidget(Edit& edit, QWidget* parent);

    Edit& control() const { return edit_; }
    QWidget& widget() override { return *this; }
    void showOwn() override; // the text
    void watchOwn() override;

private:
    Edit& edit_;
    Connection<> text_;
};

class ListBoxWidget : public QListWidget, public ControlWidget {
public:
    ListBoxWidget(ListBox& list, QWidget* parent);

    QWidget& widget() override { return *this; }
    void showOwn() override; // the item index
    void watchOwn() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A selection the widget did not mirror from the control was made by
    // someone else (a screen reader, a key Qt handles itself): it goes to
    // the control as a person's selection, and the widget then shows again
    // what the control holds.
    void selectionMade();
    ListBox& list_;
    bool mirroring_ = false;
    Connection<> itemIndex_;
};

} // namespace tolvane::view
