// Putting a copedent in force from what a person hands the window: a preset
// chosen by name, a file picked in the Open dialog, a chart pasted from the
// clipboard. Each either puts the copedent in force or returns one message
// that says what was wrong, and then nothing in the window changes.
#pragma once

#include "copedent/io.h"
#include "steel.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvane {

// The preset of that name, or the message naming the presets there are.
copedent::LoadResult presetCopedent(std::string_view name);

// Each returns the error text, empty once the copedent is in force.
std::string choosePresetCopedent(TSteelGuitar& form, std::string_view name);
std::string openCopedentFile(TSteelGuitar& form, const std::filesystem::path& path);
std::string pasteCopedentChart(TSteelGuitar& form, std::string_view chart);

// What "Copy as chart" puts on the clipboard.
std::string copedentChart(const TSteelGuitar& form);

} // namespace tolvane
