// The tuner's ear: a QAudioSource on a chosen input (or the default one),
// its samples gathered in a ring of one detector frame, and a reading of
// the pitch every quarter frame (about 23 a second at 48 kHz). The source
// pushes on the thread that owns this object; detection runs there too (well
// under a millisecond a frame), with every buffer sized when listening
// starts. Which string the pitch is and how it is shown are the caller's.
//
// A device that fails or disappears stops the listening cleanly and says why.
#pragma once

#include "audio/pitch.h"
#include "controls/signal.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QAudioDevice;
class QAudioSource;
class QIODevice;

namespace tolvane::sound {

// An input a person can choose: its id for the settings and its name.
struct InputChoice {
    QByteArray id;
    QString name;
};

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
    bool listening() const { return source_ != nullptr; }
    // Why listening stopped by itself, or empty.
    QString problem() const { return problem_; }

    // A reading: the frequency heard, or nothing for silence or no clear
    // pitch. About 23 a second while listening.
    Signal<std::optional<double>> heard;
    // The level of the frame just read, RMS in dBFS (-120 for digital
    // silence): sent just before each reading, for a level meter and for
    // telling a note from the noise floor.
    Signal<double> level;
    // After listening stops by itself (problem() says why).
    Signal<> stopped;

private:
    void take();
    void fail(const QString& why);
    void release(bool failed);

    QAudioFormat format_;
    QAudioSource* source_ = nullptr;
    QIODevice* stream_ = nullptr;
    std::optional<audio::PitchDetector> detector_;
    std::vector<float> ring_;
    std::vector<float> frame_;
    QByteArray bytes_;
    std::size_t written_ = 0; // samples ever written into the ring
    std::size_t sinceReading_ = 0;
    QString problem_;
};

} // namespace tolvane::sound
