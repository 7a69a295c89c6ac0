// The keyboard's way into the window and the Help menu, over the form: the
// key of each pedal and knee lever of TSteelGuitar, and the Help menu with
// the program's version and the guide installed with it. Glue between the
// form and the view, at the level of the entry: it sees both.
#pragma once

#include "form/steel.h"
#include "view/window/main_window.h"

#include <QList>

class QAction;
class QMenu;

namespace tolvane {

// One key a pedal and knee lever, in the whole window (view/window/pedal_keys.h).
QList<QAction*> attachPedalKeys(TSteelGuitar& form, view::MainWindow& window);

// The Help menu, as the menu bar's last.
QMenu* attachHelp(view::MainWindow& window);

// File > Quit (Ctrl+Q), the File menu's last item: closes the window as its
// close button does, asking first about unsaved changes.
QAction* attachQuit(view::MainWindow& window);

} // namespace tolvane
