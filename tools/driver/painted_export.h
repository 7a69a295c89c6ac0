// Exports for the headless back end, painted as the window's File menu
// paints them: the board's picture is the grid widget the window shows,
// built over the same grid control as the window's own, so both back ends
// write the same picture.
#pragma once

#include "model_backend.h"

#include <array>
#include <memory>

class QApplication;

namespace tolvane::driver {

class PaintedExport : public Exporter {
public:
    PaintedExport();
    ~PaintedExport() override;

    std::string exportFile(TSteelGuitar& form, const ExportRequest& request,
                           const std::string& path) override;

private:
    // Fonts and painting need an application object; the first export makes
    // one, on the offscreen platform, unless the process has one already.
    int qtArgc_ = 3;
    std::array<char*, 4> qtArgv_{};
    std::unique_ptr<QApplication> painting_;
};

} // namespace tolvane::driver
