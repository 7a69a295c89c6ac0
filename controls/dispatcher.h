// The one place through which every event handler runs.
//
// A handler is a name and a callable. The dispatcher announces each start
// with the handler's name and how many handlers are still running around it
// (the driver's trace prints that), and each end; and it is the event loop's
// safety net: an exception that escapes the outermost handler is caught here,
// announced, and the program goes on. A handler fired from inside another
// runs to its end before the caller continues; an exception in it unwinds the
// whole chain up to the outermost handler, as it would in any event loop.
//
// Any number of observers may listen (the application's error box, the
// driver's trace, a test): each holds a Connection for as long as it listens.
#pragma once

#include "base/signal.h"

#include <functional>
#include <string>
#include <string_view>

namespace tolvane {

class Control;

struct Handler {
    std::string name;
    std::function<void(Control* sender)> run;

    explicit operator bool() const { return static_cast<bool>(run); }
};

class Dispatcher {
public:
    // As each handler starts; depth 0 for a handler that no other handler is
    // running around.
    Signal<std::string_view, int> started;
    // As each handler ends, normally or by an error, with its start's depth.
    Signal<std::string_view, int> finished;
    // The text of an error that escaped the outermost handler.
    Signal<std::string_view> failed;

    void run(const Handler& handler, Control* sender);

    int depth() const { return depth_; }

private:
    int depth_ = 0;
};

} // namespace tolvane
