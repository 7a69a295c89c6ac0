// The driver's verbs for sound without a sound device: a chord of the window
// as it is now rendered into a WAV file, and a WAV file heard by the tuner.
// The notes come from the form the back end drives, through the sound
// controller that the window's Sound menu plays by, and the reading
// from the back end's own tuner, so that both back ends print the same bytes
// for the same window.
#include "driver.h"

#include "text.h"

#include "audio/pitch.h"
#include "audio/pluck.h"
#include "audio/wav.h"
#include "base/whole_file.h"
#include "form/sound_controller.h"
#include "form/sounding.h"

#include <filesystem>
#include <system_error>

namespace tolvane::driver {

namespace {

constexpr int RenderRate = 48000;
constexpr double RenderSeconds = 2.0;

} // namespace

void Driver::render(std::string_view argument) {
    // The path comes first and may hold blanks; the fret and the strings are
    // the last two words.
    const std::size_t stringsBlank = argument.rfind(' ');
    const std::size_t fretBlank = stringsBlank == std::string_view::npos || stringsBlank == 0
                                      ? std::string_view::npos
                                      : argument.rfind(' ', stringsBlank - 1);
    if (fretBlank == std::string_view::npos || fretBlank == 0)
        return error("render needs a path, a fret and strings: render PATH FRET STRINGS");
    const std::string path(argument.substr(0, fretBlank));
    const auto parsed = fretAndStrings("render", argument.substr(fretBlank + 1));
    if (!parsed)
        return;
    const auto& [fret, strings] = *parsed;
    if (!checkedNeckId(backend_.form()))
        return error("no tuning is checked");
    const SoundController sound(backend_.form());
    std::vector<double> frequencies;
    for (const int string : strings) {
        const std::optional<StringNote> note = sound.noteAt({string, fret});
        if (!note)
            return error("string " + std::to_string(string) + " sounds no note");
        frequencies.push_back(note->hertz);
    }
    const std::vector<float> samples = audio::render(frequencies, RenderSeconds, RenderRate);
    if (const std::string why = base::writeWholeFile(path, audio::toWav(samples, RenderRate));
        !why.empty())
        return error("cannot write " + jsonString(path) + ": " + why);
    out_ << "rendered " << path << '\n';
}

void Driver::tunerFile(std::string_view argument) {
    if (argument.empty())
        return error("tuner-file needs a WAV file: tuner-file PATH");
    const audio::WavResult read = audio::loadWav(std::filesystem::path(std::string(argument)));
    if (!read)
        return error(read.error());
    const audio::Sound& sound = read.value();
    const std::optional<double> hertz = audio::fileFrequency(sound.samples, sound.rate);
    if (!hertz) {
        out_ << "tuner: no pitch\n";
        return;
    }
    out_ << "tuner: " << backend_.tunerReading(*hertz) << '\n';
}

} // namespace tolvane::driver
