// What the driver needs of a window: a person's acts on its controls, the
// program's own click of a button, and what each control shows. Two back
// ends realise it: the headless controls alone (ModelBackend) and the real Qt
// window fed with real input events (WidgetsBackend). The driver checks every
// line before it reaches a back end, so a back end only ever sees an act that
// fits the control and a control that can be reached.
#pragma once

#include "app/export_request.h"
#include "form/steel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::theory {
struct ChordType;
}

namespace tolvane::driver {

class Backend {
public:
    virtual ~Backend() = default;

    // The form behind the window: its control names and kinds, and its
    // dispatcher for the trace. Acts and reads go through the back end.
    virtual TSteelGuitar& form() = 0;

    // Whether a person can see (and so reach) the control.
    virtual bool isVisible(const Control& control) = 0;

    // A person's acts.
    virtual void click(Control& control) = 0;
    // A Shift+click on a button.
    virtual void shiftClick(Button& button) = 0;
    virtual void select(ListBox& list, int index) = 0;
    // One change of the text per character, each character one code point in UTF-8.
    virtual void type(Edit& edit, const std::vector<std::string>& characters) = 0;
    virtual void paste(Edit& edit, std::string_view text) = 0;
    virtual void backspace(Edit& edit) = 0;
    virtual void clear(Edit& edit) = 0;

    // The program's click of a button, visible or not.
    virtual void fire(Button& button) = 0;

    // What the controls show.
    virtual std::string caption(const Label& label) = 0;
    virtual std::string colorName(const Label& label) = 0;
    virtual bool isChecked(const RadioButton& radio) = 0;
    virtual std::string text(const Edit& edit) = 0;
    virtual int selectedIndex(const ListBox& list) = 0;
    virtual std::string cell(const StringGrid& grid, int col, int row) = 0;

    // The Copedent menu: a preset chosen, a file opened (as the Open dialog
    // does once a file is picked), the chart "Copy as chart" gives. The first
    // two return the error text, empty once the copedent is in force.
    virtual std::string choosePreset(std::string_view name) = 0;
    virtual std::string openCopedentFile(const std::string& path) = 0;
    virtual std::string copedentChart() = 0;
    // Save: the copedent in force written to its file (an error when it has
    // none, where the window would open its Save As dialog); with a path,
    // what Save As does once that file is picked. Returns the error text,
    // empty once written.
    virtual std::string saveCopedent(const std::optional<std::string>& path) = 0;
    // How the question about unsaved changes, asked before another copedent
    // is loaded, is answered from now on. Save with no file to save to is
    // the Save As dialog cancelled: nothing changes.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    virtual void setUnsavedAnswer(UnsavedAnswer answer) = 0;
    // The window's title as shown, "*" after it while changes are unsaved.
    virtual std::string title() = 0;

    // The chord tools as a person uses them. The Name tab with exactly
    // `strings` ticked at `fret`: what it calls them, best first (nothing for
    // no name). The Find tab with the chord chosen and no filter: the grips
    // it lists, each as its line "grip FRET STANCE STRINGS NOTES".
    virtual std::vector<std::string> chordNames(int fret, const std::vector<int>& strings) = 0;
    virtual std::vector<std::string> gripLines(int root, const theory::ChordType& type) = 0;

    // The Tuning panel: a person sets the reference, the sweetening or the
    // offset, types a cell's own target or clears it. Each value is checked
    // before it reaches the back end.
    virtual void setReference(int tenths) = 0;
    virtual void setSweetening(int percent) = 0;
    virtual void setOffset(int tenths) = 0;
    // Each returns the error text, empty once the cell holds what was asked.
    virtual std::string setOverride(copedent::ChartPlace place, int tenths) = 0;
    virtual std::string clearOverride(copedent::ChartPlace place) = 0;
    // The cabinet drop of a stance, set or removed as a person does it in
    // the panel's list of drops; removing one the tuning lacks changes
    // nothing.
    virtual void setDrop(copedent::DropPlace place, int tenths) = 0;
    virtual void clearDrop(copedent::DropPlace place) = 0;
    // The chart as shown, one line a cell: "E9th 3 open Ab4 -13.7 412.03\n",
    // each neck's cells followed by its drops: "E9th drop A+B -2.0\n".
    virtual std::string tuningChart() = 0;
    // What the tuner shows for a heard frequency: "string 3 open Ab4 heard
    // +1.2" or "no string, A4 +3.9".
    virtual std::string tunerReading(double hertz) = 0;
    // Writes an export of what the window holds now (app/export_request.h), as
    // the File menu does once a file is picked; returns the error text, empty
    // on success.
    virtual std::string exportFile(const ExportRequest& request, const std::string& path) = 0;

    // Saves a picture of the whole window; returns an error text, empty on
    // success. A back end without a window says so.
    virtual std::string screenshot(const std::string& file) = 0;
    virtual bool canScreenshot() const = 0;
};

} // namespace tolvane::driver
