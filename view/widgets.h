// One Qt widget for each kind of control. A widget shows what its control
// holds and sends a person's input into it as the control's user operation;
// it keeps no state of its own. Mirroring a change never calls back into the
// control, so no handler runs twice.
#pragma once

#include "controls/controls.h"
#include "subscription.h"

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

protected:
    void changeEvent(QEvent* event) override;

private:
    void showCaption();
    void showColor();
    Label& label_;
    Subscription<> caption_;
    Subscription<> color_;
};

class ButtonWidget : public QPushButton {
public:
    ButtonWidget(Button& button, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Button& button_;
};

class RadioButtonWidget : public QRadioButton {
public:
    RadioButtonWidget(RadioButton& radio, QWidget* parent);

protected:
    // A click or an arrow key asks the control to check the button; the
    // check mark follows from the control.
    void nextCheckState() override;

private:
    void showChecked();
    RadioButton& radio_;
    Subscription<> checked_;
};

class GroupBoxWidget : public QGroupBox {
public:
    GroupBoxWidget(GroupBox& group, QWidget* parent);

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void showCell(int col, int row);
    void showDescription(int col, int row);
    void placeFixedColumn();
    StringGrid& grid_;
    QTableView* fixedColumn_ = nullptr;
    Subscription<int, int> cell_;
    Subscription<int, int> description_;
};

class EditWidget : public QLineEdit {
public:
    EditWidget(Edit& edit, QWidget* parent);

private:
    void showText();
    Edit& edit_;
    Subscription<> text_;
};

class ListBoxWidget : public QListWidget {
public:
    ListBoxWidget(ListBox& list, QWidget* parent);

    void keyboardSearch(const QString&) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showItemIndex();
    ListBox& list_;
    Subscription<> itemIndex_;
};

} // namespace tolvane::view
