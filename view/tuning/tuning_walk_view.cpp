/*
 * Runs the guided tuning walk from a row of buttons. start() builds the steps for the host's neck
 * and hands them to the walk with the remembered place; the buttons then only call the walk, and
 * its moved signal saves the place, engages the step's stops and redraws through showStep().
 * Readings come from the panel's shared live tuner and go into the walk, and a drop the walk
 * measures is written to the panel's controls as a person's edit. neck_ ties these together: it
 * names the settings key and the neck a drop belongs to, so it is set before the walk starts.
 */
#include "tuning_walk_view.h"

#include "tuning_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

namespace tolvane::view {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TuningWalkView::TuningWalkView(TuningPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("tuningWalk"));
    start_ = new QPushButton(tr("Tune the guitar"), this);
    start_->setObjectName(QStringLiteral("walkStart"));
    back_ = new QPushButton(tr("Back"), this);
    back_->setObjectName(QStringLiteral("walkBack"));
    skip_ = new QPushButton(tr("Skip"), this);
    skip_->setObjectName(QStringLiteral("walkSkip"));
    next_ = new QPushButton(tr("Next (Space)"), this);
    next_->setObjectName(QStringLiteral("walkNext"));
    step_ = new QLabel(this);
    step_->setObjectName(QStringLiteral("walkStep"));
    step_->setWordWrap(true);
    QFont font = step_->font();
    // pixelSize() is -1 for a font sized in points, hence the fixed 22. Otherwise the size doubles
    // with a floor of 20: 13 gives 26, while 9 gives 18 and so 20.
    font.setPixelSize(std::max(20, font.pixelSize() > 0 ? font.pixelSize() * 2 : 22));
    font.setBold(true);
    step_->setFont(font);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("walkProgress"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addStretch(1);
    buttons->addWidget(progress_);
    buttons->addWidget(back_);
    buttons->addWidget(skip_);
    buttons->addWidget(next_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(step_);
    layout->addLayout(buttons);

    connect(start_, &QPushButton::clicked, this, [this] {
        if (walk_.walking())
            stop();
        else
            start();
    });
    connect(back_, &QPushButton::clicked, this, [this] { walk_.back(); });
    connect(skip_, &QPushButton::clicked, this, [this] { walk_.skip(); });
    connect(next_, &QPushButton::clicked, this, [this] { walk_.next(); });
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    // Window-wide, so Space reaches the walk without the focus being in these rows.
    space->setContext(Qt::WindowShortcut);
    connect(space, &QShortcut::activated, this, [this] { walk_.next(); });

    moved_ = Connection<>(walk_.moved, [this] {
        // A finished walk stores 0, so the next one begins at the first step. Nothing is stored
        // once walking() is false, which leaves the last place for start() to take up.
        if (walk_.walking() && panel_.settings() && neck_)
            panel_.settings()->setValue(settingsKey(), walk_.finished() ? 0 : walk_.index());
        if (walk_.walking() && !walk_.finished())
            panel_.host().engage(walk_.step().stops);
        showStep();
    });
    dropMeasured_ = Connection<copedent::Stops, int>(
        walk_.dropMeasured, [this](copedent::Stops stops, int tenths) {
            if (!neck_)
                return;
            // The drops are copied, changed and set back whole; a second measurement of the same
            // neck and stops replaces the first.
            auto drops = panel_.host().controls().drops.get();
            drops[{*neck_, stops.engaged, stops.half}] = tenths;
            panel_.host().controls().drops.userSet(std::move(drops));
        });
    // Asking for the tuner needs the panel's controls, so building this view makes the panel's
    // host if it has none yet.
    live_ = panel_.sharedLiveTuner();
    heard_ =
        Connection<>(live_->changed, [this] { walk_.take(*live_, live_->settings().framePeriod); });
    showStep();
}

TuningWalkView::~TuningWalkView() = default;

QString TuningWalkView::settingsKey() const {
    // Each neck keeps its own place. The E9th fallback only guards an empty neck_, which both
    // callers rule out first.
    return QStringLiteral("tuner/walk/%1")
        .arg(qText(
            copedent::NeckNames[static_cast<std::size_t>(neck_.value_or(copedent::NeckId::E9th))]));
}

void TuningWalkView::start() {
    neck_ = panel_.host().neck();
    if (!neck_) {
        // Returns without showStep(), which would clear this message while no walk runs.
        step_->setText(tr("Check a neck first: the walk follows its chart."));
        return;
    }
    // Without settings, or with no stored number, the walk starts at step 0.
    const int at = panel_.settings() ? panel_.settings()->value(settingsKey(), 0).toInt() : 0;
    walk_.start(tuning::walkSteps(panel_.host().copedent(), *neck_), at);
}

void TuningWalkView::stop() {
    walk_.stop();
}

void TuningWalkView::showStep() {
    const bool walking = walk_.walking();
    start_->setText(walking ? tr("Stop the walk") : tr("Tune the guitar"));
    // Unlike Skip and Next, Back does not test finished(), so the player can return from the end.
    back_->setEnabled(walking && walk_.index() > 0);
    skip_->setEnabled(walking && !walk_.finished());
    next_->setEnabled(walking && !walk_.finished());
    if (!walking) {
        step_->clear();
        progress_->clear();
        return;
    }
    progress_->setText(qText(walk_.progress()));
    step_->setText(walk_.finished() ? tr("Every string is tuned.") : qText(walk_.step().text));
    step_->setAccessibleName(step_->text());
}

} // namespace tolvane::view
