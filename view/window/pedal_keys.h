// The pedals and knee levers from the keyboard: one key each, that presses
// the control's button in the window as a click does, so that the form's
// handler runs once and screen readers hear what a click tells them. The
// keys are the window's shortcuts: a text field that has the focus keeps
// every letter and digit typed into it, as Qt gives a line edit or a spin
// box a printable key before any shortcut; so does a list, a drop-down or a
// table, whose letters move through it.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QAbstractButton;
class QAction;
class QWidget;

namespace tolvane::view {

// The key of a control, in the window's order (copedent::ControlCaptions):
// a pedal's own name (A, B, C, 4 to 8) and the vertical lever's (K); the
// side levers on the keyboard's bottom row, the left knee's on the left (Z
// moves it left, X right) and the right knee's on the right (N, M).
QKeySequence pedalKey(int control);

struct PedalButton {
    QAbstractButton* button;
    QString name; // "pedal A", "knee lever LKL"
    QKeySequence key;
};

// Gives `window` one action a control, named after it and bound to its key
// in the whole window (its panels included), that clicks its button; and
// tells the key in each button's tooltip. `buttons` in the window's order.
// Returns the actions, in the same order.
QList<QAction*> addPedalKeys(QWidget& window, std::span<const PedalButton> buttons);

// Gives `window` the action of Shift with a control's key, that puts the
// control at its half stop (or releases it from there) through `shiftClick`.
QAction* addHalfStopKey(QWidget& window, const QString& name, const QKeySequence& key,
                        std::function<void()> shiftClick);

// Lets the pedals' keys through a widget whose own keys would otherwise keep
// them: the fretboard, a table whose letters and digits mean nothing of its
// own. Everywhere else, a list, a drop-down, a table or a spin box with the
// focus keeps the letters and digits typed, as they do in any such widget.
void letPedalKeysThrough(QWidget& widget);

// The key addPedalKeys gave the button, or none: what screen readers tell
// as the key of the button's press.
QKeySequence pedalKeyOf(const QAbstractButton& button);

} // namespace tolvane::view
