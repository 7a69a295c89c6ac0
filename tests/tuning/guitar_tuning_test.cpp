// The tuning chart and the tuner over the player's own guitar: the Universal
// 12's columns (half stops, its lock, a declared split), its just offsets
// from its tonic, the tuner's columns under half stops and splits, and the
// file's overrides and drops on the new columns. The numbers were worked by
// hand from the just ratios above E.
#include "copedent/io.h"
#include "tuning/temperament.h"
#include "tuning/tuner.h"
#include "tuning/tuning_controls.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tolvane::tuning {
namespace {

using copedent::Column;
using copedent::Copedent;
using copedent::NeckId;

int control(std::string_view name) {
    return copedent::controlIndex(copedent::Universal12().controls, name).value();
}

// The Universal 12 with the split P1+RKL declared (strings 5 and 9).
Copedent withSplit() {
    Copedent c = copedent::Universal12();
    c.neck(NeckId::E9th).splits.push_back({control("P1"), control("RKL")});
    return c;
}

// The chart's lines of one string, "COLUMN PITCH CENTS HZ" each.
std::vector<std::string> stringLines(const Copedent& c, int string) {
    std::vector<std::string> lines;
    std::istringstream text(chartText(c, ' '));
    const std::string prefix = "E9th " + std::to_string(string) + " ";
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

TEST(GuitarChart, ColumnsAndTargetsOfTheUniversal12) {
    const struct {
        int string;
        std::vector<std::string> lines;
    } cases[] = {
        // A half-stop pair: its half stop before its full stop.
        {2, {"open Eb4 -11.7 309.03", "RKR/half D4 +17.6 296.66", "RKR C#4 -15.6 274.69"}},
        // The lock lowers like LKR; the columns in window order.
        {4,
         {"open E4 0.0 329.63", "LKL F4 -29.3 343.36", "lock Eb4 -11.7 309.03",
          "LKR Eb4 -11.7 309.03", "P3 F#4 +3.9 370.83", "P6 F4 -29.3 343.36"}},
        // A single move of a control with a half stop elsewhere has no half
        // column; RKR raises a minor third.
        {9,
         {"open B2 +2.0 123.61", "P1 C#3 -15.6 137.34", "P8 C3 +13.7 131.85", "RKL Bb2 -9.8 115.88",
          "RKR D3 +17.6 148.33"}},
        // The lowest string, below octave 2.
        {12, {"open B1 +2.0 61.81", "P5 C#2 -15.6 68.67", "P8 Ab1 -13.7 51.50"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringLines(copedent::Universal12(), c.string), c.lines) << "string " << c.string;
    // One neck: no C6th line; twelve strings.
    const std::string text = chartText(copedent::Universal12(), ' ');
    EXPECT_EQ(text.find("C6th"), std::string::npos);
    EXPECT_FALSE(stringLines(copedent::Universal12(), 12).empty());
    EXPECT_TRUE(stringLines(copedent::Universal12(), 13).empty());
}

TEST(GuitarChart, ADeclaredSplitHasItsOwnColumnAfterTheControls) {
    const Copedent c = withSplit();
    EXPECT_EQ(stringLines(c, 5),
              (std::vector<std::string>{"open B3 +2.0 247.22", "P1 C#4 -15.6 274.69",
                                        "P3 C#4 -15.6 274.69", "P7 C#4 -15.6 274.69",
                                        "RKL Bb3 -9.8 231.77", "P1+RKL C4 +13.7 263.70"}));
    EXPECT_EQ(stringLines(c, 9).back(), "P1+RKL C3 +13.7 131.85");
    // String 1 is not moved by both: no split column there.
    EXPECT_FALSE(
        copedent::hasColumn(c.neck(NeckId::E9th), 1, Column::split(control("P1"), control("RKL"))));
    // The panel's table: every column some string has, the split last.
    const ChartTable table = chartTable(c, NeckId::E9th);
    ASSERT_EQ(table.rows.size(), 12U);
    EXPECT_EQ(table.names.front(), "open");
    EXPECT_EQ(table.names.back(), "P1+RKL");
    const auto half = std::find(table.names.begin(), table.names.end(), "RKR/half");
    ASSERT_NE(half, table.names.end());
    EXPECT_EQ(*(half + 1), "RKR");
    EXPECT_TRUE(chartTable(c, NeckId::C6th).rows.empty());
}

// Copy chart: one block for the one neck, a line a string, the half stop's
// and the split's columns named as the chart names them.
TEST(GuitarChart, TheSpreadsheetHasTheNewColumnsAndOneBlockForOneNeck) {
    Copedent c = withSplit();
    c.tuning.overrides[{NeckId::E9th, 2, Column::atHalf(control("RKR"))}] = 160;
    TuningControls controls;
    for (const NeckId neck : {NeckId::E9th, NeckId::C6th})
        controls.table(neck).set(chartTable(c, neck));
    std::istringstream sheet(chartSheet(controls));
    std::vector<std::string> lines;
    for (std::string line; std::getline(sheet, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3U + 1U + 1U + 12U);
    const std::string& header = lines[4];
    EXPECT_TRUE(header.starts_with("neck\tstring\topen pitch\topen cents\topen hertz\tLKL pitch"));
    EXPECT_NE(header.find("\tRKR/half hertz\tRKR pitch\t"), std::string::npos);
    EXPECT_TRUE(header.ends_with("\tP1+RKL hertz\town targets"));
    EXPECT_TRUE(lines[6].starts_with("E9th\t2\tEb4\t-11.7\t309.03\t"));
    EXPECT_TRUE(lines[6].ends_with("\tD4\t+16.0\t296.39\tC#4\t-15.6\t274.69\t\t\t\tRKR/half"));
    EXPECT_TRUE(lines.back().starts_with("E9th\t12\tB1\t"));
}

TEST(GuitarChart, JustOffsetsAreTakenFromTheNecksTonic) {
    Copedent c = copedent::Universal12();
    c.tonics[0] = 2; // D: E4 is a whole tone above, 9/8
    EXPECT_EQ(stringLines(c, 4).front(), "open E4 +3.9 330.37");
    // The string 2 D4 is now the tonic.
    EXPECT_EQ(stringLines(c, 2)[1], "RKR/half D4 0.0 293.66");
}

TEST(GuitarTuner, ColumnsUnderHalfStopsSplitsAndTheLock) {
    const Copedent& u12 = copedent::Universal12();
    const auto bit = [](std::string_view name) {
        return static_cast<copedent::Stance>(1U << control(name));
    };
    const struct {
        copedent::Stops stops;
        int string;
        std::string column;
    } cases[] = {
        {{0, bit("RKR")}, 2, "RKR/half D4"},
        // A single move stays at the half stop: string 9 is open.
        {{0, bit("RKR")}, 9, "open B2"},
        {{bit("RKR"), 0}, 2, "RKR C#4"},
        {{bit("RKR"), 0}, 9, "RKR D3"},
        // The lock with P6: string 4 raised and lowered, the raise first;
        // string 8 takes the larger lowering.
        {{bit("lock") | bit("P6"), 0}, 4, "P6+lock E4"},
        {{bit("lock") | bit("P6"), 0}, 8, "P6 D3"},
        // A single move at its half stop is no part of the string's column.
        {{bit("P1"), bit("RKR")}, 9, "P1 C#3"},
    };
    for (const auto& c : cases) {
        const Targets t = targets(u12, NeckId::E9th, c.stops);
        const auto& target = t[static_cast<std::size_t>(c.string - 1)];
        ASSERT_TRUE(target);
        EXPECT_EQ(target->columnText() + " " + anyPitchName(target->pitch), c.column)
            << "string " << c.string;
    }
    // Past the neck's twelve strings there is nothing to name.
    EXPECT_TRUE(targets(u12, NeckId::E9th, copedent::Stops{})[11]);
    EXPECT_FALSE(targets(u12, NeckId::E9th, copedent::Stops{})[12]);
    // The tuner names the half stop's string.
    const Targets halfway = targets(u12, NeckId::E9th, copedent::Stops{0, bit("RKR")});
    EXPECT_EQ(readingText(hear(halfway, 440.0, 296.66)), "string 2 RKR/half D4 heard 0.0");
}

TEST(GuitarTuner, ADeclaredSplitTakesItsOverrideAndAnUndeclaredOneHasNone) {
    Copedent c = withSplit();
    const Column split = Column::split(control("P1"), control("RKL"));
    c.tuning.overrides[{NeckId::E9th, 5, split}] = 120;
    ASSERT_FALSE(copedent::validate(c));
    const auto bit = [](std::string_view name) {
        return static_cast<copedent::Stance>(1U << control(name));
    };
    const Targets t = targets(c, NeckId::E9th, copedent::Stops{bit("P1") | bit("RKL"), 0});
    EXPECT_EQ(t[4]->columnText(), "P1+RKL");
    EXPECT_TRUE(t[4]->overridden);
    EXPECT_EQ(centsText(t[4]->cents), "+12.0");
    // The panel marks a declared split's own cell, and an undeclared one's
    // raising control's.
    const Sounding places = soundingPlaces(c, t);
    EXPECT_EQ(places[4]->column, split);
    Copedent undeclared = copedent::Universal12();
    const Targets plain =
        targets(undeclared, NeckId::E9th, copedent::Stops{bit("P1") | bit("RKL"), 0});
    EXPECT_FALSE(plain[4]->overridden);
    EXPECT_EQ(soundingPlaces(undeclared, plain)[4]->column, Column(control("P1")));
    // An override on a split the neck does not declare is no cell.
    undeclared.tuning.overrides[{NeckId::E9th, 5, split}] = 120;
    EXPECT_TRUE(copedent::validate(undeclared));
}

TEST(GuitarTuner, TheDropOfAStanceWithAHalfStopIsNamedWithIt) {
    Copedent c = copedent::Universal12();
    const auto bit = [](std::string_view name) {
        return static_cast<copedent::Stance>(1U << control(name));
    };
    const auto& neck = c.neck(NeckId::E9th);
    const auto stops = copedent::parseStopsName(c.controls, neck, "P5+RKR/half");
    ASSERT_TRUE(stops);
    EXPECT_EQ(*stops, (copedent::Stops{bit("P5"), bit("RKR")}));
    EXPECT_EQ(copedent::stanceName(c.controls, *stops), "P5+RKR/half");
    // Only a control with a half stop on the neck has one.
    EXPECT_FALSE(copedent::parseStopsName(c.controls, neck, "P5/half"));
    c.tuning.drops[{NeckId::E9th, 0, bit("RKR")}] = -10;
    c.tuning.drops[{NeckId::E9th, bit("P5"), 0}] = -5;
    EXPECT_DOUBLE_EQ(stanceDrop(c, NeckId::E9th, *stops), -1.5);
    EXPECT_DOUBLE_EQ(stanceDrop(c, NeckId::E9th, copedent::Stops{bit("P5") | bit("RKR"), 0}), -0.5);
    c.tuning.drops[{NeckId::E9th, stops->engaged, stops->half}] = -30;
    EXPECT_DOUBLE_EQ(stanceDrop(c, NeckId::E9th, *stops), -3.0);
    ASSERT_FALSE(copedent::validate(c));
    // Written in window order, the half stop before the same control engaged.
    const std::string text = copedent::toJson(c);
    EXPECT_NE(text.find(R"("drop": {
      "E9th": {"P5": -0.5, "P5+RKR/half": -3.0, "RKR/half": -1.0}
    })"),
              std::string::npos)
        << text;
    const copedent::LoadResult back = copedent::readJson(text, "u12.json");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), c);
}

TEST(GuitarFile, OverridesOnAHalfStopAndASplitAreWrittenInChartOrderAndReadBack) {
    Copedent c = withSplit();
    c.tuning.overrides[{NeckId::E9th, 2, Column(control("RKR"))}] = -150;
    c.tuning.overrides[{NeckId::E9th, 2, Column::atHalf(control("RKR"))}] = 160;
    c.tuning.overrides[{NeckId::E9th, 5, Column::split(control("P1"), control("RKL"))}] = 137;
    c.tuning.overrides[{NeckId::E9th, 5, Column{}}] = 20;
    ASSERT_FALSE(copedent::validate(c));
    const std::string text = copedent::toJson(c);
    EXPECT_NE(text.find("\"version\": 3,"), std::string::npos);
    EXPECT_NE(text.find(R"("overrides": {
      "E9th": {
        "2": {"RKR/half": 16.0, "RKR": -15.0},
        "5": {"open": 2.0, "P1+RKL": 13.7}
      }
    },)"),
              std::string::npos)
        << text;
    const copedent::LoadResult back = copedent::readJson(text, "u12.json");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), c);
    EXPECT_EQ(copedent::toJson(back.value()), text);
    EXPECT_EQ(stringLines(back.value(), 2)[1], "RKR/half D4 +16.0 296.39");
}

TEST(GuitarFile, AnOverrideOnAColumnTheStringLacksIsRefused) {
    Copedent c = withSplit();
    c.tuning.overrides[{NeckId::E9th, 2, Column::atHalf(control("RKR"))}] = 160;
    const std::string good = copedent::toJson(c);
    const struct {
        std::string column;
        std::string why;
    } cases[] = {
        {"RKR/half", "a control with no pair on the string"},
        {"P1+RKL", "a split that does not move the string both ways"},
        {"RKL+P1", "a split out of window order"},
        {"P8/half", "a control without a half stop"},
        {"P1+RKL/half", "a split at a half stop"},
    };
    for (const auto& bad : cases) {
        std::string text = good;
        // String 9 for RKR/half (a single move there), string 1 for the rest.
        const std::string string = bad.column == "RKR/half" ? "9" : "1";
        const std::string from = R"("2": {"RKR/half": 16.0})";
        text.replace(text.find(from), from.size(),
                     "\"" + string + "\": {\"" + bad.column + "\": 16.0}");
        const copedent::LoadResult read = copedent::readJson(text, "u12.json");
        ASSERT_FALSE(read) << bad.why;
        EXPECT_NE(read.error().find("has no column \"" + bad.column + "\""), std::string::npos)
            << read.error();
    }
}

// A version 2 file with overrides and drops reads and is written back byte
// for byte, as before guitars had half stops and splits.
TEST(GuitarFile, AVersion2FileIsWrittenBackByteForByte) {
    Copedent c = copedent::Standard();
    c.name = "Tuned";
    c.tuning.offset = 25;
    c.tuning.overrides[{NeckId::E9th, 4, Column{}}] = 25;
    c.tuning.overrides[{NeckId::E9th, 4, Column(*copedent::controlIndex("C"))}] = -176;
    c.tuning.overrides[{NeckId::E9th, 2, Column(*copedent::controlIndex("RKL"))}] = 10;
    c.tuning.overrides[{NeckId::C6th, 10, Column(*copedent::controlIndex("8"))}] = -3;
    c.tuning.drops[{NeckId::E9th, 3}] = -20;
    const std::string text = copedent::toJson(c);
    EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
    EXPECT_NE(text.find(R"("overrides": {
      "E9th": {
        "2": {"RKL": 1.0},
        "4": {"open": 2.5, "C": -17.6}
      },
      "C6th": {
        "10": {"8": -0.3}
      }
    },
    "drop": {
      "E9th": {"A+B": -2.0}
    })"),
              std::string::npos)
        << text;
    const copedent::LoadResult back = copedent::readJson(text, "tuned.json");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), c);
    EXPECT_EQ(copedent::toJson(back.value()), text);
}

} // namespace
} // namespace tolvane::tuning
