// One Qt widget for each kind of control. A widget shows what its control
// holds and sends a person's input into it as the control's user operation;
// it keeps no state of its own. Its show functions are called by its binding
// (binding.h), never by itself; mirroring a change never calls back into the
// control, so no handler runs twice.
#pragma once

#include "controls/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

class QTableView;

namespace tolvane::view {

class LabelWidget : public QLabel {
public:
    LabelWidget(Label& label, QWidget* parent);

    void showCaption();
    void showColor();

protected:
    void changeEvent(QEvent* event) override;

private:
    Label& label_;
};

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(Button& button, QWidget* parent);

    Button& control() const { return button_; }
    void showCaption();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Button& button_;
};

class RadioButtonWidget : public QRadioButton {
public:
    RadioButtonWidget(RadioButton& radio, QWidget* parent);

    RadioButton& control() const { return radio_; }
    void showCaption();
    void showChecked();

protected:
    // A click or an arrow key asks the control to check the button; the
    // check mark follows from the control.
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    RadioButton& radio_;
};

class GroupBoxWidget : public QGroupBox {
public:
    GroupBoxWidget(GroupBox& group, QWidget* parent);

    void showCaption();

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
class GridWidget : public QTableWidget {
public:
    GridWidget(StringGrid& grid, QWidget* parent);

    // Shows the cell's text; a cell of the fixed column renames its row's
    // header too, which screen readers read as the row's name.
    void showCell(int col, int row);
    // Shows the cell's description as its tooltip and what screen readers
    // read after its name.
    void showDescription(int col, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void placeFixedColumn();
    StringGrid& grid_;
    QTableView* fixedColumn_ = nullptr;
};

class EditWidget : public QLineEdit {
public:
    EditWidget(Edit& edit, QWidget* parent);

    Edit& control() const { return edit_; }
    void showText();

private:
    Edit& edit_;
};

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(ListBox& list, QWidget* parent);

    void showItemIndex();

    void keyboardSearch(const QString&) override {}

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
};

} // namespace tolvane::view
