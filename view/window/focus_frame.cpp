/*
 * Measures how far two colours differ in luminance and uses that to choose a frame colour that
 * stands out from its background, then strokes it inside the given rectangle.
 */
#include "focus_frame.h"

#include "palette.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tolvane::view {

namespace {

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor& color) {
    // Undoes the sRGB gamma curve, since the weighted sum below holds only for linear light.
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the arguments does not matter: equal colours give 1, black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double Enough = 3.0;

} // namespace

bool showsKeyboardFocus(const QWidget& widget) {
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QColor focusFrameColor(const QColor& background) {
    const QColor text = toQColor(Color::clWindowText);
    if (contrast(text, background) >= Enough)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58 and passes Enough on any
    // opaque background.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

void drawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(focusFrameColor(background), 2));
    // The pen straddles its path, so a one-pixel inset keeps the stroke inside: a 20 by 10 rect at
    // the origin gets a path from (1, 1) to (19, 9).
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace tolvane::view
