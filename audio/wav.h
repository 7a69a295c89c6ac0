// WAV files: writing the program's own (RIFF, 16-bit PCM, mono) and reading
// what a player brings to the tuner (16-bit PCM or 32-bit float, mono or
// stereo, 8 to 192 kHz). Both work on bytes in memory. Reading gives the
// sound, stereo mixed to mono, or one message saying what is wrong; it never
// reads past the bytes it is given and sizes nothing from a header before
// checking it against the bytes present. Writing to disk safely (a temporary
// name renamed into place) and showing the message are the caller's business.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tolvane::audio {

// A sound file of minutes is a few megabytes; anything bigger is refused
// before it is read.
inline constexpr std::size_t MaxWavBytes = std::size_t{64} * 1024 * 1024;
inline constexpr int MinWavRate = 8000;
inline constexpr int MaxWavRate = 192000;

// Mono samples, nominally in [-1, 1], at a rate in Hz.
struct Sound {
    int rate = 0;
    std::vector<float> samples;
};

// A sound read, or the message saying why there is none.
class WavResult {
public:
    WavResult(Sound sound) : value_(std::move(sound)) {}
    static WavResult failure(std::string message) { return WavResult(Message{std::move(message)}); }

    bool ok() const { return std::holds_alternative<Sound>(value_); }
    explicit operator bool() const { return ok(); }
    // Only when ok(); std::bad_variant_access otherwise.
    const Sound& sound() const { return std::get<Sound>(value_); }
    Sound&& takeSound() && { return std::get<Sound>(std::move(value_)); }
    // Empty when ok().
    std::string_view error() const {
        const auto* message = std::get_if<Message>(&value_);
        return message ? std::string_view(message->text) : std::string_view();
    }

private:
    struct Message {
        std::string text;
    };
    explicit WavResult(Message message) : value_(std::move(message)) {}
    std::variant<Sound, Message> value_;
};

// The bytes of a WAV file: a 44-byte header (RIFF, fmt, data), then 16-bit
// little-endian PCM, mono, at `rate` Hz. Samples are clipped to [-1, 1] and
// rounded to the nearest of -32767 to 32767; NaN is written as 0.
std::string toWav(std::span<const float> samples, int rate);

// Reads a file's bytes. Chunks other than fmt and data are skipped; the
// first fmt and data chunks count. The message says what is wrong and, for a
// chunk, at which byte.
WavResult readWav(std::string_view bytes);

// Reads a file: refuses what is missing, not a regular file, unreadable or
// bigger than MaxWavBytes before reading it, then readWav(). Every message
// starts with the path.
WavResult loadWav(const std::filesystem::path& path);

} // namespace tolvane::audio
