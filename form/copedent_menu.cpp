#include "copedent_menu.h"

#include "copedent/io.h"
#include "copedent_files.h"

#include <system_error>
#include <utility>

namespace tolvane {

namespace {

// Absolute, so that the file is still found once the working folder moves.
std::filesystem::path wholePath(const std::filesystem::path& path) {
    std::error_code failed;
    std::filesystem::path whole = std::filesystem::absolute(path, failed);
    return failed ? path : whole;
}

} // namespace

CopedentMenu::CopedentMenu(TSteelGuitar& form, FileWriter writer)
    : form_(form), write_(std::move(writer)), saved_(form.copedent()),
      copedentSeen_(form.copedentChanged,
                    [this] {
                        updateModified();
                        copedentChanged.emit();
                    }),
      tuningSeen_(form.tuningChanged, [this] { updateModified(); }) {}

std::string CopedentMenu::title() const {
    std::string title = form_.caption();
    const copedent::Copedent& current = copedent();
    if (current == copedent::Classic() && !file_)
        return title;
    title += " - " + current.name;
    // A copedent that borrows a preset's name but differs from it must not
    // pass for the preset.
    if (const copedent::Copedent* preset = copedent::presetNamed(current.name);
        preset && *preset != current)
        title += " (changed)";
    // The file it is saved in, which the name need not tell.
    if (file_)
        title += " (" + file_->filename().string() + ")";
    return title;
}

std::string CopedentMenu::choosePreset(std::string_view name) {
    const copedent::LoadResult preset = presetCopedent(name);
    if (!preset)
        return std::string(preset.error());
    putInForce(preset.value(), std::nullopt);
    return {};
}

std::string CopedentMenu::openFile(const std::filesystem::path& path) {
    const copedent::LoadResult loaded = copedent::loadFile(path);
    if (!loaded)
        return std::string(loaded.error());
    putInForce(loaded.value(), wholePath(path));
    return {};
}

std::string CopedentMenu::pasteChart(std::string_view chart) {
    const copedent::LoadResult pasted = copedent::readChart(chart, copedent().controls);
    if (!pasted)
        return std::string(pasted.error());
    // A chart carries no tuning: the one in force stays, less the targets of
    // cells the pasted necks no longer have.
    copedent::Copedent kept = pasted.value();
    kept.tuning = copedent().tuning;
    copedent::dropStrandedOverrides(kept.tuning, kept.necks);
    putInForce(kept, std::nullopt);
    return {};
}

void CopedentMenu::restore(const copedent::Copedent& copedent) {
    putInForce(copedent, std::nullopt);
}

void CopedentMenu::edit(const copedent::Copedent& copedent) {
    form_.loadCopedent(copedent);
}

std::string CopedentMenu::save() {
    if (!file_)
        return "the copedent \"" + copedent().name + "\" has no file yet";
    return saveAs(*file_);
}

std::string CopedentMenu::saveAs(const std::filesystem::path& path) {
    if (std::string error = write_(path, copedent::toJson(copedent())); !error.empty())
        return error;
    saved_ = copedent();
    setFile(wholePath(path));
    updateModified();
    return {};
}

void CopedentMenu::putInForce(const copedent::Copedent& copedent,
                              std::optional<std::filesystem::path> file) {
    // Compared with before the form announces it, so that the copedent
    // arrives unchanged.
    saved_ = copedent;
    form_.loadCopedent(copedent);
    setFile(std::move(file));
    updateModified();
}

void CopedentMenu::setFile(std::optional<std::filesystem::path> file) {
    if (file == file_)
        return;
    file_ = std::move(file);
    fileChanged.emit();
}

void CopedentMenu::updateModified() {
    const bool modified = copedent() != saved_;
    if (modified == modified_)
        return;
    modified_ = modified;
    modifiedChanged.emit();
}

} // namespace tolvane
