// The tuning switch: checking "E9th" or "C6th" writes the new tuning's open
// notes, rebuilds the fretboard through the initialisation, and releases the
// indicators of the toggles of the tuning being left. Indicators it does not
// release keep their caption and colour into the new tuning.
#include "fretboard.h"

#include "app/steel.h"

#include <span>

namespace tolvane {

namespace {

struct Release {
    Label TSteelGuitar::*label;
    std::string_view caption;
};

using T = TSteelGuitar;

// The indicators each direction releases, in the order they are written.
// RKL and RKR act in both tunings; only the switch to E9th releases them.
const Release releasedToE9th[] = {
    {&T::Label4, "UP"}, {&T::Label5, "UP"},   {&T::Label6, "UP"},   {&T::Label7, "UP"},
    {&T::Label8, "UP"}, {&T::Label14, "RKL"}, {&T::Label15, "RKR"},
};
const Release releasedToC6th[] = {
    {&T::Label1, "UP"},   {&T::Label2, "UP"},   {&T::Label3, "UP"},
    {&T::Label11, "LKL"}, {&T::Label12, "LKR"}, {&T::Label13, "LKUP"},
};

void switchTuning(TSteelGuitar& form, std::string_view label, const Tuning& tuning,
                  std::span<const Release> released) {
    form.Label9.setCaption(label);
    WriteOpenNotes(form, tuning);
    form.Button1.Click();
    for (const Release& r : released) {
        Label& indicator = form.*r.label;
        indicator.setCaption(r.caption);
        indicator.setColor(Color::clBtnShadow);
    }
}

} // namespace

void TSteelGuitar::RadioButton1Click(Control*) {
    switchTuning(*this, "E9th Tuning", E9thOpenNotes, releasedToE9th);
}

void TSteelGuitar::RadioButton2Click(Control*) {
    switchTuning(*this, "C6th Tuning", C6thOpenNotes, releasedToC6th);
}

} // namespace tolvane
