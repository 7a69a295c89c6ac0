// How the window's colours look on this desktop.
#pragma once

#include "controls/controls.h"

#include <QColor>

#include <optional>

namespace tolvane::view {

// The system colours come from the desktop's palette; clLime is pure green.
QColor toQColor(Color color);

// The colour name of a painted colour, where it is one of the window's.
std::optional<Color> colorFromQColor(const QColor& color);

} // namespace tolvane::view
