// Exporting and printing what the window holds: the copedent chart and the
// tuning chart of the copedent in force, a grip sheet of a chord on the
// checked neck, and the fretboard as it is now with the pedals and levers
// that are down. Glue at the entry's level between the form (what to print)
// and the view's documents (how it looks and where it goes); the driver and
// the window's File menu both come through here. Exporting reads the form
// and changes nothing in it.
#pragma once

#include "export_request.h"
#include "form/steel.h"
#include "theory/vocabulary.h"
#include "view/documents/printed_pages.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string_view>

namespace tolvane::view {
class MainWindow;
}

namespace tolvane {

// What is wrong with the path's suffix for the kind (a PDF for every kind, a
// PNG or SVG picture for the fretboard), or nothing.
std::optional<QString> suffixProblem(ExportKind kind, const QString& path);

// Writes the export to the path; returns the message when it cannot (a
// wrong suffix, no neck checked for a neck's export, a file that cannot be
// written), empty on success. The date is the one the charts' headers show.
QString exportTo(TSteelGuitar& form, const ExportRequest& request, const QString& path,
                 QDate date = QDate::currentDate());

// The pages the request prints, or nothing (and the reason) when no neck is
// checked for a grip sheet or the fretboard.
std::optional<view::Document> documentOf(TSteelGuitar& form, const ExportRequest& request,
                                         QDate date, QString* error);

// Gives the window a File menu, first in its menu bar, with an Export
// submenu (each document as a PDF, the fretboard as a picture) and a Print
// submenu (the same through the system's print dialog).
void attachExport(TSteelGuitar& form, view::MainWindow& window);

} // namespace tolvane
