// The application object: the Qt event loop, the fonts the layout names, the
// error box that reports an error escaping a handler, and the main window
// with its Copedent menu and the copedent to start with.
#pragma once

#include "controls/controls.h"
#include "view/copedent/copedent_host.h"

#include <QApplication>
#include <QByteArray>

#include <functional>

namespace tolvane::view {

class FormWindow;
class MainWindow;

// Shows an error that escaped one of the form's handlers in a message box
// titled with the executable's name; the window goes on working.
// The box is shown for as long as the returned connection lives.
[[nodiscard]] Connection<std::string_view> reportErrorsInMessageBoxes(Form& form, QWidget* parent);

class Application {
public:
    Application(int& argc, char** argv);

    // Shows the form's window under its menu bar and dispatches events until
    // it is closed. The copedent to start with is the command line's
    // (copedentArgument: a preset's name or a file's path, as bytes) when
    // given, else the one used last time; what failed is told once the
    // window shows. A settings file that is not a file (a named pipe, a
    // folder, a loop of links) is left alone: the program runs without
    // settings and says so on stderr and in the window.
    // `prepare` adds to the window (tools, actions) before it is shown.
    int run(Form& form, CopedentHost& host, const QByteArray& copedentArgument = {},
            const std::function<void(MainWindow&)>& prepare = {});

private:
    QApplication qt_;
};

} // namespace tolvane::view
