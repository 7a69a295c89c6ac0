#include "keys_tool.h"

#include "view/help_menu.h"
#include "view/pedal_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>

#include <stdexcept>
#include <vector>

namespace tolvane {

QList<QAction*> attachPedalKeys(TSteelGuitar& form, view::MainWindow& window) {
    std::vector<view::PedalButton> buttons;
    for (int control = 0; control < copedent::ControlCount; ++control) {
        const Button& button = form.buttonOf(control);
        auto* widget = qobject_cast<QAbstractButton*>(window.formWindow().widgetFor(button.name()));
        if (!widget)
            throw std::logic_error("the window shows no button for " + button.name());
        buttons.push_back({widget, QString::fromStdString(button.accessibleName)});
    }
    return view::addPedalKeys(window, buttons);
}

QMenu* attachHelp(view::MainWindow& window) {
    // Installed, the guide lies in the prefix's share folder beside bin; run
    // from the build (the tests, a developer), in the sources.
    const QDir bin(QCoreApplication::applicationDirPath());
    return view::addHelpMenu(window, {QStringLiteral(TOLVANE_VERSION),
                                      {bin.filePath(QStringLiteral("../share/tolvane/guide.html")),
                                       QStringLiteral(TOLVANE_SOURCE_DATA_DIR "/guide.html")}});
}

} // namespace tolvane
