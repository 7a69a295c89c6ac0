// An idle window's cost: shown and painted, then left alone for a while,
// during which a process with no timers and no polling uses next to no CPU.
#pragma once

#include "paint.h"

#include <QApplication>
#include <QMap>
#include <QMetaEnum>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

#include <sys/resource.h>

namespace tolvane::bench {

struct Idle {
    double cpuMillis = 0; // user and system time while idle
    int events = 0; // events the application delivered meanwhile, the closing timer's included
    QString kinds;  // the most frequent of them, "Timer to QLineEdit x10, ..."
};

// Counts every event the application delivers, by type and receiver class.
class EventCounter : public QObject {
public:
    int count = 0;

    QString mostFrequent(int shown) const {
        QList<std::pair<int, QString>> kinds;
        for (auto kind = byKind_.cbegin(); kind != byKind_.cend(); ++kind)
            kinds.append({kind.value(), kind.key()});
        std::sort(kinds.begin(), kinds.end(), std::greater<>());
        QStringList parts;
        for (qsizetype i = 0; i < kinds.size() && i < shown; ++i)
            parts.append(QStringLiteral("%1 x%2").arg(kinds[i].second).arg(kinds[i].first));
        return parts.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        ++count;
        const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
        ++byKind_[QString::fromLatin1(type ? type : "?") + QStringLiteral(" to ") +
                  QString::fromLatin1(receiver->metaObject()->className())];
        return false;
    }

private:
    QMap<QString, int> byKind_;
};

inline double cpuMillis() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto millis = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return millis(usage.ru_utime) + millis(usage.ru_stime);
}

// Shows the window, waits for the first paint of `painted` (the window, or
// the widget of it painted last) and whatever that leaves pending, then runs
// the event loop untouched for `seconds`. The count ends as the closing timer
// fires, before quitting closes the window.
inline Idle measureIdle(QWidget& window, QWidget& painted, double seconds) {
    const PaintCounter paints(&painted);
    window.show();
    window.activateWindow();
    if (!waitForPaint(paints, 0))
        return {.cpuMillis = -1, .events = -1, .kinds = {}};
    settle();
    EventCounter events;
    QCoreApplication::instance()->installEventFilter(&events);
    const double before = cpuMillis();
    Idle idle;
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), [&] {
        idle.cpuMillis = cpuMillis() - before;
        QCoreApplication::instance()->removeEventFilter(&events);
        idle.events = events.count;
        idle.kinds = events.mostFrequent(4);
        QCoreApplication::quit();
    });
    QApplication::exec();
    return idle;
}

} // namespace tolvane::bench
