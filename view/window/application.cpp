#include "application.h"

#include "fonts.h"
#include "main_window.h"
#include "view/copedent/copedent_settings.h"

#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tolvane::view {

namespace {

// Where QSettings keeps the user's settings of this organisation and
// application on this platform.
QString settingsFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tolvane/tolvane.conf");
}

// QSettings reads its file as it is constructed, and opening a named pipe
// waits for a writer that may never come: no window, and no signal handled.
// Anything other than a regular file, or none yet, is refused before Qt
// opens it.
QString settingsFileProblem(const QString& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status =
        fs::status(fs::path(QFile::encodeName(fileName).toStdString()), error);
    QString what;
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
        return {};
    if (status.type() == fs::file_type::none) {
        // Unreadable folders on the way fail QSettings without blocking it.
        if (error != std::errc::too_many_symbolic_link_levels)
            return {};
        what = QStringLiteral("cannot be read (%1)").arg(QString::fromStdString(error.message()));
    } else if (status.type() == fs::file_type::fifo) {
        what = QStringLiteral("is a named pipe, not a file");
    } else if (status.type() == fs::file_type::directory) {
        what = QStringLiteral("is a folder, not a file");
    } else {
        what = QStringLiteral("is not a regular file");
    }
    return QStringLiteral("The settings file %1 %2, so Tolvane starts without its settings and "
                          "remembers nothing this time.")
        .arg(fileName, what);
}

} // namespace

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

int Application::run(Form& form, CopedentHost& host, const QByteArray& copedentArgument,
                     const std::function<void(MainWindow&)>& prepare) {
    const QString settingsProblem = settingsFileProblem(settingsFileName());
    std::optional<QSettings> settings;
    if (settingsProblem.isEmpty())
        settings.emplace(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tolvane"),
                         QStringLiteral("tolvane"));
    else
        std::fprintf(stderr, "tolvane: %s\n", settingsProblem.toLocal8Bit().constData());
    QSettings* const usedSettings = settings ? &*settings : nullptr;
    MainWindow window(form, host, usedSettings);
    if (prepare)
        prepare(window);
    const auto errorBox = reportErrorsInMessageBoxes(form, &window);
    QString problem = startupCopedent(host, usedSettings, copedentArgument);
    if (!settingsProblem.isEmpty())
        problem = problem.isEmpty() ? settingsProblem
                                    : settingsProblem + QStringLiteral("\n\n") + problem;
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
