// The application's main window with everything in it beyond the form and
// its Copedent menu: the File menu's export and print, the chord tools and
// the Tuning panel docked beside the form and shown from the Tools menu, the
// Sound menu, the keys of the pedals and knee levers, and the Help menu. The
// panels are where the person left them last time, when the window has
// settings.
// The entry, the driver's window back end and the window tests compose the
// window through this one function, and observe the form through
// FormObservers, so that what they drive is what a player sees and hears.
#pragma once

#include "form/announcer.h"
#include "form/steel.h"
#include "view/window/main_window.h"

#include <QList>

class QAction;
class QMenu;

namespace tolvane::view {
class ChordsPanel;
class TuningPanel;
} // namespace tolvane::view

namespace tolvane {

class SteelSound;

struct Composition {
    QAction* chords = nullptr;
    view::ChordsPanel* chordsPanel = nullptr;
    QAction* tuning = nullptr;
    view::TuningPanel* tuningPanel = nullptr;
    QAction* tuner = nullptr; // Tools > Tuner: the seat view
    SteelSound* sound = nullptr;
    QList<QAction*> pedalKeys; // in the window's order, pedal A first
    QMenu* help = nullptr;
    QAction* quit = nullptr; // File > Quit
};

Composition composeMainWindow(TSteelGuitar& form, view::MainWindow& window);

// What the form tells a person beyond what its window draws: the sentences
// screen readers hear after each action (form/announcer.h) and the degrees
// the kept notes describe (form/degrees.h). Each is built here once, for
// whoever shows the form, before its window is made; the form outlives them.
class FormObservers {
public:
    explicit FormObservers(TSteelGuitar& form);
    FormObservers(const FormObservers&) = delete;
    FormObservers& operator=(const FormObservers&) = delete;

private:
    Announcer announcer_;
    Connection<const Action&> degrees_;
};

} // namespace tolvane
