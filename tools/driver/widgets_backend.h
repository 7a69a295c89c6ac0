// The back end with the real window: the form is shown in the application's
// own view::MainWindow (the form's window under the menu bar) and every act
// reaches the widgets as real input events (mouse presses and releases at the
// control's place, key presses, the clipboard, clicks through the Copedent
// menu), while every read takes what the widgets display, never the controls
// behind them. After each act the window processes its pending events,
// repaints included.
//
// A QApplication must exist before one is built.
#pragma once

#include "app/compose.h"
#include "app/form_copedent_host.h"
#include "backend.h"

#include <memory>

class QComboBox;
class QPoint;
class QWidget;

namespace tolvane::view {
class FormWindow;
class MainWindow;
class TuningPanel;
} // namespace tolvane::view

namespace tolvane::driver {

class WidgetsBackend : public Backend {
public:
    // Builds the form as the application does, shows its window and lets it
    // paint once.
    WidgetsBackend();
    ~WidgetsBackend() override;

    TSteelGuitar& form() override { return *form_; }
    bool isVisible(const Control& control) override;

    void click(Control& control) override;
    void shiftClick(Button& button) override;
    void select(ListBox& list, int index) override;
    void type(Edit& edit, const std::vector<std::string>& characters) override;
    void paste(Edit& edit, std::string_view text) override;
    void backspace(Edit& edit) override;
    void clear(Edit& edit) override;
    void fire(Button& button) override;

    std::string caption(const Label& label) override;
    std::string colorName(const Label& label) override;
    bool isChecked(const RadioButton& radio) override;
    std::string text(const Edit& edit) override;
    int selectedIndex(const ListBox& list) override;
    std::string cell(const StringGrid& grid, int col, int row) override;

    std::string choosePreset(std::string_view name) override;
    std::string openCopedentFile(const std::string& path) override;
    std::string copedentChart() override;
    std::string saveCopedent(const std::optional<std::string>& path) override;
    void setUnsavedAnswer(UnsavedAnswer answer) override { unsavedAnswer_ = answer; }
    std::string title() override;

    std::vector<std::string> chordNames(int fret, const std::vector<int>& strings) override;
    std::vector<std::string> gripLines(int root, const theory::ChordType& type) override;

    void setReference(int tenths) override;
    void setSweetening(int percent) override;
    void setOffset(int tenths) override;
    std::string setOverride(copedent::ChartPlace place, int tenths) override;
    std::string clearOverride(copedent::ChartPlace place) override;
    void setDrop(copedent::DropPlace place, int tenths) override;
    void clearDrop(copedent::DropPlace place) override;
    std::string tuningChart() override;
    std::string tunerReading(double hertz) override;
    std::string exportFile(const ExportRequest& request, const std::string& path) override;

    std::string screenshot(const std::string& file) override;
    bool canScreenshot() const override { return true; }

    // The form's window, inside the main window.
    view::FormWindow& window() const;
    view::MainWindow& mainWindow() const { return *window_; }

private:
    QWidget* widgetOf(const Control& control) const;
    // A left click at a point of a widget, delivered to the window as the
    // platform would deliver it.
    void clickAt(QWidget* widget, const QPoint& point,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void focus(QWidget* widget);
    void settle();
    // The Chords panel, opened through its action the first time, on its tab.
    QWidget& chordsPanel(int tab);
    // Picks an item of a drop-down as a person does: a click opens it, a
    // click on the item chooses it.
    void choose(QComboBox* box, int index);
    // The Tuning panel, shown through its menu item the first time.
    view::TuningPanel& tuningPanel();
    // Selects all of a field's text, types the new text and presses Return.
    void retype(QWidget* field, const QString& text);
    // Clicks a cell of the Tuning panel's chart, its neck's tab first.
    void clickTuningCell(copedent::ChartPlace place);

    std::unique_ptr<TSteelGuitar> form_;
    FormObservers observers_; // a person hears the window as the application's
    FormCopedentHost host_;
    std::unique_ptr<view::MainWindow> window_; // destroyed before the form it shows
    Composition composed_;
    UnsavedAnswer unsavedAnswer_ = UnsavedAnswer::Discard;
};

} // namespace tolvane::driver
