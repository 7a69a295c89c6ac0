// The guided walk's rows in the seat view: "Tune the guitar" starts it (or
// takes it up where the player stopped, remembered in the settings), then
// the step in words ("Hold A: tune string 5 to C#4, -15.6 cents"), the
// progress ("12 of 31"), and Back, Skip and Next (Space). Each step's stops
// are set up in the window by the host's clicks (a Shift+click for a half
// stop), so that the board and the tuner follow; the tuner's readings move the walk on
// (tuning/tuning_walk.h), and a drop step keeps the drop it measured in the copedent's tuning.
#pragma once

#include "base/signal.h"
#include "tuning/tuning_walk.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace tolvane::view {

class TuningPanel;

class TuningWalkView : public QWidget {
public:
    TuningWalkView(TuningPanel& panel, QWidget* parent = nullptr);
    ~TuningWalkView() override;

    tuning::TuningWalk& walk() { return walk_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* nextButton() const { return next_; }
    QLabel* stepLabel() const { return step_; }
    QLabel* progressLabel() const { return progress_; }

    // Starts the walk over the checked neck's chart, where it last stopped.
    void start();
    void stop();

private:
    void showStep();
    QString settingsKey() const;

    TuningPanel& panel_;
    tuning::TuningWalk walk_;
    std::optional<copedent::NeckId> neck_;
    QPushButton* start_;
    QPushButton* back_;
    QPushButton* skip_;
    QPushButton* next_;
    QLabel* step_;
    QLabel* progress_;
    Connection<> moved_;
    Connection<copedent::Stops, int> dropMeasured_;
    // Kept while the connection to it lives: the panel may go first.
    std::shared_ptr<tuning::LiveTuner> live_;
    Connection<> heard_;
};

} // namespace tolvane::view
