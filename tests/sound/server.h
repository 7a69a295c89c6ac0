// The private PulseAudio of scripts/with-pulseaudio.sh, killed and started
// again by the tests that check the program through both: killed as a crash
// kills it (SIGKILL, its socket left behind), started with the same null
// sink and the same remap of its monitor as the default input.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace tolvane::tests {

inline bool serverAnswers() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0;
}

inline bool killServer() {
    QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
        return false;
    return QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0; }, 5000);
}

inline bool startServer() {
    const int started = QProcess::execute(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=ci_out rate=48000"), QStringLiteral("-L"),
         QStringLiteral("module-remap-source source_name=ci_in master=ci_out.monitor rate=48000 "
                        "channels=1 resample_method=copy")});
    if (started != 0 || !QTest::qWaitFor(serverAnswers, 5000))
        return false;
    QProcess::execute(QStringLiteral("pactl"),
                      {QStringLiteral("set-default-sink"), QStringLiteral("ci_out")});
    QProcess::execute(QStringLiteral("pactl"),
                      {QStringLiteral("set-default-source"), QStringLiteral("ci_in")});
    return true;
}

// Whether the server lists a recording stream: until it does, what plays is
// lost to the tuner.
inline bool recording() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                          QStringLiteral("source-outputs")});
    return pactl.waitForFinished(5000) && !pactl.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace tolvane::tests
