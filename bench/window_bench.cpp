// The real window: from a person's action (a mouse click delivered through
// the window, as the platform would deliver it) to the fretboard repainted.
// Events are processed until the grid has been painted; an event filter
// counts the paints of both its viewports (the frets and the pinned first
// column), so that one action shows as one repaint and not one per cell
// written or one per viewport.
//
// The window is the one a player has: the chord tools docked beside the
// board. The pedal click and the tuning switch are measured again with the
// Tuning panel shown in front of them.
//
// The baseline, measured in turn with every action: a bare QTableWidget of
// the fretboard's size, font and cells, whose 240 fret texts are all
// rewritten and which then repaints once.
//
// With --idle SECONDS, it shows the window instead, waits for its first
// paint and reports the CPU time the process uses while nothing happens.
#include "figures.h"
#include "idle.h"
#include "paint.h"

#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "fretboard/fretboard.h"
#include "view/cell_images.h"
#include "view/chords/chord_dock.h"
#include "view/tuning/tuning_panel.h"
#include "view/window/fonts.h"
#include "view/window/form_window.h"
#include "view/window/main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Trial {
    double millis = NAN; // NAN: no paint came
    int paints = 0;
};

Trial measure(const PaintCounter& paints, const std::function<void()>& act) {
    const int before = paints.count();
    const auto start = Clock::now();
    act();
    const bool painted = waitForPaint(paints, before);
    const auto end = Clock::now();
    settle();
    Trial trial;
    if (painted)
        trial.millis = std::chrono::duration<double, std::milli>(end - start).count();
    trial.paints = paints.count() - before;
    return trial;
}

// The notes of every fret of one tuning, string by string, as the fretboard
// shows them.
std::vector<QString> fretTexts(copedent::NeckId neck) {
    const copedent::Neck& strings = copedent::Classic().neck(neck);
    const FretNotes notes = fretNotes(
        noteColumn(std::span<const copedent::Pitch, copedent::StringCount>(strings.strings)));
    std::vector<QString> texts;
    for (const auto& string : notes) {
        for (int fret = 1; fret <= FretCount; ++fret) {
            const std::string_view name = ChromaticNames[string[static_cast<std::size_t>(fret)]];
            texts.push_back(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        }
    }
    return texts;
}

// The baseline: a table of the fretboard's size and font with nothing
// behind it. Each rewrite puts the other tuning's notes in all 240 frets.
class BareTable {
public:
    BareTable(const StringGrid& grid, const QFont& font)
        : table_(grid.rowCount(), grid.colCount()), texts_{fretTexts(copedent::NeckId::E9th),
                                                           fretTexts(copedent::NeckId::C6th)} {
        table_.setWindowTitle(QStringLiteral("baseline"));
        table_.horizontalHeader()->hide();
        table_.verticalHeader()->hide();
        table_.horizontalHeader()->setDefaultSectionSize(grid.defaultColWidth);
        table_.verticalHeader()->setDefaultSectionSize(grid.defaultRowHeight);
        table_.setFont(font);
        table_.resize(grid.bounds.width, grid.bounds.height);
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int col = 0; col < grid.colCount(); ++col) {
                auto* item = new QTableWidgetItem(QString::fromStdString(grid.cell(col, row)));
                item->setTextAlignment(Qt::AlignCenter);
                table_.setItem(row, col, item);
            }
        }
        table_.move(0, 700);
        table_.show();
    }

    QTableWidget& table() { return table_; }

    void rewrite() {
        flip_ = !flip_;
        const std::vector<QString>& texts = texts_[flip_ ? 1 : 0];
        std::size_t next = 0;
        for (int row = 1; row <= copedent::StringCount; ++row) {
            for (int col = 1; col <= FretCount; ++col)
                table_.item(row, col)->setText(texts[next++]);
        }
    }

private:
    QTableWidget table_;
    std::array<std::vector<QString>, 2> texts_;
    bool flip_ = false;
};

double median(std::vector<double> values) {
    std::erase_if(values, [](double v) { return std::isnan(v); });
    if (values.empty())
        return NAN;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The grid's viewports: its own and that of the view pinned over its first
// column.
std::vector<QWidget*> viewportsOf(QTableWidget& grid) {
    std::vector<QWidget*> viewports{grid.viewport()};
    for (QAbstractItemView* pinned :
         grid.findChildren<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly))
        viewports.push_back(pinned->viewport());
    return viewports;
}

class WindowBench {
public:
    WindowBench()
        : form_(CreateSteelGuitar()), observers_(*form_), host_(*form_),
          window_(std::make_unique<view::MainWindow>(*form_, host_)),
          composed_(composeMainWindow(*form_, *window_)),
          grid_(static_cast<QTableWidget*>(widgetFor("StringGrid1"))),
          gridPaints_(viewportsOf(*grid_)),
          bare_(form_->StringGrid1, view::toQFont(form_->StringGrid1.font())),
          barePaints_(bare_.table().viewport()) {
        window_->show();
        window_->activateWindow();
        if (!QTest::qWaitForWindowExposed(window_.get()) ||
            !QTest::qWaitForWindowExposed(&bare_.table())) {
            std::fprintf(stderr, "the windows were not shown\n");
            std::exit(1);
        }
        settle();
    }

    QWidget* widgetFor(const char* name) { return window_->formWindow().widgetFor(name); }

    // A click as a person's mouse gives it: press and release through the window.
    void clickAt(const char* name, QPoint point) {
        QWidget* widget = widgetFor(name);
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          widget->mapTo(window_.get(), point));
    }

    void clickCentre(const char* name) { clickAt(name, widgetFor(name)->rect().center()); }

    // A radio button is clicked on its indicator.
    void clickRadio(const char* name) { clickAt(name, QPoint(7, widgetFor(name)->height() / 2)); }

    // Brings the list's item into view (not timed: the person scrolls first),
    // and returns the action that clicks it.
    std::function<void()> pickItem(int index) {
        auto* list = static_cast<QListWidget*>(widgetFor("ListBox1"));
        list->scrollToItem(list->item(index));
        settle();
        const QPoint centre = list->visualItemRect(list->item(index)).center();
        return [this, list, centre] {
            QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              list->viewport()->mapTo(window_.get(), centre));
        };
    }

    // Runs `count` actions, each right after one baseline rewrite, and prints
    // the figure. `prepare` readies action i untimed and returns it. The
    // first two actions warm up and are not counted: the first click on a
    // button takes the focus from the grid, and the button's press repaints
    // the window at once, the grid's lost focus with it.
    void run(const char* figure, double goal, int count,
             const std::function<std::function<void()>(int)>& prepare) {
        if (!only_.empty() && std::string_view(figure).find(only_) == std::string_view::npos)
            return;
        for (int i = 0; i < warmUp; ++i) {
            measure(barePaints_, [this] { bare_.rewrite(); });
            measure(gridPaints_, prepare(i));
        }
        std::vector<double> actions;
        std::vector<double> baselines;
        int actionPaints = 0;
        int maxActionPaints = 0;
        int baselinePaints = 0;
        const int eventsBefore = gridPaints_.paintEvents();
        for (int i = warmUp; i < warmUp + count; ++i) {
            const Trial base = measure(barePaints_, [this] { bare_.rewrite(); });
            const std::function<void()> act = prepare(i);
            const Trial trial = measure(gridPaints_, act);
            baselines.push_back(base.millis);
            actions.push_back(trial.millis);
            baselinePaints += base.paints;
            actionPaints += trial.paints;
            maxActionPaints = std::max(maxActionPaints, trial.paints);
        }
        const double action = median(actions);
        const double baseline = median(baselines);
        const double ratio = action / baseline;
        const double perAction = static_cast<double>(actionPaints) / count;
        std::printf("%s: median %.3f ms over %d actions, baseline %.3f ms; grid paints per "
                    "action %.2f (most %d; paint events of its viewports %.2f), baseline paints "
                    "per rewrite %.2f\n",
                    figure, action, count, baseline, perAction, maxActionPaints,
                    static_cast<double>(gridPaints_.paintEvents() - eventsBefore) / count,
                    static_cast<double>(baselinePaints) / count);
        const std::string platform = QGuiApplication::platformName().toStdString();
        print({.name = figure,
               .platform = platform,
               .measured = format("%.3f ms", action),
               .baseline = format("%.3f ms", baseline),
               .ratio = ratio,
               .goal = format("<= %.1fx", goal),
               .met = ratio <= goal});
        print({.name = std::string(figure) + ": grid paints per action",
               .platform = platform,
               .measured = format("%.2f", perAction),
               .baseline = format("%.2f", static_cast<double>(baselinePaints) / count),
               .ratio = perAction / (static_cast<double>(baselinePaints) / count),
               .goal = "1 paint",
               .met = actionPaints == count && maxActionPaints == 1});
    }

    void runAll(int count) {
        // From the start-up state: E9th, Get Note, nothing filtered. Pedal A
        // engages and releases in turn (an even count leaves it released).
        // A pedal retunes two or three strings: only their cells are written
        // and repainted.
        runClickAndSwitch("", count);
        // The Tuning panel in front, as Tools > Tuning shows it; it follows
        // every pedal and every switch.
        composed_.tuning->trigger();
        settle();
        runClickAndSwitch(", Tuning panel shown", count);
        composed_.tuningPanel->hide();
        composed_.chordsPanel->raise();
        settle();
        clickRadio("RadioButton4"); // Get Chord
        settle();
        // The keys go round the circle of fourths: every pick changes the board.
        run("list pick, Get Chord", 1.3, count,
            [this](int i) { return pickItem((i * 5 + 1) % 12); });
        clickRadio("RadioButton3"); // Get Note
        // The twelve-string universal with fourteen controls: P8 retunes
        // three strings of twelve.
        host_.choosePreset("Universal 12");
        settle();
        const auto p8 = copedent::controlIndex(form_->copedent().controls, "P8");
        const std::string button = form_->buttonOf(p8.value()).name();
        run("pedal click, Universal 12", 0.3, count,
            [this, button](int) { return [this, button] { clickCentre(button.c_str()); }; });
    }

    void runClickAndSwitch(const std::string& suffix, int count) {
        run(("pedal click" + suffix).c_str(), 0.3, count,
            [this](int) { return [this] { clickCentre("Button2"); }; });
        run(("tuning switch" + suffix).c_str(), 1.3, count, [this](int i) {
            const char* radio = i % 2 == 0 ? "RadioButton2" : "RadioButton1";
            return [this, radio] { clickRadio(radio); };
        });
    }

    // Runs only the figures whose name holds `part` (for a profiler).
    void only(std::string part) { only_ = std::move(part); }

private:
    static constexpr int warmUp = 2; // even, so that toggles end where they began
    std::unique_ptr<TSteelGuitar> form_;
    // The window as the application composes it: the chord tools and the
    // Tuning panel beside the form, and what screen readers are told.
    FormObservers observers_;
    FormCopedentHost host_;
    std::unique_ptr<view::MainWindow> window_;
    Composition composed_;
    QTableWidget* grid_;
    PaintCounter gridPaints_;
    BareTable bare_;
    PaintCounter barePaints_;
    std::string only_;
};

} // namespace
} // namespace tolvane::bench

namespace {

// The idle figure: the window's CPU time while nothing happens, beside the
// empty window's (measured by tolvane-empty-window --idle and passed in).
int reportIdle(double seconds, double baselineMillis) {
    tolvane::view::installFonts();
    const auto form = tolvane::CreateSteelGuitar();
    tolvane::FormCopedentHost host(*form);
    tolvane::view::MainWindow window(*form, host);
    // The window lies under its scroll area; the fretboard is painted last.
    auto* grid = qobject_cast<QAbstractScrollArea*>(window.formWindow().widgetFor("StringGrid1"));
    const tolvane::bench::Idle idle =
        tolvane::bench::measureIdle(window, *grid->viewport(), seconds);
    if (idle.events < 0) {
        std::fprintf(stderr, "the window was not painted\n");
        return 1;
    }
    std::printf("idle: %.1f ms CPU in %.0f s, %d events delivered (%s)\n", idle.cpuMillis, seconds,
                idle.events, qPrintable(idle.kinds));
    using tolvane::bench::format;
    constexpr double goalMillis = 5;
    tolvane::bench::print({.name = "idle CPU time in " + format("%.0f s", seconds),
                           .platform = QGuiApplication::platformName().toStdString(),
                           .measured = format("%.1f ms", idle.cpuMillis),
                           .baseline = format("%.1f ms", baselineMillis),
                           .ratio = baselineMillis > 0 ? idle.cpuMillis / baselineMillis : NAN,
                           .goal = format("<= %.0f ms", goalMillis),
                           .met = idle.cpuMillis <= goalMillis});
    return 0;
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--actions EVEN_COUNT] [--only PART_OF_A_FIGURE_NAME]\n"
                 "          [--cell-images on|off]\n"
                 "       %s --idle SECONDS BASELINE_CPU_MS\n",
                 program, program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--idle"))
        return reportIdle(args[2].toDouble(), args[3].toDouble());
    int count = 200;
    std::string only;
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 == args.size())
            return usage(argv[0]);
        if (args[i] == QStringLiteral("--actions"))
            count = args[i + 1].toInt();
        // Off: every cell drawn directly, as before the cells' looks were
        // kept, for a figure beside the same build's.
        else if (args[i] == QStringLiteral("--cell-images") &&
                 (args[i + 1] == QStringLiteral("on") || args[i + 1] == QStringLiteral("off")))
            tolvane::view::keepCellImages(args[i + 1] == QStringLiteral("on"));
        else if (args[i] == QStringLiteral("--only"))
            only = args[i + 1].toStdString();
        else
            return usage(argv[0]);
    }
    if (count <= 0 || count % 2 != 0)
        return usage(argv[0]);
    tolvane::view::installFonts();
    std::printf("Qt %s, platform %s\n", qVersion(), qPrintable(QGuiApplication::platformName()));
    tolvane::bench::WindowBench bench;
    bench.only(only);
    bench.runAll(count);
    return 0;
}
