// The form's event handlers: thin bindings of the subsystem libraries
// (fretboard/, toggles/, finder/) to this form's controls and to the copedent
// in force. What each handler does, step by step, is here; how a step is done
// is in its library.
#include "steel.h"

#include "finder/finders.h"
#include "fretboard/fretboard.h"
#include "sounding.h"
#include "toggles/stance_clicks.h"
#include "toggles/toggles.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace tolvane {

namespace {

using copedent::NeckId;

// The submit's finder: the entry in Get Note mode; in Get Chord mode the
// chord's tones, or nothing without a key and a type; every fret otherwise.
std::function<bool(NoteNumber)> submittedKeeper(const TSteelGuitar& form) {
    if (form.RadioButton3.checked())
        return noteKeeper(form.Edit1.text());
    if (form.RadioButton4.checked()) {
        const NoteNumber key = noteNumberOf(form.Edit1.text(), 0);
        const std::optional<int> type = form.checkedChordType();
        if (key == 0 || !type)
            return [](NoteNumber) { return false; };
        return chordKeeper(key, *type);
    }
    return [](NoteNumber) { return true; };
}

} // namespace

void FillFrets() {
    SteelGuitar->fillFrets();
}

std::vector<copedent::Pitch> TSteelGuitar::heldPitches(const copedent::Neck& neck) const {
    std::vector<copedent::Pitch> pitches(static_cast<std::size_t>(neck.stringCount()));
    for (int string = 1; string <= neck.stringCount(); ++string)
        pitches[static_cast<std::size_t>(string - 1)] = copedent::heldPitch(neck, stops_, string);
    return pitches;
}

// The initialisation consults RadioButton1 alone: E9th while it is checked,
// C6th otherwise. Column 0 shows this neck's strings as held.
const copedent::Neck& TSteelGuitar::boardNeck() const {
    return copedent_.neck(RadioButton1.checked() ? NeckId::E9th : NeckId::C6th);
}

FretNotes TSteelGuitar::fretNotes() const {
    return tolvane::fretNotes(noteColumn(heldPitches(boardNeck())));
}

void TSteelGuitar::fillFrets() {
    tolvane::fillFrets(StringGrid1, noteColumn(heldPitches(boardNeck())));
}

void TSteelGuitar::writeHeldColumn() {
    writeColumn(StringGrid1, heldPitches(boardNeck()));
}

void TSteelGuitar::setState(int control, copedent::ControlState state) {
    stops_ = toggles::withState(stops_, control, state);
    toggles::showIndicator(
        indicatorOf(control),
        toggles::indicatorText(copedent_.controls.at(static_cast<std::size_t>(control))), state);
}

// Each string whose note the change of stance moved is rewritten, highest
// string first (the order the window has always written them in), then
// every fret.
void TSteelGuitar::showStance(const copedent::Neck& neck, copedent::Stops before) {
    for (int string = neck.stringCount(); string >= 1; --string) {
        const copedent::Pitch now = copedent::heldPitch(neck, stops_, string);
        if (now != copedent::heldPitch(neck, before, string))
            StringGrid1.setCell(0, string, noteName(now));
    }
    FillFrets();
}

// A click on a neck where the control changes some string flips it (from
// its half stop too, back to released); on a neck where it changes nothing,
// nothing happens.
void TSteelGuitar::clickToggle(int control) {
    const copedent::Neck* neck = checkedNeck();
    if (!neck || !neck->acts(control))
        return;
    const copedent::Stops before = stops_;
    setState(control, toggles::clicked(stateOf(control)));
    showStance(*neck, before);
}

// A Shift+click puts a control with a half stop on the checked neck at it,
// or releases it from there; on any other control it does nothing.
void TSteelGuitar::halfToggle(int control) {
    const copedent::Neck* neck = checkedNeck();
    if (!neck || !neck->acts(control) || !neck->hasHalfStop(control))
        return;
    const copedent::Stops before = stops_;
    setState(control, toggles::shiftClicked(stateOf(control), true));
    showStance(*neck, before);
}

void TSteelGuitar::halfControl(int control) {
    buttonOf(control).userShiftClick();
}

std::optional<int> TSteelGuitar::seedControl(int seed) const {
    return copedent::controlIndex(copedent_.controls,
                                  copedent::ControlCaptions.at(static_cast<std::size_t>(seed)));
}

std::optional<int> TSteelGuitar::controlOfButton(const Control& button) const {
    const auto found = std::find(toggleButtons_.begin(), toggleButtons_.end(), &button);
    if (found == toggleButtons_.end())
        return std::nullopt;
    return static_cast<int>(found - toggleButtons_.begin());
}

// The tuning switch: the new tuning's label, the controls the switch
// releases, then the board as long as the neck's strings, column 0 and the
// whole fretboard rebuilt through the initialisation as the strings are held.
void TSteelGuitar::switchTuning(std::string_view label, NeckId to) {
    Label9.setCaption(label);
    const copedent::Stance released = toggles::releasedOnSwitch(copedent_, to);
    for (int control = 0; control < copedent_.controlCount(); ++control) {
        if (copedent::engaged(released, control))
            setState(control, copedent::ControlState::Released);
    }
    arrangeForGuitar();
    writeHeldColumn();
    Button1.Click();
}

const copedent::Neck* TSteelGuitar::checkedNeck() const {
    const std::optional<NeckId> id = checkedNeckId(*this);
    return id ? &copedent_.neck(*id) : nullptr;
}

std::optional<int> TSteelGuitar::checkedChordType() const {
    const auto checked = std::find_if(chordButtons_.begin(), chordButtons_.end(),
                                      [](const RadioButton* button) { return button->checked(); });
    if (checked == chordButtons_.end())
        return std::nullopt;
    return static_cast<int>(checked - chordButtons_.begin());
}

const RadioButton& TSteelGuitar::chordTypeButton(int type) const {
    return *chordButtons_.at(static_cast<std::size_t>(type));
}

const Label& TSteelGuitar::seedIndicator(int seed) const {
    return *seedIndicators_.at(static_cast<std::size_t>(seed));
}

const Button& TSteelGuitar::seedButton(int seed) const {
    return *seedButtons_.at(static_cast<std::size_t>(seed));
}

Label& TSteelGuitar::indicatorOf(int control) {
    return *indicators_.at(static_cast<std::size_t>(control));
}

const Label& TSteelGuitar::indicatorOf(int control) const {
    return *indicators_.at(static_cast<std::size_t>(control));
}

Button& TSteelGuitar::buttonOf(int control) {
    return *toggleButtons_.at(static_cast<std::size_t>(control));
}

void TSteelGuitar::loadCopedent(const copedent::Copedent& copedent) {
    copedent_ = copedent;
    stops_ = {};
    // A seed indicator the copedent leaves out shows released.
    for (int seed = 0; seed < copedent::ControlCount; ++seed)
        toggles::showIndicator(*seedIndicators_[static_cast<std::size_t>(seed)], seed, false);
    arrangeForGuitar();
    for (int control = 0; control < copedent_.controlCount(); ++control)
        setState(control, copedent::ControlState::Released);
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

// The initialisation: the checked tuning's label, column 0 as the engaged
// controls hold the strings, the fret numbers, every fret.
void TSteelGuitar::Button1Click(Control*) {
    Label9.setCaption(RadioButton1.checked() ? "E9th Tuning" : "C6th Tuning");
    writeHeldColumn();
    writeFretNumbers(StringGrid1);
    FillFrets();
}

void TSteelGuitar::FormCreate(Control*) {
    const auto held = heldPitches(copedent_.neck(NeckId::E9th));
    for (int string = 1; string <= static_cast<int>(held.size()); ++string)
        StringGrid1.setCell(0, string, noteName(held[static_cast<std::size_t>(string - 1)]));
    Button1.Click();
}

void TSteelGuitar::RadioButton1Click(Control*) {
    switchTuning("E9th Tuning", NeckId::E9th);
}

void TSteelGuitar::RadioButton2Click(Control*) {
    switchTuning("C6th Tuning", NeckId::C6th);
}

// ---- Pedals and knee levers --------------------------------------------------

// The seed's buttons click the control of their name, where the copedent
// lists it (a button the copedent leaves out is hidden).
void TSteelGuitar::clickSeed(int seed) {
    if (const std::optional<int> control = seedControl(seed))
        clickToggle(*control);
}

void TSteelGuitar::Button2Click(Control*) {
    clickSeed(0); // A
}
void TSteelGuitar::Button3Click(Control*) {
    clickSeed(1); // B
}
void TSteelGuitar::Button4Click(Control*) {
    clickSeed(2); // C
}
void TSteelGuitar::Button5Click(Control*) {
    clickSeed(3); // 4
}
void TSteelGuitar::Button6Click(Control*) {
    clickSeed(4); // 5
}
void TSteelGuitar::Button7Click(Control*) {
    clickSeed(5); // 6
}
void TSteelGuitar::Button8Click(Control*) {
    clickSeed(6); // 7
}
void TSteelGuitar::Button9Click(Control*) {
    clickSeed(7); // 8
}
void TSteelGuitar::Button10Click(Control*) {
    clickSeed(8); // LKL
}
void TSteelGuitar::Button11Click(Control*) {
    clickSeed(9); // LKR
}
void TSteelGuitar::Button14Click(Control*) {
    clickSeed(10); // K
}
void TSteelGuitar::Button12Click(Control*) {
    clickSeed(11); // RKL
}
void TSteelGuitar::Button13Click(Control*) {
    clickSeed(12); // RKR
}

// ---- The submit and the finder controls ------------------------------------

// "Enter and submit": refreshes the tuning label and every fret from column
// 0, then keeps only the wanted note (Get Note) or the wanted chord's tones
// (Get Chord).
// The frets are filled and the finder keeps its notes in one pass, each cell
// written once: with a neck checked every fret gets its note or a blank; with
// none the finder blanks what it does not keep of what the board shows.
void TSteelGuitar::Button15Click(Control*) {
    if (RadioButton1.checked())
        Label9.setCaption("E9th Tuning");
    if (RadioButton2.checked())
        Label9.setCaption("C6TH Tuning");
    const std::function<bool(NoteNumber)> keep = submittedKeeper(*this);
    if (RadioButton1.checked() || RadioButton2.checked())
        tolvane::fillFrets(StringGrid1, noteColumn(heldPitches(boardNeck())), keep);
    else if (RadioButton3.checked() || RadioButton4.checked())
        keepFrets(StringGrid1, fretNotes(), keep);
    if (RadioButton4.checked()) {
        const NoteNumber key = noteNumberOf(Edit1.text(), 0);
        if (key != 0 && checkedChordType())
            Label16.setCaption(scaleText(key));
    }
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
