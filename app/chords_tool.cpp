/*
 * Lets the Chords view read the form's neck, open notes and selected cells, and put a grip on the
 * board. Two signals tell the view to read again: soundChanged after the form's handlers finish or
 * its copedent changes, selectionChanged after the grid's selection does. Showing a grip works the
 * form's own buttons by simulated clicks, then selects the grip's cells and checks what the form
 * ended up with. The same host serves a docked panel or an action on a form window.
 */
#include "chords_tool.h"

#include "toggles/stance_clicks.h"
#include "toggles/toggles.h"
#include "view/chords_panel.h"
#include "view/chords_window.h"
#include "view/form_window.h"
#include "view/main_window.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tolvane {

// Only a handler that finishes at depth 0 counts. While showGrip is clicking, these finishes are
// ignored, since it emits soundChanged once itself when the cells are selected too; a copedent
// change is passed on at any time.
SteelChordsHost::SteelChordsHost(TSteelGuitar& form, QTableWidget& grid,
                                 std::function<void(bool strum)> play)
    : form_(form), grid_(grid), play_(std::move(play)),
      handlers_(form.dispatcher.finished,
                [this](std::string_view, int depth) {
                    if (depth == 0 && !showingGrip_)
                        soundChanged.emit();
                }),
      copedent_(form.copedentChanged, [this] { soundChanged.emit(); }) {
    connect(grid.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged.emit(); });
}

// Null when no neck is checked.
const copedent::Neck* SteelChordsHost::neck() const {
    return form_.checkedNeck();
}

std::string SteelChordsHost::neckAndCopedent() const {
    const auto neck = checkedNeckId(form_);
    return std::string(neck ? copedent::NeckNames[static_cast<std::size_t>(*neck)] : "no neck") +
           " (" + form_.copedent().name + ")";
}

std::array<std::optional<int>, copedent::StringCount> SteelChordsHost::openNotes() const {
    return columnZero(form_);
}

std::vector<view::GridCell> SteelChordsHost::selection() const {
    std::vector<view::GridCell> cells;
    const StringGrid& grid = form_.StringGrid1;
    for (const QModelIndex& index : grid_.selectionModel()->selectedIndexes()) {
        // Header cells can be part of a selection but name no note, so both the fixed columns and
        // the fixed rows are left out.
        if (index.column() >= grid.fixedCols && index.row() >= grid.fixedRows)
            cells.push_back({index.column(), index.row()});
    }
    // By fret, then string: fret 3 on string 5 comes before fret 4 on string 1.
    std::sort(cells.begin(), cells.end(), [](const view::GridCell& a, const view::GridCell& b) {
        return a.fret != b.fret ? a.fret < b.fret : a.string < b.string;
    });
    return cells;
}

bool SteelChordsHost::showGrip(const theory::Grip& grip) {
    const copedent::Neck* neck = form_.checkedNeck();
    // Nothing on the form has changed yet at this return; the code below also relies on a first
    // string.
    if (!neck || grip.strings.empty())
        return false;
    // Worked out from the stance and open notes as they are now, so it must come before the first
    // click. Without a value no button is clicked, but the cells are still selected and the result
    // is false.
    const auto clicks =
        toggles::clicksToStance(*neck, engagedStance(form_, *neck), columnZero(form_), grip.stance);
    {
        showingGrip_ = true;
        // Clears the flag at the end of the block, also when a handler throws; left set, it would
        // silence later handlers.
        const struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{showingGrip_};
        // A person's clicks, so that the window's own handlers run.
        for (const int control : clicks.value_or(std::vector<int>{}))
            form_.buttonOf(control).userClick();
    }

    QItemSelection cells;
    for (const int string : grip.strings) {
        const QModelIndex index = grid_.model()->index(string, grip.fret);
        cells.select(index, index);
    }
    const QModelIndex first = grid_.model()->index(grip.strings.front(), grip.fret);
    grid_.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    grid_.selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
    grid_.scrollToItem(grid_.item(grip.strings.front(), grip.fret));
    soundChanged.emit();

    // The handlers decide what a click does, so the form is read again: true needs both the
    // engaged stance and the sounding open notes to match the grip's.
    const auto wanted = toggles::stanceColumn(*neck, grip.stance);
    return clicks && wanted && engagedStance(form_, *neck) == grip.stance &&
           columnZero(form_) == *wanted;
}

void SteelChordsHost::playSelection(bool strum) {
    if (play_)
        play_(strum);
}

namespace {

std::shared_ptr<SteelChordsHost> hostOver(TSteelGuitar& form, view::FormWindow& window,
                                          std::function<void(bool strum)> play) {
    auto* grid = qobject_cast<QTableWidget*>(window.widgetFor(form.StringGrid1.name()));
    if (!grid)
        throw std::logic_error("the window shows no grid for the Chords tool");
    return std::make_shared<SteelChordsHost>(form, *grid, std::move(play));
}

} // namespace

QAction* attachChordsPanel(TSteelGuitar& form, view::MainWindow& window,
                           std::function<void(bool strum)> play) {
    return view::createChordsPanel(hostOver(form, window.formWindow(), std::move(play)), window);
}

// For a form window on its own: the view makes an action here, not a panel.
QAction* attachChordsTool(TSteelGuitar& form, view::FormWindow& window,
                          std::function<void(bool strum)> play) {
    return view::createChordsAction(hostOver(form, window, std::move(play)), window);
}

} // namespace tolvane
