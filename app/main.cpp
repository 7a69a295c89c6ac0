// Tolvane: the entry. Reads the command line, initialises the application,
// creates the main window and runs until it is closed (by the player, the
// window manager, SIGTERM or SIGINT).
#include "app/announcer.h"
#include "app/chords_tool.h"
#include "app/command_line.h"
#include "app/copedent_host.h"
#include "app/display_guard.h"
#include "app/export_tool.h"
#include "app/steel.h"
#include "app/termination_signals.h"
#include "view/application.h"

#include "view/chords_window.h"
#include "view/main_window.h"

#include <QCoreApplication>
#include <QMenuBar>

#include <cstdio>
#include <memory>

namespace {

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char** argv) {
    using tolvane::entry::CommandLine;
    using tolvane::entry::QtOptions;
    QCoreApplication::setApplicationName(QStringLiteral("tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));

    // Help and version need no display: answered before Qt connects to one.
    switch (
        tolvane::entry::readCommandLine(argumentList(argc, argv), QtOptions::MayRemain).action) {
    case CommandLine::Action::ShowHelp: {
        const QCoreApplication core(argc, argv);
        print(stdout, tolvane::entry::helpText());
        return 0;
    }
    case CommandLine::Action::ShowVersion:
        print(stdout, tolvane::entry::versionText() + QLatin1Char('\n'));
        return 0;
    default:
        break;
    }

    auto display = std::make_unique<tolvane::entry::DisplayGuard>();
    tolvane::view::Application application(argc, argv);
    display.reset();

    // QApplication has taken its own options out of the arguments by now.
    const CommandLine commandLine =
        tolvane::entry::readCommandLine(QCoreApplication::arguments(), QtOptions::Removed);
    if (commandLine.action == CommandLine::Action::Fail) {
        print(stderr, QStringLiteral("tolvane: %1\n\n").arg(commandLine.error));
        print(stderr, tolvane::entry::helpText());
        return tolvane::entry::kUsageExitStatus;
    }

    const auto form = tolvane::CreateSteelGuitar();
    const tolvane::Announcer announcer(*form); // what screen readers are told
    const tolvane::entry::TerminationSignals closeOnTermination;
    tolvane::FormCopedentHost host(*form);
    return application.run(
        *form, host, commandLine.copedent, [&form](tolvane::view::MainWindow& window) {
            QAction* chords = tolvane::attachChordsTool(*form, window.formWindow());
            tolvane::view::addToToolsMenu(*window.menuBar(), chords);
            tolvane::attachExport(*form, window);
        });
}
