#include "compose.h"

#include "chord_wiring.h"
#include "export_tool.h"
#include "keys_tool.h"
#include "sound_tool.h"
#include "tuning_tool.h"

#include "form/degrees.h"

#include "view/chords/chord_dock.h"
#include "view/chords/chord_tools_widget.h"
#include "view/tuning/tuner_seat.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/panel_places.h"

#include <memory>

namespace tolvane {

FormObservers::FormObservers(TSteelGuitar& form)
    : announcer_(form), degrees_(describeDegrees(form)) {}

Composition composeMainWindow(TSteelGuitar& form, view::MainWindow& window) {
    Composition composed;
    attachExport(form, window);
    composed.sound = new SteelSound(form, window);
    SteelSound* sound = composed.sound;
    composed.chords =
        attachChordsPanel(form, window, [sound](bool strum) { sound->playSelection(strum); });
    view::addToToolsMenu(*window.menuBar(), composed.chords);
    composed.chordsPanel = window.findChild<view::ChordsPanel*>(QStringLiteral("chordsPanel"));
    // The Tuning panel, its host and the tuner's seat view are built when
    // first shown or used: most starts never open them.
    composed.tuning = view::createTuningPanel(
        [&form, &window] {
            return std::make_shared<SteelTuningHost>(
                form, [&window](const copedent::Copedent& c) { window.rememberChanged(c); });
        },
        window);
    view::addToToolsMenu(*window.menuBar(), composed.tuning);
    composed.tuningPanel = window.findChild<view::TuningPanel*>(QStringLiteral("tuningPanel"));
    composed.tuningPanel->setSettings(window.settings());
    composed.tuner = view::createTunerSeat(*composed.tuningPanel, window);
    view::addToToolsMenu(*window.menuBar(), composed.tuner);
    // Both panels are tall: on one side of the board they share the height
    // as tabs, the one shown last in front.
    window.tabifyDockWidget(composed.chordsPanel, composed.tuningPanel);
    composed.chordsPanel->raise();
    view::rememberPanelPlaces(window, window.settings());
    // The window grows by the panels beside the form, which keeps its size
    // where the screen has room (see MainWindow::fitInto).
    composed.pedalKeys = attachPedalKeys(form, window);
    composed.help = attachHelp(window);
    composed.quit = attachQuit(window);
    window.resize(window.wholeSize());
    return composed;
}

} // namespace tolvane
