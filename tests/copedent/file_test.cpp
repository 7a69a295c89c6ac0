// Loading a copedent file from disk: what is refused before any byte is read,
// and that the message always names the file.
#include "copedent/io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tolvane::copedent {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test, removed afterwards.
class CopedentFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string
        // that outlives the call. Afterwards pattern holds the real folder, which is what dir_
        // takes.
        std::string pattern = (fs::temp_directory_path() / "tolvane-copedent-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Gives back the permissions that the unreadable-file test takes away. In the other tests
        // locked.json does not exist; the error_code overload puts that failure in ignored instead
        // of throwing.
        fs::permissions(dir_ / "locked.json", fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    fs::path write(const std::string& name, const std::string& bytes) const {
        fs::path path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

TEST_F(CopedentFile, AWrittenFileLoads) {
    const fs::path path = write("classic.json", toJson(Classic()));
    const LoadResult read = loadFile(path);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), Classic());
}

TEST_F(CopedentFile, WhatCannotBeLoadedIsNamedWithItsPath) {
    struct Case {
        const char* why;
        // Called inside the loop, so each file is made just before it is loaded.
        std::function<fs::path()> make;
        std::string problem; // after "PATH: "
    };
    const std::vector<Case> cases{
        {"missing", [&] { return dir_ / "none.json"; }, "no such file"},
        {"missing folder on the way", [&] { return dir_ / "none" / "x.json"; }, "no such file"},
        {"a folder", [&] { return dir_; }, "is a folder, not a copedent file"},
        {"a FIFO, which would block a read",
         [&] {
             // Nothing ever writes to this FIFO, so a loader that opened it for a plain blocking
             // read would hang the test.
             fs::path fifo = dir_ / "fifo.json";
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         },
         "is not a regular file"},
        {"empty", [&] { return write("empty.json", ""); }, "the file is empty"},
        // A sparse megabyte: refused by its size, never read.
        {"over 64 KiB",
         [&] {
             // resize_file grows the empty file to 1 << 20 = 1048576 bytes, the number the message
             // must quote.
             fs::path big = write("big.json", "");
             fs::resize_file(big, 1 << 20);
             return big;
         },
         "1048576 bytes, more than the 65536 a copedent file may hold"},
        {"one byte over 64 KiB",
         [&] { return write("edge.json", std::string(MaxFileBytes + 1, ' ')); },
         "65537 bytes, more than the 65536 a copedent file may hold"},
        {"bad content", [&] { return write("bad.json", "{\"format\": 1}"); },
         "format: expected \"tolvane-copedent\", found 1 (not a Tolvane copedent)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path path = c.make();
        const LoadResult read = loadFile(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), path.string() + ": " + c.problem);
    }
}

TEST_F(CopedentFile, AnUnreadableFileSaysWhy) {
    // Root passes permission checks, so the load would succeed and the test would fail for no
    // fault of the loader.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file whatever its permissions";
    const fs::path path = write("locked.json", toJson(Standard()));
    fs::permissions(path, fs::perms::none);
    const LoadResult read = loadFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), path.string() + ": cannot be read: Permission denied");
}

} // namespace
} // namespace tolvane::copedent
