// A change notification that a control owns and a view subscribes to.
//
// Controls announce each property change once, after the new value is in
// place; subscribers only mirror it. The control does not know who listens,
// and any number may listen: a slot may connect or disconnect others, or
// itself, while the signal is being emitted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace tolvane {

template <typename... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    // Returns an id for disconnect().
    int connect(Slot slot) {
        slots_.emplace_back(++lastId_, std::move(slot));
        return lastId_;
    }

    void disconnect(int id) {
        for (auto& entry : slots_) {
            if (entry.first == id)
                entry.first = 0; // a slot may be running: removed once no emit is
        }
        if (emitting_ == 0)
            compact();
        else
            disconnectedDuringEmit_ = true;
    }

    // Slots connected during the emit are not called by it.
    void emit(Args... args) {
        ++emitting_;
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (slots_[i].first != 0)
                slots_[i].second(args...);
        }
        // A grid announces every cell it changes: the common emit must stay cheap.
        if (--emitting_ == 0 && disconnectedDuringEmit_) {
            disconnectedDuringEmit_ = false;
            compact();
        }
    }

    bool empty() const {
        return std::none_of(slots_.begin(), slots_.end(),
                            [](const auto& entry) { return entry.first != 0; });
    }

private:
    void compact() {
        std::erase_if(slots_, [](const auto& entry) { return entry.first == 0; });
    }

    // A deque, so that a slot connected during an emit never moves the one running.
    std::deque<std::pair<int, Slot>> slots_;
    int lastId_ = 0;
    int emitting_ = 0;
    bool disconnectedDuringEmit_ = false;
};

// Keeps one slot connected to a signal for as long as the connection lives.
// The signal must outlive it, as a form outlives its window.
template <typename... Args> class Connection {
public:
    Connection() = default;
    Connection(Signal<Args...>& signal, typename Signal<Args...>::Slot slot)
        : signal_(&signal), id_(signal.connect(std::move(slot))) {}
    ~Connection() { reset(); }
    Connection(Connection&& other) noexcept
        : signal_(std::exchange(other.signal_, nullptr)), id_(other.id_) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            reset();
            signal_ = std::exchange(other.signal_, nullptr);
            id_ = other.id_;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void reset() {
        if (signal_)
            signal_->disconnect(id_);
        signal_ = nullptr;
    }

private:
    Signal<Args...>* signal_ = nullptr;
    int id_ = 0;
};

} // namespace tolvane
