// What the sound server really plays, timed where it leaves the server: the
// default sink's monitor recorded on a thread of its own in 1 ms blocks,
// each sample stamped with the moment its block arrived less the samples
// that follow it in the block. The benchmarks mark a moment (a click) and
// ask for the first non-silent sample after it; the recording's own delay
// is the same for every stream measured, so figures from one run compare.
#pragma once

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tolvane::bench {

class Monitor {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Rate = 48000;
    static constexpr int Block = 48;
    // About -80 dBFS: far under any note's first millisecond, far over the
    // monitor's silence (exact zeros).
    static constexpr float Threshold = 1e-4F;

    Monitor() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, Rate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = Block * sizeof(float);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "tolvane-bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                                "monitor", &spec, nullptr, &attr, &error);
        if (stream_)
            thread_ = std::thread([this] { run(); });
    }
    ~Monitor() {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        if (stream_)
            pa_simple_free(stream_);
    }
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    bool ok() const { return stream_ != nullptr; }

    // The first sample above the threshold stamped at or after `since`.
    std::optional<Clock::time_point> firstSoundAfter(Clock::time_point since,
                                                     std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        mark_ = since;
        found_.reset();
        armed_ = true;
        changed_.wait_for(lock, timeout, [this] { return found_.has_value(); });
        armed_ = false;
        return found_;
    }

    // Waits until the monitor has been silent for `quiet`.
    bool waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            {
                std::lock_guard lock(mutex_);
                if (lastLoud_ + quiet < Clock::now())
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void run() {
        std::vector<float> block(Block);
        const auto sample =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Rate));
        while (running_) {
            int error = 0;
            if (pa_simple_read(stream_, block.data(), block.size() * sizeof(float), &error) < 0)
                return;
            const Clock::time_point now = Clock::now();
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < block.size(); ++i) {
                if (std::abs(block[i]) <= Threshold)
                    continue;
                const Clock::time_point at = now - sample * static_cast<int>(block.size() - i);
                lastLoud_ = std::max(lastLoud_, at);
                if (armed_ && !found_ && at >= mark_) {
                    found_ = at;
                    changed_.notify_all();
                }
            }
        }
    }

    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    Clock::time_point mark_{};
    Clock::time_point lastLoud_{};
    std::optional<Clock::time_point> found_;
};

// The figures of one set of waits: the median and the jitter (the standard
// deviation), with the spread of the middle 90 %.
struct Spread {
    double median = 0;
    double jitter = 0;
    double p5 = 0;
    double p95 = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    double mean = 0;
    for (const double v : values)
        mean += v;
    mean /= static_cast<double>(n);
    double square = 0;
    for (const double v : values)
        square += (v - mean) * (v - mean);
    s.jitter = std::sqrt(square / static_cast<double>(n));
    s.p5 = values[n * 5 / 100];
    s.p95 = values[std::min(n - 1, n * 95 / 100)];
    return s;
}

} // namespace tolvane::bench
