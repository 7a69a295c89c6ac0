// The headless form's costs: the fret fill, the submits, a pedal click and a
// list pick, each run through the controls and handlers as the window runs
// them. The baseline is the least the work can cost: the same 240 notes
// computed and filtered into a plain char array, with no controls at all.
// After Google Benchmark's own table, each figure is printed as a ratio
// against that baseline (figures.h).
#include "collector.h"
#include "figures.h"

#include "form/steel.h"
#include "fretboard/fretboard.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::bench {
namespace {

const NoteColumn e9thOpen = noteColumn(std::span<const copedent::Pitch, copedent::StringCount>(
    copedent::Classic().neck(copedent::NeckId::E9th).strings));
const NoteColumn c6thOpen = noteColumn(std::span<const copedent::Pitch, copedent::StringCount>(
    copedent::Classic().neck(copedent::NeckId::C6th).strings));

// The baseline: E9th's open notes, every fret computed, the frets that are
// not a tone of the major chord of the key blanked, all into plain chars.
// The key changes from run to run so that nothing can be computed once.
void BM_Baseline(benchmark::State& state) {
    char cells[copedent::StringCount][FretCount][3];
    NoteNumber key = 1;
    for (auto _ : state) {
        bool tone[13] = {};
        for (int index : {0, 4, 7})
            tone[(key - 1 + index) % 12 + 1] = true;
        NoteNumber n = 1;
        for (int row = 0; row < copedent::StringCount; ++row) {
            n = *e9thOpen[static_cast<std::size_t>(row)] + 1;
            for (int fret = 0; fret < FretCount; ++fret) {
                n = nextNoteNumber(n);
                const std::string_view name = tone[n] ? ChromaticNames[n] : std::string_view{};
                char* cell = cells[row][fret];
                std::memcpy(cell, name.data(), name.size());
                cell[name.size()] = '\0';
            }
        }
        benchmark::DoNotOptimize(cells);
        benchmark::ClobberMemory();
        key = nextNoteNumber(key);
    }
}
BENCHMARK(BM_Baseline);

// The fret fill alone, with every fret changing: the open notes switch
// between the two tunings before each fill.
void BM_FillFrets(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    bool e9th = false;
    for (auto _ : state) {
        fillFrets(form->StringGrid1, e9th ? e9thOpen : c6thOpen);
        e9th = !e9th;
    }
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_FillFrets);

// A person's click on "Enter and submit" in Get Note mode with "C" in the
// box: every fret refilled, then all but the C cells blanked again.
void BM_SubmitGetNote(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    for (auto _ : state)
        form->Button15.userClick();
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_SubmitGetNote);

// The same in Get Chord mode, C major: the chord's tones kept, the scale written.
void BM_SubmitGetChord(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    form->RadioButton4.userClick();
    for (auto _ : state)
        form->Button15.userClick();
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_SubmitGetChord);

// A click on pedal A: it engages and releases in turn, each time writing
// its strings' open notes and refilling every fret.
void BM_PedalClick(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    for (auto _ : state)
        form->Button2.userClick();
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_PedalClick);

// A pick in Valid Entries in Get Chord mode: the list's click writes the key
// into the box (whose change handler runs) and fires the submit. The keys go
// round the circle of fourths, so every pick changes the board.
void BM_ListPick(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    form->RadioButton4.userClick();
    int item = 0;
    for (auto _ : state) {
        form->ListBox1.userSelect(item);
        item = (item + 5) % 12;
    }
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_ListPick);

// The tuning switch, back and forth: the new tuning's open notes, the
// initialisation, indicators released. The baseline of loading a copedent.
void BM_TuningSwitch(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    bool c6th = true;
    for (auto _ : state) {
        (c6th ? form->RadioButton2 : form->RadioButton1).userClick();
        c6th = !c6th;
    }
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_TuningSwitch);

// Loading a preset into the running window, Classic and Standard in turn:
// every indicator released, then the initialisation. A pedal is engaged
// before each load, so that every load has an indicator to release.
void BM_LoadPreset(benchmark::State& state) {
    const auto form = CreateSteelGuitar();
    bool standard = true;
    for (auto _ : state) {
        state.PauseTiming();
        form->Button2.userClick();
        state.ResumeTiming();
        form->loadCopedent(standard ? copedent::Standard() : copedent::Classic());
        standard = !standard;
    }
    benchmark::DoNotOptimize(form->StringGrid1.cell(1, 1).data());
}
BENCHMARK(BM_LoadPreset);

struct Row {
    const char* benchmark;
    const char* figure;
    double goal; // the largest ratio to the baseline that meets the goal; 0: none
};

const Row rows[] = {
    {"BM_FillFrets", "FillFrets, every fret changing", 0},
    {"BM_SubmitGetNote", "submit, Get Note", 0},
    {"BM_SubmitGetChord", "submit, Get Chord", 4},
    {"BM_PedalClick", "pedal click", 0},
    {"BM_ListPick", "list pick, Get Chord", 0},
};

void printFigures(const Collector& collector) {
    const double baseline = collector.nanos("BM_Baseline");
    if (baseline <= 0)
        return;
    for (const Row& row : rows) {
        const double nanos = collector.nanos(row.benchmark);
        if (nanos <= 0)
            continue;
        const double ratio = nanos / baseline;
        print({.name = row.figure,
               .platform = "model",
               .measured = format("%.2f us", nanos / 1000),
               .baseline = format("%.2f us", baseline / 1000),
               .ratio = ratio,
               .goal = row.goal > 0 ? format("<= %.0fx", row.goal) : "",
               .met = row.goal > 0 && ratio <= row.goal});
    }
    // Loading a copedent is held to the tuning switch, the nearest thing the
    // window already does.
    const double tuning = collector.nanos("BM_TuningSwitch");
    const double load = collector.nanos("BM_LoadPreset");
    if (tuning > 0 && load > 0) {
        print({.name = "load a preset (baseline: tuning switch)",
               .platform = "model",
               .measured = format("%.2f us", load / 1000),
               .baseline = format("%.2f us", tuning / 1000),
               .ratio = load / tuning,
               .goal = "<= 1.3x",
               .met = load / tuning <= 1.3});
    }
}

} // namespace
} // namespace tolvane::bench

int main(int argc, char** argv) {
    return tolvane::bench::benchmarkMain(argc, argv, tolvane::bench::printFigures);
}
