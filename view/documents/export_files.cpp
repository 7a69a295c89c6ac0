/*
 * Turns documents and the fretboard picture into PDF, PNG and SVG files or printed pages. An
 * export checks the path, paints into a byte buffer and then hands the bytes to writeFile(), so a
 * failed painting leaves the file untouched. PDF and printer share paintPages(), which takes the
 * page size and resolution from the device. BoardPicture lays out a widget without showing it; the
 * widget is rendered directly for PNG and SVG, and through a one-page document for PDF.
 */
#include "export_files.h"

#include "view/window/fonts.h"
#include "view/window/palette.h"
#include "view/window/widgets.h"

#include "base/whole_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace tolvane::view {

namespace {

// PDF coordinates in points: text is placed where a reader of the PDF
// expects it, and pdftotext and copy and paste give the rows in order.
constexpr int pdfResolution = 72;

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

void setError(QString* error, const QString& message) {
    if (error)
        *error = message;
}

// Qt paints into memory, where nothing can fail part way; the bytes then
// go to the file whole or not at all, so that a full disk or a size limit is
// told and leaves the old file as it was.
bool checkPath(const QString& path, QString* error) {
    if (QFileInfo(path).isDir()) {
        setError(error, cannotWrite(path, QStringLiteral("it is a folder")));
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // An empty text from writeWholeFile() means success; anything else is the reason.
    const std::string why = base::writeWholeFile(
        QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!why.empty()) {
        setError(error, cannotWrite(path, QString::fromLocal8Bit(why)));
        return false;
    }
    return true;
}

// Every page of the document on a paged device that shows the whole paper.
bool paintPages(const Document& document, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Pages are counted from the paper's size in points but painted in device units, so the count
    // does not depend on the resolution: 72 points are 72 units in the PDF and 600 on a printer at
    // 600 dots per inch.
    const QSizeF points = device.pageLayout().fullRectPoints().size();
    const QRectF page(0, 0, device.width(), device.height());
    const int count = document.pageCount(points);
    for (int index = 0; index < count; ++index) {
        // begin() has already opened the first page; three pages need two calls.
        if (index > 0)
            device.newPage();
        document.paintPage(painter, page, index);
    }
    return painter.end();
}

// No margins, so the device's width and height are those of the whole paper.
QPageLayout layoutFor(const Document& document, const QPageSize& paper) {
    return QPageLayout(paper, document.orientation, QMarginsF());
}

} // namespace

bool exportPdf(const Document& document, const QString& path, QString* error,
               const QPageSize& paper) {
    if (!checkPath(path, error))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // Resolution and layout must be set before paintPages() starts the painter, which takes
        // the first page from them. The block ends the writer before the buffer's bytes are used.
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Tolvane"));
        writer.setPageLayout(layoutFor(document, paper));
        painted = paintPages(document, writer);
    }
    if (!painted) {
        setError(error, cannotWrite(path, QStringLiteral("the PDF could not be painted")));
        return false;
    }
    return writeFile(path, bytes, error);
}

// The printer must come with full page on and its layout set, as in printWithDialog(), since
// paintPages() takes the printer's width and height for the whole paper.
void printDocument(const Document& document, QPrinter& printer) {
    paintPages(document, printer);
}

bool printWithDialog(const Document& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    // This is what the dialog starts from; a paper chosen there is used, because paintPages()
    // reads the layout afterwards.
    printer.setPageLayout(layoutFor(document, localPaper()));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(document.title));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printDocument(document, printer);
    return true;
}

// ---- The fretboard as a picture -----------------------------------------------

BoardPicture::BoardPicture(StringGrid& grid, const QString& caption)
    : widget_(std::make_shared<QWidget>()) {
    QWidget& picture = *widget_;
    QPalette colors = picture.palette();
    colors.setColor(QPalette::Window, toQColor(Color::clBtnFace));
    colors.setColor(QPalette::Base, toQColor(Color::clWindow));
    colors.setColor(QPalette::Text, toQColor(grid.font().color));
    colors.setColor(QPalette::WindowText, toQColor(grid.font().color));
    picture.setPalette(colors);
    picture.setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(&picture);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // The window's grid scrolls; this one is as large as the whole board, at
    // the scale of a screen at 1x.
    auto* board = new GridWidget(grid, &picture);
    board->setFont(toQFont(grid.font(), 1.0));
    board->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    board->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The style is applied before measuring, as a widget that has not been shown may not have it
    // yet.
    board->ensurePolished();
    const int frame = 2 * board->frameWidth();
    board->setFixedSize(board->horizontalHeader()->length() + frame,
                        board->verticalHeader()->length() + frame);
    layout->addWidget(board);

    auto* line = new QLabel(caption, &picture);
    line->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    line->setFont(font);
    layout->addWidget(line);

    // Showing a widget would lay it out; this one is not shown, so its layout is run by hand
    // before its size is taken.
    layout->activate();
    picture.resize(picture.sizeHint());
}

BoardPicture::~BoardPicture() = default;

QSize BoardPicture::size() const {
    return widget_->size();
}

void BoardPicture::paint(QPainter& painter) const {
    widget_->render(&painter);
}

Document BoardPicture::document(const QString& title) const {
    // The document holds a share of the widget, so it can be painted after the BoardPicture is
    // gone.
    auto widget = widget_;
    return {title, QPageLayout::Landscape, [](const QSizeF&) { return 1; },
            [widget](QPainter& painter, const QRectF& page, int) {
                const qreal margin = page.width() / 20;
                const QRectF room = page.adjusted(margin, margin, -margin, -margin);
                // The smaller ratio fits both ways and keeps the shape. On a page of 842 by 595
                // the margin is 42.1 and the room 757.8 by 510.8; a widget of 1000 by 400 gives
                // 0.758 and 1.277, so 0.758 is used.
                const qreal scale =
                    std::min(room.width() / widget->width(), room.height() / widget->height());
                painter.save();
                painter.translate(room.topLeft());
                painter.scale(scale, scale);
                widget->render(&painter);
                painter.restore();
            }};
}

QString boardCaption(const QString& neck, const QStringList& down) {
    if (down.isEmpty())
        return QStringLiteral("%1 neck, no pedal or lever down").arg(neck);
    return QStringLiteral("%1 neck, down: %2").arg(neck, down.join(QStringLiteral(", ")));
}

bool exportBoard(const BoardPicture& picture, const QString& path, QString* error,
                 const QPageSize& paper) {
    // Case does not matter: "Board.PNG" is written as a PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return exportPdf(picture.document(QStringLiteral("Fretboard")), path, error, paper);

    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        setError(error, cannotWrite(path, QStringLiteral("a picture is .png, .svg or .pdf")));
        return false;
    }
    if (!checkPath(path, error))
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (suffix == QLatin1String("png")) {
        QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled before anything is painted.
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            picture.paint(painter);
        }
        if (!image.save(&buffer, "PNG")) {
            setError(error, cannotWrite(path, QStringLiteral("the PNG could not be encoded")));
            return false;
        }
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(picture.size());
        // With the view box equal to the size, one SVG unit is one pixel of the widget.
        svg.setViewBox(QRect(QPoint(), picture.size()));
        svg.setTitle(QStringLiteral("Fretboard"));
        svg.setDescription(QStringLiteral("Tolvane's fretboard"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            setError(error, cannotWrite(path, QStringLiteral("the SVG could not be painted")));
            return false;
        }
        picture.paint(painter);
        // The generator writes its output when painting ends, so this must come before the bytes
        // are written to the file.
        painter.end();
    }
    return writeFile(path, bytes, error);
}

} // namespace tolvane::view
