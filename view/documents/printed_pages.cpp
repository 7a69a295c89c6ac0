/*
 * Paints three kinds of printed page onto a QPainter and wraps each as a Document of two closures,
 * one that counts pages and one that paints a page. A chart is first turned into a Table of plain
 * text by copedentTable or tuningTable, and paintTable then lays it out; a grip sheet instead goes
 * diagram by diagram through paintGrip. Layout numbers are points, and Points turns them into the
 * painter's units, so rectangles and points must not be mixed unconverted. The page breaks of a
 * grip sheet rest on gripsPerPage, which serves both the count and the painting, so the two agree
 * as long as both get the same page size.
 */
#include "printed_pages.h"

#include "tuning/temperament.h"
#include "view/qt_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace tolvane::view {

namespace {

using copedent::NeckId;

// A face every Debian desktop has (fonts-liberation2), with the metrics of the
// common sans serif; the PDF embeds the glyphs it uses.
const QString documentFamily = QStringLiteral("Liberation Sans");

// Kept in plain points, since content() converts it to device units while gripsPerPage() subtracts
// it from a height already in points.
constexpr qreal pageMargin = 36.0; // points: half an inch, inside every printer's margins

// Lengths in points on the painter's device, whatever its resolution.
class Points {
public:
    // The painter must already be active on a device, because the scale is read from it here. At
    // 1200 dots an inch a point is 1200 / 72 = 16.67 units, so the 36-point margin becomes 600.
    // The device is borrowed and must outlive this object.
    explicit Points(const QPainter& painter)
        : perPoint_(painter.device()->logicalDpiY() / 72.0), device_(painter.device()) {}

    // Points to device units; toPoints() is the inverse, needed where a device rectangle has to be
    // compared with sizes given in points.
    qreal operator()(qreal points) const { return points * perPoint_; }
    qreal toPoints(qreal length) const { return length / perPoint_; }

    // The size is passed on unscaled: Qt resolves a point size against the device's resolution
    // itself, so running it through operator() first would scale it twice.
    QFont font(qreal points, bool bold = false) const {
        QFont font(documentFamily);
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(points);
        font.setBold(bold);
        // Unhinted advances are the ones a PDF reader lays the glyphs out
        // with, so text measured here lines up there.
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }
    // Measured with the device's own metrics, so the result is in device units and can be added to
    // rectangles directly, without another conversion.
    qreal width(const QFont& font, const QString& text) const {
        return QFontMetricsF(font, device_).horizontalAdvance(text);
    }

private:
    qreal perPoint_;
    QPaintDevice* device_;
};

// The area inside the margins.
QRectF content(const QRectF& page, const Points& pt) {
    return page.adjusted(pt(pageMargin), pt(pageMargin), -pt(pageMargin), -pt(pageMargin));
}

// The title on the left, the date on the right, the lines under the title
// below it; returns the height used.
qreal paintHeader(QPainter& painter, const QRectF& area, const Points& pt, const QString& title,
                  const QStringList& lines, QDate date) {
    painter.setPen(Qt::black);
    painter.setFont(pt.font(15, true));
    // The title and the date are drawn in this same band, one aligned left and the other right, so
    // a very long title would run into the date.
    const qreal titleHeight = pt(22);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(pt.font(9));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight),
                     Qt::AlignRight | Qt::AlignVCenter, date.toString(Qt::ISODate));
    qreal y = area.top() + titleHeight + pt(2);
    for (const QString& line : lines) {
        painter.drawText(QRectF(area.left(), y, area.width(), pt(12)),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += pt(12);
    }
    // The height is 22 + 2 points for the title band, 12 for each line and 8 of space after: 44
    // points with one line under the title, 56 with two.
    return y - area.top() + pt(8);
}

// A grid of strings by columns: the header row (bold, shaded) and a row a
// string, the string number first. Each line of a cell is one run of text, so
// that a reader of the PDF gets each row as one line, or two, in order.
struct Table {
    QString neckName;
    QStringList header; // after the string column
    // cells[string - 1][column]
    std::vector<QStringList> cells;
};

// Returns the height used, which is 18 points for the neck's name plus one row for the header and
// one for each string. The height of the area is not consulted, so the caller must choose a row
// height that fits. The header needs at least one entry, because the width is divided by their
// count, and each row of cells needs as many entries as the header, because they are indexed by
// column.
qreal paintTable(QPainter& painter, const QRectF& area, const Points& pt, const Table& table,
                 qreal firstColumn, qreal rowHeight, const QFont& cellFont) {
    qreal y = area.top();
    painter.setPen(Qt::black);
    painter.setFont(pt.font(12, true));
    painter.drawText(QRectF(area.left(), y, area.width(), pt(18)), Qt::AlignLeft | Qt::AlignVCenter,
                     table.neckName);
    y += pt(18);

    const auto columns = static_cast<int>(table.header.size());
    const qreal columnWidth = (area.width() - firstColumn) / columns;
    // Column -1 stands for the string-number column, and 0 onwards for the header's entries, which
    // share the remaining width equally.
    const auto cellRect = [&](int column, qreal top) {
        return column < 0 ? QRectF(area.left(), top, firstColumn, rowHeight)
                          : QRectF(area.left() + firstColumn + column * columnWidth, top,
                                   columnWidth, rowHeight);
    };

    QFont headerFont = cellFont;
    headerFont.setBold(true);
    // Shading goes down before the text of its row; in the other order it would cover the text.
    painter.fillRect(QRectF(area.left(), y, area.width(), rowHeight), QColor(225, 225, 225));
    painter.setFont(headerFont);
    painter.drawText(cellRect(-1, y), Qt::AlignCenter, QStringLiteral("String"));
    for (int column = 0; column < columns; ++column)
        painter.drawText(cellRect(column, y), Qt::AlignCenter, table.header[column]);
    y += rowHeight;

    for (int string = 1; string <= static_cast<int>(table.cells.size()); ++string) {
        if (string % 2 == 0)
            painter.fillRect(QRectF(area.left(), y, area.width(), rowHeight),
                             QColor(244, 244, 244));
        const QStringList& row = table.cells[static_cast<std::size_t>(string - 1)];
        // On a row of two-line cells the string's number stands on the first
        // line, so that a reader of the PDF finds it beside the pitches.
        qsizetype lines = 1;
        // The row's line count is that of its tallest cell: one newline gives 2, and a row of
        // empty cells stays at 1.
        for (const QString& text : row)
            lines = std::max(lines, text.count(QLatin1Char('\n')) + 1);
        const qreal lineHeight = QFontMetricsF(cellFont, painter.device()).height();
        const QRectF number = cellRect(-1, y);
        painter.setFont(headerFont);
        // The number gets a box one line high whose top is where a centred block of that many
        // lines would begin. In a row 27 high with lines of 10, two lines start at 13.5 - 10 =
        // 3.5, level with the pitches; a single line starts at 8.5 and is simply centred.
        painter.drawText(QRectF(number.left(),
                                number.center().y() - static_cast<qreal>(lines) * lineHeight / 2,
                                number.width(), lineHeight),
                         Qt::AlignCenter, QString::number(string));
        painter.setFont(cellFont);
        for (int column = 0; column < columns; ++column) {
            if (!row[column].isEmpty())
                painter.drawText(cellRect(column, y), Qt::AlignCenter, row[column]);
        }
        y += rowHeight;
    }

    // The rules: a frame, one line under the header, one between columns.
    painter.setPen(QPen(QColor(120, 120, 120), pt(0.5)));
    const qreal top = area.top() + pt(18);
    painter.drawRect(QRectF(area.left(), top, area.width(), y - top));
    painter.drawLine(QPointF(area.left(), top + rowHeight), QPointF(area.right(), top + rowHeight));
    // The left edge of column 0 is the line between the string numbers and the first column; the
    // right edge of the last column is the frame's own.
    for (int column = 0; column < columns; ++column) {
        const qreal x = cellRect(column, top).left();
        painter.drawLine(QPointF(x, top), QPointF(x, y));
    }
    return y - area.top();
}

// "Open" comes first and the controls follow in list order; copedentTable() appends its cells in
// that same order, so the two must change together.
QStringList columnCaptions(const copedent::Controls& controls) {
    QStringList captions{QStringLiteral("Open")};
    for (const copedent::Control& control : controls)
        captions.append(qText(control.name));
    return captions;
}

// QString::number writes the minus sign itself but no plus, so that one is added here: 2 gives
// "+2", -1 gives "-1" and 0 gives "0".
QString changeText(int change) {
    return change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change);
}

Table copedentTable(const copedent::Copedent& copedent, NeckId id) {
    const copedent::Neck& neck = copedent.neck(id);
    Table table{qText(copedent::NeckNames[static_cast<std::size_t>(id)]),
                columnCaptions(copedent.controls),
                std::vector<QStringList>(static_cast<std::size_t>(neck.stringCount()))};
    // Rows start as empty lists and grow by appending, the open pitch and then one entry for each
    // control. A control that does not move the string still appends an empty text, since leaving
    // it out would shift the later changes under the wrong headings.
    for (int string = 1; string <= neck.stringCount(); ++string) {
        QStringList& row = table.cells[static_cast<std::size_t>(string - 1)];
        row.append(qText(copedent::pitchName(neck.open(string))));
        for (int control = 0; control < copedent.controlCount(); ++control) {
            // A half-stop pair as the chart writes it: "-1/-2".
            const auto move = neck.move(control, string);
            row.append(!move ? QString()
                       : move->half
                           ? changeText(*move->half) + QLatin1Char('/') + changeText(move->full)
                           : changeText(move->full));
        }
    }
    return table;
}

// "Ab4 -13.7 412.03", with an asterisk after the cents a player set by hand;
// on two lines, the hertz goes under the rest.
QString tuningCellText(const tuning::Cell& cell, bool twoLines) {
    // The five values go in through one arg() call, which replaces the markers in a single pass,
    // so a value is not itself searched for markers. The asterisk has no space before it and stays
    // attached to the cents.
    return QStringLiteral("%1 %2%3%4%5")
        .arg(qText(copedent::pitchName(cell.pitch)), qText(tuning::centsText(cell.cents)),
             cell.overridden ? QStringLiteral("*") : QString(),
             twoLines ? QStringLiteral("\n") : QStringLiteral(" "),
             qText(tuning::hertzText(cell.hertz)));
}

// The tuning chart's columns of a neck: open, then every control of the
// list, each after its half stop when the neck has one, then the splits the
// neck declares.
std::vector<copedent::Column> tuningColumns(const copedent::Copedent& copedent, NeckId id) {
    const copedent::Neck& neck = copedent.neck(id);
    std::vector<copedent::Column> columns{copedent::Column{}};
    // Controls that leave this neck alone keep their column. With three controls and a half stop
    // on the last, the order is open, 0, 1, 2 at half, 2, and then the splits.
    for (int control = 0; control < copedent.controlCount(); ++control) {
        if (neck.hasHalfStop(control))
            columns.push_back(copedent::Column::atHalf(control));
        columns.emplace_back(control);
    }
    for (const copedent::Split& split : neck.splits)
        columns.push_back(copedent::Column::split(split.raise, split.lower));
    return columns;
}

// Unlike copedentTable(), this fills cells by position: the grid is made full size with empty
// texts, and each cell of the chart is put where its string and column say. The order in which the
// chart lists its cells therefore does not matter, and a place it does not mention stays blank.
Table tuningTable(const copedent::Copedent& copedent, NeckId id, bool twoLines) {
    const std::vector<copedent::Column> columns = tuningColumns(copedent, id);
    QStringList header;
    for (const copedent::Column column : columns)
        header.append(column.isOpen() ? QStringLiteral("Open")
                                      : qText(copedent::columnName(copedent.controls, column)));
    const auto strings = static_cast<std::size_t>(copedent.neck(id).stringCount());
    Table table{qText(copedent::NeckNames[static_cast<std::size_t>(id)]), header,
                std::vector<QStringList>(strings, QStringList(header.size(), QString()))};
    for (const tuning::Cell& cell : tuning::chart(copedent)) {
        const auto& place = cell.place;
        // The chart is asked for the whole copedent, so cells of the other neck are passed over.
        if (place.neck != id)
            continue;
        QStringList& row = table.cells[static_cast<std::size_t>(place.string - 1)];
        // The position found among the columns is used directly as the index in the row, so
        // tuningColumns() has to list each column the chart uses for this neck, splits and half
        // stops included.
        const auto at = std::find(columns.begin(), columns.end(), place.column);
        row[static_cast<qsizetype>(at - columns.begin())] = tuningCellText(cell, twoLines);
    }
    return table;
}

// ---- Grip diagrams -----------------------------------------------------------

constexpr int gripColumns = 3;
constexpr qreal gripCellHeight = 156.0; // points: the diagram, its caption and a gap
// A fixed allowance, so that the page count can be worked out without painting. It must cover what
// paintHeader() uses for the sheet's two lines, which is 56 points; a third line would need 68 and
// run into the diagrams.
constexpr qreal sheetHeaderHeight = 58.0;
constexpr qreal stringSpacing = 8.5;

// "open", "A + B", "P2 + RKR/half".
QString stanceCaption(const copedent::Controls& controls, copedent::Stops stops) {
    // Names follow the order of the controls list. The full set is tested first, so a control
    // present in both sets would be written as fully engaged.
    QStringList names;
    for (int control = 0; control < static_cast<int>(controls.size()); ++control) {
        const QString name = qText(controls[static_cast<std::size_t>(control)].name);
        if (copedent::engaged(stops.engaged, control))
            names.append(name);
        else if (copedent::engaged(stops.half, control))
            names.append(name + QStringLiteral("/half"));
    }
    return names.isEmpty() ? QStringLiteral("open") : names.join(QStringLiteral(" + "));
}

// What the stance does to a string: "A +2", "B +1, RKL -1", "RKR/half -1",
// or nothing.
QString stanceMarks(const copedent::Controls& controls, const copedent::Neck& neck,
                    copedent::Stops stops, int string) {
    QStringList marks;
    for (int control = 0; control < static_cast<int>(controls.size()); ++control) {
        const copedent::ControlState state = stops.state(control);
        const auto move = neck.move(control, string);
        if (state == copedent::ControlState::Released || !move)
            continue;
        // A control can be engaged and move the string, yet have no change at this state, or a
        // change of zero; neither gets a mark.
        const std::optional<int> change = copedent::moveAt(*move, state);
        if (!change || *change == 0)
            continue;
        marks.append(qText(controls[static_cast<std::size_t>(control)].name) +
                     (state == copedent::ControlState::Half ? QStringLiteral("/half") : QString()) +
                     QLatin1Char(' ') + changeText(*change));
    }
    return marks.join(QStringLiteral(", "));
}

// Name and degree are both taken from pitch classes, so the octave is not shown. An E in a chord
// on C lies 4 semitones above the root and reads "E (3)".
QString noteWithDegree(int note, int root, const theory::ChordType& type) {
    return QStringLiteral("%1 (%2)").arg(
        qText(copedent::PitchClassNames[static_cast<std::size_t>(theory::pitchClass(note))]),
        qText(theory::degreeName(theory::pitchClass(note - root), type)));
}

// The number is the grip's place in the whole sheet, counted from 1, and not its place on the
// page. The order of drawing matters: bar, strings, then dots and note names, each lying over what
// came before.
void paintGrip(QPainter& painter, const QRectF& cell, const Points& pt, const GripSheet& sheet,
               const copedent::Neck& neck, int number) {
    const theory::Grip& grip = sheet.grips[static_cast<std::size_t>(number - 1)];
    const qreal left = cell.left() + pt(4);
    const qreal width = cell.width() - pt(12);

    // The head: the grip's number and its stance.
    painter.setPen(Qt::black);
    painter.setFont(pt.font(8));
    painter.drawText(QRectF(left, cell.top(), pt(24), pt(14)), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("#%1").arg(number));
    painter.setFont(pt.font(10, true));
    painter.drawText(QRectF(left + pt(24), cell.top(), width - pt(24), pt(14)),
                     Qt::AlignLeft | Qt::AlignVCenter, stanceCaption(sheet.controls, grip.stops()));

    // The strings, 1 (nearest the player) at the top, across the fret the
    // bar lies at; the bar's fret above it.
    const qreal top = cell.top() + pt(30);
    const qreal lineLeft = left + pt(14);
    const qreal lineRight = left + width;
    // The bar stands three tenths of the way along the strings, which leaves the longer part to
    // its right for the note names and the marks.
    const qreal bar = lineLeft + (lineRight - lineLeft) * 0.3;
    painter.setFont(pt.font(9, true));
    painter.drawText(QRectF(bar - pt(15), cell.top() + pt(14), pt(30), pt(12)), Qt::AlignCenter,
                     QString::number(grip.fret));
    painter.setPen(QPen(QColor(90, 90, 90), pt(1.6)));
    // Ten strings span 9 × 8.5 = 76.5 points. Sixteen get a factor of 9 / 15 = 0.6, so a spacing
    // of 5.1 and the same 76.5 in all; fewer than ten keep 8.5 and take less height. The inner max
    // avoids dividing by zero for a single string.
    const int strings = neck.stringCount();
    // Up to sixteen strings in the diagram's height for ten.
    const qreal spacing = pt(stringSpacing) * std::min(1.0, 9.0 / std::max(1, strings - 1));
    painter.drawLine(QPointF(bar, top - pt(5)),
                     QPointF(bar, top + (strings - 1) * spacing + pt(5)));

    for (int string = 1; string <= strings; ++string) {
        const qreal y = top + (string - 1) * spacing;
        painter.setPen(QColor(110, 110, 110));
        painter.setFont(pt.font(6));
        painter.drawText(QRectF(left, y - pt(4), pt(11), pt(8)), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(string));
        // What the stance does to the string, at its right end; lower
        // strings are heavier.
        const QString marks = stanceMarks(sheet.controls, neck, grip.stops(), string);
        const QFont markFont = pt.font(6);
        // The string's line stops short of its marks by their width plus 3 points, so that it does
        // not run through the text.
        const qreal lineEnd =
            marks.isEmpty() ? lineRight : lineRight - pt.width(markFont, marks) - pt(3);
        // The width grows from 0.37 points for string 1 to 1.0 for string 10.
        painter.setPen(
            QPen(QColor(150, 150, 150), pt(0.3 + 0.07 * string), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(lineLeft, y), QPointF(lineEnd, y));
        if (!marks.isEmpty()) {
            painter.setPen(QColor(70, 70, 70));
            painter.setFont(markFont);
            painter.drawText(QRectF(lineEnd, y - pt(4), lineRight - lineEnd, pt(8)),
                             Qt::AlignRight | Qt::AlignVCenter, marks);
        }
    }

    // The played strings: a dot at the bar, the note and its degree beside it.
    for (std::size_t i = 0; i < grip.strings.size(); ++i) {
        // The grip's strings and notes are parallel lists, so entry i of one belongs to entry i of
        // the other. String numbers count from 1, hence the subtraction.
        const qreal y = top + (grip.strings[i] - 1) * spacing;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(bar, y), pt(3.2), pt(3.2));
        const QString text = noteWithDegree(grip.notes[i], sheet.root, *sheet.type);
        painter.setFont(pt.font(7, true));
        // The width is measured with the font just set, so the font has to be chosen before this
        // line. The white fill then breaks the string's line behind the note's name.
        const QRectF box(bar + pt(6), y - pt(4), pt.width(painter.font(), text) + pt(3), pt(8));
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.setBrush(Qt::NoBrush);

    // The caption, wrapped within the cell.
    const qreal captionTop = top + (strings - 1) * spacing + pt(10);
    painter.setPen(Qt::black);
    painter.setFont(pt.font(8));
    painter.drawText(QRectF(left, captionTop, width, cell.bottom() - captionTop - pt(6)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     gripCaption(grip, sheet.root, *sheet.type, sheet.controls));
}

// The UK's imperial system is a separate value in Qt and so gets A4, like the metric one.
QPageSize::PageSizeId paperId(QLocale::MeasurementSystem system) {
    return system == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

} // namespace

QPageSize paperFor(QLocale::MeasurementSystem system) {
    return QPageSize(paperId(system));
}

// Asks the system's locale and not the application's default QLocale, so changing that default
// does not change the paper.
QPageSize localPaper() {
    return paperFor(QLocale::system().measurementSystem());
}

void paintCopedentChart(QPainter& painter, const QRectF& page, const copedent::Copedent& copedent,
                        QDate date) {
    const Points pt(painter);
    const QRectF area = content(page, pt);
    qreal y =
        area.top() + paintHeader(painter, area, pt,
                                 QStringLiteral("Copedent: %1").arg(qText(copedent.name)),
                                 {QStringLiteral("Strings from 1 (nearest the player) to %1; open "
                                                 "pitches with their octave, changes in semitones.")
                                      .arg(copedent.neck(NeckId::E9th).stringCount())},
                                 date);
    // Each table starts where the last one ended plus a gap, and a neck the copedent lacks takes
    // no space. A ten-string neck uses 18 + 11 × 17 = 205 points and 22 of gap; two of them with
    // the 44-point header come to 498, within the 720 that Letter leaves between its margins.
    for (const NeckId id : {NeckId::E9th, NeckId::C6th}) {
        if (!copedent.has(id))
            continue;
        y += paintTable(painter, QRectF(area.left(), y, area.width(), area.bottom() - y), pt,
                        copedentTable(copedent, id), pt(44), pt(17), pt.font(10)) +
             pt(22);
    }
}

void paintTuningChart(QPainter& painter, const QRectF& page, const copedent::Copedent& copedent,
                      NeckId neck, QDate date) {
    const Points pt(painter);
    // Fourteen columns of three numbers each: the narrower margins leave the
    // numbers a size that reads.
    const QRectF area = content(page, pt).adjusted(-pt(8), -pt(8), pt(8), pt(8));
    const copedent::Tuning& tuning = copedent.tuning;
    const QString header = QStringLiteral("Reference A4 = %1 Hz, sweetening %2 %, offset %3 cents.")
                               .arg(qText(tuning::tenthsText(tuning.reference, false)))
                               .arg(tuning.sweetening)
                               .arg(qText(tuning::tenthsText(tuning.offset, true)));
    const QString legend = QStringLiteral(
        "Each cell: the pitch, its target in cents from equal temperament, and in hertz. "
        "* a target set by hand.");
    qreal y = area.top() + paintHeader(painter, area, pt,
                                       QStringLiteral("Tuning chart: %1").arg(qText(copedent.name)),
                                       {header, legend}, date);

    // One line a string where the widest cell fits its column at 9 points;
    // otherwise two.
    const qreal firstColumn = pt(32);
    const QFont font = pt.font(9);
    // A cell counts by its longest line. The headings are not measured, so a long control name
    // does not cause the switch to two lines.
    const auto widest = [&](const Table& table) {
        qreal width = 0;
        for (const QStringList& row : table.cells) {
            for (const QString& text : row) {
                for (const QString& line : text.split(QLatin1Char('\n')))
                    width = std::max(width, pt.width(font, line));
            }
        }
        return width;
    };
    // Built on one line first, because the choice depends on the actual texts. On A4 lying down,
    // 842 points less two margins of 28 and the first column leaves 754; over fourteen columns
    // that is 53.9 each, or 51.4 after the allowance of 2.5. One wider cell is enough to switch
    // the whole table, which keeps the rows the same height.
    Table table = tuningTable(copedent, neck, false);
    const qreal room =
        (area.width() - firstColumn) / static_cast<qreal>(table.header.size()) - pt(2.5);
    qreal rowHeight = pt(16);
    if (widest(table) > room) {
        table = tuningTable(copedent, neck, true);
        rowHeight = pt(27);
    }
    paintTable(painter, QRectF(area.left(), y, area.width(), area.bottom() - y), pt, table,
               firstColumn, rowHeight, font);
}

QString gripCaption(const theory::Grip& grip, int root, const theory::ChordType& type,
                    const copedent::Controls& controls) {
    QStringList strings;
    QStringList notes;
    for (std::size_t i = 0; i < grip.strings.size(); ++i) {
        strings.append(QString::number(grip.strings[i]));
        notes.append(noteWithDegree(grip.notes[i], root, type));
    }
    // The fret fills the first marker, and the three texts then go in together, so a percent sign
    // in a control's name is not taken for a marker.
    return QStringLiteral("fret %1, %2, strings %3: %4")
        .arg(grip.fret)
        .arg(qText(theory::stanceText(controls, grip.stops())), strings.join(QStringLiteral(", ")),
             notes.join(QStringLiteral(", ")));
}

int gripsPerPage(const QSizeF& page) {
    // The page in points: the grid of diagrams is laid out at a fixed,
    // legible size, so a bigger sheet holds more of them.
    const qreal height = page.height() - 2 * pageMargin - sheetHeaderHeight;
    // At least one row is counted even on a page too short for it, so the result is never zero and
    // gripSheetPages() can divide by it.
    return gripColumns * std::max(1, static_cast<int>(height / gripCellHeight));
}

int gripSheetPages(const GripSheet& sheet, const QSizeF& page) {
    const auto perPage = static_cast<std::size_t>(gripsPerPage(page));
    // Division rounded up: at 12 to a page, 24 grips give 35 / 12 = 2 pages and 25 give 36 / 12 =
    // 3. No grips give 0, raised to 1 for the page that says so.
    return std::max(1, static_cast<int>((sheet.grips.size() + perPage - 1) / perPage));
}

void paintGripSheetPage(QPainter& painter, const QRectF& page, const GripSheet& sheet, int index,
                        QDate date) {
    const Points pt(painter);
    // The rectangle comes in device units while gripsPerPage() expects points. Without this
    // conversion a high-resolution printer would seem to have a huge page, and the breaks would no
    // longer match the document's page count.
    const QSizeF inPoints(pt.toPoints(page.width()), pt.toPoints(page.height()));
    const int perPage = gripsPerPage(inPoints);
    const int pages = gripSheetPages(sheet, inPoints);
    const QRectF area = content(page, pt);

    // The sheet's type must be set by now: it is dereferenced here even when there are no grips.
    const QString chord = qText(theory::chordLabel(sheet.root, *sheet.type));
    const QString title =
        QStringLiteral("Grips of %1 on %2")
            .arg(chord, qText(copedent::NeckNames[static_cast<std::size_t>(sheet.neck)]));
    const QString count = sheet.grips.size() == 1
                              ? QStringLiteral("1 grip")
                              : QStringLiteral("%1 grips").arg(sheet.grips.size());
    paintHeader(painter, area, pt, title,
                {QStringLiteral("Copedent %1; %2, in the order of the Chords tool. Page %3 of %4.")
                     .arg(sheet.copedentName, count)
                     .arg(index + 1)
                     .arg(pages),
                 QStringLiteral("Strings from 1 (nearest the player) at the top; each dot is a "
                                "string played at the bar's fret.")},
                date);

    const qreal top = area.top() + pt(sheetHeaderHeight);
    if (sheet.grips.empty()) {
        painter.setFont(pt.font(11));
        painter.drawText(QRectF(area.left(), top, area.width(), pt(20)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("This chord has no grip on this neck."));
        return;
    }
    const qreal cellWidth = area.width() / gripColumns;
    // Page index 1 at 12 to a page covers grips 12 to 23, shown as #13 to #24. An index past the
    // last page makes the range empty, so only the header is painted.
    const auto first = static_cast<std::size_t>(index) * static_cast<std::size_t>(perPage);
    const std::size_t last =
        std::min(sheet.grips.size(), first + static_cast<std::size_t>(perPage));
    // The pens, brushes, fonts and smoothing set for the diagrams are undone by the restore after
    // the loop, so the caller's painter does not keep them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = first; i < last; ++i) {
        // The place on the page, filled row by row from the left: slot 4 is column 4 % 3 = 1 of
        // row 4 / 3 = 1.
        const auto slot = static_cast<int>(i - first);
        const QRectF cell(area.left() + (slot % gripColumns) * cellWidth,
                          top + (slot / gripColumns) * pt(gripCellHeight), cellWidth,
                          pt(gripCellHeight));
        paintGrip(painter, cell, pt, sheet, sheet.neckValues, static_cast<int>(i) + 1);
    }
    painter.restore();
}

// The closure holds its own copy of the copedent, so the document stays valid, and prints the
// values of this moment, after the caller's copedent changes or goes away.
Document copedentChartDocument(const copedent::Copedent& copedent, QDate date) {
    return {QStringLiteral("Copedent chart: %1").arg(qText(copedent.name)), QPageLayout::Portrait,
            [](const QSizeF&) { return 1; },
            [copedent, date](QPainter& painter, const QRectF& page, int) {
                paintCopedentChart(painter, page, copedent, date);
            }};
}

Document tuningChartDocument(const copedent::Copedent& copedent, QDate date) {
    return {QStringLiteral("Tuning chart: %1").arg(qText(copedent.name)), QPageLayout::Landscape,
            [necks = copedent.has(NeckId::C6th) ? 2 : 1](const QSizeF&) { return necks; },
            [copedent, date](QPainter& painter, const QRectF& page, int index) {
                paintTuningChart(painter, page, copedent, index == 0 ? NeckId::E9th : NeckId::C6th,
                                 date);
            }};
}

Document gripSheetDocument(GripSheet sheet, QDate date) {
    // The title has to be made before the sheet is moved from on the next statement.
    const QString title =
        QStringLiteral("Grips of %1").arg(qText(theory::chordLabel(sheet.root, *sheet.type)));
    // Both closures, and any copies of the document, share this one unchanging sheet instead of
    // copying its grips. The sheet holds only a pointer to its chord type, so that type must
    // outlive the document.
    auto shared = std::make_shared<const GripSheet>(std::move(sheet));
    return {title, QPageLayout::Portrait,
            [shared](const QSizeF& page) { return gripSheetPages(*shared, page); },
            [shared, date](QPainter& painter, const QRectF& page, int index) {
                paintGripSheetPage(painter, page, *shared, index, date);
            }};
}

} // namespace tolvane::view
