// Network games of the headless runner, as separate processes on the loopback: the host and its
// joiners compute the same frames, a joiner that dies leaves the others playing, the host's
// death ends the game everywhere, a machine that computes another game is noticed by every
// machine, and one without state lines plays with the others.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vesk/tests/TempDir.h"

extern char** environ;

namespace {

const std::string kRunner = TRENZEL_BINARY_DIR "/bin/trenzel_headless";

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One runner process with its standard output and error in files.
class Runner {
public:
    Runner(const vesk::test::TempDir& dir, const std::string& name, std::vector<std::string> args)
        : out_(dir / (name + ".out")), err_(dir / (name + ".err"))
    {
        args.insert(args.begin(), kRunner);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, kRunner.c_str(), &files, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Runner()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The exit status, or -1 when it did not end in time (it is then killed). Generous: four
    // debug runners in lockstep on a busy two-core machine are slow, and this only catches hangs.
    int wait(int seconds = 400)
    {
        for (int i = 0; i < seconds * 50 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool waitForOutput(const std::string& part, int seconds = 200)
    {
        for (int i = 0; i < seconds * 50; ++i) {
            if (out().find(part) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void killNow()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    std::string out() const { return readFile(out_); }
    std::string err() const { return readFile(err_); }
    // The lines that tell the game's state (the frames, hashes, words and events). Not the end:
    // it comes over the network, and where its line falls among the step lines is a matter of
    // when it arrived.
    std::vector<std::string> stateLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out());
        for (std::string line; std::getline(in, line);) {
            const bool end = line.size() >= 4 && line.compare(line.size() - 4, 4, " end") == 0;
            if ((line.rfind("frame ", 0) == 0 && !end) || line.rfind("step ", 0) == 0 || line.rfind("final ", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

private:
    std::string out_, err_;
    pid_t pid_ = -1;
};

std::vector<std::string> common(const std::string& steps, std::vector<std::string> more)
{
    std::vector<std::string> a = {"--steps", steps, "--every", "10", "--wait", "60"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

TEST(HeadlessNetwork, FourMachinesComputeTheSameFrames)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    // The host presses button 0 in step 100 only.
    std::ofstream(dir / "host.txt") << "seed 31\nplayer host\n0 100\n0x0010 1\n";
    std::vector<std::unique_ptr<Runner>> machines;
    machines.push_back(std::make_unique<Runner>(
        dir, "host",
        common("1200", {"--host", "4", "--delay", "5", "--port-file", port, "--input", dir / "host.txt",
                        "--name", "host", "--trace-words"})));
    for (int i = 1; i < 4; ++i)
        machines.push_back(std::make_unique<Runner>(
            dir, "joiner" + std::to_string(i),
            common("1200", {"--join", "@" + port, "--random-input", std::to_string(i), "--name",
                            "j" + std::to_string(i), "--trace-words"})));
    for (auto& m : machines)
        ASSERT_EQ(m->wait(), 0) << m->err();

    const std::vector<std::string> reference = machines[0]->stateLines();
    EXPECT_NE(machines[0]->out().find("net start players 4 delay 5 seed 31\n"), std::string::npos);
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(reference.back().rfind("final frame 1200 ", 0), 0u) << reference.back();
    for (auto& m : machines) {
        EXPECT_EQ(m->stateLines(), reference);
        const std::string out = m->out();
        EXPECT_NE(out.find(" end\n"), std::string::npos) << "no end";
        // Player 0 is the host: its press of step 100 is read in step 105, and only there.
        for (int s = 99; s <= 107; ++s) {
            const std::string line = "\nstep " + std::to_string(s) + " words " + (s == 105 ? "16 " : "0 ");
            EXPECT_NE(out.find(line), std::string::npos) << "step " << s;
        }
    }
}

// The lines of the output that begin with this.
std::vector<std::string> linesOf(const std::string& out, const std::string& start)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0)
            lines.push_back(line);
    return lines;
}

// The state lines a machine received, from its "time net" line.
long stateLinesReceived(const std::string& out)
{
    const std::vector<std::string> net = linesOf(out, "time net ");
    const std::size_t at = net.empty() ? std::string::npos : net[0].find(" state-lines ");
    return at == std::string::npos ? -1 : std::stol(net[0].substr(at + 13));
}

TEST(HeadlessNetwork, AMachineThatDivergesIsNoticedByEveryMachine)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    const int divergeAt = 620; // its state of frame 660 is the first to differ
    std::vector<std::unique_ptr<Runner>> machines;
    machines.push_back(std::make_unique<Runner>(
        dir, "host", common("900", {"--host", "4", "--port-file", port, "--random-input", "1", "--name", "host"})));
    for (int i = 1; i < 4; ++i) {
        std::vector<std::string> args = {"--join", "@" + port, "--random-input", std::to_string(i + 1), "--name",
                                         "j" + std::to_string(i)};
        if (i == 2)
            args.insert(args.end(), {"--diverge-at", std::to_string(divergeAt)});
        machines.push_back(std::make_unique<Runner>(dir, "joiner" + std::to_string(i), common("900", args)));
    }
    for (auto& m : machines)
        ASSERT_EQ(m->wait(), 4) << m->err();
    for (std::size_t i = 0; i < machines.size(); ++i) {
        const std::vector<std::string> d = linesOf(machines[i]->out(), "desync ");
        ASSERT_EQ(d.size(), 1u) << machines[i]->out();
        char player[16] = {};
        int frame = 0, noticed = 0;
        ASSERT_EQ(std::sscanf(d[0].c_str(), "desync frame %d player %15s noticed %d", &frame, player, &noticed), 3)
            << d[0];
        EXPECT_EQ(frame, 660);
        EXPECT_LE(noticed - divergeAt, 60) << d[0];
        const std::string named = player;
        if (i == 2)
            EXPECT_NE(named, "j2"); // it names one of the others, which all differ from it
        else
            EXPECT_EQ(named, "j2");
        const std::string chat = "chat desynchronised at frame 660: " + named + "\n";
        EXPECT_NE(machines[i]->err().find(chat), std::string::npos) << machines[i]->err();
        EXPECT_EQ(linesOf(machines[i]->err(), "chat desynchronised").size(), 1u);
    }
    // The three that agree still do, to the end.
    for (int i : {1, 3})
        EXPECT_EQ(machines[i]->stateLines(), machines[0]->stateLines());
    EXPECT_NE(machines[2]->stateLines(), machines[0]->stateLines());
}

// A machine that sends no state lines (as a peer of this protocol without them): the game runs
// as ever, it receives the others' and ignores them, and nobody reports a desync.
TEST(HeadlessNetwork, AMachineWithoutStateLinesPlaysWithTheOthers)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    Runner host(dir, "host", common("600", {"--host", "3", "--port-file", port, "--random-input", "3"}));
    Runner ours(dir, "ours", common("600", {"--join", "@" + port, "--random-input", "4"}));
    Runner old(dir, "old", common("600", {"--join", "@" + port, "--random-input", "5", "--no-state-lines"}));
    for (Runner* r : {&host, &ours, &old})
        ASSERT_EQ(r->wait(), 0) << r->err();
    EXPECT_NE(host.out().find("final frame 600 "), std::string::npos);
    for (Runner* r : {&host, &ours, &old}) {
        EXPECT_EQ(r->stateLines(), host.stateLines());
        EXPECT_TRUE(linesOf(r->out(), "desync ").empty()) << r->out();
        // Two machines send them, one per 60 frames each; the server relays them to all three.
        EXPECT_EQ(stateLinesReceived(r->out()), 20) << linesOf(r->out(), "time net ")[0];
    }
}

TEST(HeadlessNetwork, AJoinersEndEndsEveryMachineOnTheSameFrame)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    std::vector<std::unique_ptr<Runner>> machines;
    machines.push_back(std::make_unique<Runner>(
        dir, "host", common("100000", {"--host", "3", "--port-file", port, "--random-input", "4"})));
    machines.push_back(std::make_unique<Runner>(
        dir, "stays", common("100000", {"--join", "@" + port, "--random-input", "5"})));
    machines.push_back(std::make_unique<Runner>(
        dir, "leaves", common("100000", {"--join", "@" + port, "--random-input", "6", "--end-at", "150"})));
    for (auto& m : machines)
        ASSERT_EQ(m->wait(), 0) << m->err();
    const std::vector<std::string> reference = machines[0]->stateLines();
    ASSERT_FALSE(reference.empty());
    int frame = 0;
    ASSERT_EQ(std::sscanf(reference.back().c_str(), "final frame %d", &frame), 1) << reference.back();
    EXPECT_GT(frame, 150);
    EXPECT_LT(frame, 1000);
    const std::string endLine = "\nframe " + std::to_string(frame) + " end\n";
    for (auto& m : machines) {
        EXPECT_EQ(m->stateLines(), reference);
        EXPECT_NE(m->out().find(endLine), std::string::npos) << m->out().substr(m->out().size() - 200);
    }
}

TEST(HeadlessNetwork, AJoinerThatDiesLeavesTheOthersPlaying)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    Runner host(dir, "host", common("900", {"--host", "3", "--port-file", port, "--random-input", "7"}));
    Runner stays(dir, "stays", common("900", {"--join", "@" + port, "--random-input", "8", "--name", "stays"}));
    auto dies = std::make_unique<Runner>(
        dir, "dies", common("900", {"--join", "@" + port, "--random-input", "9", "--name", "dies"}));
    ASSERT_TRUE(dies->waitForOutput("frame 200 hash")) << dies->err();
    dies->killNow();
    ASSERT_EQ(host.wait(), 0) << host.err();
    ASSERT_EQ(stays.wait(), 0) << stays.err();
    EXPECT_EQ(stays.stateLines(), host.stateLines());
    EXPECT_NE(host.out().find("final frame 900 "), std::string::npos);
    for (const Runner* r : {&host, &stays})
        EXPECT_NE(r->err().find("chat # dies disconnected"), std::string::npos) << r->err();
}

TEST(HeadlessNetwork, TheHostsDeathEndsTheGameEverywhere)
{
    vesk::test::TempDir dir;
    const std::string port = dir / "port";
    auto host = std::make_unique<Runner>(dir, "host", common("100000", {"--host", "3", "--port-file", port}));
    Runner a(dir, "a", common("100000", {"--join", "@" + port, "--random-input", "1"}));
    Runner b(dir, "b", common("100000", {"--join", "@" + port, "--random-input", "2"}));
    ASSERT_TRUE(a.waitForOutput("frame 100 hash")) << a.err();
    host->killNow();
    for (Runner* r : {&a, &b}) {
        ASSERT_EQ(r->wait(), 0) << r->err();
        const std::string out = r->out();
        const std::size_t end = out.find(" end\n");
        EXPECT_NE(end, std::string::npos) << out;
        EXPECT_NE(out.find("final frame ", end), std::string::npos) << out;
        EXPECT_NE(r->err().find("chat # connection closed"), std::string::npos) << r->err();
    }
}

} // namespace
