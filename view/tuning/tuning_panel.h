// The Tuning panel: the tuning chart of the copedent in force, a table per
// neck with the strings as rows and the chart's columns (open, then each
// control that changes a string on that neck), every cell showing its note,
// its target in cents and in hertz. The player sets the reference, the
// sweetening and the offset, and types a cell's own target (an override) or
// clears it. The cell each string sounds now is highlighted and follows the
// pedals, levers and tuning switch. Below the chart, the tuner: the player
// chooses an input and starts listening, and each reading names the string
// heard, its cents from the target on a needle and in figures, and the
// target's hertz, under the pedals and levers engaged at that moment. Only
// a steady note shows (tuning/live_tuner.h): the last one stays, dimmed and
// marked held, when it fades, and Stop, a copedent loaded or any change of
// the tuning clears it. A level meter shows what the input hears.
//
// Under the chart, the cabinet drops the player measured: a list of stances
// with their drops, set by hand or measured with the tuner (hold the stance,
// pluck a string it leaves alone, Measure).
//
// The panel holds no state of its own: it mirrors the panel's controls
// (tuning/tuning_controls.h), which its host's controller keeps, and writes
// only a person's edits into them.
//
// A window whose panel stays closed pays for none of it: the dock is there
// from the start (the window's remembered places name it), but its contents
// are built when it is first shown or any of its fields is first reached,
// and its host when its controls are first needed.
#pragma once

#include "tuning_host.h"

#include <QDockWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvane::tuning {
class LiveTuner;
}

namespace tolvane::sound {
class TunerInput;
}

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QProgressBar;
class QSettings;
class QLabel;
class QLayout;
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
    // A chart cell a string sounds now holds true in this role; the cell's
    // delegate draws it marked.
    static constexpr int SoundingRole = Qt::UserRole + 2;

    // Makes the host when the panel first needs it.
    using HostMaker = std::function<std::shared_ptr<TuningHost>()>;

    explicit TuningPanel(std::shared_ptr<TuningHost> host, QWidget* parent = nullptr);
    explicit TuningPanel(HostMaker makeHost, QWidget* parent = nullptr);
    ~TuningPanel() override;

    // Whether the contents are built, and whether the host is made.
    bool isBuilt() const { return built_; }
    bool hasHost() const { return host_ != nullptr; }
    // Shown, it builds its contents first.
    void setVisible(bool visible) override;

    // Shows what the tuner makes of a heard frequency (positive hertz).
    void hear(double hertz);

    // Where the chosen input is remembered; without settings (the driver,
    // the tests) nothing is.
    void setSettings(QSettings* settings);
    QSettings* settings() const { return settings_; }
    // Starts or stops listening, as the Listen button does. Starting returns
    // why it cannot, empty when it listens.
    QString startListening();
    void stopListening();
    bool listening() const;

    // The panel's fields, for the tests and the driver to reach as a person
    // does.
    QDoubleSpinBox* referenceBox() const { return built().reference_; }
    QSlider* sweeteningSlider() const { return built().sweeteningSlider_; }
    QSpinBox* sweeteningBox() const { return built().sweeteningBox_; }
    QDoubleSpinBox* offsetBox() const { return built().offset_; }
    QTabWidget* neckTabs() const { return built().necks_; }
    QTableWidget* table(copedent::NeckId neck) const;
    QPushButton* clearButton() const { return built().clear_; }
    QPushButton* copyButton() const { return built().copy_; }
    QLabel* tunerReading() const { return built().reading_; }
    QLabel* tunerTarget() const { return built().target_; }
    QComboBox* inputBox() const { return built().input_; }
    QPushButton* listenButton() const { return built().listen_; }
    // -50 to +50 cents from the string's target (or the nearest note).
    QSlider* needle() const { return built().needle_; }
    QLabel* tunerStatus() const { return built().status_; }
    QProgressBar* levelMeter() const { return built().level_; }
    // The drops: one row a measured stance (neck, stance, drop), in the
    // file's order; the neck, the stance and the cents of a drop to set.
    QTableWidget* dropList() const { return built().drops_; }
    QComboBox* dropNeckBox() const { return built().dropNeck_; }
    QLineEdit* dropStanceBox() const { return built().dropStance_; }
    QDoubleSpinBox* dropCentsBox() const { return built().dropCents_; }
    QPushButton* setDropButton() const { return built().setDrop_; }
    QPushButton* removeDropButton() const { return built().removeDrop_; }
    QPushButton* measureDropButton() const { return built().measureDrop_; }

    // The tuner's readings while it listens, for every view of the tuner. A
    // view that listens to it keeps it alive as long as its connections.
    tuning::LiveTuner& liveTuner() const { return *controls().live; }
    std::shared_ptr<tuning::LiveTuner> sharedLiveTuner() const { return controls().live; }
    TuningHost& host() const;
    // The input's frames, as the sound device gives them (a level, then a
    // reading), for tests that feed the tuner without a sound server.
    void takeFrame(std::optional<double> hertz, double levelDb);

    // The row and column of a chart cell in its neck's table, or nothing
    // when the table has no such cell.
    std::optional<std::pair<int, int>> cellOf(copedent::ChartPlace place) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The panel, its contents built.
    const TuningPanel& built() const;
    void build();
    QLayout* buildFields(QWidget* page);
    QWidget* buildChart(QWidget* page);
    QLayout* buildChartButtons(QWidget* page);
    QWidget* buildDrops(QWidget* page);
    QWidget* buildTuner(QWidget* page);
    void wire();
    void mirror();
    tuning::TuningControls& controls() const;
    void showChart(copedent::NeckId neck);
    void fitRows(QTableWidget* table);
    void showSounding();
    std::optional<copedent::ChartPlace> currentPlace() const;
    void updateClear();
    void setOverride(copedent::ChartPlace place, int tenths);
    void clearCurrent();
    void copyChart();
    void listInputs();
    void heard(std::optional<double> hertz);
    void showLive();
    void showNeedle(double cents);
    void showDrops();
    void setDrop();
    void removeDrop();
    void measureDrop();

    HostMaker makeHost_;
    mutable std::shared_ptr<TuningHost> host_;
    bool built_ = false;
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
    QProgressBar* level_ = nullptr;
    QTableWidget* drops_ = nullptr;
    QComboBox* dropNeck_ = nullptr;
    QLineEdit* dropStance_ = nullptr;
    QDoubleSpinBox* dropCents_ = nullptr;
    QPushButton* setDrop_ = nullptr;
    QPushButton* removeDrop_ = nullptr;
    QPushButton* measureDrop_ = nullptr;
    // The chart places marked sounding in each neck's table.
    std::array<std::vector<copedent::ChartPlace>, 2> marked_;
    double lastLevel_ = -120.0;
    QSettings* settings_ = nullptr;
    sound::TunerInput* ear_ = nullptr;
    bool inputsListed_ = false;
    Connection<std::optional<double>> heard_;
    Connection<> earStopped_;
    Connection<double> earLevel_;
    Connection<> earResumed_;
    Connection<> inputsChanged_;
    std::vector<Connection<>> follows_;
};

// Docks a Tuning panel on the right of the window, hidden, its contents and
// host still to be made, and returns the action that shows it and moves the
// focus into it ("Tuning", Ctrl+U), for a menu to list.
QAction* createTuningPanel(TuningPanel::HostMaker makeHost, QMainWindow& window);

} // namespace tolvane::view
