#include "application.h"

#include "form_window.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>

namespace tolvane::view {

void installFonts() {
    // A metric match of MS Sans Serif; Liberation Sans where it is missing.
    const QString sansSerif = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
    if (!QFile::exists(sansSerif) || QFontDatabase::addApplicationFont(sansSerif) < 0)
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Industrial736 BT"),
                              QStringLiteral("Liberation Sans"));
}

void reportErrorsInMessageBoxes(Form& form, QWidget* parent) {
    form.dispatcher.onError = [parent](std::string_view message) {
        QMessageBox::critical(
            parent, QCoreApplication::applicationName(),
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    };
}

Application::Application(int& argc, char** argv) : qt_(argc, argv) {
    installFonts();
}

int Application::run(Form& form) {
    FormWindow window(form);
    reportErrorsInMessageBoxes(form, &window);
    window.show();
    const int result = QApplication::exec();
    form.dispatcher.onError = nullptr;
    return result;
}

} // namespace tolvane::view
