// Exports as a person meets them: the PDF's text as pdftotext gives it (rows
// in order, the worked tuning values in their row), its fonts as pdffonts
// lists them, its paper as pdfinfo reads it; the pictures as Qt's readers
// load them. Each kind of page is also drawn to the screenshots folder.
#include "app/export_tool.h"
#include "app/form_copedent_host.h"
#include "copedent/io.h"
#include "tests/common/full_disk.h"
#include "theory/grips.h"
#include "tuning/temperament.h"
#include "view/documents/export_files.h"
#include "view/documents/printed_pages.h"
#include "view/window/main_window.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace tolvane;
using copedent::NeckId;

const QDate printedOn(2024, 5, 1);

bool hasPoppler() {
    for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo", "pdftoppm", "pdftohtml"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

#define REQUIRE_POPPLER()                                                                          \
    if (!hasPoppler())                                                                             \
    GTEST_SKIP()                                                                                   \
        << "poppler-utils (pdftotext, pdffonts, pdfinfo, pdftoppm, pdftohtml) is not installed"

QString run(const QString& program, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
            const QByteArray& input = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& pdf, const QStringList& options = {QStringLiteral("-layout")}) {
    return run(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
}

int pageCount(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

QString pageSize(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    return QRegularExpression(QStringLiteral("Page size:\\s+(\\S+ x \\S+) pts"))
        .match(info)
        .captured(1);
}

QStringList words(const QString& line) {
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The lines of one neck's table in the text: those that start with a string
// number, after the neck's heading and before the next heading.
std::vector<QStringList> neckRows(const QString& text, const QString& neck) {
    std::vector<QStringList> rows;
    bool inside = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList items = words(line);
        if (items.size() == 1 &&
            (items[0] == QLatin1String("E9th") || items[0] == QLatin1String("C6th")))
            inside = items[0] == neck;
        else if (inside && !items.isEmpty() && items[0] == QString::number(rows.size() + 1))
            rows.push_back(items);
    }
    return rows;
}

// A tuning chart's row as its cells, "Ab4 -13.7 412.03" each. The chart puts
// a cell on two lines when it is too wide for its column, the hertz under
// the rest: the row's line then holds a pitch and cents a cell and the next
// line their hertz, which read back into their cells.
std::vector<QStringList> tuningRows(const QString& text, const QString& neck) {
    std::vector<QStringList> rows;
    bool inside = false;
    bool second = false; // the line after a row's
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList items = words(line);
        if (items.size() == 1 &&
            (items[0] == QLatin1String("E9th") || items[0] == QLatin1String("C6th"))) {
            inside = items[0] == neck;
            second = false;
        } else if (inside && !items.isEmpty() && items[0] == QString::number(rows.size() + 1)) {
            rows.push_back(items);
            second = true;
        } else if (inside && second && !items.isEmpty()) {
            QStringList& row = rows.back();
            const qsizetype cells = row.size() - 1;
            if (cells == 2 * items.size()) { // pitch and cents above, hertz here
                QStringList joined{row[0]};
                for (qsizetype cell = 0; cell < items.size(); ++cell)
                    joined << row[1 + 2 * cell] << row[2 + 2 * cell] << items[cell];
                row = joined;
            }
            second = false;
        } else {
            second = false;
        }
    }
    return rows;
}

// The font sizes of a PDF's text, as pdftohtml reads them.
std::set<int> fontSizes(const QString& pdftohtmlXml) {
    std::set<int> sizes;
    const QRegularExpression spec(QStringLiteral("<fontspec [^>]*size=\"(\\d+)\""));
    for (auto match = spec.globalMatch(pdftohtmlXml); match.hasNext();)
        sizes.insert(match.next().captured(1).toInt());
    return sizes;
}

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each row of a copedent's tuning chart as the PDF must read it, by neck and
// string: the string, then for each column it has, pitch, cents, hertz.
std::map<std::pair<NeckId, int>, QStringList> chartRows(const copedent::Copedent& copedent) {
    std::map<std::pair<NeckId, int>, QStringList> rows;
    for (const tuning::Cell& cell : tuning::chart(copedent)) {
        QStringList& row = rows[{cell.place.neck, cell.place.string}];
        if (row.isEmpty())
            row.append(QString::number(cell.place.string));
        row << qs(copedent::pitchName(cell.pitch))
            << qs(tuning::centsText(cell.cents)) +
                   (cell.overridden ? QStringLiteral("*") : QString())
            << qs(tuning::hertzText(cell.hertz));
    }
    return rows;
}

class Export : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    QString exportDocument(const view::Document& document, const QString& name,
                           const QPageSize& paper = view::paperFor(QLocale::MetricSystem)) {
        QString error;
        const QString file = path(name);
        EXPECT_TRUE(view::exportPdf(document, file, &error, paper)) << error.toStdString();
        return file;
    }

    // The PDF's pages as the screenshots folder keeps them, for a person to look at.
    static void keepPictures(const QString& pdf, const QString& name) {
        QDir().mkpath(QStringLiteral(TOLVANE_SCREENSHOT_DIR));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), pdf,
             QStringLiteral(TOLVANE_SCREENSHOT_DIR "/") + name});
    }

    QTemporaryDir dir;
};

// ---- The copedent chart ---------------------------------------------------------

TEST_F(Export, CopedentChartGivesEveryRowInOrderOnOnePage) {
    REQUIRE_POPPLER();
    for (const copedent::Copedent* preset : copedent::presets()) {
        SCOPED_TRACE(preset->name);
        const QString pdf = exportDocument(view::copedentChartDocument(*preset, printedOn),
                                           qs(preset->name) + QStringLiteral(".pdf"));
        EXPECT_EQ(pageCount(pdf), 1);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Copedent: ") + qs(preset->name)));
        EXPECT_TRUE(text.contains(QStringLiteral("2024-05-01")));

        // The chart's text, what Copy as chart gives, row by row: the
        // string, the open pitch, and each change in control order.
        const QStringList chart = qs(copedent::toChart(*preset)).split(QLatin1Char('\n'));
        for (const NeckId id : {NeckId::E9th, NeckId::C6th}) {
            const QString neck = qs(copedent::NeckNames[static_cast<std::size_t>(id)]);
            const int strings = preset->neck(id).stringCount();
            const std::vector<QStringList> rows = neckRows(text, neck);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(strings)) << neck.toStdString() << "\n"
                                                                      << text.toStdString();
            if (strings == 0)
                continue; // a single-neck guitar's chart shows no second neck
            qsizetype header = 0;
            while (!chart[header].startsWith(neck + QLatin1Char('\t')))
                ++header;
            for (int string = 1; string <= strings; ++string) {
                QStringList expected = chart[header + string].split(QLatin1Char('\t'));
                expected.removeAll(QString());
                EXPECT_EQ(rows[static_cast<std::size_t>(string - 1)].join(QLatin1Char(' ')),
                          expected.join(QLatin1Char(' ')))
                    << neck.toStdString() << " string " << string;
            }
        }
        keepPictures(pdf, QStringLiteral("export-copedent-") + qs(preset->name).toLower());
    }
}

// The print dialog's printer paints the same pages at its own resolution.
TEST_F(Export, PrinterGetsTheSamePagesAtItsResolution) {
    REQUIRE_POPPLER();
    const QString pdf = path(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_GT(printer.resolution(), 72);
    view::printDocument(view::copedentChartDocument(copedent::Standard(), printedOn), printer);
    const std::vector<QStringList> rows = neckRows(pdfText(pdf), QStringLiteral("E9th"));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2].join(QLatin1Char(' ')), QStringLiteral("3 Ab4 +1"));
    EXPECT_EQ(rows[4].join(QLatin1Char(' ')), QStringLiteral("5 B3 +2 +2 -1"));
}

// ---- The tuning chart ------------------------------------------------------------

// Through the driver, as a person at a terminal would: string 3 of Standard's
// E9th is tuned to G#4 at -13.7 cents, 412.03 Hz.
TEST_F(Export, DriverTuningChartHoldsTheWorkedValuesInTheirRows) {
    REQUIRE_POPPLER();
    const QString pdf = path(QStringLiteral("t.pdf"));
    const QString printed =
        run(QStringLiteral(TOLVANE_DRIVER), {}, QProcessEnvironment::systemEnvironment(),
            QStringLiteral("copedent Standard\nexport tuning %1\n").arg(pdf).toUtf8());
    EXPECT_EQ(printed, QStringLiteral("exported %1\n").arg(pdf));
    const std::vector<QStringList> rows = tuningRows(pdfText(pdf), QStringLiteral("E9th"));
    ASSERT_EQ(rows.size(), 10u);
    const std::vector<std::pair<int, QString>> worked{
        {3, QStringLiteral("Ab4 -13.7 412.03")},
        {4, QStringLiteral("E4 0.0 329.63")},
        {4, QStringLiteral("F4 -29.3 343.36")},
        {5, QStringLiteral("C#4 -15.6 274.69")},
    };
    for (const auto& [string, cell] : worked)
        EXPECT_TRUE(
            rows[static_cast<std::size_t>(string - 1)].join(QLatin1Char(' ')).contains(cell))
            << "string " << string << ": " << cell.toStdString();
}

TEST_F(Export, TuningChartGivesEveryCellInItsRowWithTheTuningAbove) {
    REQUIRE_POPPLER();
    copedent::Copedent mine = copedent::Standard();
    mine.name = "Sweetened";
    mine.tuning.reference = 4420;
    mine.tuning.sweetening = 50;
    mine.tuning.offset = 50;
    mine.tuning.overrides[{NeckId::E9th, 4, 2}] = -176; // string 4 under pedal C
    const QString pdf =
        exportDocument(view::tuningChartDocument(mine, printedOn), QStringLiteral("tuning.pdf"),
                       view::paperFor(QLocale::ImperialUSSystem));
    EXPECT_EQ(pageCount(pdf), 2);                          // a neck a page
    EXPECT_EQ(pageSize(pdf), QStringLiteral("792 x 612")); // Letter, lying
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Reference A4 = 442.0 Hz, sweetening 50 %, offset +5.0 cents")));
    EXPECT_TRUE(text.contains(QStringLiteral("* a target set by hand")));

    // Each row: the string, then for each column it has, pitch, cents, hertz.
    const auto expected = chartRows(mine);
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        const std::vector<QStringList> rows =
            tuningRows(text, qs(copedent::NeckNames[static_cast<std::size_t>(neck)]));
        ASSERT_EQ(rows.size(), 10u);
        for (int string = 1; string <= 10; ++string)
            EXPECT_EQ(rows[static_cast<std::size_t>(string - 1)].join(QLatin1Char(' ')),
                      (expected.at({neck, string}).join(QLatin1Char(' '))))
                << "string " << string;
    }
    EXPECT_TRUE(tuningRows(text, QStringLiteral("E9th"))[3].contains(QStringLiteral("-17.6*")));
    keepPictures(pdf, QStringLiteral("export-tuning-letter"));
}

// The player's own guitar: one neck, one page, a row a string of its twelve,
// RKR's half stop in a column of its own before RKR.
TEST_F(Export, TuningChartOfTheUniversal12HasItsTwelveStringsAndItsHalfStop) {
    REQUIRE_POPPLER();
    copedent::Copedent mine = copedent::Universal12();
    const int rkr = *copedent::controlIndex(mine.controls, "RKR");
    mine.tuning.overrides[{NeckId::E9th, 2, copedent::Column::atHalf(rkr)}] = 160;
    const QString pdf =
        exportDocument(view::tuningChartDocument(mine, printedOn), QStringLiteral("u12.pdf"),
                       view::paperFor(QLocale::MetricSystem));
    EXPECT_EQ(pageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("C6th")));
    const QStringList header =
        words(text.split(QLatin1Char('\n')).filter(QStringLiteral("String")).value(0));
    EXPECT_EQ(header.indexOf(QStringLiteral("RKR/half")) + 1, header.indexOf(QStringLiteral("RKR")))
        << header.join(QLatin1Char(' ')).toStdString();
    const auto expected = chartRows(mine);
    const std::vector<QStringList> rows = tuningRows(text, QStringLiteral("E9th"));
    ASSERT_EQ(rows.size(), 12u);
    for (int string = 1; string <= 12; ++string)
        EXPECT_EQ(rows[static_cast<std::size_t>(string - 1)].join(QLatin1Char(' ')),
                  expected.at({NeckId::E9th, string}).join(QLatin1Char(' ')))
            << "string " << string;
    EXPECT_TRUE(rows[1].join(QLatin1Char(' ')).contains(QStringLiteral("D4 +16.0* 296.39")));
    keepPictures(pdf, QStringLiteral("export-tuning-universal12"));
}

// Read at arm's length on a music stand: no text of the tuning chart is under
// 9 points, on either paper, whatever its cells hold.
TEST_F(Export, TuningChartTextIsNinePointsOrMore) {
    REQUIRE_POPPLER();
    copedent::Copedent mine = copedent::Standard();
    mine.tuning.overrides[{NeckId::E9th, 4, 2}] = -176;
    mine.tuning.overrides[{NeckId::C6th, 10, 5}] = 333;
    for (const QLocale::MeasurementSystem paper :
         {QLocale::MetricSystem, QLocale::ImperialUSSystem}) {
        SCOPED_TRACE(paper);
        const QString pdf = exportDocument(view::tuningChartDocument(mine, printedOn),
                                           QStringLiteral("nine.pdf"), view::paperFor(paper));
        const std::set<int> sizes =
            fontSizes(run(QStringLiteral("pdftohtml"),
                          {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-i"),
                           QStringLiteral("-zoom"), QStringLiteral("1"), pdf}));
        ASSERT_FALSE(sizes.empty());
        EXPECT_GE(*sizes.begin(), 9) << "the smallest text of the chart";
        EXPECT_EQ(tuningRows(pdfText(pdf), QStringLiteral("C6th")).size(), 10u);
    }
}

// ---- Fonts and paper ---------------------------------------------------------------

TEST_F(Export, EveryFontIsEmbedded) {
    REQUIRE_POPPLER();
    auto form = CreateSteelGuitar();
    const std::vector<std::pair<QString, ExportRequest>> kinds{
        {QStringLiteral("copedent.pdf"), {ExportKind::CopedentChart}},
        {QStringLiteral("tuning.pdf"), {ExportKind::TuningChart}},
        {QStringLiteral("grips.pdf"), {ExportKind::GripSheet, 4, theory::chordType("7")}},
        {QStringLiteral("board.pdf"), {ExportKind::Fretboard}},
    };
    for (const auto& [name, request] : kinds) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(exportTo(*form, request, path(name), printedOn), QString());
        const QStringList lines = run(QStringLiteral("pdffonts"), {path(name)})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .mid(2); // the heading and its rule
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& line : lines) {
            // name, type, encoding, then emb, sub, uni: emb is fourth from the right.
            const QStringList fields = words(line);
            ASSERT_GE(fields.size(), 6);
            EXPECT_EQ(fields[fields.size() - 5], QStringLiteral("yes")) << line.toStdString();
        }
    }
}

TEST(Paper, LetterForTheUsSystemA4Elsewhere) {
    EXPECT_EQ(view::paperFor(QLocale::ImperialUSSystem).id(), QPageSize::Letter);
    EXPECT_EQ(view::paperFor(QLocale::ImperialUKSystem).id(), QPageSize::A4);
    EXPECT_EQ(view::paperFor(QLocale::MetricSystem).id(), QPageSize::A4);
}

// The locale comes from the environment, as a desktop session sets it; Qt
// reads it there, so no system locale needs generating.
TEST_F(Export, DriverPaperFollowsTheLocale) {
    REQUIRE_POPPLER();
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("en_US.UTF-8"), QStringLiteral("612 x 792")},
        {QStringLiteral("en_GB.UTF-8"), QStringLiteral("595 x 842")},
        {QStringLiteral("de_DE.UTF-8"), QStringLiteral("595 x 842")},
        {QStringLiteral("C"), QStringLiteral("595 x 842")},
    };
    for (const auto& [locale, size] : cases) {
        SCOPED_TRACE(locale.toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        const QString pdf = path(locale + QStringLiteral(".pdf"));
        run(QStringLiteral(TOLVANE_DRIVER), {}, environment,
            QStringLiteral("export copedent %1\n").arg(pdf).toUtf8());
        EXPECT_EQ(pageSize(pdf), size);
    }
}

// ---- The grip sheet ---------------------------------------------------------------

TEST_F(Export, GripCaptionNamesEachStringsNoteAndDegree) {
    const theory::Grip grip{8, 0, {3, 4, 5}, {4, 0, 7}};
    EXPECT_EQ(view::gripCaption(grip, 0, *theory::chordType("maj")),
              QStringLiteral("fret 8, open, strings 3, 4, 5: E (3), C (R), G (5)"));
    const theory::Grip seventh{3, 0b11, {4, 5, 6, 8}, {9, 1, 4, 7}};
    EXPECT_EQ(view::gripCaption(seventh, 9, *theory::chordType("7")),
              QStringLiteral("fret 3, A+B, strings 4, 5, 6, 8: A (R), C# (3), E (5), G (b7)"));
}

// A long sheet breaks across pages between diagrams: every grip's number and
// its caption are on the same page, every page but the last is full, and the
// grips come in the Chords tool's order.
TEST_F(Export, LongGripSheetBreaksBetweenDiagrams) {
    REQUIRE_POPPLER();
    const copedent::Copedent& standard = copedent::Standard();
    view::GripSheet sheet{qs(standard.name),
                          NeckId::E9th,
                          standard.neck(NeckId::E9th),
                          0,
                          theory::chordType("maj"),
                          {},
                          standard.controls};
    sheet.grips = theory::findGrips(sheet.neckValues, 0, *sheet.type);
    const auto total = static_cast<int>(sheet.grips.size());
    const QPageSize paper = view::paperFor(QLocale::MetricSystem);
    const int perPage = view::gripsPerPage(paper.size(QPageSize::Point));
    ASSERT_GT(total, 2 * perPage) << "the chord must fill more than two pages";

    const QString pdf = exportDocument(view::gripSheetDocument(sheet, printedOn),
                                       QStringLiteral("grips.pdf"), paper);
    const int pages = pageCount(pdf);
    EXPECT_EQ(pages, (total + perPage - 1) / perPage);

    const QRegularExpression number(QStringLiteral("#(\\d+)"));
    const QRegularExpression caption(QStringLiteral("fret \\d+, [^:]+: [^()]+ \\([^)]+\\)"
                                                    "(, [^()]+ \\([^)]+\\))*"));
    QStringList captions;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // In the order the page was drawn, wrapped lines joined.
        const QString text =
            pdfText(pdf, {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                          QStringLiteral("-l"), QString::number(page)})
                .simplified();
        std::vector<int> numbers;
        for (auto match = number.globalMatch(text); match.hasNext();)
            numbers.push_back(match.next().captured(1).toInt());
        int onPage = 0;
        for (auto match = caption.globalMatch(text); match.hasNext(); ++onPage)
            captions.append(match.next().captured(0));
        const int first = (page - 1) * perPage + 1;
        const int expected = page < pages ? perPage : total - (pages - 1) * perPage;
        ASSERT_EQ(static_cast<int>(numbers.size()), expected);
        EXPECT_EQ(onPage, expected);
        for (int i = 0; i < expected; ++i)
            EXPECT_EQ(numbers[static_cast<std::size_t>(i)], first + i);
    }
    ASSERT_EQ(captions.size(), total);
    for (int i = 0; i < total; ++i)
        EXPECT_EQ(captions[i],
                  view::gripCaption(sheet.grips[static_cast<std::size_t>(i)], 0, *sheet.type));
    EXPECT_TRUE(
        captions.contains(QStringLiteral("fret 8, open, strings 3, 4, 5: E (3), C (R), G (5)")));

    // Nothing runs off a page: every word's box lies within the paper.
    const QString boxes = pdfText(pdf, {QStringLiteral("-bbox")});
    const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\""));
    double lowest = 0;
    for (auto match = word.globalMatch(boxes); match.hasNext();)
        lowest = std::max(lowest, match.next().captured(1).toDouble());
    EXPECT_LT(lowest, paper.size(QPageSize::Point).height() - 18);

    keepPictures(pdf, QStringLiteral("export-grips"));
}

TEST_F(Export, DriverGripSheetOnTheCheckedNeck) {
    REQUIRE_POPPLER();
    const QString pdf = path(QStringLiteral("c6.pdf"));
    run(QStringLiteral(TOLVANE_DRIVER), {}, QProcessEnvironment::systemEnvironment(),
        QStringLiteral("click RadioButton2\nexport grips A m7 %1\n").arg(pdf).toUtf8());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Grips of Am7 on C6th"))) << text.toStdString();
    const auto grips =
        theory::findGrips(copedent::Classic().neck(NeckId::C6th), 9, *theory::chordType("m7"));
    EXPECT_TRUE(text.contains(QStringLiteral("%1 grips").arg(grips.size())));
}

// ---- Files that cannot be written -----------------------------------------------

TEST_F(Export, UnwritablePathIsAMessageAndLeavesTheOldFile) {
    const view::Document chart = view::copedentChartDocument(copedent::Classic(), printedOn);
    QString error;
    EXPECT_FALSE(view::exportPdf(chart, path(QStringLiteral("missing/chart.pdf")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write ") +
                                 path(QStringLiteral("missing/chart.pdf"))))
        << error.toStdString();

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
    EXPECT_FALSE(view::exportPdf(chart, path(QStringLiteral("folder.pdf")), &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("it is a folder"))) << error.toStdString();

    // A wrong kind of file for the export leaves what is there untouched.
    QFile old(path(QStringLiteral("old.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    auto form = CreateSteelGuitar();
    EXPECT_FALSE(exportTo(*form, {ExportKind::TuningChart}, old.fileName()).isEmpty());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept"));
}

// Every kind of export, as File > Export and the driver make it, onto a disk
// that fails part way: past a file size limit, and full. Each is an error
// that says why, and the old file stays byte for byte with nothing beside it.
void exportEachOntoFailingDisk(
    TSteelGuitar& form, const QString& folder, const QString& why,
    const std::function<void(const std::filesystem::path&, const std::string&)>& putOld,
    const std::function<std::unique_ptr<fulldisk::FileSizeLimit>()>& limit) {
    struct Case {
        const char* what;
        ExportRequest request;
        QString name;
    };
    const std::vector<Case> cases{
        {"copedent chart", {ExportKind::CopedentChart}, QStringLiteral("c.pdf")},
        {"tuning chart", {ExportKind::TuningChart}, QStringLiteral("t.pdf")},
        {"grip sheet",
         {ExportKind::GripSheet, 0, theory::chordType("maj")},
         QStringLiteral("g.pdf")},
        {"fretboard PDF", {ExportKind::Fretboard}, QStringLiteral("b.pdf")},
        {"fretboard PNG", {ExportKind::Fretboard}, QStringLiteral("b.png")},
        {"fretboard SVG", {ExportKind::Fretboard}, QStringLiteral("b.svg")},
    };
    const std::string old(3000, 'o');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QDir(folder).filePath(c.name);
        const std::filesystem::path native(QFile::encodeName(file).toStdString());
        putOld(native, old);
        const auto entriesBefore = fulldisk::entries(native.parent_path());
        QString error;
        {
            const auto limited = limit();
            error = exportTo(form, c.request, file, printedOn);
        }
        EXPECT_EQ(error, QStringLiteral("cannot write %1: %2").arg(file, why));
        EXPECT_EQ(fulldisk::fileBytes(native), old);
        EXPECT_EQ(fulldisk::entries(native.parent_path()), entriesBefore);
    }
}

TEST_F(Export, PastTheFileSizeLimitEveryExportIsAnErrorAndTheOldFileStays) {
    auto form = CreateSteelGuitar();
    exportEachOntoFailingDisk(*form, dir.path(), QStringLiteral("File too large"),
                              fulldisk::putFile,
                              [] { return std::make_unique<fulldisk::FileSizeLimit>(1024); });
}

TEST_F(Export, OnAFullDiskEveryExportIsAnErrorAndTheOldFileStays) {
    const fulldisk::SmallDisk disk(QFile::encodeName(path(QStringLiteral("disk"))).toStdString(),
                                   64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    auto form = CreateSteelGuitar();
    // The old file is written with room to spare, then the rest is filled.
    exportEachOntoFailingDisk(
        *form, path(QStringLiteral("disk")), QStringLiteral("No space left on device"),
        [&disk](const std::filesystem::path& file, const std::string& old) {
            std::filesystem::remove(disk.folder() / "filler");
            fulldisk::putFile(file, old);
            ASSERT_TRUE(disk.fill());
        },
        [] { return std::unique_ptr<fulldisk::FileSizeLimit>(); });
}

// ---- The fretboard as a picture ---------------------------------------------------

TEST_F(Export, FretboardPicturesShowTheWholeBoardAndWhatIsDown) {
    auto form = CreateSteelGuitar();
    struct Case {
        std::vector<int> clicks; // controls, in the window's order
        QString line;
    };
    const std::vector<Case> cases{
        {{}, QStringLiteral("E9th neck, no pedal or lever down")},
        {{0, 1, 8}, QStringLiteral("E9th neck, down: A, B, LKL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        for (const int control : c.clicks)
            form->buttonOf(control).userClick();
        const view::BoardPicture expected(form->StringGrid1, c.line);
        const StringGrid& grid = form->StringGrid1;
        EXPECT_GE(expected.size().width(), grid.colCount() * grid.defaultColWidth);
        EXPECT_GE(expected.size().height(), grid.rowCount() * grid.defaultRowHeight);

        const QString png = path(QStringLiteral("board.png"));
        ASSERT_EQ(exportTo(*form, {ExportKind::Fretboard}, png), QString());
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), expected.size());

        const QString svg = path(QStringLiteral("board.svg"));
        ASSERT_EQ(exportTo(*form, {ExportKind::Fretboard}, svg), QString());
        const QSvgRenderer renderer(svg);
        EXPECT_TRUE(renderer.isValid());
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString drawing = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(drawing.contains(c.line));
        // The last fret's notes are in the picture, not only what the window scrolls to.
        EXPECT_TRUE(drawing.contains(QStringLiteral(">24<")));

        QDir().mkpath(QStringLiteral(TOLVANE_SCREENSHOT_DIR));
        image.save(
            QStringLiteral(TOLVANE_SCREENSHOT_DIR "/export-fretboard-%1.png").arg(c.clicks.size()));
    }
}

// Export reads the window and changes nothing in it.
TEST_F(Export, ExportChangesNothingInTheForm) {
    auto form = CreateSteelGuitar();
    form->buttonOf(0).userClick();
    const auto snapshot = [&form] {
        std::vector<std::string> cells;
        const StringGrid& grid = form->StringGrid1;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int col = 0; col < grid.colCount(); ++col)
                cells.push_back(grid.cell(col, row));
        for (int control = 0; control < copedent::ControlCount; ++control)
            cells.push_back(form->indicatorOf(control).caption());
        return cells;
    };
    const auto before = snapshot();
    for (const ExportKind kind :
         {ExportKind::CopedentChart, ExportKind::TuningChart, ExportKind::Fretboard})
        EXPECT_EQ(exportTo(*form, {kind}, path(QStringLiteral("x.pdf"))), QString());
    EXPECT_EQ(exportTo(*form, {ExportKind::GripSheet, 0, theory::chordType("maj")},
                       path(QStringLiteral("x.pdf"))),
              QString());
    EXPECT_EQ(snapshot(), before);
}

// The window offers every export and print in a File menu, first in its bar,
// and the Copedent menu keeps its items.
TEST(ExportMenu, FileMenuComesFirstWithEveryExportAndPrint) {
    auto form = CreateSteelGuitar();
    FormCopedentHost host(*form);
    view::MainWindow window(*form, host);
    const qsizetype before = window.menuBar()->actions().size();
    attachExport(*form, window);
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), before + 1);
    QMenu* file = menus.front()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1], window.copedentMenu()->menuAction());

    std::map<QString, QStringList> items;
    for (QAction* sub : file->actions()) {
        ASSERT_NE(sub->menu(), nullptr);
        for (QAction* item : sub->menu()->actions())
            items[sub->text()].append(item->text());
    }
    EXPECT_EQ(items[QStringLiteral("&Export")],
              (QStringList{QStringLiteral("&Copedent Chart as PDF..."),
                           QStringLiteral("&Tuning Chart as PDF..."),
                           QStringLiteral("&Grip Sheet as PDF..."),
                           QStringLiteral("&Fretboard as Picture...")}));
    EXPECT_EQ(items[QStringLiteral("&Print")],
              (QStringList{QStringLiteral("&Copedent Chart..."), QStringLiteral("&Tuning Chart..."),
                           QStringLiteral("&Grip Sheet..."), QStringLiteral("&Fretboard...")}));
}

} // namespace
