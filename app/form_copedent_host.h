// The form as the window's Copedent menu sees it: view::CopedentHost over
// the menu's headless state (form/copedent_menu.h) of TSteelGuitar, so the
// menu loads presets, files and charts exactly as the driver's headless back
// end does, and saves through the view's whole-file writer. Glue for the
// executables (the application's entry, the driver, the window tests).
#pragma once

#include "form/copedent_menu.h"
#include "form/steel.h"
#include "view/copedent/copedent_host.h"

namespace tolvane {

class FormCopedentHost : public view::CopedentHost {
public:
    explicit FormCopedentHost(TSteelGuitar& form);

    CopedentMenu& menu() { return menu_; }

    const copedent::Copedent& copedent() const override { return menu_.copedent(); }
    const std::optional<std::filesystem::path>& file() const override { return menu_.file(); }
    bool modified() const override { return menu_.modified(); }
    const copedent::Copedent& saved() const override { return menu_.saved(); }
    std::string title() const override { return menu_.title(); }
    std::string choosePreset(std::string_view name) override;
    std::string openFile(const std::filesystem::path& path) override;
    std::string pasteChart(std::string_view chart) override;
    void apply(const copedent::Copedent& copedent) override;
    void restore(const copedent::Copedent& copedent) override;
    std::string save(const std::filesystem::path& path) override;
    Signal<>& changed() override { return menu_.copedentChanged; }
    Signal<>& fileChanged() override { return menu_.fileChanged; }
    Signal<>& modifiedChanged() override { return menu_.modifiedChanged; }

private:
    CopedentMenu menu_;
};

} // namespace tolvane
