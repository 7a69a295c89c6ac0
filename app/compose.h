// The application's main window with everything in it beyond the form and
// its Copedent menu: the File menu's export and print, the chord tools and
// the Tuning panel in the Tools menu, the Sound menu, the keys of the pedals
// and knee levers, and the Help menu.
// The entry, the driver's window back end and the window tests compose the
// window through this one function, so that what they drive is what a
// player sees.
#pragma once

#include "form/steel.h"
#include "view/main_window.h"

#include <QList>

class QAction;
class QMenu;

namespace tolvane {

class SteelSound;

namespace view {
class TuningPanel;
}

struct Composition {
    QAction* chords = nullptr;
    QAction* tuning = nullptr;
    view::TuningPanel* tuningPanel = nullptr;
    SteelSound* sound = nullptr;
    QList<QAction*> pedalKeys; // in the window's order, pedal A first
    QMenu* help = nullptr;
};

Composition composeMainWindow(TSteelGuitar& form, view::MainWindow& window);

} // namespace tolvane
