// Keeps one widget showing what its control holds. A binding copies every
// property the control announces into the widget once, when it is made, and
// then holds one connection a property every kind has: caption, colour,
// visibility, what a screen reader is told. The widget mirrors its kind's
// own (checked, text, item index, cells) itself once the binding asks it to.
// It only ever writes into the widget, under a QSignalBlocker where Qt would
// emit, so mirroring never reaches back into a control or runs a handler.
#pragma once

#include "controls/controls.h"

#include <vector>

namespace tolvane::view {

class ControlWidget;

class Binding {
public:
    // The widget must be the one view/window/widgets.h (or FormWindow, for the
    // form) makes for the control's kind, and live as long as the binding.
    Binding(Control& control, ControlWidget& widget);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    void showCaption();
    void showColor();
    void showVisible();
    void showSpoken();
    void showEnabled();

    Control& control_;
    ControlWidget& widget_;
    std::vector<Connection<>> properties_;
    bool pressed_ = false;  // as screen readers were last told
    bool whyShown_ = false; // the tooltip says why the control is disabled
};

} // namespace tolvane::view
