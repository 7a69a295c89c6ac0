// The application object: the Qt event loop, the fonts the layout names, and
// the error box that reports an error escaping a handler.
#pragma once

#include "controls/controls.h"

#include <QApplication>

#include <functional>

namespace tolvane::view {

class FormWindow;

// Shows an error that escaped one of the form's handlers in a message box
// titled with the executable's name; the window goes on working.
// The box is shown for as long as the returned connection lives.
[[nodiscard]] Connection<std::string_view> reportErrorsInMessageBoxes(Form& form, QWidget* parent);

class Application {
public:
    Application(int& argc, char** argv);

    // Shows the form's window and dispatches events until it is closed.
    // `prepare` adds to the window (tools, actions) before it is shown;
    // `whenShown` runs once, with the window shown, before the first event.
    int run(Form& form, const std::function<void(FormWindow&)>& prepare = {},
            const std::function<void(QWidget& window)>& whenShown = {});

private:
    QApplication qt_;
};

} // namespace tolvane::view
