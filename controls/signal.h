// A change notification that a control owns and a view subscribes to.
//
// Controls announce each property change once, after the new value is in
// place; subscribers only mirror it. The control does not know who listens.
#pragma once

#include <functional>
#include <utility>
#include <vector>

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
        std::erase_if(slots_, [id](const auto& entry) { return entry.first == id; });
    }

    void emit(Args... args) const {
        for (const auto& entry : slots_)
            entry.second(args...);
    }

private:
    std::vector<std::pair<int, Slot>> slots_;
    int lastId_ = 0;
};

} // namespace tolvane
