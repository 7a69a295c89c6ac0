#include "accessibility.h"

#include "form_window.h"
#include "pedal_keys.h"
#include "widgets.h"

#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStyle>

namespace tolvane::view {

namespace {

// The main window: a frame, as screen readers expect a top-level window to
// be, with the spoken status as its last child.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return QAccessibleWidget::childCount() + (status() ? 1 : 0); }

    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount())
            return status() ? QAccessible::queryAccessibleInterface(status()) : nullptr;
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && status() && child->object() == status())
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    SpokenStatus* status() const {
        return widget()->findChild<SpokenStatus*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

// Qt 6.4's AT-SPI bridge has no announcement event and drops Alert events;
// a name or description change reaches the bus as a property change, which
// Orca speaks only for the object that has the focus (and taking the focus
// would change what the window does). Orca does speak an object of the
// notification role whenever it becomes showing, reading its name, as it
// reads the desktop's notifications: so the status is a notification named
// by the sentence, and each sentence is told as a name change (which keeps
// a screen reader's copy of the name current) followed by a show.
class StatusAccessible : public QAccessibleObject {
public:
    explicit StatusAccessible(SpokenStatus* status) : QAccessibleObject(status) {}

    QWindow* window() const override { return status()->window().windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&status()->window());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? status()->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    SpokenStatus* status() const { return static_cast<SpokenStatus*>(object()); }
};

// A push button: "press" is a person's click. A pedal or knee lever also
// tells whether it is pressed.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(ButtonWidget* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (const std::optional<bool> pressed = control().spoken().pressed) {
            state.checkable = true;
            state.checked = *pressed;
            state.pressed = *pressed;
        }
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            control().userClick();
        else
            QAccessibleWidget::doAction(action);
    }

    // A pedal's or lever's key presses it.
    QStringList keyBindingsForAction(const QString& action) const override {
        const QKeySequence key = pedalKeyOf(*static_cast<ButtonWidget*>(widget()));
        if (action == pressAction() && !key.isEmpty())
            return {key.toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    Button& control() const { return static_cast<ButtonWidget*>(widget())->control(); }
};

// A radio button: "press" and "toggle" are both a person's click, which
// checks an unchecked button (and runs its click) and leaves a checked one.
class RadioAccessible : public QAccessibleWidget {
public:
    explicit RadioAccessible(RadioButtonWidget* radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            return static_cast<QAbstractButton*>(widget())->text();
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = control().checked();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction())
            control().userClick();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    RadioButton& control() const { return static_cast<RadioButtonWidget*>(widget())->control(); }
};

// The entry box. Its text is read as Qt reads a line edit's; every change of
// it, whether set whole, inserted, deleted or replaced, is a person's edit of
// the control, and the box then shows what the control holds.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditWidget* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return edit()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value)
            userEdit(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QFontMetrics metrics(edit()->font());
        const QString text = edit()->text();
        const int x = metrics.horizontalAdvance(text.left(offset));
        const int width = offset < text.size() ? metrics.horizontalAdvance(text.at(offset)) : 0;
        const QRect inside = edit()->contentsRect();
        return QRect(edit()->mapToGlobal(QPoint(inside.left() + x, inside.top())),
                     QSize(width, inside.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { edit()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override {
        userEdit(edit()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        userEdit(edit()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        userEdit(edit()->text().replace(start, end - start, text));
    }

private:
    EditWidget* edit() const { return static_cast<EditWidget*>(widget()); }
    void userEdit(const QString& text) { edit()->control().userEdit(text.toStdString()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new WindowAccessible(window);
    if (auto* status = dynamic_cast<SpokenStatus*>(object))
        return new StatusAccessible(status);
    if (auto* button = dynamic_cast<ButtonWidget*>(object))
        return new ButtonAccessible(button);
    if (auto* radio = dynamic_cast<RadioButtonWidget*>(object))
        return new RadioAccessible(radio);
    if (auto* edit = dynamic_cast<EditWidget*>(object))
        return new EditAccessible(edit);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

SpokenStatus::SpokenStatus(Form& form, QWidget& window)
    : QObject(&window), window_(window),
      announced_(form.announced, [this](std::string_view sentence) { speak(sentence); }) {
    setObjectName(QStringLiteral("announcements"));
}

void SpokenStatus::speak(std::string_view sentence) {
    text_ = QString::fromUtf8(sentence.data(), static_cast<qsizetype>(sentence.size()));
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace tolvane::view
