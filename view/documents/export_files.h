// Where printed pages and pictures go: a PDF file on the locale's paper, a
// printer through the system's print dialog, and the fretboard as a picture
// (PNG, SVG or PDF). A file is written under a temporary name and renamed into
// place once whole, so a failed export leaves what was there before; every
// failure is a message for the person, never a crash. What the pages hold is
// printed_pages.h's.
#pragma once

#include "controls/controls.h"
#include "printed_pages.h"

#include <QPageSize>
#include <QSize>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace tolvane::view {

// Writes the document's pages to a PDF file: text as text in embedded fonts,
// on the given paper in the document's orientation. Returns false and sets
// the message when the file cannot be written.
bool exportPdf(const Document& document, const QString& path, QString* error,
               const QPageSize& paper = localPaper());

// Paints the document's pages on a printer already set up.
void printDocument(const Document& document, QPrinter& printer);
// Offers the system's print dialog over `parent` on the locale's paper, and
// prints when the person accepts it; returns whether it printed.
bool printWithDialog(const Document& document, QWidget* parent);

// The fretboard as it is now: a grid widget of its own over the form's grid,
// large enough to show every fret, with a line under it (which pedals and
// levers are down). Built off screen; the form's grid is only read.
class BoardPicture {
public:
    BoardPicture(StringGrid& grid, const QString& caption);
    ~BoardPicture();
    BoardPicture(const BoardPicture&) = delete;
    BoardPicture& operator=(const BoardPicture&) = delete;

    // In device-independent pixels.
    QSize size() const;
    void paint(QPainter& painter) const;
    // The picture scaled to the page's width (or height), at its top.
    Document document(const QString& title) const;

private:
    std::shared_ptr<QWidget> widget_;
};

// "E9th neck, down: A, B, LKL" or "E9th neck, no pedal or lever down".
QString boardCaption(const QString& neck, const QStringList& down);

// Writes the picture by the path's suffix: .png, .svg or .pdf (any case).
bool exportBoard(const BoardPicture& picture, const QString& path, QString* error,
                 const QPageSize& paper = localPaper());

} // namespace tolvane::view
