/*
 * A background thread accepts connections, reads one whole request from each, records it, hands it
 * to the test's callback and sends back the bytes the callback returns. Meanwhile the test thread
 * may read the port and the recorded requests; a mutex guards the record and an atomic flag
 * carries the order to stop. The thread waits in slices of 50 ms so that it notices the flag soon.
 * The callback runs on the server thread, so state it shares with the test needs its own
 * synchronisation.
 */
#pragma once
// A tiny HTTP server for tests, on 127.0.0.1 and an ephemeral port. It answers one connection
// at a time with bytes chosen by the test and ends each one as told: a normal close, a reset,
// or silence (held open until the server stops).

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

namespace vesk::test {

enum class Ending { Close, Reset, Silent };

// The bytes go out exactly as given, status line and headers included. A test can therefore also
// send a cut-off reply, such as a Content-Length of 100 with 10 bytes of body and a Close.
struct Response {
    std::string bytes;
    Ending ending = Ending::Close;
};

inline Response ok(const std::string& body)
{
    return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body};
}

inline Response notFound()
{
    return {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"};
}

// The path of a request line "METHOD path HTTP/1.1".
inline std::string pathOf(const std::string& request)
{
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the result is the 2 characters from index
    // 4, "/a". With no space at all, start + 1 wraps to 0, the second search fails too, and the
    // result is empty.
    const std::size_t start = request.find(' ');
    const std::size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    return request.substr(start + 1, end - start - 1);
}

class LoopbackServer {
public:
    using Answer = std::function<Response(const std::string& request)>;

    explicit LoopbackServer(Answer answer) : answer_(std::move(answer))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname() below reads back which one it
        // was.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("LoopbackServer::LoopbackServer()");
        port_ = ntohs(address.sin_port);
        // The thread starts last because it uses the listener at once; by now the members declared
        // after thread_ are constructed too.
        thread_ = std::thread([this] { serve(); });
    }

    ~LoopbackServer()
    {
        // The order matters: the join ends the only other user of held_ and listener_, so the
        // descriptors are closed when nothing can still poll or accept on them.
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    // Every request received so far, in order.
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const std::string& r : requests())
            out.push_back(pathOf(r));
        return out;
    }

private:
    // Waits up to 50 ms for fd to become readable; false also when the server stops.
    bool readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return !stop_ && ::poll(&p, 1, 50) > 0;
    }

    void serve()
    {
        while (!stop_) {
            if (!readable(listener_))
                continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::string request;
            if (!readRequest(fd, request)) {
                ::close(fd);
                continue;
            }
            {
                // The lock is released before the callback runs, so the callback may call
                // requests() without deadlocking and finds the current request already in the
                // list.
                std::lock_guard<std::mutex> hold(lock_);
                requests_.push_back(request);
            }
            const Response response = answer_(request);
            std::size_t sent = 0;
            while (sent < response.bytes.size()) {
                // One send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has hung up into an error return instead of a SIGPIPE that would end
                // the test program.
                const ssize_t n = ::send(fd, response.bytes.data() + sent, response.bytes.size() - sent,
                                         MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
            if (response.ending == Ending::Silent) {
                held_.push_back(fd);
                continue;
            }
            if (response.ending == Ending::Reset) {
                linger hard{1, 0}; // closing now sends a reset instead of the end of the stream
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
            ::close(fd);
        }
    }

    // The header block, and as many body bytes as its Content-Length says.
    bool readRequest(int fd, std::string& request)
    {
        // npos means that the end of the headers has not been seen. Once it is known, want is the
        // full request size: a blank line found at 50 and a Content-Length of 5 give 50 + 4 + 5 =
        // 59.
        std::size_t want = std::string::npos;
        char piece[4096];
        while (want == std::string::npos || request.size() < want) {
            if (!readable(fd)) {
                if (stop_)
                    return false;
                continue;
            }
            const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
            if (n <= 0)
                return false;
            request.append(piece, static_cast<std::size_t>(n));
            const std::size_t end = request.find("\r\n\r\n");
            if (want == std::string::npos && end != std::string::npos) {
                std::size_t length = 0;
                const std::size_t at = request.find("Content-Length: ");
                // A match after the blank line belongs to the body and is ignored. The 16 skips
                // the header name, colon and space, and stoul() stops at the line end.
                if (at != std::string::npos && at < end)
                    length = std::stoul(request.substr(at + 16));
                want = end + 4 + length;
            }
        }
        return true;
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    mutable std::mutex lock_;
    std::vector<std::string> requests_;
};

} // namespace vesk::test
