// The start-up baseline: an empty window of the main window's size that
// quits as soon as it has been painted once. Timed against the real window's
// start-up, run by run (tolvane-paired-runs).
//
// With --idle SECONDS it stays, and reports the CPU time it uses while
// nothing happens: the idle baseline.
#include "idle.h"

#include "paint.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(1303, 675);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--idle")) {
        const tolvane::bench::Idle idle =
            tolvane::bench::measureIdle(window, window, args[2].toDouble());
        std::printf("idle: %.1f ms CPU in %s s, %d events delivered (%s)\n", idle.cpuMillis,
                    qPrintable(args[2]), idle.events, qPrintable(idle.kinds));
        return idle.events < 0 ? 1 : 0;
    }
    tolvane::bench::QuitAfterPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
