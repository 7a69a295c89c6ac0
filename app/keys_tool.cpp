#include "keys_tool.h"

#include "view/window/help_menu.h"
#include "view/window/pedal_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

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
    // The fretboard's letters and digits are the pedals' and levers'.
    if (QWidget* board = window.formWindow().widgetFor(form.StringGrid1.name()))
        view::letPedalKeysThrough(*board);
    return view::addPedalKeys(window, buttons);
}

QAction* attachQuit(view::MainWindow& window) {
    QMenuBar& bar = *window.menuBar();
    QMenu* file = nullptr;
    for (QAction* entry : bar.actions()) {
        if (entry->menu() && entry->menu()->accessibleName() == QLatin1String("File"))
            file = entry->menu();
    }
    if (!file) {
        file = new QMenu(QStringLiteral("&File"), &bar);
        file->setAccessibleName(QStringLiteral("File"));
        const QList<QAction*> menus = bar.actions();
        bar.insertMenu(menus.isEmpty() ? nullptr : menus.front(), file);
    }
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    quit->setStatusTip(QStringLiteral("Close the window and leave the program"));
    QObject::connect(quit, &QAction::triggered, &window, [&window] { window.close(); });
    return quit;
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
