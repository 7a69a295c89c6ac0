// A hostile copedent file within the 64 KiB limit: thousands of nested
// arrays around thousands of fractions. It must be refused with the usual
// message, and quickly and in little memory: each number once cost a path
// as deep as the nesting. The bounds are generous and only catch a cost that
// grows with depth times count; the reading runs in a child process so that
// its time and peak memory are its own.
#include "copedent/io.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane::copedent {
namespace {

constexpr double MaxSeconds = 2.0;
constexpr long MaxKiB = 300L * 1024;

// 16,000 arrays, each inside the last, around 8,301 fractions.
std::string hostile() {
    constexpr int depth = 16000;
    constexpr int numbers = 8301;
    std::string bytes(depth, '[');
    for (int i = 0; i < numbers; ++i)
        bytes += i == 0 ? "1.5" : ",1.5";
    bytes += std::string(depth, ']');
    return bytes;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

TEST(HostileJson, DeepNestingWithManyNumbersIsRefusedWithinTimeAndMemory) {
    const std::string bytes = hostile();
    ASSERT_LE(bytes.size(), MaxFileBytes);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps a regression from taking the machine's memory; the sanitizer's
        // own reservations rule a limit on the address space out there.
        if (!addressSanitizer) {
            const rlimit space{std::size_t{1} << 30, std::size_t{1} << 30};
            setrlimit(RLIMIT_AS, &space);
        }
        const LoadResult read = readJson(bytes, "hostile.json");
        _exit(!read && read.error() == "hostile.json: expected a JSON object, found array" ? 0 : 1);
    }
    // A wall-clock backstop far above the bound, for a loaded machine; the
    // bound itself is on the child's processor time.
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(child, SIGKILL);
        wait4(child, &status, 0, &usage);
        FAIL() << "still reading after 60 s";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused with the usual message";
    const double seconds =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    EXPECT_LE(seconds, MaxSeconds);
    EXPECT_LE(usage.ru_maxrss, MaxKiB) << "peak KiB";
}

// The numbers are still found where they sit, however they are nested: a
// message shows them as the file wrote them.
TEST(HostileJson, NestedFractionsAreShownAsWritten) {
    struct Case {
        const char* why;
        std::string bytes;
        std::string message;
    };
    const std::vector<Case> cases{
        {"in arrays in an object",
         R"({"format": "tolvane-copedent", "version": [[1.50, {"a": [2.0e0]}]]})",
         "x.json: version: expected the integer 1, 2 or 3, found [[1.50,{\"a\":[2.0e0]}]]"},
        {"after a nested array", R"({"format": "tolvane-copedent", "version": [[1], [2, 3.10]]})",
         "x.json: version: expected the integer 1, 2 or 3, found [[1],[2,3.10]]"},
        {"the document itself", "7.50", "x.json: expected a JSON object, found number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoadResult read = readJson(c.bytes, "x.json");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.message);
    }
}

} // namespace
} // namespace tolvane::copedent
