#include "form_copedent_host.h"

#include "form/copedent_files.h"

namespace tolvane {

std::string FormCopedentHost::choosePreset(std::string_view name) {
    return choosePresetCopedent(form_, name);
}

std::string FormCopedentHost::openFile(const std::filesystem::path& path) {
    return openCopedentFile(form_, path);
}

std::string FormCopedentHost::pasteChart(std::string_view chart) {
    return pasteCopedentChart(form_, chart);
}

void FormCopedentHost::apply(const copedent::Copedent& copedent) {
    form_.loadCopedent(copedent);
}

} // namespace tolvane
