// Coverage-guided fuzzing of the two copedent readers: every input goes to the
// JSON file reader and to the chart reader. Neither may crash, hang or give
// an empty message; whatever either accepts must be a sound copedent that
// writes and reads back the same through both forms (the chart without its
// tuning), with the file's bytes stable from one write to the next, and
// whose tuning chart holds only finite targets (for what a version 1 or 2
// file holds).
#include "copedent/io.h"
#include "tuning/temperament.h"

#include <cmath>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tolvane::copedent;

[[noreturn]] void fail(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Whether the chart carries the copedent: any, unless its controls are the
// window's thirteen and it moves a string farther than -4 to +4 or has a
// single neck of ten strings.
bool chartHolds(const Copedent& copedent) {
    bool windows = copedent.controls.size() == ControlCaptions.size();
    for (std::size_t i = 0; windows && i < ControlCaptions.size(); ++i)
        windows = copedent.controls[i].name == ControlCaptions[i];
    if (!windows)
        return true;
    if (!copedent.has(NeckId::C6th) && copedent.neck(NeckId::E9th).stringCount() == StringCount)
        return false;
    for (const Neck& neck : copedent.necks) {
        for (int control = 0; control < ControlCount; ++control) {
            for (int s = 1; s <= neck.stringCount(); ++s) {
                const auto move = neck.move(control, s);
                if (move && (std::abs(move->full) > MaxChange ||
                             std::abs(move->half.value_or(0)) > MaxChange))
                    return false;
            }
        }
    }
    return true;
}

void check(const LoadResult& read, std::string_view reader) {
    if (!read) {
        if (read.error().empty())
            fail(std::string(reader) + " refused the input without a message", "");
        return;
    }
    const Copedent& copedent = read.value();
    if (const auto problem = validate(copedent))
        fail(std::string(reader) + " accepted an unsound copedent", *problem);

    const std::string json = toJson(copedent);
    const LoadResult fromJson = readJson(json, "written.json");
    if (!fromJson)
        fail(std::string(reader) + ": the written file does not read back", fromJson.error());
    if (fromJson.value() != copedent)
        fail(std::string(reader) + ": the written file reads back different", json);
    if (toJson(fromJson.value()) != json)
        fail(std::string(reader) + ": the file's bytes change from one write to the next", json);

    // The chart holds any guitar but its tonics, its kinds (a paste takes
    // those of the controls in force) and its tuning; a chart headed by the
    // window's thirteen captions is read as that chart always was.
    if (!chartHolds(copedent))
        return;
    const std::string chart = toChart(copedent);
    const LoadResult fromChart = readChart(chart, copedent.controls);
    if (!fromChart)
        fail(std::string(reader) + ": the written chart does not read back", fromChart.error());
    Copedent untuned = copedent;
    untuned.tuning = {};
    untuned.tonics = DefaultTonics;
    if (fromChart.value() != untuned)
        fail(std::string(reader) + ": the written chart reads back different", chart);

    // The tuning chart holds the ten-string model so far.
    if (!fitsVersion2(copedent))
        return;
    // Every cell of the tuning chart is a finite target within reach of its
    // equal-tempered pitch.
    for (const tolvane::tuning::Cell& cell : tolvane::tuning::chart(copedent)) {
        if (!std::isfinite(cell.hertz) || cell.hertz <= 0 || std::abs(cell.cents) > 80.0)
            fail(std::string(reader) + ": a tuning chart cell is out of reach",
                 tolvane::tuning::chartText(copedent, ' '));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(readJson(bytes, "fuzz.json"), "the file reader");
    check(readChart(bytes), "the chart reader");
    return 0;
}
