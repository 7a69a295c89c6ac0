#include "copedent_files.h"

namespace tolvane {

namespace {

std::string putInForce(TSteelGuitar& form, const copedent::LoadResult& result) {
    if (!result)
        return std::string(result.error());
    form.loadCopedent(result.value());
    return {};
}

} // namespace

copedent::LoadResult windowCopedent(copedent::LoadResult loaded, std::string_view source) {
    if (loaded && !copedent::fitsVersion2(loaded.value()))
        return copedent::LoadResult::failure(
            std::string(source) +
            ": the window shows two necks of ten strings and the thirteen default controls "
            "moving -4 to +4 without half stops or splits; this guitar needs more");
    return loaded;
}

copedent::LoadResult presetCopedent(std::string_view name) {
    if (const copedent::Copedent* preset = copedent::presetNamed(name))
        return *preset;
    // Found by its name, though the menu does not offer it yet.
    if (name == copedent::Universal12().name)
        return copedent::Universal12();
    std::string known;
    for (const copedent::Copedent* p : copedent::presets())
        known += (known.empty() ? "" : " or ") + p->name;
    return copedent::LoadResult::failure("no preset named \"" + std::string(name) + "\": " + known);
}

std::string choosePresetCopedent(TSteelGuitar& form, std::string_view name) {
    return putInForce(form, presetCopedent(name));
}

std::string openCopedentFile(TSteelGuitar& form, const std::filesystem::path& path) {
    return putInForce(form, windowCopedent(copedent::loadFile(path), path.string()));
}

std::string pasteCopedentChart(TSteelGuitar& form, std::string_view chart) {
    return putInForce(form, copedent::readChart(chart));
}

std::string copedentChart(const TSteelGuitar& form) {
    return copedent::toChart(form.copedent());
}

} // namespace tolvane
