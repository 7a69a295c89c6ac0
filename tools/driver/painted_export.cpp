/*
 * Runs an export through exportTo, first giving a process without an application object one that
 * stays for later exports.
 */
#include "painted_export.h"

#include "app/export_tool.h"
#include "view/window/fonts.h"

#include <QApplication>

namespace tolvane::driver {

PaintedExport::PaintedExport() = default;

PaintedExport::~PaintedExport() = default;

std::string PaintedExport::exportFile(TSteelGuitar& form, const ExportRequest& request,
                                      const std::string& path) {
    if (!QCoreApplication::instance()) {
        static char name[] = "tolvane-driver";
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        // QApplication refers to the count and the argument array for as long as it lives, so both
        // are members, declared before painting_ and destroyed after it.
        qtArgc_ = 3;
        qtArgv_ = {name, platform, offscreen, nullptr};
        painting_ = std::make_unique<QApplication>(qtArgc_, qtArgv_.data());
        view::installFonts();
    }
    return exportTo(form, request, QString::fromStdString(path)).toStdString();
}

} // namespace tolvane::driver
