// A typed property of a panel's controls: one value, one change signal, and
// the handler a person's write runs. Like the controls of controls.h, it keeps
// what the program does apart from what a person does:
// - set() is the program's write: unchanged, it returns; otherwise it assigns
//   and announces the change once;
// - userSet() is a person's write (a tick, a spin box, a row chosen): the
//   program's write, then the handler, also when the value is unchanged, as a
//   list's click runs again on the item already selected.
// A view mirrors `changed` into its widget and sends only a person's acts
// back through userSet().
#pragma once

#include "base/signal.h"

#include <functional>
#include <utility>

namespace tolvane {

template <typename T> class Property {
public:
    Property() = default;
    explicit Property(T initial) : value_(std::move(initial)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const T& get() const { return value_; }

    void set(T value) {
        if (value == value_)
            return;
        value_ = std::move(value);
        changed.emit();
    }

    void userSet(T value) {
        set(std::move(value));
        if (onUser)
            onUser();
    }

    Signal<> changed;
    // What a person's write does beyond the value; the panel's controller sets it.
    std::function<void()> onUser;

private:
    T value_{};
};

} // namespace tolvane
