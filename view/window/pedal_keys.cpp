#include "pedal_keys.h"

#include "copedent/copedent.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

#include <array>

namespace tolvane::view {

namespace {

constexpr std::array<Qt::Key, copedent::ControlCount> Keys{
    Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
    Qt::Key_8, Qt::Key_Z, Qt::Key_X, Qt::Key_K, Qt::Key_N, Qt::Key_M};

const char* const KeyProperty = "tolvanePedalKey";
const char* const ThroughProperty = "tolvanePedalKeysThrough";

// Keeps a pedal's key in the widget with the focus where that widget moves
// through its entries by letters and digits: Qt offers a key to the focus
// widget before its shortcuts, and only text fields take the offer by
// themselves.
class OwnKeysKeeper : public QObject {
public:
    OwnKeysKeeper(QWidget& window, QList<QKeySequence> keys)
        : QObject(&window), window_(window), keys_(std::move(keys)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != QApplication::focusWidget() || !keepsOwnKeys(*widget))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QKeySequence pressed(key->key());
        if (!keys_.contains(pressed))
            return false;
        // The window's own, or one of its panels floating on its own.
        const QWidget* top = widget->window();
        if (top != &window_ && !window_.isAncestorOf(top))
            return false;
        event->accept();
        return true;
    }

private:
    static bool keepsOwnKeys(const QWidget& widget) {
        if (widget.property(ThroughProperty).toBool())
            return false;
        return qobject_cast<const QAbstractItemView*>(&widget) ||
               qobject_cast<const QComboBox*>(&widget) ||
               qobject_cast<const QAbstractSpinBox*>(&widget);
    }

    QWidget& window_;
    QList<QKeySequence> keys_;
};

// "pedal A" reads "Pedal A" at the start of a tooltip or a table's row.
QString capitalised(QString text) {
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

QKeySequence pedalKey(int control) {
    if (control < 0 || control >= copedent::ControlCount)
        return {};
    return QKeySequence(Keys.at(static_cast<std::size_t>(control)));
}

QList<QAction*> addPedalKeys(QWidget& window, std::span<const PedalButton> buttons) {
    QList<QAction*> actions;
    for (const PedalButton& pedal : buttons) {
        const QKeySequence key = pedal.key;
        auto* action = new QAction(capitalised(pedal.name), &window);
        action->setObjectName(QStringLiteral("key ") + pedal.name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        // Not repeated while the key is held: a held key would engage and
        // release the pedal over and over.
        action->setAutoRepeat(false);
        QAbstractButton* button = pedal.button;
        // The button's own click, the route a mouse click takes.
        QObject::connect(action, &QAction::triggered, button, [button] { button->click(); });
        window.addAction(action);
        button->setProperty(KeyProperty, key);
        button->setToolTip(
            QStringLiteral("%1 (key %2)")
                .arg(capitalised(pedal.name), key.toString(QKeySequence::NativeText)));
        actions.append(action);
    }
    QList<QKeySequence> keys;
    for (const QAction* action : actions)
        keys << action->shortcut();
    new OwnKeysKeeper(window, keys);
    return actions;
}

QAction* addHalfStopKey(QWidget& window, const QString& name, const QKeySequence& key,
                        std::function<void()> shiftClick) {
    const QKeySequence shifted(key[0].key() | Qt::SHIFT);
    auto* action = new QAction(capitalised(name) + QStringLiteral(" to its half stop"), &window);
    action->setObjectName(QStringLiteral("half key ") + name);
    action->setShortcut(shifted);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(false);
    QObject::connect(action, &QAction::triggered, &window, std::move(shiftClick));
    window.addAction(action);
    return action;
}

void letPedalKeysThrough(QWidget& widget) {
    widget.setProperty(ThroughProperty, true);
}

QKeySequence pedalKeyOf(const QAbstractButton& button) {
    return button.property(KeyProperty).value<QKeySequence>();
}

} // namespace tolvane::view
