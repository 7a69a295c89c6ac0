/*
 * Computes what a string should sound under a column: its pitch, its cents from equal temperament
 * and its hertz. cell() does this for one place, taking the cents from an override or else from
 * the just table, the sweetening and the offset; chart() repeats it over the necks, and
 * chartText() prints the result. The number texts share one rounding helper. Nothing is kept
 * between calls but the table of just cents, built on first use.
 */
#include "tuning/temperament.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace tolvane::tuning {

namespace {

using copedent::NeckId;

// The just ratios of the twelve intervals above the tonic.
struct Ratio {
    int over;
    int under;
};
constexpr std::array<Ratio, 12> JustRatios{{{1, 1},
                                            {25, 24},
                                            {9, 8},
                                            {6, 5},
                                            {5, 4},
                                            {4, 3},
                                            {45, 32},
                                            {3, 2},
                                            {8, 5},
                                            {5, 3},
                                            {9, 5},
                                            {15, 8}}};

const std::array<double, 12>& justCents() {
    static const std::array<double, 12> cents = [] {
        std::array<double, 12> table{};
        for (std::size_t k = 0; k < table.size(); ++k) {
            const double ratio = static_cast<double>(JustRatios[k].over) / JustRatios[k].under;
            // Taking off the equal-tempered steps leaves only the deviation: for k = 4, 5/4 is
            // 386.3 cents, and less 400 that is -13.7.
            table[k] = 1200.0 * std::log2(ratio) - 100.0 * static_cast<double>(k);
        }
        return table;
    }();
    return cents;
}

// Rounded half away from zero to `decimals`, without a negative zero.
std::string fixed(double value, int decimals, bool signedAlways) {
    // Any number of decimals but 1 scales by 100, so callers must pass 1 or 2 for the digits to
    // come out right.
    const double scale = decimals == 1 ? 10.0 : 100.0;
    const double rounded = std::round(value * scale);
    // The sign is read from the rounded integer, not from the value: -0.04 at one decimal becomes
    // 0 units and prints as 0.0.
    const long long units = static_cast<long long>(rounded);
    const long long magnitude = std::llabs(units);
    const long long unit = static_cast<long long>(scale);
    char text[48];
    // The remainder is padded with zeros to the number of decimals: 41203 units at two decimals
    // split into 412 and 3, printed as 412.03.
    std::snprintf(text, sizeof text, "%s%lld.%0*lld",
                  units < 0 ? "-" : (signedAlways && units > 0 ? "+" : ""), magnitude / unit,
                  decimals, magnitude % unit);
    return text;
}

} // namespace

double justOffset(int tonic, int pitchClass) {
    // The remainder of a negative difference is negative, so 12 is added and the remainder taken
    // again: tonic 4 and pitch class 0 give -4, then 8.
    const int k = ((pitchClass - tonic) % 12 + 12) % 12;
    return justCents()[static_cast<std::size_t>(k)];
}

double justOffset(NeckId neck, int pitchClass) {
    return justOffset(copedent::DefaultTonics[static_cast<std::size_t>(neck)], pitchClass);
}

double frequency(double referenceHz, copedent::Pitch pitch, double cents) {
    // MIDI 69 with no cents is the reference itself. At 440 Hz, MIDI 68 moved by -13.7 cents gives
    // about 412.03.
    return referenceHz * std::exp2((pitch.midi - 69) / 12.0 + cents / 1200.0);
}

copedent::Pitch cellPitch(const copedent::Neck& neck, int string, copedent::Column column) {
    return neck.open(string).transposed(copedent::columnChange(neck, string, column));
}

namespace {

double computedCents(const copedent::Copedent& copedent, NeckId neck, copedent::Pitch pitch) {
    const copedent::Tuning& tuning = copedent.tuning;
    // Sweetening is a percentage of the just offset: at 50, -13.7 becomes about -6.8. The tuning's
    // offset is added afterwards, so it applies in full even at sweetening 0.
    return tuning.sweetening / 100.0 * justOffset(copedent.tonic(neck), pitch.pitchClass()) +
           fromTenths(tuning.offset);
}

} // namespace

Cell cell(const copedent::Copedent& copedent, copedent::ChartPlace place) {
    const copedent::Tuning& tuning = copedent.tuning;
    Cell c;
    c.place = place;
    c.column = copedent::columnName(copedent.controls, place.column);
    c.pitch = cellPitch(copedent.neck(place.neck), place.string, place.column);
    // An override replaces the computed cents entirely, so sweetening and offset no longer move
    // that cell. Its hertz still follow the reference.
    if (const auto found = tuning.overrides.find(place); found != tuning.overrides.end()) {
        c.cents = fromTenths(found->second);
        c.overridden = true;
    } else {
        c.cents = computedCents(copedent, place.neck, c.pitch);
    }
    c.hertz = frequency(referenceHz(tuning), c.pitch, c.cents);
    return c;
}

Cell splitCell(const copedent::Copedent& copedent, NeckId neck, int string, int raisedBy,
               int loweredBy) {
    return cell(copedent, {neck, string, copedent::Column::split(raisedBy, loweredBy)});
}

std::vector<Cell> chart(const copedent::Copedent& copedent) {
    std::vector<Cell> cells;
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th}) {
        const copedent::Neck& n = copedent.neck(neck);
        for (int string = 1; string <= n.stringCount(); ++string) {
            for (const copedent::Column column : copedent::columns(n, string))
                cells.push_back(cell(copedent, {neck, string, column}));
        }
    }
    return cells;
}

std::string chartText(const copedent::Copedent& copedent, char separator, bool withDrops) {
    std::string text;
    const auto dropLines = [&](NeckId neck) {
        if (!withDrops)
            return;
        // The drops of both necks share one container, so the other neck's are passed over here.
        for (const auto& [place, tenths] : copedent.tuning.drops) {
            if (place.neck != neck)
                continue;
            for (const std::string& field :
                 {std::string(copedent::NeckNames[static_cast<std::size_t>(neck)]),
                  std::string("drop"),
                  copedent::stanceName(copedent.controls,
                                       copedent::Stops{place.stance, place.half})}) {
                text += field;
                text += separator;
            }
            text += tenthsText(tenths, true);
            text += '\n';
        }
    };
    std::optional<NeckId> neck;
    for (const Cell& c : chart(copedent)) {
        // Cells come grouped by neck, so a change of neck means the previous one is finished and
        // its drops can follow. The last neck has no such change and is closed after the loop.
        if (neck && *neck != c.place.neck)
            dropLines(*neck);
        neck = c.place.neck;
        for (const std::string& field :
             {std::string(copedent::NeckNames[static_cast<std::size_t>(c.place.neck)]),
              std::to_string(c.place.string), c.column, copedent::pitchName(c.pitch),
              centsText(c.cents)}) {
            text += field;
            text += separator;
        }
        text += hertzText(c.hertz);
        text += '\n';
    }
    if (neck)
        dropLines(*neck);
    return text;
}

std::string centsText(double cents) {
    return fixed(cents, 1, true);
}

std::string hertzText(double hertz) {
    return fixed(hertz, 2, false);
}

std::string tenthsText(int tenths, bool signedAlways) {
    return fixed(fromTenths(tenths), 1, signedAlways);
}

int toTenths(double value) {
    return static_cast<int>(std::lround(value * 10.0));
}

} // namespace tolvane::tuning
