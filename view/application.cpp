/*
 * Sets up one form's window, its error box and the start-up copedent in turn, then runs the event
 * loop, with the settings, window and connection held as locals until that loop returns.
 */
#include "application.h"

#include "copedent_settings.h"
#include "fonts.h"
#include "main_window.h"

#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace tolvane::view {

Connection<std::string_view> reportErrorsInMessageBoxes(Form& form, QWidget* parent) {
    return {form.dispatcher.failed, [parent](std::string_view message) {
                QMessageBox::critical(
                    parent, QCoreApplication::applicationName(),
                    QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
            }};
}

// The member qt_ is built before this body runs; fonts can only be installed once Qt's application
// object exists.
Application::Application(int& argc, char** argv) : qt_(argc, argv) {
    installFonts();
}

int Application::run(Form& form, CopedentHost& host, const QString& copedentArgument,
                     const std::function<void(MainWindow&)>& prepare) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tolvane"),
                       QStringLiteral("tolvane"));
    MainWindow window(form, host, &settings);
    if (prepare)
        prepare(window);
    // Kept in a named local because the box works only while the connection lives. It is made
    // before the start-up copedent is handled, so reporting is already in place by then.
    const auto errorBox = reportErrorsInMessageBoxes(form, &window);
    const QString problem = startupCopedent(host, settings, copedentArgument);
    window.fitInto(window.screen()->availableGeometry());
    window.show();
    if (!problem.isEmpty()) {
        // Once the window is up, so that the message has the window behind it.
        QTimer::singleShot(0, &window, [&window, problem] {
            QMessageBox::warning(&window, QCoreApplication::applicationName(), problem);
        });
    }
    return QApplication::exec();
}

} // namespace tolvane::view
