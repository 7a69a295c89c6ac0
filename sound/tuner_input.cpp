#include "tuner_input.h"

#include "abandoned.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolvane::sound {

namespace {

constexpr int Rate = 48000;

double levelOf(const std::vector<float>& frame) {
    double sum = 0.0;
    for (const float sample : frame)
        sum += static_cast<double>(sample) * sample;
    const double rms = std::sqrt(sum / static_cast<double>(frame.size()));
    return rms > 1e-6 ? 20.0 * std::log10(rms) : -120.0;
}

} // namespace

TunerInput::TunerInput(QObject* parent) : QObject(parent) {
    format_.setSampleRate(Rate);
    format_.setChannelCount(1);
    // 16-bit: Qt 6.4's PulseAudio source delivers nothing in float.
    format_.setSampleFormat(QAudioFormat::Int16);
}

TunerInput::~TunerInput() {
    stop();
}

QList<InputChoice> TunerInput::inputs() {
    QList<InputChoice> choices;
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (!preferred.isNull())
        choices.push_back({preferred.id(), preferred.description()});
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.id() != preferred.id())
            choices.push_back({device.id(), device.description()});
    }
    return choices;
}

QString TunerInput::start(const QByteArray& id) {
    stop();
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        if (!id.isEmpty() && input.id() == id)
            device = input;
    }
    if (device.isNull())
        return QObject::tr("No input device (is a sound server running?)");
    // Sized here, once: the pushes below only copy into them.
    const int frame = audio::frameSizeFor(Rate);
    detector_.emplace(Rate, frame);
    ring_.assign(static_cast<std::size_t>(frame), 0.0f);
    frame_.assign(static_cast<std::size_t>(frame), 0.0f);
    bytes_.resize(qsizetype(frame) * qsizetype(sizeof(qint16)));
    written_ = 0;
    sinceReading_ = 0;
    problem_.clear();

    source_ = new QAudioSource(device, format_, this);
    stream_ = source_->start();
    if (!stream_ || source_->error() != QAudio::NoError) {
        const QString why = QObject::tr("The input device could not be opened");
        stop();
        return why;
    }
    connect(stream_, &QIODevice::readyRead, this, [this] { take(); });
    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError)
            fail(QObject::tr("Listening stopped: the input device failed or went away"));
    });
    return {};
}

void TunerInput::stop() {
    release(false);
}

void TunerInput::release(bool failed) {
    if (!source_)
        return;
    QAudioSource* source = source_;
    source_ = nullptr;
    stream_ = nullptr;
    source->disconnect(this);
    source->stop();
    if (failed) {
        abandon(source);
        return;
    }
    // Later: this may run inside the source's own signal.
    source->deleteLater();
}

void TunerInput::fail(const QString& why) {
    release(true);
    problem_ = why;
    stopped.emit();
}

void TunerInput::take() {
    if (!stream_)
        return;
    const std::size_t size = ring_.size();
    const std::size_t hop = size / 4;
    while (true) {
        const qint64 got = stream_->read(bytes_.data(), bytes_.size());
        if (got <= 0)
            break;
        const auto count = static_cast<std::size_t>(got) / sizeof(qint16);
        const char* from = bytes_.constData();
        for (std::size_t i = 0; i < count; ++i) {
            qint16 sample;
            std::memcpy(&sample, from + i * sizeof(qint16), sizeof(qint16));
            ring_[written_ % size] = static_cast<float>(sample) / 32768.0f;
            ++written_;
            if (++sinceReading_ >= hop && written_ >= size) {
                sinceReading_ = 0;
                // The latest frame, oldest sample first.
                const std::size_t start = written_ % size;
                std::copy(ring_.begin() + static_cast<std::ptrdiff_t>(start), ring_.end(),
                          frame_.begin());
                std::copy(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(start),
                          frame_.begin() + static_cast<std::ptrdiff_t>(size - start));
                level.emit(levelOf(frame_));
                if (!stream_)
                    return;
                heard.emit(detector_->estimate(frame_));
                if (!stream_)
                    return; // a listener stopped us
            }
        }
    }
}

} // namespace tolvane::sound
