// Tolvane: the entry. Reads the command line, initialises the application,
// creates the main window and runs until it is closed (by the player, the
// window manager, SIGTERM or SIGINT).
#include "app/command_line.h"
#include "app/compose.h"
#include "app/display_guard.h"
#include "app/form_copedent_host.h"
#include "app/sound_tool.h"
#include "app/termination_signals.h"
#include "form/steel.h"
#include "view/window/application.h"

#include "view/window/form_window.h"
#include "view/window/main_window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

QByteArrayList argumentList(int argc, char** argv) {
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Runs `then` once, after the watched widget's first paint has been shown.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& watched, std::function<void()> then)
        : QObject(&watched), then_(std::move(then)) {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past a file size limit (ulimit -f) a write fails with EFBIG and is
    // reported like a full disk; by default the signal would end the program
    // at once, without a word, in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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

    // QApplication has taken its own options out of argc and argv by now.
    const CommandLine commandLine =
        tolvane::entry::readCommandLine(argumentList(argc, argv), QtOptions::Removed);
    if (commandLine.action == CommandLine::Action::Fail) {
        print(stderr, QStringLiteral("tolvane: %1\n\n").arg(commandLine.error));
        print(stderr, tolvane::entry::helpText());
        return tolvane::entry::kUsageExitStatus;
    }

    const auto form = tolvane::CreateSteelGuitar();
    const tolvane::FormObservers observers(*form); // what screen readers are told
    const tolvane::entry::TerminationSignals closeOnTermination;
    tolvane::FormCopedentHost host(*form);
    return application.run(
        *form, host, commandLine.copedent, [&form](tolvane::view::MainWindow& window) {
            const tolvane::Composition composed = tolvane::composeMainWindow(*form, window);
            // The sound stream opens once the fretboard has been painted, so
            // that the first note is as quick as the rest and the start is
            // not held.
            tolvane::SteelSound* sound = composed.sound;
            auto* grid = qobject_cast<QAbstractScrollArea*>(
                window.formWindow().widgetFor(form->StringGrid1.name()));
            if (grid)
                new AfterFirstPaint(*grid->viewport(), [sound] { sound->output().prepare(); });
            else
                QTimer::singleShot(0, sound, [sound] { sound->output().prepare(); });
        });
}
