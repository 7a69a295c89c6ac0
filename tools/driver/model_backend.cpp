/*
 * Carries out the driver's actions on the form's own controls, with no real window behind them.
 * Actions on a control become its user calls, and what is shown is read straight back from the
 * same objects. Copedent files go through a menu object, chord naming and grips through the chord
 * tools, and tuning through the tuning controls, all three built on the one form. Methods that can
 * fail return a message, and an empty string stands for no error.
 */
#include "model_backend.h"

#include "form/sounding.h"
#include "theory/grips.h"
#include "tuning/temperament.h"
#include "tuning/tuner.h"

#include "text.h"

#include "base/whole_file.h"

#include "form/copedent_files.h"
#include "form/copedent_menu.h"

#include <algorithm>
#include <filesystem>

namespace tolvane::driver {

// The menu and both controllers take the form by reference, so form_ has to be declared before
// them in the class. The exporter stays the caller's: it may be null, and otherwise has to outlive
// this object.
ModelBackend::ModelBackend(Exporter* exporter)
    : form_(CreateSteelGuitar()), menu_(*form_, base::writeWholeFileNamed),
      chords_(std::make_unique<ChordToolsController>(*form_)),
      tuning_(std::make_unique<TuningController>(*form_)), exporter_(exporter) {}

ModelBackend::~ModelBackend() = default;

std::string ModelBackend::exportFile(const ExportRequest& request, const std::string& path) {
    if (!exporter_)
        return "exports are not painted here";
    return exporter_->exportFile(*form_, request, path);
}

bool ModelBackend::isVisible(const Control& control) {
    return control.showing();
}

void ModelBackend::click(Control& control) {
    control.userClick();
}

void ModelBackend::shiftClick(Button& button) {
    button.userShiftClick();
}

void ModelBackend::select(ListBox& list, int index) {
    list.userSelect(index);
}

// Each character is an edit of its own, so handlers run once for each: typing "ab" after "x" gives
// "xa", then "xab". The text is read anew every time, so a change made by a handler is kept.
void ModelBackend::type(Edit& edit, const std::vector<std::string>& characters) {
    for (const std::string& character : characters)
        edit.userEdit(edit.text() + character);
}

// The pasted text replaces the whole content, where type adds to its end.
void ModelBackend::paste(Edit& edit, std::string_view text) {
    edit.userEdit(text);
}

void ModelBackend::backspace(Edit& edit) {
    edit.userEdit(withoutLastCodePoint(edit.text()));
}

void ModelBackend::clear(Edit& edit) {
    edit.userEdit("");
}

// Calls Click directly instead of the userClick that click uses, matching the driver, which lets
// fire through for hidden buttons.
void ModelBackend::fire(Button& button) {
    button.Click();
}

std::string ModelBackend::caption(const Label& label) {
    return label.caption();
}

std::string ModelBackend::colorName(const Label& label) {
    return std::string(tolvane::colorName(label.color()));
}

bool ModelBackend::isChecked(const RadioButton& radio) {
    return radio.checked();
}

std::string ModelBackend::text(const Edit& edit) {
    return edit.text();
}

int ModelBackend::selectedIndex(const ListBox& list) {
    return list.itemIndex();
}

std::string ModelBackend::cell(const StringGrid& grid, int col, int row) {
    return grid.cell(col, row);
}

// The path is ignored; the driver calls this with an empty one just to get the refusal to print.
std::string ModelBackend::screenshot(const std::string&) {
    return "screenshot needs --widgets";
}

// True means the caller may go on and replace the copedent. Saving counts only if there is a file
// to save to and the write reports no error.
bool ModelBackend::settleUnsavedChanges() {
    CopedentMenu& menu = menu_;
    if (!menu.modified())
        return true;
    switch (unsavedAnswer_) {
    case UnsavedAnswer::Save:
        // A failed write is told in the window and changes nothing.
        return menu.file() && menu.save().empty();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

std::string ModelBackend::choosePreset(std::string_view name) {
    // The menu offers only the presets there are: nothing is asked for
    // another name.
    if (!copedent::presetNamed(name) || settleUnsavedChanges())
        return menu_.choosePreset(name);
    // The change was held back, by a cancel or a save that did not succeed; the driver prints
    // nothing for it.
    return {};
}

std::string ModelBackend::openCopedentFile(const std::string& path) {
    // Settled before the path is tried, so with the answer save the old copedent is written even
    // if the new file then fails to open.
    if (!settleUnsavedChanges())
        return {};
    return menu_.openFile(path);
}

std::string ModelBackend::saveCopedent(const std::optional<std::string>& path) {
    return path ? menu_.saveAs(*path) : menu_.save();
}

std::string ModelBackend::title() {
    return menu_.title() + (menu_.modified() ? "*" : "");
}

std::string ModelBackend::copedentChart() {
    return tolvane::copedentChart(*form_);
}

// A person's ticks and fret, as the Name tab writes them into its controls.
std::vector<std::string> ModelBackend::chordNames(int fret, const std::vector<int>& strings) {
    std::vector<int> ticked = strings;
    // Strings named as 5,3,4 are set as 3,4,5, whatever order the script used.
    std::sort(ticked.begin(), ticked.end());
    theory::ChordTools& tools = chords_->tools();
    // Both values are set before the names are read, and they stay set after the call.
    tools.strings.userSet(std::move(ticked));
    tools.fret.userSet(fret);
    std::vector<std::string> names;
    for (const theory::ChordName& name : tools.names.get())
        names.push_back(name.text());
    return names;
}

std::vector<std::string> ModelBackend::gripLines(int root, const theory::ChordType& type) {
    theory::ChordTools& tools = chords_->tools();
    tools.root.userSet(root);
    // The control holds the type's place in the vocabulary, not the type itself.
    tools.type.userSet(theory::vocabularyIndex(type));
    std::vector<std::string> lines;
    for (const theory::Grip& grip : tools.grips.get())
        lines.push_back(theory::gripLine(tools.stanceControls.get(), grip));
    return lines;
}

// The tuning as a person sets it in the panel: through the panel's controls.
void ModelBackend::setReference(int tenths) {
    tuning_->controls().reference.userSet(tenths);
}

void ModelBackend::setSweetening(int percent) {
    tuning_->controls().sweetening.userSet(percent);
}

void ModelBackend::setOffset(int tenths) {
    tuning_->controls().offset.userSet(tenths);
}

std::string ModelBackend::setOverride(copedent::ChartPlace place, int tenths) {
    // Works on a copy and sets it back whole, so the change goes through userSet like a person's.
    // A place that already has an override gets the new value.
    auto overrides = tuning_->controls().overrides.get();
    overrides[place] = tenths;
    tuning_->controls().overrides.userSet(std::move(overrides));
    return {};
}

std::string ModelBackend::clearOverride(copedent::ChartPlace place) {
    auto overrides = tuning_->controls().overrides.get();
    // Erasing a place without an override changes nothing, and the set is still written back.
    overrides.erase(place);
    tuning_->controls().overrides.userSet(std::move(overrides));
    return {};
}

void ModelBackend::setDrop(copedent::DropPlace place, int tenths) {
    auto drops = tuning_->controls().drops.get();
    drops[place] = tenths;
    tuning_->controls().drops.userSet(std::move(drops));
}

void ModelBackend::clearDrop(copedent::DropPlace place) {
    auto drops = tuning_->controls().drops.get();
    drops.erase(place);
    tuning_->controls().drops.userSet(std::move(drops));
}

std::string ModelBackend::tuningChart() {
    return tuning::chartText(form_->copedent(), ' ', true);
}

std::string ModelBackend::tunerReading(double hertz) {
    return tuning::readingText(tuning_->controls().hear(hertz));
}

} // namespace tolvane::driver
