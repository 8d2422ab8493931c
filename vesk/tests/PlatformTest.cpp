/*
 * Checks process lookup, program start, running locks, messages without a desktop, the clock and
 * program names against the real system. The process tests copy small system programs under
 * unusual names into a temporary directory, start them and compare what the platform functions
 * report with /proc. Ids of started processes go into a list in the fixture, which kills leftovers
 * before it removes the directory. Because a new process appears with a delay, its start is polled
 * for, while an absence after a process has been reaped is checked at once.
 */
#include "vesk/platform/Platform.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The file name of the running test program, which gives the lookup tests a process that is
// certain to exist.
std::string ownName()
{
    return fs::read_symlink("/proc/self/exe").filename().string();
}

std::string withCase(std::string s, int (*f)(int))
{
    // The cast to unsigned char is required: toupper and tolower are undefined for negative
    // values, which a plain char can hold.
    for (char& c : s)
        c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return s;
}

// Polls a condition for up to ten seconds; a started process needs a moment to appear.
template <class F>
bool eventually(F condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        vesk::sleepMilliseconds(10);
    }
    // One last look after the final sleep, so a condition that came true during it still counts.
    return condition();
}

// The ids of processes running the executable at `path`.
std::vector<pid_t> processesOf(const fs::path& path)
{
    // The comparison is with the resolved path from /proc, so `path` must contain no symbolic
    // links. Once the file is deleted the link text changes and the process is no longer found
    // here.
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        // Process directories are named by number; entries such as "self" or "meminfo" are passed
        // over.
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        // A process may end during the scan or deny access to its link. The error code turns both
        // into a skipped entry instead of an exception.
        std::error_code error;
        fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe == path)
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

TEST(ProcessRunning, FindsTheWholeNameInAnyCase)
{
    const std::string name = ownName();
    // The checks below cut one character off either end and need something left to search for.
    ASSERT_GT(name.size(), 2u);
    EXPECT_TRUE(vesk::isProcessRunning(name));
    EXPECT_TRUE(vesk::isProcessRunning(withCase(name, std::toupper)));
    EXPECT_TRUE(vesk::isProcessRunning(withCase(name, std::tolower)));
    EXPECT_FALSE(vesk::isProcessRunning(name.substr(0, name.size() - 1)));
    EXPECT_FALSE(vesk::isProcessRunning(name.substr(1)));
    EXPECT_FALSE(vesk::isProcessRunning(name + "x"));
    EXPECT_FALSE(vesk::isProcessRunning("/proc/self/exe"));
    EXPECT_FALSE(vesk::isProcessRunning(""));
}

class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-platform-XXXXXX").string();
        // mkdtemp replaces the six X's in the string itself, so the pattern must be writable and
        // holds the real directory name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Only a process still running our copy: the id may have been reused since.
        for (pid_t pid : started_) {
            std::error_code error;
            fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
            // The added slash keeps a directory whose name merely begins with ours from matching.
            // A prefix test also still matches when the program's file has been deleted and the
            // link has a suffix.
            if (!error && exe.string().rfind(dir_.string() + "/", 0) == 0)
                kill(pid, SIGKILL);
        }
        fs::remove_all(dir_);
    }
    fs::path dir_;
    fs::path program_;
    std::vector<pid_t> started_; // killed at the end whatever the test did
};

TEST_F(StartedProgram, IsSeenWhileItRunsAndLeavesNoZombie)
{
    // A copy of cat under an unusual name; it runs as long as its standard input stays open.
    const std::string name = "trzCat" + std::to_string(getpid()) + "Qx";
    // The process id in the name keeps test runs at the same time from finding each other's copy.
    program_ = dir_ / name;
    fs::copy_file("/bin/cat", program_);
    ASSERT_FALSE(vesk::isProcessRunning(name));

    int fds[2];
    // With close-on-exec the started program does not inherit the write end. If it did, cat would
    // hold its own input open and never see its end.
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    int savedStdin = dup(STDIN_FILENO);
    // dup2 clears close-on-exec on the copy, so the program does get the read end as its standard
    // input.
    dup2(fds[0], STDIN_FILENO);
    bool started = vesk::startProgram(program_.string());
    // Put back before the result is asserted, so a failed start does not leave the test process
    // with the pipe as its input.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    close(fds[0]);
    ASSERT_TRUE(started);

    EXPECT_TRUE(eventually([&] { return vesk::isProcessRunning(withCase(name, std::toupper)); }));
    // Collected before the file is removed, because processesOf() compares the path of an existing
    // file.
    std::vector<pid_t> pids = processesOf(program_);
    // Stored before the count is asserted, so that TearDown can still kill the processes if the
    // assertion ends the test.
    started_ = pids;
    ASSERT_EQ(pids.size(), 1u);
    // A program whose file was replaced or removed while it runs still counts.
    fs::remove(program_);
    EXPECT_TRUE(vesk::isProcessRunning(name));
    kill(pids[0], SIGTERM);
    started_.clear();
    close(fds[1]);
    // A zombie would still show its name through /proc/<pid>/comm.
    EXPECT_TRUE(eventually([&] { return !vesk::isProcessRunning(name); }));
}

TEST_F(StartedProgram, AnEndedButUnreapedProgramIsNotRunning)
{
    const std::string name = "trzZombie" + std::to_string(getpid()) + "Qx";
    program_ = dir_ / name;
    fs::copy_file("/bin/true", program_);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(program_.c_str(), name.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit keeps the child from going on through the remaining
        // tests as a second test process.
        _exit(127);
    }
    // Wait until it has ended without reaping it: it stays a zombie under its name.
    siginfo_t info{};
    // WNOWAIT reports the end but leaves the child unreaped; the waitpid below then clears it
    // away.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(vesk::isProcessRunning(name));
    waitpid(child, nullptr, 0);
}

// Two installations side by side, in the test's temporary directory.
class Installations : public StartedProgram {
protected:
    void SetUp() override
    {
        // The base fixture has to come first, as it creates the directory both installations go
        // into.
        StartedProgram::SetUp();
        fs::create_directory(dir_ / "a");
        fs::create_directory(dir_ / "b");
    }
    // Ends in a slash, so a file name can be appended directly, as with "updater.lock" below.
    std::string a() const { return (dir_ / "a").string() + "/"; }
    std::string b() const { return (dir_ / "b").string() + "/"; }

    // A copy of sleep named `name` in `installation`, running there for a minute.
    pid_t startSleep(const std::string& name, const std::string& installation, const std::string& cwd)
    {
        const fs::path program = fs::path(installation) / name;
        // A second start in the same installation reuses the copy made by the first.
        if (!fs::exists(program))
            fs::copy_file("/bin/sleep", program);
        const pid_t pid = fork();
        if (pid == 0) {
            // Changes the directory in the child only, so the test process stays where it is. The
            // working directory is separate from the program's location, which lets a test tell
            // the two apart.
            if (chdir(cwd.c_str()) == 0)
                execl(program.c_str(), name.c_str(), "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Recorded at once, so a failed assertion later does not leave the process sleeping for
        // its full minute.
        started_.push_back(pid);
        return pid;
    }
    // Waits for the end as well as killing, so callers can check right afterwards that the program
    // is gone without polling.
    void stop(pid_t pid)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

TEST_F(Installations, ALockMarksItsProgramInItsInstallationOnly)
{
    EXPECT_FALSE(vesk::isRunningHere("updater", a()));
    {
        vesk::RunningLock one("updater", a());
        vesk::RunningLock two("updater", a()); // a second copy may run
        ASSERT_TRUE(one.isHeld());
        ASSERT_TRUE(two.isHeld());
        EXPECT_TRUE(vesk::isRunningHere("updater", a()));
        EXPECT_FALSE(vesk::isRunningHere("updater", b()));
        EXPECT_FALSE(vesk::isRunningHere("trenzel", a()));
        // The mark belongs to the holders together: with one released, the other still counts, and
        // only the end of the block clears it.
        one.release();
        EXPECT_TRUE(vesk::isRunningHere("updater", a()));
    }
    EXPECT_FALSE(vesk::isRunningHere("updater", a()));
    // The file outlives its locks, so its mere presence must not be read as a running program.
    EXPECT_TRUE(fs::exists(a() + "updater.lock"));
}

TEST_F(Installations, TheLockOfAProcessThatWasKilledIsGone)
{
    // The child reports through this pipe once it has tried to take the lock, so the parent never
    // checks too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vesk::RunningLock lock("trenzel", a());
        const char held = lock.isHeld() ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        // Holds the lock until the kill. The destructor does not run then, so the release has to
        // come from the system.
        pause();
        _exit(0);
    }
    started_.push_back(child);
    // With the parent's write end closed, a child that dies before writing makes the read return 0
    // instead of blocking forever.
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    EXPECT_TRUE(vesk::isRunningHere("trenzel", a()));
    stop(child);
    EXPECT_FALSE(vesk::isRunningHere("trenzel", a()));
}

// A companion that takes no lock is found by its name and the directory it runs in.
TEST_F(Installations, AnUnmarkedProgramCountsOnlyInTheDirectoryItRunsIn)
{
    const std::string name = "trzConfig" + std::to_string(getpid()) + "Qx";
    const pid_t here = startSleep(name, a(), a());
    // Polled because the child must first change directory and replace itself with the copy.
    EXPECT_TRUE(eventually([&] { return vesk::isRunningHere(name, a()); }));
    EXPECT_FALSE(vesk::isRunningHere(name, b()));
    stop(here);
    EXPECT_FALSE(vesk::isRunningHere(name, a()));
    // The same program started from elsewhere works on another directory.
    const pid_t elsewhere = startSleep(name, a(), b());
    // The executable still lies in a(), but its working directory is b(), and that alone decides
    // where it counts.
    EXPECT_TRUE(eventually([&] { return vesk::isRunningHere(name, b()); }));
    EXPECT_FALSE(vesk::isRunningHere(name, a()));
    stop(elsewhere);
}

TEST_F(StartedProgram, MissingProgramIsReported)
{
    // A path that does not exist and an empty one both have to come back as false from the start
    // call itself.
    EXPECT_FALSE(vesk::startProgram((dir_ / "no-such-program").string()));
    EXPECT_FALSE(vesk::startProgram(""));
}

// Messages with no desktop: stderr only, and a question nobody can answer is a No.
class NoDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string, since the pointer from getenv may not survive the unsetenv.
        if (const char* d = std::getenv("DISPLAY"))
            display_ = d, hadDisplay_ = true;
        unsetenv("DISPLAY");
        savedStdin_ = dup(STDIN_FILENO);
        // Reading from /dev/null ends at once, so a question cannot wait for someone at the
        // terminal running the tests.
        int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        close(null);
    }
    void TearDown() override
    {
        dup2(savedStdin_, STDIN_FILENO);
        close(savedStdin_);
        // Set again only if it existed before, which keeps an unset DISPLAY apart from an empty
        // one.
        if (hadDisplay_)
            setenv("DISPLAY", display_.c_str(), 1);
    }
    std::string display_;
    bool hadDisplay_ = false;
    int savedStdin_ = -1;
};

TEST_F(NoDesktop, MessageBoxWritesCaptionAndTextToStderr)
{
    const std::string text = "アップデートに失敗しました。\n二行目";
    ::testing::internal::CaptureStderr();
    vesk::messageBox(text, "error");
    vesk::messageBox("既に最新の状態です。", "update", vesk::MessageKind::Information);
    // The capture ends before the checks, so their failure messages reach the real stderr.
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error"), std::string::npos) << err;
    EXPECT_NE(err.find(text), std::string::npos) << err;
    EXPECT_NE(err.find("update"), std::string::npos) << err;
    EXPECT_NE(err.find("既に最新の状態です。"), std::string::npos) << err;
}

TEST_F(NoDesktop, QuestionWithoutTerminalIsNo)
{
    ::testing::internal::CaptureStderr();
    bool answer = vesk::askYesNo("version 1.12 へのアップデートを行いますか？", "update");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(answer);
    EXPECT_NE(err.find("version 1.12 へのアップデートを行いますか？"), std::string::npos) << err;
}

TEST(Clock, CalendarSecondsIsUnixTime)
{
    // Reading the clock on both sides allows for a second passing between the calls, where a test
    // for equality would sometimes fail.
    std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    std::int64_t now = vesk::calendarSeconds();
    std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 1600000000); // after 2020: seconds, not milliseconds or ticks
}

TEST(Names, CompanionProgramNames)
{
#ifdef _WIN32
    EXPECT_EQ(vesk::programName("trenzel"), "trenzel.exe");
    EXPECT_EQ(vesk::programName("trenzel_config"), "trenzel_config.exe");
#else
    EXPECT_EQ(vesk::programName("trenzel"), "trenzel");
    EXPECT_EQ(vesk::programName("updater"), "updater");
    EXPECT_EQ(vesk::programName("trenzel_config"), "trenzel_config");
#endif
    // At least one, so the count can be used as a number of workers or as a divisor.
    EXPECT_GE(vesk::processorCount(), 1);
}

} // namespace
