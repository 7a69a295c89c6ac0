// The Tuning panel: the tuning chart of the copedent in force, a table per
// neck with the strings as rows and the chart's columns (open, then each
// control that changes a string on that neck), every cell showing its note,
// its target in cents and in hertz. The player sets the reference, the
// sweetening and the offset, and types a cell's own target (an override) or
// clears it. The cell each string sounds now is highlighted and follows the
// pedals, levers and tuning switch. Below the chart, the tuner: the player
// chooses an input and starts listening, and each reading names the string
// heard, its cents from the target on a needle and in figures, and the
// target's hertz, under the pedals and levers engaged at that moment.
//
// The panel holds no state of its own: it shows the host's tuning and sends a
// person's edits back to the host, which tells it what changed.
#pragma once

#include "tuning_host.h"

#include <QDockWidget>

#include <memory>
#include <optional>

namespace tolvane::sound {
class TunerInput;
}

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QSettings;
class QLabel;
class QMainWindow;
class QPushButton;
class QShowEvent;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tolvane::view {

class TuningPanel : public QDockWidget {
public:
    explicit TuningPanel(std::shared_ptr<TuningHost> host, QWidget* parent = nullptr);
    ~TuningPanel() override;

    // Shows what the tuner makes of a heard frequency (positive hertz).
    void hear(double hertz);

    // Where the chosen input is remembered; without settings (the driver,
    // the tests) nothing is.
    void setSettings(QSettings* settings);
    // Starts or stops listening, as the Listen button does. Starting returns
    // why it cannot, empty when it listens.
    QString startListening();
    void stopListening();
    bool listening() const;

    // The panel's fields, for the tests and the driver to reach as a person
    // does.
    QDoubleSpinBox* referenceBox() const { return reference_; }
    QSlider* sweeteningSlider() const { return sweeteningSlider_; }
    QSpinBox* sweeteningBox() const { return sweeteningBox_; }
    QDoubleSpinBox* offsetBox() const { return offset_; }
    QTabWidget* neckTabs() const { return necks_; }
    QTableWidget* table(copedent::NeckId neck) const;
    QPushButton* clearButton() const { return clear_; }
    QPushButton* copyButton() const { return copy_; }
    QLabel* tunerReading() const { return reading_; }
    QLabel* tunerTarget() const { return target_; }
    QComboBox* inputBox() const { return input_; }
    QPushButton* listenButton() const { return listen_; }
    // -50 to +50 cents from the string's target (or the nearest note).
    QSlider* needle() const { return needle_; }
    QLabel* tunerStatus() const { return status_; }

    // The row and column of a chart cell in its neck's table, or nothing
    // when the table has no such cell.
    std::optional<std::pair<int, int>> cellOf(copedent::ChartPlace place) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTuning();
    void showChart();
    void showSounding();
    void updateClear();
    void setOverride(copedent::ChartPlace place, int tenths);
    void clearCurrent();
    void changeTuning(const std::function<void(copedent::Tuning&)>& change);
    void listInputs();
    void heard(std::optional<double> hertz);

    std::shared_ptr<TuningHost> host_;
    QDoubleSpinBox* reference_ = nullptr;
    QSlider* sweeteningSlider_ = nullptr;
    QSpinBox* sweeteningBox_ = nullptr;
    QDoubleSpinBox* offset_ = nullptr;
    QTabWidget* necks_ = nullptr;
    std::array<QTableWidget*, 2> tables_{};
    QPushButton* clear_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLabel* reading_ = nullptr;
    QLabel* target_ = nullptr;
    QComboBox* input_ = nullptr;
    QPushButton* listen_ = nullptr;
    QSlider* needle_ = nullptr;
    QLabel* status_ = nullptr;
    QSettings* settings_ = nullptr;
    sound::TunerInput* ear_ = nullptr;
    bool inputsListed_ = false;
    Connection<std::optional<double>> heard_;
    Connection<> earStopped_;
    Connection<> earResumed_;
    Connection<> inputsChanged_;
    Connection<> tuningChanged_;
    Connection<> soundChanged_;
};

// Docks a Tuning panel over the host on the right of the window, hidden, and
// returns the action that shows it and moves the focus into it ("Tuning",
// Ctrl+U), for a menu to list.
QAction* createTuningPanel(std::shared_ptr<TuningHost> host, QMainWindow& window);

} // namespace tolvane::view
