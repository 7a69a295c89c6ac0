#include "tuning/tuning_controls.h"

namespace tolvane::tuning {

ChartTable chartTable(const copedent::Copedent& copedent, copedent::NeckId neck) {
    const copedent::Neck& n = copedent.neck(neck);
    ChartTable table;
    table.columns.push_back(copedent::OpenColumn);
    for (int control = 0; control < copedent::ControlCount; ++control) {
        if (n.acts(control))
            table.columns.push_back(control);
    }
    for (int string = 1; string <= copedent::StringCount; ++string) {
        auto& row = table.rows[static_cast<std::size_t>(string - 1)];
        for (const int column : table.columns) {
            if (copedent::hasColumn(n, string, column))
                row.push_back(cell(copedent, {neck, string, column}));
            else
                row.emplace_back();
        }
    }
    return table;
}

Reading TuningControls::hear(double hertz) const {
    return tuning::hear(targets.get(), fromTenths(reference.get()), hertz);
}

bool TuningControls::sounds(copedent::ChartPlace place) const {
    const auto& now = sounding.get()[static_cast<std::size_t>(place.string - 1)];
    return now && *now == place;
}

} // namespace tolvane::tuning
