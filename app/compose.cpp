#include "compose.h"

#include "chords_tool.h"
#include "export_tool.h"
#include "keys_tool.h"
#include "sound_tool.h"
#include "tuning_tool.h"

#include "view/chords_window.h"
#include "view/tuning_panel.h"

#include <memory>

namespace tolvane {

Composition composeMainWindow(TSteelGuitar& form, view::MainWindow& window) {
    Composition composed;
    attachExport(form, window);
    composed.sound = new SteelSound(form, window);
    SteelSound* sound = composed.sound;
    composed.chords = attachChordsTool(form, window.formWindow(),
                                       [sound](bool strum) { sound->playSelection(strum); });
    view::addToToolsMenu(*window.menuBar(), composed.chords);
    composed.tuning = view::createTuningPanel(
        std::make_shared<SteelTuningHost>(
            form, [&window](const copedent::Copedent& c) { window.rememberChanged(c); }),
        window);
    view::addToToolsMenu(*window.menuBar(), composed.tuning);
    composed.tuningPanel = window.findChild<view::TuningPanel*>(QStringLiteral("tuningPanel"));
    composed.tuningPanel->setSettings(window.settings());
    composed.pedalKeys = attachPedalKeys(form, window);
    composed.help = attachHelp(window);
    return composed;
}

} // namespace tolvane
