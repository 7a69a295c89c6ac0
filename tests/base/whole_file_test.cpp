// The one writer of whole files: what lands on disk, what is left beside it,
// and what it says when the disk or the size limit stops it part way.
#include "base/whole_file.h"
#include "tests/common/full_disk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::base {
namespace {

namespace fs = std::filesystem;
using fulldisk::entries;
using fulldisk::fileBytes;
using fulldisk::putFile;

// Each test gets an empty folder of its own, so a test can compare the folder's whole listing and
// catch a temporary file left behind.
class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/tolvane-whole-file-XXXXXX";
        // A fatal failure here skips the test's body, so no test runs with an empty dir and writes
        // into the working directory.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        // With an error code the removal reports failure without throwing, so trouble in cleaning
        // up does not fail a test that passed.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
};

// Masking with 0777 leaves the permission bits without the file type. stat follows links, so for a
// link the answer is its target's mode. A failed stat is recorded and gives 0, as the struct
// starts zeroed.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 0777;
}

TEST_F(WholeFile, WritesANewFileWithTheUsualPermissions) {
    // The mask belongs to the whole process, so it is fixed for one write and then put back. It
    // turns the usual 0666 into the 0644 expected below. The write is checked with EXPECT so that
    // a failure still reaches the line that restores the mask.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(writeWholeFile(dir / "new.json", "the bytes\n"), "");
    ::umask(mask);
    EXPECT_EQ(fileBytes(dir / "new.json"), "the bytes\n");
    EXPECT_EQ(modeOf(dir / "new.json"), 0644U);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"new.json"});
}

TEST_F(WholeFile, ReplacesAFileKeepingItsPermissions) {
    putFile(dir / "old.json", std::string(5000, 'o'));
    // 0600 differs from the 0644 a new file gets under the common mask, so a replacement that
    // forgot the old mode would show.
    ASSERT_EQ(::chmod((dir / "old.json").c_str(), 0600), 0);
    // Three bytes over 5000: any tail of the old content would show in the comparison.
    EXPECT_EQ(writeWholeFile(dir / "old.json", "new"), "");
    EXPECT_EQ(fileBytes(dir / "old.json"), "new");
    EXPECT_EQ(modeOf(dir / "old.json"), 0600U);
    EXPECT_EQ(writeWholeFile(dir / "old.json", ""), "");
    EXPECT_EQ(fileBytes(dir / "old.json"), "");
}

TEST_F(WholeFile, ALinkKeepsLeadingToTheFileItNames) {
    putFile(dir / "real.json", "old");
    // The target is relative and is resolved from the link's own folder, not the working
    // directory. A writer that renamed its new file over the link's name would turn the link into
    // a plain file and leave real.json old.
    fs::create_symlink("real.json", dir / "link.json");
    EXPECT_EQ(writeWholeFile(dir / "link.json", "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(fileBytes(dir / "real.json"), "new");
}

// Names a careless writer would use for its temporary file: it must neither
// write through them nor truncate them.
TEST_F(WholeFile, NeverWritesThroughANameBesideTheTarget) {
    fs::create_directory(dir / "elsewhere");
    putFile(dir / "elsewhere" / "victim", "victim's bytes");
    fs::create_symlink(dir / "elsewhere" / "victim", dir / "out.wav.tmp");
    putFile(dir / ".out.wav.tmp", "a file of its own");
    fs::create_symlink(dir / "elsewhere" / "victim", dir / "out.wav~");

    EXPECT_EQ(writeWholeFile(dir / "out.wav", "RIFF"), "");
    EXPECT_EQ(fileBytes(dir / "out.wav"), "RIFF");
    EXPECT_EQ(fileBytes(dir / "elsewhere" / "victim"), "victim's bytes");
    EXPECT_EQ(fileBytes(dir / ".out.wav.tmp"), "a file of its own");
    EXPECT_TRUE(fs::is_symlink(dir / "out.wav.tmp"));
    // The four names put there beforehand and the target, with nothing added: the writer's own
    // temporary file is gone.
    EXPECT_EQ(entries(dir), (std::vector<std::string>{".out.wav.tmp", "elsewhere", "out.wav",
                                                      "out.wav.tmp", "out.wav~"}));
}

TEST_F(WholeFile, WhatCannotBeWrittenIsToldAndLeavesNothing) {
    fs::create_directory(dir / "folder");
    // Opening a pipe for writing normally waits for a reader, and none comes here, so a writer
    // that did not look at the file's type first could hang.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* what;
        fs::path path;
        std::string why;
    };
    const std::vector<Case> cases{
        {"a missing folder", dir / "no" / "such" / "x.json", "No such file or directory"},
        {"a folder", dir / "folder", "Is a directory"},
        {"a name too long", dir / std::string(300, 'n'), "File name too long"},
        {"no name", fs::path(), "No such file or directory"},
        {"a pipe", dir / "pipe", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writeWholeFile(c.path, "bytes"), c.why);
        // The named form puts the path before the same reason, so it is checked where there is a
        // path to show.
        if (!c.path.empty()) {
            EXPECT_EQ(writeWholeFileNamed(c.path, "bytes"), c.path.native() + ": " + c.why);
        }
        // Checked after each case, so that a leftover is laid to the path that caused it.
        EXPECT_EQ(entries(dir), (std::vector<std::string>{"folder", "pipe"}));
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
    }
}

// A name at the longest the system takes is written, its temporary name cut
// to fit.
TEST_F(WholeFile, ALongestNameIsWritten) {
    // 255 bytes is the usual limit for one name, so adding even one character for a temporary file
    // would make it too long.
    const fs::path path = dir / std::string(255, 'n');
    EXPECT_EQ(writeWholeFile(path, "bytes"), "");
    EXPECT_EQ(fileBytes(path), "bytes");
    EXPECT_EQ(entries(dir).size(), 1U);
}

// Past the file size limit the write fails part way: in a child process, so
// that the limit is its own.
TEST_F(WholeFile, PastTheFileSizeLimitTheOldFileStaysWhole) {
    const std::string old(3000, 'o');
    putFile(dir / "t.pdf", old);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sends its result through the pipe as text, because a failed assertion here would
    // be recorded in the child's copy of the test program and not in the parent's.
    if (child == 0) {
        ::close(channel[0]);
        // 16384 bytes hold the old file's 3000 but not the new 40000, so the write can start and
        // then fails.
        const fulldisk::FileSizeLimit limit(16 * 1024);
        const std::string why = limit.active()
                                    ? writeWholeFile(dir / "t.pdf", std::string(40000, 'n'))
                                    : std::string("no limit");
        const ssize_t sent = ::write(channel[1], why.data(), why.size());
        // _exit leaves without running TearDown, which would delete the folder the parent has yet
        // to inspect, and without going on to the remaining tests.
        _exit(sent == static_cast<ssize_t>(why.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string why;
    char buffer[256];
    // read gives 0 once no write end is open, which is why the parent closes its own copy before
    // this loop.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, as SIGXFSZ does by default past the limit, fails here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    if (why == "no limit")
        GTEST_SKIP() << "the file size limit cannot be set here";
    EXPECT_EQ(why, "File too large");
    EXPECT_EQ(fileBytes(dir / "t.pdf"), old);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"t.pdf"});
}

TEST_F(WholeFile, OnAFullDiskTheOldFileStaysWhole) {
    // 20480 bytes of room for 40000. The disk is a local object, so it is destroyed before
    // TearDown removes the folder around it.
    const fulldisk::SmallDisk disk(dir / "disk", 20 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const std::string old(3000, 'o');
    putFile(disk.folder() / "t.pdf", old);
    EXPECT_EQ(writeWholeFile(disk.folder() / "t.pdf", std::string(40000, 'n')),
              "No space left on device");
    EXPECT_EQ(fileBytes(disk.folder() / "t.pdf"), old);
    EXPECT_EQ(entries(disk.folder()), std::vector<std::string>{"t.pdf"});

    // And with the disk filled to the brim, the smallest write fails too.
    ASSERT_TRUE(disk.fill());
    // The old file has to survive a failure, so its space cannot be reused for the new bytes while
    // they are being written.
    EXPECT_EQ(writeWholeFile(disk.folder() / "t.pdf", std::string(5000, 'n')),
              "No space left on device");
    EXPECT_EQ(fileBytes(disk.folder() / "t.pdf"), old);
    EXPECT_EQ(entries(disk.folder()), (std::vector<std::string>{"filler", "t.pdf"}));
}

} // namespace
} // namespace tolvane::base
