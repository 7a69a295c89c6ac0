#include "sound_output.h"

#include "abandoned.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tolvane::sound {

// What the sink pulls: the synthesiser's next samples, as many as asked for,
// rendered into a buffer sized once so that the pull never allocates.
class SynthSource : public QIODevice {
public:
    SynthSource(audio::Synth& synth, QObject* parent)
        : QIODevice(parent), synth_(synth), buffer_(BufferSamples) {}

    // Tells a sink that went idle (Qt's stops pulling after a pull that
    // found nothing, until readyRead) that there is sound to pull again.
    void wake() { Q_EMIT readyRead(); }

    // Watches for the first sounding sample after a play().
    void expectSound() {
        firstSound_.reset();
        waiting_ = true;
    }
    std::optional<SoundOutput::Clock::time_point> firstSound() const { return firstSound_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return BufferSamples * qint64(sizeof(qint16)); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 samples = maxSize / qint64(sizeof(qint16));
        qint64 done = 0;
        while (done < samples) {
            const auto count =
                static_cast<std::size_t>(std::min<qint64>(samples - done, BufferSamples));
            const std::span<float> chunk(buffer_.data(), count);
            synth_.process(chunk);
            if (waiting_ &&
                std::any_of(chunk.begin(), chunk.end(), [](float x) { return x != 0.0f; })) {
                firstSound_ = SoundOutput::Clock::now();
                waiting_ = false;
            }
            // The synthesiser's limiter keeps every sample inside (-1, 1).
            for (std::size_t i = 0; i < count; ++i) {
                const auto value = static_cast<qint16>(std::lround(chunk[i] * 32767.0f));
                std::memcpy(data + (done + qint64(i)) * qint64(sizeof(qint16)), &value,
                            sizeof(qint16));
            }
            done += static_cast<qint64>(count);
        }
        return done * qint64(sizeof(qint16));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 BufferSamples = 4096;
    audio::Synth& synth_;
    std::vector<float> buffer_;
    bool waiting_ = false;
    std::optional<SoundOutput::Clock::time_point> firstSound_;
};

SoundOutput::SoundOutput(QObject* parent) : QObject(parent), synth_(Rate) {
    format_.setSampleRate(Rate);
    format_.setChannelCount(1);
    // 16-bit: Qt 6.4's PulseAudio streams move no float samples at all.
    format_.setSampleFormat(QAudioFormat::Int16);
    source_ = new SynthSource(synth_, this);
}

SoundOutput::~SoundOutput() {
    if (sink_)
        sink_->stop();
}

QString SoundOutput::unavailable() {
    if (QMediaDevices::defaultAudioOutput().isNull())
        return QObject::tr("No sound: no output device (is a sound server running?)");
    return {};
}

bool SoundOutput::open() {
    if (sink_ && sink_->state() != QAudio::StoppedState)
        return true;
    if (const QString why = unavailable(); !why.isEmpty()) {
        close(why);
        return false;
    }
    if (!sink_) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        sink_ = new QAudioSink(device, format_, this);
        connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError)
                close(QObject::tr("No sound: the output device stopped (%1)")
                          .arg(sink_->error() == QAudio::OpenError
                                   ? QObject::tr("it could not be opened")
                                   : QObject::tr("it failed or went away")));
        });
    }
    applyVolume();
    if (!source_->isOpen())
        source_->open(QIODevice::ReadOnly);
    sink_->start(source_);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        close(QObject::tr("No sound: the output device could not be opened"));
        return false;
    }
    if (!problem_.isEmpty()) {
        problem_.clear();
        problemChanged.emit();
    }
    return true;
}

void SoundOutput::close(const QString& why) {
    synth_.releaseAll();
    if (sink_) {
        QAudioSink* sink = sink_;
        sink_ = nullptr;
        sink->disconnect(this);
        sink->stop();
        abandon(sink);
    }
    if (why != problem_) {
        problem_ = why;
        problemChanged.emit();
    }
}

bool SoundOutput::play(std::span<const Note> notes, bool strum) {
    if (!open())
        return false;
    playedAt_ = Clock::now();
    source_->expectSound();
    source_->wake();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        if (note.string < 1 || note.string > audio::Synth::Strings || note.hertz <= 0.0)
            continue;
        synth_.pluck(note.string - 1, note.hertz, strum ? StrumSeconds * double(i) : 0.0);
    }
    return true;
}

void SoundOutput::glide(int string, double hertz) {
    if (string >= 1 && string <= audio::Synth::Strings && hertz > 0.0)
        synth_.glide(string - 1, hertz);
}

void SoundOutput::releaseAll() {
    synth_.releaseAll();
}

bool SoundOutput::sounding(int string) const {
    return string >= 1 && string <= audio::Synth::Strings && synth_.sounding(string - 1);
}

void SoundOutput::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    applyVolume();
}

void SoundOutput::setMuted(bool muted) {
    muted_ = muted;
    if (muted_)
        synth_.releaseAll();
    applyVolume();
}

void SoundOutput::applyVolume() {
    if (sink_)
        sink_->setVolume(muted_ ? 0.0
                                : QAudio::convertVolume(static_cast<float>(volume_),
                                                        QAudio::LogarithmicVolumeScale,
                                                        QAudio::LinearVolumeScale));
}

std::optional<SoundOutput::Clock::time_point> SoundOutput::firstSoundAt() const {
    return source_->firstSound();
}

} // namespace tolvane::sound
