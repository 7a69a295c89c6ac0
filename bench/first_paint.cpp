// The application's own start-up, as tolvane's main runs it: the fonts, the
// form created (its start-up handler filling the fretboard), the window built
// and shown; it quits once the window has been painted. Timed against the
// empty window (tolvane-empty-window), run by run.
#include "app/steel.h"
#include "view/application.h"
#include "view/fonts.h"
#include "view/form_window.h"

#include "paint.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tolvane::view::installFonts();
    const auto form = tolvane::CreateSteelGuitar();
    tolvane::view::FormWindow window(*form);
    const auto errorBox = tolvane::view::reportErrorsInMessageBoxes(*form, &window);
    tolvane::bench::QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
