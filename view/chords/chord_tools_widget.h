// The chord tools' widget: names what strings of the main window sound, and
// finds the grips of a chord and shows one there. A view over the tools'
// controls (theory/chord_controls.h) that its host gives: every widget mirrors
// one control, and only a person's acts go back into them.
#pragma once

#include "base/property.h"
#include "chord_host.h"
#include "theory/chord_controls.h"

#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tolvane::view {

class ChordToolsWidget : public QWidget {
public:
    // The window shares the host with whoever opens it, so that the host
    // outlives the window's subscriptions to it whatever is destroyed first.
    explicit ChordToolsWidget(std::shared_ptr<ChordsHost> host, QWidget* parent = nullptr);
    ~ChordToolsWidget() override;

    // The grips the Find table lists, row by row.
    const std::vector<theory::Grip>& grips() const { return tools_.grips.get(); }
    // The controls the widget shows: the chord of the Find tab, the names...
    const theory::ChordTools& controls() const { return tools_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyPressEvent(QKeyEvent* event) override;
    QWidget* buildNameTab();
    QWidget* buildFindTab();

    // Shows a control now and after each of its changes.
    void mirror(Signal<>& changed, std::function<void()> show);
    // A field's widget bound to its control: it shows the control, and a
    // person's change of it goes to the control.
    QSpinBox* spinBox(const char* name, const QString& spoken, int lowest, int highest,
                      Property<int>& control);
    struct Choice {
        QString text;
        int value = 0; // the control's value
        QVariant data; // the item's data, as a caller finds it
    };
    QComboBox* comboBox(const char* name, const QString& spoken, const std::vector<Choice>& choices,
                        Property<int>& control);

    void showStringTicks();
    void showNames();
    void showGrips();
    void showChosenGrip();

    std::shared_ptr<ChordsHost> hostHolder_;
    ChordsHost& host_;
    theory::ChordTools& tools_;
    std::vector<Connection<>> mirrors_;
    QTabWidget* tabs_ = nullptr;

    QLabel* bestName_ = nullptr;
    QListWidget* otherNames_ = nullptr;
    QGroupBox* stringsBox_ = nullptr;
    // A tick for each string of the checked neck, string 1 first.
    std::vector<QCheckBox*> strings_;

    QTableWidget* table_ = nullptr;
    bool gripsBehind_ = false; // the grips changed while the list was hidden
    QCheckBox* strum_ = nullptr;
};

// Adds the action to the menu bar's Tools menu, adding the menu when the bar
// has none.
void addToToolsMenu(QMenuBar& bar, QAction* action);

} // namespace tolvane::view
