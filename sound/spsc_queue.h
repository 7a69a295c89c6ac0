// A queue between exactly two threads, one that only pushes and one that
// only pops, with no lock and no allocation after construction: the way the
// window hands events to the audio thread and the audio thread hands
// readings back. Holds up to Capacity trivially copyable values; a push onto
// a full queue fails and leaves it as it was.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace tolvane::sound {

template <typename T, std::size_t Capacity> class SpscQueue {
    static_assert(std::has_single_bit(Capacity), "a power of two, so that indexes wrap freely");
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // The producer's side.
    bool push(const T& value) {
        const std::size_t write = write_.load(std::memory_order_relaxed);
        if (write - read_.load(std::memory_order_acquire) == Capacity)
            return false;
        slots_[write % Capacity] = value;
        write_.store(write + 1, std::memory_order_release);
        return true;
    }

    // The consumer's side.
    bool pop(T& value) {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire))
            return false;
        value = slots_[read % Capacity];
        read_.store(read + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> slots_{};
    // Apart, so that the two threads do not share a cache line.
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

} // namespace tolvane::sound
