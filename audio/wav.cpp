/*
 * Turns mono float samples into the bytes of a WAV file and reads such bytes back, from memory or
 * from disk. Going out, toWav() clips and rounds each sample behind a fixed header. Coming in,
 * loadWav() checks the file on disk and hands its bytes to readWav(), which walks the chunks until
 * it holds one format and one block of data, then decodes frame by frame. The format must pass
 * readFormat() first, because the frame arithmetic and sampleAt() test none of it again. No state
 * outlives a call, and a refusal travels back as a message in the result.
 */
#include "audio/wav.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace tolvane::audio {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// WAVE_FORMAT_EXTENSIBLE names its sample format by a GUID whose first two
// bytes are the plain format tag and whose other fourteen are always these.
constexpr std::array<unsigned char, 14> GuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Shifts, not a memory copy, so the low byte comes first whatever the machine's own byte order.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Little-endian reads; the caller has checked that the bytes are there.
std::uint16_t get16(std::string_view b, std::size_t at) {
    // Through unsigned char first: where char is signed, a byte of 0x80 or more would extend its
    // sign and fill the upper byte with ones. The bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// The upper half is widened before the shift; left as a promoted int, a half of 0x8000 or more
// would be shifted into the sign bit.
std::uint32_t get32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(get16(b, at)) | static_cast<std::uint32_t>(get16(b, at + 2))
                                                          << 16;
}

// The id comes straight from the file and ends up in a message, so every byte outside printable
// ASCII becomes '?'. Bytes from 0x80 up fail the test whether char is signed or not.
std::string chunkName(std::string_view id) {
    std::string name;
    for (const char c : id)
        name += (c >= 0x20 && c < 0x7F) ? c : '?';
    return "'" + name + "'";
}

// Filled by readFormat() before its checks, so the fields mean something only once that returned
// nothing.
struct Format {
    std::uint16_t tag = 0; // FormatPcm or FormatFloat, extensible resolved
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// The fmt chunk's body checked on its own; the message, or nothing.
std::optional<std::string> readFormat(std::string_view body, Format& f) {
    if (body.size() < 16)
        return "the fmt chunk is " + std::to_string(body.size()) + " bytes, fewer than 16";
    f.tag = get16(body, 0);
    f.channels = get16(body, 2);
    f.rate = get32(body, 4);
    f.byteRate = get32(body, 8);
    f.blockAlign = get16(body, 12);
    f.bits = get16(body, 14);
    if (f.tag == FormatExtensible) {
        // The GUID starts at byte 24 and takes 16, hence 40. Its first two bytes then replace the
        // tag, so the checks below see an extensible file as a plain PCM or float one.
        if (body.size() < 40)
            return std::string("the extensible fmt chunk is too short for its sample format");
        const std::string_view guid = body.substr(24, 16);
        if (!std::equal(GuidTail.begin(), GuidTail.end(), guid.begin() + 2,
                        [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
            return std::string("unsupported sample format (an unknown extensible format)");
        f.tag = get16(guid, 0);
    }
    if (f.channels == 0)
        return std::string("the file has no channels");
    if (f.channels > 2)
        return std::to_string(f.channels) + " channels; only mono and stereo are read";
    if (f.rate == 0)
        return std::string("a sample rate of 0 Hz");
    // The message spells the limits out: change it together with MinWavRate and MaxWavRate.
    if (f.rate < MinWavRate || f.rate > MaxWavRate)
        return "a sample rate of " + std::to_string(f.rate) + " Hz, outside 8000 to 192000 Hz";
    // Past this test the tag alone tells the sample's width, which is what sampleAt() relies on.
    const bool pcm16 = f.tag == FormatPcm && f.bits == 16;
    const bool float32 = f.tag == FormatFloat && f.bits == 32;
    if (!pcm16 && !float32) {
        const std::string kind = f.tag == FormatPcm     ? "PCM"
                                 : f.tag == FormatFloat ? "floating-point"
                                                        : "format " + std::to_string(f.tag);
        return "unsupported sample format (" + std::to_string(f.bits) + "-bit " + kind +
               "); 16-bit PCM and 32-bit float are read";
    }
    // Two channels of 16 bits give 2 x 2 = 4 bytes a frame, and at 44100 Hz a byte rate of 176400.
    // The smallest align is 2, so a block align that equals it can be divided by in readWav().
    const unsigned align = f.channels * (f.bits / 8U);
    if (f.blockAlign != align)
        return "the header is inconsistent: a block align of " + std::to_string(f.blockAlign) +
               " bytes, where " + std::to_string(f.channels) + " channel(s) of " +
               std::to_string(f.bits) + " bits take " + std::to_string(align);
    if (f.byteRate != std::uint64_t{f.rate} * align)
        return "the header is inconsistent: a byte rate of " + std::to_string(f.byteRate) +
               ", where " + std::to_string(f.rate) + " Hz of " + std::to_string(align) +
               "-byte frames take " + std::to_string(std::uint64_t{f.rate} * align);
    return std::nullopt;
}

float sampleAt(std::string_view data, std::size_t at, const Format& f) {
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. A float is taken bit
    // for bit, so it may be infinite or NaN; readWav() tests for that after the mix.
    if (f.tag == FormatPcm)
        return static_cast<float>(static_cast<std::int16_t>(get16(data, at))) / 32768.0F;
    return std::bit_cast<float>(get32(data, at));
}

} // namespace

// An empty span gives the 44-byte header alone, which readWav() refuses for its empty data chunk.
std::string toWav(std::span<const float> samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own eight bytes, the tag and the size: 44 - 8 = 36. For 100
    // samples it is 236, in a file of 244 bytes.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, FormatPcm);
    put16(out, 1);
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (const float s : samples) {
        // NaN is caught first because std::clamp would pass it through, and std::lround has no
        // defined result for it. Infinities clamp to -1 or 1.
        const float clipped = std::isnan(s) ? 0.0F : std::clamp(s, -1.0F, 1.0F);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0F));
        put16(out, static_cast<std::uint16_t>(value));
    }
    return out;
}

WavResult readWav(std::string_view bytes) {
    if (bytes.size() > MaxWavBytes)
        return WavResult::failure("the file is " + std::to_string(bytes.size()) +
                                  " bytes, more than the 64 MiB a sound file may have");
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return WavResult::failure("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    // Stops as soon as both are found, in either order, so whatever follows them is not looked at.
    while (!(format && data)) {
        // Skipping the pad of an odd last chunk can leave `at` one past the end; testing with >=
        // keeps the subtraction below from wrapping round.
        if (at >= bytes.size())
            return WavResult::failure(format ? "no data chunk" : "no fmt chunk");
        if (bytes.size() - at < 8)
            return WavResult::failure("a chunk header cut off at byte " + std::to_string(at));
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = get32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t present = bytes.size() - body;
        // The claimed size is compared with what is left, before any substr(), which would quietly
        // shorten a chunk that claims too much.
        if (size > present) {
            if (id == "data")
                return WavResult::failure("the data chunk claims " + std::to_string(size) +
                                          " bytes, but the file holds only " +
                                          std::to_string(present) + " after its header");
            return WavResult::failure("the chunk " + chunkName(id) + " at byte " +
                                      std::to_string(at) + " claims " + std::to_string(size) +
                                      " bytes, but only " + std::to_string(present) + " follow");
        }
        if (id == "fmt " && !format) {
            Format f;
            if (auto problem = readFormat(bytes.substr(body, size), f))
                return WavResult::failure(std::move(*problem));
            format = f;
        } else if (id == "data" && !data) {
            data = bytes.substr(body, size);
        }
        // Chunks are padded to an even size; a last chunk may lack its pad.
        at = body + size + (size & 1U);
    }

    // Zero is a whole number of frames, so the remainder test below would let an empty chunk
    // through.
    if (data->empty())
        return WavResult::failure("the data chunk is empty");
    if (data->size() % format->blockAlign != 0)
        return WavResult::failure(
            "the data is cut off mid-sample: " + std::to_string(data->size()) +
            " bytes is not a whole number of " + std::to_string(format->blockAlign) +
            "-byte frames");

    // Also the offset of the second channel in a frame: in stereo float, frame 3 starts at byte 24
    // and its second sample at 28.
    const std::size_t width = format->bits / 8U;
    const std::size_t frames = data->size() / format->blockAlign;
    Sound sound;
    sound.rate = static_cast<int>(format->rate);
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t frame = i * format->blockAlign;
        float value = sampleAt(*data, frame, *format);
        // Halved before the sum: two finite channels always mix to a finite
        // sample, the loudest floats included.
        if (format->channels == 2)
            value = 0.5F * value + 0.5F * sampleAt(*data, frame + width, *format);
        // One test after the mix serves both channels, since an infinity or NaN in either survives
        // the sum. The number reported counts frames, not single channel samples.
        if (!std::isfinite(value))
            return WavResult::failure("sample " + std::to_string(i) + " is not a finite number");
        sound.samples[i] = value;
    }
    return sound;
}

WavResult loadWav(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before `error`, so that a missing file gets this short message even if the call also
    // set an error. Links are followed: one that leads nowhere counts as missing.
    if (status.type() == std::filesystem::file_type::not_found)
        return WavResult::failure(name + ": no such file");
    // A loop of links, a folder on the way that may not be searched: the
    // system's reason.
    if (error)
        return WavResult::failure(name + ": cannot be read: " + error.message());
    if (!std::filesystem::is_regular_file(status))
        return WavResult::failure(name + ": not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return WavResult::failure(name + ": cannot read the file's size");
    // The same limit as in readWav(), applied here to the size on disk so that the buffer below is
    // never allocated for a bigger file.
    if (size > MaxWavBytes)
        return WavResult::failure(name + ": the file is " + std::to_string(size) +
                                  " bytes, more than the 64 MiB a sound file may have");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return WavResult::failure(name + ": cannot be read");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives fewer bytes and is refused here; of one
    // that grew, only the first `size` bytes are read.
    if (in.bad() || static_cast<std::size_t>(in.gcount()) != bytes.size())
        return WavResult::failure(name + ": cannot be read");
    WavResult result = readWav(bytes);
    if (!result)
        return WavResult::failure(name + ": " + std::string(result.error()));
    return result;
}

} // namespace tolvane::audio
