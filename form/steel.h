// The main window of Tolvane: the form class TSteelGuitar with its 51
// controls and 30 event handlers.
//
// The form owns the board's state as typed values: the checked neck (its
// tuning switch's check), the stance (which pedals and levers are engaged)
// and, from those and the copedent in force, the pitch each string sounds.
// The handlers change that state; column 0 of the grid and the pedals' and
// levers' indicators are drawn from it and never read back. The form declares the controls and the
// handlers; each control registers itself with the form as it is constructed, and the layout and
// event-wiring tables (layout.cpp, steel.cpp) give the controls their places
// and connect their events. The handlers (handlers.cpp) are thin bindings of
// the subsystem libraries to this form's controls: fretboard/ (the fill, the
// initialisation, the tuning switch), toggles/ (pedals and knee levers),
// finder/ (the submit, the note and chord finders).
#pragma once

#include "action.h"
#include "controls/controls.h"
#include "copedent/copedent.h"
#include "finder/chord_keys.h"
#include "fretboard/fretboard.h"
#include "theory/vocabulary.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane {

class TSteelGuitar : public Form {
public:
    TSteelGuitar();
    ~TSteelGuitar() override;

    // The controls, in the order the class declares them.
    StringGrid StringGrid1{*this, "StringGrid1"};
    Button Button1{*this, "Button1"};
    Edit Edit1{*this, "Edit1"};
    Button Button2{*this, "Button2"};
    Button Button3{*this, "Button3"};
    Button Button4{*this, "Button4"};
    Button Button5{*this, "Button5"};
    Button Button6{*this, "Button6"};
    Button Button7{*this, "Button7"};
    Button Button8{*this, "Button8"};
    Button Button9{*this, "Button9"};
    Button Button10{*this, "Button10"};
    Button Button11{*this, "Button11"};
    Button Button12{*this, "Button12"};
    Button Button13{*this, "Button13"};
    Button Button14{*this, "Button14"};
    Label Label1{*this, "Label1"};
    Label Label2{*this, "Label2"};
    Label Label3{*this, "Label3"};
    Label Label4{*this, "Label4"};
    Label Label5{*this, "Label5"};
    Label Label6{*this, "Label6"};
    Label Label7{*this, "Label7"};
    Label Label8{*this, "Label8"};
    Label Label9{*this, "Label9"};
    GroupBox GroupBox1{*this, "GroupBox1"};
    RadioButton RadioButton1{*this, "RadioButton1"};
    RadioButton RadioButton2{*this, "RadioButton2"};
    Button Button15{*this, "Button15"};
    Label Label10{*this, "Label10"};
    Label Label11{*this, "Label11"};
    Label Label12{*this, "Label12"};
    Label Label13{*this, "Label13"};
    Label Label14{*this, "Label14"};
    Label Label15{*this, "Label15"};
    GroupBox GroupBox2{*this, "GroupBox2"};
    RadioButton RadioButton3{*this, "RadioButton3"};
    RadioButton RadioButton4{*this, "RadioButton4"};
    GroupBox GroupBox3{*this, "GroupBox3"};
    RadioButton RadioButton5{*this, "RadioButton5"};
    RadioButton RadioButton6{*this, "RadioButton6"};
    RadioButton RadioButton7{*this, "RadioButton7"};
    RadioButton RadioButton8{*this, "RadioButton8"};
    RadioButton RadioButton9{*this, "RadioButton9"};
    RadioButton RadioButton10{*this, "RadioButton10"};
    RadioButton RadioButton11{*this, "RadioButton11"};
    RadioButton RadioButton12{*this, "RadioButton12"};
    Label Label16{*this, "Label16"};
    ListBox ListBox1{*this, "ListBox1"};
    Button Button16{*this, "Button16"};
    Label Label17{*this, "Label17"};

    // The event handlers, in the order the class declares them. Each takes the
    // control that fired it and ignores it.
    void Button1Click(Control* Sender);
    void Button2Click(Control* Sender);
    void Button3Click(Control* Sender);
    void Button4Click(Control* Sender);
    void Button5Click(Control* Sender);
    void Button6Click(Control* Sender);
    void Button7Click(Control* Sender);
    void Button8Click(Control* Sender);
    void Button9Click(Control* Sender);
    void RadioButton1Click(Control* Sender);
    void RadioButton2Click(Control* Sender);
    void Button15Click(Control* Sender);
    void FormCreate(Control* Sender);
    void Button10Click(Control* Sender);
    void Button11Click(Control* Sender);
    void Button12Click(Control* Sender);
    void Button13Click(Control* Sender);
    void Button14Click(Control* Sender);
    void RadioButton4Click(Control* Sender);
    void RadioButton3Click(Control* Sender);
    void Edit1Change(Control* Sender);
    void Button16Click(Control* Sender);
    void RadioButton5Click(Control* Sender);
    void RadioButton6Click(Control* Sender);
    void RadioButton7Click(Control* Sender);
    void RadioButton8Click(Control* Sender);
    void RadioButton9Click(Control* Sender);
    void RadioButton10Click(Control* Sender);
    void RadioButton11Click(Control* Sender);
    void RadioButton12Click(Control* Sender);

    // The copedent in force; Classic until another is loaded.
    const copedent::Copedent& copedent() const { return copedent_; }
    // Puts a sound copedent (one that copedent::validate passes) in force:
    // releases all thirteen indicators, then runs the initialisation through
    // Button1's click. The tuning, the finder mode, the key, the chord type and
    // Label16 stay as they are.
    void loadCopedent(const copedent::Copedent& copedent);
    // After a copedent is put in force.
    Signal<> copedentChanged;
    // Puts a tuning in force on the copedent in force (the copedent with it
    // must pass copedent::validate). Nothing the window shows changes: the
    // tuning only moves the targets strings are tuned and sounded to.
    void setTuning(const copedent::Tuning& tuning);
    // After the tuning of the copedent in force changes, and after a copedent
    // is put in force (each brings its own tuning).
    Signal<> tuningChanged;

    // After each action, once its outermost handler has ended, whether it
    // ended normally or by an error: what was done (action.h). Nothing is
    // announced for the handlers an action fires inside.
    Signal<const Action&> actionFinished;
    // Whether an action is running now.
    bool acting() const { return dispatcher.depth() > 0; }

    // The neck of the checked tuning, or nullptr while neither is checked.
    const copedent::Neck* checkedNeck() const;
    // Where every control of the copedent in force is: released, engaged or at
    // its half stop, by its place in the copedent's list (the window's order).
    // Their indicators show it.
    copedent::Stops stops() const { return stops_; }
    copedent::ControlState stateOf(int control) const { return stops_.state(control); }
    // The controls engaged at their full stop, whatever neck they act on.
    copedent::Stance engaged() const { return stops_.engaged; }
    bool isEngaged(int control) const { return copedent::engaged(stops_.engaged, control); }
    // What each string sounds open on the neck under the controls as they
    // are, string 1 first: column 0 shows these pitches' notes.
    std::vector<copedent::Pitch> heldPitches(const copedent::Neck& neck) const;
    // The button and the indicator of a control of the copedent in force, by
    // its place in the list. One of the default thirteen is the seed's own;
    // any other is added to the form when a copedent first lists it.
    Label& indicatorOf(int control);
    const Label& indicatorOf(int control) const;
    Button& buttonOf(int control);
    // The control of the copedent in force a button toggles, if any.
    std::optional<int> controlOfButton(const Control& button) const;
    // The seed's thirteen indicators in the default order (pedal A first),
    // whatever the copedent; one the copedent leaves out is hidden and shows
    // released.
    const Label& seedIndicator(int seed) const;
    const Button& seedButton(int seed) const;
    // The control of the copedent in force that is the seed's control `seed`
    // (in the default order), if it lists it.
    std::optional<int> seedControl(int seed) const;
    // A person's Shift+click on a control's button, as Shift and its key
    // give it.
    void halfControl(int control);
    // The checked chord type, by its button's place in the window's order
    // (0: "Maj", the order the finder tests them in), or nothing while none is.
    std::optional<int> checkedChordType() const;
    const RadioButton& chordTypeButton(int type) const;

    // Rewrites frets 1 to 24 of every string from the notes column 0 shows.
    void fillFrets();
    // The note number at every fret of every string, as column 0 shows the
    // strings now (the finders keep or blank frets by it).
    FretNotes fretNotes() const;

private:
    void applyLayout();
    void findRoles();
    void wireEvents();
    // A pedal's or lever's click, and its Shift+click (the control in the
    // copedent's order).
    void clickToggle(int control);
    void halfToggle(int control);
    void clickSeed(int seed);
    // The tuning switch (its radio button already checked) to the neck, its
    // controls released as toggles::releasedOnSwitch says.
    void switchTuning(std::string_view label, copedent::NeckId to);
    // Puts the control in the state and draws its indicator.
    void setState(int control, copedent::ControlState state);
    // Rewrites the strings of column 0 whose note the change of stance moved
    // (highest string first), then every fret.
    void showStance(const copedent::Neck& neck, copedent::Stops before);
    // Gives the board a row per string of the neck shown, shows the copedent's
    // controls (adding those the form lacks) and hides the seed's it leaves
    // out, and places them; tells the view when anything moved.
    void arrangeForGuitar();
    // Adds the form's next button and indicator for a control outside the
    // default thirteen.
    Button& addToggleButton(std::size_t index);
    Handler toggleHandler(std::string name, void (TSteelGuitar::*act)(int));
    // The neck the initialisation builds and column 0 shows.
    const copedent::Neck& boardNeck() const;
    // Writes column 0 (and the corner) as the checked neck's strings are held.
    void writeHeldColumn();

    copedent::Copedent copedent_ = copedent::Classic();
    copedent::Stops stops_{};
    // The seed's pedals' and levers' buttons and indicators in the default
    // order, and the chord-type buttons in the finder's order (layout.h).
    std::array<Button*, copedent::ControlCount> seedButtons_{};
    std::array<Label*, copedent::ControlCount> seedIndicators_{};
    // The copedent's controls' buttons and indicators, in its order.
    std::vector<Button*> toggleButtons_;
    std::vector<Label*> indicators_;
    // The controls added for copedents past the seed's, kept once made (the
    // view draws them); hidden while the copedent in force does not use them.
    std::vector<std::unique_ptr<Button>> addedButtons_;
    std::vector<std::unique_ptr<Label>> addedIndicators_;
    // The layout's own places of what lies under the board, and the form's
    // size, that a longer board moves from.
    std::vector<std::pair<Control*, Bounds>> seedPlaces_;
    Bounds seedForm_{};
    Bounds seedBoard_{};
    std::array<RadioButton*, theory::WindowChordTypeCount> chordButtons_{};
    // The action whose outermost handler runs, from its start to its end.
    std::optional<Action> running_;
    Connection<std::string_view, int> actionEnds_;
};

// The one form instance; valid from the moment the form exists until it is
// destroyed. FillFrets reaches the grid through it.
extern TSteelGuitar* SteelGuitar;

// Rewrites frets 1 to 24 of every string of SteelGuitar's grid from the
// notes its column 0 shows.
void FillFrets();

// Creates the form as the application does at start-up: the controls from
// the layout, the events wired, SteelGuitar set, then FormCreate run.
std::unique_ptr<TSteelGuitar> CreateSteelGuitar();

} // namespace tolvane
