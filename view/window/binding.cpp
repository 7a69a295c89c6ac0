/*
 * Each show method reads the control's current value afresh and passes it to the widget, so it
 * serves both the first copy and later announcements. A caption change runs on into the spoken
 * name and, while the control is disabled, into the tooltip. The chain ends there, because
 * showEnabled does not call showSpoken.
 */
#include "binding.h"

#include "palette.h"
#include "view/qt_text.h"
#include "widgets.h"

#include <QAccessible>

namespace tolvane::view {

Binding::Binding(Control& control, ControlWidget& widget) : control_(control), widget_(widget) {
    showCaption();
    showColor();
    showVisible();
    showEnabled();
    widget.showOwn();
    properties_.emplace_back(control.captionChanged, [this] { showCaption(); });
    properties_.emplace_back(control.enabledChanged, [this] { showEnabled(); });
    properties_.emplace_back(control.colorChanged, [this] { showColor(); });
    properties_.emplace_back(control.visibleChanged, [this] { showVisible(); });
    properties_.emplace_back(control.spokenChanged, [this] { showSpoken(); });
    widget.watchOwn();
}

void Binding::showCaption() {
    widget_.showCaption();
    showSpoken();
}

void Binding::showColor() {
    QWidget& widget = widget_.widget();
    const QColor color = toQColor(control_.color());
    if (widget.palette().color(QPalette::Window) == color)
        return;
    // Starts from the widget's own palette, so its other colour roles survive the change.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

void Binding::showVisible() {
    widget_.showVisible(control_.visible());
}

// A disabled control's tooltip says why, as its description does to a
// screen reader.
void Binding::showEnabled() {
    QWidget& widget = widget_.widget();
    if (widget.isEnabled() != control_.enabled())
        widget.setEnabled(control_.enabled());
    // Once the control is enabled again, the first call gets past this check, clears the reason
    // with an empty tooltip and resets whyShown_; later calls return here.
    if (control_.enabled() && !whyShown_)
        return; // a tooltip set by others stays
    const QString why = control_.enabled() ? QString() : qText(control_.spoken().description);
    whyShown_ = !control_.enabled();
    if (widget.toolTip() != why)
        widget.setToolTip(why);
}

// Qt tells screen readers of a new name or description itself; a change of
// the pressed state it is told here.
void Binding::showSpoken() {
    QWidget& widget = widget_.widget();
    // The tooltip of a disabled control is its description, which may just have changed.
    if (!control_.enabled())
        showEnabled();
    widget_.showSpokenName(widget_.spokenName(control_));
    const QString description = qText(control_.spoken().description);
    if (widget.accessibleDescription() != description)
        widget.setAccessibleDescription(description);
    // A control without a pressed state counts as not pressed.
    const bool pressed = control_.spoken().pressed.value_or(false);
    if (pressed_ != pressed) {
        pressed_ = pressed;
        QAccessible::State changed;
        // These flags mark which states changed, not their new values, so both are set on release
        // too.
        changed.checked = true;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(&widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace tolvane::view
