// The Tuning panel's controller, headless: a person's writes to the panel's
// controls put the tuning in force on the form (or are refused whole), the
// charts follow the tuning and the copedent, and the cells the strings sound
// follow the pedals, levers and tuning switch. Each control announces a
// change once, and nothing when it is unchanged.
#include "form/sounding.h"
#include "form/steel.h"
#include "form/tuning_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::unit {
namespace {

using copedent::ChartPlace;
using copedent::NeckId;
using copedent::OpenColumn;

int control(std::string_view caption) {
    return *copedent::controlIndex(caption);
}

class TuningControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        form->loadCopedent(copedent::Standard());
        tuning::TuningControls& c = controls();
        const auto count = [this](Signal<>& changed, std::string name) {
            listening.emplace_back(changed, [this, name] { ++counts[name]; });
        };
        count(c.reference.changed, "reference");
        count(c.sweetening.changed, "sweetening");
        count(c.offset.changed, "offset");
        count(c.overrides.changed, "overrides");
        count(c.drops.changed, "drops");
        count(c.table(NeckId::E9th).changed, "E9th");
        count(c.table(NeckId::C6th).changed, "C6th");
        count(c.neck.changed, "neck");
        count(c.stance.changed, "stance");
        count(c.targets.changed, "targets");
        count(c.sounding.changed, "sounding");
        count(controller.edited, "edited");
    }

    tuning::TuningControls& controls() { return controller.controls(); }
    // How often each control announced a change since the last call.
    std::map<std::string, int> announced() { return std::exchange(counts, {}); }
    const tuning::Cell& cell(ChartPlace place) {
        const tuning::ChartTable& table = controls().table(place.neck).get();
        for (std::size_t col = 0; col < table.columns.size(); ++col) {
            if (table.columns[col] == place.column)
                return *table.rows[static_cast<std::size_t>(place.string - 1)][col];
        }
        throw std::out_of_range("no such column");
    }

    std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    TuningController controller{*form};
    std::map<std::string, int> counts;
    std::vector<Connection<>> listening;
};

TEST_F(TuningControllerTest, APersonsWritePutsTheTuningInForceOnce) {
    struct Case {
        const char* name;
        std::function<void(tuning::TuningControls&)> write;
        std::function<bool(const copedent::Tuning&)> holds;
    };
    const ChartPlace open4{NeckId::E9th, 4, OpenColumn};
    const std::vector<Case> cases{
        {"reference", [](auto& c) { c.reference.userSet(4415); },
         [](const auto& t) { return t.reference == 4415; }},
        {"sweetening", [](auto& c) { c.sweetening.userSet(50); },
         [](const auto& t) { return t.sweetening == 50; }},
        {"offset", [](auto& c) { c.offset.userSet(-25); },
         [](const auto& t) { return t.offset == -25; }},
        {"overrides",
         [&](auto& c) {
             c.overrides.userSet({{open4, 25}});
         },
         [&](const auto& t) { return t.overrides.at(open4) == 25; }},
        {"drops",
         [](auto& c) {
             c.drops.userSet({{{NeckId::E9th, 0b11}, -20}});
         },
         [](const auto& t) {
             return t.drops.at({NeckId::E9th, 0b11}) == -20;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        form->loadCopedent(copedent::Standard());
        announced();
        test.write(controls());
        EXPECT_TRUE(test.holds(form->copedent().tuning));
        const auto counted = announced();
        EXPECT_EQ(counted.at(test.name), 1);
        EXPECT_EQ(counted.at("edited"), 1);
        // The same write again puts nothing new in force.
        test.write(controls());
        EXPECT_EQ(announced().count("edited"), 0U);
    }
}

TEST_F(TuningControllerTest, WhatTheTuningCannotHoldIsRefusedWhole) {
    const copedent::Tuning before = form->copedent().tuning;
    controls().reference.userSet(copedent::Tuning::MaxReference + 1);
    controls().offset.userSet(-copedent::Tuning::MaxCents - 1);
    // String 4 has no column for pedal A on Standard's E9th.
    controls().overrides.userSet({{{NeckId::E9th, 4, control("A")}, 10}});
    EXPECT_EQ(form->copedent().tuning, before);
    EXPECT_EQ(controls().reference.get(), before.reference);
    EXPECT_EQ(controls().offset.get(), before.offset);
    EXPECT_TRUE(controls().overrides.get().empty());
    EXPECT_EQ(announced().count("edited"), 0U);
}

TEST_F(TuningControllerTest, TheChartsFollowTheTuningAndTheCopedent) {
    const ChartPlace open3{NeckId::E9th, 3, OpenColumn};
    EXPECT_EQ(tuning::centsText(cell(open3).cents), "-13.7");
    EXPECT_EQ(tuning::hertzText(cell(open3).hertz), "412.03");
    controls().overrides.userSet({{open3, -120}});
    EXPECT_TRUE(cell(open3).overridden);
    EXPECT_EQ(tuning::centsText(cell(open3).cents), "-12.0");
    const auto counted = announced();
    EXPECT_EQ(counted.at("E9th"), 1);
    EXPECT_EQ(counted.count("C6th"), 0U); // its cells did not change
    // A tuning put in force elsewhere, as a loaded copedent brings it.
    form->loadCopedent(copedent::Classic());
    EXPECT_TRUE(controls().overrides.get().empty());
    EXPECT_EQ(controls().table(NeckId::E9th).get(),
              tuning::chartTable(copedent::Classic(), NeckId::E9th));
}

TEST_F(TuningControllerTest, TheSoundingCellsFollowThePedalsAndTheTuningSwitch) {
    const ChartPlace open5{NeckId::E9th, 5, OpenColumn};
    const ChartPlace a5{NeckId::E9th, 5, control("A")};
    ASSERT_EQ(controls().neck.get(), NeckId::E9th);
    EXPECT_TRUE(controls().sounds(open5));
    announced();
    form->Button2.userClick(); // pedal A
    EXPECT_TRUE(controls().sounds(a5));
    EXPECT_FALSE(controls().sounds(open5));
    EXPECT_EQ(controls().stance.get(), static_cast<copedent::Stance>(1U << control("A")));
    EXPECT_EQ(controls().targets.get(), soundingTargets(*form));
    const auto counted = announced();
    EXPECT_EQ(counted.at("sounding"), 1);
    EXPECT_EQ(counted.count("E9th"), 0U); // a pedal moves the highlight, not the chart
    // The tuner names the string the pedal pulled.
    EXPECT_EQ(tuning::readingText(controls().hear(274.69)), "string 5 A C#4 heard 0.0");
    form->RadioButton2.userClick(); // the C6th neck
    EXPECT_EQ(controls().neck.get(), NeckId::C6th);
    EXPECT_TRUE(controls().sounds({NeckId::C6th, 3, OpenColumn}));
    EXPECT_FALSE(controls().sounds(a5));
}

TEST_F(TuningControllerTest, EngageSetsUpAStanceAsAPersonWould) {
    const auto ab = static_cast<copedent::Stance>((1U << control("A")) | (1U << control("B")));
    ASSERT_TRUE(controls().engage);
    EXPECT_TRUE(controls().engage({ab, 0}));
    EXPECT_EQ(engagedStance(*form), ab);
    EXPECT_EQ(controls().stance.get(), ab);
}

TEST_F(TuningControllerTest, EngageSetsUpAHalfStopAndASplitAsAPersonWould) {
    form->loadCopedent(copedent::Universal12());
    const copedent::Controls& list = form->copedent().controls;
    const auto bit = [&list](std::string_view name) {
        return copedent::Stance{1} << *copedent::controlIndex(list, name);
    };
    announced();
    const copedent::Stops half{0, bit("RKR")};
    EXPECT_TRUE(controls().engage(half));
    EXPECT_EQ(form->stateOf(*copedent::controlIndex(list, "RKR")), copedent::ControlState::Half);
    EXPECT_EQ(controls().stops.get(), half);
    EXPECT_EQ(controls().stance.get(), 0U) << "a half stop is no full stop";
    EXPECT_EQ(announced().count("stance"), 0U);
    // From there to a split: the lever released, both of the split engaged.
    const copedent::Stops split{bit("P1") | bit("RKL"), 0};
    EXPECT_TRUE(controls().engage(split));
    EXPECT_EQ(stopsOn(*form, *form->checkedNeck()), split);
    EXPECT_EQ(controls().stops.get(), split);
    EXPECT_EQ(controls().stance.get(), split.engaged);
    // A half stop the lever has not on this neck cannot be held.
    EXPECT_FALSE(controls().engage({0, bit("P1")}));
}

} // namespace
} // namespace tolvane::unit
