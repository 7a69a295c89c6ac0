#include "application.h"

#include "fonts.h"
#include "form_window.h"

#include <QMessageBox>
#include <QScreen>

namespace tolvane::view {

Connection<std::string_view> reportErrorsInMessageBoxes(Form& form, QWidget* parent) {
    return {form.dispatcher.failed, [parent](std::string_view message) {
                QMessageBox::critical(
                    parent, QCoreApplication::applicationName(),
                    QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
            }};
}

Application::Application(int& argc, char** argv) : qt_(argc, argv) {
    installFonts();
}

int Application::run(Form& form, const std::function<void(FormWindow&)>& prepare,
                     const std::function<void(QWidget& window)>& whenShown) {
    FormWindow window(form);
    if (prepare)
        prepare(window);
    const auto errorBox = reportErrorsInMessageBoxes(form, &window);
    window.fitInto(window.screen()->availableGeometry());
    window.show();
    if (whenShown)
        whenShown(window);
    return QApplication::exec();
}

} // namespace tolvane::view
