/*
 * Opens a listening socket and starts an accept thread, which hands each connection to a new
 * thread; that one reads a single request, notes its path, sends what the answer function returns
 * and waits for the client to close. The answer function runs on those threads, possibly several
 * at once, so state it shares with the test is the test's to protect. Destruction joins them all,
 * so a held answer must be released first.
 */
#pragma once
// An HTTP server for the ranking tests on 127.0.0.1: every connection on a thread of its own,
// answered by the test's function, which may hold one answer back while others are served.

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trenzel::onlinetest {

struct Reply {
    int status = 200;
    std::string body;
};

class ScriptedServer {
public:
    // The request's path (and query) and its whole bytes.
    using Answer = std::function<Reply(const std::string& path, const std::string& request)>;

    explicit ScriptedServer(Answer answer) : answer_(std::move(answer))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        // The zeroed address asks for port 0, so bind picks a free port and getsockname reads back
        // which one. The accept thread starts only after port_ is set.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            throw std::runtime_error("ScriptedServer::ScriptedServer()");
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedServer()
    {
        stop_ = true;
        // The accept thread is joined first because it alone adds to connections_; afterwards the
        // vector can be walked without a lock.
        acceptor_.join();
        for (std::thread& t : connections_)
            t.join();
        ::close(listener_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> paths() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }
    // Answers whose connection the client has closed after reading them.
    int finished() const { return finished_; }

private:
    void acceptLoop()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_; a plain blocking accept would not
            // notice it.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd)
    {
        std::string request;
        char piece[4096];
        std::size_t want = std::string::npos;
        while (want == std::string::npos || request.size() < want) {
            const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
            if (n <= 0)
                break;
            request.append(piece, static_cast<std::size_t>(n));
            const std::size_t end = request.find("\r\n\r\n");
            if (want == std::string::npos && end != std::string::npos) {
                const std::size_t at = request.find("Content-Length: ");
                // The total size wanted: with the blank line found at offset 100 and a length of
                // 20 it is 100 + 4 + 20 = 124. Without the header before that point there is no
                // body to wait for.
                want = end + 4 + (at != std::string::npos && at < end ? std::stoul(request.substr(at + 16)) : 0);
            }
        }
        const std::size_t start = request.find(' ');
        const std::string path = request.substr(start + 1, request.find(' ', start + 1) - start - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            paths_.push_back(path);
        }
        // Called with the lock released and the path already noted, so a held request shows in
        // paths() and does not block the others.
        const Reply reply = answer_(path, request);
        const std::string bytes = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                                  std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        // Reads until the client closes, so that finished_ counts only connections the client is
        // done with.
        while (::recv(fd, piece, sizeof piece, 0) > 0) {
        }
        ::close(fd);
        ++finished_;
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> finished_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
};

} // namespace trenzel::onlinetest
