/*
 * Presets, files and charts are all reduced to a LoadResult, which putInForce either loads into
 * the form or turns into an error message, leaving the form alone.
 */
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

copedent::LoadResult presetCopedent(std::string_view name) {
    if (const copedent::Copedent* preset = copedent::presetNamed(name))
        return *preset;
    // The names are joined by " or ", so two presets read "A or B" after the colon.
    std::string known;
    for (const copedent::Copedent* p : copedent::presets())
        known += (known.empty() ? "" : " or ") + p->name;
    return copedent::LoadResult::failure("no preset named \"" + std::string(name) + "\": " + known);
}

std::string choosePresetCopedent(TSteelGuitar& form, std::string_view name) {
    return putInForce(form, presetCopedent(name));
}

std::string openCopedentFile(TSteelGuitar& form, const std::filesystem::path& path) {
    return putInForce(form, copedent::loadFile(path));
}

std::string pasteCopedentChart(TSteelGuitar& form, std::string_view chart) {
    // The chart is read with the controls of the copedent now in force.
    return putInForce(form, copedent::readChart(chart, form.copedent().controls));
}

std::string copedentChart(const TSteelGuitar& form) {
    return copedent::toChart(form.copedent());
}

} // namespace tolvane
