// The Copedent menu's state without a window: which file the copedent in
// force belongs to, whether it changed since it was loaded or saved, the
// title, and one announcement per property that changes.
#include "copedent/io.h"
#include "form/copedent_menu.h"
#include "form/steel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::unit {
namespace {

namespace fs = std::filesystem;
using copedent::NeckId;

// Each test drives a real CopedentMenu over a fresh steel guitar form, without a window. Files to
// load are real ones, put by write() into a scratch directory, while saves end in the map
// `written` and leave the disk alone. The three signals append to `heard` in the order they
// arrive, so a test clears it before the step whose announcements it checks.
class CopedentMenuTest : public ::testing::Test {
protected:
    CopedentMenuTest() {
        fs::create_directories(dir);
        menu.copedentChanged.connect([this] { heard.push_back("copedent"); });
        menu.fileChanged.connect([this] { heard.push_back("file"); });
        // Logs the flag as read during the announcement, so the menu must have updated modified()
        // before it signals.
        menu.modifiedChanged.connect(
            [this] { heard.push_back(menu.modified() ? "modified" : "unmodified"); });
    }
    ~CopedentMenuTest() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so the bytes are on disk before a
    // test opens the path.
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Differs from Standard in the name alone, which already counts as a change:
    // AFailedSaveChangesNothing turns "Mine" into "Mine too" and expects modified().
    static copedent::Copedent named(std::string name) {
        copedent::Copedent c = copedent::Standard();
        c.name = std::move(name);
        return c;
    }

    // The test's name keeps the directories of two tests apart. It can be read here because a
    // fixture is built while its test is current.
    const fs::path dir =
        fs::path(::testing::TempDir()) /
        ("copedent_menu_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Must stay above `menu`, which is built from *form; members are destroyed in reverse, so the
    // form also outlives the menu.
    std::unique_ptr<TSteelGuitar> form = CreateSteelGuitar();
    // What the writer was handed, by file; a path in `refused` fails.
    std::map<fs::path, std::string> written;
    // While this is not empty every write fails, whatever its path, and `written` keeps what it
    // had.
    std::string refusal;
    // The writer reports success as an empty string and failure as a message, the same convention
    // the menu's loads and saves follow.
    CopedentMenu menu{*form, [this](const fs::path& path, std::string_view bytes) {
                          if (!refusal.empty())
                              return path.string() + ": " + refusal;
                          written[path] = std::string(bytes);
                          return std::string();
                      }};
    std::vector<std::string> heard;
};

TEST_F(CopedentMenuTest, StartsWithClassicInNoFileUnchanged) {
    EXPECT_EQ(menu.copedent(), copedent::Classic());
    EXPECT_FALSE(menu.file());
    EXPECT_FALSE(menu.modified());
    EXPECT_EQ(menu.title(), "SteelGuitar");
}

TEST_F(CopedentMenuTest, EveryLoadIsUnchangedAndKnowsItsFile) {
    const fs::path mine = write("mine.json", copedent::toJson(named("Mine")));
    struct Case {
        const char* what;
        // Run only inside the loop, after the menu has been given unsaved changes, not when the
        // table is built.
        std::function<std::string()> load;
        copedent::Copedent want;
        // Empty means the load belongs to no file, so the menu has to let go of mine.json, opened
        // just before.
        std::optional<fs::path> file;
    };
    const std::vector<Case> cases{
        {"a file", [&] { return menu.openFile(mine); }, named("Mine"), mine},
        {"a preset", [&] { return menu.choosePreset("Standard"); }, copedent::Standard(), {}},
        {"a chart",
         [&] { return menu.pasteChart(copedent::toChart(named("Pasted"))); },
         named("Pasted"),
         {}},
        {"a remembered one",
         [&] {
             menu.restore(named("Remembered"));
             return std::string();
         },
         named("Remembered"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each load starts from unsaved changes in another file.
        ASSERT_EQ(menu.openFile(mine), "");
        copedent::Copedent changed = menu.copedent();
        // One differing value is enough. The assertion below makes sure the flag was up, or a load
        // that never cleared it would pass.
        changed.neck(NeckId::E9th).changes[0][0] = 1;
        menu.edit(changed);
        ASSERT_TRUE(menu.modified());

        EXPECT_EQ(c.load(), "");
        EXPECT_EQ(menu.copedent(), c.want);
        EXPECT_EQ(menu.file(), c.file);
        EXPECT_FALSE(menu.modified());
    }
}

// The three loads fail in different ways: JSON that breaks off, a preset name in the wrong case
// ("Standard" is the one that loads) and a chart with a malformed line.
TEST_F(CopedentMenuTest, AFailedLoadChangesNothing) {
    const fs::path mine = write("mine.json", copedent::toJson(named("Mine")));
    const fs::path broken = write("broken.json", "{");
    ASSERT_EQ(menu.openFile(mine), "");
    copedent::Copedent changed = named("Mine");
    changed.name = "Mine too";
    menu.edit(changed);
    heard.clear();

    EXPECT_NE(menu.openFile(broken), "");
    EXPECT_NE(menu.choosePreset("standard"), "");
    EXPECT_NE(menu.pasteChart("copedent\tX\n"), "");
    EXPECT_EQ(menu.copedent(), changed);
    EXPECT_EQ(menu.file(), mine);
    EXPECT_TRUE(menu.modified());
    EXPECT_TRUE(heard.empty());
}

// A version 3 file of a twelve-string single neck is put in force like any
// other, and the board shows its strings.
TEST_F(CopedentMenuTest, ATwelveStringGuitarOpens) {
    const fs::path twelve = write("u12.json", copedent::toJson(copedent::Universal12()));
    // Reading the file without the menu first tells a reader's failure from a menu's.
    ASSERT_TRUE(copedent::loadFile(twelve).ok());
    heard.clear();
    EXPECT_EQ(menu.openFile(twelve), "");
    EXPECT_EQ(menu.copedent(), copedent::Universal12());
    EXPECT_EQ(menu.file(), twelve);
    EXPECT_FALSE(heard.empty());
}

TEST_F(CopedentMenuTest, AnEditOrATuningIsAChangeAndUndoingItIsNone) {
    ASSERT_EQ(menu.choosePreset("Standard"), "");
    heard.clear();
    copedent::Copedent edited = copedent::Standard();
    edited.neck(NeckId::C6th).strings[0] = *copedent::parsePitch("E4");
    menu.edit(edited);
    EXPECT_TRUE(menu.modified());
    EXPECT_EQ(menu.title(), "SteelGuitar - Standard (changed)");
    // The flag comes from comparing with the copedent as loaded, not from counting edits, so
    // handing back an equal one lowers it.
    menu.edit(copedent::Standard());
    EXPECT_FALSE(menu.modified());

    copedent::Tuning tuning = menu.copedent().tuning;
    tuning.offset = 25;
    // Set on the form, not through the menu, which has to notice the change by itself.
    form->setTuning(tuning);
    EXPECT_TRUE(menu.modified());
    // The first edit gives "modified", "copedent", the undo "unmodified", "copedent", and the
    // tuning only "modified". The flag is announced ahead of the copedent, and "file" is not heard
    // because no file is involved.
    EXPECT_EQ(heard, (std::vector<std::string>{"modified", "copedent", "unmodified", "copedent",
                                               "modified"}));
}

TEST_F(CopedentMenuTest, SaveWritesTheFileAndTheCopedentIsUnchangedAgain) {
    copedent::Copedent edited = copedent::Classic();
    edited.name = "Mine";
    menu.edit(edited);
    // With no file to write to, save() returns its message before the writer is called.
    EXPECT_EQ(menu.save(), "the copedent \"Mine\" has no file yet");
    EXPECT_TRUE(written.empty());
    heard.clear();

    const fs::path path = dir / "mine.json";
    EXPECT_EQ(menu.saveAs(path), "");
    EXPECT_EQ(written.at(path), copedent::toJson(edited));
    EXPECT_EQ(menu.file(), path);
    EXPECT_FALSE(menu.modified());
    // "copedent" is missing because saving leaves the copedent in force as it was.
    EXPECT_EQ(heard, (std::vector<std::string>{"file", "unmodified"}));

    edited.neck(NeckId::E9th).changes[2][2] = -1;
    menu.edit(edited);
    // Emptied so that at() below throws unless this save() wrote the file again.
    written.clear();
    EXPECT_EQ(menu.save(), "");
    EXPECT_EQ(written.at(path), copedent::toJson(edited));
    EXPECT_FALSE(menu.modified());
}

TEST_F(CopedentMenuTest, AFailedSaveChangesNothing) {
    const fs::path mine = write("mine.json", copedent::toJson(named("Mine")));
    ASSERT_EQ(menu.openFile(mine), "");
    menu.edit(named("Mine too"));
    heard.clear();
    refusal = "No space left on device";
    // A refused saveAs must not adopt other.json; the save() after it names mine.json in its
    // message, which proves the old file was kept.
    EXPECT_EQ(menu.saveAs(dir / "other.json"),
              (dir / "other.json").string() + ": No space left on device");
    EXPECT_EQ(menu.save(), mine.string() + ": No space left on device");
    EXPECT_EQ(menu.file(), mine);
    EXPECT_TRUE(menu.modified());
    EXPECT_TRUE(heard.empty());
}

TEST_F(CopedentMenuTest, TitleNamesAnyCopedentButClassicItself) {
    struct Case {
        copedent::Copedent copedent;
        std::string title;
    };
    // Standard's contents under the name Classic: the title has to compare contents, since by name
    // alone this would show the bare "SteelGuitar".
    copedent::Copedent otherClassic = copedent::Standard();
    otherClassic.name = "Classic";
    const std::vector<Case> cases{
        {copedent::Classic(), "SteelGuitar"},
        {copedent::Standard(), "SteelGuitar - Standard"},
        {named("Mine"), "SteelGuitar - Mine"},
        {otherClassic, "SteelGuitar - Classic (changed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        menu.restore(c.copedent);
        EXPECT_EQ(menu.title(), c.title);
    }
}

} // namespace
} // namespace tolvane::unit
