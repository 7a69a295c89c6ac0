// Bad entries in the note box, typed and pasted, through the headless
// controls and through the real window on the offscreen platform: each gives
// a clear outcome (the finders keep only what the entry names, which for
// anything that is not a note name is nothing), the box keeps exactly what
// was entered, row 0 and column 0 stay whole, and the window goes on working.
#include "tests/common/form_invariants.h"
#include "tests/common/note_names.h"
#include "view/qt_text.h"
#include "view/window/form_window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tolvane::robustness {
namespace {

using view::qText;

using Notes = std::set<std::string>;

using tests::kE9th;

const std::string kLong(100'000, 'E');

struct Entry {
    std::string name;
    std::string text;      // what is typed or pasted over the box's text
    std::string boxHolds;  // what the box then holds
    std::string noteFinds; // the note Get Note keeps, "" for none
    bool typeable = true;  // a person can type it (no control characters)
};

// clang-format off
const std::vector<Entry> kEntries{
    {"Empty",             "",                         "",                         ""},
    {"Blank",             " ",                        " ",                        ""},
    {"Blanks",            "   ",                      "   ",                      ""},
    {"BlankAroundNote",   " E ",                      " E ",                      ""},
    {"LowerCase",         "e",                        "e",                        ""},
    {"LowerCaseSharp",    "c#",                       "c#",                       ""},
    {"DSharp",            "D#",                       "D#",                       ""},
    {"GFlat",             "Gb",                       "Gb",                       ""},
    {"DFlatBecomesCSharp","Db",                       "C#",                       "C#"},
    {"DFlatLowerCase",    "db",                       "db",                       ""},
    {"DFlatAfterBlank",   " Db",                      " Db",                      ""},
    {"EFlatSpelledOut",   "E flat",                   "E flat",                   ""},
    {"HundredThousand",   kLong,                      kLong,                      ""},
    {"RightToLeft",       "\u05d3\u05d5",             "\u05d3\u05d5",             ""},
    {"RightToLeftMixed",  "E\u200f",                  "E\u200f",                  ""},
    {"CombiningAccent",   "E\u0301",                  "E\u0301",                  ""},
    {"CombiningOnly",     "\u0301",                   "\u0301",                   ""},
    {"FullWidth",         "\uff25",                   "\uff25",                   ""},
    {"ZeroWidthSpace",    "E\u200b",                  "E\u200b",                  ""},
    {"Emoji",             "\U0001f3b8",               "\U0001f3b8",               ""},
    {"EmojiAfterNote",    "E\U0001f600",              "E\U0001f600",              ""},
    {"Tab",               "E\t",                      "E\t",                      "",  false},
    {"Newline",           "E\n",                      "E\n",                      "",  false},
    {"ControlA",          "\x01" "E",                 "\x01" "E",                 "",  false},
    {"Delete",            "E\x7f",                    "E\x7f",                    "",  false},
    {"Nul",               std::string("E\0", 2),      std::string("E\0", 2),      "",  false},
};
// clang-format on

enum class Way { Typed, Pasted };
enum class Mode { Note, Chord };

struct Case {
    Entry entry;
    Way way;
    Mode mode;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Entry& entry : kEntries) {
        for (const Way way : {Way::Typed, Way::Pasted}) {
            if (way == Way::Typed && (!entry.typeable || entry.text.empty()))
                continue;
            for (const Mode mode : {Mode::Note, Mode::Chord})
                cases.push_back({entry, way, mode});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.entry.name + (info.param.way == Way::Typed ? "Typed" : "Pasted") +
           (info.param.mode == Mode::Note ? "GetNote" : "GetChord");
}

// What the finders keep for the entry: its note, or the major triad on it.
Notes wanted(const Case& c) {
    const int key = positionOf(c.entry.noteFinds);
    if (key < 0)
        return {};
    if (c.mode == Mode::Note)
        return {c.entry.noteFinds};
    Notes triad;
    for (const int step : {0, 4, 7})
        triad.emplace(kNotes[static_cast<std::size_t>((key + step) % 12)]);
    return triad;
}

// Checks a fretboard read cell by cell: row 0 and column 0 whole, each fret
// its own note if that is wanted and blank otherwise.
template <typename Cell> std::string boardProblems(Cell cell, const Notes& keep) {
    std::string wrong;
    for (int col = 0; col <= 24; ++col) {
        if (cell(col, 0) != std::to_string(col))
            wrong += "row 0, column " + std::to_string(col) + ": \"" + cell(col, 0) + "\"\n";
    }
    for (int row = 1; row <= 10; ++row) {
        const std::string_view open = kE9th[static_cast<std::size_t>(row - 1)];
        if (cell(0, row) != open)
            wrong += "string " + std::to_string(row) + " open: \"" + cell(0, row) + "\"\n";
        for (int fret = 1; fret <= 24; ++fret) {
            const std::string note(
                kNotes[static_cast<std::size_t>((positionOf(open) + fret) % 12)]);
            const std::string want = keep.count(note) ? note : "";
            if (cell(fret, row) != want)
                wrong += "string " + std::to_string(row) + ", fret " + std::to_string(fret) +
                         ": \"" + cell(fret, row) + "\", want \"" + want + "\"\n";
        }
    }
    return wrong;
}

// ---- Through the controls ------------------------------------------------------

class EntryThroughControls : public ::testing::TestWithParam<Case> {};

TEST_P(EntryThroughControls, FindersKeepOnlyWhatTheEntryNames) {
    const Case& c = GetParam();
    const auto form = CreateSteelGuitar();
    std::vector<std::string> errors;
    form->dispatcher.failed.connect(
        [&](std::string_view message) { errors.emplace_back(message); });
    if (c.mode == Mode::Chord)
        form->RadioButton4.userClick();
    const std::string scaleBefore = form->Label16.caption();

    if (c.way == Way::Pasted || c.entry.text.size() > 1000) {
        form->Edit1.userEdit(c.entry.text);
    } else {
        form->Edit1.userEdit("");
        for (const char ch : c.entry.text) // byte by byte: every prefix is one change
            form->Edit1.userEdit(form->Edit1.text() + ch);
    }
    form->Button15.userClick();

    EXPECT_EQ(form->Edit1.text(), c.entry.boxHolds);
    const Notes keep = wanted(c);
    EXPECT_EQ(
        boardProblems([&](int col, int row) { return form->StringGrid1.cell(col, row); }, keep),
        "");
    if (c.mode == Mode::Chord && keep.empty()) {
        EXPECT_EQ(form->Label16.caption(), scaleBefore) << "no key, so no scale";
    }
    EXPECT_EQ(formProblems(*form), "");
    EXPECT_EQ(errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BadEntries, EntryThroughControls, ::testing::ValuesIn(allCases()),
                         caseName);

// ---- Through the real window ---------------------------------------------------

class EntryThroughWindow : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        form = CreateSteelGuitar();
        form->dispatcher.failed.connect(
            [this](std::string_view message) { errors.emplace_back(message); });
        window = std::make_unique<view::FormWindow>(*form);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        box = qobject_cast<QLineEdit*>(window->widgetFor("Edit1"));
        grid = qobject_cast<QTableWidget*>(window->widgetFor("StringGrid1"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(grid, nullptr);
    }

    void TearDown() override { EXPECT_EQ(errors, std::vector<std::string>{}); }

    void click(const char* name) {
        QWidget* widget = window->widgetFor(name);
        ASSERT_NE(widget, nullptr) << name;
        // A radio button is hit on its indicator; a push button anywhere.
        const QPoint at = qobject_cast<QRadioButton*>(widget) ? QPoint(7, widget->height() / 2)
                                                              : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void selectAllAndDelete() {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }

    // Over the whole text, as a person does: select all, delete, then type.
    // A printable ASCII character comes as a key press; any other character
    // as an input method's commit; a text past 1,000 characters as one commit,
    // as an input method or a dictation tool delivers it.
    void type(const std::string& text) {
        box->setFocus();
        selectAllAndDelete();
        if (text.size() > 1000) {
            QInputMethodEvent commit;
            commit.setCommitString(qText(text));
            QCoreApplication::sendEvent(box, &commit);
        } else {
            const QString chars = qText(text);
            for (qsizetype i = 0; i < chars.size(); ++i) {
                const QChar ch = chars[i];
                if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f) {
                    QTest::keyClick(box, static_cast<char>(ch.unicode()));
                    continue;
                }
                const qsizetype length = ch.isHighSurrogate() ? 2 : 1;
                QInputMethodEvent commit;
                commit.setCommitString(chars.mid(i, length));
                QCoreApplication::sendEvent(box, &commit);
                i += length - 1;
            }
        }
        QCoreApplication::processEvents();
    }

    // Select all, Ctrl+V: the clipboard holds the text (control characters too).
    void paste(const std::string& text) {
        box->setFocus();
        if (text.empty()) {
            selectAllAndDelete();
        } else {
            QGuiApplication::clipboard()->setText(qText(text));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();
    }

    // The board as the table widget shows it.
    std::string shown(int col, int row) const {
        const QTableWidgetItem* item = grid->item(row, col);
        return item ? item->text().toStdString() : "(no item)";
    }

    std::unique_ptr<TSteelGuitar> form;
    std::unique_ptr<view::FormWindow> window;
    QLineEdit* box = nullptr;
    QTableWidget* grid = nullptr;
    std::vector<std::string> errors;
};

TEST_P(EntryThroughWindow, FindersKeepOnlyWhatTheEntryNamesAndTheWindowGoesOn) {
    const Case& c = GetParam();
    if (c.mode == Mode::Chord)
        click("RadioButton4");
    const QString scaleBefore = qobject_cast<QLabel*>(window->widgetFor("Label16"))->text();

    if (c.way == Way::Typed)
        type(c.entry.text);
    else
        paste(c.entry.text);
    click("Button15");

    // The whole text is kept, in the widget and in the control behind it.
    EXPECT_EQ(box->text().size(), qText(c.entry.boxHolds).size());
    EXPECT_TRUE(box->text() == qText(c.entry.boxHolds)) << "the box shows another text";
    EXPECT_EQ(form->Edit1.text(), c.entry.boxHolds);
    const Notes keep = wanted(c);
    EXPECT_EQ(boardProblems([this](int col, int row) { return shown(col, row); }, keep), "");
    if (c.mode == Mode::Chord && keep.empty()) {
        EXPECT_TRUE(qobject_cast<QLabel*>(window->widgetFor("Label16"))->text() == scaleBefore);
    }

    // Still responsive: a good entry after the bad one finds its note.
    type("B");
    click("Button15");
    const Notes afterwards = c.mode == Mode::Note ? Notes{"B"} : Notes{"B", "Eb", "F#"};
    EXPECT_EQ(boardProblems([this](int col, int row) { return shown(col, row); }, afterwards), "");
    EXPECT_FALSE(window->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(BadEntries, EntryThroughWindow, ::testing::ValuesIn(allCases()), caseName);

// A submit on a 100,000-character entry against one on a short entry: the
// click and the frame that follows (the repaint of what changed). The box
// itself is not repainted by a submit, as its text does not change; what a
// full repaint of it costs is printed beside. The figures are for the
// record; how fast a machine is is not a test.
TEST(LongEntry, SubmitTimeIsPrinted) {
    const auto form = CreateSteelGuitar();
    view::FormWindow window(*form);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* box = qobject_cast<QLineEdit*>(window.widgetFor("Edit1"));
    auto* submit = qobject_cast<QPushButton*>(window.widgetFor("Button15"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(submit, nullptr);

    struct Figures {
        double submit = 1e9;
        double boxRepaint = 1e9;
    };
    const auto measure = [&](const std::string& entry) {
        Figures best;
        for (int i = 0; i < 5; ++i) {
            form->Edit1.userEdit("E"); // fill the frets again between runs
            form->Button15.userClick();
            form->Edit1.userEdit(entry);
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(submit, Qt::LeftButton);
            QCoreApplication::processEvents();
            best.submit = std::min(best.submit, static_cast<double>(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            box->repaint();
            best.boxRepaint =
                std::min(best.boxRepaint, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        return best;
    };
    const Figures shortEntry = measure("C");
    const Figures longEntry = measure(kLong);
    EXPECT_EQ(box->text().size(), 100'000);
    EXPECT_EQ(form->Edit1.text(), kLong);
    EXPECT_EQ(
        boardProblems([&](int col, int row) { return form->StringGrid1.cell(col, row); }, Notes{}),
        "");
    std::cout << "submit and the frame after it, best of 5: entry \"C\" " << shortEntry.submit
              << " ms, 100,000-character entry " << longEntry.submit << " ms\n"
              << "full repaint of the box: " << shortEntry.boxRepaint << " ms and "
              << longEntry.boxRepaint << " ms\n";
    ::testing::Test::RecordProperty("submit_short_ms", std::to_string(shortEntry.submit));
    ::testing::Test::RecordProperty("submit_long_ms", std::to_string(longEntry.submit));
}

} // namespace
} // namespace tolvane::robustness
