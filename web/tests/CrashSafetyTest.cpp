// The real server program killed (SIGKILL) in the middle of a stream of uploads: started again
// on the same database, it still has every record it had acknowledged, byte for byte.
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
#include "web/tests/RecordBytes.h"

namespace trenzel::web {
namespace {

using namespace webtest;

// The server program on a free port; the port comes from its first line.
class ServerProcess {
public:
    // Returns only once the child has printed its first line, which it does when it accepts
    // connections, so a test can send requests at once.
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
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--database", database.c_str(), "--threads",
                    "4", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        // The parent has closed its write end, so a child that exits early, also through a failed
        // execl, ends the loop at end of file instead of leaving it waiting.
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line.push_back(c);
        ::close(out[0]);
        const std::size_t colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("the server did not start: " + line);
        host_ = "127.0.0.1:" + line.substr(colon + 1);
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
    ServerProcess server(database);

    std::mutex mutex;
    struct Ack {
        int mode, stage;
        std::string bytes;
    };
    std::map<std::string, Ack> acknowledged; // by file name
    std::atomic<bool> stop{false};
    std::atomic<int> acks{0};
    std::vector<std::thread> uploaders;
    for (int t = 0; t < 4; ++t) {
        uploaders.emplace_back([&, t] {
            const std::string path = dir / ("upload" + std::to_string(t));
            for (int i = 0; !stop; ++i) {
                // Every record different, so that a mix-up would show.
                const int mode = t % 5, stage = i % 6;
                // For thread 2 and i = 7 this is mode 2, stage 1 and the number 200007; the
                // threads' numbers stay apart while i is below 100000.
                const std::string bytes = record(mode, stage, t * 100000 + i, "p" + std::to_string(t), 60 + i);
                vesk::test::writeFile(path, bytes);
                vesk::HTTPRequest r;
                r.setTimeouts(std::chrono::seconds(5), std::chrono::seconds(5));
                // An upload that fails here is not noted. The server may or may not have stored it
                // before it died, and the test claims nothing about it.
                if (!vesk::postFile(server.host(), "/trenzel/r/record/", r, "data", "a.dat", path))
                    break; // the server is gone
                const std::string body = r.bodyText();
                const std::size_t at = body.find("file: ");
                ASSERT_NE(at, std::string::npos) << body;
                std::lock_guard<std::mutex> lock(mutex);
                // The name starts after the six characters of "file: " and runs to the line end.
                acknowledged[body.substr(at + 6, body.find('\n', at) - at - 6)] = Ack{mode, stage, bytes};
                // Counted after the insertion, so the main thread sees 40 only when 40 answers
                // have been noted.
                ++acks;
            }
        });
    }
    while (acks < 40)
        std::this_thread::yield();
    // The kill comes before the stop flag so that the uploaders are still sending when the server
    // dies; the other way round they could finish cleanly and nothing would be interrupted.
    server.kill(SIGKILL);
    stop = true;
    for (std::thread& t : uploaders)
        t.join();

    ServerProcess again(database);
    ASSERT_GE(acknowledged.size(), 40u);
    // The uploaders have been joined, so the map is read without the mutex.
    for (const auto& [file, ack] : acknowledged) {
        vesk::HTTPRequest get;
        // The store looks up a file by mode and stage too, so a record filed under the wrong ones
        // also counts as lost.
        ASSERT_TRUE(vesk::get(again.host(),
                              "/trenzel/r/record/?cmd=get&version=104&mode=" + std::to_string(ack.mode) +
                                  "&stage=" + std::to_string(ack.stage) + "&file=" + file,
                              get))
            << file << " was acknowledged and is lost";
        EXPECT_EQ(get.bodyText(), ack.bytes) << file;
    }
}

} // namespace
} // namespace trenzel::web
