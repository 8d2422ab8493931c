// The real server program with few descriptors, under a flood of connections that hold them:
// it waits instead of spinning on failed accepts, says so once, and answers again as soon as
// descriptors are free.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "vesk/tests/TempDir.h"
#include "web/tests/ListeningLine.h"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr rlim_t descriptorLimit = 64;

// trenzel_web started with at most descriptorLimit open files; its standard error goes to a
// file.
class LimitedServer {
public:
    LimitedServer(const std::string& database, const std::string& errors)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            if (!std::freopen(errors.c_str(), "w", stderr))
                ::_exit(126);
            const rlimit limit{descriptorLimit, descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
            const std::string program = std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_web";
            ::execl(program.c_str(), program.c_str(), "--port", "0", "--database", database.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        port_ = static_cast<unsigned short>(trenzel::web::test::readListeningPort(out[0]));
    }
    ~LimitedServer()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    unsigned short port() const { return port_; }

    // Processor time (user and system) the server has used so far.
    double cpuSeconds() const
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The fields after the command name, which is in parentheses: state is field 3, utime 14.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string f;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> f; ++i)
            if (i >= 14)
                ticks += std::stod(f);
        return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

// One whole request and its status line; empty when no answer came.
std::string statusLine(asio::io_context& io, unsigned short port)
{
    tcp::socket s(io);
    boost::system::error_code ec;
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    if (ec)
        return "";
    const timeval wait{10, 0}; // a server that never answers fails the test, not hangs it
    ::setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const std::string request = "GET /trenzel/r/server/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    asio::write(s, asio::buffer(request), ec);
    std::string answer;
    char buffer[512];
    while (!ec) {
        const std::size_t n = s.read_some(asio::buffer(buffer), ec);
        answer.append(buffer, n);
    }
    return answer.substr(0, answer.find("\r\n"));
}

TEST(DescriptorLimit, AFloodCostsNoProcessorAndTheServerAnswersOnceItEnds)
{
    vesk::test::TempDir dir;
    const std::string errors = dir / "stderr";
    LimitedServer server(dir / "ranking.sqlite", errors);
    asio::io_context io;
    ASSERT_EQ(statusLine(io, server.port()), "HTTP/1.1 200 OK");

    // Silent connections: the server holds each one it accepts until its idle time-out, far
    // more of them than it has descriptors for; the rest wait in its listen queue.
    std::vector<std::unique_ptr<tcp::socket>> flood;
    for (int i = 0; i < 4 * static_cast<int>(descriptorLimit); ++i) {
        auto s = std::make_unique<tcp::socket>(io);
        boost::system::error_code ec;
        s->connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()), ec);
        ASSERT_FALSE(ec) << i << ": " << ec.message();
        flood.push_back(std::move(s));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // it reaches its limit
    const double before = server.cpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double used = server.cpuSeconds() - before;
    const double window = std::chrono::duration<double>(Clock::now() - start).count();
    // Spinning on failed accepts takes a whole core (window seconds); waiting takes next to none.
    EXPECT_LT(used, window / 4) << used << " s of processor in " << window << " s";
    // About twenty failed attempts so far, and one line about them. On a loaded machine the
    // first request's descriptor may be released only after the flood began: one accept then
    // succeeds in between, which gives "accepting again" and one more failure line, no more.
    std::ifstream in(errors);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_TRUE(lines.size() == 1u || lines.size() == 3u) << lines.size() << " lines";
    for (std::size_t i = 0; i < lines.size(); i += 2)
        EXPECT_EQ(lines[i].rfind("trenzel_web: accept failed (", 0), 0u) << lines[i];
    if (lines.size() == 3u)
        EXPECT_EQ(lines[1], "trenzel_web: accepting again");

    flood.clear();
    std::string status;
    for (int attempt = 0; attempt < 100 && status.empty(); ++attempt) {
        status = statusLine(io, server.port());
        if (status.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(status, "HTTP/1.1 200 OK");
}

} // namespace
