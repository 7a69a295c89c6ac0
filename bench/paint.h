// Waiting for paints: the benchmarks measure up to the moment a widget has
// really been painted, not to the moment a repaint was asked for.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <vector>

namespace tolvane::bench {

// Quits the application once the window's first paint is done.
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_) {
            quitting_ = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool quitting_ = false;
};

// Counts how often a widget is repainted. A widget made of several
// viewports (the fretboard: the table and its pinned first column) is
// counted as one: its viewports' paints within one update of the window
// (no other event delivered between them, and no viewport painted twice)
// are one repaint. count() is those repaints; paintEvents() every paint
// event of every viewport.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : PaintCounter(std::vector<QWidget*>{widget}) {}
    explicit PaintCounter(std::vector<QWidget*> viewports) : viewports_(std::move(viewports)) {
        // Every event passes here first: those between two paints end an update.
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count() const { return count_; }
    int paintEvents() const { return events_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            painted_.clear();
            return false;
        }
        const auto viewport = std::find(viewports_.begin(), viewports_.end(), watched);
        if (viewport == viewports_.end())
            return false; // another widget painted in the same update
        ++events_;
        if (painted_.empty() ||
            std::find(painted_.begin(), painted_.end(), watched) != painted_.end()) {
            ++count_;
            painted_.clear();
        }
        painted_.push_back(watched);
        return false;
    }

private:
    std::vector<QWidget*> viewports_;
    std::vector<QObject*> painted_; // the viewports painted in the current update
    int count_ = 0;
    int events_ = 0;
};

// Processes events until the counter has seen a paint after `before` paints;
// false if none came within two seconds.
inline bool waitForPaint(const PaintCounter& paints, int before) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (paints.count() == before) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Lets whatever is pending run, paints included.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace tolvane::bench
