/*
 * Hands each request of the window's Copedent menu to one CopedentMenu built over the form,
 * passing back whatever message it returns; the file, the saved copedent and the modified flag
 * live in that object, so nothing here can disagree with it.
 */
#include "form_copedent_host.h"

#include "base/whole_file.h"

namespace tolvane {

FormCopedentHost::FormCopedentHost(TSteelGuitar& form) : menu_(form, base::writeWholeFileNamed) {}

std::string FormCopedentHost::choosePreset(std::string_view name) {
    return menu_.choosePreset(name);
}

std::string FormCopedentHost::openFile(const std::filesystem::path& path) {
    return menu_.openFile(path);
}

std::string FormCopedentHost::pasteChart(std::string_view chart) {
    return menu_.pasteChart(chart);
}

void FormCopedentHost::apply(const copedent::Copedent& copedent) {
    menu_.edit(copedent);
}

void FormCopedentHost::restore(const copedent::Copedent& copedent) {
    menu_.restore(copedent);
}

std::string FormCopedentHost::save(const std::filesystem::path& path) {
    return menu_.saveAs(path);
}

} // namespace tolvane
