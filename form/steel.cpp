/*
 * Builds the window's form and refits it to the copedent in force. The constructor places the
 * controls from the layout rows, resolves them to roles by name and then attaches the handlers,
 * each step relying on the one before. A handler that runs outermost records its Action in
 * running_, and the form emits it through actionFinished once the dispatcher is back at depth 0.
 * arrangeForGuitar maps the copedent's controls, in their order, to seed buttons or added ones,
 * and moves what a longer board displaces.
 */
#include "steel.h"

#include "layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace tolvane {

// Points at the form constructed last, without owning it.
TSteelGuitar* SteelGuitar = nullptr;

namespace {

using Method = void (TSteelGuitar::*)(Control*);

// One event of one control. wireEvents wraps the method in a Handler that carries the handler's
// name and records the action before the method runs.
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
    // The order matters: findRoles copies the bounds that applyLayout sets, and wireEvents walks
    // the seed buttons that findRoles looks up.
    applyLayout();
    findRoles();
    wireEvents();
    // Acts only at depth 0, when the outermost handler is done, so nested handlers lead to one
    // action and not several. running_ is emptied before the signal goes out, so a listener that
    // starts another action can't have its record mixed with this one.
    actionEnds_ = {dispatcher.finished, [this](std::string_view, int depth) {
                       if (depth != 0 || !running_)
                           return;
                       const Action action = *std::exchange(running_, std::nullopt);
                       actionFinished.emit(action);
                   }};
}

TSteelGuitar::~TSteelGuitar() {
    // Cleared only while it still points here: destroying an older form leaves the pointer to a
    // newer one alone.
    if (SteelGuitar == this)
        SteelGuitar = nullptr;
    // The controls added for a guitar go before the form's own: they leave
    // its tree first.
    for (const auto& button : addedButtons_)
        button->setParent(nullptr);
    for (const auto& indicator : addedIndicators_)
        indicator->setParent(nullptr);
}

// Loading the layout fires no handler: none is attached yet.
void TSteelGuitar::applyLayout() {
    for (const LayoutRow& row : windowLayout()) {
        Control* control = row.kind == Kind::Form ? this : findControl(row.control);
        // The kind check is what makes the static_casts in the switch below valid, so it has to
        // come before them.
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
    // The loop above catches a row without a control; this one catches the reverse, since a
    // control that no row names was never given a parent.
    for (const Control* control : controls()) {
        if (!control->parent())
            throw std::logic_error("control without a layout row: " + control->name());
    }
}

// The controls by role, from the names the layout gives them.
void TSteelGuitar::findRoles() {
    // The pointer argument is never read; it only tells the template which type C to look for. A
    // control of another type fails the dynamic_cast and throws just as a missing name does.
    const auto named = [this]<typename C>(std::string_view name, C*) {
        auto* control = dynamic_cast<C*>(findControl(name));
        if (!control)
            throw std::logic_error("no control " + std::string(name) + " of its role");
        return control;
    };
    for (std::size_t i = 0; i < seedButtons_.size(); ++i) {
        seedButtons_[i] = named(toggleNames()[i].button, static_cast<Button*>(nullptr));
        seedIndicators_[i] = named(toggleNames()[i].indicator, static_cast<Label*>(nullptr));
    }
    // Until arrangeForGuitar runs, the toggles in force are exactly the seed's, in the seed's
    // order.
    toggleButtons_.assign(seedButtons_.begin(), seedButtons_.end());
    indicators_.assign(seedIndicators_.begin(), seedIndicators_.end());
    for (std::size_t i = 0; i < chordButtons_.size(); ++i)
        chordButtons_[i] = named(chordTypeNames()[i], static_cast<RadioButton*>(nullptr));

    // What a longer board moves: the form, the board, and what lies under it.
    seedForm_ = bounds;
    seedBoard_ = StringGrid1.bounds;
    // A control counts as under the board when its top is at or below the board's bottom edge: for
    // a board at top 100 and height 300, that means a top of 400 or more. Only the form's direct
    // children are recorded.
    for (Control* control : children()) {
        if (control->bounds.top >= seedBoard_.top + seedBoard_.height)
            seedPlaces_.emplace_back(control, control->bounds);
    }
}

// Fills each slot the table names, and throws std::logic_error when a row's control or event
// doesn't exist, so a misspelt name stops construction and doesn't leave a dead button.
void TSteelGuitar::wireEvents() {
    for (const Wiring& w : wiring) {
        Control* control = w.control == name() ? this : findControl(w.control);
        Handler* slot = control ? control->handler(w.event) : nullptr;
        if (!slot)
            throw std::logic_error("event wiring names no such event: " + std::string(w.control));
        Action action{w.action};
        action.submitted = w.action == Submitted;
        *slot = Handler{std::string(w.handler), [this, action, method = w.method](Control* sender) {
                            // The dispatcher counts this handler already.
                            if (dispatcher.depth() == 1) {
                                // Only the outermost handler sets running_. A handler that it
                                // triggers in turn runs at a greater depth and leaves the recorded
                                // kind as it is.
                                running_ = action;
                                // The control's index is looked up at click time, because the same
                                // button can stand for another index under another copedent; -1
                                // means that it toggles none.
                                if (action.kind == Toggled && sender)
                                    running_->control = controlOfButton(*sender).value_or(-1);
                            } else if (action.submitted && running_) {
                                // A nested submit adds a flag to the outer action and doesn't
                                // replace it: if a Toggled action sets off Button15Click, it is
                                // still announced as Toggled, with submitted true.
                                running_->submitted = true;
                            }
                            (this->*method)(sender);
                        }};
    }
    // Shift+click has no rows in the table, so the seed buttons get it here, through the same
    // toggleHandler that the added buttons use.
    for (Button* button : seedButtons_)
        button->OnShiftClick =
            toggleHandler(button->name() + "ShiftClick", &TSteelGuitar::halfToggle);
}

// A toggle's click or Shift+click (`act`), on the control its button
// toggles in the copedent in force.
Handler TSteelGuitar::toggleHandler(std::string name, void (TSteelGuitar::*act)(int)) {
    // The handler holds no control index; it asks for the one that belongs to its sender at each
    // click, so it stays right after the copedent changes.
    return Handler{std::move(name), [this, act](Control* sender) {
                       const std::optional<int> control =
                           sender ? controlOfButton(*sender) : std::nullopt;
                       // Recorded before act runs, so that whatever act triggers finds the outer
                       // action in place. A button without a control still records an action, with
                       // -1, though nothing is toggled.
                       if (dispatcher.depth() == 1)
                           running_ = Action{ActionKind::Toggled, control.value_or(-1)};
                       if (control)
                           (this->*act)(*control);
                   }};
}

// A control outside the default thirteen: its click and Shift+click.
Button& TSteelGuitar::addToggleButton(std::size_t index) {
    // Names count from 1: index 0 makes ControlButton1 and ControlLabel1.
    const std::string number = std::to_string(index + 1);
    auto button = std::make_unique<Button>(*this, "ControlButton" + number);
    auto indicator = std::make_unique<Label>(*this, "ControlLabel" + number);
    const Button& pedal = *seedButtons_.front();
    button->setParent(this);
    button->setFont(pedal.font());
    // Added buttons follow one another in the order they were made: index 2 gets 102.
    button->tabOrder = 100 + static_cast<int>(index);
    indicator->setParent(this);
    indicator->setFont(seedIndicators_.front()->font());
    indicator->setColor(Color::clBtnShadow);
    button->OnClick = toggleHandler(button->name() + "Click", &TSteelGuitar::clickToggle);
    button->OnShiftClick = toggleHandler(button->name() + "ShiftClick", &TSteelGuitar::halfToggle);
    // Taken before the move, which leaves the local pointer null. The reference outlasts later
    // growth of the vector, as that moves the unique_ptr and not the button.
    Button& made = *button;
    addedButtons_.push_back(std::move(button));
    addedIndicators_.push_back(std::move(indicator));
    return made;
}

namespace {

std::string spokenControlName(const copedent::Control& control) {
    switch (control.kind) {
    case copedent::ControlKind::Pedal:
        return "pedal " + control.name;
    case copedent::ControlKind::LeftKnee:
    case copedent::ControlKind::RightKnee:
        return "knee lever " + control.name;
    case copedent::ControlKind::LeftWrist:
    case copedent::ControlKind::RightWrist:
        return "wrist lever " + control.name;
    case copedent::ControlKind::Lock:
        // A lock named just "lock" is spoken once, not as "lock lock"; one named "B" becomes "lock
        // B".
        return control.name == "lock" ? std::string("lock") : "lock " + control.name;
    }
    return control.name;
}

// Moves a control, and says whether it moved.
bool place(Control& control, const Bounds& bounds) {
    // Equal bounds count as no move, so arranging twice for the same guitar doesn't announce a
    // changed layout the second time.
    const Bounds& now = control.bounds;
    if (now.left == bounds.left && now.top == bounds.top && now.width == bounds.width &&
        now.height == bounds.height)
        return false;
    control.bounds = bounds;
    return true;
}

} // namespace

// Refits the form to copedent_ and can be run again for each new one. Added controls are kept in a
// pool and hidden when not needed, and bounds are worked out from the recorded seed, never from
// the current position.
void TSteelGuitar::arrangeForGuitar() {
    // A single-neck guitar shows its one neck.
    if (!copedent_.has(copedent::NeckId::C6th) && RadioButton2.checked())
        RadioButton1.setChecked(true);
    RadioButton2.setEnabled(copedent_.has(copedent::NeckId::C6th));
    // Read, changed and set back as a whole, so that only the description changes.
    Control::Spoken single = RadioButton2.spoken();
    single.description = RadioButton2.enabled() ? "" : "This guitar has one neck.";
    RadioButton2.setSpoken(single);

    const int strings = boardNeck().stringCount();
    bool moved = false;
    // The fixed rows come on top of the strings: with one fixed row, twelve strings need 13 rows.
    if (StringGrid1.rowCount() != strings + StringGrid1.fixedRows) {
        StringGrid1.setSize(StringGrid1.colCount(), strings + StringGrid1.fixedRows);
        moved = true;
    }

    const GuitarPlaces places = guitarPlaces(copedent_.controls, strings);
    std::array<bool, copedent::ControlCount> seedUsed{};
    std::vector<Control*> made;
    std::size_t added = 0;
    // Both lists are rebuilt in step with the copedent, one entry for each of its controls, so
    // that index i in either one means control i.
    toggleButtons_.clear();
    indicators_.clear();
    for (std::size_t i = 0; i < copedent_.controls.size(); ++i) {
        const copedent::Control& control = copedent_.controls[i];
        // A control with a default name takes that seed button wherever the copedent lists it: if
        // control 0 has default index 3, toggleButtons_[0] is seedButtons_[3].
        if (const std::optional<int> seed = copedent::controlIndex(control.name)) {
            const auto at = static_cast<std::size_t>(*seed);
            seedUsed[at] = true;
            toggleButtons_.push_back(seedButtons_[at]);
            indicators_.push_back(seedIndicators_[at]);
            continue;
        }
        // The pool grows only when it is used up: after a guitar with two extra controls, one with
        // three makes a single new pair and reuses the others.
        if (added == addedButtons_.size()) {
            addToggleButton(added);
            // Kept aside for now and announced further down, once the new controls have their
            // bounds, captions and names.
            made.push_back(addedButtons_.back().get());
            made.push_back(addedIndicators_.back().get());
        }
        Button& button = *addedButtons_[added];
        Label& indicator = *addedIndicators_[added];
        ++added;
        // The single | always evaluates place; with || and moved on the left, a control after the
        // first moved one would stay where it was.
        moved = place(button, places.controls[i].button) | moved;
        moved = place(indicator, places.controls[i].indicator) | moved;
        button.accessibleName = spokenControlName(control);
        indicator.accessibleName = button.accessibleName;
        button.setCaption(control.name);
        button.setVisible(true);
        indicator.setVisible(true);
        toggleButtons_.push_back(&button);
        indicators_.push_back(&indicator);
    }
    // Leftovers from a guitar with more controls are hidden, not destroyed, so pointers handed out
    // through controlAdded stay valid.
    for (std::size_t i = added; i < addedButtons_.size(); ++i) {
        addedButtons_[i]->setVisible(false);
        addedIndicators_[i]->setVisible(false);
    }
    // A default control that this copedent leaves out disappears, and comes back when a later
    // copedent names it again.
    for (std::size_t seed = 0; seed < seedUsed.size(); ++seed) {
        seedButtons_[seed]->setVisible(seedUsed[seed]);
        seedIndicators_[seed]->setVisible(seedUsed[seed]);
    }

    // Starting from the seed keeps growth from adding up: with a growth of 54, a control seeded at
    // top 400 goes to 454, and stays at 454 when the same guitar is arranged again.
    Bounds board = seedBoard_;
    board.height += places.boardGrowth;
    moved = place(StringGrid1, board) | moved;
    for (const auto& [control, seed] : seedPlaces_) {
        Bounds under = seed;
        under.top += places.boardGrowth;
        moved = place(*control, under) | moved;
    }
    Bounds whole = seedForm_;
    whole.height += places.formGrowth;
    moved = place(*this, whole) | moved;

    // Sent before layoutChanged, so a listener hears of a new control before it is told that the
    // layout changed.
    for (Control* control : made)
        controlAdded.emit(*control);
    // One signal covers all the moves and the grid's new size, however many controls were
    // affected.
    if (moved)
        layoutChanged.emit();
}

// Construction and creation are separate steps: the constructor attaches FormCreate to OnCreate,
// and create() is called only on the finished object. The caller owns the form.
std::unique_ptr<TSteelGuitar> CreateSteelGuitar() {
    auto form = std::make_unique<TSteelGuitar>();
    form->create();
    return form;
}

} // namespace tolvane
