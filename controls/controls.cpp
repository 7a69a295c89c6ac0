/*
 * Keeps the state of a tree of form controls and announces its changes. Setters such as setCaption
 * return early on an equal value; otherwise they store first and emit second, so a listener reads
 * the new state. Font, colour and visibility are resolved through the parent links, which
 * setParent keeps in step with each parent's child list. The user methods stand for a person's
 * input: they do nothing on a control that isn't showing, and handlers they fire go through the
 * dispatcher of the form at the root.
 */
#include "controls.h"

#include <algorithm>
#include <stdexcept>

namespace tolvane {

std::string_view colorName(Color color) {
    switch (color) {
    case Color::clBtnShadow:
        return "clBtnShadow";
    case Color::clLime:
        return "clLime";
    case Color::clWindowText:
        return "clWindowText";
    case Color::cl3DDkShadow:
        return "cl3DDkShadow";
    case Color::clWindow:
        return "clWindow";
    case Color::clBtnFace:
        return "clBtnFace";
    case Color::clYellow:
        return "clYellow";
    }
    return "?";
}

// ---- Control -------------------------------------------------------------

Control::Control(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

// Enters the control in the owner's flat list, which findControl searches in order of
// construction. This sets no parent: until setParent links it into the form's tree, form() doesn't
// find the form.
Control::Control(Form& owner, std::string name, Kind kind) : Control(std::move(name), kind) {
    owner.controls_.push_back(this);
}

void Control::setParent(Control* parent) {
    if (parent_ == parent)
        return;
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
}

// The answer comes from the root of the parent chain, not from the owner given at construction; a
// tree whose root is no form gives null.
Form* Control::form() {
    Control* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->kind_ == Kind::Form ? static_cast<Form*>(root) : nullptr;
}

const Font& Control::font() const {
    if (font_ || !parent_) {
        // Static, because the function returns a reference that must outlive the call.
        static const Font fallback{"MS Sans Serif"};
        return font_ ? *font_ : fallback;
    }
    return parent_->font();
}

void Control::setCaption(std::string_view caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    captionChanged.emit();
}

Color Control::color() const {
    if (color_)
        return *color_;
    return parent_ ? parent_->color() : Color::clBtnFace;
}

// Compares the colours in effect, not the stored ones. With a clBtnFace parent, setting clBtnFace
// on a child without its own colour emits nothing, yet it is stored: when the parent later turns
// clLime, the child stays clBtnFace.
void Control::setColor(Color color) {
    const Color before = this->color();
    color_ = color;
    if (before != color)
        announceColor();
}

// A control that takes its parent's colour changes with it.
void Control::announceColor() {
    colorChanged.emit();
    for (Control* child : children_) {
        // A child with its own colour ends the descent, since everything below it inherits from
        // that child or from nearer.
        if (!child->color_)
            child->announceColor();
    }
}

void Control::setSpoken(Spoken spoken) {
    if (spoken_ == spoken)
        return;
    spoken_ = std::move(spoken);
    spokenChanged.emit();
}

void Control::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    visibleChanged.emit();
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    enabledChanged.emit();
}

bool Control::showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_)
            return false;
    }
    return true;
}

Handler* Control::handler(Event) {
    return nullptr;
}

void Control::fire(const Handler& handler) {
    if (Form* owner = form()) {
        // The dispatcher gets the handler even when it is empty; only the direct call below tests
        // for that.
        owner->dispatcher.run(handler, this);
    } else if (handler) {
        handler.run(this);
    }
}

// ---- Form, Button, GroupBox ------------------------------------------------

Control* Form::findControl(std::string_view name) const {
    for (Control* control : controls_) {
        if (control->name() == name)
            return control;
    }
    return nullptr;
}

Handler* Form::handler(Event event) {
    return event == Event::OnCreate ? &OnCreate : nullptr;
}

void Button::userClick() {
    if (showing() && enabled())
        Click();
}

void Button::userShiftClick() {
    if (!showing() || !enabled())
        return;
    if (OnShiftClick)
        fire(OnShiftClick);
    else
        Click();
}

Handler* Button::handler(Event event) {
    if (event == Event::OnShiftClick)
        return &OnShiftClick;
    return event == Event::OnClick ? &OnClick : nullptr;
}

void GroupBox::userClick() {
    if (showing())
        fire(OnClick);
}

Handler* GroupBox::handler(Event event) {
    return event == Event::OnClick ? &OnClick : nullptr;
}

// ---- RadioButton -----------------------------------------------------------

void RadioButton::assignChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    checkedChanged.emit();
}

// Clears the siblings before checking this one, so no checkedChanged listener sees two checked,
// though it may see none. OnClick is left to userClick, so setting the state from code doesn't
// fire it.
void RadioButton::setChecked(bool checked) {
    if (checked && parent()) {
        for (Control* sibling : parent()->children()) {
            if (sibling != this && sibling->kind() == Kind::RadioButton)
                static_cast<RadioButton*>(sibling)->assignChecked(false);
        }
    }
    assignChecked(checked);
}

void RadioButton::userClick() {
    if (!showing() || !enabled() || checked_)
        return;
    setChecked(true);
    fire(OnClick);
}

Handler* RadioButton::handler(Event event) {
    return event == Event::OnClick ? &OnClick : nullptr;
}

// ---- StringGrid ------------------------------------------------------------

void StringGrid::setSize(int colCount, int rowCount) {
    if (colCount < 0 || rowCount < 0)
        throw std::invalid_argument("grid size must not be negative");
    // Cells lie row by row, so a new column count moves them: going from 3 to 2 columns, cell (1,
    // 1) goes from index 4 to index 3. Cells outside the old size start empty, and those outside
    // the new size are dropped.
    std::vector<std::string> cells(static_cast<std::size_t>(colCount) *
                                   static_cast<std::size_t>(rowCount));
    for (int row = 0; row < std::min(rowCount, rowCount_); ++row) {
        for (int col = 0; col < std::min(colCount, colCount_); ++col)
            cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount) +
                  static_cast<std::size_t>(col)] = std::move(cells_[indexOf(col, row)]);
    }
    // The sizes change only after the loop, because indexOf reads the old cells by the old column
    // count.
    colCount_ = colCount;
    rowCount_ = rowCount;
    cells_ = std::move(cells);
}

// Out of line, so that the check that every cell access makes stays small
// enough to be inlined.
[[noreturn]] void StringGrid::throwNoCell(int col, int row) const {
    throw std::out_of_range(name() + ": no cell (" + std::to_string(col) + ", " +
                            std::to_string(row) + ")");
}

std::size_t StringGrid::indexOf(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) [[unlikely]]
        throwNoCell(col, row);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
           static_cast<std::size_t>(col);
}

const std::string& StringGrid::cell(int col, int row) const {
    return cells_[indexOf(col, row)];
}

void StringGrid::setCell(int col, int row, std::string_view text) {
    std::string& cell = cells_[indexOf(col, row)];
    if (cell == text)
        return;
    cell = text;
    cellChanged.emit(col, row);
}

std::string StringGrid::cellDescription(int col, int row) const {
    indexOf(col, row); // the same check as a cell's
    return describer_ ? describer_(*this, col, row) : std::string();
}

void StringGrid::setDescriber(Describer describer) {
    // Two describers can't be compared, so only clearing an already empty one counts as no change.
    if (!describer && !describer_)
        return;
    describer_ = std::move(describer);
    descriptionsChanged.emit();
}

// ---- Edit ------------------------------------------------------------------

void Edit::setText(std::string_view text) {
    // Also ends the recursion when an OnChange handler sets the same text again. Unlike a list's
    // index, text set from code fires the handler too.
    if (text_ == text)
        return;
    text_ = text;
    textChanged.emit();
    fire(OnChange);
}

void Edit::userEdit(std::string_view newText) {
    if (showing())
        setText(newText);
}

Handler* Edit::handler(Event event) {
    return event == Event::OnChange ? &OnChange : nullptr;
}

// ---- ListBox ---------------------------------------------------------------

void ListBox::setItemIndex(int index) {
    // -1 stands for no selection and is accepted even when the list is empty.
    if (index < -1 || index >= static_cast<int>(items.size()))
        throw std::out_of_range(name() + ": no item " + std::to_string(index));
    if (itemIndex_ == index)
        return;
    itemIndex_ = index;
    itemIndexChanged.emit();
}

// An index outside the list is ignored here, where setItemIndex would throw, and -1 can't be
// picked. Picking the current item again emits no itemIndexChanged but still fires OnClick.
void ListBox::userSelect(int index) {
    if (!showing() || index < 0 || index >= static_cast<int>(items.size()))
        return;
    setItemIndex(index);
    fire(OnClick);
}

Handler* ListBox::handler(Event event) {
    return event == Event::OnClick ? &OnClick : nullptr;
}

} // namespace tolvane
