// The chord tools as a panel of the main window: their widget in a dock beside the form, so that
// they never cover the strings and frets they name. The person floats, closes and docks it again as
// any dock; its content scrolls where the screen is smaller than the tools.
#pragma once

#include "chord_host.h"

#include <QDockWidget>
#include <QPointer>

#include <memory>

class QAction;
class QKeyEvent;
class QMainWindow;

namespace tolvane::view {

class ChordToolsWidget;

class ChordsPanel : public QDockWidget {
public:
    ChordsPanel(std::shared_ptr<ChordsHost> host, QMainWindow& window);
    ~ChordsPanel() override;

    ChordToolsWidget& tools() const { return *tools_; }

    // Shows the panel where it was last (docked or floating), brings it to
    // the front and moves the focus into it, unless the focus is there
    // already.
    void showAndFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ChordToolsWidget* tools_;
    // Where the focus came into the panel from: Escape gives it back there.
    QPointer<QWidget> focusBefore_;
};

// Docks the chord tools over the host on the right of the window, shown, and
// returns the action that shows the panel and moves the focus into it
// ("Chords", Ctrl+K), for a menu to list.
QAction* createChordsPanel(std::shared_ptr<ChordsHost> host, QMainWindow& window);

} // namespace tolvane::view
