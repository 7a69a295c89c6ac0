// A real-input FFT of one size, the one transform the pitch detector and the
// measurements around it need. It owns kissfft's plans (forward and inverse)
// and nothing else: the caller owns the buffers, so that a transform in a
// real-time path allocates nothing. kissfft stays out of every header.
#pragma once

#include <complex>
#include <memory>
#include <span>

struct kiss_fftr_state;

namespace tolvane::audio {

class RealFft {
public:
    // `size` is even and at least 2.
    explicit RealFft(int size);
    RealFft(const RealFft& other);
    RealFft& operator=(const RealFft& other);
    RealFft(RealFft&&) noexcept = default;
    RealFft& operator=(RealFft&&) noexcept = default;
    ~RealFft() = default;

    int size() const { return size_; }
    int bins() const { return size_ / 2 + 1; }

    // `time` holds size() samples, `spectrum` bins() values.
    void forward(std::span<const float> time, std::span<std::complex<float>> spectrum) const;
    // The inverse, not normalised: forward then inverse scales by size().
    void inverse(std::span<const std::complex<float>> spectrum, std::span<float> time) const;

private:
    struct Free {
        void operator()(kiss_fftr_state* plan) const;
    };
    int size_;
    std::unique_ptr<kiss_fftr_state, Free> forward_;
    std::unique_ptr<kiss_fftr_state, Free> inverse_;
};

} // namespace tolvane::audio
