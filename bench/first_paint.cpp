// The application's own start-up, as tolvane's main runs it: the fonts, the
// form created (its start-up handler filling the fretboard), the main window
// composed as the application composes it (the menus, the chord tools, the
// Tuning panel's dock whose contents are built when first shown, what screen
// readers are told) and shown; it quits once the fretboard has been
// painted. Timed against the one-label window (tolvane-one-label-window),
// run by run. The sound stream, which the application prepares after the
// first paint, is left out.
#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "form/steel.h"
#include "view/window/application.h"
#include "view/window/fonts.h"
#include "view/window/main_window.h"

#include "paint.h"

#include <QAbstractScrollArea>
#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tolvane::view::installFonts();
    const auto form = tolvane::CreateSteelGuitar();
    const tolvane::FormObservers observers(*form);
    tolvane::FormCopedentHost host(*form);
    tolvane::view::MainWindow window(*form, host);
    tolvane::composeMainWindow(*form, window);
    const auto errorBox = tolvane::view::reportErrorsInMessageBoxes(*form, &window);
    // The fretboard is painted last and covers most of the window; the
    // window itself lies under the scroll area and may get no paint at all.
    tolvane::bench::QuitAfterPaint quit;
    auto* grid = qobject_cast<QAbstractScrollArea*>(window.formWindow().widgetFor("StringGrid1"));
    grid->viewport()->installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
