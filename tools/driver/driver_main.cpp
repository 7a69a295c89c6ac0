// tolvane-driver: plays a person at Tolvane's main window. It reads actions
// from standard input, one a line, and prints what the window shows when
// asked; see backend.h for the two ways it can reach the window.
#include "driver.h"
#include "model_backend.h"
#include "painted_export.h"
#include "view/window/fonts.h"
#include "widgets_backend.h"

#include <QApplication>

#include <csignal>
#include <iostream>
#include <string_view>

namespace {

int usage(const char* program) {
    std::cerr << "usage: " << program << " [--model | --widgets]\n"
              << "  --model    the headless controls alone (the default)\n"
              << "  --widgets  the real Qt window, fed with real input events\n"
              << "Reads actions from standard input, one a line.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool widgets = false;
    if (argc > 2)
        return usage(argv[0]);
    if (argc == 2) {
        const std::string_view option = argv[1];
        if (option == "--widgets")
            widgets = true;
        else if (option != "--model")
            return usage(argv[0]);
    }
    std::ios::sync_with_stdio(false);
#ifdef SIGXFSZ
    // As in the program: past a file size limit a write fails with EFBIG and
    // is told like a full disk, instead of the signal ending the driver
    // without a word in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    if (!widgets) {
        tolvane::driver::PaintedExport exporter;
        tolvane::driver::ModelBackend backend(&exporter);
        tolvane::driver::Driver(backend, std::cout).run(std::cin);
        return 0;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    tolvane::view::installFonts();
    tolvane::driver::WidgetsBackend backend;
    tolvane::driver::Driver(backend, std::cout).run(std::cin);
    return 0;
}
