/*
 * Turns a tree of controls into Qt widgets. The constructor dresses the window itself, then build
 * goes down the tree, making, placing and colouring a widget for each control below the form,
 * binding the two and registering the widget by name. applyTabOrder runs once a parent's children
 * are built, because it finds them through that register. Qt's parent links own the widgets; the
 * window owns the bindings.
 */
#include "form_window.h"

#include "accessibility.h"
#include "fonts.h"
#include "palette.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

namespace tolvane::view {

namespace {

// One text colour goes to three roles, since different widgets draw their text from different
// ones. setColor without a group also writes the disabled state.
void applyColors(QWidget& widget, const Control& control) {
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, toQColor(control.color()));
    p.setColor(QPalette::Base, toQColor(Color::clWindow));
    p.setColor(QPalette::Button, toQColor(Color::clBtnFace));
    const QColor text = toQColor(control.font().color);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Text, text);
    widget.setPalette(p);
}

// Narrows a button's face just enough for its caption to fit: a stand-in
// face at the layout's height can be a little wider than the one the layout
// was drawn with.
void condenseToFit(QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QStyle::SubElement contents = qobject_cast<QRadioButton*>(&button)
                                            ? QStyle::SE_RadioButtonContents
                                            : QStyle::SE_PushButtonContents;
    const int room = button.style()->subElementRect(contents, &option, &button).width();
    QFont font = button.font();
    // Measured first as it is: naming its full width (stretch 100) would make
    // it another font to the database, loaded a second time for nothing.
    if (QFontMetrics(font).horizontalAdvance(button.text()) <= room)
        return;
    // Tries 98, 96 and so on down to 52 percent and keeps the first that fits: a caption 104
    // pixels wide in a room of 100 settles at about 96. Where none fits, the button keeps 52 and
    // the caption is still too wide.
    for (int stretch = 98; stretch > 50; stretch -= 2) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(button.text()) <= room)
            break;
    }
    button.setFont(font);
}

} // namespace

FormWindow::FormWindow(Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    installAccessibility();
    new SpokenStatus(form, *this); // a child object, never drawn
    bindings_.push_back(std::make_unique<Binding>(form, *this));
    setFont(toQFont(form.font()));
    applyColors(*this, form);
    setAutoFillBackground(true);
    move(form.bounds.left, form.bounds.top);
    resize(form.bounds.width, form.bounds.height);
    for (Control* child : form.children())
        build(*child, this);
    applyTabOrder(form);
}

// The bindings are members and go first; the base class deletes the child widgets after them, so a
// binding's widget still exists while the binding is destroyed.
FormWindow::~FormWindow() = default;

QWidget* FormWindow::widgetFor(std::string_view name) const {
    const auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

QWidget* FormWindow::build(Control& control, QWidget* parent) {
    QWidget* widget = nullptr;
    // The casts rely on kind() naming the control's real class. A new kind needs a case here, or
    // widget is still null when it is used below.
    switch (control.kind()) {
    case Kind::Label:
        widget = new LabelWidget(static_cast<Label&>(control), parent);
        break;
    case Kind::Button:
        widget = new ButtonWidget(static_cast<Button&>(control), parent);
        break;
    case Kind::RadioButton:
        widget = new RadioButtonWidget(static_cast<RadioButton&>(control), parent);
        break;
    case Kind::GroupBox:
        widget = new GroupBoxWidget(static_cast<GroupBox&>(control), parent);
        break;
    case Kind::StringGrid:
        widget = new GridWidget(static_cast<StringGrid&>(control), parent);
        break;
    case Kind::Edit:
        widget = new EditWidget(static_cast<Edit&>(control), parent);
        break;
    case Kind::ListBox:
        widget = new ListBoxWidget(static_cast<ListBox&>(control), parent);
        break;
    case Kind::Form:
        return nullptr;
    }
    widget->setObjectName(QString::fromStdString(control.name()));
    widget->setFont(toQFont(control.font()));
    applyColors(*widget, control);
    bindings_.push_back(std::make_unique<Binding>(control, *widget));
    if (control.kind() != Kind::Label) // a label sizes itself to its caption
        widget->setGeometry(control.bounds.left, control.bounds.top, control.bounds.width,
                            control.bounds.height);
    else
        widget->move(control.bounds.left, control.bounds.top);
    // After the font and the geometry are set, since the fit is measured from both.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        condenseToFit(*button);
    if (control.tabOrder < 0)
        widget->setFocusPolicy(Qt::NoFocus);
    // The key is a view of the control's name, not a copy: the name must stay in place, unchanged,
    // while the window lives. Of two equal names the first keeps the entry.
    widgets_.emplace(control.name(), widget);

    for (Control* child : control.children())
        build(*child, widget);
    if (!control.children().empty())
        applyTabOrder(control);
    return widget;
}

// Tab order counts among the focusable controls of one parent.
void FormWindow::applyTabOrder(const Control& parent) {
    std::vector<const Control*> ordered;
    for (const Control* child : parent.children()) {
        if (child->tabOrder >= 0)
            ordered.push_back(child);
    }
    // Stable, so that equal tab orders keep the order of the children. Orders 2, 0, -1, 1 give 0,
    // 1, 2, linked below as two pairs, first to last, each starting where the previous one ended.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        setTabOrder(widgetFor(ordered[i - 1]->name()), widgetFor(ordered[i]->name()));
}

} // namespace tolvane::view
