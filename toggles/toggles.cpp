// The pedals and knee levers. Each is a two-state toggle whose state is its
// indicator label's caption and nothing else: the released caption means
// released, any other caption engaged. A click while the toggle's tuning is
// checked flips it, writes fixed notes into column 0 (the last write to a
// string wins) and refills the frets; in the other tuning it does nothing.
#include "app/steel.h"
#include "fretboard/fretboard.h"

#include <vector>

namespace tolvane {

namespace {

using T = TSteelGuitar;

struct StringChange {
    int string;
    std::string_view released;
    std::string_view engaged;
};

struct Toggle {
    Button T::*button;
    RadioButton T::*tuning; // the toggle acts only while this is checked
    Label T::*indicator;
    std::string_view releasedCaption;
    std::string_view engagedCaption;
    std::vector<StringChange> strings; // in the order they are written
};

const auto E9th = &T::RadioButton1;
const auto C6th = &T::RadioButton2;

// One row a toggle step; RKL and RKR have two steps, C6th first. Strings read
// {string, released note, engaged note}.
// K lowers both B strings a half tone and gives them back on release; RKL in
// C6th raises string 6 a whole tone and gives back the C6th open notes.
// clang-format off
const std::vector<Toggle> toggles{
    {&T::Button2,  E9th, &T::Label1,  "UP",   "DN",     {{10, "B", "C#"}, {5, "B", "C#"}}},
    {&T::Button3,  E9th, &T::Label2,  "UP",   "DN",     {{6, "Ab", "A"}, {3, "Ab", "A"}}},
    {&T::Button4,  E9th, &T::Label3,  "UP",   "DN",     {{5, "B", "C#"}, {4, "E", "F#"}}},
    {&T::Button5,  C6th, &T::Label4,  "UP",   "DN",     {{8, "A", "B"}, {4, "A", "B"}}},
    {&T::Button6,  C6th, &T::Label5,  "UP",   "DN",     {{10, "C", "D"}, {9, "F", "F#"}, {5, "G", "F#"}, {1, "G", "Ab"}}},
    {&T::Button7,  C6th, &T::Label6,  "UP",   "DN",     {{6, "E", "Eb"}, {2, "E", "F"}}},
    {&T::Button8,  C6th, &T::Label7,  "UP",   "DN",     {{4, "A", "B"}, {3, "C", "D"}}},
    {&T::Button9,  C6th, &T::Label8,  "UP",   "DN",     {{10, "C", "A"}, {9, "F", "E"}, {7, "C", "C#"}}},
    {&T::Button10, E9th, &T::Label11, "LKL",  "ACTIVE", {{8, "E", "F"}, {4, "E", "F"}}},
    {&T::Button11, E9th, &T::Label12, "LKR",  "ACTIVE", {{8, "E", "Eb"}, {4, "E", "Eb"}}},
    {&T::Button14, E9th, &T::Label13, "LKUP", "ACTIVE", {{10, "B", "Bb"}, {5, "B", "Bb"}}},
    {&T::Button12, C6th, &T::Label14, "RKL",  "ACTIVE", {{6, "E", "F#"}, {1, "G", "G"}}},
    {&T::Button12, E9th, &T::Label14, "RKL",  "ACTIVE", {{6, "Ab", "G"}}},
    {&T::Button13, C6th, &T::Label15, "RKR",  "ACTIVE", {{3, "C", "B"}}},
    {&T::Button13, E9th, &T::Label15, "RKR",  "ACTIVE", {{2, "Eb", "C#"}}},
};
// clang-format on

void toggleStep(TSteelGuitar& form, const Toggle& toggle) {
    if (!(form.*toggle.tuning).checked())
        return;
    Label& indicator = form.*toggle.indicator;
    const bool engage = indicator.caption() == toggle.releasedCaption;
    indicator.setCaption(engage ? toggle.engagedCaption : toggle.releasedCaption);
    indicator.setColor(engage ? Color::clLime : Color::clBtnShadow);
    for (const StringChange& s : toggle.strings)
        form.StringGrid1.setCell(0, s.string, engage ? s.engaged : s.released);
    FillFrets();
}

// Runs every step of the button's rows, in the table's order.
void click(TSteelGuitar& form, Button T::*button) {
    for (const Toggle& toggle : toggles) {
        if (toggle.button == button)
            toggleStep(form, toggle);
    }
}

} // namespace

void TSteelGuitar::Button2Click(Control*) {
    click(*this, &T::Button2);
}
void TSteelGuitar::Button3Click(Control*) {
    click(*this, &T::Button3);
}
void TSteelGuitar::Button4Click(Control*) {
    click(*this, &T::Button4);
}
void TSteelGuitar::Button5Click(Control*) {
    click(*this, &T::Button5);
}
void TSteelGuitar::Button6Click(Control*) {
    click(*this, &T::Button6);
}
void TSteelGuitar::Button7Click(Control*) {
    click(*this, &T::Button7);
}
void TSteelGuitar::Button8Click(Control*) {
    click(*this, &T::Button8);
}
void TSteelGuitar::Button9Click(Control*) {
    click(*this, &T::Button9);
}
void TSteelGuitar::Button10Click(Control*) {
    click(*this, &T::Button10);
}
void TSteelGuitar::Button11Click(Control*) {
    click(*this, &T::Button11);
}
void TSteelGuitar::Button12Click(Control*) {
    click(*this, &T::Button12);
}
void TSteelGuitar::Button13Click(Control*) {
    click(*this, &T::Button13);
}
void TSteelGuitar::Button14Click(Control*) {
    click(*this, &T::Button14);
}

} // namespace tolvane
