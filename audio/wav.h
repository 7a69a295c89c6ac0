// WAV files: writing the program's own (RIFF, 16-bit PCM, mono) and reading
// what a player brings to the tuner (16-bit PCM or 32-bit float, mono or
// stereo, 8 to 192 kHz). Both work on bytes in memory. Reading gives the
// sound, stereo mixed to mono, or one message saying what is wrong; it never
// reads past the bytes it is given and sizes nothing from a header before
// checking it against the bytes present. Writing to disk safely (a temporary
// name renamed into place) and showing the message are the caller's business.
#pragma once

#include "base/result.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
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
using WavResult = base::Result<Sound>;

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
