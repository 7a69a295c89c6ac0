// What the form tests share: a fresh main window per test, a trace of the
// handlers it runs, and the tests' own knowledge of notes and tunings
// (tests/common/note_names.h).
#pragma once

#include "form/steel.h"
#include "tests/common/note_names.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::unit {

using tests::kC6th;
using tests::kE9th;
using tests::kNotes;
using tests::noteAbove;
using tests::positionOf;

using Tones = std::set<std::string>;

inline constexpr int kStrings = 10;
inline constexpr int kFrets = 24;

// Everything a person can see change on the window, to compare before and
// after an action that must change nothing.
struct WindowState {
    std::vector<std::string> cells;
    std::vector<std::string> captions;
    std::vector<Color> colors;
    std::vector<bool> checked;
    std::vector<bool> visible;
    std::string text;
    int itemIndex = -1;
};

class FormTest : public ::testing::Test {
protected:
    FormTest() {
        form->dispatcher.started.connect([this](std::string_view handler, int depth) {
            trace.push_back(std::string(handler) + "@" + std::to_string(depth));
        });
        form->dispatcher.failed.connect(
            [this](std::string_view message) { errors.emplace_back(message); });
    }

    ~FormTest() override { EXPECT_EQ(errors, std::vector<std::string>{}) << "a handler failed"; }

    TSteelGuitar& f() { return *form; }
    const std::string& cell(int col, int row) const { return form->StringGrid1.cell(col, row); }

    // The handlers run since the last call, as "Name@depth".
    std::vector<std::string> takeTrace() { return std::exchange(trace, {}); }

    // A person's click on a control of the window, by its designer name.
    void click(std::string_view name) {
        Control* control = form->findControl(name);
        ASSERT_NE(control, nullptr) << name;
        control->userClick();
    }

    // The entry typed over the whole text, then "Enter and submit".
    void submit(std::string_view entry) {
        form->Edit1.userEdit(entry);
        form->Button15.userClick();
    }

    void chordMode(std::string_view chordButton) {
        click("RadioButton4");
        click(chordButton);
    }

    std::array<std::string, 10> column0() const {
        std::array<std::string, 10> notes;
        for (int row = 1; row <= kStrings; ++row)
            notes[static_cast<std::size_t>(row - 1)] = cell(0, row);
        return notes;
    }

    // Every fret cell holds the note its fret number of semitones above the
    // open note in column 0 (all open notes must be note names).
    void expectFretsFollowColumn0() {
        std::string wrong;
        for (int row = 1; row <= kStrings; ++row) {
            for (int fret = 1; fret <= kFrets; ++fret) {
                const std::string want = noteAbove(cell(0, row), fret);
                if (cell(fret, row) != want) {
                    wrong += " (" + std::to_string(fret) + "," + std::to_string(row) + ")=\"" +
                             cell(fret, row) + "\" want \"" + want + "\"";
                }
            }
        }
        EXPECT_EQ(wrong, "") << "fret cells that do not follow column 0";
    }

    void expectHeadersIntact(const std::array<std::string_view, 10>& open) {
        for (int fret = 0; fret <= kFrets; ++fret)
            EXPECT_EQ(cell(fret, 0), std::to_string(fret)) << "row 0, column " << fret;
        for (int row = 1; row <= kStrings; ++row)
            EXPECT_EQ(cell(0, row), open[static_cast<std::size_t>(row - 1)]) << "string " << row;
    }

    // Every fret cell holds its note if that is one of the tones, and is
    // blank otherwise; row 0 and column 0 are whole.
    void expectOnly(const Tones& tones, const std::array<std::string_view, 10>& open) {
        expectHeadersIntact(open);
        std::string wrong;
        for (int row = 1; row <= kStrings; ++row) {
            for (int fret = 1; fret <= kFrets; ++fret) {
                const std::string note = noteAbove(cell(0, row), fret);
                const std::string want = tones.count(note) ? note : "";
                if (cell(fret, row) != want) {
                    wrong += " (" + std::to_string(fret) + "," + std::to_string(row) + ")=\"" +
                             cell(fret, row) + "\" want \"" + want + "\"";
                }
            }
        }
        EXPECT_EQ(wrong, "") << "fret cells kept or blanked wrongly";
    }

    int keptCells() const {
        int kept = 0;
        for (int row = 1; row <= kStrings; ++row) {
            for (int fret = 1; fret <= kFrets; ++fret)
                kept += cell(fret, row).empty() ? 0 : 1;
        }
        return kept;
    }

    // Nothing a person can see differs from the earlier state.
    void expectUnchanged(const WindowState& before) const {
        const WindowState now = state();
        EXPECT_EQ(now.cells, before.cells) << "grid cells, row by row";
        EXPECT_EQ(now.captions, before.captions) << "captions, in declaration order";
        EXPECT_EQ(now.colors, before.colors) << "colours, in declaration order";
        EXPECT_EQ(now.checked, before.checked) << "radio buttons";
        EXPECT_EQ(now.visible, before.visible);
        EXPECT_EQ(now.text, before.text);
        EXPECT_EQ(now.itemIndex, before.itemIndex);
    }

    WindowState state() const {
        WindowState s;
        const StringGrid& grid = form->StringGrid1;
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int col = 0; col < grid.colCount(); ++col)
                s.cells.push_back(grid.cell(col, row));
        }
        for (Control* control : form->controls()) {
            s.captions.push_back(control->caption());
            s.colors.push_back(control->color());
            s.visible.push_back(control->visible());
            if (control->kind() == Kind::RadioButton)
                s.checked.push_back(static_cast<RadioButton*>(control)->checked());
        }
        s.text = form->Edit1.text();
        s.itemIndex = form->ListBox1.itemIndex();
        return s;
    }

    std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    std::vector<std::string> trace;
    std::vector<std::string> errors;
};

} // namespace tolvane::unit
