// What an export is asked for, apart from how it is painted: the driver
// names and checks a request without any of Qt, and the window's File menu
// and the painting (export_tool.h) take it from there.
#pragma once

#include "theory/vocabulary.h"

#include <optional>
#include <string_view>

namespace tolvane {

enum class ExportKind { CopedentChart, TuningChart, Fretboard, GripSheet };

struct ExportRequest {
    ExportKind kind = ExportKind::CopedentChart;
    // For a grip sheet: the chord's root (a pitch class) and type.
    int root = 0;
    const theory::ChordType* type = nullptr;
};

// The kinds as the driver names them: "copedent", "tuning", "fretboard",
// "grips".
inline std::optional<ExportKind> exportKindNamed(std::string_view name) {
    if (name == "copedent")
        return ExportKind::CopedentChart;
    if (name == "tuning")
        return ExportKind::TuningChart;
    if (name == "fretboard")
        return ExportKind::Fretboard;
    if (name == "grips")
        return ExportKind::GripSheet;
    return std::nullopt;
}

} // namespace tolvane
