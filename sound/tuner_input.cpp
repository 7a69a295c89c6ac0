/*
 * Turns recorded sound into level and pitch signals on the window's thread. The audio thread
 * passes each block through Feed to the Listener and wakes the window when a hop is complete;
 * heardFromAudio() then takes the queued readings and emits them. start() and the retry timer
 * share open(), which begins again from a closed link and a reset listener.
 */
#include "sound/tuner_input.h"

#include <QSocketNotifier>
#include <QTimer>

namespace tolvane::sound {

// What the audio thread calls: the listener's capture, and a wake for the
// window after each block that completed a reading.
class TunerInput::Feed : public PulseLink::Client {
public:
    explicit Feed(Listener& listener) : listener_(listener) {}
    void setLink(PulseLink* link) { link_ = link; }
    void render(std::span<float>) override {}
    void capture(std::span<const float> in) override {
        // Comparing whole hops before and after wakes the window at most once a block. With a hop
        // of 2048, say, a count going from 1920 to 2400 moves the quotient from 0 to 1 and wakes
        // it.
        const std::uint64_t before = captured_ / static_cast<std::uint64_t>(listener_.hop());
        listener_.capture(in);
        captured_ += in.size();
        if (captured_ / static_cast<std::uint64_t>(listener_.hop()) != before)
            link_->wake();
    }
    void reset() { captured_ = 0; }

private:
    Listener& listener_;
    PulseLink* link_ = nullptr;
    std::uint64_t captured_ = 0;
};

namespace {
constexpr int RetryMilliseconds = 1000;
// Enough for the detector's frame and a busy window, small enough to keep
// the readings prompt.
constexpr double FragmentSeconds = 0.010;
} // namespace

TunerInput::TunerInput(QObject* parent)
    : QObject(parent), listener_(std::make_unique<Listener>(PulseLink::Rate)),
      feed_(std::make_unique<Feed>(*listener_)),
      link_(std::make_unique<PulseLink>(PulseLink::Direction::Input, *feed_, FragmentSeconds)) {
    // The link's constructor needs the feed, so the feed learns its link afterwards, before any
    // stream is opened that could call capture().
    feed_->setLink(link_.get());
    setObjectName(QStringLiteral("tunerEar"));
    notifier_ = new QSocketNotifier(link_->eventDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { heardFromAudio(); });
    retry_ = new QTimer(this);
    retry_->setInterval(RetryMilliseconds);
    connect(retry_, &QTimer::timeout, this, [this] {
        // A failed try leaves the timer running and problem_ as it was.
        if (open().isEmpty()) {
            retry_->stop();
            problem_.clear();
            resumed.emit();
        }
    });
}

TunerInput::~TunerInput() {
    link_.reset();
}

QList<InputChoice> TunerInput::inputs() {
    QList<InputChoice> choices;
    for (const PulseLink::Device& device : PulseLink::devices(PulseLink::Direction::Input))
        choices.push_back(
            {QByteArray::fromStdString(device.id), QString::fromStdString(device.name)});
    return choices;
}

QString TunerInput::open() {
    // The stream is closed before the resets because the audio thread's capture() uses both the
    // listener and the feed's count.
    link_->close();
    listener_->reset();
    feed_->reset();
    // An input no longer there is the default one.
    QByteArray device = device_;
    if (!device.isEmpty()) {
        bool present = false;
        for (const InputChoice& choice : inputs())
            present = present || choice.id == device;
        // device_ keeps the chosen id, so a later open() can find that input again. With no server
        // the list is empty too, and opening the default then reports why.
        if (!present)
            device.clear();
    }
    const std::string why = link_->open(device.toStdString());
    if (why.empty())
        return {};
    return why == "no sound server answers"
               ? QObject::tr("No input device (is a sound server running?)")
               : QObject::tr("The input device could not be opened: %1")
                     .arg(QString::fromStdString(why));
}

QString TunerInput::start(const QByteArray& id) {
    stop();
    device_ = id;
    problem_.clear();
    const QString why = open();
    // A failed start goes back to the caller and is not retried; a successful one lets a later
    // loss start the timer.
    wanted_ = why.isEmpty();
    return why;
}

void TunerInput::stop() {
    wanted_ = false;
    retry_->stop();
    link_->close();
}

bool TunerInput::listening() const {
    return link_->state() == PulseLink::State::Running ||
           link_->state() == PulseLink::State::Connecting;
}

void TunerInput::heardFromAudio() {
    const PulseLink::News news = link_->take();
    Reading reading;
    while (listener_->next(reading)) {
        level.emit(reading.levelDb);
        heard.emit(reading.hertz > 0 ? std::optional<double>(reading.hertz) : std::nullopt);
        if (!listening())
            return; // a listener stopped us
    }
    if (news.lost) {
        // The link is closed and problem_ set before stopped is emitted, so its receivers can read
        // the reason.
        link_->close();
        problem_ = QObject::tr("Listening stopped: the sound server went away");
        if (wanted_)
            retry_->start();
        stopped.emit();
    }
    if (news.devices)
        inputsChanged.emit();
}

} // namespace tolvane::sound
