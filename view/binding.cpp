/*
 * Carries a control's state into its widget, first in full at construction and afterwards piece by
 * piece as the control's signals fire. The signals say only that something changed, or which cell
 * did; the show methods then read the current value from the control or have the widget refresh
 * itself. The control's kind selects each static_cast, so a widget of another type would be
 * undefined behaviour. The handlers capture this, which is why a binding must stay at one address.
 */
#include "binding.h"

#include "palette.h"
#include "widgets.h"

#include <QAccessible>
#include <QSignalBlocker>

namespace tolvane::view {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a screen reader calls a control: its accessible name where the layout
// gives one, else its caption. An indicator reads as its toggle and state,
// "pedal A: DN", or "knee lever LKL: released" where its caption would only
// repeat the lever's name.
QString spokenName(const Control& control) {
    if (control.accessibleName.empty())
        return qText(control.caption());
    if (control.kind() != Kind::Label)
        return qText(control.accessibleName);
    // A spoken state wins over the caption: with the name "pedal A", an empty state and the
    // caption "DN", the result is "pedal A: DN".
    const std::string& state =
        control.spoken().state.empty() ? control.caption() : control.spoken().state;
    return qText(control.accessibleName) + QStringLiteral(": ") + qText(state);
}

} // namespace

// The spoken texts need no call of their own here, since showCaption ends by calling showSpoken.
Binding::Binding(Control& control, QWidget& widget) : control_(control), widget_(widget) {
    showCaption();
    showColor();
    showVisible();
    showOwn();
    properties_.emplace_back(control.captionChanged, [this] { showCaption(); });
    properties_.emplace_back(control.colorChanged, [this] { showColor(); });
    properties_.emplace_back(control.visibleChanged, [this] { showVisible(); });
    properties_.emplace_back(control.spokenChanged, [this] { showSpoken(); });
    switch (control.kind()) {
    case Kind::RadioButton:
        properties_.emplace_back(static_cast<RadioButton&>(control).checkedChanged,
                                 [this] { showOwn(); });
        break;
    case Kind::Edit:
        properties_.emplace_back(static_cast<Edit&>(control).textChanged, [this] { showOwn(); });
        break;
    case Kind::ListBox:
        properties_.emplace_back(static_cast<ListBox&>(control).itemIndexChanged,
                                 [this] { showOwn(); });
        break;
    // A grid reports changes by column and row, so it needs connections of another type than
    // properties_ holds, and one changed cell refreshes that cell alone.
    case Kind::StringGrid:
        cells_ = Connection<int, int>(static_cast<StringGrid&>(control).cellChanged,
                                      [this](int col, int row) { showCell(col, row); });
        descriptions_ = Connection<int, int>(
            static_cast<StringGrid&>(control).cellDescriptionChanged, [this](int col, int row) {
                static_cast<GridWidget&>(widget_).showDescription(col, row);
            });
        break;
    default:
        break;
    }
}

void Binding::showCaption() {
    switch (control_.kind()) {
    case Kind::Form:
        widget_.setWindowTitle(qText(control_.caption()));
        break;
    case Kind::Label:
        static_cast<LabelWidget&>(widget_).showCaption();
        break;
    case Kind::Button:
        static_cast<ButtonWidget&>(widget_).showCaption();
        break;
    case Kind::RadioButton:
        static_cast<RadioButtonWidget&>(widget_).showCaption();
        break;
    case Kind::GroupBox:
        static_cast<GroupBoxWidget&>(widget_).showCaption();
        break;
    case Kind::StringGrid:
    case Kind::Edit:
    case Kind::ListBox:
        break; // drawn without a caption; it may still be their spoken name
    }
    // Runs for every kind, even those drawn without a caption, because the caption can be the
    // spoken name or, for a label, the spoken state.
    showSpoken();
}

void Binding::showColor() {
    const QColor color = toQColor(control_.color());
    // Leaves the widget alone when the colour already matches, sparing it a palette change and a
    // repaint.
    if (widget_.palette().color(QPalette::Window) == color)
        return;
    // Starts from the widget's present palette so that only the Window role changes.
    QPalette palette = widget_.palette();
    palette.setColor(QPalette::Window, color);
    widget_.setPalette(palette);
}

// The window itself is shown by the application, not at its making.
void Binding::showVisible() {
    // A form's widget still hidden is skipped, so a visible form can be hidden from here but not
    // brought back.
    if (control_.kind() != Kind::Form || widget_.isVisible())
        widget_.setVisible(control_.visible());
}

// Qt tells screen readers of a new name or description itself; a change of
// the pressed state it is told here.
void Binding::showSpoken() {
    // The name is rebuilt each time and compared first, as many changes leave it the same. A form
    // is given no accessible name here; its caption goes to the window title.
    const QString name = spokenName(control_);
    if (control_.kind() != Kind::Form && widget_.accessibleName() != name)
        widget_.setAccessibleName(name);
    const QString description = qText(control_.spoken().description);
    if (widget_.accessibleDescription() != description)
        widget_.setAccessibleDescription(description);
    // A control without a pressed state counts as not pressed, and pressed_ starts false, so such
    // a control never sends the event below.
    const bool pressed = control_.spoken().pressed.value_or(false);
    if (pressed_ != pressed) {
        pressed_ = pressed;
        // The flags set here mark which states changed, not their new values; a screen reader asks
        // the widget for those.
        QAccessible::State changed;
        changed.checked = true;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(&widget_, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Binding::showOwn() {
    switch (control_.kind()) {
    case Kind::RadioButton:
        static_cast<RadioButtonWidget&>(widget_).showChecked();
        break;
    case Kind::Edit:
        static_cast<EditWidget&>(widget_).showText();
        break;
    case Kind::ListBox:
        static_cast<ListBoxWidget&>(widget_).showItemIndex();
        break;
    // Reached only from the constructor, as no grid signal is connected to showOwn; a grid with no
    // rows or no columns writes nothing.
    case Kind::StringGrid: {
        const auto& grid = static_cast<const StringGrid&>(control_);
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int col = 0; col < grid.colCount(); ++col) {
                showCell(col, row);
                static_cast<GridWidget&>(widget_).showDescription(col, row);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Binding::showCell(int col, int row) {
    static_cast<GridWidget&>(widget_).showCell(col, row);
}

} // namespace tolvane::view
