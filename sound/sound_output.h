// The program's sound output: the synthesiser of a neck's strings played on its own
// real-time audio thread through PulseAudio (sound/pulse_link.h), 48 kHz
// mono float, the server asked to hold about 15 ms (8 ms underran on a
// loaded 2-core machine). The window's thread only
// sends events (pluck, glide, release, gain) through a lock-free queue
// (sound/player.h); the audio thread renders them at its next callback.
// prepare() opens the stream ahead of the first note, so that it is as
// quick as the rest; without it the first note opens it.
//
// A server that is missing or goes away leaves the sound off with one line
// in problem(); the output tries again every second and whenever a note is
// played, and sound comes back when the server does. Without libpulse the
// line says so, and sound stays off.
#pragma once

#include "base/signal.h"
#include "sound/player.h"
#include "sound/pulse_link.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <span>

class QSocketNotifier;
class QTimer;

namespace tolvane::sound {

// A note to pluck: a string 1 to copedent::StringCount and its frequency.
struct Note {
    int string = 1;
    double hertz = 0.0;
};

// A device a person can choose: its id for the settings and its name.
struct DeviceChoice {
    QByteArray id;
    QString name;
};

class SoundOutput : public QObject {
public:
    static constexpr int Rate = PulseLink::Rate;
    static constexpr double StrumSeconds = 0.060;
    static constexpr double LatencySeconds = 0.015;

    explicit SoundOutput(QObject* parent = nullptr);
    ~SoundOutput() override;

    // Why nothing can be heard, in one line, or empty when a server answers
    // (asks the server: not for every note).
    static QString unavailable();
    // The outputs there are now, the server's default first.
    static QList<DeviceChoice> outputs();

    // Opens the stream now, so that the first note is as quick as the rest.
    // False, with problem() set, when no server answers.
    bool prepare();
    // The output device by id; empty for the server's default.
    void setDevice(const QByteArray& id);
    QByteArray device() const { return device_; }

    // Plucks the notes together, or one after another when strummed. Strings
    // not named keep sounding. False, with problem() set, when no stream
    // opens.
    bool play(std::span<const Note> notes, bool strum = false);
    // Moves a sounding string to a new frequency over about 150 ms.
    void glide(int string, double hertz);
    void releaseAll();
    bool sounding(int string) const;

    // 0 to 1, on a loudness scale (the mix's gain is its square).
    void setVolume(double volume);
    double volume() const { return volume_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // The last failure in one line, empty while sound works.
    QString problem() const { return problem_; }
    bool running() const;
    // Times the server found the stream's buffer empty since it opened.
    std::uint32_t underruns() const;

    // After problem() changes: the server went away, or sound works again.
    Signal<> problemChanged;
    // After an output device came, went or became the default.
    Signal<> devicesChanged;

private:
    class Feed;
    bool open();
    void setProblem(const QString& why);
    void heardFromAudio();
    void applyGain();

    std::unique_ptr<Player> player_;
    std::unique_ptr<Feed> feed_;
    std::unique_ptr<PulseLink> link_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    QByteArray device_;
    double volume_ = 1.0;
    bool muted_ = false;
    QString problem_;
};

} // namespace tolvane::sound
