// The form as the window's Copedent menu sees it: view::CopedentHost over
// TSteelGuitar and the app's own ways of putting a copedent in force, so the
// menu loads presets, files and charts exactly as the driver's headless back
// end does. Glue for the executables (the application's entry, the driver,
// the window tests); no Qt.
#pragma once

#include "form/steel.h"
#include "view/copedent_host.h"

namespace tolvane {

class FormCopedentHost : public view::CopedentHost {
public:
    explicit FormCopedentHost(TSteelGuitar& form) : form_(form) {}

    const copedent::Copedent& copedent() const override { return form_.copedent(); }
    std::string choosePreset(std::string_view name) override;
    std::string openFile(const std::filesystem::path& path) override;
    std::string pasteChart(std::string_view chart) override;
    void apply(const copedent::Copedent& copedent) override;
    Signal<>& changed() override { return form_.copedentChanged; }

private:
    TSteelGuitar& form_;
};

} // namespace tolvane
