// The chord tools' controller, headless: a person's ticks, fret and board
// selection name what they sound under the pedals and levers engaged; the
// chord and the filters list its grips; a grip chosen is set up in the form.
// Each control announces a change once, and nothing when it is unchanged.
#include "form/chord_controller.h"
#include "form/sounding.h"
#include "form/steel.h"
#include "theory/grips.h"
#include "toggles/toggles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::unit {
namespace {

using Cells = std::vector<theory::FrettedString>;

class ChordToolsTest : public ::testing::Test {
protected:
    std::string names() const { return theory::namesText(tools().names.get()); }
    theory::ChordTools& tools() const { return controller->tools(); }

    // How often each control announced a change since the last call.
    std::map<std::string, int> announced() { return std::exchange(counts, {}); }

    void SetUp() override {
        const auto count = [this](Signal<>& changed, std::string name) {
            listening.emplace_back(changed, [this, name] { ++counts[name]; });
        };
        theory::ChordTools& t = tools();
        count(t.strings.changed, "strings");
        count(t.fret.changed, "fret");
        count(t.cells.changed, "cells");
        count(t.names.changed, "names");
        count(t.nameStatus.changed, "nameStatus");
        count(t.root.changed, "root");
        count(t.type.changed, "type");
        count(t.maxControls.changed, "maxControls");
        count(t.lowestFret.changed, "lowestFret");
        count(t.highestFret.changed, "highestFret");
        count(t.stringCount.changed, "stringCount");
        count(t.grips.changed, "grips");
        count(t.gripStatus.changed, "gripStatus");
        count(t.chosenGrip.changed, "chosenGrip");
    }

    std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    std::unique_ptr<ChordToolsController> controller =
        std::make_unique<ChordToolsController>(*form);
    std::map<std::string, int> counts;
    std::vector<Connection<>> listening;
};

// The names a person gets from ticks at a fret, with the pedals and levers
// named by their captions engaged first (Classic E9th).
TEST_F(ChordToolsTest, TicksAndFretNameWhatTheySound) {
    struct Case {
        std::vector<int> engaged; // controls clicked first
        std::vector<int> strings;
        int fret;
        std::string names;
    };
    const std::vector<Case> cases{
        {{}, {3, 4, 5, 6}, 0, "E/Ab"},  {{}, {4, 5, 6, 8}, 0, "E"},
        {{}, {3, 4, 5}, 3, "G/D"},      {{}, {1, 2}, 0, "none"},
        {{0, 1}, {3, 4, 5}, 0, "A/C#"}, {{0, 1}, {5, 6, 8, 10}, 0, "A/C#"},
        {{}, {4, 5, 6}, 12, "E/Ab"},    {{}, {10}, 24, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(names() + " before; case " + c.names);
        for (const int control : c.engaged)
            form->buttonOf(control).userClick();
        tools().strings.userSet(c.strings);
        tools().fret.userSet(c.fret);
        EXPECT_EQ(names(), c.names);
        Cells board;
        for (const int string : c.strings)
            board.push_back({c.fret, string});
        EXPECT_EQ(tools().cells.get(), board) << "the board's highlight follows";
        for (const int control : c.engaged)
            form->buttonOf(control).userClick(); // released again
    }
}

TEST_F(ChordToolsTest, NamesFollowThePedalsAndSayWhichAreDown) {
    tools().strings.userSet({3, 4, 5, 6});
    EXPECT_EQ(tools().nameStatus.get(), "Strings 3, 4, 5, 6 at fret 0 sound Ab, E, B, Ab.");
    form->buttonOf(0).userClick(); // A raises string 5 to C#
    EXPECT_EQ(names(), "C#m/Ab, E6/Ab");
    EXPECT_EQ(tools().nameStatus.get(), "Strings 3, 4, 5, 6 at fret 0 with A sound Ab, E, C#, Ab.");
    form->buttonOf(1).userClick();
    form->buttonOf(8).userClick();
    const std::string status = tools().nameStatus.get();
    EXPECT_NE(status.find(" at fret 0 with A, B and LKL sound "), std::string::npos) << status;
    form->buttonOf(0).userClick();
    form->buttonOf(1).userClick();
    form->buttonOf(8).userClick();
    EXPECT_EQ(tools().nameStatus.get(), "Strings 3, 4, 5, 6 at fret 0 sound Ab, E, B, Ab.");
    EXPECT_EQ(names(), "E/Ab");
}

// A selection on the board: open strings, one fret, a slant, one string twice.
TEST_F(ChordToolsTest, BoardSelectionsAreNamedFromTheirCells) {
    struct Case {
        const char* what;
        Cells cells;
        std::vector<int> ticked;
        int fret; // the fret box after the selection
        std::string names;
        std::string status;
    };
    const std::vector<Case> cases{
        {"open strings",
         {{0, 3}, {0, 4}, {0, 5}},
         {3, 4, 5},
         0,
         "E/B",
         "Strings 3, 4, 5 at fret 0 sound Ab, E, B."},
        {"one fret",
         {{3, 3}, {3, 4}, {3, 5}},
         {3, 4, 5},
         3,
         "G/D",
         "Strings 3, 4, 5 at fret 3 sound B, G, D."},
        // F4, C4 over Ab3: F minor over its third, or Ab6 with no fifth.
        {"a slant",
         {{0, 6}, {1, 4}, {1, 5}},
         {4, 5, 6},
         3,
         "Fm/Ab, Ab6",
         "Strings 4, 5, 6 at frets 1, 1, 0 sound F, C, Ab."},
        {"a string twice",
         {{1, 3}, {1, 4}, {1, 5}, {2, 3}},
         {3, 4, 5},
         3,
         "none",
         "Select strings of one fret."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools().cells.userSet(c.cells);
        EXPECT_EQ(tools().strings.get(), c.ticked);
        EXPECT_EQ(tools().fret.get(), c.fret);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(tools().nameStatus.get(), c.status);
    }
    // An empty selection leaves the ticks and the names as they are.
    tools().cells.userSet({{3, 3}, {3, 4}, {3, 5}});
    tools().cells.userSet({});
    EXPECT_EQ(tools().strings.get(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(names(), "G/D");
    // A tick gathers a slant back into one fret.
    tools().cells.userSet({{0, 6}, {1, 4}, {1, 5}});
    tools().strings.userSet({4, 5, 6, 8});
    EXPECT_EQ(tools().cells.get(), (Cells{{3, 4}, {3, 5}, {3, 6}, {3, 8}}));
}

TEST_F(ChordToolsTest, ChordAndFiltersListItsGrips) {
    struct Case {
        int root;
        const char* type;
        theory::GripFilter filter;
    };
    const std::vector<Case> cases{
        {4, "maj", {}},           {9, "m7", {}}, {0, "7", {1, 3, 7, 3}}, {2, "m7", {4, 0, 24, 4}},
        {4, "maj", {4, 9, 8, 0}}, // lowest above highest: none
    };
    const copedent::Neck& neck = *form->checkedNeck();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + " " + c.type);
        tools().root.userSet(c.root);
        tools().type.userSet(theory::vocabularyIndex(*theory::chordType(c.type)));
        tools().maxControls.userSet(c.filter.maxControls);
        tools().lowestFret.userSet(c.filter.lowestFret);
        tools().highestFret.userSet(c.filter.highestFret);
        tools().stringCount.userSet(c.filter.stringCount);
        EXPECT_EQ(tools().grips.get(),
                  theory::findGrips(neck, c.root, *theory::chordType(c.type), c.filter));
    }
    tools().root.userSet(4);
    tools().type.userSet(0);
    tools().maxControls.userSet(theory::MaxStanceControls);
    tools().lowestFret.userSet(0);
    tools().highestFret.userSet(theory::MaxFret);
    tools().stringCount.userSet(0);
    EXPECT_EQ(tools().grips.get().size(), 77U); // as the golden scenario lists them
    EXPECT_EQ(tools().gripStatus.get(), "77 grips of E major on E9th (Classic).");
}

// Every person's act announces each control it changes once; the same act
// again announces nothing; the program's write runs no handler.
TEST_F(ChordToolsTest, OneAnnouncementPerChangeAndNoneWhenUnchanged) {
    announced();
    tools().strings.userSet({3, 4, 5});
    EXPECT_EQ(announced(), (std::map<std::string, int>{
                               {"strings", 1}, {"cells", 1}, {"names", 1}, {"nameStatus", 1}}));
    tools().strings.userSet({3, 4, 5});
    EXPECT_EQ(announced(), (std::map<std::string, int>{}));
    tools().fret.userSet(3);
    EXPECT_EQ(announced(), (std::map<std::string, int>{
                               {"fret", 1}, {"cells", 1}, {"names", 1}, {"nameStatus", 1}}));
    tools().fret.set(5); // the program's write: the fret box alone
    EXPECT_EQ(announced(), (std::map<std::string, int>{{"fret", 1}}));
    EXPECT_EQ(names(), "G/D");

    tools().type.userSet(theory::vocabularyIndex(*theory::chordType("m7")));
    EXPECT_EQ(announced(),
              (std::map<std::string, int>{{"type", 1}, {"grips", 1}, {"gripStatus", 1}}));
    tools().type.userSet(theory::vocabularyIndex(*theory::chordType("m7")));
    EXPECT_EQ(announced(), (std::map<std::string, int>{}));

    // A pedal that changes nothing named, then one that does.
    tools().strings.userSet({4, 5, 6});
    announced();
    form->buttonOf(2).userClick(); // C moves strings 4 and 5
    EXPECT_EQ(announced()["names"], 1);
}

// A grip chosen is set up with the window's own clicks and named once.
TEST_F(ChordToolsTest, AChosenGripIsSetUpAndNamedOnce) {
    tools().root.userSet(9); // A m7: grips with pedals and levers
    tools().type.userSet(theory::vocabularyIndex(*theory::chordType("m7")));
    const std::vector<theory::Grip>& grips = tools().grips.get();
    std::size_t row = 0;
    while (row < grips.size() && std::popcount(grips[row].stance) < 2)
        ++row;
    ASSERT_LT(row, grips.size());
    const theory::Grip grip = grips[row];
    announced();
    tools().chosenGrip.userSet(static_cast<int>(row));
    const auto changes = announced();
    EXPECT_EQ(changes.at("names"), 1);
    EXPECT_EQ(changes.at("chosenGrip"), 1);
    EXPECT_EQ(changes.count("grips"), 0U) << "the list stays through the pedals it moved";
    EXPECT_EQ(engagedStance(*form, *form->checkedNeck()), grip.stance);
    EXPECT_EQ(tools().strings.get(), grip.strings);
    EXPECT_EQ(tools().fret.get(), grip.fret);
    Cells cells;
    for (const int string : grip.strings)
        cells.push_back({grip.fret, string});
    EXPECT_EQ(tools().cells.get(), cells);
    const std::vector<theory::ChordName>& named = tools().names.get();
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [](const theory::ChordName& name) {
        return name.root == 9 && name.type == theory::chordType("m7");
    })) << names();
    EXPECT_EQ(tools().gripStatus.get().rfind("Showing: Fret ", 0), 0U) << tools().gripStatus.get();
    // Chosen again, after a pedal moved: shown again.
    form->buttonOf(0).userClick();
    tools().chosenGrip.userSet(static_cast<int>(row));
    EXPECT_EQ(engagedStance(*form, *form->checkedNeck()), grip.stance);
}

TEST_F(ChordToolsTest, TheTuningSwitchAndACopedentRefindTheGrips) {
    tools().root.userSet(0);
    tools().type.userSet(theory::vocabularyIndex(*theory::chordType("7")));
    form->RadioButton2.userClick();
    EXPECT_EQ(tools().grips.get(), theory::findGrips(form->copedent().neck(copedent::NeckId::C6th),
                                                     0, *theory::chordType("7")));
    EXPECT_NE(tools().gripStatus.get().find("on C6th (Classic)."), std::string::npos);
    form->loadCopedent(copedent::Standard());
    EXPECT_EQ(tools().grips.get(),
              theory::findGrips(copedent::Standard().neck(copedent::NeckId::C6th), 0,
                                *theory::chordType("7")));
    EXPECT_NE(tools().gripStatus.get().find("on C6th (Standard)."), std::string::npos);
}

// A twelve-string with fourteen controls: a tick for each string, stances in
// its own names with /half, the widest stance its own. Back on Classic, all
// is as before; a person's own limit stays.
TEST_F(ChordToolsTest, AGuitarOfItsOwnStringsAndControls) {
    const copedent::Copedent& u12 = copedent::Universal12();
    form->loadCopedent(u12);
    EXPECT_EQ(tools().neckStrings.get(), 12);
    EXPECT_EQ(tools().stanceControls.get(), u12.controls);
    EXPECT_EQ(tools().widestStance.get(), 5);
    EXPECT_EQ(tools().maxControls.get(), 5); // it was at the widest
    tools().strings.userSet({10, 11, 12});
    EXPECT_EQ(names(), "E/B"); // G#2, E2, B1
    tools().strings.userSet({9, 10, 11, 12});
    tools().fret.userSet(1);
    EXPECT_EQ(names(), "F/C"); // C3, A2, F2, C2

    tools().root.userSet(2);
    tools().type.userSet(theory::vocabularyIndex(*theory::chordType("m7")));
    const copedent::Neck& neck = u12.neck(copedent::NeckId::E9th);
    EXPECT_EQ(tools().grips.get(),
              theory::findGrips(u12.controls, neck, 2, *theory::chordType("m7")));
    const auto& grips = tools().grips.get();
    const auto half = std::find_if(grips.begin(), grips.end(), [](const theory::Grip& g) {
        return g.fret == 3 && g.strings == std::vector<int>{2, 3, 5} && g.half != 0;
    });
    ASSERT_NE(half, grips.end());
    EXPECT_EQ(tools().stanceText(*half), "P2+RKR/half");
    EXPECT_EQ(theory::gripLine(tools().stanceControls.get(), *half),
              "grip 3 P2+RKR/half 2,3,5 F,C,D");
    // The grip is set up with RKR's Shift+click: P2 engaged, RKR at its
    // half stop.
    tools().chosenGrip.userSet(static_cast<int>(half - grips.begin()));
    const int p2 = copedent::controlIndex(u12.controls, "P2").value();
    const int rkr = copedent::controlIndex(u12.controls, "RKR").value();
    EXPECT_EQ(form->stops(),
              (copedent::Stops{copedent::Stance{1} << p2, copedent::Stance{1} << rkr}));
    EXPECT_EQ(tools().gripStatus.get(), "Showing: Fret 3, P2+RKR/half, strings 2, 3, 5.");
    EXPECT_EQ(form->StringGrid1.cell(3, 2), "F");

    tools().strings.userSet({9, 10, 11, 12});
    form->loadCopedent(copedent::Classic());
    EXPECT_EQ(tools().neckStrings.get(), copedent::StringCount);
    EXPECT_EQ(tools().strings.get(), (std::vector<int>{9, 10}));
    EXPECT_EQ(tools().widestStance.get(), theory::MaxStanceControls);
    EXPECT_EQ(tools().maxControls.get(), theory::MaxStanceControls);
    tools().maxControls.userSet(2);
    form->loadCopedent(u12);
    EXPECT_EQ(tools().maxControls.get(), 2);
}

} // namespace
} // namespace tolvane::unit
