// The control layer on its own: a small window of its own controls, whose
// handlers and signals write what they see into one log, so that each case
// reads as the sequence of events a person or the program causes.
#include "controls/controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// GroupA holds A1..A3, GroupB holds B1, B2 and the button Inner; Button, Edit
// and List sit on the form. A1 and B1 start checked.
struct Window {
    // Declared first so that it is destroyed last: members go in reverse order, and the controls
    // below are parented to it, or to a group box on it, by address.
    Form form{"Form"};
    GroupBox groupA{"GroupA"};
    GroupBox groupB{"GroupB"};
    RadioButton a1{"A1"}, a2{"A2"}, a3{"A3"};
    RadioButton b1{"B1"}, b2{"B2"};
    Button button{"Button"};
    Button inner{"Inner"};
    Edit edit{"Edit"};
    ListBox list{"List"};

    // Handlers and slots append here in the order they run, and a case compares the whole vector,
    // so one extra, missing or swapped line fails it.
    std::vector<std::string> log;
    // Set by a case to make the edit's handler rewrite one text into another.
    std::string rewriteFrom, rewriteTo;
    // Set by a case to make Button's handler click Inner.
    bool buttonClicksInner = false;

    // Gives one digit per radio button in declaration order, so a fresh window reads "A=100 B=10".
    // The first operand is a std::string because the lambda returns a plain character pointer, and
    // two of those cannot be added.
    std::string radios() const {
        auto bit = [](const RadioButton& r) { return r.checked() ? "1" : "0"; };
        return std::string("A=") + bit(a1) + bit(a2) + bit(a3) + " B=" + bit(b1) + bit(b2);
    }

    // The steps run in a fixed order: parents, starting values, then slots and handlers. Nothing
    // is listening while the window is built, so the log is still empty afterwards, which the
    // tests that never clear it depend on.
    Window() {
        groupA.setParent(&form);
        groupB.setParent(&form);
        for (RadioButton* r : {&a1, &a2, &a3})
            r->setParent(&groupA);
        for (RadioButton* r : {&b1, &b2})
            r->setParent(&groupB);
        inner.setParent(&groupB);
        button.setParent(&form);
        edit.setParent(&form);
        list.setParent(&form);
        list.items = {"one", "two", "three"};
        // Both checks come after the parents are set because the parent decides the radio group.
        // A1 and B1 can then be checked together, one in each box.
        a1.setChecked(true);
        b1.setChecked(true);

        // The start line is written before the handler's own lines. Depth counts the handlers
        // already running, so an outermost one reads @0 and one called from it reads @1.
        form.dispatcher.started.connect([this](std::string_view name, int depth) {
            log.push_back("start " + std::string(name) + "@" + std::to_string(depth));
        });
        // The pointer r is captured by value because the loop variable changes on each pass. The
        // handlers also hold this, so a Window has to stay where it was built; a copy would still
        // log into the first one.
        for (RadioButton* r : {&a1, &a2, &a3, &b1, &b2}) {
            r->OnClick = {r->name() + "Click", [this, r](Control*) {
                              log.push_back(r->name() + "Click sees " + radios());
                          }};
            // The slot asks the button for its state instead of being told, so the words "checked"
            // and "unchecked" are right only if the new value is stored before the signal goes
            // out.
            r->checkedChanged.connect([this, r] {
                log.push_back(r->name() + (r->checked() ? " checked" : " unchecked"));
            });
        }
        // The text is logged on entry and again on exit, with the possible rewrite between, so a
        // nested run appears between the two lines of the outer one. An empty rewriteFrom switches
        // the rewrite off. The recursion ends because the replacement text no longer equals
        // rewriteFrom.
        edit.OnChange = {"EditChange", [this](Control*) {
                             log.push_back("EditChange sees " + edit.text());
                             if (!rewriteFrom.empty() && edit.text() == rewriteFrom)
                                 edit.setText(rewriteTo);
                             log.push_back("EditChange leaves " + edit.text());
                         }};
        // Logs the index it can read at that moment, which shows that the selection has already
        // moved when the handler starts.
        list.OnClick = {"ListClick", [this](Control*) {
                            log.push_back("ListClick sees " + std::to_string(list.itemIndex()));
                        }};
        // The closing line comes after the nested click, so it shows that Inner ran to its end
        // first. When Inner throws, this line is skipped, and the error test below looks for that
        // gap.
        button.OnClick = {"ButtonClick", [this](Control*) {
                              if (buttonClicksInner)
                                  inner.Click();
                              log.push_back("ButtonClick ends");
                          }};
        // Writing the edit takes the chain one level deeper: with ButtonClick at depth 0 and
        // InnerClick at 1, EditChange starts at 2.
        inner.OnClick = {"InnerClick", [this](Control*) { edit.setText("from inner"); }};
        // The body is empty, so the dispatcher's start line is the only sign that this handler
        // ran.
        groupA.OnClick = {"GroupAClick", [](Control*) {}};
    }
};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct EventCase {
    std::string name;
    std::function<void(Window&)> arrange; // runs before the log starts
    std::function<void(Window&)> act;
    // The complete log after act. An empty list asserts that no handler ran and no logged signal
    // fired.
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

// The test calls arrange without testing it first, and calling an empty std::function throws, so a
// case with nothing to prepare passes this instead.
void noArrange(Window&) {}

const std::vector<EventCase>& eventCases() {
    // The first case, traced: A2 is clicked while A1 is checked, so A1 loses its check, A2 gains
    // it, and only then does A2Click start and read A=010. Group B keeps its 10.
    static const std::vector<EventCase> cases{
        {"UserClickOnUncheckedRadioUnchecksSiblingsBeforeItsHandler",
         noArrange,
         [](Window& w) { w.a2.userClick(); },
         {"A1 unchecked", "A2 checked", "start A2Click@0", "A2Click sees A=010 B=10"}},
        {"RadioGroupsFollowTheParentOnly",
         noArrange,
         [](Window& w) { w.b2.userClick(); },
         {"B1 unchecked", "B2 checked", "start B2Click@0", "B2Click sees A=100 B=01"}},
        {"UserClickOnCheckedRadioRunsNothing", noArrange, [](Window& w) { w.a1.userClick(); }, {}},
        {"ProgramCheckRunsNoHandler",
         noArrange,
         [](Window& w) { w.a3.setChecked(true); },
         {"A1 unchecked", "A3 checked"}},
        {"UserClickOnRadioInHiddenGroupDoesNothing",
         [](Window& w) { w.groupA.setVisible(false); },
         [](Window& w) {
             // A click that does nothing leaves no line, so the radio states are logged afterwards
             // to show that A1 kept its check as well.
             w.a2.userClick();
             w.log.push_back(w.radios());
         },
         {"A=100 B=10"}},
        {"EditWriteRunsOnChangeBeforeItReturns",
         noArrange,
         [](Window& w) {
             // The marker pushed after the write gives the order away: the handler's lines stand
             // before it, so setText had run the handler to its end before returning.
             w.edit.setText("x");
             w.log.push_back("write returned");
         },
         {"start EditChange@0", "EditChange sees x", "EditChange leaves x", "write returned"}},
        {"EditHandlerThatRewritesTheTextRunsAgainInsideItsOwnWrite",
         [](Window& w) {
             // Traced: the write of "Db" starts EditChange at depth 0, which writes "C#" and
             // starts it again at depth 1. The inner run finds no match and leaves "C#"; the outer
             // one resumes and reads the same text, hence two equal "leaves" lines.
             w.rewriteFrom = "Db";
             w.rewriteTo = "C#";
         },
         [](Window& w) {
             w.edit.setText("Db");
             w.log.push_back("write returned with " + w.edit.text());
         },
         {"start EditChange@0", "EditChange sees Db", "start EditChange@1", "EditChange sees C#",
          "EditChange leaves C#", "EditChange leaves C#", "write returned with C#"}},
        {"EditWriteOfTheSameTextRunsNothing",
         [](Window& w) { w.edit.setText("same"); },
         [](Window& w) { w.edit.setText("same"); },
         {}},
        {"UserEditRunsOnChangeOnceTheTextChanged",
         [](Window& w) { w.edit.setText("a"); },
         [](Window& w) { w.edit.userEdit("ab"); },
         {"start EditChange@0", "EditChange sees ab", "EditChange leaves ab"}},
        {"UserEditLeavingTheTextAsItWasRunsNothing",
         [](Window& w) { w.edit.setText("a"); },
         [](Window& w) { w.edit.userEdit("a"); },
         {}},
        {"ListUserSelectRunsOnClickAfterTheSelection",
         noArrange,
         [](Window& w) { w.list.userSelect(2); },
         {"start ListClick@0", "ListClick sees 2"}},
        {"ListUserSelectOfTheSelectedItemRunsOnClickAgain",
         [](Window& w) { w.list.setItemIndex(1); },
         [](Window& w) { w.list.userSelect(1); },
         {"start ListClick@0", "ListClick sees 1"}},
        {"ListProgramSelectRunsNothing", noArrange, [](Window& w) { w.list.setItemIndex(1); }, {}},
        {"ListUserSelectOutsideTheItemsDoesNothing",
         noArrange,
         [](Window& w) {
             // With three items the valid indexes are 0 to 2, so 3 and -1 miss by one at either
             // end. A user selection out of range is ignored, whereas setItemIndex throws for 3.
             w.list.userSelect(3);
             w.list.userSelect(-1);
             w.log.push_back("index " + std::to_string(w.list.itemIndex()));
         },
         {"index -1"}},
        {"ProgramClickRunsAHiddenButton",
         [](Window& w) { w.button.setVisible(false); },
         [](Window& w) { w.button.Click(); },
         {"start ButtonClick@0", "ButtonClick ends"}},
        {"UserClickOnAHiddenButtonDoesNothing",
         [](Window& w) { w.button.setVisible(false); },
         [](Window& w) { w.button.userClick(); },
         {}},
        {"UserClickOnAButtonInsideAHiddenGroupBoxDoesNothing",
         [](Window& w) { w.groupB.setVisible(false); },
         [](Window& w) {
             // Inner's own visible flag is still set; only its parent is hidden. InnerClick writes
             // the edit, so logging the text shows whether it ran.
             w.inner.userClick();
             w.log.push_back("text \"" + w.edit.text() + "\"");
         },
         {"text \"\""}},
        {"UserClickOnAGroupBoxRunsItsHandler",
         noArrange,
         [](Window& w) { w.groupA.userClick(); },
         {"start GroupAClick@0"}},
        {"UserClickOnAHiddenGroupBoxDoesNothing",
         [](Window& w) { w.groupA.setVisible(false); },
         [](Window& w) { w.groupA.userClick(); },
         {}},
        {"NestedHandlersReportTheirDepthAndRunToTheEndBeforeTheCaller",
         [](Window& w) { w.buttonClicksInner = true; },
         [](Window& w) { w.button.userClick(); },
         {"start ButtonClick@0", "start InnerClick@1", "start EditChange@2",
          "EditChange sees from inner", "EditChange leaves from inner", "ButtonClick ends"}},
    };
    return cases;
}

class ControlEventOrder : public ::testing::TestWithParam<EventCase> {};

// Each case gets a fresh Window, so no state passes from one row to the next.
TEST_P(ControlEventOrder, RunsTheHandlersInOrder) {
    Window w;
    GetParam().arrange(w);
    // Arranging can run handlers too: setting the edit's text in advance logs three lines. They
    // have to go before act, or they would be counted as its result.
    w.log.clear();
    GetParam().act(w);
    EXPECT_EQ(w.log, GetParam().expected);
    // Every start must have been matched by an end. A depth left above 0 would make the next
    // outermost event look nested.
    EXPECT_EQ(w.form.dispatcher.depth(), 0);
}

// The lambda turns the row's name into the test's suffix, so a failing row can be read and
// filtered by name instead of by number.
INSTANTIATE_TEST_SUITE_P(Cases, ControlEventOrder, ::testing::ValuesIn(eventCases()),
                         [](const auto& test) { return test.param.name; });

TEST(Controls, ListBoxStartsWithNoItemSelected) {
    Window w;
    EXPECT_EQ(w.list.itemIndex(), -1);
    // These are the nearest values outside the range on each side: three items end at index 2, and
    // -1 is what the list reports when nothing is selected.
    EXPECT_THROW(w.list.setItemIndex(3), std::out_of_range);
    EXPECT_THROW(w.list.setItemIndex(-2), std::out_of_range);
}

// Two different questions are asked here: visible() is the control's own flag, while showing()
// also depends on the boxes around it. Hiding the parent changes the second and leaves the first
// alone.
TEST(Controls, HidingAGroupBoxHidesWhatIsInsideAndKeepsItsState) {
    Window w;
    w.b2.setChecked(true);
    w.groupB.setVisible(false);
    // The list type is spelled out because the addresses are of radio buttons and a plain button;
    // a bare braced list of mixed pointer types would not compile.
    for (const Control* c : std::initializer_list<const Control*>{&w.b1, &w.b2, &w.inner}) {
        SCOPED_TRACE(c->name());
        EXPECT_FALSE(c->showing());
        EXPECT_TRUE(c->visible());
    }
    EXPECT_TRUE(w.b2.checked());
    EXPECT_TRUE(w.a1.showing());

    // Nothing is called on the children here. They show again because their own flags were never
    // cleared.
    w.groupB.setVisible(true);
    EXPECT_TRUE(w.inner.showing());
    EXPECT_TRUE(w.b2.checked());
}

// An error unwinds the whole chain of nested handlers to the
// outermost one, is reported there, and the next event runs normally.
TEST(Controls, ErrorEscapingAHandlerIsReportedAtTheOutermostAndTheProgramGoesOn) {
    // The throw is wrapped in a function because the cases throw values of unrelated types, a
    // standard exception and an int, which one field could not hold.
    struct ErrorCase {
        std::string name;
        std::function<void()> raise;
        std::string message;
    };
    // A standard exception is reported with its own what() text. Anything else carries no text, so
    // the message is a fixed phrase with the name of the outermost handler.
    const std::vector<ErrorCase> cases{
        {"StandardException", [] { throw std::runtime_error("string 11 does not exist"); },
         "string 11 does not exist"},
        {"AnyOtherThrow", [] { throw 42; }, "unknown error in ButtonClick"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        std::vector<std::string> errors;
        w.form.dispatcher.failed.connect(
            [&](std::string_view message) { errors.emplace_back(message); });
        // Captured by reference below, so the same handler can throw on the first click and
        // succeed on the second in the same window.
        bool fail = true;
        w.buttonClicksInner = true;
        // Only the function is replaced. The handler keeps its name, which is why the log still
        // says InnerClick.
        w.inner.OnClick.run = [&](Control*) {
            w.log.push_back("inner runs");
            if (fail)
                c.raise();
        };
        // The one that throws is nested; the message names the outermost
        // handler, where it is caught.
        w.button.userClick();
        // "ButtonClick ends" is missing because the error passed through ButtonClick on its way
        // out. The dispatcher did not stop it at the nested level.
        EXPECT_EQ(w.log, (std::vector<std::string>{"start ButtonClick@0", "start InnerClick@1",
                                                   "inner runs"}));
        EXPECT_EQ(errors, std::vector<std::string>{c.message});
        EXPECT_EQ(w.form.dispatcher.depth(), 0);

        // The second click repeats the same chain without the throw. Its start lines read @0 and
        // @1 again only if the unwinding brought the depth back down.
        fail = false;
        w.log.clear();
        w.button.userClick();
        EXPECT_EQ(w.log, (std::vector<std::string>{"start ButtonClick@0", "start InnerClick@1",
                                                   "inner runs", "ButtonClick ends"}));
        EXPECT_EQ(errors.size(), 1u);
    }
}

// The text is stored before OnChange runs and is not rolled back when the handler throws. The
// error goes to the failed signal, so userEdit returns normally to its caller.
TEST(Controls, ErrorInAnOutermostEditHandlerLeavesTheNewText) {
    Window w;
    std::vector<std::string> errors;
    w.form.dispatcher.failed.connect(
        [&](std::string_view message) { errors.emplace_back(message); });
    w.edit.OnChange.run = [](Control*) { throw std::logic_error("bad entry"); };
    w.edit.userEdit("Q");
    EXPECT_EQ(errors, std::vector<std::string>{"bad entry"});
    EXPECT_EQ(w.edit.text(), "Q");
    EXPECT_EQ(w.form.dispatcher.depth(), 0);
}

// Each property announces a change once, after the new value is in place,
// and a write of the value it already holds announces nothing.
TEST(Controls, ChangeSignalsFireOnlyOnARealChange) {
    // The signals belong to different controls and properties, so each row wraps connecting,
    // reading and writing in functions, and one loop can then test them all.
    struct SignalCase {
        std::string name;
        std::function<int(Window&, std::function<void()>)> connect;
        std::function<std::string(Window&)> read;
        std::function<void(Window&)> write;
        std::string after;
    };
    // Each write differs from the window's starting value, otherwise the first one would announce
    // nothing: A2 starts unchecked, GroupB visible and the list at -1. Booleans pass through
    // to_string and so read "0" or "1".
    const std::vector<SignalCase> cases{
        {"Caption", [](Window& w, auto slot) { return w.button.captionChanged.connect(slot); },
         [](Window& w) { return w.button.caption(); }, [](Window& w) { w.button.setCaption("DN"); },
         "DN"},
        {"Color", [](Window& w, auto slot) { return w.button.colorChanged.connect(slot); },
         [](Window& w) { return std::string(colorName(w.button.color())); },
         [](Window& w) { w.button.setColor(Color::clLime); }, "clLime"},
        {"Visible", [](Window& w, auto slot) { return w.groupB.visibleChanged.connect(slot); },
         [](Window& w) { return std::to_string(w.groupB.visible()); },
         [](Window& w) { w.groupB.setVisible(false); }, "0"},
        {"Checked", [](Window& w, auto slot) { return w.a2.checkedChanged.connect(slot); },
         [](Window& w) { return std::to_string(w.a2.checked()); },
         [](Window& w) { w.a2.setChecked(true); }, "1"},
        {"Text", [](Window& w, auto slot) { return w.edit.textChanged.connect(slot); },
         [](Window& w) { return w.edit.text(); }, [](Window& w) { w.edit.setText("E"); }, "E"},
        {"ItemIndex", [](Window& w, auto slot) { return w.list.itemIndexChanged.connect(slot); },
         [](Window& w) { return std::to_string(w.list.itemIndex()); },
         [](Window& w) { w.list.setItemIndex(2); }, "2"},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        std::vector<std::string> seen;
        // The value is read inside the slot, not after the write, so a signal sent before the new
        // value was stored would record the old one.
        c.connect(w, [&] { seen.push_back(c.read(w)); });
        c.write(w);
        // The repeated write is the second half of the test: if it announced anything, seen would
        // hold two entries.
        c.write(w);
        EXPECT_EQ(seen, std::vector<std::string>{c.after});
    }
}

TEST(Controls, ColorSetToTheInheritedColourAnnouncesNothing) {
    Window w;
    // Done before the slot is connected, so a colour change that reaches the button through its
    // parent is not counted.
    w.form.setColor(Color::clBtnShadow);
    int announced = 0;
    w.button.colorChanged.connect([&] { ++announced; });
    w.button.setColor(Color::clBtnShadow);
    EXPECT_EQ(announced, 0);
    // The visible colour did not change, yet the write was not dropped: the button now has a
    // colour of its own that happens to equal the form's.
    EXPECT_TRUE(w.button.hasOwnColor());
}

TEST(Controls, GridCellAnnouncesItsAddressOnlyOnAChange) {
    StringGrid grid("Grid");
    // Three columns by two rows, with the column given first everywhere, so (2, 1) is the last
    // valid cell.
    grid.setSize(3, 2);
    std::vector<std::pair<int, int>> seen;
    grid.cellChanged.connect([&](int col, int row) { seen.emplace_back(col, row); });
    EXPECT_EQ(grid.cell(2, 1), "");
    grid.setCell(2, 1, "");
    grid.setCell(2, 1, "Ab");
    grid.setCell(2, 1, "Ab");
    grid.setCell(0, 0, "0");
    // Four writes give two entries: a write that leaves the cell's text as it was is silent, and
    // the address follows the column, row order of setCell.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 1}, {0, 0}}));
    EXPECT_EQ(grid.cell(2, 1), "Ab");
    // Each call breaks one bound only, column 3 of three and then row 2 of two, so both are tested
    // separately.
    EXPECT_THROW(grid.cell(3, 0), std::out_of_range);
    EXPECT_THROW(grid.setCell(0, 2, "C"), std::out_of_range);
}

// Descriptions are worked out only when read, from the cell as it is then:
// writing cells asks for none.
TEST(Controls, GridDescribesACellOnlyWhenAskedAndFromItsTextThen) {
    StringGrid grid("Grid");
    grid.setSize(3, 2);
    int asked = 0;
    int announced = 0;
    grid.descriptionsChanged.connect([&] { ++announced; });
    EXPECT_EQ(grid.cellDescription(1, 1), "");
    // The describer receives the grid and reads the cell itself, so its answer reflects the text
    // at the moment of asking. The counter shows how often it is called.
    grid.setDescriber([&asked](const StringGrid& g, int col, int row) {
        ++asked;
        return g.cell(col, row).empty() ? std::string() : "about " + g.cell(col, row);
    });
    EXPECT_EQ(announced, 1);
    for (const char* note : {"C", "D", "E"})
        grid.setCell(1, 1, note);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(grid.cellDescription(1, 1), "about E");
    EXPECT_EQ(grid.cellDescription(2, 1), "");
    // Both reads called the describer, including the one for a cell with no text.
    EXPECT_EQ(asked, 2);
    // The address is checked before the describer is called, so it is not asked about a cell that
    // does not exist and the count stays at 2.
    EXPECT_THROW(grid.cellDescription(3, 0), std::out_of_range);
    EXPECT_EQ(asked, 2);
    grid.setDescriber({});
    grid.setDescriber({}); // already none: nothing to announce
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(grid.cellDescription(1, 1), "");
}

// The error box, the driver's trace and a test may all listen at once; each
// hears every start, end and error for as long as its connection lives.
TEST(Dispatcher, ObserversCoexistAndLeaveWhenTheirConnectionEnds) {
    Dispatcher dispatcher;
    std::vector<std::string> first;
    std::vector<std::string> second;
    Handler inner{"Inner", [](Control*) { throw std::runtime_error("bad"); }};
    // Outer runs Inner through the same dispatcher, which is what makes it nested at depth 1.
    // Neither handler uses its control, so null is passed.
    Handler outer{"Outer", [&](Control*) { dispatcher.run(inner, nullptr); }};
    auto record = [](std::vector<std::string>& log, const std::string& what) {
        log.push_back(what);
    };
    {
        // Each Connection lives until the end of this block, and its destructor removes the slot.
        // The vectors and the dispatcher are declared outside, so they outlast the slots that
        // refer to them.
        const Connection<std::string_view, int> a(dispatcher.started, [&](auto n, int d) {
            record(first, "start " + std::string(n) + "@" + std::to_string(d));
        });
        const Connection<std::string_view, int> b(dispatcher.finished, [&](auto n, int d) {
            record(first, "end " + std::string(n) + "@" + std::to_string(d));
        });
        // Reading the depth inside the slot shows when the error is reported: after both handlers
        // have been left, hence @0 although Inner threw at depth 1.
        const Connection<std::string_view> c(dispatcher.failed, [&](auto m) {
            record(second, "error " + std::string(m) + "@" + std::to_string(dispatcher.depth()));
        });
        dispatcher.run(outer, nullptr);
    }
    // Both end lines appear although neither handler returned normally, the inner one first. An
    // observer can therefore pair every start with an end.
    EXPECT_EQ(first, (std::vector<std::string>{"start Outer@0", "start Inner@1", "end Inner@1",
                                               "end Outer@0"}));
    EXPECT_EQ(second, std::vector<std::string>{"error bad@0"});

    first.clear();
    second.clear();
    dispatcher.run(outer, nullptr); // nobody listens any more
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
}

TEST(Signal, ASlotMayDisconnectItselfOrConnectAnotherDuringTheEmit) {
    Signal<int> changed;
    std::vector<int> heard;
    int self = 0;
    // The id is captured by reference because it is known only once connect returns. After
    // disconnecting itself the slot still uses its captures, so the signal has to keep a running
    // slot alive until it finishes.
    self = changed.connect([&](int v) {
        heard.push_back(v);
        changed.disconnect(self);
        changed.connect([&](int w) { heard.push_back(w * 10); });
    });
    changed.connect([&](int v) { heard.push_back(v + 100); });
    changed.emit(1);
    changed.emit(2);
    // On emit(1) the first slot hears 1 and the second adds 101; the slot connected meanwhile
    // waits. On emit(2) the first is gone, so the second gives 102 and the new one, last in line,
    // gives 20.
    EXPECT_EQ(heard, (std::vector<int>{1, 101, 102, 20}));
}

} // namespace
} // namespace tolvane
