#include "steel.h"

#include "layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace tolvane {

TSteelGuitar* SteelGuitar = nullptr;

namespace {

using Method = void (TSteelGuitar::*)(Control*);

struct Wiring {
    std::string_view control;
    Event event;
    std::string_view handler;
    ActionKind action; // what the handler does when it runs outermost
    Method method;
};

using enum Event;
using enum ActionKind;
using T = TSteelGuitar;

// Every event the window handles. Button1Click serves GroupBox1 too, and
// Button16Click serves ListBox1.
// clang-format off
const Wiring wiring[] = {
    {"SteelGuitar",   OnCreate, "FormCreate",         Create,          &T::FormCreate},
    {"Button1",       OnClick,  "Button1Click",       Rebuild,         &T::Button1Click},
    {"GroupBox1",     OnClick,  "Button1Click",       Rebuild,         &T::Button1Click},
    {"RadioButton1",  OnClick,  "RadioButton1Click",  TuningSwitched,  &T::RadioButton1Click},
    {"RadioButton2",  OnClick,  "RadioButton2Click",  TuningSwitched,  &T::RadioButton2Click},
    {"Button2",       OnClick,  "Button2Click",       Toggled,         &T::Button2Click},
    {"Button3",       OnClick,  "Button3Click",       Toggled,         &T::Button3Click},
    {"Button4",       OnClick,  "Button4Click",       Toggled,         &T::Button4Click},
    {"Button5",       OnClick,  "Button5Click",       Toggled,         &T::Button5Click},
    {"Button6",       OnClick,  "Button6Click",       Toggled,         &T::Button6Click},
    {"Button7",       OnClick,  "Button7Click",       Toggled,         &T::Button7Click},
    {"Button8",       OnClick,  "Button8Click",       Toggled,         &T::Button8Click},
    {"Button9",       OnClick,  "Button9Click",       Toggled,         &T::Button9Click},
    {"Button10",      OnClick,  "Button10Click",      Toggled,         &T::Button10Click},
    {"Button11",      OnClick,  "Button11Click",      Toggled,         &T::Button11Click},
    {"Button12",      OnClick,  "Button12Click",      Toggled,         &T::Button12Click},
    {"Button13",      OnClick,  "Button13Click",      Toggled,         &T::Button13Click},
    {"Button14",      OnClick,  "Button14Click",      Toggled,         &T::Button14Click},
    {"Button15",      OnClick,  "Button15Click",      Submitted,       &T::Button15Click},
    {"RadioButton3",  OnClick,  "RadioButton3Click",  ModeChosen,      &T::RadioButton3Click},
    {"RadioButton4",  OnClick,  "RadioButton4Click",  ModeChosen,      &T::RadioButton4Click},
    {"RadioButton5",  OnClick,  "RadioButton5Click",  ChordTypeChosen, &T::RadioButton5Click},
    {"RadioButton6",  OnClick,  "RadioButton6Click",  ChordTypeChosen, &T::RadioButton6Click},
    {"RadioButton7",  OnClick,  "RadioButton7Click",  ChordTypeChosen, &T::RadioButton7Click},
    {"RadioButton8",  OnClick,  "RadioButton8Click",  ChordTypeChosen, &T::RadioButton8Click},
    {"RadioButton9",  OnClick,  "RadioButton9Click",  ChordTypeChosen, &T::RadioButton9Click},
    {"RadioButton10", OnClick,  "RadioButton10Click", ChordTypeChosen, &T::RadioButton10Click},
    {"RadioButton11", OnClick,  "RadioButton11Click", ChordTypeChosen, &T::RadioButton11Click},
    {"RadioButton12", OnClick,  "RadioButton12Click", ChordTypeChosen, &T::RadioButton12Click},
    {"Edit1",         OnChange, "Edit1Change",        KeyEdited,       &T::Edit1Change},
    {"ListBox1",      OnClick,  "Button16Click",      KeyPicked,       &T::Button16Click},
    {"Button16",      OnClick,  "Button16Click",      KeyPicked,       &T::Button16Click},
};
// clang-format on

} // namespace

TSteelGuitar::TSteelGuitar() : Form("SteelGuitar") {
    // The global is valid before the layout builds the controls, as during
    // start-up anything may reach the form through it.
    SteelGuitar = this;
    applyLayout();
    findRoles();
    wireEvents();
    actionEnds_ = {dispatcher.finished, [this](std::string_view, int depth) {
                       if (depth != 0 || !running_)
                           return;
                       const Action action = *std::exchange(running_, std::nullopt);
                       actionFinished.emit(action);
                   }};
}

TSteelGuitar::~TSteelGuitar() {
    if (SteelGuitar == this)
        SteelGuitar = nullptr;
}

// Loading the layout fires no handler: none is attached yet.
void TSteelGuitar::applyLayout() {
    for (const LayoutRow& row : windowLayout()) {
        Control* control = row.kind == Kind::Form ? this : findControl(row.control);
        if (!control || control->kind() != row.kind)
            throw std::logic_error("layout row without a matching control: " +
                                   std::string(row.control));
        if (row.kind != Kind::Form) {
            Control* parent = row.parent == "form" ? this : findControl(row.parent);
            if (!parent)
                throw std::logic_error("layout row with an unknown parent: " +
                                       std::string(row.control));
            control->setParent(parent);
        }
        control->bounds = {row.left, row.top, row.width, row.height};
        control->tabOrder = row.tabOrder;
        control->accessibleName = row.extras.accessibleName;
        if (row.font)
            control->setFont(*row.font);
        if (row.extras.color)
            control->setColor(*row.extras.color);
        control->setVisible(row.extras.visible);

        switch (row.kind) {
        case Kind::Edit:
            static_cast<Edit*>(control)->setText(row.text);
            break;
        case Kind::RadioButton:
            control->setCaption(row.text);
            static_cast<RadioButton*>(control)->setChecked(row.extras.checked);
            break;
        case Kind::StringGrid: {
            auto* grid = static_cast<StringGrid*>(control);
            grid->setSize(row.extras.colCount, row.extras.rowCount);
            grid->defaultColWidth = row.extras.defaultColWidth;
            grid->rowNoun = row.extras.rowNoun;
            grid->colNoun = row.extras.colNoun;
            break;
        }
        case Kind::ListBox: {
            auto* list = static_cast<ListBox*>(control);
            list->items.assign(listBoxItems().begin(), listBoxItems().end());
            list->itemHeight = row.extras.itemHeight;
            break;
        }
        default:
            control->setCaption(row.text);
            break;
        }
    }
    for (const Control* control : controls()) {
        if (!control->parent())
            throw std::logic_error("control without a layout row: " + control->name());
    }
}

// The controls by role, from the names the layout gives them.
void TSteelGuitar::findRoles() {
    const auto named = [this]<typename C>(std::string_view name, C*) {
        auto* control = dynamic_cast<C*>(findControl(name));
        if (!control)
            throw std::logic_error("no control " + std::string(name) + " of its role");
        return control;
    };
    for (std::size_t i = 0; i < toggleButtons_.size(); ++i) {
        toggleButtons_[i] = named(toggleNames()[i].button, static_cast<Button*>(nullptr));
        indicators_[i] = named(toggleNames()[i].indicator, static_cast<Label*>(nullptr));
    }
    for (std::size_t i = 0; i < chordButtons_.size(); ++i)
        chordButtons_[i] = named(chordTypeNames()[i], static_cast<RadioButton*>(nullptr));
}

void TSteelGuitar::wireEvents() {
    for (const Wiring& w : wiring) {
        Control* control = w.control == name() ? this : findControl(w.control);
        Handler* slot = control ? control->handler(w.event) : nullptr;
        if (!slot)
            throw std::logic_error("event wiring names no such event: " + std::string(w.control));
        Action action{w.action};
        for (int toggle = 0; w.action == Toggled && toggle < copedent::ControlCount; ++toggle) {
            if (&buttonOf(toggle) == control)
                action.control = toggle;
        }
        action.submitted = w.action == Submitted;
        *slot = Handler{std::string(w.handler), [this, action, method = w.method](Control* sender) {
                            // The dispatcher counts this handler already.
                            if (dispatcher.depth() == 1)
                                running_ = action;
                            else if (action.submitted && running_)
                                running_->submitted = true;
                            (this->*method)(sender);
                        }};
    }
}

std::unique_ptr<TSteelGuitar> CreateSteelGuitar() {
    auto form = std::make_unique<TSteelGuitar>();
    form->create();
    return form;
}

} // namespace tolvane
