#include "model_backend.h"

#include "form/sounding.h"
#include "tuning/temperament.h"
#include "tuning/tuner.h"

#include "text.h"

#include "form/copedent_files.h"
#include "form/copedent_menu.h"
#include "view/fonts.h"

#include <QApplication>

namespace tolvane::driver {

ModelBackend::ModelBackend() : form_(CreateSteelGuitar()), host_(*form_) {}

ModelBackend::~ModelBackend() = default;

// The board's picture is the grid widget the window shows, built over the
// same grid control as the window's own; so both back ends write the same
// picture, and the printed line is the same.
std::string ModelBackend::exportFile(const ExportRequest& request, const std::string& path) {
    if (!QCoreApplication::instance()) {
        static char name[] = "tolvane-driver";
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        qtArgc_ = 3;
        qtArgv_ = {name, platform, offscreen, nullptr};
        painting_ = std::make_unique<QApplication>(qtArgc_, qtArgv_.data());
        view::installFonts();
    }
    return exportTo(*form_, request, QString::fromStdString(path)).toStdString();
}

bool ModelBackend::isVisible(const Control& control) {
    return control.showing();
}

void ModelBackend::click(Control& control) {
    control.userClick();
}

void ModelBackend::select(ListBox& list, int index) {
    list.userSelect(index);
}

void ModelBackend::type(Edit& edit, const std::vector<std::string>& characters) {
    for (const std::string& character : characters)
        edit.userEdit(edit.text() + character);
}

void ModelBackend::paste(Edit& edit, std::string_view text) {
    edit.userEdit(text);
}

void ModelBackend::backspace(Edit& edit) {
    edit.userEdit(withoutLastCodePoint(edit.text()));
}

void ModelBackend::clear(Edit& edit) {
    edit.userEdit("");
}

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

std::string ModelBackend::screenshot(const std::string&) {
    return "screenshot needs --widgets";
}

bool ModelBackend::settleUnsavedChanges() {
    CopedentMenu& menu = host_.menu();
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
        return host_.choosePreset(name);
    return {};
}

std::string ModelBackend::openCopedentFile(const std::string& path) {
    if (!settleUnsavedChanges())
        return {};
    return host_.openFile(path);
}

std::string ModelBackend::saveCopedent(const std::optional<std::string>& path) {
    return path ? host_.menu().saveAs(*path) : host_.menu().save();
}

std::string ModelBackend::title() {
    return host_.title() + (host_.modified() ? "*" : "");
}

std::string ModelBackend::copedentChart() {
    return tolvane::copedentChart(*form_);
}

// The tuning goes to the form as the panel puts it there.
void ModelBackend::setReference(int tenths) {
    copedent::Tuning tuning = form_->copedent().tuning;
    tuning.reference = tenths;
    form_->setTuning(tuning);
}

void ModelBackend::setSweetening(int percent) {
    copedent::Tuning tuning = form_->copedent().tuning;
    tuning.sweetening = percent;
    form_->setTuning(tuning);
}

void ModelBackend::setOffset(int tenths) {
    copedent::Tuning tuning = form_->copedent().tuning;
    tuning.offset = tenths;
    form_->setTuning(tuning);
}

void ModelBackend::setOverride(copedent::ChartPlace place, int tenths) {
    copedent::Tuning tuning = form_->copedent().tuning;
    tuning.overrides[place] = tenths;
    form_->setTuning(tuning);
}

void ModelBackend::clearOverride(copedent::ChartPlace place) {
    copedent::Tuning tuning = form_->copedent().tuning;
    tuning.overrides.erase(place);
    form_->setTuning(tuning);
}

std::string ModelBackend::tuningChart() {
    return tuning::chartText(form_->copedent(), ' ');
}

std::string ModelBackend::tunerReading(double hertz) {
    return tuning::readingText(
        tuning::hear(soundingTargets(*form_), form_->copedent().tuning.reference / 10.0, hertz));
}

} // namespace tolvane::driver
