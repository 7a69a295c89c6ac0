// The chord tools' costs: every grip of a chord on a neck of the Standard
// set-up and on the Universal 12, and every name of a set of notes. Each beside a baseline that
// does the same walk with no rule at all: for grips, the sounded pitch classes of every string set
// at every fret under every stance the finder considers; for names, every root of every type
// compared with the notes. The goals are absolute times (a dialog must answer at once), the
// baselines show how much of that time the rules cost.
#include "collector.h"
#include "figures.h"

#include "theory/grips.h"
#include "theory/naming.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <vector>

namespace tolvane::bench {
namespace {

using copedent::NeckId;

struct Chord {
    int root;
    const char* type;
};

// Roots round the circle of fifths, types from triads to five tones.
const std::array<Chord, 8> Chords{
    {{0, "maj"}, {7, "7"}, {2, "m7"}, {9, "9"}, {4, "dim7"}, {11, "13"}, {6, "m9"}, {1, "6/9"}}};

const copedent::Neck& standard(int i) {
    return copedent::Standard().neck(i % 2 == 0 ? NeckId::E9th : NeckId::C6th);
}

// One chord per run, the neck and the chord changing from run to run; the
// neck's stances are worked out inside each run, as a dialog opened on a
// copedent just loaded would.
void BM_FindGrips(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const Chord& chord = Chords[(i / 2) % Chords.size()];
        auto grips = theory::findGrips(standard(static_cast<int>(i)), chord.root,
                                       *theory::chordType(chord.type));
        benchmark::DoNotOptimize(grips.data());
        ++i;
    }
}
BENCHMARK(BM_FindGrips);

// The same with the finder of each neck built once.
void BM_FinderFind(benchmark::State& state) {
    const std::array<theory::GripFinder, 2> finders{theory::GripFinder(standard(0)),
                                                    theory::GripFinder(standard(1))};
    std::size_t i = 0;
    for (auto _ : state) {
        const Chord& chord = Chords[(i / 2) % Chords.size()];
        auto grips = finders[i % 2].find(chord.root, *theory::chordType(chord.type));
        benchmark::DoNotOptimize(grips.data());
        ++i;
    }
}
BENCHMARK(BM_FinderFind);

// The walk alone: for the same stances, every fret and every set of three or
// four strings within reach, the set of pitch classes sounded, summed so that
// nothing can be skipped. Pitches under each stance are ready beforehand.
struct Walk {
    int strings = 0;
    std::vector<std::array<int, copedent::MaxStrings>> pitches; // one a stance
    std::vector<unsigned> sets;
};

Walk walkOf(const copedent::Controls& controls, const copedent::Neck& neck) {
    Walk walk;
    walk.strings = neck.stringCount();
    for (const copedent::Stops stance : theory::GripFinder(controls, neck).stances()) {
        std::array<int, copedent::MaxStrings> pcs{};
        for (int s = 1; s <= walk.strings; ++s)
            pcs[static_cast<std::size_t>(s - 1)] =
                neck.open(s).transposed(*theory::stanceChange(neck, stance, s)).pitchClass();
        walk.pitches.push_back(pcs);
    }
    for (unsigned set = 1; set < (1U << walk.strings); ++set) {
        const int count = std::popcount(set);
        if ((count == 3 || count == 4) &&
            std::bit_width(set) - std::countr_zero(set) - 1 <= theory::MaxGripSpan)
            walk.sets.push_back(set);
    }
    return walk;
}

unsigned walkOnce(const Walk& walk) {
    unsigned sum = 0;
    for (const auto& pcs : walk.pitches) {
        for (int fret = 0; fret <= theory::MaxFret; ++fret) {
            for (const unsigned set : walk.sets) {
                unsigned sounded = 0;
                for (int s = 0; s < walk.strings; ++s) {
                    if ((set >> s) & 1U)
                        sounded |= 1U << ((pcs[static_cast<std::size_t>(s)] + fret) % 12);
                }
                sum += sounded;
            }
        }
    }
    return sum;
}

void BM_GripsBaseline(benchmark::State& state) {
    const std::array<Walk, 2> walks{walkOf(copedent::defaultControls(), standard(0)),
                                    walkOf(copedent::defaultControls(), standard(1))};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkOnce(walks[i % 2]));
        ++i;
    }
}
BENCHMARK(BM_GripsBaseline);

// A maker's twelve-string universal: fourteen controls with a lock and a half
// stop, so some five hundred stances to weigh. One chord per run, the neck's
// stances worked out inside each run.
const copedent::Copedent& universal() {
    return copedent::Universal12();
}

void BM_FindGripsUniversal12(benchmark::State& state) {
    const copedent::Neck& neck = universal().neck(NeckId::E9th);
    std::size_t i = 0;
    for (auto _ : state) {
        const Chord& chord = Chords[i % Chords.size()];
        auto grips = theory::findGrips(universal().controls, neck, chord.root,
                                       *theory::chordType(chord.type));
        benchmark::DoNotOptimize(grips.data());
        ++i;
    }
}
BENCHMARK(BM_FindGripsUniversal12);

void BM_GripsBaselineUniversal12(benchmark::State& state) {
    const Walk walk = walkOf(universal().controls, universal().neck(NeckId::E9th));
    for (auto _ : state)
        benchmark::DoNotOptimize(walkOnce(walk));
}
BENCHMARK(BM_GripsBaselineUniversal12);

// Notes as column 0 and a fret give them: a triad over its third, a sixth
// that is also a minor seventh, a diminished seventh with four roots, a
// ninth without its fifth, notes with no name.
const std::array<std::vector<int>, 5> NoteSets{{{8, 4, 11, 8}, // bass first
                                                {0, 9, 4, 7},
                                                {0, 3, 6, 9},
                                                {0, 4, 10, 2},
                                                {0, 1, 2}}};

void BM_NameChord(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& notes = NoteSets[i % NoteSets.size()];
        const auto names = theory::nameChord(notes, notes.front());
        auto text = theory::namesText(names);
        benchmark::DoNotOptimize(text.data());
        ++i;
    }
}
BENCHMARK(BM_NameChord);

// Every root of every type compared with the notes, matches counted.
void BM_NamesBaseline(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& notes = NoteSets[i % NoteSets.size()];
        theory::ToneSet sounded = 0;
        for (const int note : notes)
            sounded |= theory::toneBit(note);
        int matches = 0;
        for (const theory::ChordType& type : theory::vocabulary()) {
            for (int root = 0; root < 12; ++root)
                matches += theory::transposed(type.tones, root) == sounded ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
        ++i;
    }
}
BENCHMARK(BM_NamesBaseline);

const TimedFigure rows[] = {
    {"BM_FindGrips", "BM_GripsBaseline", "grips of a chord, Standard, neck set up", 20e6},
    {"BM_FinderFind", "BM_GripsBaseline", "grips of a chord, Standard, finder ready", 0},
    {"BM_FindGripsUniversal12", "BM_GripsBaselineUniversal12",
     "grips of a chord, Universal 12, neck set up", 20e6},
    {"BM_NameChord", "BM_NamesBaseline", "names of a set of notes", 50e3},
};

void printFigures(const Collector& collector) {
    printTimedFigures(collector, rows);
}

} // namespace
} // namespace tolvane::bench

int main(int argc, char** argv) {
    return tolvane::bench::benchmarkMain(argc, argv, tolvane::bench::printFigures);
}
