// Where a widget shows on the screen, and a rectangle as a failure message
// words it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <string>

namespace tolvane::tests {

// "x,y wxh".
inline std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// A window's frame, or the part of a child that its parents show (a scroll
// area shows only its viewport).
inline QRect onScreen(const QWidget& w) {
    if (w.isWindow())
        return w.frameGeometry();
    QRect shown(w.mapToGlobal(QPoint()), w.size());
    for (const QWidget* p = w.parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        shown &= QRect(p->mapToGlobal(QPoint()), p->size());
    return shown;
}

} // namespace tolvane::tests
