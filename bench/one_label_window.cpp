// The start-up baseline a window with text is held to: a window of the main
// window's size holding one label, which loads a font and lays out and draws
// its text, and quits as soon as the label has been painted. Timed against
// the application's start-up, run by run (tolvane-paired-runs).
#include "paint.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("one label"));
    window.resize(1303, 675);
    auto* label = new QLabel(QStringLiteral("E9th Tuning"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    tolvane::bench::QuitAfterPaint quit;
    label->installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
