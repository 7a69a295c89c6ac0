// The real window, served to screen readers over the accessibility bus while
// it takes the scenario driver's lines on standard input: the event loop
// runs between lines, so that a screen reader's calls are answered, and a
// line is read only when one has arrived. "quit" or the end of input ends it.
#include "tools/driver/driver.h"
#include "tools/driver/widgets_backend.h"
#include "view/window/fonts.h"

#include <QApplication>
#include <QSocketNotifier>

#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tolvane::view::installFonts();
    tolvane::driver::WidgetsBackend backend;
    tolvane::driver::Driver driver(backend, std::cout);

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "quit") {
                input.setEnabled(false);
                QApplication::quit();
                return;
            }
            driver.runLine(line);
            std::cout.flush();
        }
    });
    return QApplication::exec();
}
