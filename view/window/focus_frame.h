// The frame that shows where the keyboard's focus is. The style's own mark
// (a pale blue outline, a light tint) barely differs from the grey window
// and the white list around it; this frame differs by at least 3:1 from what
// it is drawn over, as WCAG asks of a focus indicator. Like the style's, it
// shows only once the keyboard has moved the focus, not after a click.
#pragma once

#include <QColor>

class QPainter;
class QRect;
class QWidget;

namespace tolvane::view {

// Whether the widget has the focus and the keyboard brought it there.
bool showsKeyboardFocus(const QWidget& widget);

// The colour of a focus frame drawn over `background`: the window's text
// colour where it differs enough, else black or white, whichever differs
// more.
QColor focusFrameColor(const QColor& background);

// A two-pixel frame just inside `rect`.
void drawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background);

} // namespace tolvane::view
