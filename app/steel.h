// The main window of Tolvane: the form class TSteelGuitar with its 51
// controls and 30 event handlers.
//
// The form holds no state of its own: everything lives in the controls. It
// declares the controls and the handlers; the layout and event-wiring tables
// (steel.cpp, layout.cpp) give the controls their places and connect their
// events. The handlers are defined by subsystem: fretboard/ (initialisation
// and tuning switch), toggles/ (pedals and knee levers), finder/ (submit,
// note and chord finders, finder controls).
#pragma once

#include "controls/controls.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>

namespace tolvane {

class TSteelGuitar : public Form {
public:
    TSteelGuitar();
    ~TSteelGuitar() override;

    // The controls, in the order the class declares them.
    StringGrid StringGrid1{"StringGrid1"};
    Button Button1{"Button1"};
    Edit Edit1{"Edit1"};
    Button Button2{"Button2"};
    Button Button3{"Button3"};
    Button Button4{"Button4"};
    Button Button5{"Button5"};
    Button Button6{"Button6"};
    Button Button7{"Button7"};
    Button Button8{"Button8"};
    Button Button9{"Button9"};
    Button Button10{"Button10"};
    Button Button11{"Button11"};
    Button Button12{"Button12"};
    Button Button13{"Button13"};
    Button Button14{"Button14"};
    Label Label1{"Label1"};
    Label Label2{"Label2"};
    Label Label3{"Label3"};
    Label Label4{"Label4"};
    Label Label5{"Label5"};
    Label Label6{"Label6"};
    Label Label7{"Label7"};
    Label Label8{"Label8"};
    Label Label9{"Label9"};
    GroupBox GroupBox1{"GroupBox1"};
    RadioButton RadioButton1{"RadioButton1"};
    RadioButton RadioButton2{"RadioButton2"};
    Button Button15{"Button15"};
    Label Label10{"Label10"};
    Label Label11{"Label11"};
    Label Label12{"Label12"};
    Label Label13{"Label13"};
    Label Label14{"Label14"};
    Label Label15{"Label15"};
    GroupBox GroupBox2{"GroupBox2"};
    RadioButton RadioButton3{"RadioButton3"};
    RadioButton RadioButton4{"RadioButton4"};
    GroupBox GroupBox3{"GroupBox3"};
    RadioButton RadioButton5{"RadioButton5"};
    RadioButton RadioButton6{"RadioButton6"};
    RadioButton RadioButton7{"RadioButton7"};
    RadioButton RadioButton8{"RadioButton8"};
    RadioButton RadioButton9{"RadioButton9"};
    RadioButton RadioButton10{"RadioButton10"};
    RadioButton RadioButton11{"RadioButton11"};
    RadioButton RadioButton12{"RadioButton12"};
    Label Label16{"Label16"};
    ListBox ListBox1{"ListBox1"};
    Button Button16{"Button16"};
    Label Label17{"Label17"};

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

    // Every control (the form itself excluded), in declaration order.
    std::span<Control* const> controls() const { return controls_; }
    // The control with that designer name, or nullptr.
    Control* findControl(std::string_view name) const;

private:
    void applyLayout();
    void wireEvents();

    std::array<Control*, 51> controls_;
};

// The one form instance; valid from the moment the form exists until it is
// destroyed. FillFrets reaches the grid through it.
extern TSteelGuitar* SteelGuitar;

// Creates the form as the application does at start-up: the controls from
// the layout, the events wired, SteelGuitar set, then FormCreate run.
std::unique_ptr<TSteelGuitar> CreateSteelGuitar();

} // namespace tolvane
