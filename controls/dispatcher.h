// The one place through which every event handler runs.
//
// A handler is a name and a callable. The dispatcher reports each start with
// the handler's name and how many handlers are still running around it (the
// driver's trace prints that), and it is the event loop's safety net: an
// exception that escapes the outermost handler is caught here, reported, and
// the program goes on. A handler fired from inside another runs to its end
// before the caller continues; an exception in it unwinds the whole chain up
// to the outermost handler, as it would in any event loop.
#pragma once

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
    // Called as each handler starts; depth 0 for a handler that no other
    // handler is running around.
    std::function<void(std::string_view handler, int depth)> onStart;
    // Called with the text of an error that escaped the outermost handler.
    std::function<void(std::string_view message)> onError;

    void run(const Handler& handler, Control* sender);

    int depth() const { return depth_; }

private:
    int depth_ = 0;
};

} // namespace tolvane
