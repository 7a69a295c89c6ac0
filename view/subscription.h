// Ties a subscriber to one signal of a control for as long as the subscriber
// lives. The control must outlive it, as a form outlives its window.
#pragma once

#include "controls/signal.h"

namespace tolvane::view {

// Keeps a widget subscribed to one of its control's signals for as long as
// the widget lives.
template <typename... Args> class Subscription {
public:
    Subscription() = default;
    Subscription(Signal<Args...>& signal, typename Signal<Args...>::Slot slot)
        : signal_(&signal), id_(signal.connect(std::move(slot))) {}
    ~Subscription() {
        if (signal_)
            signal_->disconnect(id_);
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    Signal<Args...>* signal_ = nullptr;
    int id_ = 0;
};

} // namespace tolvane::view
