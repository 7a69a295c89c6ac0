// The tuner's ear: a PulseAudio record stream on a chosen input (or the
// default one), captured on the real-time audio thread (sound/pulse_link.h),
// where the pitch is read every quarter frame (about 23 times a second at
// 48 kHz, sound/listener.h). The readings reach the window's thread through
// a lock-free queue, in order and none lost however long the window was
// busy, and are handed out there. Which string the pitch is and how it is
// shown are the caller's.
//
// A server that goes away stops the listening and says why; the input tries
// again every second, and listens again when the server is back.
#pragma once

#include "base/signal.h"
#include "sound/listener.h"
#include "sound/pulse_link.h"
#include "sound/sound_output.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace tolvane::sound {

// An input a person can choose: its id for the settings and its name.
using InputChoice = DeviceChoice;

class TunerInput : public QObject {
public:
    explicit TunerInput(QObject* parent = nullptr);
    ~TunerInput() override;

    // The inputs there are now, the default first.
    static QList<InputChoice> inputs();

    // Listens to the input with this id, or the default input when the id is
    // empty or no longer there. Returns why it cannot, in one line, or empty.
    QString start(const QByteArray& id = {});
    void stop();
    bool listening() const;
    // Why listening stopped by itself, or empty.
    QString problem() const { return problem_; }
    // Readings the window was too busy to take (none in practice), and the
    // times the server had to drop captured samples.
    std::uint64_t readingsLost() const { return listener_->lost(); }

    // A reading: the frequency heard, or nothing for silence or no clear
    // pitch. About 23 a second while listening, on the window's thread.
    Signal<std::optional<double>> heard;
    // The level of the same frame, RMS in dBFS (at least -120), just before
    // each reading.
    Signal<double> level;
    // After listening stops by itself (problem() says why).
    Signal<> stopped;
    // After listening starts again by itself, the server back.
    Signal<> resumed;
    // After an input device came, went or became the default.
    Signal<> inputsChanged;

private:
    class Feed;
    void heardFromAudio();
    QString open();

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Feed> feed_;
    std::unique_ptr<PulseLink> link_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    QByteArray device_;
    bool wanted_ = false;
    QString problem_;
};

} // namespace tolvane::sound
