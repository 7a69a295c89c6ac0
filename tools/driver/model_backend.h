// The headless back end: a person's acts go straight into the controls as
// their user operations. It needs no window system and none of Qt; an export
// is painted by the exporter it is given, and without one it has none.
#pragma once

#include "backend.h"
#include "form/chord_controller.h"
#include "form/copedent_menu.h"
#include "form/tuning_controller.h"

#include <memory>

namespace tolvane::driver {

// Writes an export of what the form holds (painted_export.h); returns the
// error text, empty on success.
class Exporter {
public:
    virtual ~Exporter() = default;
    virtual std::string exportFile(TSteelGuitar& form, const ExportRequest& request,
                                   const std::string& path) = 0;
};

class ModelBackend : public Backend {
public:
    // The exporter, when given, must outlive the back end.
    explicit ModelBackend(Exporter* exporter = nullptr);
    ~ModelBackend() override;

    TSteelGuitar& form() override { return *form_; }
    bool isVisible(const Control& control) override;

    void click(Control& control) override;
    void shiftClick(Button& button) override;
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

    std::vector<std::string> chordNames(int fret, const std::vector<int>& strings) override;
    std::vector<std::string> gripLines(int root, const theory::ChordType& type) override;

    void setReference(int tenths) override;
    void setSweetening(int percent) override;
    void setOffset(int tenths) override;
    std::string setOverride(copedent::ChartPlace place, int tenths) override;
    std::string clearOverride(copedent::ChartPlace place) override;
    void setDrop(copedent::DropPlace place, int tenths) override;
    void clearDrop(copedent::DropPlace place) override;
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
    CopedentMenu menu_;
    UnsavedAnswer unsavedAnswer_ = UnsavedAnswer::Discard;
    // The chord tools over the form, as the window's own panel has them.
    std::unique_ptr<ChordToolsController> chords_;
    std::unique_ptr<TuningController> tuning_;
    Exporter* exporter_;
};

} // namespace tolvane::driver
