/*
 * Wraps kissfft's real transforms: plan() checks the size and builds one plan per direction, and
 * each transform checks its spans first because kissfft receives bare pointers. Copying builds
 * fresh plans from the size alone.
 */
#include "audio/fft.h"

#include <kiss_fftr.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace tolvane::audio {
namespace {

kiss_fftr_state* plan(int size, bool inverse) {
    // kissfft packs the reals into size / 2 complex points, hence the even size: 8 gives 4 points
    // and 5 bins.
    if (size < 2 || size % 2 != 0)
        throw std::invalid_argument("RealFft: the size must be even and at least 2");
    kiss_fftr_state* p = kiss_fftr_alloc(size, inverse ? 1 : 0, nullptr, nullptr);
    if (!p)
        throw std::bad_alloc();
    return p;
}

// kissfft's complex type is two floats, real then imaginary, as
// std::complex<float> is required to be.
static_assert(sizeof(kiss_fft_cpx) == sizeof(std::complex<float>));

} // namespace

void RealFft::Free::operator()(kiss_fftr_state* p) const {
    kiss_fftr_free(p);
}

// If the second plan throws, forward_ already owns the first and frees it.
RealFft::RealFft(int size) : size_(size), forward_(plan(size, false)), inverse_(plan(size, true)) {}

RealFft::RealFft(const RealFft& other) : RealFft(other.size_) {}

RealFft& RealFft::operator=(const RealFft& other) {
    // The new plans exist before anything moves, so a failed allocation leaves this object
    // unchanged.
    if (this != &other)
        *this = RealFft(other.size_);
    return *this;
}

void RealFft::forward(std::span<const float> time, std::span<std::complex<float>> spectrum) const {
    if (time.size() < static_cast<std::size_t>(size_) ||
        spectrum.size() < static_cast<std::size_t>(bins()))
        throw std::invalid_argument("RealFft::forward: buffers too small");
    kiss_fftr(forward_.get(), time.data(), reinterpret_cast<kiss_fft_cpx*>(spectrum.data()));
}

void RealFft::inverse(std::span<const std::complex<float>> spectrum, std::span<float> time) const {
    // Longer spans pass; samples past size() stay untouched.
    if (time.size() < static_cast<std::size_t>(size_) ||
        spectrum.size() < static_cast<std::size_t>(bins()))
        throw std::invalid_argument("RealFft::inverse: buffers too small");
    kiss_fftri(inverse_.get(), reinterpret_cast<const kiss_fft_cpx*>(spectrum.data()), time.data());
}

} // namespace tolvane::audio
