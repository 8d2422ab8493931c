// The real updater program in a temporary installation directory, against a loopback web
// server, with no display: once with nobody to answer (the question's safe answer, No) and
// once on a terminal where the user says yes to a package signed with the build's key, whose new
// updater the game's start-up then puts in place.
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/Startup.h"
#include "vesk/platform/Platform.h"
#include "vesk/tests/LoopbackServer.h"
#include "vesk/tests/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;

const std::string kBin = TRENZEL_BINARY_DIR "/bin/";
const std::string kDeveloperSecret = TRENZEL_BINARY_DIR "/update-key/secret.key";

// The environment without DISPLAY, so that no window can be shown; built before fork().
std::vector<std::string> environmentWithoutDisplay()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
            env.push_back(*e);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(&s[0]);
    out.push_back(nullptr);
    return out;
}

// Waits up to a minute for our child; kills it (by its id) if it hangs.
int waitForChild(pid_t pid)
{
    for (int i = 0; i < 6000; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        vesk::sleepMilliseconds(10);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -2;
}

template <class F>
bool eventually(F condition)
{
    for (int i = 0; i < 1000 && !condition(); ++i)
        vesk::sleepMilliseconds(10);
    return condition();
}

class UpdaterProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The game the updater starts outlives it; it comes back to this process to be reaped,
        // so that it does not linger as a process named "trenzel" that any updater waits for.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        fs::create_directory(dir());
        // Other settings around it must not matter: only "webserver" is read.
        writeFile(dir() + "config", "resolution=640x480\nwebserver=" + server_.host() + "\nport=10040\n");
        // A stand-in game that leaves a mark where it was started.
        writeFile(dir() + "trenzel", "#!/bin/sh\necho started > started\n");
        fs::permissions(dir() + "trenzel", fs::perms::owner_all);
    }

    std::string dir() const { return root_ / "install/"; }
    bool gameStarted() const
    {
        const bool started = eventually([&] { return readFile(dir() + "started") == "started\n"; });
        eventually([] { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; });
        return started;
    }
    void page(const std::string& path, const Response& response)
    {
        std::lock_guard<std::mutex> hold(lock_);
        pages_[path] = response;
    }

    // Standard input from /dev/null, output into files beside the installation.
    int runWithoutTerminal(std::string& out, std::string& err)
    {
        std::vector<std::string> env = environmentWithoutDisplay();
        std::vector<char*> envp = pointers(env);
        const std::string program = kBin + "updater";
        const std::string outPath = root_ / "out", errPath = root_ / "err", installDir = dir();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int in = ::open("/dev/null", O_RDONLY);
            const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
                ::chdir(installDir.c_str()) != 0)
                ::_exit(127);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        const int status = waitForChild(pid);
        out = readFile(outPath);
        err = readFile(errPath);
        return status;
    }

    // On a pseudo-terminal; every "[y/n]" prompt gets `answer`. `screen` receives all output.
    int runOnTerminal(const std::string& answer, std::string& screen)
    {
        std::vector<std::string> env = environmentWithoutDisplay();
        std::vector<char*> envp = pointers(env);
        const std::string program = kBin + "updater", installDir = dir();
        int master = -1, slave = -1;
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return -3;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(master);
            if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0 || ::dup2(slave, 0) < 0 ||
                ::dup2(slave, 1) < 0 || ::dup2(slave, 2) < 0 || ::chdir(installDir.c_str()) != 0)
                ::_exit(127);
            // The updater leads the terminal's session here (a shell would in real use); its
            // end must not hang up the game it started.
            ::signal(SIGHUP, SIG_IGN);
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(slave);
        std::size_t answered = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char piece[512];
            const ssize_t n = ::read(master, piece, sizeof piece);
            if (n <= 0)
                break; // EIO: the program and everything it started let go of the terminal
            screen.append(piece, static_cast<std::size_t>(n));
            for (std::size_t at = screen.find("[y/n]"); at != std::string::npos;
                 at = screen.find("[y/n]", at + 1)) {
                if (at < answered)
                    continue;
                answered = at + 1;
                const std::string line = answer + "\n";
                if (::write(master, line.data(), line.size()) < 0)
                    break;
            }
        }
        ::close(master);
        return waitForChild(pid);
    }

    TempDir root_;
    std::mutex lock_;
    std::map<std::string, Response> pages_;
    LoopbackServer server_{[this](const std::string& request) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto it = pages_.find(pathOf(request));
        return it == pages_.end() ? notFound() : it->second;
    }};
};

TEST_F(UpdaterProgramTest, WithNobodyToAskDeclinesAndStartsTheGame)
{
    page("/trenzel/r/update/", ok("109, old.rpk\n111, new.rpk 00\n"));
    std::string out, err;
    EXPECT_EQ(runWithoutTerminal(out, err), 0);
    EXPECT_EQ(out, "version 1.11 found\n");
    EXPECT_NE(err.find("version 1.11 へのアップデートを行いますか？"), std::string::npos) << err;
    EXPECT_TRUE(gameStarted());
    EXPECT_EQ(server_.paths(), std::vector<std::string>{"/trenzel/r/update/"});
}

TEST_F(UpdaterProgramTest, AnEmptyListSaysSoAndStartsTheGame)
{
    page("/trenzel/r/update/", ok(""));
    std::string out, err;
    EXPECT_EQ(runWithoutTerminal(out, err), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "update: 既に最新の状態です。\n");
    EXPECT_TRUE(gameStarted());
}

// A game running in an installation beside this one (marked, as the game marks itself) and a
// program named like the game running elsewhere: the updater waits for neither.
TEST_F(UpdaterProgramTest, WaitsForNoGameOfAnotherInstallation)
{
    const std::string other = root_ / "other/";
    fs::create_directory(other);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        vesk::RunningLock lock(vesk::programName("trenzel"), other);
        if (lock.isHeld() && ::write(ready[1], "y", 1) == 1)
            ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    EXPECT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    fs::copy_file("/bin/sleep", other + "trenzel");
    const pid_t namesake = ::fork();
    if (namesake == 0) {
        if (::chdir(other.c_str()) == 0)
            ::execl((other + "trenzel").c_str(), "trenzel", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(eventually([&] { return vesk::isRunningHere(vesk::programName("trenzel"), other); }));

    page("/trenzel/r/update/", ok(""));
    std::string out, err;
    EXPECT_EQ(runWithoutTerminal(out, err), 0);
    for (pid_t pid : {game, namesake}) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(gameStarted());
}

// The output of one of the build's tools.
std::string tool(const std::string& command)
{
    std::string out;
    FILE* p = ::popen((kBin + command).c_str(), "r");
    if (!p)
        return out;
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    return ::pclose(p) == 0 ? out : std::string();
}

// A package made and signed with the rpk tool as a release would be, carrying a new updater:
// the running updater cannot replace itself, the game's next start does.
TEST_F(UpdaterProgramTest, AnAcceptedPackageBringsAnUpdaterThatTheGameSwapsIn)
{
    if (!fs::exists(kDeveloperSecret))
        GTEST_SKIP() << "built with a configured key: no developer secret key to sign with";
    fs::create_directories(root_ / "release/resource");
    writeFile(root_ / "release/updater.tmp", "#!/bin/sh\necho new updater\n");
    writeFile(root_ / "release/resource/notes.txt", "1.11");
    ASSERT_EQ(tool("rpk pack '" + (root_ / "p111.rpk") + "' '" + (root_ / "release") + "'"), "");
    std::string signature = tool("rpk sign '" + kDeveloperSecret + "' '" + (root_ / "p111.rpk") + "'");
    ASSERT_EQ(signature.size(), 129u);
    signature.pop_back();
    page("/trenzel/r/update/", ok("111, p111.rpk " + signature + "\n"));
    page("/trenzel/r/update/p111.rpk", ok(readFile(root_ / "p111.rpk")));
    writeFile(dir() + "updater", "old updater");

    std::string screen;
    EXPECT_EQ(runOnTerminal("y", screen), 0);
    EXPECT_NE(screen.find("version 1.11 へのアップデートを行いますか？ [y/n]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("extracting: p111.rpk"), std::string::npos) << screen;
    EXPECT_NE(screen.find("アップデート完了。"), std::string::npos) << screen;
    EXPECT_TRUE(gameStarted());
    EXPECT_EQ(readFile(dir() + "resource/notes.txt"), "1.11");
    EXPECT_EQ(readFile(dir() + "updater.tmp"), "#!/bin/sh\necho new updater\n");
    EXPECT_EQ(readFile(dir() + "updater"), "old updater"); // a running program is not replaced
    EXPECT_FALSE(fs::exists(dir() + "p111.rpk"));

    {
        ScopedCwd inInstallation(dir());
        trenzel::prepareStart();
    }
    EXPECT_FALSE(fs::exists(dir() + "updater.tmp"));
    EXPECT_EQ(readFile(dir() + "updater"), "#!/bin/sh\necho new updater\n");
    std::string out;
    if (FILE* p = ::popen(("'" + dir() + "updater'").c_str(), "r")) {
        char buf[64];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    EXPECT_EQ(out, "new updater\n");
}

TEST_F(UpdaterProgramTest, OnATerminalNoDeclines)
{
    page("/trenzel/r/update/", ok("111, p111.rpk 00\n"));
    std::string screen;
    EXPECT_EQ(runOnTerminal("n", screen), 0);
    EXPECT_NE(screen.find("[y/n]"), std::string::npos) << screen;
    EXPECT_TRUE(gameStarted());
    EXPECT_EQ(server_.paths(), std::vector<std::string>{"/trenzel/r/update/"});
}

} // namespace
