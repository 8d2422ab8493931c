// Start-up duties: waiting for the companion programs and swapping in their pending copies.
// Starts programs named like the companions: TRENZEL_TEST_PROGRAMS

#include "app/Startup.h"
#include "vesk/platform/Platform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace trenzel {
namespace {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-startup-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs the start-up in `dir`, as if installed there.
void prepareStartIn(const TempDir& dir)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    prepareStart();
    fs::current_path(before);
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream(p) << text;
}

// A copy of sleep(1) under another name, and a log of what happened in which order.
class Companion {
public:
    Companion(const TempDir& dir, const std::string& name, const char* seconds)
    {
        const fs::path program = dir / name;
        fs::copy_file("/bin/sleep", program);
        std::string path = program.string();
        char* argv[] = {path.data(), const_cast<char*>(seconds), nullptr};
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            pid_ = 0;
        // Logs the end once the process has ended, then reaps it.
        reaper_ = std::thread([this] {
            siginfo_t info;
            if (pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) == 0)
                log("ended");
            if (pid_ > 0)
                waitpid(pid_, nullptr, 0);
        });
    }
    ~Companion()
    {
        stop();
        reaper_.join();
    }
    bool started() const { return pid_ > 0; }
    // Ended, reaped or not: the process list stops showing a process the moment it becomes a
    // zombie, which can be before the reaper has logged its end.
    bool exited()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const std::string& e : events_)
                if (e == "ended")
                    return true;
        }
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
            return true; // reaped already
        return info.si_pid == pid_;
    }
    void stop()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    void log(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }

private:
    pid_t pid_ = 0;
    std::thread reaper_;
    std::mutex mutex_;
    std::vector<std::string> events_;
};

struct WaitCase {
    const char* base;
    bool waitedFor;
};

class WaitForCompanion : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForCompanion, StartsOnlyAfterTheCompanionEnded)
{
    const WaitCase c = GetParam();
    TempDir dir;
    // A program that is not waited for runs far longer than the test.
    Companion companion(dir, vesk::programName(c.base), c.waitedFor ? "1" : "60");
    ASSERT_TRUE(companion.started());
    while (!vesk::isProcessRunning(vesk::programName(c.base)) &&
           companion.events().empty())
        vesk::sleepMilliseconds(1);
    ASSERT_TRUE(companion.events().empty()) << "the companion ended before it was seen";

    prepareStartIn(dir);
    EXPECT_EQ(companion.exited(), c.waitedFor);
}

INSTANTIATE_TEST_SUITE_P(Programs, WaitForCompanion,
                         testing::Values(WaitCase{"updater", true},
                                         WaitCase{"trenzel_config", true},
                                         WaitCase{"trenzel", false}),
                         [](const testing::TestParamInfo<WaitCase>& info) {
                             return std::string(info.param.base);
                         });

enum class Entry { none, file, directory };

struct CopyCase {
    const char* name;
    Entry pending;
    Entry target;
    // What the target and the pending name hold afterwards ("" = absent, "/" = a directory).
    const char* targetAfter;
    const char* pendingAfter;
};

class PendingCopy : public testing::TestWithParam<CopyCase> {};

void make(const fs::path& p, Entry e, const std::string& text)
{
    if (e == Entry::file)
        writeFile(p, text);
    else if (e == Entry::directory)
        fs::create_directory(p);
}

std::string state(const fs::path& p)
{
    if (fs::is_directory(p))
        return "/";
    return fs::exists(p) ? readFile(p) : "";
}

TEST_P(PendingCopy, MovesOnlyARegularFileIntoPlace)
{
    const CopyCase c = GetParam();
    TempDir dir;
    const fs::path target = dir / "updater";
    make(target.string() + ".tmp", c.pending, "new");
    make(target, c.target, "old");

    finishPendingCopy(target.string());

    EXPECT_EQ(state(target), c.targetAfter);
    EXPECT_EQ(state(target.string() + ".tmp"), c.pendingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingCopy,
    testing::Values(CopyCase{"NoTarget", Entry::file, Entry::none, "new", ""},
                    CopyCase{"OldTarget", Entry::file, Entry::file, "new", ""},
                    CopyCase{"DirectoryCopy", Entry::directory, Entry::file, "old", "/"},
                    CopyCase{"DirectoryCopyNoTarget", Entry::directory, Entry::none, "", "/"},
                    CopyCase{"NoCopy", Entry::none, Entry::file, "old", ""},
                    CopyCase{"DirectoryTarget", Entry::file, Entry::directory, "/", "new"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Both companions' copies, under this system's program names, in the working directory.
TEST(Startup, SwapsInTheCopiesOfBothCompanions)
{
    TempDir dir;
    const std::string updater = vesk::programName("updater");
    const std::string settings = vesk::programName("trenzel_config");
    writeFile(dir / (updater + ".tmp"), "updater 2");
    writeFile(dir / updater, "updater 1");
    writeFile(dir / (settings + ".tmp"), "settings 2");
    prepareStartIn(dir);
    EXPECT_EQ(readFile(dir / updater), "updater 2");
    EXPECT_EQ(readFile(dir / settings), "settings 2");
    EXPECT_FALSE(fs::exists(dir / (updater + ".tmp")));
    EXPECT_FALSE(fs::exists(dir / (settings + ".tmp")));
}

} // namespace
} // namespace trenzel
