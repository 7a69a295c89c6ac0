// Keeps one widget showing what its control holds. A binding copies every
// property the control announces into the widget once, when it is made, and
// then holds one connection a property: caption, colour, visibility, what a
// screen reader is told, and the kind's own (checked, text, item index,
// cells). It only ever writes into the widget, under a QSignalBlocker where
// Qt would emit, so mirroring never reaches back into a control or runs a
// handler.
#pragma once

#include "controls/controls.h"

#include <vector>

class QWidget;

namespace tolvane::view {

class Binding {
public:
    // The widget must be the one view/widgets.h (or FormWindow, for the
    // form) makes for the control's kind, and live as long as the binding.
    Binding(Control& control, QWidget& widget);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    void showCaption();
    void showColor();
    void showVisible();
    void showSpoken();
    void showOwn(); // the kind's own property
    void showCell(int col, int row);

    Control& control_;
    QWidget& widget_;
    std::vector<Connection<>> properties_;
    Connection<int, int> cells_;
    Connection<int, int> descriptions_;
    bool pressed_ = false; // as screen readers were last told
};

} // namespace tolvane::view
