// The sound's controller, headless: which notes a set of the board's cells
// sounds, and the glides of the strings that still ring after a pedal or
// lever changes their notes.
#include "copedent/copedent.h"
#include "form/sound_controller.h"
#include "form_fixture.h"

#include <cmath>
#include <set>

namespace tolvane::unit {
namespace {

// Cents from `from` up to `to`.
double cents(double from, double to) {
    return 1200.0 * std::log2(to / from);
}

std::vector<int> stringsOf(const std::vector<StringNote>& notes) {
    std::vector<int> strings;
    for (const StringNote& note : notes)
        strings.push_back(note.string);
    return strings;
}

class SoundControllerTest : public FormTest {
protected:
    StringNote note(SoundCell cell) const {
        const std::optional<StringNote> found = sound.noteAt(cell);
        EXPECT_TRUE(found) << "string " << cell.string << " fret " << cell.fret;
        return found.value_or(StringNote{});
    }

    // The strings the device says still ring.
    std::set<int> ringing;
    SoundController sound{*form, [this](int string) { return ringing.contains(string); }};
    std::vector<StringNote> glides;
    Connection<const StringNote&> listening{
        sound.glided, [this](const StringNote& glide) { glides.push_back(glide); }};
};

struct NotesCase {
    const char* why;
    std::vector<SoundCell> cells;
    std::vector<StringNote> want; // hertz from noteAt, in order
};

TEST_F(SoundControllerTest, CellsSoundEachStringOnceLowestFirst) {
    const std::vector<NotesCase> cases = {
        {"one cell", {{4, 0}}, {note({4, 0})}},
        {"low to high whatever the cells' order",
         {{1, 0}, {10, 0}, {6, 2}},
         {note({10, 0}), note({6, 2}), note({1, 0})}},
        {"a string's first cell counts", {{4, 12}, {4, 0}, {3, 1}}, {note({3, 1}), note({4, 12})}},
        {"no such string", {{0, 3}, {11, 0}, {-1, 0}, {2, 5}}, {note({2, 5})}},
        {"nothing", {}, {}},
    };
    for (const NotesCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(sound.notesFor(c.cells), c.want);
    }
}

TEST_F(SoundControllerTest, AFretIsAnEqualSemitoneAboveTheOpenString) {
    for (int string = 1; string <= kStrings; ++string) {
        SCOPED_TRACE(string);
        const double open = note({string, 0}).hertz;
        EXPECT_NEAR(cents(open, note({string, 1}).hertz), 100.0, 1e-9);
        EXPECT_NEAR(cents(open, note({string, 12}).hertz), 1200.0, 1e-9);
    }
    // The just open strings: E9th's string 4 is E4, the tuner's A 440 reference.
    EXPECT_NEAR(note({4, 0}).hertz, 329.63, 1.0);
}

TEST_F(SoundControllerTest, NothingSoundsWhileNoNeckIsChecked) {
    f().RadioButton1.setChecked(false);
    EXPECT_EQ(sound.noteAt({4, 0}), std::nullopt);
    EXPECT_EQ(sound.notesFor(sound.openStrings()), std::vector<StringNote>{});
}

TEST_F(SoundControllerTest, TheOpenStringsStrumFromTheLowest) {
    const std::vector<SoundCell> open = sound.openStrings();
    ASSERT_EQ(open.size(), static_cast<std::size_t>(kStrings));
    for (std::size_t i = 0; i < open.size(); ++i)
        EXPECT_EQ(open[i], (SoundCell{kStrings - static_cast<int>(i), 0}));
}

TEST_F(SoundControllerTest, AGridCellIsAStringAndAFret) {
    EXPECT_EQ(sound.cellAt(0, 3), std::nullopt) << "the fret numbers' row";
    EXPECT_EQ(sound.cellAt(1, 0), (SoundCell{1, 0}));
    EXPECT_EQ(sound.cellAt(10, 24), (SoundCell{10, 24}));
    EXPECT_EQ(sound.cellAt(11, 0), std::nullopt);
    EXPECT_EQ(sound.cellAt(3, 25), std::nullopt);
}

TEST_F(SoundControllerTest, ARingingStringGlidesWithThePedalThatMovesIt) {
    const StringNote open5 = note({5, 3});
    sound.played(sound.notesFor(std::vector<SoundCell>{{5, 3}, {6, 3}}));
    ringing = {5}; // string 6 has faded out

    click("Button2"); // pedal A raises string 5 (B) a whole tone
    ASSERT_EQ(glides.size(), 1U);
    EXPECT_EQ(glides[0], note({5, 3}));
    EXPECT_NEAR(cents(open5.hertz, glides[0].hertz), 200.0, 20.0);

    glides.clear();
    click("Button3"); // pedal B moves strings 3 and 6, not 5
    EXPECT_EQ(stringsOf(glides), std::vector<int>{});

    click("Button2"); // released: back to where it was plucked
    ASSERT_EQ(glides.size(), 1U);
    EXPECT_EQ(glides[0].string, 5);
    EXPECT_DOUBLE_EQ(glides[0].hertz, note({5, 3}).hertz);
    EXPECT_NEAR(cents(open5.hertz, glides[0].hertz), 0.0, 1e-9);
}

// On the twelve-string universal: a half stop glides a ringing string to
// its felt stop, the full stop on to the full move, and the lowest strings
// glide with the pedal that moves them.
TEST_F(SoundControllerTest, AHalfStopGlidesARingingStringToItsStop) {
    form->loadCopedent(copedent::Universal12());
    const auto index = [](std::string_view name) {
        return copedent::controlIndex(copedent::Universal12().controls, name).value();
    };
    // The semitones a ringing string glided from where it was plucked, and
    // that it glided to what its cell sounds now (the tuning's target).
    const auto glidedBy = [this](const StringNote& plucked) {
        EXPECT_EQ(glides.size(), 1U);
        if (glides.size() != 1U)
            return 99L;
        EXPECT_EQ(glides[0], note({plucked.string, 0}));
        const long semitones = std::lround(cents(plucked.hertz, glides[0].hertz) / 100.0);
        glides.clear();
        return semitones;
    };
    const StringNote open2 = note({2, 0});
    const StringNote open12 = note({12, 0});
    sound.played(sound.notesFor(std::vector<SoundCell>{{2, 0}, {12, 0}}));
    ringing = {2, 12};

    form->halfControl(index("RKR")); // string 2 at the felt stop: D#4 to D4
    EXPECT_EQ(glidedBy(open2), -1);
    form->halfControl(index("RKR")); // from the half stop, released
    EXPECT_EQ(glidedBy(open2), 0);
    form->buttonOf(index("RKR")).userClick(); // the full stop: C#4
    EXPECT_EQ(glidedBy(open2), -2);
    form->buttonOf(index("P8")).userClick(); // string 12, B1 down to Ab1
    EXPECT_EQ(glidedBy(open12), -3);
}

TEST_F(SoundControllerTest, OnlyTheNotesThatWentOutGlide) {
    ringing = {5, 10};
    click("Button2");
    EXPECT_EQ(stringsOf(glides), std::vector<int>{}) << "nothing was played";

    sound.played(sound.notesFor(std::vector<SoundCell>{{10, 0}}));
    click("Button2"); // pedal A lowers strings 5 and 10 again, only 10 was played
    EXPECT_EQ(stringsOf(glides), std::vector<int>{10});
}

TEST_F(SoundControllerTest, WithoutADeviceNothingGlides) {
    SoundController silent(*form);
    std::vector<StringNote> heard;
    Connection<const StringNote&> listen(silent.glided,
                                         [&](const StringNote& glide) { heard.push_back(glide); });
    silent.played(silent.notesFor(std::vector<SoundCell>{{5, 0}}));
    click("Button2");
    EXPECT_EQ(stringsOf(heard), std::vector<int>{});
}

} // namespace
} // namespace tolvane::unit
