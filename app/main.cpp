// Tolvane: the entry. Initialises the application, creates the main window
// and runs until it is closed. Nothing is read or written anywhere.
#include "app/chords_tool.h"
#include "app/steel.h"
#include "view/application.h"

int main(int argc, char** argv) {
    tolvane::view::Application application(argc, argv);
    const auto form = tolvane::CreateSteelGuitar();
    return application.run(*form, [&form](tolvane::view::FormWindow& window) {
        tolvane::attachChordsTool(*form, window);
    });
}
