// The window that realises a form: one widget for each control, built from
// the controls' own layout properties (place, size, caption, font, colour,
// tab order, visibility), so it works for any tree of controls.
#pragma once

#include "binding.h"
#include "controls/controls.h"

#include <QWidget>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvane::view {

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    Form& form() const { return form_; }
    // The widget that shows the named control, or nullptr.
    QWidget* widgetFor(std::string_view name) const;

private:
    QWidget* build(Control& control, QWidget* parent);
    void applyTabOrder(const Control& parent);

    Form& form_;
    std::unordered_map<std::string_view, QWidget*> widgets_;
    std::vector<std::unique_ptr<Binding>> bindings_; // the form's and every widget's
};

} // namespace tolvane::view
