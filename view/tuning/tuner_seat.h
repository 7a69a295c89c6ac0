// The tuner as a player reads it from the seat, an arm's length and more
// from the screen: the string and its note in large type, the cents with one
// decimal, a needle, a strobe band that drifts as fast as the string is out
// and stands still when it is in, and a sign with the words "in tune" inside
// a cent of the target. A held reading is dimmed and says so; a level meter
// shows what the input hears. The window floats on its own or fills the
// screen (F11, Escape to leave), and its type grows with it.
//
// It shows the Tuning panel's live tuner (tuning/live_tuner.h) and starts
// and stops the panel's listening; it holds no reading of its own. A screen
// reader hears the reading as a live text, when the string changes and at
// most once a second; the needle's value is the cents.
#pragma once

#include "base/signal.h"
#include "tuning/live_tuner.h"

#include <QElapsedTimer>
#include <QSlider>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tolvane::view {

class TuningPanel;
class TuningWalkView;

// The needle: -50 to +50 cents, the in-tune zone of a cent either side
// marked, its value (whole cents) what a screen reader reads.
class TunerNeedle : public QSlider {
public:
    explicit TunerNeedle(QWidget* parent = nullptr);
    // Cents with a decimal, or nothing for no reading; dimmed when held.
    void setReading(std::optional<double> cents, bool held);
    double cents() const { return cents_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cents_ = 0.0;
    bool reading_ = false;
    bool held_ = false;
};

// The strobe band: stripes that drift right when sharp and left when flat,
// by a stripe a second per cent, still while in tune.
class TunerStrobe : public QWidget {
public:
    explicit TunerStrobe(QWidget* parent = nullptr);
    // The stripes move only while a reading is live.
    void setReading(std::optional<double> cents, bool live);
    // How far the stripes have moved, in stripes.
    double phase() const { return phase_; }
    // Stripes a second for a cent out.
    static constexpr double SpeedPerCent = 1.0;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QTimer* timer_;
    QElapsedTimer clock_;
    double cents_ = 0.0;
    double phase_ = 0.0;
    bool live_ = false;
};

class TunerSeat : public QWidget {
public:
    explicit TunerSeat(TuningPanel& panel, QWidget* parent = nullptr);
    ~TunerSeat() override;

    QLabel* stringLabel() const { return string_; }
    QLabel* centsLabel() const { return cents_; }
    QLabel* inTuneLabel() const { return inTune_; }
    QLabel* heldLabel() const { return held_; }
    QLabel* spokenLabel() const { return spoken_; }
    TunerNeedle* needle() const { return needle_; }
    TunerStrobe* strobe() const { return strobe_; }
    QProgressBar* levelMeter() const { return level_; }
    QPushButton* listenButton() const { return listen_; }
    // The guided walk's rows, under the reading.
    TuningWalkView* walk() const { return walk_; }
    // F11: full screen and back; Escape leaves full screen.
    void toggleFullScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showReading();
    void fitType();
    void speak(const std::optional<tuning::Reading>& reading, bool held);

    TuningPanel& panel_;
    QLabel* string_;
    QLabel* cents_;
    QLabel* inTune_;
    QLabel* held_;
    QLabel* spoken_;
    TunerNeedle* needle_;
    TunerStrobe* strobe_;
    QProgressBar* level_;
    QPushButton* listen_;
    QVBoxLayout* walkArea_;
    TuningWalkView* walk_;
    tuning::SpokenPace pace_;
    QElapsedTimer clock_;
    // Kept while the connection to it lives: the panel may go first.
    std::shared_ptr<tuning::LiveTuner> live_;
    Connection<> changed_;
};

// The Tools menu's "Tuner" action: opens the seat view over the panel's
// tuner, floating, and starts listening.
QAction* createTunerSeat(TuningPanel& panel, QMainWindow& window);

} // namespace tolvane::view
