// Start-up without a display. QApplication connects to the window system
// while it is constructed, and when no platform can be brought up Qt prints
// a page of plugin diagnostics and aborts (a core dump for a missing
// DISPLAY). While a DisplayGuard lives, Qt's messages are held back; if the
// platform fails, the player gets one line naming what to do and exit
// status 1. If the application starts, the held messages are printed as Qt
// would have printed them.
#pragma once

#include <QtGlobal>

namespace tolvane::entry {

// The line printed, without its newline.
inline constexpr const char* kNoDisplayMessage =
    "tolvane: cannot open a display; run it from a desktop session, or set DISPLAY";

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard(); // prints the held messages
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace tolvane::entry
