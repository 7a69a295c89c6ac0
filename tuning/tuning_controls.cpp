/*
 * Lays the chart out for display and export. chartTable() turns one neck into a grid of strings by
 * columns, soundingPlaces() maps the tuner's targets to places in that grid, and chartSheet()
 * writes the settings and both necks' grids as tab-separated text. The TuningControls methods
 * answer from the current values of its members, with strings numbered from 1 and stored from
 * index 0.
 */
#include "tuning/tuning_controls.h"

#include <algorithm>

namespace tolvane::tuning {

ChartTable chartTable(const copedent::Copedent& copedent, copedent::NeckId neck) {
    const copedent::Neck& n = copedent.neck(neck);
    ChartTable table;
    // A neck the copedent lacks yields a table without rows, which chartSheet() takes as the sign
    // to skip it.
    if (!copedent.has(neck))
        return table;
    // Every column some string has, in chart order: the columns' own order
    // but for the splits, which keep the neck's.
    std::vector<copedent::Column> splits;
    for (int string = 1; string <= n.stringCount(); ++string) {
        for (const copedent::Column column : copedent::columns(n, string)) {
            // Splits are collected apart because they are sorted by another rule and must come
            // after the other columns.
            auto& list = column.kind == copedent::Column::Kind::Split ? splits : table.columns;
            if (std::find(list.begin(), list.end(), column) == list.end())
                list.push_back(column);
        }
    }
    std::sort(table.columns.begin(), table.columns.end());
    std::sort(splits.begin(), splits.end(), [&](copedent::Column a, copedent::Column b) {
        const auto at = [&](copedent::Column c) {
            return std::find(n.splits.begin(), n.splits.end(),
                             copedent::Split{c.control, c.lower}) -
                   n.splits.begin();
        };
        // Splits are ordered by their position in the neck's own list, so the second declared
        // follows the first whatever its controls are.
        return at(a) < at(b);
    });
    table.columns.insert(table.columns.end(), splits.begin(), splits.end());
    // Names are made only after the columns have their final order, since the two lists are
    // matched by index.
    for (const copedent::Column column : table.columns)
        table.names.push_back(copedent::columnName(copedent.controls, column));
    for (int string = 1; string <= n.stringCount(); ++string) {
        auto& row = table.rows.emplace_back();
        for (const copedent::Column column : table.columns) {
            if (copedent::hasColumn(n, string, column))
                row.push_back(cell(copedent, {neck, string, column}));
            else
                row.emplace_back();
        }
    }
    return table;
}

Sounding soundingPlaces(const copedent::Copedent& copedent, const Targets& targets) {
    Sounding places;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!targets[i])
            continue;
        copedent::ChartPlace place = targets[i]->place;
        // A string may sound a column its chart does not have, such as an undeclared split. It is
        // then shown at the place of the split's `control` alone, at half or full stop as `half`
        // says, and `lower` is left out.
        if (!copedent::hasColumn(copedent.neck(place.neck), place.string, place.column)) {
            const copedent::Column column = place.column;
            place.column = column.half ? copedent::Column::atHalf(column.control)
                                       : copedent::Column(column.control);
        }
        places[i] = place;
    }
    return places;
}

Reading TuningControls::hear(double hertz) const {
    // The reference is held in tenths of a hertz, so 4400 is passed on as 440.0.
    return tuning::hear(targets.get(), fromTenths(reference.get()), hertz);
}

bool TuningControls::sounds(copedent::ChartPlace place) const {
    const auto& now = sounding.get()[static_cast<std::size_t>(place.string - 1)];
    // The whole place is compared, neck included, so the same string and column on the other neck
    // do not count as sounding.
    return now && *now == place;
}

std::string chartSheet(const TuningControls& controls) {
    std::string sheet = "reference\t" + tenthsText(controls.reference.get(), false) +
                        "\nsweetening\t" + std::to_string(controls.sweetening.get()) +
                        "\noffset\t" + tenthsText(controls.offset.get(), true) + "\n";
    for (const copedent::NeckId neck : {copedent::NeckId::E9th, copedent::NeckId::C6th}) {
        const ChartTable& table = controls.table(neck).get();
        if (table.rows.empty())
            continue;
        const std::string neckName(copedent::NeckNames[static_cast<std::size_t>(neck)]);
        sheet += "\nneck\tstring";
        for (const std::string& name : table.names)
            sheet += "\t" + name + " pitch\t" + name + " cents\t" + name + " hertz";
        sheet += "\town targets\n";
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            sheet += neckName + "\t" + std::to_string(row + 1);
            std::string own;
            for (const std::optional<Cell>& cell : table.rows[row]) {
                if (!cell) {
                    // Three tabs stand in for the missing pitch, cents and hertz; with fewer, the
                    // later cells of the row would slide under the wrong headings.
                    sheet += "\t\t\t";
                    continue;
                }
                sheet += "\t" + copedent::pitchName(cell->pitch) + "\t" + centsText(cell->cents) +
                         "\t" + hertzText(cell->hertz);
                // The names of overridden columns are gathered during the row and written as its
                // last field, separated by spaces. The field is there even when empty.
                if (cell->overridden)
                    own += (own.empty() ? "" : " ") + cell->column;
            }
            sheet += "\t" + own + "\n";
        }
    }
    return sheet;
}

} // namespace tolvane::tuning
