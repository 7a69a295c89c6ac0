// How the window meets screen readers beyond the names its widgets carry:
// the main window reads as a frame; buttons tell whether they are pressed
// and what their indicator shows; and every act a screen reader can perform
// on a widget (press, toggle, setting or editing text) reaches the control as
// the same person's act would, through its user operation, or is not offered.
// The form's announcements are spoken through a status object of the window.
#pragma once

#include "controls/controls.h"

#include <QObject>
#include <QString>

class QWidget;

namespace tolvane::view {

// Puts the window's accessible interfaces in place of Qt's own. Call before
// the first widget is asked for its interface; calling again does nothing.
void installAccessibility();

// Speaks what the form announces. It draws nothing: to a screen reader it is
// the window's last child, a notification named by the latest sentence.
class SpokenStatus : public QObject {
public:
    SpokenStatus(Form& form, QWidget& window);

    QWidget& window() const { return window_; }
    const QString& text() const { return text_; }

private:
    void speak(std::string_view sentence);

    QWidget& window_;
    QString text_;
    Connection<std::string_view> announced_;
};

} // namespace tolvane::view
