/*
 * Plays plucked strings through a PulseLink and keeps trying to bring the sound back after a
 * failure. Calls on the window's thread act on a shared Player, whose samples the audio thread
 * fetches through Feed. Playing, preparing, a device change and the retry timer meet in the
 * private open(). News from the audio thread arrives through the link's event descriptor in
 * heardFromAudio(), which closes a lost link and starts the timer.
 */
#include "sound/sound_output.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace tolvane::sound {

// What the audio thread calls: the player's render.
class SoundOutput::Feed : public PulseLink::Client {
public:
    explicit Feed(Player& player) : player_(player) {}
    void render(std::span<float> out) override { player_.render(out); }
    void capture(std::span<const float>) override {}

private:
    Player& player_;
};

namespace {
// How often a lost or missing server is tried again.
constexpr int RetryMilliseconds = 1000;

// The Sound menu's line for why the link could not open.
QString noSound(const std::string& why) {
    // This text must match PulseLink's word for word, or the plain reason is shown instead of the
    // hint.
    return why == "no sound server answers"
               ? QObject::tr("No sound: no output device (is a sound server running?)")
               : QObject::tr("No sound: %1").arg(QString::fromStdString(why));
}
} // namespace

// The feed holds a reference to the player and the link one to the feed, so the members must stay
// declared in this order.
SoundOutput::SoundOutput(QObject* parent)
    : QObject(parent), player_(std::make_unique<Player>(Rate)),
      feed_(std::make_unique<Feed>(*player_)),
      link_(std::make_unique<PulseLink>(PulseLink::Direction::Output, *feed_, LatencySeconds)) {
    notifier_ = new QSocketNotifier(link_->eventDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { heardFromAudio(); });
    retry_ = new QTimer(this);
    retry_->setInterval(RetryMilliseconds);
    connect(retry_, &QTimer::timeout, this, [this] { open(); });
}

SoundOutput::~SoundOutput() {
    // The audio thread stops before the player it renders goes.
    link_.reset();
}

QString SoundOutput::unavailable() {
    std::string why;
    PulseLink::devices(PulseLink::Direction::Output, &why);
    return why.empty() ? QString() : noSound(why);
}

QList<DeviceChoice> SoundOutput::outputs() {
    QList<DeviceChoice> choices;
    for (const PulseLink::Device& device : PulseLink::devices(PulseLink::Direction::Output))
        choices.push_back(
            {QByteArray::fromStdString(device.id), QString::fromStdString(device.name)});
    return choices;
}

bool SoundOutput::prepare() {
    return open();
}

void SoundOutput::setDevice(const QByteArray& id) {
    if (id == device_)
        return;
    device_ = id;
    // A link that is Off keeps the new id for its next open(); any other state, Lost included, is
    // reopened at once.
    if (link_->state() != PulseLink::State::Off) {
        player_->silence();
        link_->close();
        open();
    }
}

bool SoundOutput::running() const {
    const PulseLink::State state = link_->state();
    return state == PulseLink::State::Running || state == PulseLink::State::Connecting;
}

std::uint32_t SoundOutput::underruns() const {
    return link_->underruns();
}

bool SoundOutput::open() {
    // Connecting counts as running, so a note on a live stream passes straight through, while an
    // Off or Lost link gets a fresh attempt.
    if (running())
        return true;
    // Whatever was sent to the stream that went away is never heard.
    player_->silence();
    const std::string why = link_->open(device_.toStdString());
    if (!why.empty()) {
        setProblem(noSound(why));
        retry_->start();
        return false;
    }
    retry_->stop();
    applyGain();
    setProblem({});
    return true;
}

void SoundOutput::setProblem(const QString& why) {
    // Retries that fail for the same reason stop here, so watchers are told once and not every
    // second.
    if (why == problem_)
        return;
    problem_ = why;
    problemChanged.emit();
}

void SoundOutput::heardFromAudio() {
    // Taking the news clears the descriptor, which would otherwise keep the notifier firing.
    const PulseLink::News news = link_->take();
    if (news.lost) {
        link_->close();
        player_->silence();
        setProblem(QObject::tr("No sound: the sound server went away"));
        retry_->start();
    }
    if (news.devices)
        devicesChanged.emit();
}

bool SoundOutput::play(std::span<const Note> notes, bool strum) {
    if (!open())
        return false;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = notes[i];
        if (note.string < 1 || note.string > audio::Synth::Strings || note.hertz <= 0.0)
            continue;
        // The delay follows the place in the list, skipped notes included: the third note waits 2
        // * 0.060 = 0.12 s even if the second was skipped.
        player_->pluck(note.string - 1, note.hertz, strum ? StrumSeconds * double(i) : 0.0);
    }
    return true;
}

void SoundOutput::glide(int string, double hertz) {
    if (string >= 1 && string <= audio::Synth::Strings && hertz > 0.0)
        player_->glide(string - 1, hertz);
}

void SoundOutput::releaseAll() {
    player_->releaseAll();
}

bool SoundOutput::sounding(int string) const {
    return player_->sounding(string - 1);
}

void SoundOutput::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    applyGain();
}

void SoundOutput::setMuted(bool muted) {
    muted_ = muted;
    if (muted_)
        player_->releaseAll();
    applyGain();
}

void SoundOutput::applyGain() {
    // A volume of 0.5 gives a gain of 0.25. Muting leaves volume_ alone, so unmuting restores it.
    player_->setGain(muted_ ? 0.0 : volume_ * volume_);
}

} // namespace tolvane::sound
