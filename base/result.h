// A value read, or the one message saying why there is none: what every
// reader of a file gives (a copedent, a sound), so that each caller tests,
// takes and reports the same way.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tolvane::base {

template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string message) { return Result(Message{std::move(message)}); }

    bool ok() const { return std::holds_alternative<T>(value_); }
    explicit operator bool() const { return ok(); }
    // Only when ok(); std::bad_variant_access otherwise.
    const T& value() const { return std::get<T>(value_); }
    T&& takeValue() && { return std::get<T>(std::move(value_)); }
    // Empty when ok().
    std::string_view error() const {
        const auto* message = std::get_if<Message>(&value_);
        return message ? std::string_view(message->text) : std::string_view();
    }

private:
    struct Message {
        std::string text;
    };
    explicit Result(Message message) : value_(std::move(message)) {}
    std::variant<T, Message> value_;
};

} // namespace tolvane::base
