/*
 * Keeps the chord tools' list of cells and the grid's selection equal, in both directions. A
 * selection made by hand is read as sorted cells and handed to the tools as the user's; a change
 * of the tools' cells reaches showCells, which selects them in the grid. The flag showing_ is up
 * while the code itself selects, so that this change is not taken for a person's. The free
 * functions find the grid widget and hand a host over it to the panel.
 */
#include "chord_wiring.h"

#include "view/chords/chord_dock.h"
#include "view/chords/chord_tools_widget.h"
#include "view/window/form_window.h"
#include "view/window/main_window.h"

#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tolvane {

SteelChordsHost::SteelChordsHost(TSteelGuitar& form, QTableWidget& grid,
                                 std::function<void(bool strum)> play)
    : form_(form), grid_(grid), play_(std::move(play)), controller_(form),
      cells_(controller_.tools().cells.changed, [this] { showCells(); }) {
    // The host is the connection's context, so Qt drops the connection when the host is destroyed,
    // even if the grid lives on.
    connect(grid.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!showing_)
            tools().cells.userSet(selectedCells());
    });
}

// Open strings are cells too: column 0 holds what they sound.
std::vector<theory::FrettedString> SteelChordsHost::selectedCells() const {
    std::vector<theory::FrettedString> cells;
    for (const QModelIndex& index : grid_.selectionModel()->selectedIndexes()) {
        if (index.row() >= form_.StringGrid1.fixedRows)
            cells.push_back({index.column(), index.row()});
    }
    // Qt promises no order for selected indexes, and showCells compares this list with the tools'
    // cells element by element.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The board highlights what the tools name, with its first cell in view. A
// selection a person made is shown already: the grid keeps it as it is, its
// anchor and current cell included.
void SteelChordsHost::showCells() {
    const std::vector<theory::FrettedString>& cells = tools().cells.get();
    if (cells == selectedCells())
        return;
    // Restores the flag on every way out, exceptions included.
    const QScopedValueRollback guard(showing_, true);
    QItemSelection selection;
    for (const theory::FrettedString& cell : cells) {
        // A model index takes the row first: string 4 at fret 3 is row 4, column 3.
        const QModelIndex index = grid_.model()->index(cell.string, cell.fret);
        selection.select(index, index);
    }
    QItemSelectionModel* model = grid_.selectionModel();
    if (!cells.empty()) {
        const QModelIndex first = grid_.model()->index(cells.front().string, cells.front().fret);
        // NoUpdate moves the current cell without touching the selection, which is replaced in one
        // step below; an empty list clears it there.
        model->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        grid_.scrollToItem(grid_.item(first.row(), first.column()));
    }
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SteelChordsHost::playSelection(bool strum) {
    if (play_)
        play_(strum);
}

namespace {

std::shared_ptr<SteelChordsHost> hostOver(TSteelGuitar& form, view::FormWindow& window,
                                          std::function<void(bool strum)> play) {
    auto* grid = qobject_cast<QTableWidget*>(window.widgetFor(form.StringGrid1.name()));
    // The cast gives null for a missing widget as well as for one of another class.
    if (!grid)
        throw std::logic_error("the window shows no grid for the Chords tool");
    return std::make_shared<SteelChordsHost>(form, *grid, std::move(play));
}

} // namespace

QAction* attachChordsPanel(TSteelGuitar& form, view::MainWindow& window,
                           std::function<void(bool strum)> play) {
    return view::createChordsPanel(hostOver(form, window.formWindow(), std::move(play)), window);
}

} // namespace tolvane
