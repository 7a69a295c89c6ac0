/*
 * Runs a handler between its started and finished announcements, counting the nesting in depth_,
 * and catches exceptions at the outermost level alone.
 */
#include "dispatcher.h"

#include <exception>

namespace tolvane {

namespace {

// Restores the depth, and announces the end, however the handler leaves.
class HandlerScope {
public:
    HandlerScope(Dispatcher& dispatcher, int& depth, std::string_view name)
        : dispatcher_(dispatcher), depth_(depth), name_(name) {
        ++depth_;
    }
    ~HandlerScope() {
        // Counting down first makes the end report its start's depth: an outermost handler starts
        // at 0, runs at 1 and finishes at 0.
        --depth_;
        dispatcher_.finished.emit(name_, depth_);
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    Dispatcher& dispatcher_;
    int& depth_;
    std::string_view name_;
};

} // namespace

void Dispatcher::run(const Handler& handler, Control* sender) {
    if (!handler)
        return;
    started.emit(handler.name, depth_);
    const bool outermost = depth_ == 0;
    if (!outermost) {
        HandlerScope scope(*this, depth_, handler.name);
        handler.run(sender);
        return;
    }
    try {
        // The scope sits inside the try, so unwinding restores the depth and emits finished before
        // a catch block emits failed.
        HandlerScope scope(*this, depth_, handler.name);
        handler.run(sender);
    } catch (const std::exception& error) {
        failed.emit(error.what());
    } catch (...) {
        failed.emit("unknown error in " + handler.name);
    }
}

} // namespace tolvane
