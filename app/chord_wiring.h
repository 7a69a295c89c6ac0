// The Chords tool over the form: the form's chord tools controller, the
// board's highlight bound to the grid widget that shows its StringGrid1, and
// the panel of the main window that shows them. Glue between the form and the view, at the level of
// the entry: it sees both.
#pragma once

#include "form/chord_controller.h"
#include "form/steel.h"
#include "view/chords/chord_host.h"

#include <QObject>

#include <functional>

class QAction;
class QTableWidget;

namespace tolvane::view {
class FormWindow;
class MainWindow;
} // namespace tolvane::view

namespace tolvane {

class SteelChordsHost : public QObject, public view::ChordsHost {
public:
    // `grid` shows the form's StringGrid1. The form outlives the host; the
    // grid must outlive every call.
    // `play` sounds the grid's selection (strummed or not); without it the
    // host has no sound.
    SteelChordsHost(TSteelGuitar& form, QTableWidget& grid,
                    std::function<void(bool strum)> play = {});

    theory::ChordTools& tools() override { return controller_.tools(); }
    bool canPlay() const override { return static_cast<bool>(play_); }
    void playSelection(bool strum) override;

private:
    // The board's cells a person selected, by fret, then string.
    std::vector<theory::FrettedString> selectedCells() const;
    void showCells();

    const TSteelGuitar& form_;
    QTableWidget& grid_;
    std::function<void(bool strum)> play_;
    ChordToolsController controller_;
    // While the grid shows the controls' cells, its selection is no person's.
    bool showing_ = false;
    Connection<> cells_;
};

// Gives the main window the chord tools as a panel docked beside the form,
// shown, and returns the action that shows the panel and moves the focus
// into it ("Chords", Ctrl+K), for a menu to list.
// `play`, when given, sounds the grid's selection for the Find tab's Play
// button.
QAction* attachChordsPanel(TSteelGuitar& form, view::MainWindow& window,
                           std::function<void(bool strum)> play = {});

} // namespace tolvane
