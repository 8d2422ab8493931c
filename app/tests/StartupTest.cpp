// Start-up duties: waiting for the companion programs of this installation and swapping in
// their pending copies.

#include "app/Startup.h"
#include "vesk/platform/Platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <future>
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

// A copy of sleep(1) under another name in an installation, running there (or in `cwd`), and a
// log of what happened in which order.
class Companion {
public:
    Companion(const TempDir& dir, const std::string& name, const char* seconds, const fs::path& cwd = {})
    {
        const fs::path program = dir / name;
        fs::copy_file("/bin/sleep", program);
        std::string path = program.string();
        char* argv[] = {path.data(), const_cast<char*>(seconds), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, (cwd.empty() ? dir.path() : cwd).c_str());
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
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

// Where the companion runs, seen from the installation that starts.
enum class Where { here, sideBySide, elsewhere };

struct WaitCase {
    const char* name;
    const char* base;
    Where where;
    bool waitedFor;
};

class WaitForCompanion : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForCompanion, StartsOnlyAfterTheCompanionOfItsInstallationEnded)
{
    const WaitCase c = GetParam();
    TempDir dir;
    TempDir other;
    // A side-by-side installation runs its program in its own directory; an unrelated program
    // of the name runs from somewhere else.
    const TempDir& home = c.where == Where::here ? dir : other;
    const fs::path cwd = c.where == Where::elsewhere ? fs::temp_directory_path() : home.path();
    // A program that is not waited for runs far longer than the test.
    Companion companion(home, vesk::programName(c.base), c.waitedFor ? "1" : "60", cwd);
    ASSERT_TRUE(companion.started());
    while (!vesk::isProcessRunning(vesk::programName(c.base)) &&
           companion.events().empty())
        vesk::sleepMilliseconds(1);
    ASSERT_TRUE(companion.events().empty()) << "the companion ended before it was seen";

    prepareStartIn(dir);
    EXPECT_EQ(companion.exited(), c.waitedFor);
}

INSTANTIATE_TEST_SUITE_P(Programs, WaitForCompanion,
                         testing::Values(WaitCase{"Updater", "updater", Where::here, true},
                                         WaitCase{"Settings", "trenzel_config", Where::here, true},
                                         WaitCase{"Game", "trenzel", Where::here, false},
                                         WaitCase{"UpdaterSideBySide", "updater", Where::sideBySide, false},
                                         WaitCase{"SettingsSideBySide", "trenzel_config", Where::sideBySide, false},
                                         WaitCase{"UnrelatedUpdater", "updater", Where::elsewhere, false}),
                         [](const testing::TestParamInfo<WaitCase>& info) {
                             return std::string(info.param.name);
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

// Holds the game's mark of an installation in a child process, as a running game does, until
// it is killed.
class RunningGame {
public:
    explicit RunningGame(const TempDir& dir)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const std::string installation = dir.path().string() + "/";
        pid_ = fork();
        if (pid_ == 0) {
            vesk::RunningLock lock(vesk::programName("trenzel"), installation);
            const char held = lock.isHeld() ? 'y' : 'n';
            if (write(ready[1], &held, 1) == 1)
                pause();
            _exit(0);
        }
        close(ready[1]);
        char held = 0;
        held_ = pid_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
    }
    ~RunningGame() { kill(); }
    bool held() const { return held_; }
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    bool held_ = false;
};

// The real updater, run in an installation with nobody to answer and no web server to reach.
class RealUpdater {
public:
    explicit RealUpdater(const TempDir& dir)
    {
        writeFile(dir / "config", "webserver=127.0.0.1:1\n");
        std::string program = TRENZEL_BINARY_DIR "/bin/" + vesk::programName("updater");
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).compare(0, 8, "DISPLAY=") != 0)
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RealUpdater() { stop(); }
    bool started() const { return pid_ > 0; }
    // Its exit status; -1 when it had to be killed.
    int stop()
    {
        if (pid_ <= 0)
            return -1;
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            vesk::sleepMilliseconds(100);
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            status = -1;
        }
        pid_ = 0;
        return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
    }

private:
    pid_t pid_ = 0;
};

// Two installations side by side and an unrelated program named "updater": the updater of
// one, waiting for its own game, keeps only that installation's game from starting.
TEST(Startup, WaitsForTheRealUpdaterOfItsOwnInstallationOnly)
{
    TempDir mine, other, elsewhere;
    RunningGame otherGame(other);
    ASSERT_TRUE(otherGame.held());
    Companion unrelated(elsewhere, vesk::programName("updater"), "60");
    ASSERT_TRUE(unrelated.started());
    RealUpdater updater(other);
    ASSERT_TRUE(updater.started());
    const std::string otherInstallation = other.path().string() + "/";
    for (int i = 0; i < 1000 && !vesk::isRunningHere(vesk::programName("updater"), otherInstallation); ++i)
        vesk::sleepMilliseconds(10);
    ASSERT_TRUE(vesk::isRunningHere(vesk::programName("updater"), otherInstallation));

    // prepareStartIn changes the working directory: one at a time, nothing here uses it.
    std::future<void> start = std::async(std::launch::async, [&] { prepareStartIn(mine); });
    const bool started = start.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(started) << "waited for another installation's updater";
    if (!started) {
        otherGame.kill();
        unrelated.stop();
        updater.stop();
    }
    start.get();

    // The other installation's game waits until its updater has ended; the updater goes on once
    // the game it waited for is killed (the system drops its lock).
    std::future<void> otherStart = std::async(std::launch::async, [&] { prepareStartIn(other); });
    EXPECT_EQ(otherStart.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    otherGame.kill();
    EXPECT_EQ(otherStart.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(updater.stop(), 0);
    otherStart.get();
}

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
