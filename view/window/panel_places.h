// Where the main window's panels were: docked in which area, floating where,
// shown or closed. Kept in the settings as the window closes and given back
// at the next start, so that the window opens as the person left it.
#pragma once

class QMainWindow;
class QSettings;

namespace tolvane::view {

// Puts the window's panels where the settings remember them, if they do, and
// remembers them there each time the window closes. Call once every panel is
// docked, before the window shows. Without settings nothing is remembered.
// Settings from another version of the window, or unreadable, leave the
// panels where they are.
void rememberPanelPlaces(QMainWindow& window, QSettings* settings);

} // namespace tolvane::view
