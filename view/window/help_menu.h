// The Help menu of the main window: the user guide (F1), a table of every
// key the window answers to, and the program's version and licence.
// The table is read from the window's actions and shortcuts when it opens,
// so that a key added anywhere in the window shows there without more ado.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMainWindow;
class QMenu;
class QWidget;

namespace tolvane::view {

struct HelpFacts {
    QString version; // "0.1.0"
    // Where the user guide may lie, the first that exists wins: the
    // installed copy beside the program, then the sources'.
    QStringList guideCandidates;
};

// Adds the Help menu as the menu bar's last.
QMenu* addHelpMenu(QMainWindow& window, HelpFacts facts);

struct ShortcutRow {
    QString key;  // "Ctrl+O", in the desktop's own words
    QString what; // "Copedent > Open", "Pedal A"
};

// Every key the window answers to now, one row a key of each action or
// shortcut in it, in the order they were made.
QList<ShortcutRow> windowShortcuts(const QWidget& window);

// The first of the candidates that is a readable file, or empty.
QString findGuide(const QStringList& candidates);

// The About box's text: the version and the licence.
QString aboutText(const QString& version);

} // namespace tolvane::view
