// How the window's colours and fonts look on this desktop.
#pragma once

#include "controls/controls.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace tolvane::view {

// The system colours come from the desktop's palette; clLime is pure green.
QColor toQColor(Color color);

// The colour name of a painted colour, where it is one of the window's.
std::optional<Color> colorFromQColor(const QColor& color);

// The font as the layout names it; the face that stands in for a missing
// family is chosen once, at start-up (see fonts.h).
QFont toQFont(const Font& font);

} // namespace tolvane::view
