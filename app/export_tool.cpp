/*
 * Turns the form's present state into charts, a grip sheet or a picture of the board, and writes
 * them to a file or sends them to the print dialog. A menu entry first becomes a request, for
 * which a grip sheet asks the person for a chord. Export then goes through exportTo, which checks
 * the path's suffix before anything is painted; printing goes through documentOf directly.
 * Failures travel back as text: an empty string from exportTo means success, and the menu
 * functions show anything else in a warning box. A cancelled dialog ends the action silently.
 */
#include "export_tool.h"

#include "form/sounding.h"
#include "theory/grips.h"
#include "theory/vocabulary.h"
#include "view/chords/chord_dock.h"
#include "view/chords/chord_tools_widget.h"
#include "view/documents/export_files.h"
#include "view/qt_text.h"
#include "view/window/main_window.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>

#include <array>

namespace tolvane {

namespace {

using view::qText;

using copedent::NeckId;

// The enum's value is the index, so NeckNames must keep the order of NeckId.
QString neckName(NeckId neck) {
    return qText(copedent::NeckNames[static_cast<std::size_t>(neck)]);
}

// Shared by the board and the grip sheet, the two kinds that need a checked neck.
const QString noNeck = QStringLiteral("no tuning is checked");

// The captions of the controls down on the neck, as their indicators read.
QStringList downControls(TSteelGuitar& form, const copedent::Neck& neck) {
    const copedent::Stops stops = stopsOn(form, neck);
    QStringList names;
    for (int control = 0; control < form.copedent().controlCount(); ++control) {
        const QString name =
            qText(form.copedent().controls[static_cast<std::size_t>(control)].name);
        // Full engagement is tested first, so a control found in both sets is listed once, without
        // the suffix. A control named A that is only half down reads "A/half".
        if (copedent::engaged(stops.engaged, control))
            names.append(name);
        else if (copedent::engaged(stops.half, control))
            names.append(name + QStringLiteral("/half"));
    }
    return names;
}

// Writes to error only when it returns nothing; the caller must pass a valid pointer.
std::optional<view::BoardPicture> boardOf(TSteelGuitar& form, QString* error) {
    const std::optional<NeckId> neck = checkedNeckId(form);
    if (!neck) {
        *error = noNeck;
        return std::nullopt;
    }
    // The picture is constructed inside the optional, so none is copied or moved into it.
    return std::optional<view::BoardPicture>(
        std::in_place, form.StringGrid1,
        view::boardCaption(neckName(*neck), downControls(form, form.copedent().neck(*neck))));
}

// ---- The File menu --------------------------------------------------------------

struct MenuEntry {
    // Also decides which filters the save dialog offers and whether a chord is asked for first.
    ExportKind kind;
    const char* exportText;
    const char* printText;
    const char* fileName; // the file offered first, after the copedent's name
};

// The order here is the order in both submenus. The menu actions keep references to these entries,
// which works because the array lives as long as the program.
constexpr std::array<MenuEntry, 4> menuEntries{{
    {ExportKind::CopedentChart, "&Copedent Chart as PDF...", "&Copedent Chart...",
     "copedent chart.pdf"},
    {ExportKind::TuningChart, "&Tuning Chart as PDF...", "&Tuning Chart...", "tuning chart.pdf"},
    {ExportKind::GripSheet, "&Grip Sheet as PDF...", "&Grip Sheet...", "grips.pdf"},
    {ExportKind::Fretboard, "&Fretboard as Picture...", "&Fretboard...", "fretboard.png"},
}};

// The chord a grip sheet starts from: the one the chord tools' Find tab
// shows, where the window has the tools; else the window's key, major.
std::pair<int, int> startingChord(TSteelGuitar& form, QWidget* parent) {
    // The panel is found by its object name, so a renamed panel would quietly lead to the fallback
    // below.
    const auto* panel =
        parent ? parent->findChild<const view::ChordsPanel*>(QStringLiteral("chordsPanel"))
               : nullptr;
    if (panel) {
        const theory::ChordTools& tools = panel->tools().controls();
        // Both are used as rows of the dialog's lists: the root as a pitch class, the type as an
        // index into the vocabulary.
        return {tools.root.get(), tools.type.get()};
    }
    // Text that names no pitch class gives root 0.
    return {copedent::pitchClassOf(form.Edit1.text()).value_or(0), 0};
}

// The chord types as the dialog lists them, each with its chord on the root:
// "m7 (Dm7)".
void nameTypesOn(QComboBox& types, int root) {
    // Row n of the list must be entry n of the vocabulary; askChord fills it in that order.
    const std::span<const theory::ChordType> vocabulary = theory::vocabulary();
    for (int index = 0; index < types.count(); ++index) {
        const theory::ChordType& chord = vocabulary[static_cast<std::size_t>(index)];
        // Only the text is replaced, so the chosen row and the chord id stored with it survive a
        // change of root.
        types.setItemText(
            index,
            QStringLiteral("%1 (%2)").arg(
                qText(chord.id), qText(copedent::PitchClassNames[static_cast<std::size_t>(root)]) +
                                     qText(chord.symbol)));
    }
}

// Asks which chord's grips to print, starting from the chord the chord tools
// show; nothing when the person cancels.
std::optional<ExportRequest> askChord(TSteelGuitar& form, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Grip Sheet"));
    dialog.setObjectName(QStringLiteral("gripSheetDialog"));
    const auto [startRoot, startType] = startingChord(form, parent);
    auto* root = new QComboBox(&dialog);
    root->setObjectName(QStringLiteral("root"));
    // Rows follow the pitch classes from 0, which lets the row number serve as the request's root.
    for (const std::string_view name : copedent::PitchClassNames)
        root->addItem(qText(name));
    root->setCurrentIndex(startRoot);
    auto* type = new QComboBox(&dialog);
    type->setObjectName(QStringLiteral("type"));
    // The id goes in as item data because the visible text changes with the root; nameTypesOn
    // supplies the text once all rows exist.
    for (const theory::ChordType& chord : theory::vocabulary())
        type->addItem(QString(), qText(chord.id));
    nameTypesOn(*type, startRoot);
    type->setCurrentIndex(startType);
    // Connected after the starting root is set, so the first naming is the explicit call above and
    // this one serves only later changes.
    QObject::connect(root, &QComboBox::currentIndexChanged, type,
                     [type](int pitchClass) { nameTypesOn(*type, pitchClass); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("&Root:"), root);
    layout->addRow(QStringLiteral("&Chord:"), type);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The type is looked up by its stored id, not by the caption, which also holds the chord's
    // symbol.
    return ExportRequest{ExportKind::GripSheet, root->currentIndex(),
                         theory::chordType(type->currentData().toString().toStdString())};
}

// Only a grip sheet has anything to ask. The other kinds keep the request's default root and null
// type, which documentOf does not read for them.
std::optional<ExportRequest> requestFor(ExportKind kind, TSteelGuitar& form, QWidget* parent) {
    if (kind == ExportKind::GripSheet)
        return askChord(form, parent);
    return ExportRequest{kind};
}

void reportFailure(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("Tolvane"), message);
}

void exportFromMenu(TSteelGuitar& form, QWidget* parent, const MenuEntry& entry) {
    // No request means the chord dialog was cancelled, which is not an error to report.
    const std::optional<ExportRequest> request = requestFor(entry.kind, form, parent);
    if (!request)
        return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A copedent named "Mine" is offered as "Mine grips.pdf" in the documents folder.
    const QString suggested =
        QDir(folder).filePath(qText(form.copedent().name) + QLatin1Char(' ') + entry.fileName);
    // These must agree with suffixProblem, which refuses any suffix it does not know for the kind.
    const QString filters = entry.kind == ExportKind::Fretboard
                                ? QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF "
                                                 "document (*.pdf)")
                                : QStringLiteral("PDF document (*.pdf)");
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Export"), suggested,
                                                filters, &chosenFilter);
    // The dialog gives an empty path when the person cancels.
    if (path.isEmpty())
        return;
    // A name typed without a suffix takes the chosen kind of file's.
    if (QFileInfo(path).suffix().isEmpty()) {
        // Cuts the suffix, dot included, out of the filter's text. In "PNG image (*.png)" the star
        // is at 11 and the closing bracket at 16, so 4 characters from 12 give ".png". An empty
        // filter adds nothing, and exportTo then refuses the name.
        const qsizetype star = chosenFilter.indexOf(QLatin1String("*."));
        path += chosenFilter.mid(star + 1, chosenFilter.indexOf(QLatin1Char(')')) - star - 1);
    }
    if (const QString failure = exportTo(form, *request, path); !failure.isEmpty())
        reportFailure(parent, failure);
}

void printFromMenu(TSteelGuitar& form, QWidget* parent, const MenuEntry& entry) {
    const std::optional<ExportRequest> request = requestFor(entry.kind, form, parent);
    if (!request)
        return;
    QString failure;
    // Printing has no path and so no suffix to check; the fretboard is printed as a document like
    // the charts.
    const std::optional<view::Document> document =
        documentOf(form, *request, QDate::currentDate(), &failure);
    if (!document)
        return reportFailure(parent, failure);
    view::printWithDialog(*document, parent);
}

} // namespace

// Nothing returned means the path will do. The suffix is compared in lower case, so "chart.PDF"
// passes; a name with no suffix is refused.
std::optional<QString> suffixProblem(ExportKind kind, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return std::nullopt;
    if (kind == ExportKind::Fretboard) {
        if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
            return std::nullopt;
        return QStringLiteral("the fretboard exports to a .pdf, .png or .svg file, not %1")
            .arg(path);
    }
    return QStringLiteral("a chart or a grip sheet exports to a .pdf file, not %1").arg(path);
}

std::optional<view::Document> documentOf(TSteelGuitar& form, const ExportRequest& request,
                                         QDate date, QString* error) {
    switch (request.kind) {
    case ExportKind::CopedentChart:
        // The two charts read only the copedent, so they work with no neck checked and leave error
        // alone.
        return view::copedentChartDocument(form.copedent(), date);
    case ExportKind::TuningChart:
        return view::tuningChartDocument(form.copedent(), date);
    case ExportKind::Fretboard: {
        const std::optional<view::BoardPicture> board = boardOf(form, error);
        if (!board)
            return std::nullopt;
        return board->document(QStringLiteral("Fretboard"));
    }
    case ExportKind::GripSheet: {
        const std::optional<NeckId> neck = checkedNeckId(form);
        // With both missing, the neck is the one reported. The type is a pointer and is
        // dereferenced below, so null must stop here.
        if (!neck || !request.type) {
            *error = neck ? QStringLiteral("a grip sheet needs a chord type") : noNeck;
            return std::nullopt;
        }
        // The values follow the order of the struct's members. The grips start empty because the
        // search below reads the controls and neck values from the sheet itself.
        view::GripSheet sheet{qText(form.copedent().name),
                              *neck,
                              form.copedent().neck(*neck),
                              request.root,
                              request.type,
                              {},
                              form.copedent().controls};
        sheet.grips =
            theory::findGrips(sheet.controls, sheet.neckValues, request.root, *request.type);
        return view::gripSheetDocument(std::move(sheet), date);
    }
    }
    // Reached only by a value that is none of the enumerators; error is then left as it was.
    return std::nullopt;
}

QString exportTo(TSteelGuitar& form, const ExportRequest& request, const QString& path,
                 QDate date) {
    // Checked first, so a refused path leads to no painting and no file being written.
    if (const std::optional<QString> problem = suffixProblem(request.kind, path))
        return *problem;
    QString error;
    // The board takes its own way because it can also become a PNG or SVG file, while the other
    // kinds are written as PDF.
    if (request.kind == ExportKind::Fretboard) {
        const std::optional<view::BoardPicture> board = boardOf(form, &error);
        if (board)
            view::exportBoard(*board, path, &error);
        // Still empty unless boardOf or the export put a message there, and empty is what callers
        // read as success.
        return error;
    }
    if (const std::optional<view::Document> document = documentOf(form, request, date, &error))
        view::exportPdf(*document, path, &error);
    return error;
}

// The actions hold references to the form and the window. The window is the connections' context,
// so they end with it; the form must live as long as the menus can be used.
void attachExport(TSteelGuitar& form, view::MainWindow& window) {
    QMenuBar& bar = *window.menuBar();
    auto* file = new QMenu(QStringLiteral("&File"), &bar);
    // The title carries an ampersand for its shortcut key; assistive tools get the plain word.
    file->setAccessibleName(QStringLiteral("File"));
    QMenu* exports = file->addMenu(QStringLiteral("&Export"));
    QMenu* prints = file->addMenu(QStringLiteral("&Print"));
    for (const MenuEntry& entry : menuEntries) {
        QObject::connect(exports->addAction(QString::fromUtf8(entry.exportText)),
                         &QAction::triggered, &window,
                         [&form, &window, &entry] { exportFromMenu(form, &window, entry); });
        QObject::connect(prints->addAction(QString::fromUtf8(entry.printText)), &QAction::triggered,
                         &window,
                         [&form, &window, &entry] { printFromMenu(form, &window, entry); });
    }
    // File goes before whatever menus the bar already has. With none, the null action makes
    // insertMenu append it.
    const QList<QAction*> menus = bar.actions();
    bar.insertMenu(menus.isEmpty() ? nullptr : menus.front(), file);
}

} // namespace tolvane
