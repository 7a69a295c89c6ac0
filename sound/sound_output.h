// The program's sound output: the ten-string synthesiser played through Qt
// Multimedia's QAudioSink, 48 kHz mono 16-bit. The sink pulls from a device
// that asks the synthesiser for the samples it wants and does nothing else:
// no allocation, no lock, on the thread that owns this object (Qt's
// PulseAudio sink feeds itself from a timer there), the same thread that
// plucks and glides. The sink is opened on the first note, not at start-up,
// so that a program without a sound server starts as fast as one with.
//
// A device that fails or disappears stops the sound cleanly and says why;
// the next note tries again.
#pragma once

#include "audio/pluck.h"
#include "controls/signal.h"

#include <QAudioFormat>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>
#include <span>

class QAudioSink;

namespace tolvane::sound {

class SynthSource;

// A note to pluck: a string 1 to 10 and its frequency.
struct Note {
    int string = 1;
    double hertz = 0.0;
};

class SoundOutput : public QObject {
public:
    static constexpr int Rate = 48000;
    static constexpr double StrumSeconds = 0.060;

    explicit SoundOutput(QObject* parent = nullptr);
    ~SoundOutput() override;

    // Why nothing can be heard, in one line, or empty when a device is there
    // (it may still fail when opened: see problem()).
    static QString unavailable();

    // Plucks the notes together, or one after another when strummed. Strings
    // not named keep sounding. False, with problem() set, when no sink opens.
    bool play(std::span<const Note> notes, bool strum = false);
    // Moves a sounding string to a new frequency over about 150 ms.
    void glide(int string, double hertz);
    void releaseAll();
    bool sounding(int string) const;

    // 0 to 1, on a loudness scale (the square of the sink's linear volume).
    void setVolume(double volume);
    double volume() const { return volume_; }
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    // The last failure of the sink in one line, empty while it works.
    QString problem() const { return problem_; }

    // For the latency benchmark: when the device first handed the sink a
    // sounding sample after the latest play(), and when that play() came.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> firstSoundAt() const;
    Clock::time_point playedAt() const { return playedAt_; }
    // The sink, once opened; for the benchmark and the tests.
    QAudioSink* sink() const { return sink_; }

    // After problem() changes: the sink failed, its device went away, or it
    // works again.
    Signal<> problemChanged;

private:
    bool open();
    void close(const QString& why);
    void applyVolume();

    QAudioFormat format_;
    audio::Synth synth_;
    SynthSource* source_ = nullptr;
    QAudioSink* sink_ = nullptr;
    double volume_ = 1.0;
    bool muted_ = false;
    QString problem_;
    Clock::time_point playedAt_{};
};

} // namespace tolvane::sound
