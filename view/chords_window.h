// The Chords tool window: names what strings of the main window sound, and
// finds the grips of a chord and shows one there. A view over the chord
// theory and a ChordsHost: it copies what it needs once, then follows the
// host's signals, and sends a person's choice of grip back through the host.
#pragma once

#include "chords_host.h"
#include "subscription.h"
#include "theory/grips.h"
#include "theory/naming.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tolvane::view {

class ChordsWindow : public QWidget {
public:
    // The window shares the host with whoever opens it, so that the host
    // outlives the window's subscriptions to it whatever is destroyed first.
    explicit ChordsWindow(std::shared_ptr<ChordsHost> host, QWidget* parent = nullptr);
    ~ChordsWindow() override;

    // The grips the Find table lists, row by row.
    const std::vector<theory::Grip>& grips() const { return grips_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressEvent(QKeyEvent* event) override;
    QWidget* buildNameTab();
    QWidget* buildFindTab();

    void followSelection();
    void nameTicked();
    void showNames(std::span<const theory::ChordName> names, const QString& status);
    void tick(int fret, std::span<const int> strings);

    void followNeck();
    void findGrips();
    void applyGrip(int row);

    std::shared_ptr<ChordsHost> hostHolder_;
    ChordsHost& host_;
    QTabWidget* tabs_ = nullptr;

    QLabel* bestName_ = nullptr;
    QListWidget* otherNames_ = nullptr;
    QLabel* nameStatus_ = nullptr;
    std::array<QCheckBox*, copedent::StringCount> strings_{};
    QSpinBox* fret_ = nullptr;
    // The grid's selection spans frets: nothing is named until another
    // selection or a tick.
    bool acrossFrets_ = false;

    QComboBox* root_ = nullptr;
    QComboBox* type_ = nullptr;
    QSpinBox* maxControls_ = nullptr;
    QSpinBox* lowestFret_ = nullptr;
    QSpinBox* highestFret_ = nullptr;
    QComboBox* stringCount_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* gripStatus_ = nullptr;
    QPushButton* play_ = nullptr;
    QCheckBox* strum_ = nullptr;
    std::optional<copedent::Neck> neck_;
    std::unique_ptr<theory::GripFinder> finder_;
    std::vector<theory::Grip> grips_;

    Subscription<> sound_;
    Subscription<> selection_;
};

// "Chords..." (Ctrl+K): opens the Chords window over `window`, or brings it
// back to the front. Its shortcut works in `window` from the start, in a menu
// or not. For a window with no room for panels; the main window docks the
// tools instead (chords_panel.h).
QAction* createChordsAction(std::shared_ptr<ChordsHost> host, QWidget& window);

// Adds the action to the menu bar's Tools menu, adding the menu when the bar
// has none.
void addToToolsMenu(QMenuBar& bar, QAction* action);

} // namespace tolvane::view
