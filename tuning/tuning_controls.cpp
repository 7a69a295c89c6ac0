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
    for (int string = 1; string <= std::min(copedent::StringCount, n.stringCount()); ++string) {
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

std::string chartSheet(const TuningControls& controls) {
    std::string sheet = "reference\t" + tenthsText(controls.reference.get(), false) +
                        "\nsweetening\t" + std::to_string(controls.sweetening.get()) +
                        "\noffset\t" + tenthsText(controls.offset.get(), true) + "\n";
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th}) {
        const ChartTable& table = controls.table(neck).get();
        const std::string neckName(copedent::NeckNames[static_cast<std::size_t>(neck)]);
        sheet += "\nneck\tstring";
        for (const int column : table.columns) {
            const std::string name(copedent::columnName(column));
            sheet += "\t" + name + " pitch\t" + name + " cents\t" + name + " hertz";
        }
        sheet += "\town targets\n";
        for (int string = 1; string <= copedent::StringCount; ++string) {
            sheet += neckName + "\t" + std::to_string(string);
            std::string own;
            for (const std::optional<Cell>& cell :
                 table.rows[static_cast<std::size_t>(string - 1)]) {
                if (!cell) {
                    sheet += "\t\t\t";
                    continue;
                }
                sheet += "\t" + copedent::pitchName(cell->pitch) + "\t" + centsText(cell->cents) +
                         "\t" + hertzText(cell->hertz);
                if (cell->overridden)
                    own += (own.empty() ? "" : " ") +
                           std::string(copedent::columnName(cell->place.column));
            }
            sheet += "\t" + own + "\n";
        }
    }
    return sheet;
}

} // namespace tolvane::tuning
