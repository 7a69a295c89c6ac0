// The headless control layer: the state of every control of a window, the
// event order a person meets, and the layout properties a view needs to draw
// them. It knows nothing of any widget toolkit.
//
// Two kinds of operation are kept apart, because their event order differs:
// - what the program does (setCaption, setChecked, setText, setCell,
//   setVisible, Click): a write runs no handler, except that an Edit whose
//   text changes runs its OnChange inside the write, and Click runs a
//   button's OnClick whether it is visible or not;
// - what a person does (userClick, userEdit, userSelect): it reaches only a
//   control that is showing, and runs the handlers in the order a person
//   sees them (a radio button is checked and its siblings unchecked before
//   its OnClick runs).
//
// Every property change is announced once, after it took effect, and only
// when the value really changed (a colour taken from the parent too); a view
// mirrors it from there.
#pragma once

#include "base/signal.h"
#include "dispatcher.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

enum class Kind { Form, Label, Button, RadioButton, GroupBox, StringGrid, Edit, ListBox };

// The colours the window uses. The system colours follow the desktop's
// scheme; clLime is pure green, clYellow pure yellow.
enum class Color { clBtnShadow, clLime, clWindowText, cl3DDkShadow, clWindow, clBtnFace, clYellow };

std::string_view colorName(Color color);

struct Font {
    std::string name;
    int height = -11; // character height in pixels, negative as the layout writes it
    bool bold = false;
    Color color = Color::clWindowText;
    std::string charset = "DEFAULT_CHARSET";

    bool operator==(const Font&) const = default;
};

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Event { OnCreate, OnClick, OnChange, OnShiftClick };

class Form;

class Control {
public:
    Control(std::string name, Kind kind);
    // A control that belongs to a form registers with it, in the order the
    // form declares its controls; the form finds it by name from then on.
    Control(Form& owner, std::string name, Kind kind);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }

    // The tree: a control belongs to its parent, which lists its children in
    // creation order (the order they are drawn in, later ones on top).
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }
    void setParent(Control* parent);
    Form* form();

    // Layout properties. Visibility, caption, colour and the enabled state are
    // announced as they change; a form that moves its controls, adds some or
    // resizes its grid announces it once for all (Form::layoutChanged).
    Bounds bounds;
    int tabOrder = -1;
    // What a screen reader calls the control where its caption alone does not
    // say it ("pedal A" for a button captioned "A"); empty: the caption.
    std::string accessibleName;
    void setFont(Font font) { font_ = std::move(font); }
    // The control's own font, or its parent's when it has none of its own.
    const Font& font() const;

    const std::string& caption() const { return caption_; }
    void setCaption(std::string_view caption);
    Signal<> captionChanged;

    // The control's own colour, or its parent's when it has none of its own.
    Color color() const;
    void setColor(Color color);
    bool hasOwnColor() const { return color_.has_value(); }
    Signal<> colorChanged;

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    Signal<> visibleChanged;

    // A disabled control is drawn greyed and takes no person's input; the
    // program's own writes and clicks still reach it.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    Signal<> enabledChanged;

    // What a screen reader is told beyond what is drawn. The program sets it,
    // as only the program knows what its captions mean.
    struct Spoken {
        // Read after the accessible name in place of the caption ("released"
        // where an indicator's caption only repeats its lever's name); empty:
        // the caption.
        std::string state;
        // Read after the name ("knee lever LKL: released" for the lever's button).
        std::string description;
        // A button that stays down while what it toggles is engaged; none for
        // a button that springs back.
        std::optional<bool> pressed;

        bool operator==(const Spoken&) const = default;
    };
    const Spoken& spoken() const { return spoken_; }
    void setSpoken(Spoken spoken);
    Signal<> spokenChanged;
    // Visible, and so is every parent: only such a control takes a person's input.
    bool showing() const;

    // The handler slot for an event, or nullptr where the kind has no such event.
    virtual Handler* handler(Event event);

    // A person's click on the control. Only a control that is showing takes
    // it; on a label, a grid, an edit box or a list it does nothing (a person
    // types into a box and selects in a list).
    virtual void userClick() {}

protected:
    // Runs a handler through the form's dispatcher, so that it is traced and
    // its errors are caught; outside a form it simply runs.
    void fire(const Handler& handler);

private:
    void announceColor();

    std::string name_;
    Kind kind_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    std::optional<Font> font_;
    std::string caption_;
    std::optional<Color> color_;
    bool visible_ = true;
    bool enabled_ = true;
    Spoken spoken_;
};

class Form : public Control {
public:
    explicit Form(std::string name) : Control(std::move(name), Kind::Form) {}

    Handler OnCreate;
    Dispatcher dispatcher;

    // Every control registered with the form (the form itself excluded), in
    // the order they registered.
    const std::vector<Control*>& controls() const { return controls_; }
    // The registered control with that name, or nullptr.
    Control* findControl(std::string_view name) const;

    // Runs OnCreate; the caller does this once, after every control exists
    // with its layout properties and before the window is first shown.
    void create() { fire(OnCreate); }

    Handler* handler(Event event) override;

    // A sentence for screen readers to speak at once: what the last action
    // changed, in a player's words. Nothing is drawn, nothing is kept.
    void announce(std::string_view text) { announced.emit(text); }
    Signal<std::string_view> announced;

    // A control that registered after the form was first drawn, once it has
    // its parent and its layout properties.
    Signal<Control&> controlAdded;
    // After the form changed its controls' places and sizes, its own or a
    // grid's number of cells.
    Signal<> layoutChanged;

private:
    friend class Control;
    std::vector<Control*> controls_;
};

class Label : public Control {
public:
    explicit Label(std::string name) : Control(std::move(name), Kind::Label) {}
    Label(Form& owner, std::string name) : Control(owner, std::move(name), Kind::Label) {}
};

class Button : public Control {
public:
    explicit Button(std::string name) : Control(std::move(name), Kind::Button) {}
    Button(Form& owner, std::string name) : Control(owner, std::move(name), Kind::Button) {}

    Handler OnClick;

    // What a Shift+click does, where it does something else than a click.
    Handler OnShiftClick;

    // The program's click: runs OnClick at once, visible or not.
    void Click() { fire(OnClick); }
    // A person's click: only on a button that is showing and enabled.
    void userClick() override;
    // A person's Shift+click: OnShiftClick where the button has one, else
    // a click.
    void userShiftClick();

    Handler* handler(Event event) override;
};

// Radio buttons that share a parent exclude each other.
class RadioButton : public Control {
public:
    explicit RadioButton(std::string name) : Control(std::move(name), Kind::RadioButton) {}
    RadioButton(Form& owner, std::string name)
        : Control(owner, std::move(name), Kind::RadioButton) {}

    Handler OnClick;

    bool checked() const { return checked_; }
    // The program's write: checking unchecks the siblings; no handler runs.
    void setChecked(bool checked);
    Signal<> checkedChanged;

    // A person's click: on an unchecked button, unchecks the siblings, checks
    // this one, then runs OnClick; on a checked one, nothing.
    void userClick() override;

    Handler* handler(Event event) override;

private:
    void assignChecked(bool checked);
    bool checked_ = false;
};

class GroupBox : public Control {
public:
    explicit GroupBox(std::string name) : Control(std::move(name), Kind::GroupBox) {}
    GroupBox(Form& owner, std::string name) : Control(owner, std::move(name), Kind::GroupBox) {}

    Handler OnClick;

    // A person's click on the frame, the caption or the empty inside.
    void userClick() override;

    Handler* handler(Event event) override;
};

// A grid of text cells addressed (column, row). The first row and column are
// fixed: drawn as headers and not scrolled.
class StringGrid : public Control {
public:
    explicit StringGrid(std::string name) : Control(std::move(name), Kind::StringGrid) {}
    StringGrid(Form& owner, std::string name) : Control(owner, std::move(name), Kind::StringGrid) {}

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    // Cells still inside the new size keep their text; new ones are empty.
    void setSize(int colCount, int rowCount);
    int defaultColWidth = 64;
    int defaultRowHeight = 24;
    int fixedCols = 1;
    int fixedRows = 1;
    // What a row and a column are called when a cell is read aloud.
    std::string rowNoun = "row";
    std::string colNoun = "column";

    // A cell never written reads as the empty text. Both throw
    // std::out_of_range for a cell outside the grid.
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);
    Signal<int, int> cellChanged; // column, row

    // What a cell says beyond its text, for a tooltip and a screen reader
    // ("E: 3 of C Maj"); empty when it has nothing to add. The form decides
    // how cells are described; a description is worked out from the cell as
    // it is whenever it is asked for, since a person reads few of them and
    // the cells change with every click. A description follows its cell's
    // text, so cellChanged announces its change too.
    using Describer = std::function<std::string(const StringGrid& grid, int col, int row)>;
    std::string cellDescription(int col, int row) const;
    // An empty describer leaves every cell without a description.
    void setDescriber(Describer describer);
    Signal<> descriptionsChanged; // any cell may now be described otherwise

private:
    std::size_t indexOf(int col, int row) const;
    [[noreturn]] void throwNoCell(int col, int row) const;
    int colCount_ = 0;
    int rowCount_ = 0;
    std::vector<std::string> cells_;
    Describer describer_;
};

class Edit : public Control {
public:
    explicit Edit(std::string name) : Control(std::move(name), Kind::Edit) {}
    Edit(Form& owner, std::string name) : Control(owner, std::move(name), Kind::Edit) {}

    Handler OnChange;

    const std::string& text() const { return text_; }
    // A write that changes the text runs OnChange before it returns (and
    // OnChange may write again, re-entrantly); the same text runs nothing.
    void setText(std::string_view text);
    Signal<> textChanged;

    // A person's change of the text (typing, deleting, pasting): the box then
    // holds newText, and OnChange runs if the text differs from before.
    void userEdit(std::string_view newText);

    Handler* handler(Event event) override;

private:
    std::string text_;
};

class ListBox : public Control {
public:
    explicit ListBox(std::string name) : Control(std::move(name), Kind::ListBox) {}
    ListBox(Form& owner, std::string name) : Control(owner, std::move(name), Kind::ListBox) {}

    Handler OnClick;

    std::vector<std::string> items;
    int itemHeight = 13;

    // -1 when no item is selected.
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);
    Signal<> itemIndexChanged;

    // A person selects an item (mouse or keyboard); OnClick runs after the
    // selection, also when the item was already selected. An index outside
    // the items does nothing.
    void userSelect(int index);

    Handler* handler(Event event) override;

private:
    int itemIndex_ = -1;
};

} // namespace tolvane
