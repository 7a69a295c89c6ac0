/*
 * Shows the panel's live tuner in a window of its own. Each change of the tuner leads to
 * showReading, which fetches the whole state afresh and hands it to the labels, the needle, the
 * strobe and the spoken text. A hidden window skips these changes and catches up when shown. The
 * needle and the strobe keep just what they need to paint, and the strobe alone moves between
 * readings, on its own timer. createTunerSeat builds the window at its first use and later finds
 * it again by its object name.
 */
#include "tuner_seat.h"

#include "tuning_panel.h"
#include "tuning_walk_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvane::view {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The needle's scale is widest near the target: a cent either side takes a
// seventh of each half, fifty cents the whole of it.
double scaled(double cents) {
    // The root spreads small errors: 5 cents lands at 0.32 of the half and 20 at 0.63. It loses
    // the sign, which copysign puts back, and anything past 50 cents stays at the end of the
    // scale.
    const double c = std::clamp(cents, -50.0, 50.0);
    return std::copysign(std::sqrt(std::abs(c) / 50.0), c);
}

// The live text a screen reader speaks: a notification, named by the
// latest reading.
class LiveText : public QLabel {
public:
    using QLabel::QLabel;
};

// Qt offers the factory other objects as well; nullptr leaves those to their usual interface. The
// cast is dynamic because LiveText has no meta-object of its own to be told apart by.
QAccessibleInterface* liveTextAccessible(const QString&, QObject* object) {
    if (auto* text = dynamic_cast<LiveText*>(object))
        return new QAccessibleWidget(text, QAccessible::Notification);
    return nullptr;
}

void setPixelSize(QWidget* widget, int pixels, bool bold) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

// ---- The needle ------------------------------------------------------------

TunerNeedle::TunerNeedle(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // A display and not a control: without focus or mouse the player cannot drag it, while the
    // slider's range and value remain there for a screen reader.
    setObjectName(QStringLiteral("seatNeedle"));
    setRange(-50, 50);
    setValue(0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Cents from the target"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TunerNeedle::sizeHint() const {
    return {400, 90};
}

// An absent reading is stored as 0.0, so reading_ is what tells it from a string exactly on its
// target. An unchanged reading returns early and costs no repaint.
void TunerNeedle::setReading(std::optional<double> cents, bool held) {
    const bool reading = cents.has_value();
    const double value = cents.value_or(0.0);
    if (reading == reading_ && held == held_ && value == cents_)
        return;
    reading_ = reading;
    held_ = held;
    cents_ = value;
    // The slider's value is whole and clamped, while cents_ keeps the decimal for painting: 12.4
    // gives 12, and 73 gives 50.
    setValue(static_cast<int>(std::lround(std::clamp(value, -50.0, 50.0))));
    setAccessibleDescription(
        reading
            ? tr("%1 cents%2").arg(qText(tuning::centsText(value)), held ? tr(", held") : QString())
            : tr("no reading"));
    update();
}

// Replaces the slider's own painting entirely. The order matters: background, zone, ticks and
// labels, then the needle on top of them.
void TunerNeedle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPixelSize(std::max(10, height() / 7));
    // Room at the ends for the outer labels, "-50" and "+50", whole.
    const double inset = QFontMetricsF(small).horizontalAdvance(QStringLiteral("+50")) / 2 + 4;
    const QRectF area = QRectF(rect()).adjusted(inset, 4, -inset, -4);
    const double mid = area.center().x();
    const double half = area.width() / 2.0;
    // Cents to pixels: where half is 190 pixels, 1 cent lies about 27 from the middle and 50 cents
    // the full 190.
    const auto x = [&](double cents) { return mid + scaled(cents) * half; };
    const QColor ink = palette().color(QPalette::WindowText);
    p.fillRect(rect(), palette().color(QPalette::Base));

    // The in-tune zone: shaded and bounded by lines, never by its colour alone.
    const QRectF zone(QPointF(x(-tuning::InTuneCents), area.top()),
                      QPointF(x(tuning::InTuneCents), area.bottom()));
    p.fillRect(zone, QColor(120, 200, 120, 110));
    p.setPen(QPen(ink, 1, Qt::DashLine));
    p.drawLine(zone.topLeft(), zone.bottomLeft());
    p.drawLine(zone.topRight(), zone.bottomRight());

    // Ticks, labelled at 0, 5, 20 and 50 either way.
    p.setFont(small);
    const double labels = area.bottom() - small.pixelSize();
    for (const int cents : {-50, -20, -10, -5, -2, -1, 0, 1, 2, 5, 10, 20, 50}) {
        const double at = x(cents);
        const double length = cents == 0 ? area.height() * 0.55 : area.height() * 0.3;
        p.setPen(QPen(ink, cents == 0 ? 2.0 : 1.0));
        p.drawLine(QPointF(at, area.top()), QPointF(at, area.top() + length));
        // Leaves the ticks at 1, 2 and 10 bare on both sides. Each label is centred in a box 60
        // pixels wide around its tick.
        if (cents % 5 == 0 && std::abs(cents) != 10) {
            const QString text =
                cents > 0 ? QStringLiteral("+%1").arg(cents) : QString::number(cents);
            const QRectF box(at - 30, labels - 2, 60, small.pixelSize() + 4);
            p.drawText(box, Qt::AlignCenter, text);
        }
    }
    // Without a reading the scale stands alone, so that an absent needle is not taken for one at
    // zero.
    if (!reading_)
        return;
    // The needle, grey while held.
    const double at = x(cents_);
    const QColor needle =
        held_ ? palette().color(QPalette::Disabled, QPalette::WindowText) : QColor(200, 30, 30);
    p.setPen(QPen(needle, std::max(3.0, area.height() / 20.0), Qt::SolidLine, Qt::RoundCap));
    // Ends above the row of labels, so that the needle never strikes through a number.
    p.drawLine(QPointF(at, area.top()), QPointF(at, area.bottom() - small.pixelSize() - 4));
}

// ---- The strobe ------------------------------------------------------------

TunerStrobe::TunerStrobe(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("seatStrobe"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Strobe band"));
    // Twenty steps a second at most; the timer rests until setReading finds a live reading.
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] { step(); });
}

QSize TunerStrobe::sizeHint() const {
    return {400, 40};
}

// The cents are stored before the early return, so a moving strobe changes speed without
// restarting its clock or timer.
void TunerStrobe::setReading(std::optional<double> cents, bool live) {
    cents_ = cents.value_or(0.0);
    const bool moving = live && cents.has_value();
    if (moving == live_)
        return;
    live_ = moving;
    if (live_) {
        // Restarted here so that the first step counts from now; otherwise the time spent standing
        // still would make the stripes jump.
        clock_.start();
        timer_->start();
    } else {
        timer_->stop();
    }
    update();
}

void TunerStrobe::step() {
    // The time is measured, not taken as 50 milliseconds, so a late timer does not slow the drift.
    // At 3 cents sharp, 0.05 seconds add 0.15 to the phase. The clock restarts even when the
    // stripes stand still, so no time piles up.
    const double seconds = static_cast<double>(clock_.restart()) / 1000.0;
    // Still while it reads 0.0: a strobe that creeps on a string shown in
    // tune would send the player after a tenth of a cent.
    if (std::abs(cents_) >= 0.05)
        phase_ += cents_ * SpeedPerCent * seconds;
    update();
}

void TunerStrobe::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = rect();
    p.fillRect(area, palette().color(QPalette::Base));
    const int stripe = std::max(8, area.height());
    const QColor ink = live_ ? palette().color(QPalette::WindowText)
                             : palette().color(QPalette::Disabled, QPalette::WindowText);
    // One whole phase is a stripe and its gap, so only the fraction counts. With stripes of 40
    // pixels, phase 2.25 gives 20. floor keeps the fraction positive for a flat string: -0.25
    // becomes 0.75, or 60 pixels, which looks like 20 to the left.
    const int offset = static_cast<int>(std::lround((phase_ - std::floor(phase_)) * 2 * stripe));
    // Starts a full period before the offset, so that a stripe cut by the left edge is drawn too.
    for (int left = offset - 2 * stripe; left < area.width(); left += 2 * stripe)
        p.fillRect(QRect(left, 0, stripe, area.height()), ink);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

// ---- The seat view ---------------------------------------------------------

TunerSeat::TunerSeat(TuningPanel& panel, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel) {
    // A static local, so the factory is installed once however many seats are built.
    static const bool installed = [] {
        QAccessible::installFactory(liveTextAccessible);
        return true;
    }();
    (void)installed;
    // createTunerSeat looks the window up by this name; the two must match.
    setObjectName(QStringLiteral("tunerSeat"));
    setWindowTitle(tr("Tuner"));

    level_ = new QProgressBar(this);
    level_->setObjectName(QStringLiteral("seatLevel"));
    level_->setRange(-80, 0);
    level_->setValue(-80);
    level_->setFormat(tr("level %v dB"));
    level_->setAccessibleName(tr("Input level in decibels"));
    listen_ = new QPushButton(this);
    listen_->setObjectName(QStringLiteral("seatListen"));
    string_ = new QLabel(this);
    string_->setObjectName(QStringLiteral("seatString"));
    string_->setAlignment(Qt::AlignCenter);
    held_ = new QLabel(this);
    held_->setObjectName(QStringLiteral("seatHeld"));
    held_->setAlignment(Qt::AlignCenter);
    cents_ = new QLabel(this);
    cents_->setObjectName(QStringLiteral("seatCents"));
    cents_->setAlignment(Qt::AlignCenter);
    inTune_ = new QLabel(this);
    inTune_->setObjectName(QStringLiteral("seatInTune"));
    inTune_->setAlignment(Qt::AlignCenter);
    needle_ = new TunerNeedle(this);
    strobe_ = new TunerStrobe(this);
    spoken_ = new LiveText(this);
    spoken_->setObjectName(QStringLiteral("seatSpoken"));
    spoken_->setAlignment(Qt::AlignCenter);
    spoken_->setFocusPolicy(Qt::TabFocus);
    walkArea_ = new QVBoxLayout;

    auto* top = new QHBoxLayout;
    top->addWidget(level_, 1);
    top->addWidget(listen_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(string_, 3);
    layout->addWidget(held_);
    layout->addWidget(cents_, 2);
    layout->addWidget(inTune_, 1);
    layout->addWidget(needle_, 3);
    layout->addWidget(strobe_, 1);
    layout->addWidget(spoken_);
    layout->addLayout(walkArea_);
    walk_ = new TuningWalkView(panel_, this);
    walkArea_->addWidget(walk_);

    connect(listen_, &QPushButton::clicked, this, [this] {
        if (panel_.listening())
            panel_.stopListening();
        else
            panel_.startListening();
        // Shows the button's new words at once, without waiting for the tuner to report a change.
        showReading();
    });
    live_ = panel_.sharedLiveTuner();
    changed_ = Connection<>(live_->changed, [this] {
        if (isVisible())
            showReading();
    });
    // The clock must run before the first showReading, since speak reads it. fitType is called by
    // hand because Qt holds back the resize event of a hidden window until it is shown.
    clock_.start();
    resize(900, 620);
    fitType();
    showReading();
}

TunerSeat::~TunerSeat() = default;

void TunerSeat::showEvent(QShowEvent* event) {
    showReading();
    QWidget::showEvent(event);
}

// The type grows with the window: the string and note a seventh of its
// height, never under 48 pixels.
void TunerSeat::fitType() {
    // At the first height of 620 the sizes are 88, 56, 38, 23 and 15 pixels. The string's minimum
    // of 48 takes over below a height of 336.
    const int h = height();
    setPixelSize(string_, std::max(48, h / 7), true);
    setPixelSize(cents_, std::max(36, h / 11), true);
    setPixelSize(inTune_, std::max(28, h / 16), true);
    setPixelSize(held_, std::max(20, h / 26), false);
    setPixelSize(spoken_, std::max(14, h / 40), false);
}

void TunerSeat::resizeEvent(QResizeEvent* event) {
    fitType();
    QWidget::resizeEvent(event);
}

void TunerSeat::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TunerSeat::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11) {
        toggleFullScreen();
        return;
    }
    // Escape is taken only in full screen; otherwise it goes on to the base class like other keys.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        showNormal();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TunerSeat::showReading() {
    const tuning::LiveTuner& live = panel_.liveTuner();
    listen_->setText(panel_.listening() ? tr("Stop listening") : tr("Start listening"));
    const double level = live.level();
    // The comparison comes first, so that silence reported as minus infinity shows as -80 and
    // never reaches lround.
    level_->setValue(level > -80.0 ? static_cast<int>(std::lround(level)) : -80);
    const auto reading = live.reading();
    const bool held = live.state() == tuning::LiveTuner::State::Held;
    // Before the early return below, so that losing the reading is passed on to the spoken text
    // too.
    speak(reading, held);
    if (!reading) {
        string_->setText(QStringLiteral("–"));
        cents_->setText(panel_.listening() ? tr("play a string") : tr("not listening"));
        held_->clear();
        inTune_->clear();
        needle_->setReading(std::nullopt, false);
        strobe_->setReading(std::nullopt, false);
        return;
    }
    // Without a target the note is the nearest pitch, and the label then names no string.
    const QString note =
        qText(tuning::anyPitchName(reading->target ? reading->target->pitch : reading->nearest));
    string_->setText(
        reading->target ? tr("String %1  %2").arg(reading->target->place.string).arg(note) : note);
    QString cents = tr("%1 cents").arg(qText(tuning::centsText(reading->cents)));
    if (reading->target && reading->target->drop != 0.0)
        cents += tr("  (drop %1)").arg(qText(tuning::centsText(reading->target->drop)));
    cents_->setText(cents);
    held_->setText(held ? tr("held") : QString());
    const bool inTune = reading->target && std::abs(reading->cents) <= tuning::InTuneCents;
    inTune_->setText(inTune ? tr("✔ in tune")
                            : (reading->cents > 0 ? tr("▲ sharp") : tr("▼ flat")));
    // A held reading is dimmed throughout.
    for (QLabel* label : {string_, cents_, inTune_})
        label->setEnabled(!held);
    needle_->setReading(reading->cents, held);
    // The flags are opposite: the needle is told that the reading is held, the strobe that it is
    // live. Holding therefore stops the stripes where they are.
    strobe_->setReading(reading->cents, !held);
}

void TunerSeat::speak(const std::optional<tuning::Reading>& reading, bool held) {
    // The key for the pace: -1 for no reading, 0 for a reading that matches no string, else the
    // string's number. The seconds run on from the window's construction and are not restarted.
    const int string = !reading ? -1 : reading->target ? reading->target->place.string : 0;
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    if (!pace_.due(string, seconds))
        return;
    const QString text = qText(tuning::spokenReading(reading, held));
    // The label itself remembers what was last said, so the same words are not announced twice in
    // a row.
    if (text == spoken_->text())
        return;
    spoken_->setText(text);
    spoken_->setAccessibleName(text);
    QAccessibleEvent renamed(spoken_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

// The panel and the window are held by reference, so the panel must still exist whenever the
// action is triggered. The connection ends with the window.
QAction* createTunerSeat(TuningPanel& panel, QMainWindow& window) {
    auto* action = new QAction(QObject::tr("Tu&ner"), &window);
    action->setObjectName(QStringLiteral("tunerAction"));
    // Built when first opened, and kept: it comes back as it was left.
    QObject::connect(action, &QAction::triggered, &window, [&panel, &window] {
        // TunerSeat has no meta-object of its own, so the search rests on the name: no other
        // direct child of the window may carry it. Closing the seat only hides it, so it is found
        // here the next time.
        auto* seat =
            window.findChild<TunerSeat*>(QStringLiteral("tunerSeat"), Qt::FindDirectChildrenOnly);
        if (!seat)
            seat = new TunerSeat(panel, &window);
        // Leaves a running input alone, and starts an idle one before the window is shown, so that
        // its first display already reflects it.
        if (!panel.listening())
            panel.startListening();
        seat->show();
        seat->raise();
        seat->activateWindow();
    });
    return action;
}

} // namespace tolvane::view
