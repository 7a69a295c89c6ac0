// Tolvane: the entry. Initialises the application, creates the main window
// and runs until it is closed. The only thing kept between runs is the
// copedent last used (the user's settings).
#include "app/copedent_host.h"
#include "app/steel.h"
#include "view/application.h"

int main(int argc, char** argv) {
    tolvane::view::Application application(argc, argv);
    const auto form = tolvane::CreateSteelGuitar();
    tolvane::FormCopedentHost host(*form);
    // The command line's --copedent NAME|FILE goes here once it is parsed.
    return application.run(*form, host, {});
}
