// The documents Tolvane prints: the copedent chart, the tuning chart and a
// grip sheet, each painted page by page onto any QPainter (a PDF writer, a
// printer, an image), from plain values alone. What goes on a page and how it
// breaks across pages is decided here; where the pages go (a file, a
// printer) is export_files.h's business, and which copedent, neck or chord is
// in force is the caller's.
//
// Pages are laid out in points (1/72 inch) whatever the device's resolution,
// and text is set in point sizes, so that the same page reads the same on
// paper, in a PDF and on screen.
#pragma once

#include "copedent/copedent.h"
#include "theory/grips.h"
#include "theory/vocabulary.h"

#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace tolvane::view {

// Letter for the US system of measurement, A4 everywhere else.
QPageSize paperFor(QLocale::MeasurementSystem system);
// The paper of the system's locale.
QPageSize localPaper();

// The copedent chart: both necks, strings as rows, the open pitch and the
// thirteen controls as columns, changes as "+2"; the copedent's name and the
// date above. Fits one page of either paper, upright.
void paintCopedentChart(QPainter& painter, const QRectF& page, const copedent::Copedent& copedent,
                        QDate date);

// The tuning chart of one neck, a page of either paper, lying: the same grid
// with each cell's pitch, cents and hertz, the tuning's reference, sweetening
// and offset above, and the cells a player set by hand marked with an
// asterisk. Its text is never under 9 points: a cell too wide for its column
// at that size takes two lines, the pitch and cents over the hertz.
void paintTuningChart(QPainter& painter, const QRectF& page, const copedent::Copedent& copedent,
                      copedent::NeckId neck, QDate date);

// The grips of one chord on one neck, in the order the chord tools list them.
struct GripSheet {
    QString copedentName;
    copedent::NeckId neck = copedent::NeckId::E9th;
    copedent::Neck neckValues; // the strings and changes the grips were found on
    int root = 0;              // pitch class
    const theory::ChordType* type = nullptr;
    std::vector<theory::Grip> grips;
    // The copedent's controls, whose names the stances are written in.
    copedent::Controls controls = copedent::defaultControls();
};

// The line under a grip's diagram: "fret 8, open, strings 3, 4, 5: E (3),
// C (R), G (5)", each string's note with its degree in the chord.
QString gripCaption(const theory::Grip& grip, int root, const theory::ChordType& type,
                    const copedent::Controls& controls = copedent::defaultControls());

// How many diagrams a page of that size (in points) holds: as many as fit at
// a legible size. A sheet breaks between diagrams, never through one.
int gripsPerPage(const QSizeF& page);
int gripSheetPages(const GripSheet& sheet, const QSizeF& page);
// One page of the sheet, 0 first; a sheet with no grip has one page saying so.
void paintGripSheetPage(QPainter& painter, const QRectF& page, const GripSheet& sheet, int index,
                        QDate date);

// A document as its pages: how many there are on a page of a given size (in
// points), and how to paint each; the page rectangle it is painted in is in
// the painter's coordinates.
struct Document {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::function<int(const QSizeF& page)> pageCount;
    std::function<void(QPainter& painter, const QRectF& page, int index)> paintPage;
};

Document copedentChartDocument(const copedent::Copedent& copedent, QDate date);
Document tuningChartDocument(const copedent::Copedent& copedent, QDate date);
Document gripSheetDocument(GripSheet sheet, QDate date);

} // namespace tolvane::view
