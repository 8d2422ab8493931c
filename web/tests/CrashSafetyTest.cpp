// The real server program killed (SIGKILL) in the middle of a stream of uploads of real games:
// started again on the same database, it still has every record it had acknowledged, byte for
// byte, those answered "pending" included (they are replayed again and then served).
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "vesk/HTTPRequest.h"
#include "vesk/tests/TempDir.h"
#include "web/tests/HonestRecord.h"
#include "web/tests/ListeningLine.h"

namespace trenzel::web {
namespace {

using namespace webtest;

// The server program on a free port; the port comes from its first line.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& database)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const std::string program = std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_web";
            // Uploads wait 2 s for their replay (a debug build's takes longer): most are answered
            // "pending", and must survive as well as the accepted ones.
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--database", database.c_str(), "--threads",
                    "4", "--verify-workers", "4", "--verify-per-client", "16", "--answer-wait", "2",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        host_ = "127.0.0.1:" + std::to_string(test::readListeningPort(out[0]));
    }
    ~ServerProcess() { kill(SIGTERM); }

    // Waits until the process is gone, so the database can be opened by a new server afterwards.
    // Setting pid_ to -1 makes the destructor's later call do nothing.
    void kill(int signal)
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    const std::string& host() const { return host_; }

private:
    pid_t pid_ = -1;
    std::string host_;
};

TEST(CrashSafety, EveryAcknowledgedUploadSurvivesAKill)
{
    vesk::test::TempDir dir;
    const std::string database = dir / "ranking.sqlite";
    const std::string pilot = pilotRecord();
    const int mode = modeOf(pilot), stage = stageOf(pilot);
    ServerProcess server(database);

    std::mutex mutex;
    std::map<std::string, std::string> acknowledged; // bytes by file name
    std::atomic<bool> stop{false};
    std::atomic<int> acks{0};
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 4; ++t) {
        uploaders.emplace_back([&, t] {
            const std::string path = dir / ("upload" + std::to_string(t));
            for (int i = 0; !stop; ++i) {
                // Every record a different one of the same game, so that a mix-up would show.
                const std::string bytes = withName(pilot, "p" + std::to_string(t) + "_" + std::to_string(i));
                vesk::test::writeFile(path, bytes);
                vesk::HTTPRequest r;
                r.setTimeouts(std::chrono::seconds(5), std::chrono::seconds(20));
                if (!vesk::postFile(server.host(), "/trenzel/r/record/", r, "data", "a.dat", path)) {
                    if ((r.status() == 503 || r.status() == 429) && !stop) { // busy: the replays are full
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        continue;
                    }
                    break; // the server is gone
                }
                const std::string body = r.bodyText();
                const std::size_t at = body.find("file: ");
                ASSERT_NE(at, std::string::npos) << body;
                std::lock_guard<std::mutex> lock(mutex);
                acknowledged[body.substr(at + 6, body.find('\n', at) - at - 6)] = bytes;
                ++acks;
            }
        });
    }
    while (acks < 8)
        std::this_thread::yield();
    server.kill(SIGKILL);
    stop = true;
    for (std::thread& t : uploaders)
        t.join();

    ServerProcess again(database);
    ASSERT_GE(acknowledged.size(), 8u);
    // Those that were pending are replayed again first; give every one its time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    for (const auto& [file, bytes] : acknowledged) {
        bool found = false;
        std::string got;
        while (!found && std::chrono::steady_clock::now() < deadline) {
            vesk::HTTPRequest get;
            found = vesk::get(again.host(),
                              "/trenzel/r/record/?cmd=get&version=104&mode=" + std::to_string(mode) +
                                  "&stage=" + std::to_string(stage) + "&file=" + file,
                              get);
            got = get.bodyText();
            if (!found)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(found) << file << " was acknowledged and is lost";
        EXPECT_EQ(got, bytes) << file;
    }
}

} // namespace
} // namespace trenzel::web
