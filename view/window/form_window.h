// The window that realises a form: one widget for each control, built from
// the controls' own layout properties (place, size, caption, font, colour,
// tab order, visibility), so it works for any tree of controls. The controls
// sit on a surface inside a scroll area. The surface takes the room the
// window gives: the form's grid widens or narrows with it (every column in
// view, its text growing with the columns up to a limit), and the controls
// around it keep their places relative to it; at the form's own size every
// control is where the layout puts it. Below the smallest board that still
// reads, the surface scrolls.
#pragma once

#include "binding.h"
#include "controls/controls.h"
#include "widgets.h"

#include <QWidget>

class QScrollArea;

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvane::view {

class FormWindow : public QWidget, public ControlWidget {
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    // The form's caption is the window's title, which is also its name to
    // a screen reader; the window is shown by the application, not at its
    // making.
    QWidget& widget() override { return *this; }
    void showCaption() override;
    void showVisible(bool visible) override;
    void showSpokenName(const QString&) override {}

    Form& form() const { return form_; }
    // The widget that shows the named control, or nullptr.
    QWidget* widgetFor(std::string_view name) const;

    // Places and sizes the window to lie within an available screen area
    // (a screen's geometry less its panels): its own size where that fits,
    // else the area's, with the form scrolling inside. Leaves a window that
    // fits exactly as it was.
    void fitInto(const QRect& available);
    // The window's size for a room of that size: its own where it fits, else
    // the room's, with scroll bars where the form does not fit.
    QSize sizeToFit(const QSize& room) const;
    // The area the form scrolls in.
    QScrollArea* scrollArea() const { return scrollArea_; }
    // The smallest surface the controls are laid out on; a smaller room
    // scrolls.
    QSize smallestSize() const;

private:
    // Lays the controls out on a surface of that size.
    void layOut(const QSize& size);
    QWidget* build(Control& control, QWidget* parent);
    void followLayout();
    void applyTabOrder(const Control& parent);
    void applyFonts();

    Form& form_;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* surface_ = nullptr;
    std::unordered_map<std::string_view, QWidget*> widgets_;
    std::unordered_map<std::string_view, ControlWidget*> shown_;
    GridWidget* board_ = nullptr; // the form's first grid, which takes the room
    QFont boardFont_;
    std::vector<std::unique_ptr<Binding>> bindings_; // the form's and every widget's
    Connection<Control&> added_;
    Connection<> moved_;
    int grown_ = 0; // how much taller the window was made for a taller form
};

// Resizes a top-level window to `size` and moves it, frame included, within
// the available area.
void fitWindowInto(QWidget& window, const QSize& size, const QRect& available);

// Runs `fit` now and, for a window not yet on the screen, once more as it is
// first exposed: a window manager frames a window only as it maps it, and
// until then the frame measures nothing. A later call replaces an earlier
// one still waiting.
void fitNowAndOnceFramed(QWidget& window, std::function<void()> fit);

} // namespace tolvane::view
