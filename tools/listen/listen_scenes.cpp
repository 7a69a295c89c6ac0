// tolvane-listen-scenes OUTDIR: renders the scenes scripts/listen.sh plays
// and draws, as the window would sound them, into WAV files (48 kHz,
// 16-bit, mono): the open E chord; strings ringing while pedals A and B go
// down and come up again, each changed string gliding to its new target;
// and the grips of D m7 on Standard's E9th, one after another, each in its
// own stance. The form is the headless one the driver's model back end
// drives, pedals pressed as a person's clicks, and the synthesiser is the
// window's own, fed with what soundingTargets says each string sounds.
//
// A tool for listening and looking, not installed: the driver's render verb
// covers a single chord, not a pedal moving under a ringing string.
#include "audio/pluck.h"
#include "audio/wav.h"
#include "base/whole_file.h"
#include "copedent/copedent.h"
#include "form/sounding.h"
#include "form/steel.h"
#include "theory/grips.h"
#include "theory/vocabulary.h"
#include "toggles/stance_clicks.h"

#include "form/copedent_files.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tolvane;

constexpr int Rate = 48000;

// The synthesiser and what it rendered so far.
struct Take {
    audio::Synth synth{Rate};
    std::vector<float> samples;
    std::array<double, audio::Synth::Strings> hertz{};

    void ring(double seconds) {
        const auto start = samples.size();
        samples.resize(start + static_cast<std::size_t>(seconds * Rate));
        synth.process(std::span<float>(samples).subspan(start));
    }
};

void pluck(Take& take, TSteelGuitar& form, const std::vector<int>& strings, int fret,
           double strum) {
    const tuning::Targets targets = soundingTargets(form);
    double delay = 0;
    for (auto it = strings.rbegin(); it != strings.rend(); ++it) {
        if (const auto hertz = fretHertz(targets, *it, fret)) {
            take.synth.pluck(*it - 1, *hertz, delay);
            take.hertz[static_cast<std::size_t>(*it - 1)] = *hertz;
            delay += strum;
        }
    }
}

// What the window does after a pedal's handler: every sounding string whose
// target moved glides there.
void follow(Take& take, TSteelGuitar& form, int fret) {
    const tuning::Targets targets = soundingTargets(form);
    const int strings = form.checkedNeck() ? form.checkedNeck()->stringCount() : 0;
    for (int string = 1; string <= strings; ++string) {
        const auto i = static_cast<std::size_t>(string - 1);
        const auto hertz = fretHertz(targets, string, fret);
        if (hertz && take.synth.sounding(string - 1) && *hertz != take.hertz[i]) {
            take.synth.glide(string - 1, *hertz);
            take.hertz[i] = *hertz;
        }
    }
}

void press(Take& take, TSteelGuitar& form, int control, int fret) {
    form.buttonOf(control).userClick();
    follow(take, form, fret);
}

// A Shift+click: the control to its half stop, or released from it.
void half(Take& take, TSteelGuitar& form, int control, int fret) {
    form.halfControl(control);
    follow(take, form, fret);
}

// Through the DC blocker the sound output puts after its mix, so that the
// scenes sound and look as the window plays them.
bool write(const std::filesystem::path& file, std::vector<float> samples) {
    audio::DcBlocker(Rate).process(samples);
    const std::string bytes = audio::toWav(samples, Rate);
    if (const std::string why = base::writeWholeFile(file, bytes); !why.empty()) {
        std::cerr << "cannot write " << file.string() << ": " << why << '\n';
        return false;
    }
    std::cout << "wrote " << file.string() << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tolvane-listen-scenes OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    auto form = CreateSteelGuitar();
    if (const std::string problem = choosePresetCopedent(*form, "Standard"); !problem.empty()) {
        std::cerr << problem << '\n';
        return 1;
    }
    const copedent::Neck& neck = *form->checkedNeck();
    const int pedalA = 0, pedalB = 1;
    bool ok = true;

    { // The open E chord, strummed from the lowest string up, left to ring.
        Take take;
        take.ring(0.2);
        pluck(take, *form, {3, 4, 5, 6, 8, 10}, 0, 0.05);
        take.ring(3.0);
        ok = write(dir / "open_e.wav", take.samples) && ok;
    }
    { // Pedals A and B down under ringing strings, held, and up again.
        Take take;
        take.ring(0.2);
        pluck(take, *form, {3, 4, 5, 6, 8, 10}, 0, 0.0);
        take.ring(1.2);
        press(take, *form, pedalA, 0);
        press(take, *form, pedalB, 0);
        take.ring(1.2);
        press(take, *form, pedalA, 0);
        press(take, *form, pedalB, 0);
        take.ring(1.4);
        ok = write(dir / "pedals_ab.wav", take.samples) && ok;
    }
    { // The grips of D m7, each set up as the Chords tool does, then sounded.
        const theory::ChordType& m7 = *theory::chordType("m7");
        const std::vector<theory::Grip> grips = theory::GripFinder(neck).find(2, m7);
        Take take;
        take.ring(0.2);
        // The first grip of each of the first four stances, in the tool's
        // order: open, then with pedals and levers.
        std::vector<theory::Grip> chosen;
        for (const theory::Grip& grip : grips) {
            const bool seen = std::any_of(chosen.begin(), chosen.end(),
                                          [&](const auto& c) { return c.stance == grip.stance; });
            if (!seen && chosen.size() < 4)
                chosen.push_back(grip);
        }
        for (std::size_t g = 0; g < chosen.size(); ++g) {
            const theory::Grip& grip = chosen[g];
            for (int s = 0; s < audio::Synth::Strings; ++s)
                take.synth.release(s);
            const auto clicks =
                toggles::clicksToStance(neck, engagedStance(*form, neck), grip.stance);
            for (const int control : clicks.value_or(std::vector<int>{}))
                form->buttonOf(control).userClick();
            pluck(take, *form, grip.strings, grip.fret, 0.04);
            std::printf("D m7 grip %zu: fret %d, strings", g + 1, grip.fret);
            for (const int s : grip.strings)
                std::printf(" %d", s);
            std::printf(", %s\n", theory::stanceText(grip.stance).c_str());
            take.ring(1.6);
        }
        ok = write(dir / "dm7_grips.wav", take.samples) && ok;
    }
    { // The twelve-string universal: every string strummed from the lowest,
      // then RKR to its half stop (string 2 glides a semitone down), released,
      // to its full stop (string 2 a whole tone down, string 9 up a minor
      // third), and P8 (strings 9, 11 and 12) under the ringing strings.
        if (const std::string problem = choosePresetCopedent(*form, "Universal 12");
            !problem.empty()) {
            std::cerr << problem << '\n';
            return 1;
        }
        const auto control = [&](std::string_view name) {
            return copedent::controlIndex(form->copedent().controls, name).value();
        };
        std::vector<int> all(static_cast<std::size_t>(form->checkedNeck()->stringCount()));
        std::iota(all.begin(), all.end(), 1);
        Take take;
        take.ring(0.2);
        pluck(take, *form, all, 0, 0.03);
        take.ring(1.2);
        half(take, *form, control("RKR"), 0);
        take.ring(1.0);
        half(take, *form, control("RKR"), 0);
        take.ring(0.8);
        press(take, *form, control("RKR"), 0);
        take.ring(1.0);
        press(take, *form, control("P8"), 0);
        take.ring(1.4);
        ok = write(dir / "universal12_half.wav", take.samples) && ok;
    }
    return ok ? 0 : 1;
}
