/*
 * Ties keyboard keys to the form's pedal and lever buttons, and gives the menu bar its Quit item
 * and Help menu. attachPedalKeys makes one lasting action for each seed control, then leaves a
 * KeysFollower in the window that adjusts them whenever the form's copedent changes and rebuilds
 * the actions of the other controls. The window must already show the form's buttons, because a
 * button without a widget ends in an exception.
 */
#include "keys_tool.h"

#include "toggles/toggles.h"
#include "view/window/help_menu.h"
#include "view/window/pedal_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tolvane {

namespace {

// The cast gives null both for a missing widget and for one that is not a button, so either case
// throws here instead of leaving a key that does nothing.
QAbstractButton* buttonWidget(view::MainWindow& window, const Button& button) {
    auto* widget = qobject_cast<QAbstractButton*>(window.formWindow().widgetFor(button.name()));
    if (!widget)
        throw std::logic_error("the window shows no button for " + button.name());
    return widget;
}

// The keys follow the copedent in force: the seed's thirteen keep theirs
// while it lists them, its other controls get theirs (toggles::controlKeys),
// and Shift with the key of a control with a half stop is its Shift+click.
class KeysFollower : public QObject {
public:
    // The window is the parent and deletes this object. The signal tells only of later changes, so
    // follow() also runs once here for the copedent already in force.
    KeysFollower(TSteelGuitar& form, view::MainWindow& window, QList<QAction*> seedKeys)
        : QObject(&window), form_(form), window_(window), seedKeys_(std::move(seedKeys)) {
        follow_ = Connection<>(form.copedentChanged, [this] { follow(); });
        follow();
    }

private:
    void follow() {
        for (int seed = 0; seed < static_cast<int>(seedKeys_.size()); ++seed) {
            const bool listed = form_.seedControl(seed).has_value();
            // An empty sequence frees the key but keeps the action, so the list attachPedalKeys
            // returned stays valid and the key can come back later. Two enabled actions sharing a
            // key would be ambiguous to Qt, and neither would trigger.
            seedKeys_[seed]->setShortcut(listed ? view::pedalKey(seed) : QKeySequence());
        }
        // The half stop actions hold control numbers of the previous copedent, so they go before
        // new ones are made. Clearing the list keeps the next change from deleting them twice.
        qDeleteAll(added_);
        added_.clear();
        const copedent::Copedent& copedent = form_.copedent();
        const std::vector<char> keys = toggles::controlKeys(copedent.controls);
        std::vector<view::PedalButton> buttons;
        for (int control = 0; control < copedent.controlCount(); ++control) {
            const char key = keys[static_cast<std::size_t>(control)];
            if (key == 0)
                continue;
            const Button& button = form_.buttonOf(control);
            // Decided by name, not by position: a seed control listed at another index still has
            // its action from attachPedalKeys and must not get a second one.
            const bool seed =
                copedent::controlIndex(copedent.controls[static_cast<std::size_t>(control)].name)
                    .has_value();
            if (!seed)
                buttons.push_back({buttonWidget(window_, button),
                                   QString::fromStdString(button.accessibleName),
                                   QKeySequence(QChar(key))});
            const bool half = std::any_of(
                copedent.necks.begin(), copedent.necks.end(),
                [control](const copedent::Neck& neck) { return neck.hasHalfStop(control); });
            // Seed controls come this way too, since their lasting action covers only the plain
            // key.
            if (half)
                added_.append(view::addHalfStopKey(
                    window_, QString::fromStdString(button.accessibleName),
                    QKeySequence(QChar(key)), [this, control] { form_.halfControl(control); }));
        }
        added_.append(view::addPedalKeys(window_, buttons));
    }

    TSteelGuitar& form_;
    view::MainWindow& window_;
    QList<QAction*> seedKeys_;
    QList<QAction*> added_;
    Connection<> follow_;
};

} // namespace

QList<QAction*> attachPedalKeys(TSteelGuitar& form, view::MainWindow& window) {
    std::vector<view::PedalButton> buttons;
    for (int seed = 0; seed < copedent::ControlCount; ++seed) {
        const Button& button = form.seedButton(seed);
        buttons.push_back({buttonWidget(window, button),
                           QString::fromStdString(button.accessibleName), view::pedalKey(seed)});
    }
    // The fretboard's letters and digits are the pedals' and levers'.
    if (QWidget* board = window.formWindow().widgetFor(form.StringGrid1.name()))
        view::letPedalKeysThrough(*board);
    // Position in this list is the seed number, which follow() relies on when it sets the
    // shortcuts.
    QList<QAction*> seedKeys = view::addPedalKeys(window, buttons);
    new KeysFollower(form, window, seedKeys);
    return seedKeys;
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
        // With an empty bar the null position makes insertMenu append.
        bar.insertMenu(menus.isEmpty() ? nullptr : menus.front(), file);
    }
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    quit->setStatusTip(QStringLiteral("Close the window and leave the program"));
    // Closing the window, rather than ending the application, lets its close handling run and
    // refuse.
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
