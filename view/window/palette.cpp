#include "palette.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

namespace tolvane::view {

QColor toQColor(Color color) {
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case Color::clBtnShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case Color::clLime:
        return QColor(0, 255, 0);
    case Color::clWindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case Color::cl3DDkShadow:
        // The darkest of the 3D edges: as dark as text, or darker, so that a
        // caption drawn in it never reads as a disabled one.
        return std::min(
            palette.color(QPalette::Active, QPalette::Shadow),
            palette.color(QPalette::Active, QPalette::WindowText),
            [](const QColor& a, const QColor& b) { return a.lightness() < b.lightness(); });
    case Color::clWindow:
        return palette.color(QPalette::Active, QPalette::Base);
    case Color::clBtnFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case Color::clYellow:
        return QColor(255, 255, 0);
    }
    return {};
}

std::optional<Color> colorFromQColor(const QColor& color) {
    using enum Color;
    for (Color candidate :
         {clLime, clYellow, clBtnShadow, clWindowText, cl3DDkShadow, clWindow, clBtnFace}) {
        if (toQColor(candidate) == color)
            return candidate;
    }
    return std::nullopt;
}

} // namespace tolvane::view
