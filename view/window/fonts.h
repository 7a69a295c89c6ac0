// The faces behind the layout's font names. The layout keeps the names it
// was drawn with ("MS Sans Serif", "Industrial736 BT"); where the desktop
// lacks them, a face of the same pixel height and weight stands in.
#pragma once

#include "controls/controls.h"

#include <QFont>

namespace tolvane::view {

// Loads the faces that ship with the set-up. Call once, after the
// QApplication exists and before any window is built.
void installFonts();

// The font to draw with for a layout font, on a screen of the given device
// pixel ratio; without one, the highest ratio of the desktop's screens.
QFont toQFont(const Font& font, qreal devicePixelRatio);
QFont toQFont(const Font& font);

} // namespace tolvane::view
