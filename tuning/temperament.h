// The tuning chart: for every string of both necks, open and under each
// control that changes it, the pitch it sounds and the target a player tunes
// it to, in cents from equal temperament and in hertz. The targets come from
// the just intervals above the neck's tonic (E on E9th, C on C6th), scaled
// by the tuning's sweetening and moved by its offset, unless the player set
// a cell's target by hand. The tuning itself is part of the copedent
// (copedent.h); this file only computes from it, and formats numbers the way
// the chart shows and prints them.
#pragma once

#include "copedent/copedent.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvane::tuning {

// Tenths (of a hertz, of a cent) as the number they stand for, and a typed
// number back in tenths, rounded half away from zero.
constexpr double fromTenths(int tenths) {
    return tenths / 10.0;
}
int toTenths(double value);
// The reference as a frequency: the tuning keeps it in tenths of a hertz.
constexpr double referenceHz(const copedent::Tuning& tuning) {
    return fromTenths(tuning.reference);
}

// The tuning's limits (copedent.h) as numbers, for the fields that set them.
inline constexpr double MinReferenceHz = fromTenths(copedent::Tuning::MinReference);
inline constexpr double MaxReferenceHz = fromTenths(copedent::Tuning::MaxReference);
inline constexpr double MaxCents = fromTenths(copedent::Tuning::MaxCents);
inline constexpr double MinDropCents = fromTenths(copedent::Tuning::MinDrop);

// The cents by which the just interval from the tonic (a pitch class) to the
// pitch class lies from equal temperament: 0.0 on the tonic, about -13.7 on
// its major third, +2.0 on its fifth.
double justOffset(int tonic, int pitchClass);
// The same from a neck's default tonic (E on E9th, C on C6th).
double justOffset(copedent::NeckId neck, int pitchClass);

// The frequency of a pitch moved by some cents, at a reference for A4.
double frequency(double referenceHz, copedent::Pitch pitch, double cents);

struct Cell {
    copedent::ChartPlace place;
    copedent::Pitch pitch;
    double cents = 0.0; // from equal temperament
    double hertz = 0.0;
    bool overridden = false;
    // The column's name over the copedent's controls: "open", "A",
    // "RKR/half", a split's "A+K".
    std::string column;

    std::string columnText() const { return column; }
    // The cabinet drop the cents include (tuner.h, withDrop): 0.0 in the
    // chart; a tuner's target for a string the engaged stance leaves alone
    // may carry one.
    double drop = 0.0;

    bool operator==(const Cell&) const = default;
};

// The pitch of a cell: the string's open pitch, moved by the column's change.
copedent::Pitch cellPitch(const copedent::Neck& neck, int string, copedent::Column column);

// The cell of a string under a column: one of the copedent's chart
// (copedent::hasColumn), or any stance's column the tuner names, a split
// that the neck does not declare included. Only the chart's cells have
// overrides.
Cell cell(const copedent::Copedent& copedent, copedent::ChartPlace place);

// The cell of a split: the string raised by one control and lowered by
// another at their full stops, its pitch their sum.
Cell splitCell(const copedent::Copedent& copedent, copedent::NeckId neck, int string, int raisedBy,
               int loweredBy);

// Every cell of the copedent's necks: E9th then C6th when it has one, each
// string of the neck, and for each string its columns in chart order
// (copedent::columns).
std::vector<Cell> chart(const copedent::Copedent& copedent);

// The chart as text, one line a cell in chart order, its fields joined by
// the separator: "E9th 3 open Ab4 -13.7 412.03" (the neck, the string, the
// column, the pitch, its cents, its hertz). Every line ends with "\n". With
// the drops, each neck's cells are followed by one line a measured cabinet
// drop of that neck, in the file's order: "E9th drop A+B -2.0".
std::string chartText(const copedent::Copedent& copedent, char separator, bool withDrops = false);

// "+2.0", "-13.7", "0.0" (never "-0.0"), "412.03": one or two decimals,
// rounded half away from zero.
std::string centsText(double cents);
std::string hertzText(double hertz);
// Tenths as the chart shows them: 4400 is "440.0", -5 is "-0.5", 25 "+2.5".
std::string tenthsText(int tenths, bool signedAlways);

} // namespace tolvane::tuning
