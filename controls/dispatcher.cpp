#include "dispatcher.h"

#include <exception>

namespace tolvane {

namespace {

// Restores the depth however the handler leaves.
class DepthScope {
public:
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

} // namespace

void Dispatcher::run(const Handler& handler, Control* sender) {
    if (!handler)
        return;
    if (onStart)
        onStart(handler.name, depth_);
    const bool outermost = depth_ == 0;
    DepthScope scope(depth_);
    if (!outermost) {
        handler.run(sender);
        return;
    }
    try {
        handler.run(sender);
    } catch (const std::exception& error) {
        if (onError)
            onError(error.what());
    } catch (...) {
        if (onError)
            onError("unknown error in " + handler.name);
    }
}

} // namespace tolvane
