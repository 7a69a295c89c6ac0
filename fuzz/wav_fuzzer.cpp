// Coverage-guided fuzzing of the WAV reader. It may not crash, hang, read
// past its input or give an empty message; whatever it accepts must be a
// sound at a rate it allows, of finite samples, that the writer writes and
// the reader reads back at the same rate and length.
#include "audio/wav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tolvane::audio;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const WavResult read = readWav(bytes);
    if (!read) {
        if (read.error().empty())
            fail("refused without a message");
        return 0;
    }
    const Sound& sound = read.value();
    if (sound.rate < MinWavRate || sound.rate > MaxWavRate)
        fail("accepted a rate out of range");
    if (sound.samples.empty())
        fail("accepted a file without samples");
    if (sound.samples.size() > size / 2)
        fail("more samples than the bytes could hold");
    for (const float s : sound.samples) {
        if (!std::isfinite(s))
            fail("accepted a sample that is not finite");
    }
    const WavResult again = readWav(toWav(sound.samples, sound.rate));
    if (!again)
        fail("the written file does not read back");
    if (again.value().rate != sound.rate || again.value().samples.size() != sound.samples.size())
        fail("the written file reads back different");
    return 0;
}
