// The form's event handlers: thin bindings of the subsystem libraries
// (fretboard/, toggles/, finder/) to this form's controls and to the copedent
// in force. What each handler does, step by step, is here; how a step is done
// is in its library.
#include "steel.h"

#include "finder/finders.h"
#include "fretboard/fretboard.h"
#include "sounding.h"
#include "toggles/toggles.h"

#include <algorithm>
#include <array>
#include <span>

namespace tolvane {

namespace {

using T = TSteelGuitar;
using copedent::NeckId;

// The toggles' buttons and indicators, in the window's order of controls:
// pedals A, B, C, 4 to 8, then LKL, LKR, K, RKL, RKR.
constexpr std::array<Button T::*, copedent::ControlCount> toggleButtons{
    &T::Button2, &T::Button3,  &T::Button4,  &T::Button5,  &T::Button6,  &T::Button7, &T::Button8,
    &T::Button9, &T::Button10, &T::Button11, &T::Button14, &T::Button12, &T::Button13};
constexpr std::array<Label T::*, copedent::ControlCount> indicators{
    &T::Label1, &T::Label2,  &T::Label3,  &T::Label4,  &T::Label5,  &T::Label6, &T::Label7,
    &T::Label8, &T::Label11, &T::Label12, &T::Label13, &T::Label14, &T::Label15};

// The chord-type buttons in the order they are tested, "Maj" first.
constexpr std::array<RadioButton T::*, ChordTypeCount> chordButtons{
    &T::RadioButton5, &T::RadioButton6,  &T::RadioButton7,  &T::RadioButton8,
    &T::RadioButton9, &T::RadioButton10, &T::RadioButton11, &T::RadioButton12};

void clickToggle(TSteelGuitar& form, int control) {
    if (const copedent::Neck* neck = form.checkedNeck())
        toggles::toggle(*neck, control, form.indicatorOf(control), form.StringGrid1);
}

// The tuning switch: the new tuning's label and open notes, the fretboard
// rebuilt through the initialisation, then the indicators of the toggles of
// the tuning being left released.
void switchTuning(TSteelGuitar& form, std::string_view label, NeckId neck,
                  std::span<const int> released) {
    form.Label9.setCaption(label);
    writeOpenNotes(form.StringGrid1, form.copedent().neck(neck));
    form.Button1.Click();
    for (const int control : released)
        toggles::release(form.indicatorOf(control), control);
}

void chordFinder(TSteelGuitar& form) {
    const NoteNumber key = noteNumberOf(form.Edit1.text(), 0);
    const std::optional<int> type = form.checkedChordType();
    if (key == 0 || !type) {
        blankFrets(form.StringGrid1);
        return;
    }
    keepChordTones(form.StringGrid1, key, *type);
    form.Label16.setCaption(scaleText(key));
}

} // namespace

void FillFrets() {
    fillFrets(SteelGuitar->StringGrid1);
}

const copedent::Neck* TSteelGuitar::checkedNeck() const {
    const std::optional<NeckId> id = checkedNeckId(*this);
    return id ? &copedent_.neck(*id) : nullptr;
}

std::optional<int> TSteelGuitar::checkedChordType() const {
    const auto checked = std::find_if(chordButtons.begin(), chordButtons.end(),
                                      [this](auto button) { return (this->*button).checked(); });
    if (checked == chordButtons.end())
        return std::nullopt;
    return static_cast<int>(checked - chordButtons.begin());
}

const RadioButton& TSteelGuitar::chordTypeButton(int type) const {
    return this->*chordButtons.at(static_cast<std::size_t>(type));
}

Label& TSteelGuitar::indicatorOf(int control) {
    return this->*indicators.at(static_cast<std::size_t>(control));
}

const Label& TSteelGuitar::indicatorOf(int control) const {
    return this->*indicators.at(static_cast<std::size_t>(control));
}

Button& TSteelGuitar::buttonOf(int control) {
    return this->*toggleButtons.at(static_cast<std::size_t>(control));
}

void TSteelGuitar::loadCopedent(const copedent::Copedent& copedent) {
    copedent_ = copedent;
    for (int control = 0; control < copedent::ControlCount; ++control)
        toggles::release(indicatorOf(control), control);
    Button1.Click();
    copedentChanged.emit();
    tuningChanged.emit();
}

void TSteelGuitar::setTuning(const copedent::Tuning& tuning) {
    if (copedent_.tuning == tuning)
        return;
    copedent_.tuning = tuning;
    tuningChanged.emit();
}

// ---- The fretboard ---------------------------------------------------------

// The initialisation: the checked tuning's label and open notes, the fret
// numbers, every fret. It leaves the pedal and lever indicators alone.
void TSteelGuitar::Button1Click(Control*) {
    const bool e9th = RadioButton1.checked();
    Label9.setCaption(e9th ? "E9th Tuning" : "C6th Tuning");
    writeOpenNotes(StringGrid1, copedent_.neck(e9th ? NeckId::E9th : NeckId::C6th));
    writeFretNumbers(StringGrid1);
    FillFrets();
}

void TSteelGuitar::FormCreate(Control*) {
    writeOpenStrings(StringGrid1, copedent_.neck(NeckId::E9th));
    Button1.Click();
}

void TSteelGuitar::RadioButton1Click(Control*) {
    switchTuning(*this, "E9th Tuning", NeckId::E9th, toggles::ReleasedOnSwitchToE9th);
}

void TSteelGuitar::RadioButton2Click(Control*) {
    switchTuning(*this, "C6th Tuning", NeckId::C6th, toggles::ReleasedOnSwitchToC6th);
}

// ---- Pedals and knee levers --------------------------------------------------

void TSteelGuitar::Button2Click(Control*) {
    clickToggle(*this, 0); // A
}
void TSteelGuitar::Button3Click(Control*) {
    clickToggle(*this, 1); // B
}
void TSteelGuitar::Button4Click(Control*) {
    clickToggle(*this, 2); // C
}
void TSteelGuitar::Button5Click(Control*) {
    clickToggle(*this, 3); // 4
}
void TSteelGuitar::Button6Click(Control*) {
    clickToggle(*this, 4); // 5
}
void TSteelGuitar::Button7Click(Control*) {
    clickToggle(*this, 5); // 6
}
void TSteelGuitar::Button8Click(Control*) {
    clickToggle(*this, 6); // 7
}
void TSteelGuitar::Button9Click(Control*) {
    clickToggle(*this, 7); // 8
}
void TSteelGuitar::Button10Click(Control*) {
    clickToggle(*this, 8); // LKL
}
void TSteelGuitar::Button11Click(Control*) {
    clickToggle(*this, 9); // LKR
}
void TSteelGuitar::Button14Click(Control*) {
    clickToggle(*this, 10); // K
}
void TSteelGuitar::Button12Click(Control*) {
    clickToggle(*this, 11); // RKL
}
void TSteelGuitar::Button13Click(Control*) {
    clickToggle(*this, 12); // RKR
}

// ---- The submit and the finder controls ------------------------------------

// "Enter and submit": refreshes the tuning label and every fret from column
// 0, then keeps only the wanted note (Get Note) or the wanted chord's tones
// (Get Chord).
void TSteelGuitar::Button15Click(Control*) {
    if (RadioButton1.checked()) {
        Label9.setCaption("E9th Tuning");
        FillFrets();
    }
    if (RadioButton2.checked()) {
        Label9.setCaption("C6TH Tuning");
        FillFrets();
    }
    if (RadioButton3.checked())
        keepNote(StringGrid1, Edit1.text());
    if (RadioButton4.checked())
        chordFinder(*this);
}

// "Db" is not a note name of the system; the box turns it into "C#". The
// write runs this handler once more, which then finds "C#" and stops.
void TSteelGuitar::Edit1Change(Control*) {
    if (Edit1.text() == "Db")
        Edit1.setText("C#");
}

// The list's click (and the hidden Button16's): the picked name becomes the
// entry, and the submit runs with it.
void TSteelGuitar::Button16Click(Control*) {
    const int index = ListBox1.itemIndex();
    if (index < 0)
        return;
    Edit1.setText(ListBox1.items.at(static_cast<std::size_t>(index)));
    Button15.Click();
}

void TSteelGuitar::RadioButton3Click(Control*) {
    GroupBox3.setVisible(false);
    Button15.Click();
}

void TSteelGuitar::RadioButton4Click(Control*) {
    GroupBox3.setVisible(true);
    Button15.Click();
}

void TSteelGuitar::RadioButton5Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton6Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton7Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton8Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton9Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton10Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton11Click(Control*) {
    Button15.Click();
}
void TSteelGuitar::RadioButton12Click(Control*) {
    Button15.Click();
}

} // namespace tolvane
