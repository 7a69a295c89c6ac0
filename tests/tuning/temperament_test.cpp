// The tuning chart against the worked values players tune by, the rounding
// of what it shows, and equal temperament as its zero.
#include "tuning/temperament.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvane::tuning {
namespace {

using copedent::NeckId;
using copedent::OpenColumn;

// The caption must be one that controlIndex knows, because the result is dereferenced without a
// check.
int control(std::string_view caption) {
    return *copedent::controlIndex(caption);
}

TEST(Temperament, JustOffsetsAboveEachNecksTonic) {
    struct Case {
        NeckId neck;
        int pitchClass;
        double cents;
    };
    // Pitch classes count from C as 0, so E9th's tonic E is 4. An offset is the just interval less
    // the equal one: Ab above E as 5/4 is 386.3137 cents against 400, giving -13.6863. Class 2 is
    // +17.5963 on E9th but +3.9100 on C6th, so a mix-up of the necks' tonics shows.
    const std::vector<Case> cases{
        {NeckId::E9th, 4, 0.0},      {NeckId::E9th, 8, -13.6863}, {NeckId::E9th, 11, 1.9550},
        {NeckId::E9th, 1, -15.6413}, {NeckId::E9th, 5, -29.3276}, {NeckId::E9th, 2, 17.5963},
        {NeckId::E9th, 3, -11.7313}, {NeckId::C6th, 0, 0.0},      {NeckId::C6th, 4, -13.6863},
        {NeckId::C6th, 9, -15.6413}, {NeckId::C6th, 6, -9.7763},  {NeckId::C6th, 2, 3.9100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitchClass));
        // The tolerance is half a unit in the table's fourth decimal place.
        EXPECT_NEAR(justOffset(c.neck, c.pitchClass), c.cents, 5e-5);
    }
}

TEST(Temperament, WorkedValuesOfTheStandardCopedent) {
    copedent::Copedent sweet = copedent::Standard();
    // The offset is in tenths of a cent and the sweetening in percent. String 3's third therefore
    // comes to -13.6863 * 0.5 + 5.0 = -1.84, shown as -1.8.
    sweet.tuning.offset = 50;
    sweet.tuning.sweetening = 50;
    copedent::Copedent overridden = copedent::Standard();
    // Overrides are in tenths of a cent too. With the offset at 3.0, a cell that wrongly added it
    // would show -14.6 instead of -17.6.
    overridden.tuning.overrides[{NeckId::E9th, 4, control("C")}] = -176;
    overridden.tuning.offset = 30;
    copedent::Copedent high = copedent::Standard();
    high.tuning.reference = 4420;
    struct Case {
        const char* what;
        const copedent::Copedent& copedent;
        copedent::ChartPlace place;
        const char* pitch;
        const char* cents;
        const char* hertz;
    };
    const std::vector<Case> cases{
        {"the tonic", copedent::Standard(), {NeckId::E9th, 4, OpenColumn}, "E4", "0.0", "329.63"},
        {"its third",
         copedent::Standard(),
         {NeckId::E9th, 3, OpenColumn},
         "Ab4",
         "-13.7",
         "412.03"},
        {"pedal A's sixth",
         copedent::Standard(),
         {NeckId::E9th, 5, control("A")},
         "C#4",
         "-15.6",
         "274.69"},
        {"LKL's minor second",
         copedent::Standard(),
         {NeckId::E9th, 4, control("LKL")},
         "F4",
         "-29.3",
         "343.36"},
        {"half sweet with an offset",
         sweet,
         {NeckId::E9th, 3, OpenColumn},
         "Ab4",
         "-1.8",
         "414.86"},
        {"an override ignores the offset",
         overridden,
         {NeckId::E9th, 4, control("C")},
         "F#4",
         "-17.6",
         "366.25"},
        {"the offset moves the rest",
         overridden,
         {NeckId::E9th, 4, OpenColumn},
         "E4",
         "+3.0",
         "330.20"},
        {"C6th's tonic",
         copedent::Standard(),
         {NeckId::C6th, 3, OpenColumn},
         "C4",
         "0.0",
         "261.63"},
        {"a reference of 442.0", high, {NeckId::E9th, 4, OpenColumn}, "E4", "0.0", "331.13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Cell got = cell(c.copedent, c.place);
        EXPECT_EQ(copedent::pitchName(got.pitch), c.pitch);
        EXPECT_EQ(centsText(got.cents), c.cents);
        EXPECT_EQ(hertzText(got.hertz), c.hertz);
    }
}

TEST(Temperament, RoundsHalfAwayFromZeroAndNeverShowsMinusZero) {
    struct Case {
        double value;
        const char* cents;
        const char* hertz;
    };
    // 0.25 and 412.125 are exact in binary and so are true ties: rounding to even would show +0.2
    // and 412.12. The sign is settled after rounding, so -0.04 loses it as cents but keeps it as
    // hertz.
    const std::vector<Case> cases{
        {0.0, "0.0", "0.00"},          {-0.0, "0.0", "0.00"},         {-0.04, "0.0", "-0.04"},
        {-0.004, "0.0", "0.00"},       {0.25, "+0.3", "0.25"},        {-0.25, "-0.3", "-0.25"},
        {412.125, "+412.1", "412.13"}, {-13.6863, "-13.7", "-13.69"}, {1.96, "+2.0", "1.96"},
        {49.96, "+50.0", "49.96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(centsText(c.value), c.cents);
        EXPECT_EQ(hertzText(c.value), c.hertz);
    }
    EXPECT_EQ(tenthsText(4400, false), "440.0");
    // The whole part of -5 tenths is 0, so the minus sign cannot come from the division by ten.
    EXPECT_EQ(tenthsText(-5, true), "-0.5");
    EXPECT_EQ(tenthsText(25, true), "+2.5");
    EXPECT_EQ(tenthsText(0, true), "0.0");
}

// With no sweetening and no offset every target is equal temperament, on
// every cell of every copedent: here the presets and a reference off 440.
TEST(Temperament, NoSweeteningAndNoOffsetIsEqualTemperament) {
    for (const copedent::Copedent* preset : copedent::presets()) {
        for (const int reference : {4300, 4400, 4437, 4500}) {
            copedent::Copedent equal = *preset;
            // The offset and overrides stay as the preset has them, so a preset that gained either
            // would fail here.
            equal.tuning.sweetening = 0;
            equal.tuning.reference = reference;
            for (const Cell& c : chart(equal)) {
                SCOPED_TRACE(preset->name + " " + std::to_string(c.place.string));
                EXPECT_EQ(centsText(c.cents), "0.0");
                // MIDI note 69 is A4, which sounds at the reference itself. The tolerance scales
                // with the frequency, so low and high strings are held to the same relative
                // precision.
                EXPECT_NEAR(c.hertz, reference / 10.0 * std::exp2((c.pitch.midi - 69) / 12.0),
                            1e-9 * c.hertz);
                EXPECT_FALSE(c.overridden);
            }
        }
    }
}

TEST(Temperament, TheChartListsEveryStringsColumnsInOrder) {
    const std::vector<Cell> cells = chart(copedent::Standard());
    // E9th: ten open cells and 17 changes; C6th: ten open cells and 16.
    ASSERT_EQ(cells.size(), 53U);
    EXPECT_EQ(cells.front().place, (copedent::ChartPlace{NeckId::E9th, 1, OpenColumn}));
    EXPECT_EQ(cells[1].place, (copedent::ChartPlace{NeckId::E9th, 1, control("RKL")}));
    EXPECT_EQ(cells.back().place, (copedent::ChartPlace{NeckId::C6th, 10, control("8")}));
    // The comparison is strict, so a place listed twice fails as well as one out of order.
    for (std::size_t i = 1; i < cells.size(); ++i)
        EXPECT_LT(cells[i - 1].place, cells[i].place);
}

} // namespace
} // namespace tolvane::tuning
