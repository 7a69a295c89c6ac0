/*
 * Turns board cells into frequencies and keeps the ringing strings in step with the pedals. noteAt
 * and notesFor take the targets from the form at each call and store nothing. played records in
 * plucked_ what went out, and follow, run on the form's actionFinished, compares that record with
 * fresh targets and emits glided. A string that was never passed to played therefore never glides.
 */
#include "sound_controller.h"

#include "sounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tolvane {

SoundController::SoundController(TSteelGuitar& form, Ringing ringing)
    : form_(form), ringing_(std::move(ringing)) {
    // Without the callback no connection is made, so follow never runs and never calls an empty
    // std::function.
    if (ringing_)
        actions_ = {form.actionFinished, [this](const Action&) { follow(); }};
}

std::optional<StringNote> SoundController::noteAt(SoundCell cell) const {
    const std::optional<double> hertz = fretHertz(soundingTargets(form_), cell.string, cell.fret);
    if (!hertz)
        return std::nullopt;
    return StringNote{cell.string, cell.fret, *hertz};
}

std::vector<StringNote> SoundController::notesFor(std::span<const SoundCell> cells) const {
    const tuning::Targets targets = soundingTargets(form_);
    std::vector<StringNote> notes;
    std::array<bool, copedent::MaxStrings> taken{};
    for (const SoundCell& cell : cells) {
        if (cell.string < 1 || cell.string > copedent::MaxStrings)
            continue;
        bool& once = taken[static_cast<std::size_t>(cell.string - 1)];
        if (once)
            continue;
        if (const std::optional<double> hertz = fretHertz(targets, cell.string, cell.fret)) {
            once = true;
            notes.push_back({cell.string, cell.fret, *hertz});
        }
    }
    // Strings at equal frequencies keep the order in which their cells were given.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const StringNote& a, const StringNote& b) { return a.hertz < b.hertz; });
    return notes;
}

std::vector<SoundCell> SoundController::openStrings() const {
    std::vector<SoundCell> cells;
    const StringGrid& board = form_.StringGrid1;
    for (int string = board.rowCount() - board.fixedRows; string >= 1; --string)
        cells.push_back({string, 0});
    return cells;
}

std::optional<SoundCell> SoundController::cellAt(int row, int column) const {
    const int fixed = form_.StringGrid1.fixedRows;
    if (row < fixed || row >= form_.StringGrid1.rowCount() || column < 0 || column > FretCount)
        return std::nullopt;
    // With one fixed row, grid row 1 is string 1 and row 10 is string 10; column 0 is the open
    // string.
    return SoundCell{row - fixed + 1, column};
}

void SoundController::played(std::span<const StringNote> notes) {
    for (const StringNote& note : notes) {
        if (note.string >= 1 && note.string <= copedent::MaxStrings)
            plucked_[static_cast<std::size_t>(note.string - 1)] = note;
    }
}

void SoundController::follow() {
    const auto ringing = [this](const std::optional<StringNote>& note) {
        return note && ringing_(note->string);
    };
    if (std::none_of(plucked_.begin(), plucked_.end(), ringing))
        return;
    const tuning::Targets targets = soundingTargets(form_);
    for (std::optional<StringNote>& note : plucked_) {
        if (!ringing(note))
            continue;
        const std::optional<double> hertz = fretHertz(targets, note->string, note->fret);
        // The difference is measured in octaves, so one threshold serves low and high strings
        // alike: 1e-6 octave is 0.0012 cent, enough to ignore rounding.
        if (hertz && std::abs(std::log2(*hertz / note->hertz)) > 1e-6) {
            // Stored before the signal, so the next action is compared with the frequency just
            // announced.
            note->hertz = *hertz;
            glided.emit(*note);
        }
    }
}

} // namespace tolvane
