// Copedents the reader and writer tests share beyond the presets: one that
// changes nothing, and one that uses every control, every change from -4 to
// +4 and a name that is not ASCII and ends in blanks.
#pragma once

#include "copedent/copedent.h"

#include <string>
#include <utility>
#include <vector>

namespace tolvane::copedent::samples {

inline Copedent withoutChanges() {
    Copedent c = Classic();
    c.name = "Open strings only";
    for (Neck& neck : c.necks)
        neck.changes = {};
    return c;
}

inline Copedent everyChange() {
    Copedent c = Standard();
    c.name = "Zo\xC3\xAB's rig, \"B\\6\"  ";
    Neck& e9 = c.neck(NeckId::E9th);
    e9.changes = {};
    for (int control = 0; control < ControlCount; ++control) {
        const int string = control % StringCount + 1;
        const int change = control % 9 - 4; // -4 to +4
        e9.changes[static_cast<std::size_t>(control)][static_cast<std::size_t>(string - 1)] =
            change;
    }
    c.neck(NeckId::C6th).changes = {};
    c.neck(NeckId::C6th).changes[2][9] = -4;
    return c;
}

inline std::vector<std::pair<std::string, Copedent>> all() {
    return {{"Classic", Classic()},
            {"Standard", Standard()},
            {"without changes", withoutChanges()},
            {"every change", everyChange()}};
}

} // namespace tolvane::copedent::samples
