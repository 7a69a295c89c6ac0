// The board as the player's own guitar: a row a string of the checked neck,
// the controls drawn from the copedent's list with their own buttons and
// indicators, the half stop reached by Shift+click and shown as HALF, the
// second tuning button disabled on a single neck, and Classic's window back
// as it was when the guitar is put away.
#include "form/announcer.h"
#include "form/layout.h"
#include "form/sounding.h"
#include "form_fixture.h"
#include "toggles/toggles.h"

#include <string>
#include <vector>

namespace tolvane::unit {
namespace {

using copedent::ControlState;

// Every test starts with the twelve-string, single-neck guitar loaded over the window's default
// one, with no control engaged.
class GuitarBoardTest : public FormTest {
protected:
    GuitarBoardTest() { f().loadCopedent(copedent::Universal12()); }

    // Looks the name up in the guitar now loaded, so the index is good only until another is
    // loaded. A name it does not have makes value() throw, which fails the test at once.
    int control(std::string_view name) const {
        return copedent::controlIndex(form->copedent().controls, name).value();
    }
    // A plain click engages a released control, and releases one that is engaged or at its half
    // stop.
    void press(std::string_view name) { form->buttonOf(control(name)).userClick(); }
    // A Shift+click puts a control at its half stop, also from the full stop. One without a half
    // stop stays as it is.
    void half(std::string_view name) { form->buttonOf(control(name)).userShiftClick(); }

    // Column 0 of the board, string 1 first.
    std::vector<std::string> open() const {
        // Sized by the grid and not by kStrings, which is fixed at 10 and would miss strings 11
        // and 12.
        std::vector<std::string> notes;
        for (int row = 1; row < form->StringGrid1.rowCount(); ++row)
            notes.push_back(cell(0, row));
        return notes;
    }
};

TEST_F(GuitarBoardTest, TheBoardHasARowAString) {
    // Twelve strings and the header row.
    EXPECT_EQ(form->StringGrid1.rowCount(), 13);
    EXPECT_EQ(open(), (std::vector<std::string>{"F#", "Eb", "Ab", "E", "B", "Ab", "F#", "E", "B",
                                                "Ab", "E", "B"}));
    // Every fret of the new strings is filled from their open note.
    EXPECT_EQ(cell(1, 12), "C");
    // String 11 is E open, and 24 frets are two whole octaves, so the last column repeats it.
    EXPECT_EQ(cell(24, 11), "E");
}

TEST_F(GuitarBoardTest, TheControlsComeFromTheList) {
    for (int i = 0; i < form->copedent().controlCount(); ++i) {
        const copedent::Control& c = form->copedent().controls[static_cast<std::size_t>(i)];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(form->buttonOf(i).visible());
        EXPECT_TRUE(form->indicatorOf(i).visible());
        EXPECT_EQ(form->buttonOf(i).caption(), c.name);
        // The lookup from button to control must undo the one from control to button, or a click
        // would move the wrong control.
        EXPECT_EQ(form->controlOfButton(form->buttonOf(i)), i);
    }
    // The seed's own levers of the same name are this guitar's.
    EXPECT_EQ(form->buttonOf(control("RKR")).name(), "Button13");
    // The spoken name puts the kind before the name for pedals and knee levers. A lock is spoken
    // by its name alone.
    EXPECT_EQ(form->buttonOf(control("P1")).accessibleName, "pedal P1");
    EXPECT_EQ(form->buttonOf(control("LKV")).accessibleName, "knee lever LKV");
    EXPECT_EQ(form->buttonOf(control("lock")).accessibleName, "lock");
    // Pedals A to 8 and lever K it does not have.
    for (const char* name : {"Button2", "Button9", "Button14", "Label1", "Label13"})
        EXPECT_FALSE(form->findControl(name)->visible()) << name;
}

// Only the strings a case is about are listed; the others are not checked.
struct StanceCase {
    const char* why;
    std::vector<std::pair<const char*, bool>> moves;  // name, Shift+click
    std::vector<std::pair<int, const char*>> strings; // string, note
};

// RKR shows both kinds of move. String 2 has a stop for each position, Eb to D at the half and C#
// at the full, while string 9 has a single move: it stays at B at the half stop and reaches D only
// when RKR is fully engaged.
const std::vector<StanceCase> kStances{
    {"P8", {{"P8", false}}, {{9, "C"}, {11, "Eb"}, {12, "Ab"}, {5, "B"}}},
    {"the lock with P6: a raise with the lock's lowering, and the larger lowering",
     {{"lock", false}, {"P6", false}},
     {{4, "E"}, {8, "D"}}},
    {"RKR at its half stop: string 2's pair, string 9's single move waits",
     {{"RKR", true}},
     {{2, "D"}, {9, "B"}}},
    {"RKR engaged", {{"RKR", false}}, {{2, "C#"}, {9, "D"}}},
    {"a click from the half stop releases", {{"RKR", true}, {"RKR", false}}, {{2, "Eb"}, {9, "B"}}},
    {"a Shift+click from the full stop goes to the half stop",
     {{"RKR", false}, {"RKR", true}},
     {{2, "D"}, {9, "B"}}},
    {"a Shift+click on a control without a half stop does nothing",
     {{"P1", true}},
     {{5, "B"}, {9, "B"}}},
};

TEST_F(GuitarBoardTest, ControlsHoldTheStringsAtTheirStops) {
    for (const StanceCase& c : kStances) {
        SCOPED_TRACE(c.why);
        // All cases share one window, and clicks toggle, so a control left engaged would be
        // released by the next case instead of pressed. Loading the guitar again releases them
        // all.
        f().loadCopedent(copedent::Universal12());
        for (const auto& [name, shift] : c.moves)
            shift ? half(name) : press(name);
        for (const auto& [string, note] : c.strings) {
            EXPECT_EQ(cell(0, string), note) << "string " << string;
            // The frets follow column 0.
            EXPECT_EQ(cell(12, string), note) << "fret 12 of string " << string;
        }
    }
}

TEST_F(GuitarBoardTest, TheIndicatorReadsHalfOnYellow) {
    // Made before the first move and kept to the end of the test, so that it is there when the
    // half stop is to be described.
    const Announcer announcer(f());
    half("RKR");
    EXPECT_EQ(form->stateOf(control("RKR")), ControlState::Half);
    EXPECT_EQ(form->indicatorOf(control("RKR")).caption(), "HALF");
    EXPECT_EQ(form->indicatorOf(control("RKR")).color(), Color::clYellow);
    EXPECT_EQ(form->buttonOf(control("RKR")).spoken().description, "knee lever RKR: half stop");
    // From the half stop a plain click releases, so the indicator goes back to the lever's name,
    // not on to its full stop.
    press("RKR");
    EXPECT_EQ(form->indicatorOf(control("RKR")).caption(), "RKR");
    EXPECT_EQ(form->indicatorOf(control("RKR")).color(), Color::clBtnShadow);
    press("lock");
    // The word for an engaged control depends on its kind: LOCKED for the lock, DN for a pedal.
    EXPECT_EQ(form->indicatorOf(control("lock")).caption(), "LOCKED");
    EXPECT_EQ(form->indicatorOf(control("lock")).color(), Color::clLime);
    press("P1");
    EXPECT_EQ(form->indicatorOf(control("P1")).caption(), "DN");
}

TEST_F(GuitarBoardTest, TheStopsAreWhatTheToolsRead) {
    half("RKR");
    press("P8");
    const copedent::Stops stops = stopsOn(f(), *form->checkedNeck());
    // A control is in one mask or the other: RKR at its half stop must not show among the engaged,
    // nor P8 among the half.
    EXPECT_EQ(stops.half, 1U << control("RKR"));
    EXPECT_EQ(stops.engaged, 1U << control("P8"));
    // Asserted, not expected, because the next line reads element 11 and must not run on a shorter
    // list.
    ASSERT_EQ(openPitches(f()).size(), 12U);
    // String 12, B open, which P8 holds at Ab.
    EXPECT_EQ(copedent::pitchName(*openPitches(f())[11]), "Ab1");
}

TEST_F(GuitarBoardTest, ASingleNeckDisablesTheSecondTuning) {
    // Loading the guitar ran handlers of its own. They are dropped so that the empty trace below
    // speaks for the click alone.
    takeTrace();
    EXPECT_FALSE(form->RadioButton2.enabled());
    EXPECT_EQ(form->RadioButton2.spoken().description, "This guitar has one neck.");
    // A click on the disabled button must run no handler at all, and must leave the first tuning
    // checked.
    form->RadioButton2.userClick();
    EXPECT_TRUE(form->RadioButton1.checked());
    EXPECT_EQ(takeTrace(), std::vector<std::string>{});
}

TEST_F(GuitarBoardTest, ClassicComesBackAsItWas) {
    // One control is left engaged and one at its half stop, so the return to Classic has to clear
    // them as well as swap the guitars.
    press("P8");
    half("RKR");
    f().loadCopedent(copedent::Classic());
    EXPECT_EQ(form->StringGrid1.rowCount(), kStrings + 1);
    EXPECT_TRUE(form->RadioButton2.enabled());
    EXPECT_EQ(form->RadioButton2.spoken().description, "");
    for (int seed = 0; seed < copedent::ControlCount; ++seed) {
        EXPECT_TRUE(form->seedButton(seed).visible());
        // Compares addresses: with Classic loaded, control i is again served by the seed's own
        // button i, not by an extra one.
        EXPECT_EQ(&form->buttonOf(seed), &form->seedButton(seed));
        EXPECT_EQ(form->seedIndicator(seed).color(), Color::clBtnShadow);
    }
    // The extra buttons stay in the window and are only hidden, so findControl still finds them.
    EXPECT_FALSE(form->findControl("ControlButton1")->visible());
    // The heights and the top below are the ten-string layout's. They would show growth that
    // loading the longer guitar had left behind.
    EXPECT_EQ(form->StringGrid1.bounds.height, 305);
    EXPECT_EQ(form->bounds.height, 675);
    EXPECT_EQ(form->Button2.bounds.top, 472);
    EXPECT_EQ(cell(0, 10), "B");
}

// Two strings more than the ten-string board add two rows, and the board, the form and everything
// under the board must take up the same amount. Moving only some of them would make controls
// overlap.
TEST_F(GuitarBoardTest, ALongerBoardPushesWhatLiesUnderIt) {
    EXPECT_EQ(form->StringGrid1.bounds.height, 305 + 2 * BoardRowHeight);
    EXPECT_EQ(form->bounds.height, 675 + 2 * BoardRowHeight);
    EXPECT_EQ(form->Button13.bounds.top, 464 + 2 * BoardRowHeight);
    EXPECT_EQ(form->Label15.bounds.top, 608 + 2 * BoardRowHeight);
    // What lies above the board stays.
    EXPECT_EQ(form->Edit1.bounds.top, 96);
}

TEST(GuitarPlacesTest, ExtraControlsTakeFreeSpotsClearOfEachOther) {
    const copedent::Controls& controls = copedent::Universal12().controls;
    const GuitarPlaces places = guitarPlaces(controls, 12);
    std::vector<Bounds> taken;
    // The seed's levers this guitar keeps.
    for (const LayoutRow& row : windowLayout()) {
        for (const char* seed : {"Button10", "Button11", "Button12", "Button13"}) {
            if (row.control == seed)
                taken.push_back({row.left, row.top, row.width, row.height});
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Asked without a list, controlIndex answers for the seed's names. Such a control keeps
        // the seed's button, which is in taken already and would otherwise collide with itself.
        if (copedent::controlIndex(controls[i].name))
            continue;
        Bounds b = places.controls[i].button;
        // The place found allows for the longer board, but the layout's rows do not, so the growth
        // is taken off before the two are compared.
        b.top -= places.boardGrowth;
        for (const Bounds& other : taken) {
            // Two boxes are apart if one ends where the other begins or before, on either axis.
            // Touching edges are allowed: a button ending at 200 and one starting at 200 do not
            // overlap.
            const bool apart = b.left + b.width <= other.left ||
                               other.left + other.width <= b.left ||
                               b.top + b.height <= other.top || other.top + other.height <= b.top;
            EXPECT_TRUE(apart) << controls[i].name << " at " << b.left << "," << b.top;
        }
        // Added only after its own check, so each later control is held against the extra ones
        // placed before it too.
        taken.push_back(b);
    }
    // The eight pedals take the seed's pedal row, in list order.
    EXPECT_EQ(places.controls[4].button.left, 160);
    EXPECT_EQ(places.controls[11].button.left, 440);
    EXPECT_EQ(places.boardGrowth, 2 * BoardRowHeight);
}

TEST(GuitarPlacesTest, TwentyFourControlsAllFindAPlace) {
    copedent::Controls many;
    // None of these names is a seed's, so no control can fall back on a button it already has.
    // Elements 0, 3, 6 and so on are pedals and the rest locks, so both kinds compete for room.
    for (int i = 0; i < copedent::MaxControls; ++i)
        many.push_back({"X" + std::to_string(i),
                        i % 3 == 0 ? copedent::ControlKind::Pedal : copedent::ControlKind::Lock});
    // Ten strings, as on Classic, so the growth asked for at the end has to come from the controls
    // and not from a longer board.
    const GuitarPlaces places = guitarPlaces(many, 10);
    for (std::size_t i = 0; i < many.size(); ++i) {
        for (std::size_t j = i + 1; j < many.size(); ++j) {
            const Bounds& a = places.controls[i].button;
            const Bounds& b = places.controls[j].button;
            // Tests only that no two share a top left corner, which is less than the overlap check
            // above.
            EXPECT_FALSE(a.left == b.left && a.top == b.top) << i << " and " << j;
        }
    }
    EXPECT_GT(places.formGrowth, 0);
}

// Character i of keys is the key of control i in the copedent's list, so the order counts as well
// as the set.
struct KeysCase {
    const copedent::Copedent* copedent;
    std::string keys;
};

// No key may appear twice within a guitar, but two guitars may give the same key to different
// controls: X is Classic's tenth control and the twelve-string's fourth.
TEST(ControlKeysTest, EachControlHasItsOwnKey) {
    for (const KeysCase& c : {KeysCase{&copedent::Classic(), "ABC45678ZXKNM"},
                              KeysCase{&copedent::Universal12(), "ZQWX12345678NM"}}) {
        SCOPED_TRACE(c.copedent->name);
        const std::vector<char> keys = toggles::controlKeys(c.copedent->controls);
        EXPECT_EQ(std::string(keys.begin(), keys.end()), c.keys);
    }
}

} // namespace
} // namespace tolvane::unit
