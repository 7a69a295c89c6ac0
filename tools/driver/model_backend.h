// The headless back end: a person's acts go straight into the controls as
// their user operations. It needs no window system; Qt comes in only to paint
// an export, on the offscreen platform.
#pragma once

#include "app/copedent_host.h"
#include "backend.h"

#include <array>
#include <memory>

class QApplication;

namespace tolvane::driver {

class ModelBackend : public Backend {
public:
    ModelBackend();
    ~ModelBackend() override;

    TSteelGuitar& form() override { return *form_; }
    bool isVisible(const Control& control) override;

    void click(Control& control) override;
    void select(ListBox& list, int index) override;
    void type(Edit& edit, const std::vector<std::string>& characters) override;
    void paste(Edit& edit, std::string_view text) override;
    void backspace(Edit& edit) override;
    void clear(Edit& edit) override;
    void fire(Button& button) override;

    std::string caption(const Label& label) override;
    std::string colorName(const Label& label) override;
    bool isChecked(const RadioButton& radio) override;
    std::string text(const Edit& edit) override;
    int selectedIndex(const ListBox& list) override;
    std::string cell(const StringGrid& grid, int col, int row) override;

    std::string choosePreset(std::string_view name) override;
    std::string openCopedentFile(const std::string& path) override;
    std::string copedentChart() override;
    std::string saveCopedent(const std::optional<std::string>& path) override;
    void setUnsavedAnswer(UnsavedAnswer answer) override { unsavedAnswer_ = answer; }
    std::string title() override;

    void setReference(int tenths) override;
    void setSweetening(int percent) override;
    void setOffset(int tenths) override;
    void setOverride(copedent::ChartPlace place, int tenths) override;
    void clearOverride(copedent::ChartPlace place) override;
    std::string tuningChart() override;
    std::string tunerReading(double hertz) override;
    std::string exportFile(const ExportRequest& request, const std::string& path) override;

    std::string screenshot(const std::string& file) override;
    bool canScreenshot() const override { return false; }

private:
    // What the window does before another copedent is loaded over unsaved
    // changes, answered as set: whether to go on.
    bool settleUnsavedChanges();

    std::unique_ptr<TSteelGuitar> form_;
    FormCopedentHost host_;
    UnsavedAnswer unsavedAnswer_ = UnsavedAnswer::Discard;
    // Fonts and painting need an application object; the first export makes
    // one, on the offscreen platform, unless the process has one already.
    int qtArgc_ = 3;
    std::array<char*, 4> qtArgv_{};
    std::unique_ptr<QApplication> painting_;
};

} // namespace tolvane::driver
