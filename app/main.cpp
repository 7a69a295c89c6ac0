// Tolvane: the entry. Initialises the application, creates the main window
// and runs until it is closed. Nothing is read or written anywhere.
#include "app/announcer.h"
#include "app/steel.h"
#include "view/application.h"

int main(int argc, char** argv) {
    tolvane::view::Application application(argc, argv);
    const auto form = tolvane::CreateSteelGuitar();
    const tolvane::Announcer announcer(*form); // what screen readers are told
    return application.run(*form);
}
