// The tuning in the copedent file: version 2 carries it, version 1 and a
// default tuning stay as they were, and every bad member is refused whole.
#include "copedent/io.h"
#include "tuning/temperament.h"

#include <gtest/gtest.h>

namespace tolvane::copedent {
namespace {

// The caption must be one controlIndex knows, because the result is dereferenced without a check.
// A misspelt caption in a test gives undefined behaviour rather than a failed expectation.
int control(std::string_view caption) {
    return *controlIndex(caption);
}

// The tuning's numbers are tenths, apart from the sweetening, which is a whole number: 4415 is
// written as 441.5, 25 as 2.5 and -176 as -17.6, while 80 stays 80. The tests below compare
// against these values literally, so a change here must be made there too.
Copedent tunedStandard() {
    Copedent c = Standard();
    c.name = "Tuned";
    c.tuning.reference = 4415;
    c.tuning.sweetening = 80;
    c.tuning.offset = 25;
    // An override of 0 is an entry in its own right: it is written as 0.0, not left out. It is
    // also entered before the E9th ones, though the file lists E9th first.
    c.tuning.overrides[{NeckId::C6th, 2, control("6")}] = 0;
    c.tuning.overrides[{NeckId::E9th, 4, OpenColumn}] = 25;
    c.tuning.overrides[{NeckId::E9th, 4, control("C")}] = -176;
    c.tuning.overrides[{NeckId::E9th, 10, control("K")}] = -5;
    return c;
}

TEST(TuningFile, WrittenAsVersion2InTheFormatsOrder) {
    const std::string text = toJson(tunedStandard());
    EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
    // The expected text starts at the brace that closes the member before, so the match also
    // proves that the tuning is the last member. Strings go by number, 4 before 10, where sorting
    // the keys as text would put "10" first, and "open" comes ahead of the controls. The empty
    // drop member is still written.
    const std::string tail = R"(  },
  "tuning": {
    "reference": 441.5,
    "sweetening": 80,
    "offset": 2.5,
    "overrides": {
      "E9th": {
        "4": {"open": 2.5, "C": -17.6},
        "10": {"K": -0.5}
      },
      "C6th": {
        "2": {"6": 0.0}
      }
    },
    "drop": {}
  }
}
)";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw instead of the test failing plainly.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(TuningFile, ADefaultTuningIsWrittenAsVersion1) {
    Copedent c = Standard();
    const std::string before = toJson(c);
    EXPECT_NE(before.find("\"version\": 1,"), std::string::npos);
    // The search covers the whole text, so a default tuning may not leave even an empty member
    // behind.
    EXPECT_EQ(before.find("tuning"), std::string::npos);
    // The presence of an override decides the version, not its value: this one is 0 and everything
    // else is still default, yet the file becomes version 2.
    c.tuning.overrides[{NeckId::E9th, 3, OpenColumn}] = 0;
    EXPECT_NE(toJson(c).find("\"version\": 2,"), std::string::npos);
}

TEST(TuningFile, RoundTripGivesTheSameCopedentAndChart) {
    // The two copedents take both paths through the format: the tuned one is written as version 2,
    // the standard one as version 1 with no tuning to read back.
    for (const Copedent& c : {tunedStandard(), Standard()}) {
        const LoadResult back = readJson(toJson(c), "tuned.json");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back.value(), c);
        const auto before = tuning::chart(c);
        const auto after = tuning::chart(back.value());
        // This must stop the test, as the loop indexes both charts by the first one's size.
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Cents and hertz are compared as the text shown for them, so only a difference that
            // can be seen counts.
            EXPECT_EQ(tuning::centsText(before[i].cents), tuning::centsText(after[i].cents));
            EXPECT_EQ(tuning::hertzText(before[i].hertz), tuning::hertzText(after[i].hertz));
        }
    }
}

// The file with its version and tuning member replaced.
std::string withTuning(std::string_view version, std::string_view tuning) {
    std::string text = toJson(Standard());
    // The 12 characters are "version" in its quotes, the colon, the space and the 1; the comma
    // after them stays. This relies on Standard() being written as version 1, since otherwise find
    // would return npos and replace would throw.
    text.replace(text.find("\"version\": 1"), 12, "\"version\": " + std::string(version));
    // An empty tuning leaves the member out, which differs from passing "{}". Otherwise the last
    // six characters, two spaces, a brace, a newline, a brace and a newline, are swapped for the
    // same ending with a comma and the tuning put in.
    if (!tuning.empty())
        text.replace(text.rfind("  }\n}\n"), 6,
                     "  },\n  \"tuning\": " + std::string(tuning) + "\n}\n");
    return text;
}

TEST(TuningFile, ReadsWhatAPlayerWrites) {
    struct Case {
        const char* what;
        std::string text;
        Tuning want;
    };
    // Each expected tuning starts from the defaults and sets just what its case's JSON names, so
    // the comparison also checks that members left out keep their defaults.
    Tuning halfSweet;
    halfSweet.sweetening = 50;
    Tuning low;
    // In tenths, 4300 is 430.0 and -500 is -50.0, the lowest values allowed, so both ranges
    // include their lower end.
    low.reference = 4300;
    low.offset = -500;
    Tuning oneOverride;
    // 500 is 50.0, the upper end of the range for an override.
    oneOverride.overrides[{NeckId::E9th, 5, control("A")}] = 500;
    const std::vector<Case> cases{
        {"version 2 without a tuning", withTuning("2", ""), Tuning{}},
        {"an empty tuning", withTuning("2", "{}"), Tuning{}},
        {"one member", withTuning("2", R"({"sweetening": 50})"), halfSweet},
        {"whole numbers for decimals, the ends of the ranges",
         withTuning("2", R"({"reference": 430, "offset": -50})"), low},
        {"an override", withTuning("2", R"({"overrides": {"E9th": {"5": {"A": 50.0}}}})"),
         oneOverride},
        {"empty overrides", withTuning("2", R"({"overrides": {"C6th": {"3": {}}}})"), Tuning{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadResult read = readJson(c.text, "rig.json");
        // A refused case ends the whole test here, before value() is asked of a failed result; the
        // cases after it are not run.
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read.value().tuning, c.want);
    }
}

TEST(TuningFile, EveryBadMemberIsRefusedWithWhereAndWhat) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // What follows "found" is the value as the file spells it: 1e308 is not expanded, and a text
    // keeps its quotes.
    const std::string range = " with at most one decimal, found ";
    // A message names the file, then the dotted path, then the trouble. A bad value's path ends in
    // its own key, as in tuning.overrides.E9th.4.open, while an unknown key or string is reported
    // at the object that holds it. Several numbers sit one step outside their range, such as
    // 429.9, 50.1 and 101; 440.05 is within range and fails for its second decimal alone.
    const std::vector<Case> cases{
        {"version 4", withTuning("4", ""),
         "rig.json: version: version 4 is not supported (this program reads versions 1 to 3)"},
        {"a tuning in version 1", withTuning("1", "{}"), "rig.json: unknown key \"tuning\""},
        {"a tuning that is not an object", withTuning("2", "[]"),
         "rig.json: tuning: expected an object, found array"},
        {"an unknown member", withTuning("2", R"({"temperament": "just"})"),
         "rig.json: tuning: unknown key \"temperament\" (a tuning has reference, sweetening, "
         "offset, overrides and drop)"},
        {"a reference too low", withTuning("2", R"({"reference": 429.9})"),
         "rig.json: tuning.reference: expected a number 430.0 to 450.0" + range + "429.9"},
        {"a reference with two decimals", withTuning("2", R"({"reference": 440.05})"),
         "rig.json: tuning.reference: expected a number 430.0 to 450.0" + range + "440.05"},
        {"a reference as text", withTuning("2", R"({"reference": "440"})"),
         "rig.json: tuning.reference: expected a number 430.0 to 450.0" + range + "\"440\""},
        {"a sweetening over 100", withTuning("2", R"({"sweetening": 101})"),
         "rig.json: tuning.sweetening: expected a whole number 0 to 100, found 101"},
        {"a negative sweetening", withTuning("2", R"({"sweetening": -1})"),
         "rig.json: tuning.sweetening: expected a whole number 0 to 100, found -1"},
        {"a fractional sweetening", withTuning("2", R"({"sweetening": 50.5})"),
         "rig.json: tuning.sweetening: expected a whole number 0 to 100, found 50.5"},
        {"an offset out of range", withTuning("2", R"({"offset": 50.1})"),
         "rig.json: tuning.offset: expected a number -50.0 to +50.0" + range + "50.1"},
        {"a huge offset", withTuning("2", R"({"offset": 1e308})"),
         "rig.json: tuning.offset: expected a number -50.0 to +50.0" + range + "1e308"},
        {"overrides not an object", withTuning("2", R"({"overrides": 3})"),
         "rig.json: tuning.overrides: expected an object of necks, found number"},
        {"an unknown neck", withTuning("2", R"({"overrides": {"E9": {}}})"),
         "rig.json: tuning.overrides: unknown neck \"E9\" (the necks are E9th and C6th)"},
        {"string 11", withTuning("2", R"({"overrides": {"E9th": {"11": {"open": 1}}}})"),
         "rig.json: tuning.overrides.E9th: string \"11\" is not 1 to 10"},
        {"a column the string lacks",
         withTuning("2", R"({"overrides": {"E9th": {"4": {"A": 1}}}})"),
         "rig.json: tuning.overrides.E9th.4: string 4 has no column \"A\" on E9th (open, or a "
         "control that changes it)"},
        {"a column that is no control",
         withTuning("2", R"({"overrides": {"C6th": {"1": {"P": 1}}}})"),
         "rig.json: tuning.overrides.C6th.1: string 1 has no column \"P\" on C6th (open, or a "
         "control that changes it)"},
        {"an override out of range",
         withTuning("2", R"({"overrides": {"E9th": {"4": {"open": -50.5}}}})"),
         "rig.json: tuning.overrides.E9th.4.open: expected a number -50.0 to +50.0" + range +
             "-50.5"},
        {"an override given twice",
         withTuning("2", R"({"overrides": {"E9th": {"4": {"open": 1, "open": 2}}}})"),
         "rig.json: tuning.overrides.E9th.4: key \"open\" appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadResult read = readJson(c.text, "rig.json");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
    }
}

TEST(TuningFile, AnEditThatTakesACellAwayDropsItsOverride) {
    Copedent c = tunedStandard();
    // Emptying the control's whole row means C no longer changes any E9th string, so its column on
    // string 4 is gone.
    c.neck(NeckId::E9th).changes[static_cast<std::size_t>(control("C"))].fill(std::nullopt);
    // The edit above writes straight to the neck and leaves the tuning alone, so the stranded
    // entries have to be removed by this call.
    dropStrandedOverrides(c.tuning, c.necks);
    EXPECT_FALSE(c.tuning.overrides.contains({NeckId::E9th, 4, control("C")}));
    EXPECT_TRUE(c.tuning.overrides.contains({NeckId::E9th, 4, OpenColumn}));
    // Of the four overrides, only the one on C goes. The open one on the same string stays, as it
    // depends on no control.
    EXPECT_EQ(c.tuning.overrides.size(), 3U);
    EXPECT_FALSE(validate(c).has_value());
}

// A stance is a set of bits, one for each control's index: with A at 0 and B at 1, A and B
// together give 1 | 2 = 3. The order of the captions makes no difference, and an empty list gives
// 0.
Stance stance(std::initializer_list<std::string_view> captions) {
    Stance s = 0;
    for (const std::string_view caption : captions)
        s = static_cast<Stance>(s | (1U << control(caption)));
    return s;
}

TEST(TuningFile, DropsAreWrittenByNeckThenByTheirControlsInWindowOrder) {
    Copedent c = Standard();
    c.name = "Dropped";
    // Inserted out of order: the file's order is the stances' controls'.
    c.tuning.drops[{NeckId::C6th, stance({"4"})}] = -5;
    c.tuning.drops[{NeckId::E9th, stance({"B"})}] = -10;
    // Here the file's order parts from the order of the stance numbers: A+B is 3 and B is 2, yet
    // A+B is written first, because the lists of controls are compared and A comes before B.
    c.tuning.drops[{NeckId::E9th, stance({"A", "B"})}] = -20;
    c.tuning.drops[{NeckId::E9th, stance({"B", "LKL"})}] = -15;
    // A drop of 0 is kept and written as 0.0, as an override of 0 is.
    c.tuning.drops[{NeckId::E9th, stance({"A"})}] = 0;
    const std::string text = toJson(c);
    const std::string tail = R"(  "tuning": {
    "reference": 440.0,
    "sweetening": 100,
    "offset": 0.0,
    "overrides": {},
    "drop": {
      "E9th": {"A": 0.0, "A+B": -2.0, "B": -1.0, "B+LKL": -1.5},
      "C6th": {"4": -0.5}
    }
  }
}
)";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const LoadResult back = readJson(text, "dropped.json");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), c);
}

TEST(TuningFile, ReadsDropsAPlayerWrites) {
    const LoadResult read = readJson(
        withTuning("2", R"({"drop": {"E9th": {"A+B": -2.0, "A": -1, "RKR": -20}, "C6th": {}}})"),
        "rig.json");
    ASSERT_TRUE(read) << read.error();
    // The whole number -1 reads as -10 tenths, and -20 as -200, the deepest drop allowed. The
    // empty C6th object adds no entry.
    std::map<DropPlace, int> want{{{NeckId::E9th, stance({"A", "B"})}, -20},
                                  {{NeckId::E9th, stance({"A"})}, -10},
                                  {{NeckId::E9th, stance({"RKR"})}, -200}};
    EXPECT_EQ(read.value().tuning.drops, want);
}

TEST(TuningFile, EveryBadDropIsRefusedWithWhereAndWhat) {
    struct Case {
        const char* what;
        const char* drop;
        std::string message;
    };
    const std::string stances = " (controls that change a string there, in window order, "
                                "joined by +)";
    const std::string range = "expected a number -20.0 to 0.0 with at most one decimal, found ";
    // Stance names must match exactly: "B+A" and "A + B" are refused, not put in order or trimmed.
    // In "A+4" the 4 is a real control, which the tests above use on C6th, but it changes nothing
    // on E9th. The values 0.1 and -20.1 lie one tenth beyond either end.
    const std::vector<Case> cases{
        {"not an object", R"(1)",
         "rig.json: tuning.drop: expected an object of necks, found number"},
        {"an unknown neck", R"({"E9": {}})",
         "rig.json: tuning.drop: unknown neck \"E9\" (the necks are E9th and C6th)"},
        {"the empty stance", R"({"E9th": {"": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"\" on E9th" + stances},
        {"out of window order", R"({"E9th": {"B+A": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"B+A\" on E9th" + stances},
        {"a control twice", R"({"E9th": {"A+A": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"A+A\" on E9th" + stances},
        {"a control idle on that neck", R"({"E9th": {"A+4": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"A+4\" on E9th" + stances},
        {"blanks", R"({"E9th": {"A + B": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"A + B\" on E9th" + stances},
        {"a trailing plus", R"({"E9th": {"A+": -1}})",
         "rig.json: tuning.drop.E9th: no stance \"A+\" on E9th" + stances},
        {"a drop that raises", R"({"E9th": {"A": 0.1}})",
         "rig.json: tuning.drop.E9th.A: " + range + "0.1"},
        {"a drop too deep", R"({"E9th": {"A": -20.1}})",
         "rig.json: tuning.drop.E9th.A: " + range + "-20.1"},
        {"two decimals", R"({"E9th": {"A": -1.25}})",
         "rig.json: tuning.drop.E9th.A: " + range + "-1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case holds just the value of the drop member; the tuning object around it is built
        // here.
        const LoadResult read =
            readJson(withTuning("2", std::string(R"({"drop": )") + c.drop + "}"), "rig.json");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
    }
}

TEST(TuningFile, AnEditThatStopsAControlActingDropsItsStancesDrops) {
    Copedent c = Standard();
    c.tuning.drops[{NeckId::E9th, stance({"A"})}] = -10;
    c.tuning.drops[{NeckId::E9th, stance({"A", "C"})}] = -20;
    c.tuning.drops[{NeckId::E9th, stance({"B"})}] = -10;
    c.neck(NeckId::E9th).changes[static_cast<std::size_t>(control("C"))].fill(std::nullopt);
    // A drop whose stance uses a control that no longer acts makes the copedent invalid, so the
    // call below has to follow such an edit before the copedent passes validate again.
    EXPECT_TRUE(validate(c).has_value());
    dropStrandedOverrides(c.tuning, c.necks);
    // A and B keep their drops. A+C loses its own although A still acts, since one idle control is
    // enough to strand a stance.
    EXPECT_EQ(c.tuning.drops.size(), 2U);
    EXPECT_FALSE(c.tuning.drops.contains({NeckId::E9th, stance({"A", "C"})}));
    EXPECT_FALSE(validate(c).has_value());
}

} // namespace
} // namespace tolvane::copedent
