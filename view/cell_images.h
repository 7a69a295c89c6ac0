// Item views whose cells show a few looks over and over (the fretboard's
// dozen notes, the tuning chart's cells as a neck is shown again) draw each
// look once into an image and copy it after. Laying out a cell's text costs
// most of its drawing; a copy costs a blit.
//
// A look is keyed by everything the cell is drawn from: its text, font,
// colours, state, size and the screen's pixel ratio, and what the caller
// draws beside the style. The image is drawn over the ground the view fills
// in before its cells, so the copy is the cell drawn directly, pixel for
// pixel. Only the screen's cells are kept: a document (SVG, PDF, print) gets
// the cell drawn directly, its text as text. A selected cell (drawn over its row's highlight), and
// every cell on a screen of a fractional pixel ratio (whose edges fall between device pixels), is
// drawn directly.
#pragma once

#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class QStyleOptionViewItem;

namespace tolvane::view {

// Draws the cell, whose option is already initialised from its index,
// through `draw`: from its kept image when it can, else directly. `extra`
// names what `draw` adds to what the option holds ("" when nothing).
void paintCellImage(QPainter* painter, const QStyleOptionViewItem& item, const QString& extra,
                    const std::function<void(QPainter*, const QStyleOptionViewItem&)>& draw);

// On unless turned off; the two draw the same pixels.
void keepCellImages(bool on);

// A delegate that draws its cells as the view's style draws an item, each
// look once and copied after; what derives from it may change the option
// (initStyleOption) and how big a cell is.
class CellImageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tolvane::view
